/*
 * Checks the Shift-JIS and UTF-8 scans, the decision drawn from them, the cut at the first zero
 * byte and the replacement of undefined bytes. The table of byte strings drives the main path in
 * order: cut the text, run both scans on what is left, then decide from the two answers and the
 * uncut size. Further tests move one odd byte through every position of a 70-byte text, and
 * compare 20000 generated texts with the byte-at-a-time reference.
 */
#include "TestHarness.h"
#include "CharCodeReference.h"
#include "text/OdCharCode.h"

#include <string>
#include <vector>

namespace {

// What the decision should be, independent of the default passed in.
enum class Expect { Utf8, ShiftJis, Default, Undetermined };

// One row: the bytes of a file, what each scan must answer for the part before the first zero, and
// the decision. undefinedOffsets is compared only when shiftJis is true, so a rejected row leaves
// it empty whatever the scan collected.
struct ScanCase {
    const char* name;
    std::string bytes;
    bool shiftJis;
    bool utf8;
    std::vector<size_t> undefinedOffsets;
    Expect decision;
};

// Takes ints because values above 0x7F would not fit a signed char in a braced list. Pushing byte
// by byte also keeps zeros, where a string built from a plain literal would end.
std::string B(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

const std::vector<ScanCase>& ScanCases()
{
    // E6 97 A5 E6 9C AC passes both scans: as UTF-8 it is two three-byte characters, as Shift-JIS
    // the pair E6 97, the single A5, the pair E6 9C and the single AC, so only the default can
    // settle it. E3 81 82 differs, since after the pair E3 81 the lead byte 82 has no trail byte.
    static const std::vector<ScanCase> cases = {
        {"Utf8Hiragana", B({0xE3, 0x81, 0x82}), false, true, {}, Expect::Utf8},
        {"ShiftJisHiragana", B({0x82, 0xA0}), true, false, {}, Expect::ShiftJis},
        {"Utf8KanjiPassesBoth", B({0xE6, 0x97, 0xA5, 0xE6, 0x9C, 0xAC}), true, true, {}, Expect::Default},
        {"Utf8FourByteEmoji", B({0xF0, 0x9F, 0x98, 0x80}), false, true, {}, Expect::Utf8},
        {"LeadByteAtEnd", B({0x41, 0x82}), false, false, {}, Expect::Undetermined},
        {"FirstByteZero", B({0x00, 0x82, 0xA0}), false, false, {}, Expect::Undetermined},
        {"Undefined0x80InShiftJis", B({0x41, 0x80, 0x82, 0xA0}), true, false, {1}, Expect::ShiftJis},
        {"AllFiveUndefinedBytes", B({0x80, 0x41, 0xA0, 0xFD, 0xFE, 0xFF}), true, false, {0, 2, 3, 4, 5}, Expect::ShiftJis},
        {"TrailBytes0x80And0xA0AreNotListed", B({0x81, 0x80, 0x81, 0xA0}), true, false, {}, Expect::ShiftJis},
        {"EmptyFile", "", false, false, {}, Expect::Default},
        {"ByteOrderMarkOnly", B({0xEF, 0xBB, 0xBF}), true, true, {}, Expect::Default},
        {"PlainAscii", "Hello, world!\t~", true, true, {}, Expect::Default},
        {"LfOnlyLines", "one\ntwo\n", true, true, {}, Expect::Default},
        {"CrOnlyLines", "one\rtwo\r", true, true, {}, Expect::Default},
        {"HalfWidthKatakana", B({0xB1, 0xB2, 0xDF}), true, false, {}, Expect::ShiftJis},
        {"ShiftJisTrail0x7FIsRejected", B({0x81, 0x7F}), false, false, {}, Expect::Undetermined},
        {"ShiftJisLeadBeforeSpace", B({0x82, 0x20}), false, false, {}, Expect::Undetermined},
        {"ShiftJisUserAreaLeadRejected", B({0xF0, 0x40}), false, false, {}, Expect::Undetermined},
        {"ShiftJisUserAreaLastLeadRejected", B({0xF9, 0x40}), false, false, {}, Expect::Undetermined},
        {"ShiftJisIbmExtensionLeads", B({0xFA, 0x40, 0xFB, 0xFC, 0xFC, 0x4B}), true, false, {}, Expect::ShiftJis},
        {"ControlByte", "abc\x01", false, false, {}, Expect::Undetermined},
        {"DeleteByte", "abc\x7F", false, false, {}, Expect::Undetermined},
        {"TruncatedUtf8IsAShiftJisPair", B({0xE3, 0x81}), true, false, {}, Expect::ShiftJis},
        {"Utf8FiveByteShapeAccepted", B({0xF8, 0x88, 0x80, 0x80, 0x80}), false, true, {}, Expect::Utf8},
        // 0xFC is an IBM-extension lead byte too, so this obsolete form passes both scans.
        {"Utf8SixByteShapeAccepted", B({0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}), true, true, {2, 3, 4, 5}, Expect::Default},
        {"Utf8OverlongAccepted", B({0x61, 0xC0, 0xAF}), true, true, {}, Expect::Default},
        {"Utf8StrayContinuation", B({0x61, 0x80}), true, false, {1}, Expect::ShiftJis},
        {"Utf8SequenceCutByEnd", B({0x61, 0xE3, 0x81}), true, false, {}, Expect::ShiftJis},
        {"BytesAfterZeroIgnored", B({0x82, 0xA0, 0x00, 0xE3, 0x81, 0x82, 0x01}), true, false, {}, Expect::ShiftJis},
        {"UndefinedAfterZeroNotListed", B({0x41, 0x00, 0xFF}), true, true, {}, Expect::Default},
    };
    return cases;
}

class ScanTable : public ::testing::TestWithParam<ScanCase> {};

}  // namespace

TEST_P(ScanTable, ScansAndDecision)
{
    const ScanCase& c = GetParam();
    const size_t scanned = OdScannedLength(c.bytes.data(), c.bytes.size());
    OdUndefinedBytes offsets;
    EXPECT_EQ(IsShiftJisText(c.bytes.data(), scanned, offsets), c.shiftJis);
    EXPECT_EQ(IsUtf8Text(c.bytes.data(), scanned), c.utf8);
    if (c.shiftJis) {
        EXPECT_EQ(offsets, c.undefinedOffsets);
    }

    for (CharCode def : {CharCode::Utf8, CharCode::ShiftJis}) {
        CharCode expected = c.decision == Expect::Utf8       ? CharCode::Utf8
                            : c.decision == Expect::ShiftJis ? CharCode::ShiftJis
                            : c.decision == Expect::Default  ? def
                                                             : CharCode::Undetermined;
        // The whole size goes in, not the scanned length: 00 82 A0 scans zero bytes but has size 3
        // and is undetermined, while a truly empty file takes the default.
        EXPECT_EQ(DetectCharCode(c.shiftJis, c.utf8, c.bytes.size(), def), expected)
            << "default " << static_cast<int>(def);
    }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores; GoogleTest refuses others.
INSTANTIATE_TEST_SUITE_P(CharCode, ScanTable, ::testing::ValuesIn(ScanCases()),
                         [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST(CharCode, DecisionTable)
{
    struct Row { bool sjis, utf8; uint64_t length; CharCode def, expected; };
    // Cut to 32 bits, the length 2^32 would be 0, and that row would get the default, Utf8, as an
    // empty file does.
    const Row rows[] = {
        {true, true, 10, CharCode::ShiftJis, CharCode::ShiftJis},
        {true, true, 10, CharCode::Utf8, CharCode::Utf8},
        {true, false, 10, CharCode::Utf8, CharCode::ShiftJis},
        {false, true, 10, CharCode::ShiftJis, CharCode::Utf8},
        {false, false, 1, CharCode::Utf8, CharCode::Undetermined},
        {false, false, 0, CharCode::ShiftJis, CharCode::ShiftJis},
        // The length is the whole file's, beyond 32 bits too.
        {false, false, uint64_t(1) << 32, CharCode::Utf8, CharCode::Undetermined},
        // A setting outside 0 and 1 is passed on as it is.
        {true, true, 3, static_cast<CharCode>(7), static_cast<CharCode>(7)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DetectCharCode(r.sjis, r.utf8, r.length, r.def), r.expected)
            << r.sjis << r.utf8 << " len " << r.length;
}

// The scans skip plain ASCII in blocks; an exceptional byte must be seen wherever it falls in a block.
TEST(CharCode, ExceptionalByteFoundAtEveryPosition)
{
    // Seventy bytes are more than one 64-byte block, so the odd byte falls at the edges of blocks
    // of up to 64 bytes and in the remainder after them.
    for (size_t at = 0; at < 70; ++at) {
        std::string text(70, 'a');
        text[at] = '\x7F';
        OdUndefinedBytes offsets;
        EXPECT_FALSE(IsShiftJisText(text.data(), text.size(), offsets)) << at;
        EXPECT_FALSE(IsUtf8Text(text.data(), text.size())) << at;

        // A lone 0x80 splits the scans: Shift-JIS accepts it as an undefined byte and lists its
        // offset, while in UTF-8 it is a continuation byte with no lead byte before it.
        text[at] = '\x80';
        offsets.clear();
        EXPECT_TRUE(IsShiftJisText(text.data(), text.size(), offsets)) << at;
        EXPECT_EQ(offsets, OdUndefinedBytes{at});
        EXPECT_FALSE(IsUtf8Text(text.data(), text.size())) << at;

        // A two-byte character straddling the end of the range is cut off.
        text = std::string(at, 'a') + "\xE3\x81\x82";
        EXPECT_TRUE(IsUtf8Text(text.data(), text.size())) << at;
        EXPECT_FALSE(IsUtf8Text(text.data(), text.size() - 1)) << at;
        text = std::string(at, 'a') + "\x82\xA0";
        offsets.clear();
        EXPECT_TRUE(IsShiftJisText(text.data(), text.size(), offsets)) << at;
        EXPECT_FALSE(IsShiftJisText(text.data(), text.size() - 1, offsets)) << at;
    }
}

TEST(CharCode, ScannedLengthStopsAtFirstZero)
{
    EXPECT_EQ(OdScannedLength("ab\0cd", 5), 2u);
    EXPECT_EQ(OdScannedLength("abcd", 4), 4u);
    EXPECT_EQ(OdScannedLength("", 0), 0u);
}

TEST(CharCode, SubstitutionOnlyWhereTheByteStillHoldsAnUndefinedValue)
{
    std::string bytes = B({0x80, 0xA0, 0xFD, 0xFE, 0xFF, 0x41, 0x80});
    // Offset 5 no longer holds an undefined byte; offset 6 is not listed; 99 is outside.
    SubstituteUndefinedBytes(bytes.data(), bytes.size(), {0, 1, 2, 3, 4, 5, 99});
    // Each of the five undefined values has its own replacement: 80 a backslash, A0 a hyphen, FD
    // the letter c, FE the letter t and FF a full stop.
    EXPECT_EQ(bytes, std::string("\\-ct.A\x80"));
}

// The scans work on blocks of bytes; random texts built from the pieces that matter (lead bytes,
// trail bytes, multibyte sequences, undefined and forbidden bytes, long ASCII runs) must get the same
// answers and offsets as the byte-at-a-time rules, wherever the pieces fall against block edges.
TEST(CharCode, BlockScansAgreeWithByteRules)
{
    const std::vector<std::string> pieces = {
        std::string(1, 'a'), std::string(37, 'x'), std::string(64, ' '), "\r\n", "\t",
        B({0x82, 0xA0}), B({0x81}), B({0x9F, 0x81}), B({0xE0, 0xE0}), B({0xFB, 0xFC}), B({0xB1}),
        B({0x80}), B({0xA0}), B({0xFD}), B({0xFE}), B({0xFF}), B({0x7F}), B({0x01}), B({0x40}),
        B({0xE3, 0x81, 0x82}), B({0xC3, 0xA9}), B({0xF0, 0x9F, 0x98, 0x80}), B({0xF8, 0x88, 0x80, 0x80, 0x80}),
        B({0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}), B({0xE3, 0x81}), B({0xBF}), B({0xF5}),
    };
    // The fixed seed makes each run produce the same texts, so a reported round can be replayed.
    // The product wraps modulo 2^64, and the shift keeps the upper 31 bits because the low bits of
    // such a generator repeat quickly.
    uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<size_t>(state >> 33);
    };
    size_t agreedTrue = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Mostly one or two kinds of piece, so that long valid texts occur as well as broken ones.
        const size_t kinds = 1 + next() % 3;
        std::vector<size_t> use;
        for (size_t k = 0; k < kinds; ++k)
            use.push_back(next() % pieces.size());
        // The target is 0 to 299 bytes, but pieces go in whole, so a text can overshoot it: 298
        // bytes plus the 64 spaces give 362. A target of 0 gives the empty text, which both sides
        // must reject.
        const size_t length = next() % 300;
        while (text.size() < length)
            text += pieces[use[next() % use.size()]];
        const auto* b = reinterpret_cast<const uint8_t*>(text.data());

        OdUndefinedBytes offsets;
        std::vector<size_t> expectedOffsets;
        const bool sjis = IsShiftJisText(text.data(), text.size(), offsets);
        ASSERT_EQ(sjis, reference::IsShiftJisText(b, text.size(), expectedOffsets)) << round;
        // The reference may hold offsets from before the byte it rejected, so the lists are
        // compared only for accepted texts.
        if (sjis) {
            ASSERT_EQ(offsets, expectedOffsets) << round;
        }
        const bool utf8 = IsUtf8Text(text.data(), text.size());
        ASSERT_EQ(utf8, reference::IsUtf8Text(b, text.size())) << round;
        agreedTrue += sjis + utf8;
    }
    EXPECT_GT(agreedTrue, 2000u) << "too few accepted texts to compare the accepting paths";
}
