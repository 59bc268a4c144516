#pragma once
#include "util/OdRtcTextBuffer.h"

#include <wx/string.h>

#include <vector>

// The find dialog's search over a note, kept free of any window. The keyword is plain text (never a
// regular expression); without match case, characters are compared by their lower case.
//
// Search positions work as the dialog's Find Next expects:
// - downwards the position is the start of the first candidate; a match at S leaves the next search
//   at S + 1, so overlapping occurrences are found one after another;
// - upwards the position is the last character of the first candidate; a match at S leaves the next
//   search at S + k - 2 (k the keyword's length), one before the match's last character.
// A search tries every candidate once: from the position to the end of the text (downwards) or to its
// start (upwards), then it wraps and goes on from the other end back to the position.
struct OdSearchQuery {
    wxString keyword;
    bool down = true;
    bool matchCase = false;
};

struct OdSearchHit {
    bool found = false;
    long start = 0;          // the match is start .. start + keyword length
    long nextPosition = 0;   // where Find Next goes on; the starting position when nothing was found
    // The search passed the end (downwards) or the start (upwards) of the text: before the match, or
    // at all when there was none (a text without characters has no end to pass).
    bool wrapped = false;
};

// One match Replace All changes: start .. end, end exclusive.
struct OdReplaceString {
    long start = 0;
    long end = 0;
    bool operator==(const OdReplaceString& other) const { return start == other.start && end == other.end; }
};

// Text is read in pieces of this many characters, so that a search near the caret of a big note reads
// little of it and a search through all of it holds one piece at a time.
constexpr long OdSearchChunk = 1 << 16;

// The first match from `position` on, in the query's direction. An empty keyword matches nothing.
OdSearchHit OdSearchText(const OdRtcTextBuffer& text, const OdSearchQuery& query, long position,
                         long chunk = OdSearchChunk);

// The matches Replace All changes: from `position` on in the query's direction until the search would
// wrap, in the order they are found. A match that overlaps one found before it is left out (in "aaa",
// "aa" downwards from 0 gives 0..2 only), so no replacement can cut into another. One pass over the
// text.
std::vector<OdReplaceString> OdCollectMatches(const OdRtcTextBuffer& text, const OdSearchQuery& query,
                                              long position, long chunk = OdSearchChunk);

// The keyword stands at `start` as the query compares (a match found earlier is still there).
bool OdMatchesAt(const OdRtcTextBuffer& text, const OdSearchQuery& query, long start);
