#pragma once
#include "text/OdCharCode.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Decoding and encoding of note texts in UTF-8 and in code page 932 (the Shift-JIS of Windows, which
// also holds the NEC and IBM extensions such as ①, ㈱ and 髙 that strict SHIFT_JIS rejects); decoding
// of UTF-16 and UTF-32 texts, which are shown but never written.

// The line end a note is written with.
enum class OdLineEnd : uint8_t {
    CrLf,
    Lf,
    Cr,
};

// What a decoder could not read: how many U+FFFD it put in, and how many bytes those stand for.
struct OdDecodeLoss {
    size_t characters = 0;
    size_t bytes = 0;
};

// Decodes bytes[0..size) in `code` into `text`, replacing its content. Every CR LF and lone CR becomes
// LF. In UTF-8 a leading byte-order mark is skipped. A byte sequence that the code does not define
// becomes one U+FFFD each, so that the rest of the text survives; `loss` (optional) receives what was
// replaced. A 0 byte decodes to the character 0 (callers decide what it means). False, with `text`
// empty, when `code` is neither Utf8 nor ShiftJis or no converter exists.
bool OdDecodeText(const char* bytes, size_t size, CharCode code, wxString& text, OdDecodeLoss* loss = nullptr);
// The same text in UTF-8, never held as wide characters on the way (a big note's road to the editor).
bool OdDecodeText(const char* bytes, size_t size, CharCode code, std::string& utf8, OdDecodeLoss* loss = nullptr);

// Encodes `text` in `code` without a byte-order mark, every line end (LF, CR LF or a lone CR) written
// as `lineEnd`. False, with `bytes` empty, when a character has no encoding in `code` (é or an emoji in
// Shift-JIS, U+FFFD included) or when `code` is neither Utf8 nor ShiftJis: nothing is ever dropped or
// replaced silently. `unencodableAt` (optional) receives the position in `text` of the first character
// that has no encoding, or wxString::npos when the failure was not a character's.
bool OdEncodeText(const wxString& text, CharCode code, std::string& bytes, OdLineEnd lineEnd = OdLineEnd::CrLf,
                  size_t* unencodableAt = nullptr);

// Text in UTF-16 or UTF-32, known by its byte-order mark.
enum class OdWideCode : uint8_t {
    None,
    Utf16Le,
    Utf16Be,
    Utf32Le,
    Utf32Be,
};

// The wide code whose byte-order mark starts bytes[0..size), None when there is none. FF FE 00 00 is
// taken as UTF-32 LE, not as UTF-16 LE followed by the character 0.
OdWideCode OdWideCodeOf(const char* bytes, size_t size);
// "UTF-16 LE", "UTF-32 BE", ...; empty for None.
const char* OdWideCodeName(OdWideCode code);
// Decodes a whole wide text, its byte-order mark skipped, as OdDecodeText does (line ends folded to LF,
// U+FFFD for what cannot be read). False for None.
bool OdDecodeWideText(const char* bytes, size_t size, OdWideCode code, wxString& text, OdDecodeLoss* loss = nullptr);
bool OdDecodeWideText(const char* bytes, size_t size, OdWideCode code, std::string& utf8,
                      OdDecodeLoss* loss = nullptr);

// Windows code pages (1252, 932, 1251, ...), as documents from other programs name them.
// True when the code page has a converter here.
bool OdHasCodePage(unsigned codePage);
// Decodes bytes in a code page as OdDecodeText does: line ends folded to LF, U+FFFD for what cannot be
// read. False, with `text` empty, when the code page has no converter.
bool OdDecodeCodePage(const char* bytes, size_t size, unsigned codePage, wxString& text, OdDecodeLoss* loss = nullptr);
// Encodes `text` in a code page, line ends as they are; false, with `bytes` empty, when a character has
// no encoding there or the code page has no converter.
bool OdEncodeCodePage(const wxString& text, unsigned codePage, std::string& bytes);
