/*
 * Converts between RTF bytes and a list of text runs that each carry one character format. Reading
 * makes a single pass: braces push and pop a copy of the formatting state, control words change
 * the top state, and text bytes wait in a buffer until something that could change their meaning
 * arrives. The buffer is then decoded in the code page of the current font and appended as runs,
 * joined to the previous run when the formats are equal. Font and colour tables met on the way are
 * stored and looked up by number when text is added. Writing goes over the runs twice, first to
 * collect faces and colours for the tables at the head, then to write each run as a group of its
 * own.
 */
#include "text/OdRtf.h"

#include "text/OdTextCodec.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// Deeper groups than this share the state of the deepest one, so that a damaged or hostile document
// cannot make the reader's stack grow with its size.
constexpr size_t kMaxDepth = 1000;
// Used when neither the font nor the document names a code page that the decoder has, and as the
// writer's first choice.
constexpr unsigned kDefaultCodePage = 1252;

// Decides what happens to the bytes and words of a group: Text adds to the runs, FontTable builds
// font names, ColourTable collects components, and Skip drops everything until the group closes.
enum class Destination : uint8_t { Text, FontTable, ColourTable, Skip };

struct Font {
    wxString name;
    unsigned codePage = 0;  // 0: the document's
};

// Which properties the associated words (\af, \afs, \ab, \ai, \aul) set: those of the text kind
// named last.
enum class Associated : uint8_t { LeftToRight, RightToLeft, LowAnsi, HighAnsi, DoubleByte };

// The associated properties given for double-byte text; -1 (0 for the size): not given, the usual
// property applies.
struct DoubleByteFormat {
    int font = -1;
    int halfPoints = 0;
    int8_t bold = -1;
    int8_t italic = -1;
    int8_t underline = -1;
};

struct GroupState {
    Destination destination = Destination::Text;
    Associated associated = Associated::LeftToRight;
    bool doubleByteRun = false;  // after \dbch, until \loch or \hich
    DoubleByteFormat doubleByte;
    int font = -1;  // -1: the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int textColour = 0;  // index in the colour table; 0 and unknown indexes are automatic
    int backColour = 0;
    int unicodeSkip = 1;  // \ucN: fallback characters after each \uN
};

// The code page a font's \fcharsetN stands for; 0 for the document's own.
unsigned CodePageOfCharset(int charset)
{
    // Charsets without a case give 0, so the bytes are read in the document's page. For example,
    // \fcharset128 gives 932, while \fcharset0 leaves the choice to \ansicpg.
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;
    }
}

// Destinations whose content must not appear as text. The match is exact and respects case, as
// control words are kept as they were read.
bool IsSkippedDestination(const std::string& word)
{
    static const char* const names[] = {
        "annotation", "atnauthor", "atnid", "author", "bkmkend", "bkmkstart", "buptim", "colorschememapping",
        "comment", "company", "creatim", "datastore", "docvar", "doccomm", "falt", "fchars", "fldinst",
        "footer", "footerf", "footerl", "footerr", "footnote", "generator", "header", "headerf", "headerl",
        "headerr", "info", "keywords", "latentstyles", "lchars", "listoverridetable", "listtable", "objdata",
        "object", "operator", "panose", "pgdsctbl", "pict", "printim", "revtbl", "revtim", "rsidtbl", "shpinst",
        "sn", "sp", "stylesheet", "subject", "sv", "tc", "themedata", "title", "txe", "userprops", "xe",
        "xmlnstbl", "nonshppict", "pntxta", "pntxtb", "template", "filetbl", "mmathPr", "wgrffmtfilter",
    };
    for (const char* name : names)
        if (word == name)
            return true;
    return false;
}

// The kind of content a destination or control word met in the document's text stands for, which
// runs cannot carry; 0 for anything else.
unsigned UnkeptKindOf(const std::string& word)
{
    static const std::pair<const char*, unsigned> kinds[] = {
        {"pict", OdRtfUnkeptPictures},        {"shppict", OdRtfUnkeptPictures},
        {"nonshppict", OdRtfUnkeptPictures},  {"trowd", OdRtfUnkeptTables},
        {"row", OdRtfUnkeptTables},           {"cell", OdRtfUnkeptTables},
        {"nestcell", OdRtfUnkeptTables},      {"nestrow", OdRtfUnkeptTables},
        {"header", OdRtfUnkeptHeadersFooters}, {"headerf", OdRtfUnkeptHeadersFooters},
        {"headerl", OdRtfUnkeptHeadersFooters}, {"headerr", OdRtfUnkeptHeadersFooters},
        {"footer", OdRtfUnkeptHeadersFooters}, {"footerf", OdRtfUnkeptHeadersFooters},
        {"footerl", OdRtfUnkeptHeadersFooters}, {"footerr", OdRtfUnkeptHeadersFooters},
        {"object", OdRtfUnkeptObjects},       {"shp", OdRtfUnkeptShapes},
        {"shpgrp", OdRtfUnkeptShapes},        {"do", OdRtfUnkeptShapes},
        {"field", OdRtfUnkeptFields},         {"fldinst", OdRtfUnkeptFields},
        {"footnote", OdRtfUnkeptFootnotes},   {"annotation", OdRtfUnkeptComments},
        {"atnid", OdRtfUnkeptComments},       {"atnauthor", OdRtfUnkeptComments},
        {"atrfstart", OdRtfUnkeptComments},
    };
    for (const auto& kind : kinds)
        if (word == kind.first)
            return kind.second;
    return 0;
}

