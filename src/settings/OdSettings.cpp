#include "settings/OdSettings.h"

#include "platform/OdFileTransfer.h"
#include "platform/OdSafeWrite.h"
#include "settings/OdColourText.h"
#include "settings/OdTagText.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>

namespace {

// The editor font codes stored in the file.
constexpr int StyleNormal = 90;
constexpr int StyleItalic = 93;
constexpr int StyleSlant = 94;
constexpr int WeightNormal = 90;
constexpr int WeightLight = 91;
constexpr int WeightBold = 92;

constexpr int DefaultPointSize = 10;
const char* const DefaultFaceName = "MS UI Gothic";
// Point sizes outside this range make no usable editor font.
constexpr long MaxPointSize = 999;

wxFont MakeFont(int pointSize, wxFontStyle style, wxFontWeight weight, const wxString& face)
{
    return wxFont(wxFontInfo(pointSize).Family(wxFONTFAMILY_DEFAULT).Style(style).Weight(weight).FaceName(face));
}

wxFontStyle StyleFromCode(long code)
{
    return code == StyleItalic ? wxFONTSTYLE_ITALIC : code == StyleSlant ? wxFONTSTYLE_SLANT : wxFONTSTYLE_NORMAL;
}

int StyleCode(wxFontStyle style)
{
    return style == wxFONTSTYLE_ITALIC ? StyleItalic : style == wxFONTSTYLE_SLANT ? StyleSlant : StyleNormal;
}

wxFontWeight WeightFromCode(long code)
{
    return code == WeightBold ? wxFONTWEIGHT_BOLD : code == WeightLight ? wxFONTWEIGHT_LIGHT : wxFONTWEIGHT_NORMAL;
}

int WeightCode(int numericWeight)
{
    if (numericWeight >= wxFONTWEIGHT_SEMIBOLD)
        return WeightBold;
    if (numericWeight <= wxFONTWEIGHT_LIGHT)
        return WeightLight;
    return WeightNormal;
}

// Invalid bytes of a file without a byte-order mark become private-use characters and are written
// back as the same bytes, so one stray byte neither empties the settings nor changes a path.
const wxMBConvUTF8& Utf8Conv()
{
    static const wxMBConvUTF8 conv(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    return conv;
}

bool HasPrefix(const std::string& bytes, std::initializer_list<unsigned char> prefix)
{
    if (bytes.size() < prefix.size())
        return false;
    size_t i = 0;
    for (unsigned char c : prefix)
        if (static_cast<unsigned char>(bytes[i++]) != c)
            return false;
    return true;
}

// The file content as one text with every line end removed, and where each of the file's lines
// begins in that text.
struct DecodedText {
    std::wstring text;
    std::vector<size_t> lineStarts;

    // The file's line (from 1) that holds the text's position.
    size_t LineAt(size_t position) const
    {
        return static_cast<size_t>(std::upper_bound(lineStarts.begin(), lineStarts.end(), position) - lineStarts.begin());
    }
};

// A byte-order mark selects UTF-8, UTF-16 or UTF-32, UTF-8 otherwise. Content that cannot be decoded
// gives an empty text. LF, CR LF and CR alone end a line.
DecodedText DecodeFileText(const std::string& bytes)
{
    auto decode = [&bytes](size_t skip, const wxMBConv& conv) {
        return wxString(bytes.data() + skip, conv, bytes.size() - skip);
    };
    wxString text;
    if (HasPrefix(bytes, {0xFF, 0xFE, 0x00, 0x00}))
        text = decode(4, wxMBConvUTF32LE());
    else if (HasPrefix(bytes, {0x00, 0x00, 0xFE, 0xFF}))
        text = decode(4, wxMBConvUTF32BE());
    else if (HasPrefix(bytes, {0xEF, 0xBB, 0xBF}))
        text = decode(3, Utf8Conv());
    else if (HasPrefix(bytes, {0xFF, 0xFE}))
        text = decode(2, wxMBConvUTF16LE());
    else if (HasPrefix(bytes, {0xFE, 0xFF}))
        text = decode(2, wxMBConvUTF16BE());
    else
        text = decode(0, Utf8Conv());

    DecodedText decoded;
    decoded.text.reserve(text.length());
    decoded.lineStarts.push_back(0);
    bool afterCr = false;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        if (c == '\n') {
            if (!afterCr)
                decoded.lineStarts.push_back(decoded.text.size());
            afterCr = false;
        } else if (c == '\r') {
            decoded.lineStarts.push_back(decoded.text.size());
            afterCr = true;
        } else {
            decoded.text.push_back(static_cast<wchar_t>(c.GetValue()));
            afterCr = false;
        }
    }
    return decoded;
}

// A decimal number as the file stores it: leading white space and a sign allowed, the leading
// digits taken (0 when there are none). `valid` says whether the whole text was a number in range.
struct Number {
    int32_t value = 0;
    bool valid = false;
};

Number ParseNumber(const wxString& text)
{
    size_t pos = 0;
    const size_t n = text.length();
    while (pos < n && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\v' || text[pos] == '\f'))
        ++pos;
    bool negative = false;
    if (pos < n && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    int64_t magnitude = 0;
    bool overflow = false;
    size_t digits = 0;
    while (pos < n && text[pos] >= '0' && text[pos] <= '9') {
        if (!overflow) {
            magnitude = magnitude * 10 + (text[pos] - '0');
            overflow = magnitude > static_cast<int64_t>(INT32_MAX) + 1;
        }
        ++pos;
        ++digits;
    }
    Number number;
    int64_t value = negative ? -magnitude : magnitude;
    if (overflow || value > INT32_MAX || value < INT32_MIN) {
        overflow = true;
        value = negative ? INT32_MIN : INT32_MAX;
    }
    number.value = static_cast<int32_t>(value);
    number.valid = digits > 0 && pos == n && !overflow;
    return number;
}

wxString RootKey(size_t n)
{
    return wxString::Format("root%02lu", static_cast<unsigned long>(n));
}

// Reads the sections of the file into the settings. Every look-up goes through one tag index of the
// whole text; a section or an element is a span of that text.
class FileReader {
public:
    using Span = OdTagText::Span;

    FileReader(OdSettings& target, std::wstring text) : s(target), tags(std::move(text)) {}

    void ReadAll()
    {
        ReadVer0_0();
        ReadVer0_1();
        ReadVer0_3();
        ReadVer0_4();
        ReadVer0_5();
        ReadVer0_6();
        ReadVer0_7();
        ReadVer0_8();
        ReadVer0_9();
        ReadVer1_0();
        ReadFlagSection(L"ver1_1", L"check_auto_indent", s.check_auto_indent);
        ReadFlagSection(L"ver1_2", L"check_image_resize", s.check_image_resize);
        ReadFlagSection(L"ver1_3", L"check_extodz_enable", s.check_extodz_enable);
        Span section;
        Section(L"ver1_4", section);
        s.active_tab = NumberOr(L"active_tab", section, 0);
    }

private:
    // An absent section reads as an empty one, in which every key is absent.
    bool Section(const wchar_t* name, Span& section) const
    {
        if (tags.Find(name, tags.Whole(), section))
            return true;
        section = Span{};
        return false;
    }

    bool Text(const std::wstring& key, Span within, wxString& out) const
    {
        Span value;
        if (!tags.Find(key, within, value))
            return false;
        out = tags.Value(value);
        return true;
    }

    wxString TextOr(const std::wstring& key, Span within, const wxString& absent) const
    {
        wxString value;
        return Text(key, within, value) ? value : absent;
    }

    int32_t NumberOr(const std::wstring& key, Span within, int32_t absent) const
    {
        wxString value;
        return Text(key, within, value) ? ParseNumber(value).value : absent;
    }

    // A flag that is absent or not a number leaves the field as it is.
    void ReadFlag(const std::wstring& key, Span within, bool& field) const
    {
        wxString value;
        if (!Text(key, within, value))
            return;
        const Number number = ParseNumber(value);
        if (number.valid)
            field = number.value > 0;
    }

    void ReadColour(const std::wstring& key, Span within, wxColour& field) const
    {
        wxString value;
        if (Text(key, within, value))
            field = OdColourFromText(value);
    }

    // The values of every element of a list; an empty result is an absent list.
    wxArrayString List(const std::wstring& key, Span within) const
    {
        wxArrayString values;
        for (const Span& value : tags.FindAll(key, within))
            values.Add(tags.Value(value));
        return values;
    }

    void ReadVer0_0()
    {
        Span section;
        Section(L"ver0_0", section);
        wxString face;
        if (!Text(L"font_face", section, face) || face.empty())
            return;
        const long point = NumberOr(L"font_point", section, DefaultPointSize);
        const wxFontStyle style = StyleFromCode(NumberOr(L"font_style", section, 0));
        wxFontWeight weight = wxFONTWEIGHT_NORMAL;
        wxString weightText;
        if (Text(L"font_weight", section, weightText))
            weight = WeightFromCode(ParseNumber(weightText).value);
        if (point < 1 || point > MaxPointSize)
            return;
        const wxFont candidate = MakeFont(static_cast<int>(point), style, weight, face);
        if (candidate.IsOk())
            s.font = candidate;
    }

    void ReadVer0_1()
    {
        Span section;
        if (!Section(L"ver0_1", section))
            return;
        // Releases before the program list kept up to twelve programs under function keys.
        for (int key = 1; key <= 12; ++key) {
            wxString program;
            if (Text(wxString::Format("function%02d", key).ToStdWstring(), section, program))
                s.AddExecItem(OdOptExecListItem(wxString(), program, false, false));
        }
        s.width = NumberOr(L"width", section, 0);
        s.height = NumberOr(L"height", section, 0);
        s.auto_save = NumberOr(L"auto_save", section, 0) != 0;
    }

    void ReadVer0_3()
    {
        Span section;
        if (!Section(L"ver0_3", section)) {
            // The oldest layout had one root, its path in ver0_0.
            Span oldest;
            Section(L"ver0_0", oldest);
            const wxString rootPath = TextOr(L"root_path", oldest, wxString());
            s.AddRoot(".", rootPath.empty() ? wxString(".") : rootPath);
            return;
        }
        // Blocks that overlap an earlier one end the list: well-formed files never nest them, and
        // reading nested blocks would copy the same text once per block.
        std::map<size_t, size_t> taken;
        auto overlaps = [&taken](Span element) {
            auto next = taken.lower_bound(element.begin);
            if (next != taken.end() && next->first < element.end)
                return true;
            return next != taken.begin() && std::prev(next)->second > element.begin;
        };
        for (size_t n = 0;; ++n) {
            const std::wstring key = RootKey(n).ToStdWstring();
            Span block;
            if (!tags.Find(key, section, block))
                break;
            const Span element = OdTagText::Element(key, block);
            if (overlaps(element))
                break;
            taken[element.begin] = element.end;
            wxString name, path, split;
            if (!Text(L"root_name", block, name) || !Text(L"root_path", block, path) || !Text(L"split", block, split))
                break;
            s.roots.Add(new OdRootEntry(name, path, ParseNumber(split).value));
        }
    }

    void ReadVer0_4()
    {
        Span section;
        if (!Section(L"ver0_4", section)) {
            s.win_pos_x = 50;
            s.win_pos_y = 50;
            return;
        }
        s.win_pos_x = NumberOr(L"win_pos_x", section, 0);
        s.win_pos_y = NumberOr(L"win_pos_y", section, 0);
    }

    void ReadVer0_5()
    {
        Span section;
        if (!Section(L"ver0_5", section)) {
            s.tab_width = 8;
            s.char_code = 0;
            return;
        }
        s.tab_width = NumberOr(L"tab_width", section, 0);
        s.char_code = NumberOr(L"char_code", section, 0);
        const wxString extensions = TextOr(L"file_ext", section, wxString());
        if (!extensions.empty())
            s.SetFileExtText(extensions);
    }

    void ReadVer0_6()
    {
        Span section;
        if (Section(L"ver0_6", section)) {
            const wxArrayString folders = List(L"extend_dir", section);
            if (!folders.empty()) {
                s.extend_dir = folders;
                const wxArrayString files = List(L"last_edited", section);
                if (!files.empty())
                    s.last_edited = files;
            }
        }
        wxString margin;
        const Number number = Text(L"edit_margin", section, margin) ? ParseNumber(margin) : Number{};
        s.edit_margin = number.valid && number.value >= 0 ? number.value : 10;
    }

    void ReadVer0_7()
    {
        Span section;
        if (!Section(L"ver0_7", section))
            return;
        const wxArrayString strings = List(L"ins_string", section);
        if (!strings.empty())
            s.ins_string = strings;
    }

    void ReadVer0_8()
    {
        Span section;
        Section(L"ver0_8", section);
        for (const Span& item : tags.FindAll(L"exec_item", section)) {
            OdOptExecListItem program(TextOr(L"exec_name", item, wxString()), TextOr(L"exec_path", item, wxString()),
                                      false, false);
            ReadFlag(L"wind_move", item, program.wind_move);
            ReadFlag(L"wait_exit", item, program.wait_exit);
            s.AddExecItem(program);
        }
    }

    void ReadVer0_9()
    {
        Span section;
        Section(L"ver0_9", section);
        for (const Span& item : tags.FindAll(L"regex_item", section)) {
            s.AddColorStr(TextOr(L"regex_string", item, wxString()),
                          OdColourFromText(TextOr(L"regex_color", item, wxString())),
                          OdColourFromText(TextOr(L"regex_color_back", item, wxString())));
        }
        ReadFlag(L"ins_time_sec", section, s.ins_time_sec);
        ReadFlag(L"disp_no_task", section, s.disp_no_task);
        ReadFlag(L"ins_col_str", section, s.ins_col_str);
        // The file says whether the underline is shown.
        bool showUnder = !s.hide_under;
        ReadFlag(L"no_show_under", section, showUnder);
        s.hide_under = !showUnder;
        ReadFlag(L"set_back_color_chk", section, s.set_back_color_chk);
        ReadColour(L"set_back_color", section, s.back_color);
        ReadFlag(L"set_find_back_color_chk", section, s.set_find_back_color_chk);
        ReadColour(L"set_find_back_color", section, s.find_back_color);
    }

    void ReadVer1_0()
    {
        Span section;
        Section(L"ver1_0", section);
        ReadFlag(L"check_double_exec", section, s.check_double_exec);
        ReadFlag(L"check_edit_under_color", section, s.check_edit_under_color);
        if (s.check_edit_under_color)
            ReadColour(L"color_edit_under_color", section, s.under_color);
        ReadFlag(L"new_text_auto_name", section, s.new_text_auto_name);
        ReadFlag(L"show_toolbar", section, s.show_toolbar);
    }

    void ReadFlagSection(const wchar_t* name, const std::wstring& key, bool& field)
    {
        Span section;
        Section(name, section);
        ReadFlag(key, section, field);
    }

    OdSettings& s;
    OdTagText tags;

public:
    const OdTagText& Tags() const { return tags; }
};

// Finds the parts of the file that the readers above pass over or cut short: text between the
// elements, an element whose end tag is missing, a section given twice, a root block that lacks a key
// or follows a missing number. Values are free text (they are written without escaping) and are never
// looked into; only the blocks the readers take apart are followed down.
class DamageFinder {
public:
    DamageFinder(const OdTagText& tags, const DecodedText& lines) : tags(tags), text(tags.Text()), lines(lines) {}

    std::vector<OdUnreadPart> FindAll()
    {
        std::set<std::wstring> seen;
        size_t pos = 0;
        const size_t end = text.size();
        while (parts.size() < MaxParts) {
            pos = SkipSpace(pos, end);
            if (pos >= end)
                break;
            const std::wstring name = TagAt(pos, end);
            if (!IsSectionName(name)) {
                Report(OdUnreadPart::OutsideSections, pos, wxString());
                pos = NextSection(pos + 1);
                continue;
            }
            Span value;
            if (!tags.Find(name, Span{pos, end}, value)) {
                Report(OdUnreadPart::Element, pos, Tag(name));
                pos = NextSection(pos + 1);
                continue;
            }
            if (!seen.insert(name).second)
                Report(OdUnreadPart::Element, pos, Tag(name));   // only the first copy is read
            else
                ReadContent(value, Section(name), Tag(name));
            pos = OdTagText::Element(name, value).end;
        }
        return std::move(parts);
    }

private:
    using Span = OdTagText::Span;
    // What an element holds, as far as the readers take it apart.
    enum class Block {
        Value,          // free text
        Section,        // a section whose keys are values
        Roots,          // ver0_3: root blocks
        Programs,       // ver0_8: program items, bare or in their wrapper
        Colours,        // ver0_9: coloured-string items, bare or in their wrapper
        Root,           // one root: root_name, root_path, split
        Item,           // one program or coloured string: values
        ProgramList,    // the wrapper of the program items
        ColourList,     // the wrapper of the coloured-string items
        Unexpected,     // an element the readers never look for where it stands
    };
    static constexpr size_t MaxParts = 20;

    static Block Section(const std::wstring& name)
    {
        if (name == L"ver0_3")
            return Block::Roots;
        if (name == L"ver0_8")
            return Block::Programs;
        if (name == L"ver0_9")
            return Block::Colours;
        return Block::Section;
    }

    static Block ChildOf(Block parent, const std::wstring& name)
    {
        switch (parent) {
        case Block::Roots:
            return RootNumber(name) >= 0 ? Block::Root : Block::Unexpected;   // nothing else is read there
        case Block::Programs:
            return name == L"exec_items" ? Block::ProgramList : name == L"exec_item" ? Block::Item : Block::Value;
        case Block::Colours:
            return name == L"regex_string_color" ? Block::ColourList
                                                 : name == L"regex_item" ? Block::Item : Block::Value;
        case Block::ProgramList:
            return name == L"exec_item" ? Block::Item : Block::Value;
        case Block::ColourList:
            return name == L"regex_item" ? Block::Item : Block::Value;
        default:
            return Block::Value;
        }
    }

    // The number of a root block's name as the readers look for it ("root07" is 7), -1 for any
    // other name ("root7", "root007").
    static long RootNumber(const std::wstring& name)
    {
        if (name.size() < 6 || name.size() > 12 || name.compare(0, 4, L"root") != 0)
            return -1;
        long number = 0;
        for (size_t i = 4; i < name.size(); ++i) {
            if (name[i] < L'0' || name[i] > L'9')
                return -1;
            number = number * 10 + (name[i] - L'0');
        }
        return RootKey(static_cast<size_t>(number)).ToStdWstring() == name ? number : -1;
    }

    // Reads the elements inside `content` in order; the first fault ends the block (it is reported
    // once). False when something of the block is not read.
    bool ReadContent(Span content, Block block, const wxString& where)
    {
        std::set<std::wstring> keys;
        std::map<long, std::pair<size_t, bool>> roots;   // number -> where its block starts, read whole
        size_t pos = content.begin;
        bool whole = true;
        for (;;) {
            pos = SkipSpace(pos, content.end);
            if (pos >= content.end)
                break;
            const std::wstring name = TagAt(pos, content.end);
            Span value;
            const Block child = ChildOf(block, name);
            if (name.empty() || child == Block::Unexpected || !tags.Find(name, Span{pos, content.end}, value)) {
                Report(OdUnreadPart::Element, pos, name.empty() ? where : where + " " + Tag(name));
                whole = false;
                break;
            }
            bool childWhole = true;
            if (child != Block::Value)
                childWhole = ReadContent(value, child, where + " " + Tag(name));
            if (child == Block::Root)
                roots.emplace(RootNumber(name), std::make_pair(pos, childWhole));
            keys.insert(name);
            pos = OdTagText::Element(name, value).end;
        }
        if (block == Block::Root && whole
            && (!keys.count(L"root_name") || !keys.count(L"root_path") || !keys.count(L"split"))) {
            Report(OdUnreadPart::Element, content.begin - 1, where);   // the line of its start tag
            whole = false;
        }
        // Roots are read by number from 00 until one is missing or incomplete: none after it is read.
        long expected = 0;
        bool stopped = false;
        for (const auto& [number, root] : roots) {
            if (stopped || number != expected) {
                Report(OdUnreadPart::Element, root.first, where + " " + Tag(RootKey(static_cast<size_t>(number)).ToStdWstring()));
                stopped = true;
                continue;
            }
            stopped = !root.second;
            ++expected;
        }
        return whole;
    }

    size_t SkipSpace(size_t pos, size_t end) const
    {
        while (pos < end && (text[pos] == L' ' || text[pos] == L'\t'))
            ++pos;
        return pos;
    }

    // The name of a start tag at `pos` that ends by `end`; empty for anything else.
    std::wstring TagAt(size_t pos, size_t end) const
    {
        if (pos >= end || text[pos] != L'<')
            return std::wstring();
        size_t close = pos + 1;
        while (close < end && text[close] != L'>' && text[close] != L'<' && close - pos <= OdTagText::MaxTagName)
            ++close;
        if (close >= end || text[close] != L'>' || close == pos + 1 || text[pos + 1] == L'/')
            return std::wstring();
        return text.substr(pos + 1, close - pos - 1);
    }

    static bool IsSectionName(const std::wstring& name)
    {
        // verN_M
        size_t i = 3;
        if (name.compare(0, 3, L"ver") != 0)
            return false;
        const size_t major = i;
        while (i < name.size() && name[i] >= L'0' && name[i] <= L'9')
            ++i;
        if (i == major || i >= name.size() || name[i] != L'_')
            return false;
        const size_t minor = ++i;
        while (i < name.size() && name[i] >= L'0' && name[i] <= L'9')
            ++i;
        return i > minor && i == name.size();
    }

    // The start of the next section's start tag at or after `from`.
    size_t NextSection(size_t from) const
    {
        for (size_t pos = text.find(L'<', from); pos != std::wstring::npos; pos = text.find(L'<', pos + 1))
            if (IsSectionName(TagAt(pos, text.size())))
                return pos;
        return text.size();
    }

    static wxString Tag(const std::wstring& name) { return "<" + wxString(name) + ">"; }

    void Report(OdUnreadPart::Kind kind, size_t pos, const wxString& where)
    {
        if (parts.size() >= MaxParts)
            return;
        OdUnreadPart part;
        part.kind = kind;
        part.line = lines.LineAt(pos);
        part.element = where;
        parts.push_back(part);
    }

    const OdTagText& tags;
    const std::wstring& text;
    const DecodedText& lines;
    std::vector<OdUnreadPart> parts;
};

// Builds the file text line by line.
class FileWriter {
public:
    explicit FileWriter(const int32_t& indentDepth) : indent(indentDepth) {}

    void Line(const wxString& text)
    {
        out.append(static_cast<size_t>(indent > 0 ? indent : 0), L'\t');
        out += text.ToStdWstring();
        out += L'\n';
    }
    void Key(const wxString& key, const wxString& value) { Line(Element(key, value)); }
    void Key(const wxString& key, long value) { Key(key, wxString::Format("%ld", value)); }
    void Flag(const wxString& key, bool value) { Key(key, value ? 1L : 0L); }

    static wxString Element(const wxString& key, const wxString& value)
    {
        return "<" + key + ">" + value + "</" + key + ">";
    }

    // UTF-8; characters that have no UTF-8 form (stray surrogates) become U+FFFD so that the
    // conversion cannot fail and leave an empty file.
    std::string Bytes() const
    {
        std::wstring clean = out;
        for (wchar_t& c : clean) {
            const unsigned long code = static_cast<unsigned long>(c);
            if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
                c = 0xFFFD;
        }
        size_t length = 0;
        const wxCharBuffer buffer = Utf8Conv().cWC2MB(clean.data(), clean.size(), &length);
        return std::string(buffer.data(), length);
    }

private:
    const int32_t& indent;
    std::wstring out;
};

}  // namespace

OdSettings::OdSettings()
    : font(MakeFont(DefaultPointSize, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, DefaultFaceName))
{
    for (const char* extension : {"txt", "rtf", "png", "odz"})
        file_ext.Add(extension);
}

OdSettings::OdSettings(const wxString& folder) : OdSettings()
{
    wxString directory = !folder.empty() && wxDirExists(folder) ? folder : wxGetCwd();
    wxFileName file(wxFileName::DirName(directory).GetPath(), OdSettingsFileName);
    file.MakeAbsolute();
    path = file.GetFullPath();

    if (!wxFileExists(path)) {
        AddRoot(".", ".");
        return;
    }
    std::string bytes;
    bool readWhole = false;
    {
        wxLogNull quiet;
        wxFFile in(path, "rb");
        if (in.IsOpened()) {
            char buffer[65536];
            size_t got;
            while ((got = in.Read(buffer, sizeof buffer)) > 0)
                bytes.append(buffer, got);
            readWhole = !in.Error();
            if (!readWhole)
                bytes.clear();
        }
    }
    Load(bytes);
    if (!readWhole) {
        // Defaults only; the file may still hold everything, so it must not be written over unseen.
        OdUnreadPart part;
        part.kind = OdUnreadPart::WholeFile;
        unreadParts.insert(unreadParts.begin(), part);
    }
}

std::unique_ptr<OdSettings> OdSettings::FromBytes(const std::string& fileBytes, const wxString& filePath)
{
    std::unique_ptr<OdSettings> settings(new OdSettings());
    settings->path = filePath;
    settings->Load(fileBytes);
    return settings;
}

std::unique_ptr<OdSettings> OdSettings::Defaults(const wxString& filePath)
{
    std::unique_ptr<OdSettings> settings(new OdSettings());
    settings->path = filePath;
    settings->AddRoot(".", ".");
    return settings;
}

OdSettings::~OdSettings()
{
    ClearRoots();
    ClearExecItems();
    ClearColorStrings();
}

void OdSettings::Load(const std::string& fileBytes)
{
    DecodedText decoded = DecodeFileText(fileBytes);
    FileReader reader(*this, std::move(decoded.text));
    reader.ReadAll();
    unreadParts = DamageFinder(reader.Tags(), decoded).FindAll();
}

std::string OdSettings::ToBytes()
{
    int32_t& depth = indent_depth;
    depth = 0;
    FileWriter w(depth);

    const wxFont written = font.IsOk() ? font : MakeFont(DefaultPointSize, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, DefaultFaceName);
    w.Line("<ver0_0>");
    depth = 1;
    w.Key("font_face", written.GetFaceName());
    w.Key("font_point", static_cast<long>(written.GetPointSize()));
    w.Key("font_style", static_cast<long>(StyleCode(written.GetStyle())));
    w.Key("font_weight", static_cast<long>(WeightCode(written.GetNumericWeight())));
    depth = 0;
    w.Line("</ver0_0>");

    w.Line("<ver0_1>");
    w.Key("height", static_cast<long>(height));
    w.Key("width", static_cast<long>(width));
    w.Flag("auto_save", auto_save);
    w.Line("</ver0_1>");

    w.Line("<ver0_3>");
    for (size_t n = 0; n < roots.GetCount(); ++n) {
        const OdRootEntry* root = roots.Get(n);
        const wxString key = RootKey(n);
        w.Line("<" + key + ">");
        w.Key("root_name", root->name);
        w.Key("root_path", root->path);
        w.Key("split", static_cast<long>(root->split));
        w.Line("</" + key + ">");
    }
    w.Line("</ver0_3>");

    w.Line("<ver0_4>");
    w.Key("win_pos_x", static_cast<long>(win_pos_x));
    w.Key("win_pos_y", static_cast<long>(win_pos_y));
    w.Line("</ver0_4>");

    wxString extensions;
    GetFileExtText(extensions);
    w.Line("<ver0_5>");
    w.Key("tab_width", static_cast<long>(tab_width));
    w.Key("file_ext", extensions);
    w.Key("char_code", static_cast<long>(char_code));
    w.Line("</ver0_5>");

    w.Line("<ver0_6>");
    for (const wxString& folder : extend_dir)
        w.Key("extend_dir", folder);
    for (const wxString& file : last_edited)
        w.Key("last_edited", file);
    w.Key("edit_margin", static_cast<long>(edit_margin));
    w.Line("</ver0_6>");

    w.Line("<ver0_7>");
    for (const wxString& text : ins_string)
        w.Key("ins_string", text);
    w.Line("</ver0_7>");

    w.Line("<ver0_8>");
    w.Line("<exec_items>");
    for (size_t n = 0; n < exec_items.GetCount(); ++n) {
        const OdOptExecListItem* program = GetExecItem(n);
        w.Line("<exec_item>" + FileWriter::Element("exec_name", program->GetTitle())
               + FileWriter::Element("exec_path", program->GetPath())
               + FileWriter::Element("wind_move", program->wind_move ? "1" : "0")
               + FileWriter::Element("wait_exit", program->wait_exit ? "1" : "0") + "</exec_item>");
    }
    w.Line("</exec_items>");
    w.Line("</ver0_8>");

    w.Line("<ver0_9>");
    depth = 1;
    w.Line("<regex_string_color>");
    for (size_t n = 0; n < color_strings.GetCount(); ++n) {
        const OdColorStrEntry* entry = color_strings.Get(n);
        w.Line("<regex_item>" + FileWriter::Element("regex_string", entry->text)
               + FileWriter::Element("regex_color", OdColourToText(entry->foreground))
               + FileWriter::Element("regex_color_back", OdColourToText(entry->background)) + "</regex_item>");
    }
    w.Line("</regex_string_color>");
    w.Flag("ins_time_sec", ins_time_sec);
    w.Flag("disp_no_task", disp_no_task);
    w.Flag("ins_col_str", ins_col_str);
    w.Flag("no_show_under", !hide_under);
    w.Flag("set_back_color_chk", set_back_color_chk);
    w.Key("set_back_color", OdColourToText(back_color));
    w.Flag("set_find_back_color_chk", set_find_back_color_chk);
    w.Key("set_find_back_color", OdColourToText(find_back_color));
    depth = 0;
    w.Line("</ver0_9>");

    w.Line("<ver1_0>");
    depth = 1;
    w.Flag("check_double_exec", check_double_exec);
    w.Flag("check_edit_under_color", check_edit_under_color);
    w.Key("color_edit_under_color", OdColourToText(under_color));
    w.Flag("new_text_auto_name", new_text_auto_name);
    w.Flag("show_toolbar", show_toolbar);
    depth = 0;
    w.Line("</ver1_0>");

    const struct {
        const char* section;
        const char* key;
        bool value;
    } flagSections[] = {{"ver1_1", "check_auto_indent", check_auto_indent},
                        {"ver1_2", "check_image_resize", check_image_resize},
                        {"ver1_3", "check_extodz_enable", check_extodz_enable}};
    for (const auto& flag : flagSections) {
        w.Line(wxString("<") + flag.section + ">");
        depth = 1;
        w.Flag(flag.key, flag.value);
        depth = 0;
        w.Line(wxString("</") + flag.section + ">");
    }

    w.Line("<ver1_4>");
    depth = 1;
    w.Key("active_tab", static_cast<long>(active_tab));
    depth = 0;
    w.Line("</ver1_4>");

    return w.Bytes();
}

OdRet OdSettings::Save()
{
    if (path.empty())
        return OdRet::Failure();
    if (!unreadParts.empty() && keptCopy.empty() && OdPathExists(path)) {
        const wxString copy = KeptCopyName(path, wxDateTime::Now(), OdPathExists);
        if (!OdCopyFile(path, copy).Ok())
            return OdRet::Failure();   // what could not be read is never written over
        keptCopy = copy;
    }
    return OdSafeWriteFile(path, ToBytes());
}

wxString OdSettings::KeptCopyName(const wxString& settingsPath, const wxDateTime& when,
                                  const std::function<bool(const wxString&)>& exists)
{
    const wxString base = settingsPath + ".bak-" + when.Format("%Y%m%d-%H%M%S");
    wxString name = base;
    for (int n = 2; exists(name); ++n)
        name = base + wxString::Format("-%d", n);
    return name;
}

OdRet OdSettings::GetRoot(size_t index, wxString& name, wxString& rootPath) const
{
    if (const OdRootEntry* root = roots.Get(index)) {
        name = root->name;
        rootPath = root->path;
    }
    return OdRet::Success();
}

void OdSettings::AddRoot(const wxString& name, const wxString& rootPath)
{
    roots.Add(new OdRootEntry(name, rootPath, -1));
}

void OdSettings::ClearRoots()
{
    for (size_t n = 0; n < roots.GetCount(); ++n)
        delete roots.Get(n);
    roots.Clear();
}

void OdSettings::GetFileExtText(wxString& text) const
{
    text.clear();
    for (size_t n = 0; n < file_ext.size(); ++n) {
        if (n > 0)
            text += ",";
        text += file_ext[n];
    }
}

void OdSettings::SetFileExtText(const wxString& text)
{
    file_ext.clear();
    size_t start = 0;
    while (start <= text.length()) {
        size_t comma = text.find(',', start);
        if (comma == wxString::npos)
            comma = text.length();
        if (comma > start)
            file_ext.Add(text.substr(start, comma - start));
        start = comma + 1;
    }
}

void OdSettings::GetImageExt(wxString& text) const
{
    for (const wxString& extension : file_ext) {
        if (extension.CmpNoCase("bmp") == 0 || extension.CmpNoCase("png") == 0) {
            text = extension;
            return;
        }
    }
}

OdRet OdSettings::IsFileExt(const wxString& fileName) const
{
    const size_t dot = fileName.rfind('.');
    const wxString extension = dot == wxString::npos ? fileName : fileName.substr(dot + 1);
    for (const wxString& known : file_ext)
        if (extension.CmpNoCase(known) == 0)
            return OdRet::Success();
    return OdRet::Failure();
}

OdOptExecListItem* OdSettings::GetExecItem(size_t index) const
{
    return static_cast<OdOptExecListItem*>(exec_items.Get(index));
}

void OdSettings::AddExecItem(const OdOptExecListItem& item)
{
    auto* copy = new OdOptExecListItem();
    copy->Copy(item);
    exec_items.Add(copy);
}

void OdSettings::GetExecFlags(size_t index, bool& windMove, bool& waitExit) const
{
    if (const OdOptExecListItem* item = GetExecItem(index)) {
        windMove = item->wind_move;
        waitExit = item->wait_exit;
    }
}

void OdSettings::GetExecTitles(wxArrayString& titles, wxArrayString& paths) const
{
    for (size_t n = 0; n < exec_items.GetCount(); ++n) {
        const OdOptExecListItem* item = GetExecItem(n);
        titles.Add(item->GetTitle().empty() ? item->GetPath() : item->GetTitle());
        paths.Add(item->GetPath());
    }
}

void OdSettings::ClearExecItems()
{
    for (size_t n = 0; n < exec_items.GetCount(); ++n)
        delete GetExecItem(n);
    exec_items.Clear();
}

bool OdSettings::GetColorStr(size_t index, wxString& text, wxColour& foreground, wxColour& background) const
{
    const OdColorStrEntry* entry = color_strings.Get(index);
    if (!entry)
        return false;
    text = entry->text;
    foreground = entry->foreground;
    background = entry->background;
    return true;
}

void OdSettings::AddColorStr(const wxString& text, const wxColour& foreground, const wxColour& background)
{
    color_strings.Add(new OdColorStrEntry(text, foreground, background));
}

void OdSettings::ClearColorStrings()
{
    for (size_t n = 0; n < color_strings.GetCount(); ++n)
        delete color_strings.Get(n);
    color_strings.Clear();
}
