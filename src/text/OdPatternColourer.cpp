/*
 * Compiles highlight entries into rules, then runs each rule along a line to collect coloured
 * ranges. ColourLine only reads the rules, so changed entries have no effect until SetPatterns is
 * called again.
 */
#include "text/OdPatternColourer.h"

#include <wx/log.h>
#include <wx/regex.h>

OdPatternColourer::OdPatternColourer() = default;
OdPatternColourer::~OdPatternColourer() = default;

void OdPatternColourer::SetPatterns(const std::vector<const OdColorStrEntry*>& entries)
{
    rules.clear();
    // A bad pattern is the user's to see as missing colour, not as an error box at idle time.
    wxLogNull quiet;
    for (const OdColorStrEntry* entry : entries) {
        Rule rule;
        // An empty pattern gets no regex and is skipped like one that fails to compile.
        if (!entry->text.empty()) {
            rule.regex = std::make_unique<wxRegEx>();
            if (!rule.regex->Compile(entry->text, wxRE_ADVANCED))
                rule.regex.reset();
        }
        rule.foreground = entry->foreground;
        rule.background = entry->background;
        rule.bold = entry->bold;
        rule.underline = entry->underline;
        // The rule is kept even without a regex, so IsEmpty tells whether there were entries, not
        // whether a pattern compiled.
        rules.push_back(std::move(rule));
    }
}

std::vector<OdColourRange> OdPatternColourer::ColourLine(const wxString& line, const wxColour& defaultForeground,
                                                         const wxColour& defaultBackground) const
{
    std::vector<OdColourRange> ranges;
    const size_t len = line.length();
    for (const Rule& rule : rules) {
        if (!rule.regex)
            continue;
        size_t offset = 0;
        while (offset <= len) {
            // Match positions are relative to this substring, hence the added offset: "ab" on
            // "abab" gives [0, 2), then [2, 4).
            if (!rule.regex->Matches(line.substr(offset)))
                break;
            size_t start = 0, length = 0;
            if (!rule.regex->GetMatch(&start, &length))
                break;
            if (length > 0) {
                OdColourRange range;
                range.start = static_cast<long>(offset + start);
                range.end = static_cast<long>(offset + start + length);
                range.foreground = rule.foreground.IsOk() ? rule.foreground : defaultForeground;
                range.background = rule.background.IsOk() ? rule.background : defaultBackground;
                range.bold = rule.bold;
                range.underline = rule.underline;
                ranges.push_back(range);
            }
            // Moving at least one character ends the loop: "x*" on "ab" matches empty at 0, 1 and
            // 2, then stops at 3.
            offset += start + (length > 0 ? length : 1);
        }
    }
    return ranges;
}
