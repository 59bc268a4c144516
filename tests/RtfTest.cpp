#include "TestHarness.h"
#include "text/OdRtf.h"
#include "text/OdTextCodec.h"

#include <string>

namespace {

OdRtfRuns Read(const std::string& rtf) { return OdReadRtf(rtf.data(), rtf.size()); }

OdRtfFormat Format(const wchar_t* face, int halfPoints, bool bold = false, bool italic = false,
                   bool underline = false, OdRtfColour text = {}, OdRtfColour back = {})
{
    OdRtfFormat f;
    f.face = face;
    f.halfPoints = halfPoints;
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    f.text = text;
    f.back = back;
    return f;
}

std::string Describe(const OdRtfRuns& runs)
{
    std::string out;
    for (const OdRtfRun& r : runs) {
        const OdRtfFormat& f = r.format;
        out += "[" + std::string(r.text.utf8_str()) + "|" + std::string(f.face.utf8_str()) + "," +
               std::to_string(f.halfPoints) + (f.bold ? ",b" : "") + (f.italic ? ",i" : "") +
               (f.underline ? ",u" : "");
        if (!f.text.automatic)
            out += ",cf" + std::to_string(f.text.rgb);
        if (!f.back.automatic)
            out += ",cb" + std::to_string(f.back.rgb);
        out += "]";
    }
    return out;
}

const OdRtfColour kRed = OdRtfColour::Rgb(255, 0, 0);
const OdRtfColour kYellow = OdRtfColour::Rgb(255, 255, 0);
const OdRtfColour kBlue = OdRtfColour::Rgb(0, 0, 255);

}  // namespace

// What is written reads back as the same runs: text, fonts, sizes, effects and colours.
TEST(Rtf, RoundTripTable)
{
    struct Row {
        const char* name;
        OdRtfRuns runs;
    };
    const Row rows[] = {
        {"plain", {{L"hello", Format(L"Arial", 24)}}},
        {"effects one by one",
         {{L"bold", Format(L"Arial", 24, true)},
          {L" italic", Format(L"Arial", 24, false, true)},
          {L" under", Format(L"Arial", 24, false, false, true)},
          {L" all", Format(L"Arial", 24, true, true, true)}}},
        {"fonts and sizes",
         {{L"small", Format(L"Arial", 16)}, {L"big", Format(L"Times New Roman", 48)},
          {L"odd size", Format(L"Courier New", 21)}}},
        {"colours",
         {{L"red", Format(L"Arial", 24, false, false, false, kRed)},
          {L"on yellow", Format(L"Arial", 24, false, false, false, {}, kYellow)},
          {L"blue on red", Format(L"Arial", 24, true, false, false, kBlue, kRed)},
          {L"auto", Format(L"Arial", 24)}}},
        {"black is not automatic",
         {{L"black", Format(L"Arial", 24, false, false, false, OdRtfColour::Rgb(0, 0, 0))},
          {L"auto", Format(L"Arial", 24)}}},
        {"characters RTF escapes", {{L"a\\b{c}d", Format(L"Arial", 24)}}},
        {"lines and tabs", {{L"one\ntwo\tthree\n\n", Format(L"Arial", 24, true)}, {L"four", Format(L"Arial", 24)}}},
        {"leading spaces and digits after control words", {{L"  12 x", Format(L"Arial", 24, true)}, {L"3", Format(L"Arial", 24)}}},
        {"Latin-1 and beyond", {{L"caf\u00e9 \u20ac \u0416 \u03a9", Format(L"Arial", 24)}}},
        {"Japanese", {{L"\u65e5\u672c\u8a9e\u306e\u30e1\u30e2", Format(L"\uff2d\uff33 \u30b4\u30b7\u30c3\u30af", 22, true)}}},
        {"outside the BMP", {{L"smile \U0001F600 ok", Format(L"Arial", 24)}}},
        {"mixed Japanese and accents", {{L"\u3042 \u00e9 \u00fc", Format(L"Arial", 24)}}},
        {"Japanese and Latin in one format, effects on",
         {{L"ab\u65e5\u672c cd", Format(L"Arial", 30, true, true, true, kRed)},
          {L"\u8a9e plain", Format(L"Times New Roman", 24)}}},
        {"Japanese bold next to Japanese plain",
         {{L"\u65e5\u672c", Format(L"Arial", 24, true)}, {L"\u8a9e", Format(L"Arial", 24)},
          {L"\u3042", Format(L"Arial", 24, false, true)}}},
    };
    for (const Row& row : rows) {
        const std::string rtf = OdWriteRtf(row.runs);
        EXPECT_TRUE(OdLooksLikeRtf(rtf.data(), rtf.size())) << row.name;
        unsigned unkept = 99;
        EXPECT_EQ(Describe(OdReadRtf(rtf.data(), rtf.size(), &unkept)), Describe(row.runs)) << row.name << "\n" << rtf;
        EXPECT_EQ(unkept, 0u) << row.name << ": the writer writes only what runs carry";
        // Only ASCII is written: an RTF document is 7-bit text.
        for (char c : rtf)
            EXPECT_EQ(static_cast<unsigned char>(c) & 0x80, 0) << row.name;
    }
}

