#pragma once
#include "pages/OdInterFace_Edit.h"
#include "text/OdTextSearch.h"

class OdSettings;
class OdTextCtrl;
struct OdColorStrEntry;

// Message 81, "Searched to the end of the text", for a second on the status line of the frame holding
// `within`: a search passed the end of the text.
void OdShowSearchWrapMessage(wxWindow* within);

// The plain-text editor behind the editor interface: loads with character-code detection, saves in
// the code, line ends and byte-order mark it loaded, holds read-only what it could not load
// losslessly, and tells changes by comparing with the text last loaded or saved. It answers the find
// and replace dialogs: every occurrence of the keyword on screen is painted in the find background
// colour and the current match white on dark blue.
class OdI_TextCtrl : public OdInterFace_Edit {
public:
    OdI_TextCtrl(wxWindow* parent, OdSettings* settings);

    OdTextCtrl* GetControl() const { return control; }

    OdRet Open(const wxString& path) override;
    OdRet SaveTo(const wxString& path) override;
    // The name is the first shown line that keeps characters once those a file name may not hold are
    // removed; message 118 when there is none, 119 when the file exists.
    OdRet SaveNew(const wxString& folder, const wxString& extension, wxString& file) override;
    bool IsEditable() const override;
    // Messages 200 to 202 for the status line; 203, a file that could not be read, as an error.
    OdLoadNotice GetLoadNotice() const override;
    bool Accepts(const wxString& path) const override;
    bool HasChanges() const override;
    long GetCaretPos() const override;
    // The scroll position is the first character on screen: pixel offsets of a text laid out anew
    // are estimates until the lines above are measured, and before layout there is no scroll bar.
    int GetScrollY() const override;
    void SetScrollY(int pos) override;
    wxString GetText() const override;
    void SetText(const wxString& text) override;
    wxString GetSelectedText() const override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Undo() override;
    void Redo() override;
    void JumpToLine(long line) override;
    bool FileContains(const wxString& path, const wxString& keyword) const override;
    void GetSelection(long& from, long& to) const override;
    void SetSelection(long from, long to) override;
    void SetEditable(bool editable) override;
    void SetCaretPos(long pos) override;
    void SetCharCode(int code) override;
    void ClearUndo() override;
    void MarkSaved() override;
    void MarkModified() override;
    void Clear() override;
    void TakeSavedSnapshot() override;
    void MakeRecolourDue() override;
    void ApplySettings(bool reset) override;
    void AddHighlight(const wxString& text, const wxColour& textColour, const wxColour& backColour) override;
    void ClearHighlights() override;
    void InsertText(const wxString& text) override;
    bool GetFileLine(const wxString& path, int index, wxString& text) const override;
    void Refresh() override;

    // ---- Find and replace
    // The search starts at the caret, with no current match.
    void BeginFind() override;
    // Find and Find Next search for the dialog's text; Close ends the search and its highlights.
    bool OnFind(wxFindDialogEvent& event) override;
    void OnReplace(wxFindDialogEvent& event) override;
    // Searches from `position` (moved on to where Find Next goes on). A match becomes the current
    // match, painted, with the caret at its end; without one there is no current match. `wrapped`
    // tells that the search passed the end of the text, which the status line says too.
    bool Search(const OdSearchQuery& query, long& position, bool& wrapped);
    // Every occurrence of `text` on screen gets the find background colour (as a pattern, so only
    // where it also reads as a regular expression, and in its exact case).
    void SetSearchKeyword(const wxString& text);
    long GetSearchPosition() const { return searchPosition; }
    // The current match, start == end when there is none.
    long GetMatchStart() const { return matchStart; }
    long GetMatchEnd() const { return matchEnd; }
    const wxString& GetSearchKeyword() const { return keyword; }

private:
    static OdSearchQuery QueryOf(const wxFindDialogEvent& event);
    // There is a current match and it still reads as the query's keyword.
    bool MatchStillHolds(const OdSearchQuery& query);
    // Replace and Replace All change only a match that still holds.
    void Replace(const OdSearchQuery& query, const wxString& replacement);
    void ReplaceAll(const OdSearchQuery& query, const wxString& replacement);
    void ShowMatch(long start, long end);
    void ForgetMatch();
    void EndSearch();

    OdSettings* settings;
    OdTextCtrl* control;

    long searchPosition = 0;
    long matchStart = 0;
    long matchEnd = 0;
    wxString keyword;
    // Both are in the control's lists (which own them) while set.
    OdColorStrEntry* keywordHighlight = nullptr;
    OdColorStrEntry* matchHighlight = nullptr;
};
