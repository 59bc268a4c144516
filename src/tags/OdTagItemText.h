#pragma once
#include "tags/OdTagItem.h"

#include <string>
#include <vector>

// A text box. Its text keeps lines separated by "\n"; in a tag file it lives in a companion text
// file named after the item's ID ("%ud.txt").
class OdTagItemText : public OdTagItem {
public:
    // One occurrence of the searched word: line index, start and end column on that line.
    struct Match {
        int line;
        int start;
        int end;
    };

    explicit OdTagItemText(OdTagCanvas* canvas);
    // A new box made by the user: grey border, light grey fill, black text.
    OdTagItemText(OdTagCanvas* canvas, const OdPos& a, const OdPos& b, uint32_t version);
    ~OdTagItemText() override;

    int GetKind() const override { return OdTagKindText; }
    // The element holds the text as character data (informational in a file), then Base; with
    // withFiles the companion file is written too.
    bool WriteXml(wxXmlNode* parent, bool withFiles) override;
    // With withFiles the text comes from the companion file, else from the character data.
    OdTagRead ReadXml(const wxXmlNode* element, bool withFiles, const OdPos& offset) override;
    void Draw(wxDC& dc, uint32_t version) override;

    const wxString& GetText() const { return text; }
    void SetText(const wxString& t);

    // The companion file: UTF-8 text followed by "\r\n". Reading splits lines at "\r\n", "\n" or "\r"
    // and honours a byte-order mark; a missing file gives an empty text. A text not changed since it
    // was read is written back as the bytes read.
    wxString CompanionFileName() const;
    bool LoadTextFile(const wxString& folder);
    bool SaveTextFile(const wxString& folder);
    // The text a companion file holds (exposed for tests of the line rules).
    static wxString DecodeCompanion(const std::string& bytes);

    // Exact, case-sensitive matches of word, non-overlapping, line by line.
    void FindMatches(const wxString& word);
    void ClearMatches();
    // The current match, or null.
    const Match* CurrentMatch() const;
    const std::vector<Match>& GetMatches() const { return matches; }
    // index -10 means the first match, -20 the last; succeeds when the index names a match, which
    // becomes the current one.
    bool StepMatch(const wxString& word, int index, bool forward);
    // Replaces the current match and records the change. With findAgain the matches are searched
    // again and the current one is the last before the replacement's end, so that the next forward
    // step continues after it; without, later matches on the same line are shifted.
    bool ReplaceCurrent(const wxString& word, const wxString& replacement, bool findAgain);

private:
    wxString text;
    // The companion file as read, and the text it gave: written back unchanged while the text is.
    std::string fileBytes;
    wxString fileText;
    bool fileBytesKept = false;
    int currentMatch = -1;
    std::vector<Match> matches;
    bool matchesValid = false;
};
