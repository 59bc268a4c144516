#include "text/OdTextCodec.h"

#include "platform/OdIconv.h"
#include "platform/OdLargeBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <exception>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The converters read and write wxString's own storage, which is wchar_t in this build.
static_assert(std::is_same<wxStringCharType, wchar_t>::value, "wxString must hold wchar_t");

namespace {

// Converters are opened once per thread: opening one costs more than decoding a small note.
OdIconv* DecoderFor(CharCode code)
{
    thread_local OdIconv fromUtf8("WCHAR_T", "UTF-8");
    thread_local OdIconv fromCp932("WCHAR_T", "CP932");
    OdIconv* conv = code == CharCode::Utf8 ? &fromUtf8 : code == CharCode::ShiftJis ? &fromCp932 : nullptr;
    return conv && conv->IsOk() ? conv : nullptr;
}

OdIconv* WideDecoderFor(OdWideCode code)
{
    thread_local OdIconv from16le("WCHAR_T", "UTF-16LE");
    thread_local OdIconv from16be("WCHAR_T", "UTF-16BE");
    thread_local OdIconv from32le("WCHAR_T", "UTF-32LE");
    thread_local OdIconv from32be("WCHAR_T", "UTF-32BE");
    OdIconv* conv = nullptr;
    switch (code) {
    case OdWideCode::Utf16Le: conv = &from16le; break;
    case OdWideCode::Utf16Be: conv = &from16be; break;
    case OdWideCode::Utf32Le: conv = &from32le; break;
    case OdWideCode::Utf32Be: conv = &from32be; break;
    case OdWideCode::None: break;
    }
    return conv && conv->IsOk() ? conv : nullptr;
}

OdIconv* EncoderFor(CharCode code)
{
    thread_local OdIconv toUtf8("UTF-8", "WCHAR_T");
    thread_local OdIconv toCp932("CP932", "WCHAR_T");
    OdIconv* conv = code == CharCode::Utf8 ? &toUtf8 : code == CharCode::ShiftJis ? &toCp932 : nullptr;
    return conv && conv->IsOk() ? conv : nullptr;
}

// How a decoder's input is cut into the pieces one replacement character stands for.
enum class Units { Utf8, ShiftJis, One, Two, Four };

// How many bytes one replacement character stands for, at a sequence the converter rejected.
size_t RejectedLength(Units units, const unsigned char* p, size_t left)
{
    switch (units) {
    case Units::ShiftJis: {
        const bool lead = (p[0] >= 0x81 && p[0] <= 0x9F) || (p[0] >= 0xE0 && p[0] <= 0xFC);
        const bool trail = left > 1 && p[1] >= 0x40 && p[1] <= 0xFC && p[1] != 0x7F;
        return lead && trail ? 2 : 1;
    }
    case Units::One: return 1;
    case Units::Two: return std::min<size_t>(2, left);
    case Units::Four: return std::min<size_t>(4, left);
    case Units::Utf8: break;
    }
    // UTF-8: the lead byte with the continuation bytes that follow it, up to the length it announces.
    size_t len = p[0] >= 0xFC ? 6 : p[0] >= 0xF8 ? 5 : p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC0 ? 2 : 1;
    size_t n = 1;
    while (n < len && n < left && (p[n] & 0xC0) == 0x80)
        ++n;
    return n;
}

// How many UTF-8 bytes a code point above U+10FFFF came from (glibc takes the old long forms).
size_t LongFormLength(uint32_t c) { return c <= 0x1FFFFF ? 4 : c <= 0x3FFFFFF ? 5 : 6; }

// The first character at or after p that needs attention while folding: a CR, or a code point above
// U+10FFFF (glibc's UTF-8 decoder takes the old five- and six-byte forms, which no text control can
// show). Decoded characters are at most 0x7FFFFFFF, so a signed comparison serves.
const wchar_t* FindSpecial(const wchar_t* p, const wchar_t* end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi32('\r');
    const __m128i top = _mm_set1_epi32(0x10FFFF);
    while (end - p >= 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(a, cr), _mm_cmpgt_epi32(a, top)),
                                         _mm_or_si128(_mm_cmpeq_epi32(b, cr), _mm_cmpgt_epi32(b, top)));
        if (_mm_movemask_epi8(hit))
            break;
        p += 8;
    }