// \uN comes with a fallback in the document's code page, counted by \ucN, for readers without Unicode.
TEST(Rtf, WriterFallbacks)
{
    struct Row {
        const wchar_t* text;
        const char* expected;
    };
    const Row rows[] = {
        {L"\u00e9", "\\u233\\'e9"},                  // in code page 1252: one byte
        {L"\u3042", "\\uc2 \\u12354\\'82\\'a0"},      // Japanese text: code page 932, two bytes
        {L"\u20ac", "\\u8364\\'80"},                  // the euro sign is 0x80 in 1252
        {L"\u0e01", "\\u3585?"},                      // Thai: in neither code page
        {L"\ufffd", "\\u-3?"},                        // above 32767: negative, and in neither
    };
    for (const Row& row : rows) {
        const std::string rtf = OdWriteRtf({{row.text, Format(L"Arial", 24)}});
        EXPECT_NE(rtf.find(row.expected), std::string::npos) << row.expected << "\n" << rtf;
    }
    EXPECT_NE(OdWriteRtf({{L"\u3042", Format(L"Arial", 24)}}).find("\\ansicpg932"), std::string::npos);
    EXPECT_NE(OdWriteRtf({{L"\u00e9", Format(L"Arial", 24)}}).find("\\ansicpg1252"), std::string::npos);
}

