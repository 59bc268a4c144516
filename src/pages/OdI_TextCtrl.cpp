#include "pages/OdI_TextCtrl.h"

#include "app/OdMessages.h"
#include "find/OdPlainTextMatch.h"
#include "frame/OdTemplate.h"
#include "settings/OdSettings.h"
#include "text/OdTextCtrl.h"
#include "text/OdTextFileToStr.h"
#include "tree/OdFileKind.h"

#include <wx/filefn.h>

OdI_TextCtrl::OdI_TextCtrl(wxWindow* parent, OdSettings* settings)
    : settings(settings), control(new OdTextCtrl(parent, settings))
{
    window = control;
    control->Hide();
}

OdRet OdI_TextCtrl::Open(const wxString& path) { return control->OpenFile(path); }

OdRet OdI_TextCtrl::SaveTo(const wxString& path) { return control->SaveTextFile(path); }

OdRet OdI_TextCtrl::SaveNew(const wxString& folder, const wxString& extension, wxString& file)
{
    if (!wxDirExists(folder))
        return OdRet::Failure();
    wxString name;
    bool found = control->FindDisplayedLine([&](const wxString& line) {
        name = line;
        return StripFileNameChars(name);
    });
    if (!found) {
        OdMessageBox(118, wxOK);
        return OdRet::Failure();
    }
    wxString path = folder + (folder.EndsWith("/") ? "" : "/") + name + (extension.empty() ? "" : "." + extension);
    if (wxFileExists(path) || wxDirExists(path)) {
        OdMessageBox(119, wxOK);
        return OdRet::Failure();
    }
    OdRet ret = control->SaveTextFile(path);
    if (ret.Ok())
        file = path;
    return ret;
}

bool OdI_TextCtrl::IsEditable() const { return control->IsEditable(); }

OdLoadNotice OdI_TextCtrl::GetLoadNotice() const
{
    OdLoadNotice notice;
    notice.id = control->GetLoadNoticeId();
    if (notice.id != 0) {
        notice.text = control->GetLoadNoticeText();
        notice.isError = control->GetLoadFacts().loss == OdLoadLoss::Unreadable;
    }
    return notice;
}

bool OdI_TextCtrl::Accepts(const wxString& path) const
{
    return GetFileKind(path, settings->check_extodz_enable) == KindText;
}

bool OdI_TextCtrl::HasChanges() const { return control->IsModified(); }

long OdI_TextCtrl::GetCaretPos() const { return control->GetInsertionPoint(); }

int OdI_TextCtrl::GetScrollY() const { return static_cast<int>(control->GetTopPosition()); }

void OdI_TextCtrl::SetScrollY(int pos) { control->ScrollToTop(pos); }

wxString OdI_TextCtrl::GetText() const { return control->GetValue(); }

void OdI_TextCtrl::SetText(const wxString& text) { control->SetText(text); }

wxString OdI_TextCtrl::GetSelectedText() const { return control->GetStringSelection(); }

void OdI_TextCtrl::Cut() { control->Cut(); }

void OdI_TextCtrl::Copy() { control->Copy(); }

void OdI_TextCtrl::Paste() { control->Paste(); }

void OdI_TextCtrl::Undo() { control->Undo(); }

void OdI_TextCtrl::Redo() { control->Redo(); }

void OdI_TextCtrl::JumpToLine(long line)
{
    control->SetFocus();
    long lines = control->GetNumberOfLines();
    if (line >= lines)
        line = lines > 0 ? lines - 1 : 0;
    long pos = control->XYToPosition(0, line);
    if (pos < 0)
        pos = 0;
    control->SetInsertionPoint(pos);
    control->ShowPosition(pos);
    control->MarkDirty();
}

bool OdI_TextCtrl::FileContains(const wxString& path, const wxString& keyword) const
{
    return OdPlainTextFileContains(path, keyword);
}

void OdI_TextCtrl::GetSelection(long& from, long& to) const { control->GetSelection(&from, &to); }

void OdI_TextCtrl::SetSelection(long from, long to)
{
    control->SetSelection(from, to);
    control->ShowPosition(from == -1 && to == -1 ? control->GetLastPosition() : to);
}

void OdI_TextCtrl::SetEditable(bool editable) { control->SetEditable(editable); }

void OdI_TextCtrl::SetCaretPos(long pos)
{
    // Only the caret: the view is the scroll position's to restore.
    control->GetView().SetInsertionPoint(std::min(std::max(pos, 0L), control->GetLastPosition()));
    control->MarkDirty();
}

void OdI_TextCtrl::SetCharCode(int code) { control->SetLoadedCharCode(static_cast<CharCode>(code)); }

void OdI_TextCtrl::ClearUndo() { control->ClearHistory(); }

void OdI_TextCtrl::MarkSaved() { control->DiscardEdits(); }

void OdI_TextCtrl::MarkModified() { control->MarkDirty(); }

void OdI_TextCtrl::Clear() { control->NewDocument(); }

void OdI_TextCtrl::TakeSavedSnapshot() { control->TakeSavedSnapshot(); }

void OdI_TextCtrl::MakeRecolourDue() { control->MakeRecolourDue(); }

void OdI_TextCtrl::ApplySettings(bool) { control->ApplySettings(); }

void OdI_TextCtrl::AddHighlight(const wxString& text, const wxColour& textColour, const wxColour& backColour)
{
    control->AddPatternHighlight(new OdColorStrEntry(text, textColour, backColour));
}

void OdI_TextCtrl::ClearHighlights() { control->ClearPatternHighlights(); }

void OdI_TextCtrl::InsertText(const wxString& text)
{
    if (control->IsEditable())
        control->WriteText(text);
}

bool OdI_TextCtrl::GetFileLine(const wxString& path, int index, wxString& text) const
{
    OdTextFileToStr file(path);
    OdUndefinedBytes undefinedBytes;
    if (!file.Load(static_cast<CharCode>(settings->char_code), undefinedBytes).Ok())
        return false;
    return file.GetLine(index, text);
}

void OdI_TextCtrl::Refresh()
{
    control->MarkDirty();
    control->Refresh();
}
