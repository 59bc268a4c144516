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

// Index of the first byte at or after i that is not plain ASCII (or n).
size_t SkipPlainAscii(const uint8_t* b, size_t i, size_t n)
{
    while (i < n && IsPlainAscii(b[i]))
        ++i;
    return i;
}

#if defined(__SSE2__)
// Both scans look at 64 bytes at a time: byte classes become 64-bit masks (bit k = byte k), and the
// structure (which bytes pair up) is worked out with whole-mask arithmetic instead of a branch per
// character, which mixed Japanese and ASCII text mispredicts constantly.

inline __m128i Splat(int c) { return _mm_set1_epi8(static_cast<char>(c)); }
inline __m128i Eq(__m128i v, int c) { return _mm_cmpeq_epi8(v, Splat(c)); }
inline __m128i AtLeast(__m128i v, int c) { return _mm_cmpeq_epi8(_mm_max_epu8(v, Splat(c)), v); }
inline __m128i InRange(__m128i v, int lo, int hi)
{
    __m128i shifted = _mm_sub_epi8(v, Splat(lo));
    return _mm_cmpeq_epi8(_mm_min_epu8(shifted, Splat(hi - lo)), shifted);
}
inline __m128i Plain(__m128i v)
{
    return _mm_or_si128(InRange(v, 0x20, 0x7E), _mm_or_si128(Eq(v, 0x09), _mm_or_si128(Eq(v, 0x0A), Eq(v, 0x0D))));
}

struct Block64 {
    __m128i v[4];
    explicit Block64(const uint8_t* p)
    {
        for (int k = 0; k < 4; ++k)
            v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    }
    template <class Test>
    uint64_t Mask(Test test) const
    {
        uint64_t m = 0;
        for (int k = 0; k < 4; ++k)
            m |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(test(v[k])))) << (16 * k);
        return m;
    }
};

constexpr uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAull;

// The second bytes of Shift-JIS pairs, given the lead-range bytes: a lead-range byte that is not
// itself a second byte starts a pair and takes the next byte whatever it is. `carry` says whether the
// first byte is the second byte of a pair begun in the previous block, and receives the same for the
// next block. (The same problem as backslash escapes in JSON; this is the carry-and-subtract form.)
inline uint64_t SecondBytes(uint64_t lead, uint64_t& carry)
{
    const uint64_t starts = lead & ~carry;
    const uint64_t code = (((starts << 1) | kOddBits) - starts) ^ kOddBits;
    const uint64_t second = code ^ (lead | carry);
    carry = (code & lead) >> 63;
    return second;
}
#endif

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
#if defined(__SSE2__)
    uint64_t carry = 0;
    for (; i + 64 <= n; i += 64) {
        const Block64 block(b + i);
        const uint64_t plain = block.Mask(Plain);
        if (plain == ~uint64_t(0) && carry == 0)
            continue;
        const uint64_t lead = block.Mask([](__m128i v) {
            return _mm_or_si128(InRange(v, 0x81, 0x9F), _mm_or_si128(InRange(v, 0xE0, 0xEF), InRange(v, 0xFA, 0xFC)));
        });
        const uint64_t trailOk = block.Mask([](__m128i v) { return _mm_or_si128(InRange(v, 0x40, 0x7E), InRange(v, 0x80, 0xFC)); });
        const uint64_t undefined = block.Mask([](__m128i v) {
            return _mm_or_si128(_mm_or_si128(Eq(v, 0x80), Eq(v, 0xA0)), AtLeast(v, 0xFD));
        });
        const uint64_t singleOk = plain | undefined | block.Mask([](__m128i v) { return InRange(v, 0xA1, 0xDF); });
        const uint64_t second = SecondBytes(lead, carry);
        if ((second & ~trailOk) | (~second & ~lead & ~singleOk))
            return false;
        for (uint64_t u = undefined & ~second; u != 0; u &= u - 1)
            undefinedBytes.push_back(i + static_cast<size_t>(__builtin_ctzll(u)));
    }
    if (carry) {
        // The block ended on a lead byte; its trail comes first here.
        if (i >= n || !kSjisTrail[b[i]])
            return false;
        ++i;
    }
#endif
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
#if defined(__SSE2__)
    if (n >= 64) {
        // `required`: bytes that a lead byte before them (up to 5 back) says must be continuation
        // bytes; the text is well formed exactly where they are the continuation bytes.
        uint64_t carry = 0;
        for (; i + 64 <= n; i += 64) {
            const Block64 block(b + i);
            const uint64_t plain = block.Mask(Plain);
            if (plain == ~uint64_t(0) && carry == 0)
                continue;
            const uint64_t cont = block.Mask([](__m128i v) { return Eq(_mm_and_si128(v, Splat(0xC0)), 0x80); });
            const uint64_t len2 = block.Mask([](__m128i v) { return InRange(v, 0xC0, 0xFD); });
            if (~(plain | cont | len2))
                return false;
            const uint64_t len3 = block.Mask([](__m128i v) { return AtLeast(v, 0xE0); }) & len2;
            const uint64_t len4 = block.Mask([](__m128i v) { return AtLeast(v, 0xF0); }) & len2;
            const uint64_t len5 = block.Mask([](__m128i v) { return AtLeast(v, 0xF8); }) & len2;
            const uint64_t len6 = block.Mask([](__m128i v) { return AtLeast(v, 0xFC); }) & len2;
            const uint64_t required = carry | len2 << 1 | len3 << 2 | len4 << 3 | len5 << 4 | len6 << 5;
            if (required != cont)
                return false;
            carry = len2 >> 63 | len3 >> 62 | len4 >> 61 | len5 >> 60 | len6 >> 59;
        }
        // Go back to the start of the sequence that may run past the last block; the loop below
        // checks it whole.
        size_t j = i;
        while (j > 0 && i - j < 5 && IsContinuation(b[j - 1]))
            --j;
        if (j > 0 && kUtf8Length[b[j - 1]] >= 2)
            --j;
        i = j;
    }
#endif
    while (i < n) {
        const size_t len = kUtf8Length[b[i]];
        if (len == 1) {
            i = SkipPlainAscii(b, i + 1, n);
            continue;
        }
        if (len == 0 || len > n - i)
            return false;
        for (size_t k = 1; k < len; ++k)
            if (!IsContinuation(b[i + k]))
                return false;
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
