#include "TestHarness.h"
#include "text/OdTextCodec.h"

#include <string>

namespace {

wxString W(const wchar_t* s) { return wxString(s); }

wxString Decode(const std::string& bytes, CharCode code, size_t* replaced = nullptr)
{
    wxString text;
    EXPECT_TRUE(OdDecodeText(bytes.data(), bytes.size(), code, text, replaced));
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

// Bytes a decoder rejects become U+FFFD one sequence at a time; the rest of the text survives.
TEST(TextCodec, RejectedSequencesBecomeReplacementCharacters)
{
    struct Row { CharCode code; std::string bytes; const wchar_t* text; size_t replaced; };
    const Row rows[] = {
        {CharCode::Utf8, "a\xC0\xAF" "b", L"a\uFFFDb", 1},                      // overlong "/"
        {CharCode::Utf8, "\xE3\x81" "A", L"\uFFFDA", 1},                         // sequence cut short
        {CharCode::Utf8, "\xED\xA0\x80!", L"\uFFFD!", 1},                        // surrogate
        {CharCode::Utf8, "\xF8\x88\x80\x80\x80.", L"\uFFFD.", 1},                // five-byte form
        {CharCode::Utf8, "\xF4\x90\x80\x80", L"\uFFFD", 1},                      // beyond U+10FFFF
        {CharCode::Utf8, "a\x80\x80" "b", L"a\uFFFD\uFFFDb", 2},                 // stray continuations
        {CharCode::Utf8, "ok\xE3\x81", L"ok\uFFFD", 1},                          // cut by the end
        {CharCode::ShiftJis, "\x81\x20x", L"\uFFFD x", 1},                       // lead before a space
        {CharCode::ShiftJis, "\x80\xA0\xFD\xFE\xFF", L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", 5},
        {CharCode::ShiftJis, "\x82\xA0\x82", L"\u3042\uFFFD", 1},                // lead at the end
    };
    for (const Row& r : rows) {
        size_t replaced = 99;
        EXPECT_EQ(Decode(r.bytes, r.code, &replaced), W(r.text)) << r.bytes;
        EXPECT_EQ(replaced, r.replaced) << r.bytes;
    }
    // A 0 byte is a character like any other to the decoder (the callers decide where text ends).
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
        size_t replaced = 0;
        wxString text = Decode(bytes, CharCode::Utf8, &replaced);
        EXPECT_EQ(text, wxString(at, 'a') + W(L"\uFFFD") + wxString(at % 7, 'b') + "\n" + wxString(25, 'c') + "\nd")
            << at;
        EXPECT_EQ(replaced, 1u) << at;
    }
}
