/*
 * Adapts the diagram canvas to the editor interface. The canvas opens, saves and packs the files,
 * while a plain-text editor of this object's own serves as the box for editing text in place,
 * which the canvas drives through BeginEditing, GetEditedText and EndEditing. Copy, paste, undo
 * and redo go to that box while text is being edited and to the canvas otherwise. Open and
 * RestoreKeptForm record their outcome in openSucceeded, and after a failure SetEditable cannot
 * make the diagram editable until a later load succeeds.
 */
#include "pages/OdI_Tags.h"

#include "base/OdBitmaps.h"
#include "canvas/OdPanelTags.h"
#include "canvas/OdTags.h"
#include "editors/OdTextCtrl.h"
#include "files/OdFileKind.h"
#include "pages/OdI_TextCtrl.h"
#include "settings/OdSettings.h"

#include "base/OdMessages.h"
#include "util/OdLimits.h"
#include "util/OdShownName.h"

#include <wx/base64.h>
#include <wx/fdrepdlg.h>

// Members are built in the order the class declares them, so panel must stay declared before
// canvas and textEditor, which are both made from it.
OdI_Tags::OdI_Tags(wxWindow* parent, OdSettings* settings, int canvasIndex)
    : settings(settings),
      panel(new OdPanelTags(parent, canvasIndex, [](const wxString& name) { return OdLoadFilesBitmap(name); })),
      canvas(panel->GetCanvas()),
      textEditor(new OdI_TextCtrl(panel, settings))
{
    window = panel;
    canvas->SetTextEditor(this);
    // The page hears of every change as it does of typing in a text, so the diagram reaches the
    // recovery folder too.
    canvas->GetCanvas().SetChangeListener([this] {
        wxCommandEvent changed(wxEVT_TEXT, panel->GetId());
        changed.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(changed);
    });
    textEditor->Hide();
    panel->Hide();
}

OdI_Tags::~OdI_Tags()
{
    // The windows go with the panel's parent; the canvas must not call back into a half-gone editor.
    canvas->SetTextEditor(nullptr);
    canvas->GetCanvas().SetChangeListener({});
    // Deleted only after the canvas has let go of this object, since the editing callbacks work
    // through it.
    delete textEditor;
}

namespace {

// Shifting right by 20 divides by 1048576 and rounds down, so 1572864 bytes give 1.
unsigned long Megabytes(std::uint64_t bytes) { return static_cast<unsigned long>(bytes >> 20); }

// Why the archive was refused, in words naming the entry and the limit it passed.
wxString RefusalReason(OdTagFileError error, const wxString& entry)
{
    using namespace OdTagLimits;
    const wxString name = OdShownName(entry);
    // The arguments must fit the placeholders of each message: a string for the entry name, an
    // unsigned long for a limit.
    switch (error) {
    case OdTagFileError::EntryTooLarge: return wxString::Format(OdMsg(281), name, Megabytes(MaxEntryBytes));
    case OdTagFileError::Compressed:
        return wxString::Format(OdMsg(282), name, static_cast<unsigned long>(MaxCompressionRatio));
    case OdTagFileError::TooLarge: return wxString::Format(OdMsg(283), Megabytes(MaxTotalBytes));
    case OdTagFileError::TooManyEntries: return wxString::Format(OdMsg(284), static_cast<unsigned long>(MaxEntries));
    case OdTagFileError::UnsafeName: return wxString::Format(OdMsg(285), name);
    case OdTagFileError::Xml: return OdMsg(286);
    case OdTagFileError::ScratchFolder: return OdMsg(288);
    default: return OdMsg(287);
    }
}

}  // namespace

// Loads the file and keeps the outcome for IsEditable, SetEditable and GetLoadNotice. A refusal is
// put into words here, from the error the canvas has just recorded, and a good open clears the
// earlier one. A good open does not itself ask for an editable panel; that is left to SetEditable.
OdRet OdI_Tags::Open(const wxString& path)
{
    OdRet ret = canvas->OpenFile(path);
    openSucceeded = ret.Ok();
    refusal.clear();
    if (!openSucceeded) {
        const OdTagCanvas& state = canvas->GetCanvas();
        refusal = wxString::Format(OdMsg(280), RefusalReason(state.GetLastFileError(), state.GetLastFileEntry()));
    }
    // What the canvas shows of a refused file is not the file: it takes no edits.
    if (!openSucceeded)
        panel->SetReadOnly(true);
    panel->ChooseTool(OdPanelTags::IdArrow);
    return ret;
}

OdLoadNotice OdI_Tags::GetLoadNotice() const
{
    OdLoadNotice notice;
    // The text doubles as the flag: while it is empty the notice goes back with its defaults.
    if (!refusal.empty()) {
        notice.id = 280;
        notice.text = refusal;
        notice.isError = true;
    }
    return notice;
}

OdRet OdI_Tags::SaveTo(const wxString& path) { return canvas->SaveFile(path); }

OdRet OdI_Tags::SaveNew(const wxString&, const wxString&, wxString&) { return OdRet::Success(); }

bool OdI_Tags::IsEditable() const { return openSucceeded && !canvas->IsReadOnly(); }

// Asking for an editable diagram works only if the last load succeeded; after a refused file the
// panel stays read-only whatever is passed.
void OdI_Tags::SetEditable(bool editable) { panel->SetReadOnly(!editable || !openSucceeded); }

bool OdI_Tags::Accepts(const wxString& path) const
{
    return GetFileKind(path, settings->check_extodz_enable) == KindOdz;
}

