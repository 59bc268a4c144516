/*
 * Puts the plain-text control behind the editor interface and runs find and replace over it. A
 * search starts from searchPosition, which each step moves on, and it paints two things: a pattern
 * highlight for the occurrences of the keyword and a range highlight for the current match. Equal
 * matchStart and matchEnd mean that there is no match. The stored range is checked against the
 * text again before a replacement relies on it, and loading, setting or clearing the text forgets
 * it, because its positions belong to the old text.
 */
#include "pages/OdI_TextCtrl.h"

#include "base/OdMessages.h"
#include "base/OdStatusLine.h"
#include "base/OdTemplate.h"
#include "editors/OdTextCtrl.h"
#include "files/OdFileKind.h"
#include "find/OdPlainTextMatch.h"
#include "settings/OdSettings.h"
#include "text/OdTextFileToStr.h"

#include <wx/fdrepdlg.h>
#include <wx/filefn.h>

#include <algorithm>

namespace {

const wxColour matchForeground(255, 255, 255);
const wxColour matchBackground(0, 0, 127);
// Used when the settings do not switch on a find colour of their own or the one they hold is not
// valid.
const wxColour defaultFindBackground(192, 192, 192);

}  // namespace

void OdShowSearchWrapMessage(wxWindow* within)
{
    OdTellStatus(within, OdMsg(81));
}

OdI_TextCtrl::OdI_TextCtrl(wxWindow* parent, OdSettings* settings)
    : settings(settings), control(new OdTextCtrl(parent, settings))
{
    window = control;
    control->Hide();
}

OdRet OdI_TextCtrl::Open(const wxString& path)
{
    // A match of the last document means nothing in this one.
    ForgetMatch();
    return control->OpenFile(path);
}

OdRet OdI_TextCtrl::SaveTo(const wxString& path) { return control->SaveTextFile(path); }

// Names the file after a displayed line that StripFileNameChars accepts and saves it in the
// folder. Folder "/notes" or "/notes/", line "Plan" and extension "txt" all lead to
// "/notes/Plan.txt"; an empty extension adds no dot. The caller's file is set only when the save
// succeeds.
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
    // A file or folder that already has the name stops the save instead of being overwritten.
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
    // Id 0 means there is nothing to report, and the text and error mark keep their defaults. Only
    // an unreadable file counts as an error; any other notice is plain information.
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

void OdI_TextCtrl::SetText(const wxString& text)
{
    ForgetMatch();
    control->SetText(text);
}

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
    // The pair -1, -1 selects the whole text, so the place to scroll to is then the last position,
    // not -1.
    control->ShowPosition(from == -1 && to == -1 ? control->GetLastPosition() : to);
}

void OdI_TextCtrl::SetEditable(bool editable) { control->SetEditable(editable); }

// Keeps the position inside the text: with 50 characters, 80 becomes 50 and -3 becomes 0. This
// lets a caller pass a position remembered from a longer text.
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

void OdI_TextCtrl::Clear()
{
    ForgetMatch();
    control->NewDocument();
}

void OdI_TextCtrl::TakeSavedSnapshot() { control->TakeSavedSnapshot(); }

void OdI_TextCtrl::MakeRecolourDue() { control->MakeRecolourDue(); }

void OdI_TextCtrl::ApplySettings(bool)
{
    // The control rebuilds its pattern list from the coloured strings and deletes the keyword's
    // highlight with the rest; the next search paints the keyword again.
    keywordHighlight = nullptr;
    // SetSearchKeyword returns early for a word it already holds, so without this a repeated
    // search for the same word would not paint it again.
    keyword.clear();
    control->ApplySettings();
}

void OdI_TextCtrl::AddHighlight(const wxString& text, const wxColour& textColour, const wxColour& backColour)
{
    // No pointer to the entry is kept here, so it cannot be taken back singly as the keyword's
    // can; ClearHighlights drops it with the others.
    control->AddPatternHighlight(new OdColorStrEntry(text, textColour, backColour));
}

