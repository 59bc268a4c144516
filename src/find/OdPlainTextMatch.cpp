#include "find/OdPlainTextMatch.h"

#include "platform/OdFileRead.h"
#include "text/OdTextCodec.h"
#include "text/OdTextFileToStr.h"
#include "util/OdLimits.h"

#include <algorithm>

#include <mutex>
#include <set>
#include <unordered_map>

namespace {

// Characters a decoded note may hold without their own bytes in the file: U+FFFD stands for bytes the
// code does not define, U+2400 for 0 bytes, LF for every line end. A word part that holds one is not
// looked for in bytes.
bool IsStandInCharacter(wxUniChar c) { return c == 0xFFFD || c == 0x2400 || c == '\n' || c == '\r' || c == 0; }

std::string Utf8Of(uint32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Every byte sequence that code page 932 decodes to each character, as the editor decodes notes
// (undefined single bytes with their stand-ins included), worked out once from the decoder itself so
// that characters with two codes (the NEC and IBM duplicates) are known.
class Cp932Sources {
public:
    static const Cp932Sources& Get()
    {
        static const Cp932Sources table;
        return table;
    }

    // Nullptr when no byte sequence gives the character.
    const std::vector<std::string>* SourcesOf(wxUniChar c) const
    {
        auto it = sources.find(static_cast<uint32_t>(c.GetValue()));
        return it == sources.end() ? nullptr : &it->second;
    }
    // The decoder could not be asked, or gave something unexpected: no character is known.
    bool Unknown() const { return unknown; }
    // Characters that some sequence gives together with others: not looked for in bytes.
    bool IsAmbiguous(wxUniChar c) const { return ambiguous.count(static_cast<uint32_t>(c.GetValue())) > 0; }

private:
    Cp932Sources()
    {
        std::vector<std::string> units;
        for (int c = 1; c < 0x80; ++c)
            if (c != '\n' && c != '\r')
                units.emplace_back(1, static_cast<char>(c));
        for (int c = 0xA1; c <= 0xDF; ++c)
            units.emplace_back(1, static_cast<char>(c));
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead > 0x9F && lead < 0xE0)
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                std::string unit;
                unit += static_cast<char>(lead);
                unit += static_cast<char>(trail);
                units.push_back(unit);
            }
        }
        // All units in one decoder call, each followed by a line break (which no unit holds).
        std::string all;
        for (const std::string& unit : units)
            all += unit + '\n';
        wxString text;
        if (!OdDecodeText(all.data(), all.size(), CharCode::ShiftJis, text)) {
            unknown = true;
            return;
        }
        size_t start = 0;
        size_t index = 0;
        while (start < text.length() && index < units.size()) {
            size_t end = text.find(L'\n', start);
            if (end == wxString::npos)
                break;
            const wxString decoded = text.substr(start, end - start);
            if (decoded.length() == 1)
                sources[static_cast<uint32_t>(decoded[0].GetValue())].push_back(units[index]);
            else
                for (wxUniChar c : decoded)
                    ambiguous.insert(static_cast<uint32_t>(c.GetValue()));
            start = end + 1;
            ++index;
        }
        if (index != units.size()) {
            unknown = true;
            return;
        }
        // The stand-ins of the undefined single bytes (SubstituteUndefinedBytes).
        const std::pair<char, char> standIns[] = {{'\\', '\x80'}, {'-', '\xA0'}, {'c', '\xFD'}, {'t', '\xFE'}, {'.', '\xFF'}};
        for (const auto& standIn : standIns)
            sources[static_cast<unsigned char>(standIn.first)].emplace_back(1, standIn.second);
    }

    std::unordered_map<uint32_t, std::vector<std::string>> sources;
    std::set<uint32_t> ambiguous;
    bool unknown = false;
};

// What a word looks like in the bytes of one code: the longest part of it whose characters each have
// their bytes in the file; `everyNote` when no part has; `never` when some character cannot come out
// of the code at all.
struct CodeForm {
    OdBytePattern pattern;
    bool everyNote = false;
    bool never = false;
};

void KeepLonger(OdBytePattern& best, OdBytePattern& part)
{
    if (part.Length() > best.Length())
        best = part;
    part = OdBytePattern();
}

