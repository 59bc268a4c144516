#include "text/OdCharCode.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Printable ASCII, space, TAB, LF and CR: the single bytes both scans accept below 0x80.
constexpr bool IsPlainAscii(uint8_t c) { return (c >= 0x20 && c <= 0x7E) || c == 0x09 || c == 0x0A || c == 0x0D; }

enum SjisClass : uint8_t { SjisReject, SjisSingle, SjisLead, SjisUndefined };

constexpr std::array<uint8_t, 256> MakeSjisClasses()
{
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        uint8_t k = SjisReject;
        if (IsPlainAscii(static_cast<uint8_t>(c)) || (c >= 0xA1 && c <= 0xDF))
            k = SjisSingle;
        else if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF) || (c >= 0xFA && c <= 0xFC))
            k = SjisLead;   // 0xFA..0xFC: the IBM extensions (髙 FB FC), which code page 932 writes
        else if (c == 0x80 || c == 0xA0 || c >= 0xFD)
            k = SjisUndefined;
        t[static_cast<size_t>(c)] = k;
    }
    return t;
}

constexpr std::array<bool, 256> MakeSjisTrails()
{
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<size_t>(c)] = (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
    return t;
}

// Length of the UTF-8 sequence a byte starts: 1 for the accepted ASCII, 0 for a byte that cannot start one.
constexpr std::array<uint8_t, 256> MakeUtf8Lengths()
{
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        uint8_t len = 0;
        if (IsPlainAscii(static_cast<uint8_t>(c)))
            len = 1;
        else if (c >= 0xC0 && c <= 0xDF)
            len = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            len = 3;
        else if (c >= 0xF0 && c <= 0xF7)
            len = 4;
        else if (c >= 0xF8 && c <= 0xFB)
            len = 5;
        else if (c == 0xFC || c == 0xFD)
            len = 6;
        t[static_cast<size_t>(c)] = len;
    }
    return t;
}

constexpr std::array<uint8_t, 256> kSjisClass = MakeSjisClasses();
constexpr std::array<bool, 256> kSjisTrail = MakeSjisTrails();
constexpr std::array<uint8_t, 256> kUtf8Length = MakeUtf8Lengths();

inline bool IsContinuation(uint8_t c) { return (c & 0xC0) == 0x80; }

// Index of the first byte at or after i that is not plain ASCII (or n). Notes are mostly ASCII in
// places, so runs of it are skipped 16 bytes at a time.
size_t SkipPlainAscii(const uint8_t* b, size_t i, size_t n)
{
#if defined(__SSE2__)
    const __m128i bias = _mm_set1_epi8(0x20);
    const __m128i top = _mm_set1_epi8(0x5E);
    const __m128i tab = _mm_set1_epi8(0x09), lf = _mm_set1_epi8(0x0A), cr = _mm_set1_epi8(0x0D);
    while (i + 16 <= n) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        __m128i shifted = _mm_sub_epi8(v, bias);   // 0x20..0x7E become 0x00..0x5E
        __m128i printable = _mm_cmpeq_epi8(_mm_max_epu8(shifted, top), top);
        __m128i space = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, cr));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(printable, space)));
        if (mask != 0xFFFF)
            return i + static_cast<size_t>(__builtin_ctz(~mask));
        i += 16;
    }
#endif
    while (i < n && IsPlainAscii(b[i]))
        ++i;
    return i;
}

}  // namespace

size_t OdScannedLength(const char* bytes, size_t size)
{
    const void* zero = std::memchr(bytes, 0, size);
    return zero ? static_cast<size_t>(static_cast<const char*>(zero) - bytes) : size;
}

bool IsShiftJisText(const char* bytes, size_t n, OdUndefinedBytes& undefinedBytes)
{
    if (n == 0)
        return false;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes);
    size_t i = 0;
    while (i < n) {
        const uint8_t c = b[i];
        switch (kSjisClass[c]) {
        case SjisSingle:
            i = c < 0x80 ? SkipPlainAscii(b, i + 1, n) : i + 1;
            break;
        case SjisLead:
            // A lead byte at the very end has no trail byte and fails.
            if (i + 1 >= n || !kSjisTrail[b[i + 1]])
                return false;
            i += 2;
            break;
        case SjisUndefined:
            undefinedBytes.push_back(i);
            ++i;
            break;
        default:
            return false;
        }
    }
    return true;
}

bool IsUtf8Text(const char* bytes, size_t n)
{
    if (n == 0)
        return false;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes);
    size_t i = 0;
    while (i < n) {
        const size_t len = kUtf8Length[b[i]];
        if (len == 1) {
            i = SkipPlainAscii(b, i + 1, n);
            continue;
        }
        if (len == 0 || len > n - i)
            return false;
        if (len == 3) {
            if (!IsContinuation(b[i + 1]) || !IsContinuation(b[i + 2]))
                return false;
        } else {
            for (size_t k = 1; k < len; ++k)
                if (!IsContinuation(b[i + k]))
                    return false;
        }
        i += len;
    }
    return true;
}

CharCode DetectCharCode(bool isShiftJis, bool isUtf8, uint64_t fileLength, CharCode defaultCode)
{
    if (isShiftJis && isUtf8)
        return defaultCode;
    if (isShiftJis)
        return CharCode::ShiftJis;
    if (isUtf8)
        return CharCode::Utf8;
    return fileLength > 0 ? CharCode::Undetermined : defaultCode;
}

void SubstituteUndefinedBytes(char* bytes, size_t size, const OdUndefinedBytes& undefinedBytes)
{
    for (size_t offset : undefinedBytes) {
        if (offset >= size)
            continue;
        char& c = bytes[offset];
        switch (static_cast<uint8_t>(c)) {
        case 0x80: c = '\\'; break;
        case 0xA0: c = '-'; break;
        case 0xFD: c = 'c'; break;
        case 0xFE: c = 't'; break;
        case 0xFF: c = '.'; break;
        default: break;
        }
    }
}
