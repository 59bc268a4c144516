#pragma once
#include "text/OdCharCode.h"

#include <wx/string.h>

#include <cstddef>
#include <string>

// Decoding and encoding of note texts in UTF-8 and in code page 932 (the Shift-JIS of Windows, which
// also holds the NEC and IBM extensions such as ①, ㈱ and 髙 that strict SHIFT_JIS rejects).

// Decodes bytes[0..size) in `code` into `text`, replacing its content. Every CR LF and lone CR becomes
// LF. In UTF-8 a leading byte-order mark is skipped. A byte sequence that the code does not define
// becomes one U+FFFD each, so that the rest of the text survives; `replaced` (optional) receives how
// many. False, with `text` empty, when `code` is neither Utf8 nor ShiftJis or no converter exists.
bool OdDecodeText(const char* bytes, size_t size, CharCode code, wxString& text, size_t* replaced = nullptr);

// Encodes `text` in `code` without a byte-order mark, every line end (LF, CR LF or a lone CR) written
// as CR LF. False, with `bytes` empty, when a character has no encoding in `code` (é or an emoji in
// Shift-JIS, U+FFFD included) or when `code` is neither Utf8 nor ShiftJis: nothing is ever dropped or
// replaced silently.
bool OdEncodeText(const wxString& text, CharCode code, std::string& bytes);
