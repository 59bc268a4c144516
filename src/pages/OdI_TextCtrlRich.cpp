/*
 * Connects the editor interface to a rich-text control and the text view inside it. Loading,
 * saving, editing and the modified state are the control's; scrolling, caret moves and searches
 * work on its view. No search state is kept here beyond the view's selection: FindNext starts
 * beside it and leaves a match selected, and OnReplace changes the selection only when it matches,
 * then calls FindNext for the following one. File queries read the path they are given and leave
 * the open document alone.
 */
#include "pages/OdI_TextCtrlRich.h"

#include "editors/OdPanelRich.h"
#include "editors/OdRtfEditCtrl.h"
#include "files/OdFileKind.h"
#include "pages/OdI_TextCtrl.h"
#include "settings/OdSettings.h"
#include "text/OdRtf.h"
#include "text/OdRtfFile.h"
#include "text/OdTextSearch.h"

#include <wx/fdrepdlg.h>

#include <algorithm>

// Members are initialised in the order the header declares them, so `panel` must stay declared
// before `control`, which is taken from it.
OdI_TextCtrlRich::OdI_TextCtrlRich(wxWindow* parent, OdSettings* settings)
    : settings(settings), panel(new OdPanelRich(parent, settings)), control(panel->GetControl())
{
    window = panel;
    panel->Hide();
}

OdRet OdI_TextCtrlRich::Open(const wxString& path) { return control->LoadFile(path); }

OdRet OdI_TextCtrlRich::SaveTo(const wxString& path) { return control->SaveFile(path); }

// `file` stays as the caller passed it, so success here does not mean that a path came back.
OdRet OdI_TextCtrlRich::SaveNew(const wxString&, const wxString&, wxString&) { return OdRet::Success(); }

bool OdI_TextCtrlRich::IsEditable() const { return control->IsEditable(); }

OdLoadNotice OdI_TextCtrlRich::GetLoadNotice() const
{
    OdLoadNotice notice;
    notice.id = control->GetLoadNoticeId();
    if (notice.id != 0) {
        notice.text = control->GetLoadNoticeText();
        notice.isError = notice.id == 203;
    }
    return notice;
}

bool OdI_TextCtrlRich::Accepts(const wxString& path) const
{
    return GetFileKind(path, settings->check_extodz_enable) == KindRtf;
}

bool OdI_TextCtrlRich::HasChanges() const { return control->IsModified(); }

long OdI_TextCtrlRich::GetCaretPos() const { return control->GetInsertionPoint(); }

int OdI_TextCtrlRich::GetScrollY() const { return static_cast<int>(control->GetView().GetTopPosition()); }

// Must take the same unit as GetScrollY returns, the view's top position and not a scroll bar
// offset, or a remembered position would not come back.
void OdI_TextCtrlRich::SetScrollY(int pos) { control->GetView().ScrollToTop(pos); }

wxString OdI_TextCtrlRich::GetText() const { return control->GetValue(); }

void OdI_TextCtrlRich::SetText(const wxString& text) { control->SetPlainText(text); }

wxString OdI_TextCtrlRich::KeptForm() const
{
    // RTF is written in ASCII only.
    return wxString::FromAscii(OdWriteRtf(control->GetRuns()).c_str());
}

bool OdI_TextCtrlRich::RestoreKeptForm(const wxString& form)
{
    // The form itself tells which kind it is. KeptForm writes ASCII, which UTF-8 leaves byte for
    // byte the same, so the RTF reader gets what was written; a plain text goes in from the
    // original string.
    const std::string bytes = form.ToStdString(wxConvUTF8);
    if (OdLooksLikeRtf(bytes.data(), bytes.size()))
        control->SetDocument(OdReadRtf(bytes.data(), bytes.size()));
    else
        control->SetPlainText(form);
    // Comes last, so that the document ends as changed whatever loading it did to the modified
    // state.
    MarkModified();
    return true;
}

wxString OdI_TextCtrlRich::GetSelectedText() const { return control->GetStringSelection(); }

void OdI_TextCtrlRich::Cut() { control->Cut(); }

void OdI_TextCtrlRich::Copy() { control->Copy(); }

void OdI_TextCtrlRich::Paste() { control->Paste(); }

void OdI_TextCtrlRich::Undo() { control->Undo(); }

void OdI_TextCtrlRich::Redo() { control->Redo(); }

void OdI_TextCtrlRich::JumpToLine(long line)
{
    panel->SetFocus();
    control->SetFocus();
    const long lines = control->GetNumberOfLines();
    // With 10 lines, 12 becomes 9 and -3 becomes 0; without lines it is 0. The position is held at
    // 0 too, since XYToPosition answers -1 for a place that does not exist.
    line = std::max(0L, std::min(line, lines > 0 ? lines - 1 : 0));
    const long pos = std::max(0L, control->XYToPosition(0, line));
    control->GetView().SetInsertionPoint(pos);
    control->GetView().ScrollCaretIntoView();
}

bool OdI_TextCtrlRich::FileContains(const wxString& path, const wxString& keyword) const
{
    wxArrayString lines;
    if (!OdRtfFileLines(path, lines))
        return false;
    // Compared line by line and in exact case, so a keyword that spans a line break is not found.
    for (const wxString& line : lines)
        if (line.find(keyword) != wxString::npos)
            return true;
    return false;
}

