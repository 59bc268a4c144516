/*
 * Gives editors neutral defaults and lets a page treat its editors as one group. The single-editor
 * methods do nothing or return an empty answer unless overridden, while scrolling, visibility,
 * focus and repainting act on `window`. The array picks an editor for a path by asking Accepts in
 * array order, then opens or searches through it; settings, highlights and the editable state go
 * to the whole group. ApplySettings has no default here, so each concrete editor has to supply it.
 */
#include "pages/OdInterFace_Edit.h"

#include <wx/window.h>

// Success, not failure, so that a command sent to an editor without files does not come back as an
// error.
OdRet OdInterFace_Edit::Open(const wxString&) { return OdRet::Success(); }
OdRet OdInterFace_Edit::SaveTo(const wxString&) { return OdRet::Success(); }
OdRet OdInterFace_Edit::SaveNew(const wxString&, const wxString&, wxString&) { return OdRet::Success(); }
bool OdInterFace_Edit::IsEditable() const { return false; }
OdLoadNotice OdInterFace_Edit::GetLoadNotice() const { return OdLoadNotice(); }
bool OdInterFace_Edit::Accepts(const wxString&) const { return false; }
bool OdInterFace_Edit::HasChanges() const { return false; }
long OdInterFace_Edit::GetCaretPos() const { return 0; }
namespace {

// Windows without a scroll bar in a direction are at position 0 there.
bool Scrolls(const wxWindow* window, int orient) { return window && window->HasScrollbar(orient); }

}  // namespace

int OdInterFace_Edit::GetScrollY() const { return Scrolls(window, wxVERTICAL) ? window->GetScrollPos(wxVERTICAL) : 0; }

int OdInterFace_Edit::GetScrollX() const
{
    return Scrolls(window, wxHORIZONTAL) ? window->GetScrollPos(wxHORIZONTAL) : 0;
}
wxString OdInterFace_Edit::GetText() const { return wxString(); }
void OdInterFace_Edit::SetText(const wxString&) {}

wxString OdInterFace_Edit::KeptForm() const { return GetText(); }

bool OdInterFace_Edit::RestoreKeptForm(const wxString& form)
{
    // Both calls are virtual and reach the editor's own versions. Marking comes second, so that a
    // SetText that resets the modified state cannot hide the restored edits.
    SetText(form);
    MarkModified();
    return true;
}
wxString OdInterFace_Edit::GetSelectedText() const { return wxString(); }
void OdInterFace_Edit::Cut() {}
void OdInterFace_Edit::Copy() {}
void OdInterFace_Edit::Paste() {}
void OdInterFace_Edit::Undo() {}
void OdInterFace_Edit::Redo() {}
void OdInterFace_Edit::JumpToLine(long) {}
bool OdInterFace_Edit::FileContains(const wxString&, const wxString&) const { return false; }
// Leaves both values untouched, so callers must initialise them first.
void OdInterFace_Edit::GetSelection(long&, long&) const {}
void OdInterFace_Edit::SetSelection(long, long) {}
void OdInterFace_Edit::SetEditable(bool) {}
void OdInterFace_Edit::SetCaretPos(long) {}

void OdInterFace_Edit::SetScrollY(int pos)
{
    if (Scrolls(window, wxVERTICAL))
        window->SetScrollPos(wxVERTICAL, pos);
}

void OdInterFace_Edit::SetScrollX(int pos)
{
    if (Scrolls(window, wxHORIZONTAL))
        window->SetScrollPos(wxHORIZONTAL, pos);
}

void OdInterFace_Edit::SetCharCode(int) {}
void OdInterFace_Edit::ClearUndo() {}
void OdInterFace_Edit::MarkSaved() {}
void OdInterFace_Edit::MarkModified() {}
void OdInterFace_Edit::Clear() {}
void OdInterFace_Edit::TakeSavedSnapshot() {}
void OdInterFace_Edit::MakeRecolourDue() {}
void OdInterFace_Edit::InsertText(const wxString&) {}
void OdInterFace_Edit::BeginFind() {}
// True means that the dialog closed, so an editor without a search ends it at the first find
// event.
bool OdInterFace_Edit::OnFind(wxFindDialogEvent&) { return true; }
void OdInterFace_Edit::OnReplace(wxFindDialogEvent&) {}
void OdInterFace_Edit::AddHighlight(const wxString&, const wxColour&, const wxColour&) {}
void OdInterFace_Edit::ClearHighlights() {}