// Characters that a double-byte font shows: East Asian scripts, full-width forms and what lies
// beyond the basic plane.
bool IsDoubleByteChar(uint32_t c) { return (c >= 0x1100 && c <= 0x11FF) || c >= 0x2E80; }

bool IsUnderlineWord(const std::string& word)
{
    // "ulnone" is missing here on purpose of the caller's logic: a word in this list with
    // parameter 0 switches underlining off, whereas "ulnone" does so without a parameter and has a
    // branch of its own.
    static const char* const names[] = {
        "ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
        "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave",
    };
    for (const char* name : names)
        if (word == name)
            return true;
    return false;
}

// A character that a control word stands for, 0 when it stands for none.
wchar_t SymbolOf(const std::string& word)
{
    // Table structure is flattened here: the end of a cell becomes a tab and the end of a row a
    // line break, so a row of two cells reads as "a", tab, "b", tab, newline.
    static const std::pair<const char*, wchar_t> symbols[] = {
        {"par", L'\n'},       {"line", L'\n'},      {"sect", L'\n'},       {"page", L'\n'},
        {"row", L'\n'},       {"tab", L'\t'},       {"cell", L'\t'},       {"nestcell", L'\t'},
        {"nestrow", L'\n'},   {"emdash", 0x2014},
        {"endash", 0x2013},   {"emspace", 0x2003},  {"enspace", 0x2002},   {"qmspace", 0x2005},
        {"bullet", 0x2022},   {"lquote", 0x2018},   {"rquote", 0x2019},    {"ldblquote", 0x201C},
        {"rdblquote", 0x201D}, {"zwj", 0x200D},     {"zwnj", 0x200C},      {"ltrmark", 0x200E},
        {"rtlmark", 0x200F},
    };
    for (const auto& symbol : symbols)
        if (word == symbol.first)
            return symbol.second;
    return 0;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// \uN names a UTF-16 unit as a signed 16-bit number; anything outside that range is damage.
int UnicodeParameter(int value)
{
    // For example, -10179 becomes 55357 (0xD83D), a high surrogate. Positive values up to 65535
    // are accepted as they are, and -70000 is still negative after the addition, so it becomes
    // U+FFFD.
    const int unit = value < 0 ? value + 65536 : value;
    return unit >= 0 && unit <= 0xFFFF ? unit : 0xFFFD;
}

// A reader for one document. Methods that change the group state or add a character call
// FlushBytes first, because the pending bytes must be decoded and formatted by the state they were
// read under.
class RtfReader {
public:
    // The base state stands for the level outside all braces. CloseGroup does not pop it, so
    // State() can rely on there being a last element.
    RtfReader(const char* bytes, size_t size) : p(bytes), end(bytes + size) { groups.emplace_back(); }

    // Runs until the input ends or the document's outermost group closes. The runs are moved out
    // at the end, so a reader serves for one call.
    OdRtfRuns Read(unsigned* unkeptFound)
    {
        while (p < end && !finished) {
            const char c = *p;
            if (c == '{') {
                ++p;
                OpenGroup();
            } else if (c == '}') {
                ++p;
                CloseGroup();
            } else if (c == '\\') {
                ++p;
                ControlSequence();
            } else if (c == '\r' || c == '\n' || c == '\0') {
                // Raw line breaks and NULs are not text in RTF. They do not flush the pending
                // bytes or use up a fallback character, so a two-byte character split over two
                // lines is still decoded whole.
                ++p;
            } else {
                ++p;
                if (skipLeft > 0) {
                    --skipLeft;
                    continue;
                }
                AddByte(c);
            }
        }
        // Input that stops without its closing brace still delivers its last bytes, and a high
        // surrogate whose partner never came ends up as U+FFFD.
        FlushBytes();
        FlushSurrogate();
        if (unkeptFound)
            *unkeptFound = unkept;
        return std::move(runs);
    }

private:
    GroupState& State() { return groups.back(); }

    void OpenGroup()
    {
        FlushBytes();
        skipLeft = 0;
        afterStar = false;
        // The base state counts too, so at 1000 entries a further brace is merely counted.
        // CloseGroup takes these off first, which keeps the braces paired with the right states.
        if (groups.size() >= kMaxDepth)
            ++overflow;
        else
            groups.push_back(groups.back());
        started = true;
    }

    // Flushing comes before the pop, while the font and format of the closing group are still in
    // force.
    void CloseGroup()
    {
        FlushBytes();
        skipLeft = 0;
        afterStar = false;
        if (overflow > 0) {
            --overflow;
            return;
        }
        if (groups.size() <= 1)
            return;  // a stray closing brace
        // Ends an entry that had no ';' while the destination is still FontTable, as AddText files
        // the name by it. A nested group such as \falt has become Skip by now, so closing it does
        // not end the entry around it.
        if (State().destination == Destination::FontTable)
            EndFontEntry();
        groups.pop_back();
        // The document's own group has closed: what follows is not part of it.
        if (groups.size() == 1 && started)
            finished = true;
    }

    // Called with p just behind the backslash. A backslash that is the last byte of the input is
    // dropped.
    void ControlSequence()
    {
        if (p >= end)
            return;
        const char c = *p;
        if (std::isalpha(static_cast<unsigned char>(c))) {
            ControlWord();
            return;
        }
        ++p;
        if (c == '\'') {
            // Both digits are checked before anything is consumed; -1 also stands for a digit
            // beyond the end of the input.
            int hi = p < end ? HexValue(*p) : -1;
            int lo = p + 1 < end ? HexValue(p[1]) : -1;
            if (hi < 0 || lo < 0) {
                // Damaged: the escape and its one hex digit are dropped, what follows is read as usual.
                if (hi >= 0)
                    ++p;
                return;
            }
            // The digits are consumed before the skip test, so that a whole \'hh counts as one
            // fallback character and leaves no digits behind as text.
            p += 2;
            if (skipLeft > 0) {
                --skipLeft;
                return;
            }
            // For example, \'e9 gives 14 * 16 + 9 = 233. It is added as a byte, not a character,
            // since it may be half of a two-byte character.
            AddByte(static_cast<char>(hi * 16 + lo));
            return;
        }
        if (skipLeft > 0) {
            --skipLeft;
            return;
        }
        switch (c) {
        // These go in as bytes because they can be the second half of a two-byte character: in
        // code page 932, \'95 followed by an escaped backslash is the pair 95 5C, a single
        // character.
        case '\\':
        case '{':
        case '}': AddByte(c); break;
        case '~': AddChar(0xA0); break;
        case '_': AddChar(0x2011); break;
        // A backslash before a line end means \par. With CR LF, the CR gives the line break here
        // and the LF is then passed over by Read as a raw line break, so there is one break, not
        // two.
        case '\r':
        case '\n': AddChar(L'\n'); break;
        // The group is skipped whatever word follows. The flag lets ControlWord still look at that
        // word, to report a kind of content that is being left out.
        case '*':
            FlushBytes();
            State().destination = Destination::Skip;
            afterStar = true;
            break;
        default: break;  // \- \: \| and unknown symbols mark nothing that text keeps
        }
    }

    // Reads the letters, an optional signed number and one delimiting space, then applies the word
    // unless it is part of a fallback.
    void ControlWord()
    {
        std::string word;
        while (p < end && std::isalpha(static_cast<unsigned char>(*p))) {
            // Surplus letters are consumed but not stored. A word cut at 32 letters is longer than
            // any known one, so it matches nothing and is ignored.
            if (word.size() < 32)
                word += *p;
            ++p;
        }
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        // A minus sign belongs to the word only when a digit follows; in "\emdash-x" it stays in
        // the input and becomes text.
        if (p < end && *p == '-' && p + 1 < end && std::isdigit(static_cast<unsigned char>(p[1]))) {
            negative = true;
            ++p;
        }
        while (p < end && std::isdigit(static_cast<unsigned char>(*p))) {
            hasParam = true;
            // Stops the number from growing past what long long holds while its digits are still
            // consumed; the clamp below then brings it into the range of int.
            if (param < 100000000000LL)
                param = param * 10 + (*p - '0');
            ++p;
        }
        // One space ends the word and is not text; a second one is.
        if (p < end && *p == ' ')
            ++p;
        if (negative)
            param = -param;
        const int value = static_cast<int>(std::clamp<long long>(param, -2147483647LL, 2147483647LL));

        if (word == "bin") {
            // Binary data: its bytes are never text, whatever they look like.
            const size_t count = hasParam && value > 0 ? static_cast<size_t>(value) : 0;
            // The count is cut to what is left of the input. This runs before the fallback test,
            // so that the data is jumped over even inside a fallback, where all of it counts as
            // one character.
            p += std::min(count, static_cast<size_t>(end - p));
            if (skipLeft > 0)
                --skipLeft;
            return;
        }
        // A control word inside a fallback counts as one character and has no effect.
        if (skipLeft > 0) {
            --skipLeft;
            return;
        }
        // Content is what the text holds, or a "\*" destination opened right in it; inside metadata
        // (a style sheet, page styles) nothing is shown.
        const bool starred = afterStar;
        // Cleared here so that the flag holds for the first word after "\*" and not for later
        // words in the same group.
        afterStar = false;
        // Checked before Apply, which may turn the destination to Skip for this very word. With
        // overflow, the top state is shared by several groups and the state below it is not the
        // parent's, so the second test is left out.
        if (State().destination == Destination::Text || (starred && overflow == 0 && groups.size() >= 2 &&
                                                         groups[groups.size() - 2].destination == Destination::Text))
            unkept |= UnkeptKindOf(word);
        Apply(word, hasParam, value);
    }

    // Sends the word to the handling of the current destination. The reference to the state stays
    // valid throughout, as nothing called from here opens or closes a group.
    void Apply(const std::string& word, bool hasParam, int value)
    {
        GroupState& state = State();
        // For toggles, \b and \b1 switch on and \b0 switches off.
        const bool on = !hasParam || value != 0;
        // Words that only change how bytes are read do not end the pending bytes.
        if (state.destination == Destination::Skip)
            return;
        if (state.destination == Destination::FontTable) {
            ApplyInFontTable(word, hasParam, value);
            return;
        }
        if (state.destination == Destination::ColourTable) {
            if (word == "red" || word == "green" || word == "blue") {
                const uint32_t component = static_cast<uint32_t>(std::clamp(value, 0, 255));
                const int shift = word == "red" ? 16 : word == "green" ? 8 : 0;
                // Replaces one byte of 0xRRGGBB and keeps the others: \red255 gives FF0000, and
                // \green128 after it FF8000.
                colourRgb = (colourRgb & ~(0xFFu << shift)) | (component << shift);
                colourGiven = true;
            }
            return;
        }
        // From here on a word may change the font or format, so the text before it is added first.
        // Without this, the "a" in "a\b b" would come out bold.
        FlushBytes();
        if (word == "fonttbl") {
            state.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            state.destination = Destination::ColourTable;
            // A later table replaces the earlier one instead of extending it. Runs already added
            // keep their colours, since they hold the RGB value and not the index.
            colours.clear();
            colourGiven = false;
            colourRgb = 0;
        } else if (IsSkippedDestination(word)) {
            state.destination = Destination::Skip;
        } else if (word == "u") {
            if (!hasParam)
                return;
            AddUnicode(UnicodeParameter(value));
            skipLeft = state.unicodeSkip;
        } else if (word == "uc") {
            if (hasParam)
                state.unicodeSkip = std::clamp(value, 0, 16);
        } else if (word == "ansi") {
            documentCodePage = kDefaultCodePage;
        } else if (word == "mac") {
            documentCodePage = 10000;
        } else if (word == "pc") {
            documentCodePage = 437;
        } else if (word == "pca") {
            documentCodePage = 850;
        } else if (word == "ansicpg") {
            if (hasParam && value > 0)
                documentCodePage = static_cast<unsigned>(value);
        } else if (word == "deff") {
            if (hasParam)
                defaultFont = value;
        } else if (word == "plain") {
            // Resets the character format to its defaults (default font, 24 half-points, automatic
            // colours) but must keep the two values that are not formatting: losing the
            // destination would turn a skipped or table group into text.
            const int skip = state.unicodeSkip;
            const Destination destination = state.destination;
            state = GroupState();
            state.unicodeSkip = skip;
            state.destination = destination;
        } else if (word == "f") {
            if (hasParam)
                state.font = value;
        } else if (word == "fs") {
            // A size outside the range is ignored and the size in force stays.
            if (hasParam && value > 0 && value <= 3276)
                state.halfPoints = value;
        } else if (word == "b") {
            state.bold = on;
        } else if (word == "i") {
            state.italic = on;
        } else if (IsUnderlineWord(word)) {
            state.underline = on;
        } else if (word == "ulnone") {
            state.underline = false;
        } else if (word == "ltrch") {
            state.associated = Associated::LeftToRight;
        } else if (word == "rtlch") {
            state.associated = Associated::RightToLeft;
        } else if (word == "loch" || word == "hich") {
            // Says which text the associated words that follow are for, and also ends a
            // double-byte run. \ltrch and \rtlch do the former without the latter.
            state.associated = word == "loch" ? Associated::LowAnsi : Associated::HighAnsi;
            state.doubleByteRun = false;
        } else if (word == "dbch") {
            state.associated = Associated::DoubleByte;
            state.doubleByteRun = true;
        } else if (word == "af" || word == "afs" || word == "ab" || word == "ai" || word == "aul" ||
                   word == "aulnone") {
            // Only the double-byte ones are shown; those for right-to-left and single-byte text are
            // the usual ones for this editor.
            if (state.associated == Associated::DoubleByte)
                ApplyDoubleByte(state.doubleByte, word, hasParam, value);
        } else if (word == "cf") {
            state.textColour = hasParam ? value : 0;
        } else if (word == "cb" || word == "highlight" || word == "chcbpat") {
            state.backColour = hasParam ? value : 0;
        } else if (const wchar_t symbol = SymbolOf(word)) {
            AddChar(symbol);
        }
        // Anything else (paragraph and section formatting, \pard, \rtf1, ...) changes no text.
    }

    // Records what was explicitly given for double-byte text. \ab0 stores 0, which overrides a
    // bold \b, whereas without any \ab the value stays -1 and \b applies.
    static void ApplyDoubleByte(DoubleByteFormat& format, const std::string& word, bool hasParam, int value)
    {
        const int8_t on = !hasParam || value != 0 ? 1 : 0;
        if (word == "af") {
            if (hasParam)
                format.font = value;
        } else if (word == "afs") {
            if (hasParam && value > 0 && value <= 3276)
                format.halfPoints = value;
        } else if (word == "ab") {
            format.bold = on;
        } else if (word == "ai") {
            format.italic = on;
        } else if (word == "aul") {
            format.underline = on;
        } else if (word == "aulnone") {
            format.underline = 0;
        }
    }

    void ApplyInFontTable(const std::string& word, bool hasParam, int value)
    {
        if (word == "f" && hasParam) {
            // A new \f ends the entry before it, so a table whose entries have no braces or ';'
            // works too. It must come before the fields are overwritten, as the old name is still
            // stored and decoded by them.
            EndFontEntry();
            fontNumber = value;
            fontName.clear();
            fontCodePage = 0;
            inFontEntry = true;
        } else if (word == "fcharset" && hasParam) {
            // \cpg wins over \fcharset in either order: this sets the page only when none is
            // known, while \cpg overwrites it.
            if (fontCodePage == 0)
                fontCodePage = CodePageOfCharset(value);
        } else if (word == "cpg" && hasParam && value > 0) {
            fontCodePage = static_cast<unsigned>(value);
        } else if (word == "u" && hasParam) {
            FlushBytes();
            AddUnicode(UnicodeParameter(value));
            skipLeft = State().unicodeSkip;
        } else if (word == "uc" && hasParam) {
            State().unicodeSkip = std::clamp(value, 0, 16);
        } else if (IsSkippedDestination(word)) {
            FlushBytes();
            State().destination = Destination::Skip;
        }
    }

    void EndFontEntry()
    {
        // Flushed while inFontEntry is still true, because AddText drops name text outside an
        // entry. An entry is often ended twice, by its ';' and by its '}'; the second call finds
        // the flag cleared and returns.
        FlushBytes();
        FlushSurrogate();
        if (!inFontEntry)
            return;
        inFontEntry = false;
        // An entry that repeats a number replaces the earlier font.
        Font& font = fonts[fontNumber];
        // A name holds no line breaks, controls or the entry's own terminator, whatever the escapes said.
        wxString name;
        for (wxUniChar u : fontName)
            if (u.GetValue() >= 0x20 && u != ';')
                name += u;
        font.name = name.Strip(wxString::both);
        font.codePage = fontCodePage;
        fontName.clear();
    }

    // The entry's own page in the font table, otherwise that of the current font, then the
    // document's, then 1252. With \ansicpg1252 and a font of \fcharset128, the bytes are thus read
    // in 932.
    unsigned CodePageForBytes()
    {
        unsigned codePage = 0;
        if (State().destination == Destination::FontTable)
            codePage = fontCodePage;
        else if (const Font* font = CurrentFont())
            codePage = font->codePage;
        if (codePage == 0)
            codePage = documentCodePage;
        return OdHasCodePage(codePage) ? codePage : kDefaultCodePage;
    }

    // Looked up each time text needs it, because \deff normally stands before the font table. Null
    // when the table has no such number.
    const Font* CurrentFont()
    {
        const int number = State().font >= 0 ? State().font : defaultFont;
        auto it = fonts.find(number);
        return it == fonts.end() ? nullptr : &it->second;
    }

    void AddByte(char c)
    {
        const Destination destination = State().destination;
        if (destination == Destination::Skip)
            return;
        if (destination == Destination::ColourTable) {
            if (c == ';') {
                // An entry without components is automatic. The usual leading ';' therefore fills
                // index 0, and the first real colour gets index 1, as \cf1 expects.
                colours.push_back(colourGiven ? OdRtfColour{false, colourRgb} : OdRtfColour{});
                colourGiven = false;
                colourRgb = 0;
            }
            return;
        }
        if (destination == Destination::FontTable && c == ';') {
            EndFontEntry();
            return;
        }
        if (c == '\t' && destination == Destination::Text) {
            AddChar(L'\t');
            return;
        }
        // Collected rather than decoded one by one: \'82\'a0 is a single character in code page
        // 932.
        pendingBytes += c;
    }

    // Decodes with the state current at the time of the call, hence the need to call it before
    // changing that state.
    void FlushBytes()
    {
        if (pendingBytes.empty())
            return;
        wxString text;
        OdDecodeCodePage(pendingBytes.data(), pendingBytes.size(), CodePageForBytes(), text);
        pendingBytes.clear();
        AddText(text);
    }

    void AddUnicode(int code)
    {
        if (code >= 0xDC00 && code <= 0xDFFF && highSurrogate) {
            // For example, D83D and DE00 give 10000 + F400 + 200 = 1F600 (hexadecimal).
            const int combined = 0x10000 + ((highSurrogate - 0xD800) << 10) + (code - 0xDC00);
            // Cleared before AddText, which would otherwise write the waiting half as U+FFFD in
            // front of the finished character.
            highSurrogate = 0;
            AddText(wxString(static_cast<wchar_t>(combined)));
            return;
        }
        // The new unit does not complete the waiting one, so that one is written as U+FFFD first
        // and the order is kept.
        FlushSurrogate();
        if (code >= 0xD800 && code <= 0xDBFF) {
            highSurrogate = code;
            return;
        }
        if (code >= 0xDC00 && code <= 0xDFFF)
            code = 0xFFFD;
        if (code == 0)
            return;
        AddText(wxString(static_cast<wchar_t>(code)));
    }

    void FlushSurrogate()
    {
        if (!highSurrogate)
            return;
        // Cleared before the call, since AddText calls this method again and would recurse without
        // end.
        highSurrogate = 0;
        AddText(wxString(static_cast<wchar_t>(0xFFFD)));
    }

    void AddChar(wchar_t c)
    {
        FlushBytes();
        AddText(wxString(c));
    }

    void AddText(const wxString& text)
    {
        if (text.empty())
            return;
        // Any text between two surrogates breaks the pair, and the replacement character must
        // stand before that text.
        FlushSurrogate();
        const GroupState& state = State();
        if (state.destination == Destination::FontTable) {
            if (inFontEntry)
                fontName += text;
            return;
        }
        if (state.destination != Destination::Text)
            return;
        // In a double-byte run, the double-byte characters and the others may differ in format.
        wxString clean;
        // Collects neighbouring characters of one kind. In a double-byte run, "a" followed by a
        // kana ends the first piece, so that each piece gets its own format; with equal formats
        // OdAppendRun joins them again.
        clean.reserve(text.length());
        bool cleanDoubleByte = false;
        for (wxUniChar u : text) {
            const uint32_t c = u.GetValue();
            if (c == 0 || c == '\r')
                continue;
            const bool doubleByte = state.doubleByteRun && IsDoubleByteChar(c);
            if (doubleByte != cleanDoubleByte && !clean.empty()) {
                OdAppendRun(runs, clean, CurrentFormat(cleanDoubleByte));
                clean.clear();
            }
            cleanDoubleByte = doubleByte;
            clean += u;
        }
        OdAppendRun(runs, clean, CurrentFormat(cleanDoubleByte));
    }

    // Resolves font and colour numbers into names and values, so the runs do not depend on the
    // tables. An unknown font leaves the face empty; the double-byte properties then override
    // those that were given.
    OdRtfFormat CurrentFormat(bool doubleByte)
    {
        const GroupState& state = State();
        OdRtfFormat format;
        if (const Font* font = CurrentFont())
            format.face = font->name;
        format.halfPoints = state.halfPoints;
        format.bold = state.bold;
        format.italic = state.italic;
        format.underline = state.underline;
        format.text = ColourAt(state.textColour);
        format.back = ColourAt(state.backColour);
        if (doubleByte) {
            const DoubleByteFormat& given = state.doubleByte;
            if (given.font >= 0) {
                auto it = fonts.find(given.font);
                if (it != fonts.end())
                    format.face = it->second.name;
            }
            if (given.halfPoints > 0)
                format.halfPoints = given.halfPoints;
            if (given.bold >= 0)
                format.bold = given.bold != 0;
            if (given.italic >= 0)
                format.italic = given.italic != 0;
            if (given.underline >= 0)
                format.underline = given.underline != 0;
        }
        return format;
    }

    // Index 0 is automatic whatever the table holds, and so is an index past its end.
    OdRtfColour ColourAt(int index) const
    {
        if (index <= 0 || static_cast<size_t>(index) >= colours.size())
            return OdRtfColour{};
        return colours[static_cast<size_t>(index)];
    }

    const char* p;
    const char* end;
    std::vector<GroupState> groups;
    // Open groups beyond kMaxDepth, which have no state of their own.
    size_t overflow = 0;
    bool started = false;
    bool finished = false;
    bool afterStar = false;
    unsigned unkept = 0;
    int skipLeft = 0;
    // The first half of a surrogate pair waiting for its second; 0 when none waits.
    int highSurrogate = 0;
    unsigned documentCodePage = kDefaultCodePage;
    int defaultFont = -1;
    std::map<int, Font> fonts;
    int fontNumber = 0;
    wxString fontName;
    unsigned fontCodePage = 0;
    bool inFontEntry = false;
    std::vector<OdRtfColour> colours;
    uint32_t colourRgb = 0;
    bool colourGiven = false;
    // Undecoded bytes, all read under the state that is current now.
    std::string pendingBytes;
    OdRtfRuns runs;
};

// Writing ---------------------------------------------------------------------------------------------

// The code page the fallback bytes are written in: 1252 unless the text holds characters that only
// code page 932 has (Japanese).
unsigned ChooseCodePage(const OdRtfRuns& runs)
{
    // The first character missing from 1252 but present in 932 settles it. A character in neither
    // page does not count, as its Unicode number is written in any case and its fallback is "?".
    for (const OdRtfRun& run : runs) {
        for (wxUniChar u : run.text) {
            if (u.GetValue() < 0x80)
                continue;
            std::string bytes;
            if (OdEncodeCodePage(wxString(u), kDefaultCodePage, bytes))
                continue;
            if (OdEncodeCodePage(wxString(u), 932, bytes))
                return 932;
        }
    }
    return kDefaultCodePage;
}

void AppendHexByte(std::string& out, unsigned char byte)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\'%02x", byte);
    out += hex;
}