bool OdI_TextCtrlRich::GetFileLine(const wxString& path, int index, wxString& text) const
{
    wxArrayString lines;
    // The sign is tested first: it spares reading the file and makes the cast to size_t valid. On
    // failure `text` is left as it was.
    if (index < 0 || !OdRtfFileLines(path, lines) || static_cast<size_t>(index) >= lines.size())
        return false;
    text = lines[static_cast<size_t>(index)];
    return true;
}

void OdI_TextCtrlRich::GetSelection(long& from, long& to) const { control->GetSelection(&from, &to); }

void OdI_TextCtrlRich::SetSelection(long from, long to)
{
    // Only the pair -1, -1 takes the select-all route; any other pair goes to the view unchanged.
    if (from == -1 && to == -1)
        control->SetSelection(-1, -1);
    else
        control->GetView().SetSelection(from, to);
    control->GetView().ScrollCaretIntoView();
}

void OdI_TextCtrlRich::SetEditable(bool editable) { control->SetEditable(editable); }

void OdI_TextCtrlRich::SetCaretPos(long pos)
{
    // In a text whose last position is 40, 55 becomes 40 and -2 becomes 0.
    control->GetView().SetInsertionPoint(std::min(std::max(pos, 0L), control->GetLastPosition()));
}

void OdI_TextCtrlRich::MarkSaved() { control->DiscardEdits(); }

void OdI_TextCtrlRich::MarkModified() { control->MarkDirty(); }

void OdI_TextCtrlRich::Clear()
{
    control->SetRuns(OdRtfRuns(), true);
    // Must follow the emptying, so that the cleared document does not count as changed in
    // HasChanges.
    control->DiscardEdits();
}

void OdI_TextCtrlRich::ApplySettings(bool reset) { control->ApplySettings(reset); }

void OdI_TextCtrlRich::InsertText(const wxString& text)
{
    if (control->IsEditable())
        control->WriteText(text);
}

void OdI_TextCtrlRich::SetFocus() { control->SetFocus(); }

// ---------------------------------------------------------------------------------------------
// Find and replace: each search starts from the current selection.

bool OdI_TextCtrlRich::FindNext(const wxString& text, bool down, bool matchCase)
{
    OdGtkTextView& view = control->GetView();
    long from = 0, to = 0;
    view.GetSelection(&from, &to);
    const long last = view.GetLastPosition();
    const OdSearchQuery query{text, down, matchCase};
    // Upwards the first candidate ends just before the selection.
    long position = down ? to : from - 1;
    // A selection starting at 0 leaves nothing above it, so the search goes on from the end: last
    // position 20 gives 19, and an empty text gives 0.
    if (!down && position < 0)
        position = std::max(0L, last - 1);
    const OdSearchHit hit = OdSearchText(view, query, position);
    // The same message serves a search that passed the end and one that found nothing; in the
    // second case the selection stays where it was.
    if (hit.wrapped || !hit.found)
        OdShowSearchWrapMessage(control);
    if (!hit.found)
        return false;
    // A match is as long as the keyword: a hit at 12 for five characters selects 12 to 17.
    view.SetSelection(hit.start, hit.start + static_cast<long>(text.length()));
    view.ScrollCaretIntoView();
    return true;
}

bool OdI_TextCtrlRich::OnFind(wxFindDialogEvent& event)
{
    const wxEventType type = event.GetEventType();
    // Nothing needs undoing on close, as a match is just the selection. Find events answer false
    // whether or not there was a match, because the dialog stays open.
    if (type == wxEVT_FIND_CLOSE)
        return true;
    if (type == wxEVT_FIND || type == wxEVT_FIND_NEXT) {
        const int flags = event.GetFlags();
        FindNext(event.GetFindString(), (flags & wxFR_DOWN) != 0, (flags & wxFR_MATCHCASE) != 0);
    }
    return false;
}

void OdI_TextCtrlRich::OnReplace(wxFindDialogEvent& event)
{
    const int flags = event.GetFlags();
    const OdSearchQuery query{event.GetFindString(), (flags & wxFR_DOWN) != 0, (flags & wxFR_MATCHCASE) != 0};
    const wxString replacement = event.GetReplaceString();
    // An empty replacement replaces nothing, neither here nor in Replace All.
    if (!control->IsEditable() || query.keyword.empty())
        return;
    if (event.GetEventType() == wxEVT_FIND_REPLACE) {
        long from = 0, to = 0;
        control->GetView().GetSelection(&from, &to);
        // Only a selection that is the text searched for is replaced; an empty replacement replaces
        // nothing.
        if (from < to && !replacement.empty() && OdMatchesAt(control->GetView(), query, from) &&
            to - from == static_cast<long>(query.keyword.length()))
            control->Replace(from, to, replacement);
        // Runs even when nothing was replaced, so a first Replace can select a match and the next
        // one change it.
        FindNext(query.keyword, query.down, query.matchCase);
    } else if (event.GetEventType() == wxEVT_FIND_REPLACE_ALL && !replacement.empty()) {
        // Every occurrence in the text, found from its start; none found, nothing changes.
        OdSearchQuery all = query;
        // Collecting starts at 0, so the dialog's direction must not apply; its case setting still
        // does.
        all.down = true;
        // The matches are collected before the text changes, so a replacement that contains the
        // keyword, "aa" for "a", is not searched again.
        control->ReplaceEach(OdCollectMatches(control->GetView(), all, 0), replacement);
    }
}
