// The edit control's pure rules: pattern colouring of a line, word extents, block indentation and the
// keyboard selection with its active end.
#include "TestHarness.h"

#include "text/OdBlockIndent.h"
#include "text/OdPatternColourer.h"
#include "text/OdRtcRepaintTracker.h"
#include "text/OdRtcStringBuffer.h"
#include "text/OdSelectionKeys.h"
#include "text/OdWordExtent.h"

#include <memory>

namespace {

// What each column ends up painted with: '.' for untouched, else the letter of the entry that won.
std::string Paint(const wxString& line, const std::vector<OdColourRange>& ranges,
                  const std::vector<std::pair<wxColour, char>>& legend)
{
    // Starts with one dot per column and replays the ranges in the order given, so a later range
    // overwrites an earlier one just as painting would. Ends are exclusive and must not pass the
    // line's length. A '?' in the result means a range had a foreground that is not in the legend.
    std::string out(line.length(), '.');
    for (const OdColourRange& r : ranges) {
        char mark = '?';
        for (const auto& [colour, letter] : legend)
            if (colour == r.foreground)
                mark = letter;
        for (long i = r.start; i < r.end; ++i)
            out[static_cast<size_t>(i)] = mark;
    }
    return out;
}

}  // namespace

TEST(PatternColouring, Table)
{
    const wxColour red(255, 0, 0), blue(0, 0, 255), fore(1, 2, 3), back(4, 5, 6);
    struct Row {
        const char* name;
        std::vector<const char*> patterns;  // entry i paints letter 'A' + i
        const wchar_t* line;
        const char* expected;
    };
    // With "abcd" and "bc", A covers columns 0 to 3 and B then repaints 1 and 2, giving ABBA. The
    // "^a" row shows that the search restarts on the rest of the line: each a in "aaa" is at the
    // start of what remains, but the b ends the run, so the last two stay unpainted.
    const Row rows[] = {
        {"plain word, every occurrence", {"cat"}, L"cat concat cats", "AAA....AAA.AAA."},
        {"case-sensitive", {"Cat"}, L"cat Cat CAT", "....AAA...."},
        {"later entries paint over earlier ones", {"abcd", "bc"}, L"abcd abcd", "ABBA.ABBA"},
        {"earlier entry still shows where the later misses", {"b", "a+"}, L"aab", "BBA"},
        {"anchored pattern matches again after each match", {"^a"}, L"aaab aa", "AAA...."},
        {"pattern that does not compile colours nothing", {"(", "x"}, L"x(x", "B.B"},
        {"empty match never stalls", {"q*"}, L"aqqb", ".AA."},
        {"empty-only pattern colours nothing", {"^"}, L"abc", "..."},
        {"classes and quantifiers", {"[0-9]+"}, L"a12b345", ".AA.AAA"},
        {"alternation", {"TODO|FIXME"}, L"TODO: FIXME", "AAAA..AAAAA"},
        {"wide characters count as one column", {"日本"}, L"ー日本語", ".AA."},
        {"no patterns", {}, L"abc", "..."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // entries owns the objects and list borrows them. The pointers stay valid while entries
        // grows, because a vector that reallocates moves the unique_ptrs and not the objects
        // behind them.
        std::vector<std::unique_ptr<OdColorStrEntry>> entries;
        std::vector<const OdColorStrEntry*> list;
        std::vector<std::pair<wxColour, char>> legend;
        for (size_t i = 0; i < row.patterns.size(); ++i) {
            // Each entry needs a foreground of its own, since Paint identifies the winner by it:
            // entry 0 gets red 10, entry 1 gets red 20. The letter follows the index, so "x" stays
            // B even when "(" before it does not compile.
            wxColour c(static_cast<unsigned char>(10 * (i + 1)), 0, 0);
            entries.push_back(std::make_unique<OdColorStrEntry>(wxString::FromUTF8(row.patterns[i]), c, red));
            list.push_back(entries.back().get());
            legend.emplace_back(c, static_cast<char>('A' + i));
        }
        OdPatternColourer colourer;
        colourer.SetPatterns(list);
        EXPECT_EQ(Paint(row.line, colourer.ColourLine(row.line, fore, back), legend), row.expected);
    }
    (void)blue;
}

TEST(PatternColouring, UnsetColoursMeanTheControlsAndFlagsAreCarried)
{
    const wxColour fore(1, 2, 3), back(4, 5, 6), green(0, 200, 0);
    OdColorStrEntry onlyBack("b", wxColour(), green);
    OdColorStrEntry onlyFore("c", green, wxColour());
    onlyFore.bold = true;
    onlyFore.underline = true;
    OdPatternColourer colourer;
    // Ranges come back in the order of the patterns. Here that is also the column order, b at 1
    // and c at 2, so the indices below are fixed.
    colourer.SetPatterns({&onlyBack, &onlyFore});
    auto ranges = colourer.ColourLine("abc", fore, back);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].start, 1);
    // The entry left its foreground unset, so the colour passed to ColourLine fills in; the second
    // range does the same for its background.
    EXPECT_EQ(ranges[0].foreground, fore);
    EXPECT_EQ(ranges[0].background, green);
    EXPECT_FALSE(ranges[0].bold);
    EXPECT_EQ(ranges[1].start, 2);
    EXPECT_EQ(ranges[1].foreground, green);
    EXPECT_EQ(ranges[1].background, back);
    EXPECT_TRUE(ranges[1].bold);
    EXPECT_TRUE(ranges[1].underline);
}