void AppendUnicodeUnit(std::string& out, int unit)
{
    // For example, 34920 (0x8868) is written as -30616. No delimiter is added, so the caller must
    // go on with '?' or \'hh; a digit would extend the number and a space would be swallowed.
    out += "\\u" + std::to_string(unit > 32767 ? unit - 65536 : unit);
}

// Writes text with RTF escapes; `unicodeSkip` follows the \ucN in force inside the current group.
void AppendEscaped(std::string& out, const wxString& text, unsigned codePage, int& unicodeSkip)
{
    for (wxUniChar u : text) {
        const uint32_t c = u.GetValue();
        if (c == '\n') {
            // The line feed ends the control word and is itself ignored on reading.
            out += "\\par\n";
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            AppendHexByte(out, static_cast<unsigned char>(c));
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c > 0xFFFF) {
            // Each half of the pair is followed by one '?', so the count in force must be 1.
            if (unicodeSkip != 1) {
                out += "\\uc1 ";
                unicodeSkip = 1;
            }
            // For U+1F600, v is F600: the upper ten bits 3D give D83D, and the lower ten 200 give
            // DE00.
            const uint32_t v = c - 0x10000;
            AppendUnicodeUnit(out, static_cast<int>(0xD800 + (v >> 10)));
            out += '?';
            AppendUnicodeUnit(out, static_cast<int>(0xDC00 + (v & 0x3FF)));
            out += '?';
        } else {
            std::string fallback;
            if (!OdEncodeCodePage(wxString(u), codePage, fallback) || fallback.empty())
                fallback = "?";
            const int skip = static_cast<int>(fallback.size());
            if (skip != unicodeSkip) {
                out += "\\uc" + std::to_string(skip) + " ";
                unicodeSkip = skip;
            }
            AppendUnicodeUnit(out, static_cast<int>(c));
            if (fallback == "?") {
                out += '?';
            } else {
                for (char byte : fallback)
                    AppendHexByte(out, static_cast<unsigned char>(byte));
            }
        }
    }
}

