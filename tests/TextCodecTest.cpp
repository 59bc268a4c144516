#include "TestHarness.h"
#include "text/OdTextCodec.h"

#include <cstring>
#include <string>

namespace {

wxString W(const wchar_t* s) { return wxString(s); }

wxString Decode(const std::string& bytes, CharCode code, OdDecodeLoss* loss = nullptr)
{
    wxString text;
    EXPECT_TRUE(OdDecodeText(bytes.data(), bytes.size(), code, text, loss));
    return text;
}

}  // namespace

// Code page 932 itself, with the NEC and IBM extensions real notes contain, not strict SHIFT_JIS.
TEST(TextCodec, Cp932Characters)
{
    struct Row { const char* bytes; const wchar_t* text; };
    const Row rows[] = {
        {"\x82\xA0", L"\u3042"},          // あ
        {"\x87\x40", L"\u2460"},          // ① (NEC row 13)
        {"\x87\x8A", L"\u3231"},          // ㈱
        {"\xFB\xFC", L"\u9AD9"},          // 髙 (IBM extension)
        {"\x81\x60", L"\uFF5E"},          // the wave dash as Windows reads it
        {"\xB1\xDF", L"\uFF71\uFF9F"},    // half-width katakana
        {"\\~", L"\\~"},                  // 0x5C and 0x7E stay ASCII
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Decode(r.bytes, CharCode::ShiftJis), W(r.text)) << r.bytes;
        std::string back;
        ASSERT_TRUE(OdEncodeText(W(r.text), CharCode::ShiftJis, back));
        EXPECT_EQ(back, std::string(r.bytes));
    }
    // Several codes of code page 932 name the same character; saving writes the form Windows writes.
    EXPECT_EQ(Decode("\xEE\xE0", CharCode::ShiftJis), W(L"\u9AD9"));
    std::string back;
    ASSERT_TRUE(OdEncodeText(W(L"\u301C"), CharCode::ShiftJis, back));
    EXPECT_EQ(back, "\x81\x60");
}

TEST(TextCodec, UnencodableCharacterFailsInsteadOfDropping)
{
    std::string bytes = "left over";
    for (const wchar_t* text : {L"caf\u00E9", L"smile \U0001F600", L"bad \uFFFD byte", L"\u00A0nbsp"}) {
        EXPECT_FALSE(OdEncodeText(W(text), CharCode::ShiftJis, bytes)) << wxString(text).utf8_string();
        EXPECT_TRUE(bytes.empty());
    }
    // The same texts are fine in UTF-8.
    ASSERT_TRUE(OdEncodeText(W(L"caf\u00E9 \U0001F600"), CharCode::Utf8, bytes));
    EXPECT_EQ(bytes, "caf\xC3\xA9 \xF0\x9F\x98\x80");
    // Neither code named.
    EXPECT_FALSE(OdEncodeText("abc", CharCode::Undetermined, bytes));
    EXPECT_FALSE(OdEncodeText("abc", static_cast<CharCode>(5), bytes));
    wxString text = "keep";
    EXPECT_FALSE(OdDecodeText("abc", 3, CharCode::Undetermined, text));
    EXPECT_TRUE(text.empty());
}

TEST(TextCodec, LineEndsFoldToLfOnDecodeAndBecomeCrLfOnEncode)
{
    for (CharCode code : {CharCode::Utf8, CharCode::ShiftJis}) {
        EXPECT_EQ(Decode("a\r\nb\rc\nd\r\n\r\n", code), "a\nb\nc\nd\n\n");
        EXPECT_EQ(Decode("\r\r\n\n", code), "\n\n\n");
        std::string bytes;
        ASSERT_TRUE(OdEncodeText("a\nb\r\nc\rd\n", code, bytes));
        EXPECT_EQ(bytes, "a\r\nb\r\nc\r\nd\r\n");
        ASSERT_TRUE(OdEncodeText("\r\r\n\n", code, bytes));
        EXPECT_EQ(bytes, "\r\n\r\n\r\n");
        ASSERT_TRUE(OdEncodeText("", code, bytes));
        EXPECT_TRUE(bytes.empty());
    }
}

// Conversion runs in pieces (of a power of two, up to 64 Ki); a CR LF split between two pieces is
// still one line end.
TEST(TextCodec, CrLfSplitAcrossConversionPiecesIsOneLineEnd)
{
    for (size_t edge : {1024u, 4096u, 16384u, 65536u}) {
        for (size_t before = edge - 3; before < edge + 3; ++before) {
            wxString text = Decode(std::string(before, 'x') + "\r\ny", CharCode::Utf8);
            ASSERT_EQ(text.length(), before + 2) << before;
            EXPECT_EQ(text.Right(2), "\ny");

            std::string bytes;
            ASSERT_TRUE(OdEncodeText(wxString(before, 'x') + "\r\ny", CharCode::ShiftJis, bytes));
            ASSERT_EQ(bytes.size(), before + 3) << before;
            EXPECT_EQ(bytes.substr(before), "\r\ny");
        }
    }
}

