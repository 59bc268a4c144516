#pragma once
#include <wx/string.h>

#include <vector>

// The words of a keyword: split at every space, TAB, carriage return and line feed; empty words
// are skipped.
std::vector<wxString> OdSplitFindWords(const wxString& keyword);

// What one pass of a search tests: an item must match both words of every pass (an empty word
// takes no part).
struct OdFindPass {
    wxString nameWord;
    wxString textWord;

    bool operator==(const OdFindPass& other) const { return nameWord == other.nameWord && textWord == other.textWord; }
};

// Pass k takes the k-th name word and the k-th text word, each empty when its list is exhausted; the
// name words come from the keyword when `byName`, the text words when `byText`. No pass when neither
// list has a word.
std::vector<OdFindPass> OdMakeFindPasses(const wxString& keyword, bool byName, bool byText);
