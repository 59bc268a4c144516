// The find dialog's search without a window: Find Next in both directions, wrapping, case, keywords
// that look like regular expressions, and the matches Replace All collects. Every table runs with
// text read in pieces of several sizes, so matches across piece borders count too.
#include "TestHarness.h"

#include "text/OdRtcStringBuffer.h"
#include "text/OdTextSearch.h"

#include <random>

namespace {

// At sizes 1 and 2 most keywords in the tables are longer than a single read, so a match has to be
// put together from several pieces. The result must not depend on the size, which is why every
// expectation is checked once for each entry.
const long pieceSizes[] = {1, 2, 3, 7, OdSearchChunk};

// The outcome expected of one press. The wrapped flag belongs to that press alone and is not
// carried over: in the first table row the fourth press finds 0 by wrapping, and the fifth finds 1
// with the flag clear again.
struct Step {
    long start;
    bool wrapped;
};

struct FindNextCase {
    const char* name;
    const wchar_t* text;
    const wchar_t* keyword;
    bool down;
    bool matchCase;
    // Seeds the first search only; each later one starts from the position the hit before it
    // returned.
    long caret;
    std::vector<Step> steps;   // what successive Find Next presses find
};

// Downwards the caret is the first start tried; upwards it is the index of the last character of
// the first candidate. For "aa" in "aaaa" upwards from 4, the end is cut back to index 3, which
// gives start 2, then ends 2 and 1 give starts 1 and 0. End 0 has no room for two characters, so
// the search wraps to end 3 and finds start 2 again.
const FindNextCase findNextCases[] = {
    {"aa in aaaa downwards overlaps", L"aaaa", L"aa", true, false, 0, {{0, false}, {1, false}, {2, false}, {0, true}, {1, false}}},
    {"aa in aaaa upwards from the end", L"aaaa", L"aa", false, false, 4, {{2, false}, {1, false}, {0, false}, {2, true}}},
    {"a word twice, caret before both", L"one word two word end", L"word", true, false, 0, {{4, false}, {13, false}, {4, true}}},
    {"caret between the two", L"one word two word end", L"word", true, false, 6, {{13, false}, {4, true}, {13, false}}},
    {"upwards from between", L"one word two word end", L"word", false, false, 10, {{4, false}, {13, true}, {4, false}}},
    {"from the end wraps to the start", L"ab ab", L"ab", true, false, 5, {{0, true}, {3, false}}},
    {"without match case capitals find small letters", L"Word WORD word", L"WORD", true, false, 0, {{0, false}, {5, false}, {10, false}, {0, true}}},
    {"with match case only the same case", L"Word WORD word", L"WORD", true, true, 0, {{5, false}, {5, true}}},
    {"without match case upwards", L"Word WORD word", L"word", false, false, 14, {{10, false}, {5, false}, {0, false}, {10, true}}},
    {"not a valid regular expression", L"a[b (c a[b (c", L"[b (", true, false, 0, {{1, false}, {8, false}, {1, true}}},
    {"a dot is a dot", L"abc a.c", L".", true, false, 0, {{5, false}, {5, true}}},
    {"one character at the very start, upwards", L"ab", L"a", false, true, 1, {{0, false}, {0, true}}},
    {"the candidate upwards ends at the character after the caret", L"abcab", L"ab", false, true, 1, {{0, false}, {3, true}}},
    {"a match at the very end", L"xxab", L"ab", true, true, 0, {{2, false}, {2, true}}},
    {"Japanese text", L"日本語の日本", L"日本", true, true, 1, {{4, false}, {0, true}, {4, false}}},
    {"across line breaks", L"end\nof line\nend", L"d\no", true, true, 0, {{2, false}, {2, true}}},
};

class FindNext : public ::testing::TestWithParam<FindNextCase> {};

TEST_P(FindNext, FindsEachOccurrenceInTurn)
{
    const FindNextCase& c = GetParam();
    const OdRtcStringBuffer text(c.text);
    const OdSearchQuery query{c.keyword, c.down, c.matchCase};
    for (long piece : pieceSizes) {
        long position = c.caret;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const OdSearchHit hit = OdSearchText(text, query, position, piece);
            // A miss ends the test here, because the steps after it would start from a meaningless
            // position.
            ASSERT_TRUE(hit.found) << "step " << i << ", pieces of " << piece;
            EXPECT_EQ(hit.start, c.steps[i].start) << "step " << i << ", pieces of " << piece;
            EXPECT_EQ(hit.wrapped, c.steps[i].wrapped) << "step " << i << ", pieces of " << piece;
            // Feeding the position back is what chains the presses. It moves one character on from
            // the match rather than past it, so overlapping matches are found as well.
            position = hit.nextPosition;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TextSearch, FindNext, ::testing::ValuesIn(findNextCases),
                         [](const ::testing::TestParamInfo<FindNextCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, and each name must be unique. Since just spaces and
                             // commas are converted, a new case name may hold no other
                             // punctuation, such as a hyphen or an apostrophe.
                             wxString name(info.param.name);
                             name.Replace(" ", "_");
                             name.Replace(",", "");
                             return std::string(name.ToAscii());
                         });

TEST(TextSearch, NothingFoundLeavesThePositionAndHasPassedTheEnd)
{
    struct Row {
        const wchar_t* text;
        const wchar_t* keyword;
        bool down;
        bool matchCase;
        long caret;
        // On a miss the flag tells whether the search went past an end of the text. It is set even
        // for "abcd" in "abc", where no candidate fits, and stays clear only when the text or the
        // keyword is empty.
        bool wrapped;
    };
    const Row rows[] = {
        {L"abc", L"x", true, false, 1, true},
        {L"abc", L"x", false, false, 1, true},
        {L"abc", L"abcd", true, false, 0, true},
        {L"Word", L"word", true, true, 0, true},
        {L"", L"x", true, false, 0, false},   // no text, no end to pass
        {L"abc", L"", true, false, 2, false},  // nothing to look for
    };
    for (const Row& row : rows) {
        const OdRtcStringBuffer text(row.text);
        for (long piece : pieceSizes) {
            const OdSearchHit hit = OdSearchText(text, {row.keyword, row.down, row.matchCase}, row.caret, piece);
            EXPECT_FALSE(hit.found) << row.text << " / " << row.keyword;
            // The position comes back unchanged, so a failed search does not move the place the
            // next one starts from.
            EXPECT_EQ(hit.nextPosition, row.caret) << row.text << " / " << row.keyword;
            EXPECT_EQ(hit.wrapped, row.wrapped) << row.text << " / " << row.keyword;
        }
    }
}

TEST(TextSearch, ReplaceAllCollectsFromThePositionOnWithoutOverlaps)
{
    struct Row {
        const char* name;
        const wchar_t* text;
        const wchar_t* keyword;
        bool down;
        bool matchCase;
        long position;
        // Half-open ranges, start and end, in the order they are found rather than in text order.
        // An upward search therefore lists the later range first.
        std::vector<OdReplaceString> matches;
    };
    // Collecting does not wrap. Upwards from 10, the index of the last letter of the second "cat",
    // the result is {8, 11} and then {0, 3}, while the one at 16 stays out. In "aaa" upwards {1,
    // 3} is taken first, and {0, 2} would share index 1 with it, so it is dropped; ranges that
    // merely touch, like {0, 2} and {2, 4}, are both kept.
    const Row rows[] = {
        {"aa in aaa: the overlapping second is left out", L"aaa", L"aa", true, true, 0, {{0, 2}}},
        {"aa in aaaa: two that touch", L"aaaa", L"aa", true, true, 0, {{0, 2}, {2, 4}}},
        {"aa in aaa upwards: the first found wins", L"aaa", L"aa", false, true, 3, {{1, 3}}},
        {"from the start, every occurrence", L"cat dog cat dog cat", L"cat", true, true, 0, {{0, 3}, {8, 11}, {16, 19}}},
        {"started later, the text before is left alone", L"cat dog cat dog cat", L"cat", true, true, 5, {{8, 11}, {16, 19}}},
        {"upwards from the middle", L"cat dog cat dog cat", L"cat", false, true, 10, {{8, 11}, {0, 3}}},
        {"case-insensitive", L"Cat cat CAT", L"cat", true, false, 0, {{0, 3}, {4, 7}, {8, 11}}},
        {"match case", L"Cat cat CAT", L"cat", true, true, 0, {{4, 7}}},
        {"none", L"cat", L"dog", true, true, 0, {}},
        {"none before the start upwards", L"cat", L"cat", false, true, 1, {}},
        {"nothing to look for", L"cat", L"", true, true, 0, {}},
    };
    for (const Row& row : rows) {
        const OdRtcStringBuffer text(row.text);
        for (long piece : pieceSizes) {
            EXPECT_EQ(OdCollectMatches(text, {row.keyword, row.down, row.matchCase}, row.position, piece), row.matches)
                << row.name << ", pieces of " << piece;
        }
    }
}

// The offsets gather around 1024, 3072 (1024 + 2048) and 7168 (3072 + 4096), the borders of pieces
// that double from 1024. At 1023, for example, the "b" is the last character before such a border
// and the "C" the first one after it.
TEST(TextSearch, AMatchAcrossTheBordersOfGrowingPiecesIsFound)
{
    // Pieces start small and grow: matches around every border of the first few pieces, both ways.
    for (long at : {1022L, 1023L, 1024L, 3070L, 3071L, 3072L, 7166L, 7167L, 9000L}) {
        wxString text(wxT('a'), 10000);
        // Two characters replace two, so the length stays 10000 and the upward search below starts
        // exactly at the end.
        text.replace(static_cast<size_t>(at), 2, "bC");
        const OdRtcStringBuffer buffer(text);
        for (bool matchCase : {false, true}) {
            // No piece size is passed, unlike in the tables, so the search uses its own default
            // reading.
            const OdSearchHit down = OdSearchText(buffer, {"bC", true, matchCase}, 0);
            EXPECT_TRUE(down.found && down.start == at && !down.wrapped) << at;
            const OdSearchHit up = OdSearchText(buffer, {"bC", false, matchCase}, 10000);
            EXPECT_TRUE(up.found && up.start == at && !up.wrapped) << at;
            // Starting one past the only occurrence leaves the wrap as the only way to find it.
            const OdSearchHit wrapped = OdSearchText(buffer, {"bC", true, matchCase}, at + 1);
            EXPECT_TRUE(wrapped.found && wrapped.start == at && wrapped.wrapped) << at;
        }
    }
}

TEST(TextSearch, AMatchIsCheckedWhereItWasFound)
{
    const OdRtcStringBuffer text(L"one Word two");
    EXPECT_TRUE(OdMatchesAt(text, {"word", true, false}, 4));
    EXPECT_FALSE(OdMatchesAt(text, {"word", true, true}, 4));
    EXPECT_TRUE(OdMatchesAt(text, {"Word", true, true}, 4));
    EXPECT_FALSE(OdMatchesAt(text, {"Word", true, true}, 3));
    // The text has 12 characters and "two" starts at 9; from 10 it would need index 12.
    EXPECT_FALSE(OdMatchesAt(text, {"two", true, true}, 10));   // would run past the end
    EXPECT_FALSE(OdMatchesAt(text, {"", true, true}, 0));
    EXPECT_FALSE(OdMatchesAt(text, {"one", true, true}, -1));
}

// Every candidate in the order the search tries them, one at a time: the reference the piecewise
// search must agree with.
OdSearchHit ReferenceSearch(const wxString& text, const OdSearchQuery& query, long position)
{
    const long n = static_cast<long>(text.length()), k = static_cast<long>(query.keyword.length());
    // The bounds are checked before Mid, which would quietly return a shorter string near the end.
    // An empty keyword gets no special treatment, so callers must pass a non-empty one.
    auto matchesAt = [&](long s) {
        if (s < 0 || s + k > n)
            return false;
        const wxString candidate = text.Mid(s, k);
        return query.matchCase ? candidate == query.keyword : candidate.CmpNoCase(query.keyword) == 0;
    };
    OdSearchHit hit;
    if (query.down) {
        const long p = std::clamp(position, 0L, n);
        // Visits the n + 1 slots 0 to n once each. Slot n holds no match but marks passing the
        // end: for "ab ab" from 5 the first slot sets the flag and the next one, 0, matches. An
        // empty text has only slot 0 and never sets it.
        for (long step = 0, s = p; step <= n; ++step, s = s < n ? s + 1 : 0) {
            if (s == n && n > 0)
                hit.wrapped = true;
            if (matchesAt(s))
                return {true, s, s + 1, hit.wrapped};
        }
        return {false, 0, p, n > 0};
    }
    // Upwards -1 is a valid position: a one-character match at index 0 returns it, and the next
    // search then wraps at once.
    const long p = std::clamp(position, -1L, n);
    // Here e is the index of the candidate's last character. A caret behind the text, at n, is
    // pulled back to n - 1.
    long e = std::min(p, n - 1);
    if (e < 0)
        hit.wrapped = true, e = n - 1;
    // Tries each of the n end positions once. For an empty text the loop does not run, and the
    // miss below reports no wrap.
    for (long step = 0; step < n; ++step) {
        if (matchesAt(e - k + 1))
            return {true, e - k + 1, e - 1, hit.wrapped};
        if (--e < 0)
            hit.wrapped = true, e = n - 1;
    }
    return {false, 0, p, n > 0};
}

TEST(TextSearch, AgreesWithTryingEveryCandidateOnRandomTexts)
{
    // The fixed seed repeats the same rounds on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20240615);
    // The array has a fifth element, the terminator, which the index range 0 to 3 keeps out of the
    // text. So few letters make matches, overlaps and case differences frequent.
    const wchar_t letters[] = L"aAb\n";
    const wxString keywords[] = {"a", "aa", "aA", "ab", "ba", "aab", "b\na", "AAA"};
    for (int round = 0; round < 3000; ++round) {
        wxString text;
        const int length = std::uniform_int_distribution<int>(0, 24)(random);
        for (int i = 0; i < length; ++i)
            text += letters[std::uniform_int_distribution<int>(0, 3)(random)];
        const OdSearchQuery query{keywords[std::uniform_int_distribution<int>(0, 7)(random)],
                                  std::uniform_int_distribution<int>(0, 1)(random) == 1,
                                  std::uniform_int_distribution<int>(0, 1)(random) == 1};
        // Only upward searches may start at -1.
        const long position = std::uniform_int_distribution<long>(query.down ? 0 : -1, length)(random);
        const long piece = std::uniform_int_distribution<long>(1, 9)(random);
        const OdRtcStringBuffer buffer(text);
        const OdSearchHit expected = ReferenceSearch(text, query, position);
        const OdSearchHit hit = OdSearchText(buffer, query, position, piece);
        const std::string what = "\"" + std::string(text.utf8_str()) + "\" / \"" +
                                 std::string(query.keyword.utf8_str()) + "\" from " + std::to_string(position) +
                                 (query.down ? " down" : " up") + (query.matchCase ? " case" : "") + ", pieces of " +
                                 std::to_string(piece);
        ASSERT_EQ(hit.found, expected.found) << what;
        ASSERT_EQ(hit.wrapped, expected.wrapped) << what;
        ASSERT_EQ(hit.nextPosition, expected.nextPosition) << what;
        // The start means nothing on a miss, where the reference merely fills in 0.
        if (hit.found) {
            ASSERT_EQ(hit.start, expected.start) << what;
        }
    }
}

}  // namespace