TEST(TextCodec, Utf8ByteOrderMarkSkippedOnlyAtStart)
{
    EXPECT_EQ(Decode("\xEF\xBB\xBF" "abc", CharCode::Utf8), "abc");
    EXPECT_EQ(Decode("\xEF\xBB\xBF", CharCode::Utf8), "");
    EXPECT_EQ(Decode("a\xEF\xBB\xBF", CharCode::Utf8), W(L"a\uFEFF"));
    std::string bytes;
    ASSERT_TRUE(OdEncodeText("abc", CharCode::Utf8, bytes));
    EXPECT_EQ(bytes, "abc") << "no byte-order mark is written";
}

// Bytes a decoder rejects become U+FFFD one sequence at a time; the rest of the text survives, and the
// loss says how many characters were put in and how many bytes they stand for.
TEST(TextCodec, RejectedSequencesBecomeReplacementCharacters)
{
    struct Row { CharCode code; std::string bytes; const wchar_t* text; size_t replaced; size_t bytesLost; };
    const Row rows[] = {
        {CharCode::Utf8, "a\xC0\xAF" "b", L"a\uFFFDb", 1, 2},                      // overlong "/"
        {CharCode::Utf8, "\xE3\x81" "A", L"\uFFFDA", 1, 2},                         // sequence cut short
        {CharCode::Utf8, "\xED\xA0\x80!", L"\uFFFD!", 1, 3},                        // surrogate
        {CharCode::Utf8, "\xF8\x88\x80\x80\x80.", L"\uFFFD.", 1, 5},                // five-byte form
        {CharCode::Utf8, "\xF4\x90\x80\x80", L"\uFFFD", 1, 4},                      // beyond U+10FFFF
        {CharCode::Utf8, "a\x80\x80" "b", L"a\uFFFD\uFFFDb", 2, 2},                 // stray continuations
        {CharCode::Utf8, "ok\xE3\x81", L"ok\uFFFD", 1, 2},                          // cut by the end
        {CharCode::ShiftJis, "\x81\x20x", L"\uFFFD x", 1, 1},                       // lead before a space
        {CharCode::ShiftJis, "\x80\xA0\xFD\xFE\xFF", L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", 5, 5},
        {CharCode::ShiftJis, "\x82\xA0\x82", L"\u3042\uFFFD", 1, 1},                // lead at the end
        {CharCode::Utf8, "clean \xE3\x81\x82", L"clean \u3042", 0, 0},
    };
    for (const Row& r : rows) {
        OdDecodeLoss loss{99, 99};
        EXPECT_EQ(Decode(r.bytes, r.code, &loss), W(r.text)) << r.bytes;
        EXPECT_EQ(loss.characters, r.replaced) << r.bytes;
        EXPECT_EQ(loss.bytes, r.bytesLost) << r.bytes;
    }
    // A 0 byte is a character like any other to the decoder (the callers decide what it means).
    wxString text = Decode(std::string("a\0b", 3), CharCode::Utf8);
    ASSERT_EQ(text.length(), 3u);
    EXPECT_EQ(text[1], wxUniChar(0));
}

// The folding pass looks at several characters at once; what it must catch may fall anywhere.
TEST(TextCodec, FoldingFindsEveryCrAndOutOfRangeCharacter)
{
    for (size_t at = 0; at < 40; ++at) {
        std::string bytes = std::string(at, 'a') + "\xF4\x90\x80\x80" + std::string(at % 7, 'b') + "\r" +
                            std::string(25, 'c') + "\r\n" + "d";
        OdDecodeLoss loss;
        wxString text = Decode(bytes, CharCode::Utf8, &loss);
        EXPECT_EQ(text, wxString(at, 'a') + W(L"\uFFFD") + wxString(at % 7, 'b') + "\n" + wxString(25, 'c') + "\nd")
            << at;
        EXPECT_EQ(loss.characters, 1u) << at;
        EXPECT_EQ(loss.bytes, 4u) << at;
    }
}

// Every line end of a text is written as the one the note was read with.
TEST(TextCodec, LineEndsAreWrittenAsAsked)
{
    struct Row { OdLineEnd lineEnd; const char* bytes; };
    const Row rows[] = {
        {OdLineEnd::CrLf, "a\r\nb\r\nc\r\nd\r\n\r\n"},
        {OdLineEnd::Lf, "a\nb\nc\nd\n\n"},
        {OdLineEnd::Cr, "a\rb\rc\rd\r\r"},
    };
    for (const Row& r : rows) {
        for (CharCode code : {CharCode::Utf8, CharCode::ShiftJis}) {
            std::string bytes;
            ASSERT_TRUE(OdEncodeText("a\nb\r\nc\rd\n\n", code, bytes, r.lineEnd));
            EXPECT_EQ(bytes, r.bytes) << static_cast<int>(r.lineEnd);
        }
    }
    // A CR LF split across conversion pieces is still one line end.
    std::string bytes;
    ASSERT_TRUE(OdEncodeText(wxString(4095, 'x') + "\r\ny", CharCode::Utf8, bytes, OdLineEnd::Lf));
    EXPECT_EQ(bytes.substr(4095), "\ny");
}

// The first character a code cannot store is named by its place, so the user can be told where it is.
TEST(TextCodec, UnencodableCharacterIsFoundByItsPosition)
{
    struct Row { const wchar_t* text; size_t at; };
    const Row rows[] = {
        {L"caf\u00E9", 3},
        {L"\u3042\n\U0001F600 and \u00E9", 2},
        {L"\uFFFD", 0},
    };
    for (const Row& r : rows) {
        std::string bytes = "left over";
        size_t at = 77;
        EXPECT_FALSE(OdEncodeText(W(r.text), CharCode::ShiftJis, bytes, OdLineEnd::CrLf, &at));
        EXPECT_EQ(at, r.at) << wxString(r.text).utf8_string();
        EXPECT_TRUE(bytes.empty());
    }
    // Far into the text, past the first conversion piece.
    size_t at = 0;
    std::string bytes;
    EXPECT_FALSE(OdEncodeText(wxString(10000, 'x') + W(L"\u00E9"), CharCode::ShiftJis, bytes, OdLineEnd::Lf, &at));
    EXPECT_EQ(at, 10000u);
    ASSERT_TRUE(OdEncodeText("fine", CharCode::ShiftJis, bytes, OdLineEnd::Lf, &at));
    EXPECT_EQ(at, wxString::npos);
}

// UTF-16 and UTF-32 are known by their byte-order marks and decoded with them skipped.
TEST(TextCodec, WideTextsDecodeByTheirMarks)
{
    struct Row { const char* name; std::string bytes; OdWideCode code; const wchar_t* text; size_t replaced; };
    const Row rows[] = {
        {"UTF-16 LE", std::string("\xFF\xFE" "a\0\r\0\n\0\x42\x30", 10), OdWideCode::Utf16Le, L"a\n\u3042", 0},
        {"UTF-16 BE", std::string("\xFE\xFF\0a\x30\x42\0\r", 8), OdWideCode::Utf16Be, L"a\u3042\n", 0},
        {"UTF-16 LE pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), OdWideCode::Utf16Le, L"\U0001F600", 0},
        {"UTF-16 LE odd length", std::string("\xFF\xFE" "a\0b", 5), OdWideCode::Utf16Le, L"a\uFFFD", 1},
        {"UTF-16 BE lone surrogate", std::string("\xFE\xFF\xD8\x00\0x", 6), OdWideCode::Utf16Be, L"\uFFFDx", 1},
        {"UTF-32 LE", std::string("\xFF\xFE\0\0" "a\0\0\0\x42\x30\0\0", 12), OdWideCode::Utf32Le, L"a\u3042", 0},
        {"UTF-32 BE", std::string("\0\0\xFE\xFF\0\0\0a", 8), OdWideCode::Utf32Be, L"a", 0},
        {"mark only", "\xFF\xFE", OdWideCode::Utf16Le, L"", 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(OdWideCodeOf(r.bytes.data(), r.bytes.size()), r.code) << r.name;
        wxString text = "old";
        OdDecodeLoss loss;
        ASSERT_TRUE(OdDecodeWideText(r.bytes.data(), r.bytes.size(), r.code, text, &loss)) << r.name;
        EXPECT_EQ(text, W(r.text)) << r.name;
        EXPECT_EQ(loss.characters, r.replaced) << r.name;
    }
    for (const char* plain : {"", "a", "ab", "\xEF\xBB\xBF", "\xFE", "\xFFx"})
        EXPECT_EQ(OdWideCodeOf(plain, std::strlen(plain)), OdWideCode::None) << plain;
    wxString text;
    EXPECT_FALSE(OdDecodeWideText("ab", 2, OdWideCode::None, text));
    EXPECT_STREQ(OdWideCodeName(OdWideCode::Utf16Be), "UTF-16 BE");
}

// The UTF-8 form of a decoding (the editor's road for big notes) is the wide form's text in UTF-8,
// with the same loss: line ends folded, replacements where the wide form has them, the mark skipped,
// and what falls on the border of two conversion pieces (4096 characters) decoded whole.
TEST(TextCodec, Utf8FormIsTheWideTextInUtf8)
{
    const std::string piece(4095, 'a');
    struct Row { const char* name; std::string bytes; CharCode code; };
    const Row rows[] = {
        {"empty", "", CharCode::Utf8},
        {"ASCII with every line end", "a\r\nb\rc\nd\r", CharCode::Utf8},
        {"mark skipped", "\xEF\xBB\xBF\xE3\x81\x82", CharCode::Utf8},
        {"two-, three- and four-byte forms", "\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", CharCode::Utf8},
        {"rejected sequences", "a\xC0\xAF\xE3\x81" "A\xED\xA0\x80\xF8\x88\x80\x80\x80\xF4\x90\x80\x80\x80", CharCode::Utf8},
        {"cut by the end", "ok\xE3\x81", CharCode::Utf8},
        {"0 byte", std::string("a\0b", 3), CharCode::Utf8},
        {"CR LF across pieces", piece + "\r\nz", CharCode::Utf8},
        {"kana across pieces", piece + "\xE3\x81\x82\xE3\x81\x84", CharCode::Utf8},
        {"replacement across pieces", piece + "\xF4\x90\x80\x80z", CharCode::Utf8},
        {"edges of the well-formed ranges, then an overlong form",
         "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBE\xEF\xBF\xBF\xF0\x90\x80\x80"
         "\xF4\x8F\xBF\xBF\xF0\x8F\xBF\xBFz", CharCode::Utf8},
        {"surrogate after ASCII", "abcdefghij\xED\xA0\x80", CharCode::Utf8},
        {"CR before a rejected byte", "a\r\xFF\nb", CharCode::Utf8},
        {"CR before a 0 byte", std::string("a\r\0\nb", 5), CharCode::Utf8},
        {"CR LF after a rejected byte", "\xFF" "a\r\nb\r", CharCode::Utf8},
        {"Shift-JIS kana and NEC extensions", "\x82\xA0\x87\x40\xFB\xFC\r\n", CharCode::ShiftJis},
        {"Shift-JIS half-width katakana", "\xB1\xB2\xB3", CharCode::ShiftJis},
        {"Shift-JIS rejected bytes", "\x81\x20x\x80\xA0\xFD\x82", CharCode::ShiftJis},
        {"Shift-JIS across pieces", piece + "\x82\xA0\r\n\x82\xA2", CharCode::ShiftJis},
    };
    for (const Row& r : rows) {
        wxString wide;
        OdDecodeLoss wideLoss;
        ASSERT_TRUE(OdDecodeText(r.bytes.data(), r.bytes.size(), r.code, wide, &wideLoss)) << r.name;
        std::string utf8 = "old";
        OdDecodeLoss utf8Loss{99, 99};
        ASSERT_TRUE(OdDecodeText(r.bytes.data(), r.bytes.size(), r.code, utf8, &utf8Loss)) << r.name;
        const wxScopedCharBuffer expected = wide.utf8_str();
        EXPECT_EQ(utf8, std::string(expected.data(), expected.length())) << r.name;
        EXPECT_EQ(utf8Loss.characters, wideLoss.characters) << r.name;
        EXPECT_EQ(utf8Loss.bytes, wideLoss.bytes) << r.name;
    }
    struct WideRow { const char* name; std::string bytes; OdWideCode code; };
    const WideRow wideRows[] = {
        {"UTF-16 LE with a pair and a CR LF", std::string("\xFF\xFE" "a\0\r\0\n\0\x3D\xD8\x00\xDE", 12),
         OdWideCode::Utf16Le},
        {"UTF-16 BE lone surrogate", std::string("\xFE\xFF\xD8\x00\0x", 6), OdWideCode::Utf16Be},
        {"UTF-32 LE", std::string("\xFF\xFE\0\0" "a\0\0\0\x42\x30\0\0", 12), OdWideCode::Utf32Le},
    };
    for (const WideRow& r : wideRows) {
        wxString wide;
        std::string utf8;
        OdDecodeLoss wideLoss, utf8Loss;
        ASSERT_TRUE(OdDecodeWideText(r.bytes.data(), r.bytes.size(), r.code, wide, &wideLoss)) << r.name;
        ASSERT_TRUE(OdDecodeWideText(r.bytes.data(), r.bytes.size(), r.code, utf8, &utf8Loss)) << r.name;
        EXPECT_EQ(wxString::FromUTF8(utf8.data(), utf8.size()), wide) << r.name;
        EXPECT_EQ(utf8Loss.characters, wideLoss.characters) << r.name;
    }
    std::string utf8 = "old";
    EXPECT_FALSE(OdDecodeText("ab", 2, CharCode::Undetermined, utf8));
    EXPECT_TRUE(utf8.empty());
}