// Text in the box that the canvas has not taken over yet counts as a change too, even while the
// diagram itself is unmodified.
bool OdI_Tags::HasChanges() const { return canvas->GetCanvas().IsModified() || canvas->HasUncommittedText(); }

namespace {
// RestoreKeptForm refuses a form without this mark, so changing it makes forms kept earlier
// unreadable.
const wxString keptFormMark = "odz-base64:";
}

// Packs the diagram into an archive in memory and writes it as text: the bytes 1, 2, 3 would give
// "odz-base64:AQID". An empty string means that packing failed.
wxString OdI_Tags::KeptForm() const
{
    std::string archive;
    if (!canvas->PackDocument(archive).Ok())
        return wxString();
    return keptFormMark + wxBase64Encode(archive.data(), archive.size());
}

bool OdI_Tags::RestoreKeptForm(const wxString& form)
{
    if (!form.StartsWith(keptFormMark))
        return false;
    wxMemoryBuffer decoded = wxBase64Decode(form.Mid(keptFormMark.length()));
    // Malformed base64 decodes to an empty buffer, so characters after the mark that yield no
    // bytes are refused before the canvas is touched. The bare mark of 11 characters passes this
    // test, and the canvas judges the empty archive.
    if (decoded.IsEmpty() && form.length() > keptFormMark.length())
        return false;
    const std::string archive(static_cast<const char*>(decoded.GetData()), decoded.GetDataLen());
    OdRet opened = canvas->OpenArchive(archive);
    openSucceeded = opened.Ok();
    if (!openSucceeded)
        panel->SetReadOnly(true);
    panel->ChooseTool(OdPanelTags::IdArrow);
    if (!opened.Ok())
        return false;
    // The restored diagram has not been written to its file by this, so it must count as changed.
    MarkModified();
    return true;
}

int OdI_Tags::GetScrollY() const { return canvas->GetScrollPixels().y; }

int OdI_Tags::GetScrollX() const { return canvas->GetScrollPixels().x; }

void OdI_Tags::Cut()
{
    if (canvas->IsEditingText())
        textEditor->Cut();
}

void OdI_Tags::Copy()
{
    if (canvas->IsEditingText())
        textEditor->Copy();
    else
        canvas->CopySelection();
}

void OdI_Tags::Paste()
{
    if (canvas->IsEditingText())
        textEditor->Paste();
    else
        canvas->PasteItems();
}

void OdI_Tags::Undo()
{
    if (canvas->IsEditingText())
        textEditor->Undo();
    else
        canvas->Undo();
}

void OdI_Tags::Redo()
{
    if (canvas->IsEditingText())
        textEditor->Redo();
    else
        canvas->Redo();
}

// A diagram has no lines to go to, so the call only moves the focus.
void OdI_Tags::JumpToLine(long) { panel->SetFocus(); }

// The tree asks for 0 for a diagram it has not shown yet: the view stays on the middle of the items
// instead of going to the far corner of the scroll area.
void OdI_Tags::SetScrollY(int pos)
{
    if (pos > 0)
        canvas->ScrollToY(pos);
}

void OdI_Tags::SetScrollX(int pos)
{
    if (pos > 0)
        canvas->ScrollToX(pos);
}

void OdI_Tags::MarkSaved() { canvas->GetCanvas().SetModified(false); }

void OdI_Tags::MarkModified() { canvas->GetCanvas().SetModified(true); }

void OdI_Tags::ApplySettings(bool reset)
{
    // The text editor takes the settings first, because the line height given to the canvas below
    // is read from its control. The other way round, the canvas would get the height from before
    // the change.
    textEditor->ApplySettings(reset);
    canvas->GetCanvas().SetFont(settings->font);
    canvas->GetCanvas().SetLineHeight(textEditor->GetControl()->GetCharHeight());
    canvas->Refresh();
}

void OdI_Tags::BeginFind() { canvas->BeginFind(); }

bool OdI_Tags::OnFind(wxFindDialogEvent& event)
{
    // Only the closing of the dialog answers true; every other event is taken as a search step.
    if (event.GetEventType() == wxEVT_FIND_CLOSE) {
        canvas->CloseFind();
        return true;
    }
    canvas->FindNext(event.GetFindString(), (event.GetFlags() & wxFR_DOWN) != 0);
    return false;
}

void OdI_Tags::OnReplace(wxFindDialogEvent& event)
{
    const bool down = (event.GetFlags() & wxFR_DOWN) != 0;
    // Anything but Replace All is handled as a single replacement, so only replace events may be
    // sent here.
    if (event.GetEventType() == wxEVT_FIND_REPLACE_ALL)
        canvas->ReplaceAll(event.GetFindString(), event.GetReplaceString(), down);
    else
        canvas->Replace(event.GetFindString(), event.GetReplaceString(), down);
}

void OdI_Tags::Hide()
{
    canvas->Hide();
    panel->Hide();
}

void OdI_Tags::Show()
{
    canvas->Show();
    panel->Show();
}

// Lays the text box over the place being edited. The rectangle is in the panel's coordinates, as
// the control is the panel's child, and raising the control puts it above its siblings there.
void OdI_Tags::BeginEditing(const wxString& text, const wxRect& where)
{
    OdTextCtrl* control = textEditor->GetControl();
    textEditor->SetText(text);
    // Cleared after the text is set, so that Undo cannot bring back what the box held for an
    // earlier edit.
    textEditor->ClearUndo();
    control->SetMargin(0, true);
    control->SetSize(where);
    control->Show();
    control->Raise();
    control->SetFocus();
    textEditor->SetCaretPos(0);
}

wxString OdI_Tags::GetEditedText() const { return textEditor->GetText(); }

void OdI_Tags::EndEditing() { textEditor->Hide(); }