#endif
    while (p < end && *p != L'\r' && static_cast<uint32_t>(*p) <= 0x10FFFF)
        ++p;
    return p;
}

// Folds CR LF and lone CR into LF inside a piece of decoded characters, in place, and puts U+FFFD in
// place of code points above U+10FFFF (counted in `loss`); returns the new length. A CR at the end of
// one piece and an LF at the start of the next are one line end, which `pendingCr` carries over.
size_t FoldPiece(wchar_t* chars, size_t n, bool& pendingCr, OdDecodeLoss& loss)
{
    const wchar_t* in = chars;
    const wchar_t* const end = chars + n;
    if (in == end)
        return 0;
    if (pendingCr) {
        pendingCr = false;
        if (*in == L'\n')
            ++in;
    }
    wchar_t* out = chars;
    while (in < end) {
        const wchar_t* special = FindSpecial(in, end);
        const size_t run = static_cast<size_t>(special - in);
        if (out != in)
            std::wmemmove(out, in, run);
        out += run;
        in = special;
        if (in == end)
            break;
        if (*in == L'\r') {
            *out++ = L'\n';
            ++in;
            if (in == end)
                pendingCr = true;
            else if (*in == L'\n')
                ++in;
        } else {
            loss.bytes += LongFormLength(static_cast<uint32_t>(*in));
            ++loss.characters;
            *out++ = 0xFFFD;
            ++in;
        }
    }
    return static_cast<size_t>(out - chars);
}

// Appends encoded bytes with every line end (CR LF, LF or a lone CR) as the chosen one. CR and LF
// bytes never occur inside a multibyte character of UTF-8 or code page 932, so this works on the
// encoded bytes.
class LineEndWriter {
public:
    LineEndWriter(std::string& out, OdLineEnd lineEnd)
        : bytes(out),
          end(lineEnd == OdLineEnd::Lf ? "\n" : lineEnd == OdLineEnd::Cr ? "\r" : "\r\n"),
          endLength(lineEnd == OdLineEnd::CrLf ? 2 : 1),
          lfOnly(lineEnd == OdLineEnd::Lf)
    {
    }

    void Append(const char* p, size_t n)
    {
        const char* stop = p + n;
        if (p == stop)
            return;
        if (!std::memchr(p, '\r', n)) {
            // The usual case: LF line ends only.
            if (afterCr && *p == '\n')
                ++p;
            afterCr = false;
            if (lfOnly) {
                bytes.append(p, static_cast<size_t>(stop - p));
                return;
            }
            while (p < stop) {
                const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(stop - p)));
                if (!lf) {
                    bytes.append(p, static_cast<size_t>(stop - p));
                    return;
                }
                bytes.append(p, static_cast<size_t>(lf - p));
                bytes.append(end, endLength);
                p = lf + 1;
            }
            return;
        }
        while (p < stop) {
            const char* brk = p;
            while (brk < stop && *brk != '\n' && *brk != '\r')
                ++brk;
            if (brk > p) {
                bytes.append(p, static_cast<size_t>(brk - p));
                afterCr = false;
            }
            if (brk == stop)
                return;
            if (*brk == '\r') {
                bytes.append(end, endLength);
                afterCr = true;
            } else {
                if (!afterCr)
                    bytes.append(end, endLength);
                afterCr = false;
            }
            p = brk + 1;
        }
    }

private:
    std::string& bytes;
    const char* end;
    size_t endLength;
    bool lfOnly;
    bool afterCr = false;
};

constexpr size_t kChunkChars = 4096;

// Decoded characters go into a wxString as they are.
class WideSink {
public:
    explicit WideSink(wxString& text) : text(text) {}

    void Reserve(size_t inputBytes)
    {
        // No code here yields more characters than bytes; untouched reserve costs address space only.
        text.reserve(inputBytes);
        OdAdviseLargeBuffer(text.wx_str(), text.capacity() * sizeof(wchar_t));
    }
    void Append(const wchar_t* chars, size_t n) { text.append(chars, n); }
    void Clear()
    {
        text.clear();
        text.Shrink();
    }

private:
    wxString& text;
};