void OdI_TextCtrl::ClearHighlights()
{
    // The keyword's entry goes with the other patterns, so a pointer left here would make the next
    // SetSearchKeyword remove and delete it a second time.
    keywordHighlight = nullptr;
    keyword.clear();
    control->ClearPatternHighlights();
}

void OdI_TextCtrl::InsertText(const wxString& text)
{
    // WriteText is a call from the program, not typing, so the read-only state is tested here.
    if (control->IsEditable())
        control->WriteText(text);
}

bool OdI_TextCtrl::GetFileLine(const wxString& path, int index, wxString& text) const
{
    // The file is loaded apart from the control, so the shown document, its caret and its match
    // stay as they are. A failed load answers false.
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

// ---------------------------------------------------------------------------------------------
// Find and replace

OdSearchQuery OdI_TextCtrl::QueryOf(const wxFindDialogEvent& event)
{
    const int flags = event.GetFlags();
    return OdSearchQuery{event.GetFindString(), (flags & wxFR_DOWN) != 0, (flags & wxFR_MATCHCASE) != 0};
}

// Must run before the first search step of a dialog: it starts the search at the caret. With the
// match range emptied, a first Replace only finds a match and changes nothing.
void OdI_TextCtrl::BeginFind()
{
    searchPosition = control->GetInsertionPoint();
    matchStart = matchEnd = 0;
}

bool OdI_TextCtrl::OnFind(wxFindDialogEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_FIND_CLOSE) {
        EndSearch();
        return true;
    }
    if (type == wxEVT_FIND || type == wxEVT_FIND_NEXT) {
        SetSearchKeyword(event.GetFindString());
        // Search itself tells the user about a wrap, so the flag is not read afterwards.
        bool wrapped = false;
        Search(QueryOf(event), searchPosition, wrapped);
    }
    return false;
}

void OdI_TextCtrl::OnReplace(wxFindDialogEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_FIND_REPLACE)
        Replace(QueryOf(event), event.GetReplaceString());
    else if (type == wxEVT_FIND_REPLACE_ALL)
        ReplaceAll(QueryOf(event), event.GetReplaceString());
}

// Runs one step from position and moves position on to where the next step starts. The callers
// pass searchPosition itself, so this is what makes repeated searches advance, also after a step
// that found nothing.
bool OdI_TextCtrl::Search(const OdSearchQuery& query, long& position, bool& wrapped)
{
    const OdSearchHit hit = OdSearchText(control->GetView(), query, position);
    wrapped = hit.wrapped;
    if (wrapped)
        OdShowSearchWrapMessage(control);
    position = hit.nextPosition;
    if (!hit.found) {
        // The painted match stays until the next one or the end of the search.
        matchStart = matchEnd = 0;
        return false;
    }
    // The end is exclusive: a hit at 12 for "tree" is shown from 12 to 16.
    ShowMatch(hit.start, hit.start + static_cast<long>(query.keyword.length()));
    return true;
}

// Swaps the highlight of the keyword's occurrences when the word changes; finding the same word
// again leaves it in place. An empty text removes the old highlight and adds none.
void OdI_TextCtrl::SetSearchKeyword(const wxString& text)
{
    if (text == keyword)
        return;
    keyword = text;
    if (keywordHighlight) {
        // The control must let go of the entry before it is deleted, or it would go on painting
        // from a dangling pointer. The same order holds wherever a highlight is deleted here.
        control->RemovePatternHighlight(keywordHighlight);
        delete keywordHighlight;
        keywordHighlight = nullptr;
    }
    if (!text.empty()) {
        const wxColour back = settings->set_find_back_color_chk && settings->find_back_color.IsOk()
                                  ? settings->find_back_color
                                  : defaultFindBackground;
        keywordHighlight = new OdColorStrEntry(text, control->GetForegroundColour(), back);
        control->AddPatternHighlight(keywordHighlight);
    }
    Refresh();
}

