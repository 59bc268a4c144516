/*
 * Cuts a keyword at blanks and deals the words out to passes, the k-th word to pass k.
 */
#include "find/OdFindWords.h"

#include <algorithm>

std::vector<wxString> OdSplitFindWords(const wxString& keyword)
{
    std::vector<wxString> words;
    wxString word;
    for (wxUniChar c : keyword) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // Still empty at a leading or repeated blank, which must add no word.
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // A last word with no blank after it has not been pushed yet.
    if (!word.empty())
        words.push_back(word);
    return words;
}

std::vector<OdFindPass> OdMakeFindPasses(const wxString& keyword, bool byName, bool byText)
{
    const std::vector<wxString> words = OdSplitFindWords(keyword);
    const std::vector<wxString> none;
    const std::vector<wxString>& nameWords = byName ? words : none;
    const std::vector<wxString>& textWords = byText ? words : none;
    // For "a b" by text only, the sizes are 0 and 2: two passes, each keeping an empty nameWord.
    std::vector<OdFindPass> passes(std::max(nameWords.size(), textWords.size()));
    for (size_t k = 0; k < passes.size(); ++k) {
        if (k < nameWords.size())
            passes[k].nameWord = nameWords[k];
        if (k < textWords.size())
            passes[k].textWord = textWords[k];
    }
    return passes;
}