// Decoded characters go into a string as UTF-8, so that a big note is never held as wide characters.
class Utf8Sink {
public:
    explicit Utf8Sink(std::string& text) : text(text) {}

    void Reserve(size_t inputBytes)
    {
        // One byte in yields at most three of UTF-8 (a half-width katakana, a U+FFFD for one bad
        // byte); untouched reserve costs address space only.
        text.reserve(inputBytes * 3);
    }
    void Append(const wchar_t* chars, size_t n)
    {
        char out[4 * kChunkChars];
        size_t used = 0;
        for (size_t i = 0; i < n; ++i) {
            if (used + 4 > sizeof out) {
                text.append(out, used);
                used = 0;
            }
            auto c = static_cast<uint32_t>(chars[i]);
            // The folding leaves nothing above U+10FFFF; no decoder here yields surrogates.
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
                c = 0xFFFD;
            if (c < 0x80) {
                out[used++] = static_cast<char>(c);
            } else if (c < 0x800) {
                out[used++] = static_cast<char>(0xC0 | c >> 6);
                out[used++] = static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                out[used++] = static_cast<char>(0xE0 | c >> 12);
                out[used++] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
                out[used++] = static_cast<char>(0x80 | (c & 0x3F));
            } else {
                out[used++] = static_cast<char>(0xF0 | c >> 18);
                out[used++] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
                out[used++] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
                out[used++] = static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        text.append(out, used);
    }
    void AppendUtf8(const char* bytes, size_t n) { text.append(bytes, n); }
    void Clear() { std::string().swap(text); }

private:
    std::string& text;
};

// Decodes bytes..size after `pendingCr` (a CR that ended what came before), with the converter as it
// stands.
template <class Sink>
void DecodeRest(OdIconv* conv, Units units, const char* bytes, size_t size, Sink& sink, OdDecodeLoss& loss,
                bool pendingCr)
{
    static constexpr wchar_t replacement = 0xFFFD;
    wchar_t chunk[kChunkChars];
    const char* in = bytes;
    size_t inLeft = size;
    while (inLeft > 0) {
        char* out = reinterpret_cast<char*>(chunk);
        size_t outLeft = sizeof chunk;
        OdIconv::Status status = conv->Convert(in, inLeft, out, outLeft);
        const size_t produced = (sizeof chunk - outLeft) / sizeof(wchar_t);
        sink.Append(chunk, FoldPiece(chunk, produced, pendingCr, loss));
        if (status == OdIconv::Status::Invalid || status == OdIconv::Status::Incomplete) {
            size_t skip = status == OdIconv::Status::Incomplete
                              ? inLeft
                              : RejectedLength(units, reinterpret_cast<const unsigned char*>(in), inLeft);
            in += skip;
            inLeft -= skip;
            ++loss.characters;
            loss.bytes += skip;
            pendingCr = false;
            sink.Append(&replacement, 1);
            conv->Reset();
        }
    }
}

template <class Sink>
bool DecodeInto(OdIconv* conv, Units units, const char* bytes, size_t size, Sink sink, OdDecodeLoss& loss)
{
    if (!conv)
        return false;
    sink.Reserve(size);
    conv->Reset();
    DecodeRest(conv, units, bytes, size, sink, loss, false);
    return true;
}

// The length of the longest start of bytes..size that is well-formed UTF-8 without a 0 byte: no
// overlong form, surrogate or code point above U+10FFFF.
size_t WellFormedUtf8Length(const char* bytes, size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < size) {
        // Eight ASCII bytes at a time, none of them 0.
        while (size - i >= 8) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            const bool ascii = (word & 0x8080808080808080ULL) == 0;
            const bool zero = ((word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL) != 0;
            if (!ascii || zero)
                break;
            i += 8;
        }
        if (i >= size)
            break;
        const unsigned c = p[i];
        if (c < 0x80) {
            if (c == 0)
                return i;
            ++i;
            continue;
        }
        size_t length;
        unsigned low = 0x80, high = 0xBF;   // the second byte's range
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return i;
        }
        if (size - i < length || p[i + 1] < low || p[i + 1] > high)
            return i;
        for (size_t k = 2; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
        }
        i += length;
    }
    return size;
}