// The counterpart of CodePageOfCharset for the two pages the writer uses; 0 leaves the reader with
// the \ansicpg page.
int CharsetOf(unsigned codePage) { return codePage == 932 ? 128 : 0; }

}  // namespace

bool OdLooksLikeRtf(const char* bytes, size_t size)
{
    size_t i = 0;
    while (i < size && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    // The length is tested first, so the comparison stays within the buffer; i never exceeds size,
    // so the subtraction cannot wrap.
    return size - i >= 5 && std::memcmp(bytes + i, "{\\rtf", 5) == 0;
}

// Reports no errors: damaged input gives the runs that could be read. The mask of content kinds
// left out is stored when unkept is not null.
OdRtfRuns OdReadRtf(const char* bytes, size_t size, unsigned* unkept)
{
    RtfReader reader(bytes, size);
    return reader.Read(unkept);
}

// Keeps the list compact: no empty runs, and text in the same format as the last run extends it.
void OdAppendRun(OdRtfRuns& runs, const wxString& text, const OdRtfFormat& format)
{
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().format == format)
        runs.back().text += text;
    else
        runs.push_back(OdRtfRun{text, format});
}

wxString OdRunsText(const OdRtfRuns& runs)
{
    wxString text;
    for (const OdRtfRun& run : runs)
        text += run.text;
    return text;
}