void OdI_TextCtrl::ShowMatch(long start, long end)
{
    // Comes first, because it zeroes the range that is set below and removes the previous match's
    // highlight.
    ForgetMatch();
    matchStart = start;
    matchEnd = end;
    // The entry has no text of its own: it colours the positions from start to end, not the
    // occurrences of a word.
    matchHighlight = new OdColorStrEntry(wxString(), matchForeground, matchBackground);
    matchHighlight->start = start;
    matchHighlight->end = end;
    control->AddRangeHighlight(matchHighlight);
    control->GetView().SetInsertionPoint(end);
    control->GetView().ScrollCaretIntoView();
    control->MarkDirty();
}

void OdI_TextCtrl::ForgetMatch()
{
    matchStart = matchEnd = 0;
    if (matchHighlight) {
        control->RemoveRangeHighlight(matchHighlight);
        delete matchHighlight;
        matchHighlight = nullptr;
    }
}

// Takes both kinds of highlight away. The keyword is emptied as well, so that the next search for
// the same word paints it afresh.
void OdI_TextCtrl::EndSearch()
{
    keyword.clear();
    if (keywordHighlight) {
        control->RemovePatternHighlight(keywordHighlight);
        delete keywordHighlight;
        keywordHighlight = nullptr;
    }
    ForgetMatch();
    Refresh();
}

// An empty range and a changed length are ruled out before the text is compared. If "tree" was
// found at 12 and the find text is now "leaf", the length still fits, and OdMatchesAt has to tell
// them apart.
bool OdI_TextCtrl::MatchStillHolds(const OdSearchQuery& query)
{
    // The text may have been edited, or the find text changed, since the match was found.
    return matchStart != matchEnd && matchEnd - matchStart == static_cast<long>(query.keyword.length()) &&
           OdMatchesAt(control->GetView(), query, matchStart);
}

// Replaces the match on show if it still holds, then searches for the next one; without such a
// match it only searches. With "tree" at 12 replaced by "forest", the search goes on from 18
// downwards or from 11 upwards.
void OdI_TextCtrl::Replace(const OdSearchQuery& query, const wxString& replacement)
{
    const long length = static_cast<long>(query.keyword.length());
    if (MatchStillHolds(query)) {
        // Kept in a local, because ForgetMatch zeroes matchStart before the text is replaced.
        const long start = matchStart;
        long after = start + length;
        // If the replacement equals the keyword or the text is read-only, nothing is written, but
        // the search still steps past the match.
        if (query.keyword != replacement && control->IsEditable()) {
            ForgetMatch();
            control->Replace(start, start + length, replacement);
            after = start + static_cast<long>(replacement.length());
        }
        // Upwards the search goes on before the match, never inside what was just written.
        searchPosition = query.down ? after : start - 1;
    }
    SetSearchKeyword(query.keyword);
    bool wrapped = false;
    Search(query, searchPosition, wrapped);
}

void OdI_TextCtrl::ReplaceAll(const OdSearchQuery& query, const wxString& replacement)
{
    // The match on show is the first to go, whatever the search position says.
    long from = searchPosition;
    // Upwards the start is the last character of the match, 15 for a match from 12 to 16, so that
    // the match itself is included.
    if (MatchStillHolds(query))
        from = query.down ? matchStart : matchEnd - 1;
    SetSearchKeyword(query.keyword);
    // The replacements shift positions, so the stored range and its highlight must go before the
    // text changes.
    ForgetMatch();
    std::vector<OdReplaceString> matches = OdCollectMatches(control->GetView(), query, from);
    if (!matches.empty() && query.keyword != replacement && control->IsEditable()) {
        // ReplaceEach gets the matches in rising order of position, whichever way the search ran.
        std::sort(matches.begin(), matches.end(),
                  [](const OdReplaceString& a, const OdReplaceString& b) { return a.start < b.start; });
        control->ReplaceEach(matches, replacement);
        // The next search goes on from where the replacing left the caret, since the old position
        // may no longer fit the changed text.
        searchPosition = control->GetInsertionPoint();
    }
    // Replace All searches until it passes the end of the text.
    if (control->GetLastPosition() > 0)
        OdShowSearchWrapMessage(control);
}