// UTF-8 into UTF-8: well-formed text is taken as it is, its line ends folded into LF; from the first
// byte that is not, the converter decodes the rest, so that what it replaces is as everywhere else.
bool DecodeUtf8Into(const char* bytes, size_t size, Utf8Sink sink, OdDecodeLoss& loss)
{
    OdIconv* conv = DecoderFor(CharCode::Utf8);
    if (!conv)
        return false;
    sink.Reserve(size);
    const size_t wellFormed = WellFormedUtf8Length(bytes, size);
    const char* p = bytes;
    const char* const end = bytes + wellFormed;
    bool pendingCr = false;
    while (p < end) {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
        if (!cr) {
            sink.AppendUtf8(p, static_cast<size_t>(end - p));
            break;
        }
        sink.AppendUtf8(p, static_cast<size_t>(cr - p));
        sink.AppendUtf8("\n", 1);
        p = cr + 1;
        if (p == end)
            pendingCr = true;
        else if (*p == '\n')
            ++p;
    }
    if (wellFormed < size) {
        conv->Reset();
        DecodeRest(conv, Units::Utf8, bytes + wellFormed, size - wellFormed, sink, loss, pendingCr);
    }
    return true;
}

bool EncodeInto(const wxString& text, OdIconv* conv, std::string& bytes, OdLineEnd lineEnd, size_t* unencodableAt)
{
    if (!conv)
        return false;
    conv->Reset();
    const size_t length = text.length();
    bytes.reserve(length + length / 2 + 16);

    char chunk[4 * kChunkChars];
    LineEndWriter writer(bytes, lineEnd);
    const char* const start = reinterpret_cast<const char*>(text.wx_str());
    const char* in = start;
    size_t inLeft = length * sizeof(wchar_t);
    while (inLeft > 0) {
        char* out = chunk;
        size_t outLeft = sizeof chunk;
        OdIconv::Status status = conv->Convert(in, inLeft, out, outLeft);
        writer.Append(chunk, static_cast<size_t>(out - chunk));
        if (status == OdIconv::Status::Invalid || status == OdIconv::Status::Incomplete) {
            if (unencodableAt)
                *unencodableAt = static_cast<size_t>(in - start) / sizeof(wchar_t);
            bytes.clear();
            return false;
        }
    }
    return true;
}

// Runs a decoding, turning an exhausted memory into a failure with an empty text.
template <class Sink, class Decode>
bool DecodeSafely(Sink sink, OdDecodeLoss* loss, Decode decode)
{
    sink.Clear();
    OdDecodeLoss lost;
    try {
        if (decode(sink, lost)) {
            if (loss)
                *loss = lost;
            return true;
        }
    } catch (const std::exception&) {
        // Out of memory for a huge file: it is reported like a file that cannot be read.
    }
    if (loss)
        *loss = OdDecodeLoss();
    sink.Clear();
    return false;
}

// The iconv name of a Windows code page; empty when there is none.
std::string IconvNameOf(unsigned codePage)
{
    switch (codePage) {
    case 10000: return "MACINTOSH";
    case 437: case 850: case 874: case 932: case 936: case 949: case 950:
    case 1250: case 1251: case 1252: case 1253: case 1254: case 1255: case 1256: case 1257: case 1258:
        return "CP" + std::to_string(codePage);
    default: return std::string();
    }
}

// Converters for code pages, opened on first use and kept per thread.
OdIconv* CodePageConverter(unsigned codePage, bool decoding)
{
    thread_local std::map<std::pair<unsigned, bool>, std::unique_ptr<OdIconv>> converters;
    auto& slot = converters[{codePage, decoding}];
    if (!slot) {
        const std::string name = IconvNameOf(codePage);
        if (name.empty())
            return nullptr;
        slot = decoding ? std::make_unique<OdIconv>("WCHAR_T", name.c_str())
                        : std::make_unique<OdIconv>(name.c_str(), "WCHAR_T");
    }
    return slot->IsOk() ? slot.get() : nullptr;
}

}  // namespace

bool OdHasCodePage(unsigned codePage) { return CodePageConverter(codePage, true) != nullptr; }