// Documents as other programs write them.
TEST(Rtf, ReadsForeignDocuments)
{
    struct Row {
        const char* name;
        std::string rtf;
        std::string expected;
    };
    const std::string head = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                             "{\\f1\\froman\\fprq2 Times;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
    const Row rows[] = {
        {"bold on and off", head + "\\pard a\\b b\\b0 c}", "[a|Arial,24][b|Arial,24,b][c|Arial,24]"},
        {"groups restore", head + "{\\i x{\\b y}z}w}", "[x|Arial,24,i][y|Arial,24,b,i][z|Arial,24,i][w|Arial,24]"},
        {"plain resets", head + "\\b\\i\\ul\\cf1\\f1\\fs40 a\\plain b}", "[a|Times,40,b,i,u,cf16711680][b|Arial,24]"},
        {"underline kinds", head + "\\ulw a\\ulnone b\\uldb c\\ul0 d}", "[a|Arial,24,u][b|Arial,24][c|Arial,24,u][d|Arial,24]"},
        {"colours", head + "\\cf2 a\\cf0 b\\highlight1 c\\cb2 d\\chcbpat0 e}",
         "[a|Arial,24,cf255][b|Arial,24][c|Arial,24,cb16711680][d|Arial,24,cb255][e|Arial,24]"},
        {"unknown colour index is automatic", head + "\\cf9 a}", "[a|Arial,24]"},
        {"paragraphs, lines, tabs", head + "a\\par b\\line c\\tab d\\\nx}", "[a\nb\nc\td\nx|Arial,24]"},
        {"line breaks in the file are not text", head + "a\r\nb\nc}", "[abc|Arial,24]"},
        {"escaped symbols", head + "\\\\\\{\\}\\~\\_\\-x}", "[\\{}\xC2\xA0\xE2\x80\x91x|Arial,24]"},
        {"hex bytes in 1252", head + "caf\\'e9 \\'80}", "[caf\xC3\xA9 \xE2\x82\xAC|Arial,24]"},
        {"unicode with default skip", head + "\\u233?x}", "[\xC3\xA9x|Arial,24]"},
        {"unicode skips hex fallback", head + "\\uc2\\u12354\\'82\\'a0x}", "[\xE3\x81\x82x|Arial,24]"},
        {"unicode skip of zero", head + "\\uc0\\u233 x}", "[\xC3\xA9x|Arial,24]"},
        {"negative unicode", head + "\\u-201?}", "[\xEF\xBC\xB7|Arial,24]"},
        {"surrogate pair", head + "\\u-10179?\\u-8704?}", "[\xF0\x9F\x98\x80|Arial,24]"},
        {"skip ends at a group", head + "\\uc3\\u233{\\b x}}", "[\xC3\xA9|Arial,24][x|Arial,24,b]"},
        {"symbols", head + "\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
         "[\xE2\x80\x94\xE2\x80\x93\xE2\x80\xA2\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D|Arial,24]"},
        {"text after the document is not read", head + "a}trailing", "[a|Arial,24]"},
        {"no font table", "{\\rtf1 plain}", "[plain|,24]"},
        {"font table without inner groups", "{\\rtf1{\\fonttbl\\f0\\fnil Arial;\\f1\\fnil Courier;}\\f1 x}", "[x|Courier,24]"},
        {"binary data skipped", head + "a{\\pict\\bin4 }{}\\x}b}", "[ab|Arial,24]"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Describe(Read(row.rtf)), row.expected) << row.name;
}

// Destinations that hold no document text are skipped, known or not; unknown words are ignored.
TEST(Rtf, SkipsDestinationsNotText)
{
    struct Row {
        const char* name;
        std::string rtf;
        std::string text;
    };
    const Row rows[] = {
        {"starred unknown", "{\\rtf1 a{\\*\\unknowndest hidden {\\b more}}b}", "ab"},
        {"starred known", "{\\rtf1 a{\\*\\generator Writer;}b}", "ab"},
        {"info", "{\\rtf1{\\info{\\title T}{\\author A}}body}", "body"},
        {"stylesheet", "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1 Heading;}}body}", "body"},
        {"header and footer", "{\\rtf1{\\header H}{\\footer F}body}", "body"},
        {"picture", "{\\rtf1 a{\\pict\\pngblip 89504e47}b}", "ab"},
        {"field keeps its result", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
        {"unknown words keep text", "{\\rtf1\\sa200\\sl276\\slmult1\\qc\\lang1033 x\\fakeword y\\pard z}", "xyz"},
        {"unknown group without star keeps text", "{\\rtf1{\\madeup kept}}", "kept"},
        {"upr keeps the ANSI form", "{\\rtf1{\\upr{a}{\\*\\ud{b}}}}", "a"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OdRunsText(Read(row.rtf)), wxString(row.text)) << row.name;
}

// Japanese documents in code page 932, through the document's code page or the font's character set.
TEST(Rtf, JapaneseCodePage932)
{
    // 日本語 in code page 932: 93 fa 96 7b 8c ea; 表 is 95 5c (trail byte 0x5C written as \\ or \'5c).
    const wxString nihongo = wxString::FromUTF8("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    const wxString hyou = wxString::FromUTF8("\xE8\xA1\xA8");
    const wxString msGothic = wxString::FromUTF8("\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF");
    struct Row {
        const char* name;
        std::string rtf;
        wxString text;
    };
    const Row rows[] = {
        {"ansicpg932", "{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b\\'8c\\'ea}", nihongo},
        {"font charset 128", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 x;}}\\'93\\'fa\\'96\\'7b\\'8c\\'ea}",
         nihongo},
        {"trail byte backslash", "{\\rtf1\\ansi\\ansicpg932 \\'95\\\\\\'95\\'5c}", hyou + hyou},
        {"raw bytes", "{\\rtf1\\ansi\\ansicpg932 \x82\xa0\x82\xa2}", wxString::FromUTF8("\xE3\x81\x82\xE3\x81\x84")},
        {"unicode wins over its fallback", "{\\rtf1\\ansi\\ansicpg932\\uc2\\u26085\\'93\\'fa\\u26412\\'96\\'7b\\u35486\\'8c\\'ea}",
         nihongo},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OdRunsText(Read(row.rtf)), row.text) << row.name;

    // The font name itself is in the font's code page.
    const OdRtfRuns runs = Read("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset128 \\'82\\'6c\\'82\\'72 "
                                "\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}x}");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].format.face, msGothic);
}

