/*
 * Judges a buffer byte by byte as Shift-JIS or as UTF-8 text, with one shared test for plain
 * ASCII, giving up at the first byte that breaks the rules and rejecting an empty buffer.
 */
#pragma once
// Byte-at-a-time versions of the two scans, written straight from their rules, against which the
// block-wise scans are compared (tests and the fuzz target).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace reference {

inline bool PlainAscii(uint8_t c) { return (c >= 0x21 && c <= 0x7E) || c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20; }

// Offsets are appended as they are found, so after a false answer the list may hold entries from
// before the bad byte.
inline bool IsShiftJisText(const uint8_t* b, size_t n, std::vector<size_t>& offsets)
{
    if (n == 0)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = b[i];
        if (PlainAscii(c) || (c >= 0xA1 && c <= 0xDF))
            continue;
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF) || (c >= 0xFA && c <= 0xFC)) {
            if (i + 1 >= n)
                return false;
            // Stepping over the trail byte keeps it from being judged as a character of its own:
            // 81 80 81 A0 is two pairs, so neither 0x80 nor 0xA0 is listed.
            const uint8_t d = b[++i];
            if ((d >= 0x40 && d <= 0x7E) || (d >= 0x80 && d <= 0xFC))
                continue;
            return false;
        }
        if (c == 0x80 || c == 0xA0 || c == 0xFD || c == 0xFE || c == 0xFF) {
            offsets.push_back(i);
            continue;
        }
        return false;
    }
    return true;
}

inline bool IsUtf8Text(const uint8_t* b, size_t n)
{
    if (n == 0)
        return false;
    for (size_t i = 0; i < n;) {
        const uint8_t c = b[i];
        size_t len = 0;
        if (PlainAscii(c))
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
        else
            return false;
        // Only the shape is checked, so overlong C0 AF passes. The end test comes before the read:
        // E3 81 with n = 2 fails at k = 2.
        for (size_t k = 1; k < len; ++k)
            if (i + k >= n || (b[i + k] & 0xC0) != 0x80)
                return false;
        i += len;
    }
    return true;
}

}  // namespace reference