TEST(WordExtent, Table)
{
    struct Row {
        const char* name;
        const wchar_t* line;
        long column;
        long start, end;
    };
    // Columns count from 0 and the end is exclusive: column 6 of "say hello_world now" gives 4 to
    // 15. Digits depend on what precedes them: in "12345abc" a digit click stops at 5, but in
    // "abc123def" letters come first and the whole 0 to 9 is taken. The kanji outside the basic
    // block counts as one column, which holds where wchar_t has 32 bits.
    const Row rows[] = {
        {"latin word", L"say hello_world now", 6, 4, 15},
        {"letters and digits are one class", L"x abc123def y", 3, 2, 11},
        {"digit click in a number stops at the number", L"12345abc", 2, 0, 5},
        {"digit click after letters takes the whole word", L"abc123def", 4, 0, 9},
        {"letter click takes digits before it", L"123abc", 4, 0, 6},
        {"space is a word by itself", L"a b", 1, 1, 2},
        {"punctuation is a word by itself", L"a.b", 1, 1, 2},
        {"katakana run", L"あアイウ漢", 2, 1, 4},
        {"long vowel mark counts as katakana", L"データー!", 3, 0, 4},
        {"hiragana run, kanji outside", L"漢ひらがな字", 2, 1, 5},
        {"hiragana with long vowel mark", L"すーぱー", 0, 0, 4},
        {"full-width digits", L"Ａ１２３ｂ", 2, 1, 4},
        {"full-width capitals", L"１ＡＢＣｄ", 1, 1, 4},
        {"full-width small letters", L"Ｘａｂｃ", 2, 1, 4},
        {"half-width katakana", L"aｶﾀｶﾅb", 2, 1, 5},
        {"a run of kanji", L"日本語", 1, 0, 3},
        {"kanji run ends at kana", L"予定表を見る", 1, 0, 3},
        {"hiragana between kanji", L"予定表を見る", 3, 3, 4},
        {"okurigana apart from their kanji", L"書いている本", 2, 1, 5},
        {"kanji with the repeat mark", L"人々が来た", 1, 0, 2},
        {"katakana with prolonged sound marks among kanji", L"東京タワーへ", 3, 2, 5},
        {"katakana vu", L"ヴァイオリン弾き", 0, 0, 6},
        {"kanji outside the basic block", L"𠮷野家で", 1, 0, 3},
        {"ASCII word after kanji", L"日本語abc", 4, 3, 6},
        {"kanji before an ASCII word", L"日本語abc", 0, 0, 3},
        {"ideographic full stop is a word by itself", L"本。本", 1, 1, 2},
        {"past the end", L"abc", 3, 3, 3},
        {"empty line", L"", 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starting at -1 makes a call that leaves its results unset fail, even on the empty line,
        // where 0 and 0 are expected.
        long s = -1, e = -1;
        OdWordExtent(row.line, row.column, &s, &e);
        EXPECT_EQ(s, row.start);
        EXPECT_EQ(e, row.end);
    }
}

TEST(BlockIndent, IndentRules)
{
    // The lines start at 0, 4 and 8, and the text ends at 14. A selection qualifies when it starts
    // at a line start and contains a line break; the second one runs up to the end of the text.
    OdRtcStringBuffer b("one\ntwo\nthree\n");
    EXPECT_TRUE(OdBlockIndent::IsIndentSelection(b, 0, 8));
    EXPECT_TRUE(OdBlockIndent::IsIndentSelection(b, 4, 14));
    EXPECT_FALSE(OdBlockIndent::IsIndentSelection(b, 1, 8));   // not at a line start
    EXPECT_FALSE(OdBlockIndent::IsIndentSelection(b, 0, 3));   // no line break
    EXPECT_FALSE(OdBlockIndent::IsIndentSelection(b, 4, 4));   // nothing selected
    // A tab goes in front of each line, empty ones included, but not after a final line break:
    // "\n\n" holds two lines and gets two tabs, not three.
    EXPECT_EQ(OdBlockIndent::IndentText("one\ntwo\nthree\n"), "\tone\n\ttwo\n\tthree\n");
    EXPECT_EQ(OdBlockIndent::IndentText("one\ntw"), "\tone\n\ttw");
    EXPECT_EQ(OdBlockIndent::IndentText("\n\n"), "\t\n\t\n");
}

TEST(BlockIndent, UnindentText)
{
    struct Row {
        const char* name;
        const wchar_t* block;
        int maxSpaces;
        const wchar_t* expected;
    };
    // Each line loses either leading spaces, up to maxSpaces, or a single tab. Ten spaces with a
    // limit of 8 leave two, and six with a limit of 4 also leave two. In "  \tx" the two spaces go
    // and the tab stays, because one call does not remove both kinds.
    const Row rows[] = {
        {"up to eight spaces", L"          ten\n    four\nnone\n", 8, L"  ten\nfour\nnone\n"},
        {"one tab", L"\t\ttwo tabs\n\tone\n", 8, L"\ttwo tabs\none\n"},
        {"spaces are looked at first", L"  \tx\n", 8, L"\tx\n"},
        {"tab width 4", L"      six\n", 4, L"  six\n"},
        {"ideographic space is not indentation", L"　x\n", 8, L"　x\n"},
        {"no final line break", L" a\n b", 8, L"a\nb"},
        {"empty lines stay", L"\n\n", 8, L"\n\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(OdBlockIndent::UnindentText(row.block, row.maxSpaces), wxString(row.expected));
    }
}

TEST(BlockIndent, UnindentRangeCoversWholeLines)
{
    OdRtcStringBuffer b("  one\n  two\n  three\nfour");
    //                   0     6     12      20
    long s = -1, e = -1;
    EXPECT_FALSE(OdBlockIndent::UnindentRange(b, 2, 4, &s, &e));  // inside one line
    // Position 3 lies in the first line and 8 in the second, so the range grows outwards to both
    // whole lines, 0 to 12.
    ASSERT_TRUE(OdBlockIndent::UnindentRange(b, 3, 8, &s, &e));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 12);  // the second line with its line break
    // The selection ends at 12, which is also where the third line starts. Taking that line too
    // would unindent text the user had not selected.
    ASSERT_TRUE(OdBlockIndent::UnindentRange(b, 6, 12, &s, &e));  // ends with a line feed
    EXPECT_EQ(s, 6);
    EXPECT_EQ(e, 12);  // the line after it is not taken
    ASSERT_TRUE(OdBlockIndent::UnindentRange(b, 14, 22, &s, &e));
    EXPECT_EQ(s, 12);
    EXPECT_EQ(e, 24);  // the last line has no line break
}

TEST(SelectionKeys, ActiveEndTable)
{
    // activeEnd says which end the keys move: 0 for none chosen yet, 1 for the start, 2 for the
    // end. from never exceeds to in the expected results, so an end that moves past the other
    // swaps roles with it.
    struct Row {
        const char* name;
        long from, to;
        int active;
        const char* keys;  // R right, L left, E line end, S to start, Z to end
        long wantFrom, wantTo;
        int wantActive;
    };
    // Text of 20 characters; lines end at 9 and 20.
    const Row rows[] = {
        {"right twice, left once leaves one character", 5, 5, 0, "RRL", 5, 6, 2},
        {"left then right on a fresh caret leaves nothing", 5, 5, 0, "LR", 5, 5, 0},
        {"left twice extends the start", 5, 5, 0, "LL", 3, 5, 1},
        {"right at the end stays", 20, 20, 0, "R", 20, 20, 2},
        {"left at the start stays", 0, 0, 0, "L", 0, 0, 1},
        {"right on a mouse selection moves the start", 2, 6, 0, "R", 3, 6, 0},
        {"line end from a caret", 3, 3, 0, "E", 3, 9, 2},
        {"line end with the end active", 3, 6, 2, "E", 3, 9, 2},
        {"line end with the start active passing the end", 3, 6, 1, "E", 6, 9, 2},
        {"line end with the start active meeting the end", 3, 9, 1, "E", 9, 9, 0},
        {"line end with the start active not passing", 3, 15, 1, "E", 9, 15, 1},
        {"to start from a caret", 7, 7, 0, "S", 0, 7, 1},
        {"to start with the start active", 4, 7, 1, "S", 0, 7, 1},
        {"to start with the end active", 4, 7, 2, "S", 0, 4, 1},
        {"to end from a caret", 7, 7, 0, "Z", 7, 20, 2},
        {"to end with the end active", 4, 7, 2, "Z", 4, 20, 2},
        {"to end with the start active", 4, 7, 1, "Z", 7, 20, 2},
    };
    // Position 9 is itself a line end and maps to itself, which is why a start moved from 3 can
    // meet an end at 9 and leave an empty selection with no active end.
    auto lineEnd = [](long pos) { return pos <= 9 ? 9L : 20L; };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Tracing "RRL" from 5: the selection becomes 5 to 6, then 5 to 7, then 5 to 6, with the
        // end active throughout. For "LR" the start goes to 4 and back to 5, where the ends meet
        // and activeEnd returns to 0. If it stayed 1, the next key would act on a stale end.
        OdSelectionKeys s;
        s.from = row.from;
        s.to = row.to;
        s.activeEnd = row.active;
        for (const char* k = row.keys; *k; ++k) {
            switch (*k) {
            case 'R': s.Right(20); break;
            case 'L': s.Left(); break;
            case 'E': s.LineEnd(lineEnd); break;
            case 'S': s.ToStart(); break;
            case 'Z': s.ToEnd(20); break;
            }
        }
        EXPECT_EQ(s.from, row.wantFrom);
        EXPECT_EQ(s.to, row.wantTo);
        EXPECT_EQ(s.activeEnd, row.wantActive);
    }
}

