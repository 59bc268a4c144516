#pragma once
#include "settings/OdColorStrEntry.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxRegEx;

// One stretch of a line to paint; columns [start, end).
struct OdColourRange {
    long start = 0;
    long end = 0;
    wxColour foreground;
    wxColour background;
    bool bold = false;
    bool underline = false;
};

// The colouring of one displayed line by the pattern highlights, kept free of any window.
// Each pattern is a case-sensitive regular expression; a pattern that does not compile colours
// nothing. A pattern is matched against the rest of the line after each of its matches, the rest being
// searched as a string of its own (so "^x" matches again right after a match); an empty match moves
// the search on by one character. Ranges come out in painting order: entries in list order, so later
// entries paint over earlier ones.
class OdPatternColourer {
public:
    OdPatternColourer();
    ~OdPatternColourer();
    OdPatternColourer(const OdPatternColourer&) = delete;
    OdPatternColourer& operator=(const OdPatternColourer&) = delete;

    // Compiles the patterns of the entries (their colours and flags are copied).
    void SetPatterns(const std::vector<const OdColorStrEntry*>& entries);
    bool IsEmpty() const { return rules.empty(); }

    // An unset colour of an entry means the given default.
    std::vector<OdColourRange> ColourLine(const wxString& line, const wxColour& defaultForeground,
                                          const wxColour& defaultBackground) const;

private:
    struct Rule {
        std::unique_ptr<wxRegEx> regex;  // null when the pattern does not compile
        wxColour foreground;
        wxColour background;
        bool bold = false;
        bool underline = false;
    };
    std::vector<Rule> rules;
};