// A damaged document opens with what could be read, and never reads past its end.
TEST(Rtf, DamagedInput)
{
    struct Row {
        const char* name;
        std::string rtf;
        wxString text;
    };
    const Row rows[] = {
        {"unclosed groups", "{\\rtf1 abc{\\b def", "abcdef"},
        {"stray closing braces", "{\\rtf1 a}}}", "a"},
        {"stray closing brace at the start", "}{\\rtf1 a}", "a"},
        {"cut inside a control word", "{\\rtf1 abc\\pa", "abc"},
        {"cut after a backslash", "{\\rtf1 abc\\", "abc"},
        {"cut inside a hex escape", "{\\rtf1 abc\\'4", "abc"},
        {"bad hex escape", "{\\rtf1 a\\'zzb}", "azzb"},
        {"cut in a double-byte character", "{\\rtf1\\ansicpg932 a\\'82", wxString::FromUTF8("a\xEF\xBF\xBD")},
        {"binary longer than the file", "{\\rtf1 a\\bin99999 xyz", "a"},
        {"huge numbers", "{\\rtf1\\fs99999999999999999999 a\\u99999999999999 b\\uc99999999 c}",
         wxString::FromUTF8("a\xEF\xBF\xBD" "c")},
        {"lone surrogate", "{\\rtf1 \\u-10179?x}", wxString::FromUTF8("\xEF\xBF\xBDx")},
        {"unknown code page", "{\\rtf1\\ansi\\ansicpg77777 caf\\'e9}", wxString::FromUTF8("caf\xC3\xA9")},
        {"nul bytes", std::string("{\\rtf1 a\0b}", 11), "ab"},
        {"empty", "", ""},
        {"not RTF at all", "just text", "just text"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OdRunsText(Read(row.rtf)), row.text) << row.name;

    // Nesting far deeper than any document: read without exhausting the stack, text kept.
    std::string deep = "{\\rtf1 ";
    for (int i = 0; i < 200000; ++i)
        deep += "{\\b";
    deep += " x";
    EXPECT_EQ(OdRunsText(Read(deep)), wxString("x"));
}

// Content that runs cannot carry is reported by kind, wherever the document's text holds it; metadata
// a word processor writes into every document is not, nor is anything inside it.
TEST(Rtf, ReportsContentRunsCannotCarry)
{
    struct Row {
        const char* name;
        std::string rtf;
        unsigned unkept;
        const char* text;
    };
    const std::string meta =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0 Heading;}}{\\*\\generator Writer;}"
        "{\\info{\\title T}{\\author A}{\\creatim\\yr2026}}{\\*\\rsidtbl \\rsid1}{\\*\\themedata 0102}"
        "{\\*\\pgdsctbl{\\pgdsc0\\pgdscuse451{\\header\\pard page style header\\par}Default;}}"
        "{\\*\\listtable{\\list{\\*\\listpicture{\\pict\\pngblip 00}}{\\listlevel}}}"
        "\\paperw11906\\margl1134\\sectd\\sbknone\\pgwsxn11906{\\*\\ftnsep\\chftnsep}\\pard\\plain\\qc\\sb240 ";
    const Row rows[] = {
        {"metadata and layout only", meta + "body\\par}", 0, "body\n"},
        {"unknown starred destination", "{\\rtf1 a{\\*\\madeup hidden}b}", 0, "ab"},
        {"bookmark", "{\\rtf1 a{\\*\\bkmkstart m}b{\\*\\bkmkend m}}", 0, "ab"},
        {"picture", "{\\rtf1 a{\\pict\\pngblip 89504e47}b}", OdRtfUnkeptPictures, "ab"},
        {"picture for readers of shapes",
         "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip 89}}{\\nonshppict{\\pict\\wmetafile8 01}}b}",
         OdRtfUnkeptPictures, "ab"},
        {"picture inside a formatted group", meta + "{\\b x{\\i{\\pict\\jpegblip ffd8}}}}", OdRtfUnkeptPictures, "x"},
        {"table cells separated", "{\\rtf1\\trowd\\cellx100\\cellx200 Comment Date\\cell Comment By\\cell\\row}",
         OdRtfUnkeptTables, "Comment Date\tComment By\t\n"},
        {"nested cells separated",
         "{\\rtf1\\trowd\\cellx100 \\intbl\\itap2 in A\\nestcell in B\\nestcell{\\*\\nesttableprops\\trowd"
         "\\cellx50\\nestrow}{\\nonesttables\\par}\\cell\\row}",
         OdRtfUnkeptTables, "in A\tin B\t\n\t\n"},
        {"header", "{\\rtf1{\\header\\pard H\\par}body}", OdRtfUnkeptHeadersFooters, "body"},
        {"right footer", meta + "{\\footerr F}body}", OdRtfUnkeptHeadersFooters, "body"},
        {"embedded object with its picture",
         "{\\rtf1 a{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 01}{\\result{\\pict\\wmetafile8 00}}}b}",
         OdRtfUnkeptObjects, "ab"},
        {"drawing", "{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 1}}}}b}", OdRtfUnkeptShapes, "ab"},
        {"link", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", OdRtfUnkeptFields, "link"},
        {"footnote", "{\\rtf1 a{\\super\\chftn{\\footnote\\pard\\plain\\chftn note}}b}", OdRtfUnkeptFootnotes, "ab"},
        {"comment", "{\\rtf1 a{\\*\\atnid J}{\\*\\annotation{\\*\\atndate 1}text}b}", OdRtfUnkeptComments, "ab"},
        {"several kinds", "{\\rtf1{\\header H}{\\pict 00}\\trowd x\\cell\\row}",
         OdRtfUnkeptPictures | OdRtfUnkeptTables | OdRtfUnkeptHeadersFooters, "x\t\n"},
        {"after the document's end", "{\\rtf1 a}{\\pict 00}", 0, "a"},
    };
    for (const Row& row : rows) {
        unsigned unkept = 99;
        const OdRtfRuns runs = OdReadRtf(row.rtf.data(), row.rtf.size(), &unkept);
        EXPECT_EQ(unkept, row.unkept) << row.name;
        EXPECT_EQ(OdRunsText(runs), wxString::FromUTF8(row.text)) << row.name;
    }
}