TEST(RepaintTracker, OnlyChangedOrUnknownRowsArePaintedAgain)
{
    OdRtcRepaintTracker t;
    // Rows of "aaaa\nbbbb\ncccc\n": 0..5, 5..10, 10..15.
    EXPECT_TRUE(t.NeedsPaint(0, 5, "aaaa"));  // nothing painted yet
    // A pass records the text painted at each row's start position. NeedsPaint compares against
    // these records, so rows not reported here, like the one at 15, count as unknown.
    t.BeginPass();
    t.RowDone(0, "aaaa");
    t.RowDone(5, "bbbb");
    t.RowDone(10, "cccc");
    t.EndPass();
    EXPECT_FALSE(t.NeedsPaint(0, 5, "aaaa"));
    EXPECT_FALSE(t.NeedsPaint(10, 15, "cccc"));
    EXPECT_TRUE(t.NeedsPaint(15, 20, "dddd"));  // scrolled into view
    // Two characters typed into the middle row: that row, and only it, is painted again; the row
    // after it is found at its shifted place.
    t.Changed(7, 7, 9);
    // Changed takes the start, the old end and the new end: 7, 7, 9 inserts two characters at 7.
    // The middle row therefore grows from 5..10 to 5..12 and the record of "cccc" moves from 10 to
    // 12.
    EXPECT_FALSE(t.NeedsPaint(0, 5, "aaaa"));
    EXPECT_TRUE(t.NeedsPaint(5, 12, "bbxxbb"));
    EXPECT_FALSE(t.NeedsPaint(12, 17, "cccc"));
    EXPECT_TRUE(t.NeedsPaint(12, 17, "cxcc"));  // a row whose text differs all the same
    // A deletion then its undo in the same span before any painting: still painted again.
    t.Changed(0, 5, 0);
    t.Changed(0, 0, 5);
    // The text is "aaaa" again at its old place, so comparing text alone would skip the row. The
    // change itself has to mark it until a pass paints it.
    EXPECT_TRUE(t.NeedsPaint(0, 5, "aaaa"));
    // A pass that reports the row clears its mark, so the same question is answered with no
    // afterwards.
    t.BeginPass();
    t.RowDone(0, "aaaa");
    t.EndPass();
    EXPECT_FALSE(t.NeedsPaint(0, 5, "aaaa"));
    t.InvalidateAll();
    // Neither text nor position changed since the last pass; InvalidateAll makes the row unknown
    // again all the same.
    EXPECT_TRUE(t.NeedsPaint(0, 5, "aaaa"));
}
