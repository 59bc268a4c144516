#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The character code of a text file. The `char_code` setting stores 0 or 1; any int32 value can be
// carried (a setting outside 0 and 1 is passed on as it is and chooses neither code).
enum class CharCode : int32_t {
    Undetermined = -1,
    Utf8 = 0,
    ShiftJis = 1,
};

// Offsets, in increasing order, of the single bytes that code page 932 leaves undefined (0x80, 0xA0,
// 0xFD, 0xFE, 0xFF) found by the Shift-JIS scan. 64-bit so that no offset can wrap.
using OdUndefinedBytes = std::vector<size_t>;

// The bytes before the first 0 byte: a range the scans can be given as it is.
size_t OdScannedLength(const char* bytes, size_t size);

// True when bytes[0..size) read as Shift-JIS (code page 932: lead bytes 0x81..0x9F, 0xE0..0xEF and the
// IBM extensions 0xFA..0xFC) with only the five undefined single bytes as exceptions, whose offsets are
// appended to `undefinedBytes`. False for an empty range. A 0 byte fails the scan: callers pass
// the scanned length, or bytes whose 0 bytes they replaced.
bool IsShiftJisText(const char* bytes, size_t size, OdUndefinedBytes& undefinedBytes);

// True when bytes[0..size) are printable ASCII, TAB, LF, CR and well-formed UTF-8 sequence shapes of 2
// to 6 bytes (overlong forms and code points above U+10FFFF are not checked). False when empty.
bool IsUtf8Text(const char* bytes, size_t size);

// The decision from both scan results: ambiguous text and empty files take `defaultCode`.
CharCode DetectCharCode(bool isShiftJis, bool isUtf8, uint64_t fileLength, CharCode defaultCode);

// Puts a printable stand-in in place of each undefined byte listed (0x80 "\", 0xA0 "-", 0xFD "c",
// 0xFE "t", 0xFF "."), where the byte still holds one of the five values. Offsets past `size` are
// ignored.
void SubstituteUndefinedBytes(char* bytes, size_t size, const OdUndefinedBytes& undefinedBytes);