bool OdInterFace_Edit::GetFirstLine(const wxString& path, wxString& text) const
{
    return GetFileLine(path, 0, text);
}

bool OdInterFace_Edit::GetFileLine(const wxString&, int, wxString&) const { return false; }

// `window` may be null: the constructor allows it, and editors may set it later in their own
// constructors. This and the calls below then do nothing, and IsShown answers false.
void OdInterFace_Edit::Hide()
{
    if (window)
        window->Hide();
}

void OdInterFace_Edit::Show()
{
    if (window)
        window->Show();
}

bool OdInterFace_Edit::IsShown() const { return window && window->IsShown(); }

void OdInterFace_Edit::SetFocus()
{
    if (window)
        window->SetFocus();
}

void OdInterFace_Edit::Refresh()
{
    if (window)
        window->Refresh();
}

void OdInterFace_EditArray::Clear()
{
    for (size_t i = 0; i < GetCount(); ++i)
        Get(i)->Clear();
}

OdInterFace_Edit* OdInterFace_EditArray::FindEditorFor(const wxString& path) const
{
    for (size_t i = 0; i < GetCount(); ++i)
        if (Get(i)->Accepts(path))
            return Get(i);
    return nullptr;
}

OdRet OdInterFace_EditArray::OpenPath(const wxString& path)
{
    OdInterFace_Edit* editor = FindEditorFor(path);
    // Leaves at once, so the editor on show stays visible when nothing accepts the path.
    if (!editor)
        return OdRet::Failure();
    OdRet ret = editor->Open(path);
    // Hides the chosen editor along with the others and shows it afterwards, so one editor is left
    // on show. This happens even when Open failed; the caller learns of that from `ret` alone.
    for (size_t i = 0; i < GetCount(); ++i)
        Get(i)->Hide();
    editor->Show();
    return ret;
}

void OdInterFace_EditArray::SetEditableAll(bool editable)
{
    for (size_t i = 0; i < GetCount(); ++i)
        Get(i)->SetEditable(editable);
}

void OdInterFace_EditArray::ApplySettingsAll(bool reset)
{
    for (size_t i = 0; i < GetCount(); ++i)
        Get(i)->ApplySettings(reset);
}

void OdInterFace_EditArray::AddHighlightAll(const wxString& text, const wxColour& textColour,
                                            const wxColour& backColour)
{
    for (size_t i = 0; i < GetCount(); ++i)
        Get(i)->AddHighlight(text, textColour, backColour);
}

void OdInterFace_EditArray::ClearHighlightsAll()
{
    for (size_t i = 0; i < GetCount(); ++i)
        Get(i)->ClearHighlights();
}

wxString OdInterFace_EditArray::GetFileTitle(const wxString& path) const
{
    wxString title;
    for (size_t i = 0; i < GetCount(); ++i) {
        OdInterFace_Edit* editor = Get(i);
        if (!editor->Accepts(path))
            continue;
        // There is no upper limit: the loop ends at a line with visible text or at a false answer,
        // so GetFileLine has to answer false once the lines run out. For the lines "  " and "
        // Shopping " the first trims to nothing and the second gives "Shopping".
        for (int line = 0;; ++line) {
            // A false answer keeps what `title` holds by then: a text such as "Img" that the
            // editor left, or the empty rest of a blank line.
            if (!editor->GetFileLine(path, line, title))
                break;
            title.Trim(true).Trim(false);
            if (!title.empty())
                break;
        }
    }
    return title;
}

bool OdInterFace_EditArray::FileContains(const wxString& path, const wxString& keyword) const
{
    OdInterFace_Edit* editor = FindEditorFor(path);
    // Without an accepting editor the answer is false, the same as for a keyword not found.
    return editor && editor->FileContains(path, keyword);
}