CodeForm Utf8Form(const wxString& word)
{
    CodeForm form;
    OdBytePattern part;
    for (wxUniChar c : word) {
        const uint32_t value = c.GetValue();
        if (IsStandInCharacter(c) || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            KeepLonger(form.pattern, part);
            continue;
        }
        part.AppendCharacter({Utf8Of(value)});
    }
    KeepLonger(form.pattern, part);
    form.everyNote = form.pattern.Empty();
    return form;
}

CodeForm Cp932Form(const wxString& word)
{
    CodeForm form;
    const Cp932Sources& table = Cp932Sources::Get();
    if (table.Unknown()) {
        form.everyNote = true;
        return form;
    }
    OdBytePattern part;
    for (wxUniChar c : word) {
        const std::vector<std::string>* sources = table.SourcesOf(c);
        if (IsStandInCharacter(c) || table.IsAmbiguous(c)) {
            KeepLonger(form.pattern, part);
            continue;
        }
        if (!sources) {
            form.never = true;
            return form;
        }
        bool sameLength = true;
        for (const std::string& source : *sources)
            sameLength = sameLength && source.size() == sources->front().size();
        if (!sameLength) {
            KeepLonger(form.pattern, part);
            continue;
        }
        part.AppendCharacter(*sources);
    }
    KeepLonger(form.pattern, part);
    form.everyNote = form.pattern.Empty();
    return form;
}

}  // namespace

OdPlainTextMatcher::OdPlainTextMatcher(const wxString& word) : word(word)
{
    if (word.empty()) {
        everyNote = true;
        return;
    }
    const CodeForm forms[] = {Utf8Form(word), Cp932Form(word)};
    for (const CodeForm& form : forms) {
        if (form.never)
            continue;
        if (form.everyNote) {
            everyNote = true;
            patterns.clear();
            return;
        }
        bool merged = false;
        for (OdBytePattern& pattern : patterns) {
            if (pattern.Length() == form.pattern.Length()) {
                pattern.Merge(form.pattern);
                merged = true;
                break;
            }
        }
        if (!merged)
            patterns.push_back(form.pattern);
    }
}

bool OdPlainTextMatcher::MayContain(const char* bytes, size_t size) const
{
    if (everyNote || OdWideCodeOf(bytes, size) != OdWideCode::None)
        return true;
    for (const OdBytePattern& pattern : patterns)
        if (pattern.FoundIn(bytes, size))
            return true;
    return false;
}

bool OdPlainTextMatcher::Matches(char* bytes, size_t size) const
{
    return MayContain(bytes, size) && OdDecodedTextContains(bytes, size, word);
}

bool OdPlainTextMatcher::LargeFileMatches(const wxString& path) const
{
    size_t longest = 0;
    for (const OdBytePattern& pattern : patterns)
        longest = std::max(longest, pattern.Length());
    // At least the longest byte-order mark is seen whole in the first piece.
    const size_t overlap = std::max<size_t>(longest, 4) - 1;
    bool first = true;
    bool decodeToTell = everyNote;
    bool mayContain = false;
    const OdRet read = OdReadFilePieces(path, OdLimits::FindPieceBytes, overlap, OdLimits::FindWholeReadBytes,
                                        [&](const char* data, size_t size) {
                                            if (first && OdWideCodeOf(data, size) != OdWideCode::None)
                                                decodeToTell = true;
                                            first = false;
                                            if (decodeToTell)
                                                return false;
                                            for (const OdBytePattern& pattern : patterns)
                                                if (pattern.FoundIn(data, size))
                                                    mayContain = true;
                                            return !mayContain;
                                        });
    if (!read.Ok() || (!mayContain && !decodeToTell))
        return false;
    OdFileBytes bytes;
    if (OdReadWholeFile(path, bytes, nullptr, OdLimits::NoteBytes).Ok())
        return OdDecodedTextContains(bytes.Data(), bytes.Size(), word);
    return mayContain;
}

bool OdDecodedTextContains(char* bytes, size_t size, const wxString& word)
{
    OdTextFileToStr text(wxString{});
    OdUndefinedBytes undefinedBytes;
    return text.Decode(bytes, size, CharCode::Utf8, undefinedBytes).Ok() && text.Contains(word);
}

bool OdPlainTextFileContains(const wxString& path, const wxString& word)
{
    const OdPlainTextMatcher matcher(word);
    OdFileBytes bytes;
    int failure = 0;
    if (!OdReadWholeFile(path, bytes, &failure, OdLimits::FindWholeReadBytes).Ok())
        return failure == EFBIG && matcher.LargeFileMatches(path);
    return matcher.Matches(bytes.Data(), bytes.Size());
}