// The tables stand before the text in RTF, so faces and colours are gathered in a first pass and
// the second one refers to them by index.
std::string OdWriteRtf(const OdRtfRuns& runs)
{
    const unsigned codePage = ChooseCodePage(runs);
    std::vector<wxString> faces;
    std::vector<uint32_t> colours;
    auto faceIndex = [&](const wxString& face) {
        auto it = std::find(faces.begin(), faces.end(), face);
        if (it != faces.end())
            return static_cast<size_t>(it - faces.begin());
        faces.push_back(face);
        return faces.size() - 1;
    };
    // Indexes start at 1 because entry 0 is the automatic colour. After an append, the new size is
    // therefore the index of the new entry.
    auto colourIndex = [&](const OdRtfColour& colour) -> size_t {
        if (colour.automatic)
            return 0;
        auto it = std::find(colours.begin(), colours.end(), colour.rgb);
        if (it != colours.end())
            return static_cast<size_t>(it - colours.begin()) + 1;
        colours.push_back(colour.rgb);
        return colours.size();
    };
    // Every face and colour must be registered here; one first seen while the text is written
    // would get an index that the finished tables do not have.
    for (const OdRtfRun& run : runs) {
        if (!run.format.face.empty())
            faceIndex(run.format.face);
        colourIndex(run.format.text);
        colourIndex(run.format.back);
    }

    std::string out = "{\\rtf1\\ansi\\ansicpg" + std::to_string(codePage);
    if (!faces.empty())
        out += "\\deff0";
    out += "\\uc1\n{\\fonttbl";
    for (size_t i = 0; i < faces.size(); ++i) {
        out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(CharsetOf(codePage)) + " ";
        int skip = 1;
        AppendEscaped(out, faces[i], codePage, skip);
        out += ";}";
    }
    // The first ';' is the empty entry 0, automatic, which shifts the collected colours to 1 and
    // up.
    out += "}\n{\\colortbl;";
    for (uint32_t rgb : colours) {
        out += "\\red" + std::to_string((rgb >> 16) & 0xFF) + "\\green" + std::to_string((rgb >> 8) & 0xFF) +
               "\\blue" + std::to_string(rgb & 0xFF) + ";";
    }
    out += "}\n\\pard\\plain\n";
    for (const OdRtfRun& run : runs) {
        const OdRtfFormat& f = run.format;
        // A group for each run lets its format end at the brace, so nothing has to be switched off
        // for the next run.
        out += "{";
        if (!f.face.empty())
            out += "\\f" + std::to_string(faceIndex(f.face));
        out += "\\fs" + std::to_string(f.halfPoints > 0 ? f.halfPoints : 24);
        if (f.bold)
            out += "\\b";
        if (f.italic)
            out += "\\i";
        if (f.underline)
            out += "\\ul";
        // The same again for double-byte text, which readers format by the associated properties.
        out += "\\dbch";
        // The associated words must come after \dbch, which ties them to double-byte text. Read
        // back, they equal the usual properties, so a run of mixed scripts is not split.
        if (!f.face.empty())
            out += "\\af" + std::to_string(faceIndex(f.face));
        out += "\\afs" + std::to_string(f.halfPoints > 0 ? f.halfPoints : 24);
        if (f.bold)
            out += "\\ab";
        if (f.italic)
            out += "\\ai";
        if (f.underline)
            out += "\\aul";
        if (!f.text.automatic)
            out += "\\cf" + std::to_string(colourIndex(f.text));
        if (!f.back.automatic) {
            const std::string index = std::to_string(colourIndex(f.back));
            out += "\\chcbpat" + index + "\\cb" + index + "\\highlight" + index;
        }
        // Ends the last control word; without it, a run starting with a digit would change that
        // word's number.
        out += " ";
        int skip = 1;
        AppendEscaped(out, run.text, codePage, skip);
        out += "}";
    }
    out += "\n}\n";
    return out;
}