bool OdDecodeCodePage(const char* bytes, size_t size, unsigned codePage, wxString& text, OdDecodeLoss* loss)
{
    return DecodeSafely(WideSink(text), loss, [&](WideSink sink, OdDecodeLoss& lost) {
        const bool doubleByte = codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
        return DecodeInto(CodePageConverter(codePage, true), doubleByte ? Units::ShiftJis : Units::One, bytes, size,
                          sink, lost);
    });
}

bool OdEncodeCodePage(const wxString& text, unsigned codePage, std::string& bytes)
{
    bytes.clear();
    try {
        if (EncodeInto(text, CodePageConverter(codePage, false), bytes, OdLineEnd::Lf, nullptr))
            return true;
    } catch (const std::exception&) {
    }
    bytes.clear();
    return false;
}

namespace {

template <class Sink>
bool DecodeNoteText(const char* bytes, size_t size, CharCode code, Sink sink, OdDecodeLoss* loss)
{
    return DecodeSafely(sink, loss, [&](Sink into, OdDecodeLoss& lost) {
        if (code == CharCode::Utf8 && size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) {
            bytes += 3;
            size -= 3;
        }
        if constexpr (std::is_same_v<Sink, Utf8Sink>) {
            if (code == CharCode::Utf8)
                return DecodeUtf8Into(bytes, size, into, lost);
        }
        return DecodeInto(DecoderFor(code), code == CharCode::ShiftJis ? Units::ShiftJis : Units::Utf8, bytes, size,
                          into, lost);
    });
}

template <class Sink>
bool DecodeWideText(const char* bytes, size_t size, OdWideCode code, Sink sink, OdDecodeLoss* loss)
{
    return DecodeSafely(sink, loss, [&](Sink into, OdDecodeLoss& lost) {
        if (code == OdWideCode::None)
            return false;
        const bool wide32 = code == OdWideCode::Utf32Le || code == OdWideCode::Utf32Be;
        const size_t mark = std::min<size_t>(wide32 ? 4 : 2, size);
        return DecodeInto(WideDecoderFor(code), wide32 ? Units::Four : Units::Two, bytes + mark, size - mark, into,
                          lost);
    });
}

}  // namespace

bool OdDecodeText(const char* bytes, size_t size, CharCode code, wxString& text, OdDecodeLoss* loss)
{
    return DecodeNoteText(bytes, size, code, WideSink(text), loss);
}

bool OdDecodeText(const char* bytes, size_t size, CharCode code, std::string& utf8, OdDecodeLoss* loss)
{
    return DecodeNoteText(bytes, size, code, Utf8Sink(utf8), loss);
}

bool OdEncodeText(const wxString& text, CharCode code, std::string& bytes, OdLineEnd lineEnd, size_t* unencodableAt)
{
    bytes.clear();
    if (unencodableAt)
        *unencodableAt = wxString::npos;
    try {
        if (EncodeInto(text, EncoderFor(code), bytes, lineEnd, unencodableAt))
            return true;
    } catch (const std::exception&) {
    }
    bytes.clear();
    return false;
}

OdWideCode OdWideCodeOf(const char* bytes, size_t size)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    if (size >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0)
        return OdWideCode::Utf32Le;
    if (size >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)
        return OdWideCode::Utf32Be;
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return OdWideCode::Utf16Le;
    if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return OdWideCode::Utf16Be;
    return OdWideCode::None;
}

const char* OdWideCodeName(OdWideCode code)
{
    switch (code) {
    case OdWideCode::Utf16Le: return "UTF-16 LE";
    case OdWideCode::Utf16Be: return "UTF-16 BE";
    case OdWideCode::Utf32Le: return "UTF-32 LE";
    case OdWideCode::Utf32Be: return "UTF-32 BE";
    case OdWideCode::None: break;
    }
    return "";
}

bool OdDecodeWideText(const char* bytes, size_t size, OdWideCode code, wxString& text, OdDecodeLoss* loss)
{
    return DecodeWideText(bytes, size, code, WideSink(text), loss);
}

bool OdDecodeWideText(const char* bytes, size_t size, OdWideCode code, std::string& utf8, OdDecodeLoss* loss)
{
    return DecodeWideText(bytes, size, code, Utf8Sink(utf8), loss);
}