// Associated properties format double-byte text in a "\\dbch" run, as word processors mean them:
// given after \\dbch they apply to its double-byte characters, given after another kind they do not.
TEST(Rtf, AssociatedPropertiesFormatDoubleByteText)
{
    struct Row {
        const char* name;
        std::string body;
        std::string expected;
    };
    const std::string head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil Gothic;}}";
    const std::string nichi = "\\u26085?";  // 日
    const std::string nichiUtf8 = "\xE6\x97\xA5";
    const Row rows[] = {
        {"bold as LibreOffice writes it", "{\\rtlch\\ab \\ltrch\\dbch\\ab\\dbch " + nichi + "}",
         "[" + nichiUtf8 + "|Arial,24,b]"},
        {"font, size, italic and underline", "\\dbch\\af1\\afs40\\ai\\aul " + nichi,
         "[" + nichiUtf8 + "|Gothic,40,i,u]"},
        {"Latin in the run keeps the usual properties", "\\dbch\\ab\\af1 x" + nichi + "y",
         "[x|Arial,24][" + nichiUtf8 + "|Gothic,24,b][y|Arial,24]"},
        {"given for right-to-left text only", "\\rtlch\\ab\\ai\\ltrch\\dbch " + nichi, "[" + nichiUtf8 + "|Arial,24]"},
        {"the usual bold where none is associated", "\\b\\dbch\\af1 " + nichi, "[" + nichiUtf8 + "|Gothic,24,b]"},
        {"associated bold off wins", "\\b\\dbch\\ab0 " + nichi + "x", "[" + nichiUtf8 + "|Arial,24][x|Arial,24,b]"},
        {"loch ends the double-byte run", "\\dbch\\ab\\loch " + nichi, "[" + nichiUtf8 + "|Arial,24]"},
        {"plain resets them", "\\dbch\\ab\\plain\\dbch " + nichi, "[" + nichiUtf8 + "|Arial,24]"},
        {"a group restores them", "{\\dbch\\ab " + nichi + "}" + nichi,
         "[" + nichiUtf8 + "|Arial,24,b][" + nichiUtf8 + "|Arial,24]"},
        {"unknown associated font keeps the usual", "\\dbch\\af9 " + nichi, "[" + nichiUtf8 + "|Arial,24]"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Describe(Read(head + row.body + "}")), row.expected) << row.name;
}

TEST(Rtf, LooksLikeRtf)
{
    EXPECT_TRUE(OdLooksLikeRtf("{\\rtf1}", 7));
    EXPECT_TRUE(OdLooksLikeRtf("\r\n {\\rtf", 8));
    EXPECT_FALSE(OdLooksLikeRtf("{\\rt", 4));
    EXPECT_FALSE(OdLooksLikeRtf("hello", 5));
    EXPECT_FALSE(OdLooksLikeRtf("", 0));
}

// Runs merge with the previous one only when the format is the same.
TEST(Rtf, AppendRunMerges)
{
    OdRtfRuns runs;
    OdAppendRun(runs, "a", Format(L"Arial", 24));
    OdAppendRun(runs, "b", Format(L"Arial", 24));
    OdAppendRun(runs, "", Format(L"Arial", 24, true));
    OdAppendRun(runs, "c", Format(L"Arial", 24, true));
    OdAppendRun(runs, "d", Format(L"Arial", 26, true));
    EXPECT_EQ(Describe(runs), "[ab|Arial,24][c|Arial,24,b][d|Arial,26,b]");
}
