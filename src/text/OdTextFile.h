#pragma once
#include "text/OdCharCode.h"
#include "util/OdRet.h"

#include <wx/string.h>

#include <cstddef>

// The file side of the plain-text editor's open and save.

struct OdLoadedText {
    // The text for the control, line ends as LF only.
    wxString text;
    // The code the file was read in (the editor's `loadedCharCode`): the detected one, or the default
    // where the bytes do not decide or the file cannot be read. Undetermined only when the default
    // names neither code; then nothing was decoded and the editor keeps what it shows.
    CharCode charCode = CharCode::Undetermined;
    // Byte sequences that the code does not define, shown as U+FFFD. A Shift-JIS document holding
    // U+FFFD cannot be saved (no loss); a UTF-8 one would write U+FFFD in their place.
    size_t replaced = 0;
};

// Reads a text file for the editor, reading it once: detection as OdTextFileToStr::Load does, then
// decoding of the whole file in UTF-8 (byte-order mark skipped) or, in Shift-JIS, of the bytes before
// the first 0 byte with the undefined single bytes replaced by their stand-ins. Error 1 when the file
// cannot be read (missing, a folder, not a regular file, unreadable, too large for the memory): the
// text is then empty and `charCode` the default (or the detected code), so a vanished file opens as
// an empty document.
OdRet OdLoadTextFile(const wxString& path, CharCode defaultCode, OdLoadedText& loaded);

// Writes `text` to `path` in `code` with CR LF line ends and no byte-order mark, replacing the file
// safely (temporary file beside it, renamed over it; a symbolic link is written through). Error 1, the
// old file untouched, when `code` is neither Utf8 nor ShiftJis, when a character has no encoding in
// `code`, when the target is read-only, a folder or not writable, or when the write fails.
OdRet OdSaveTextFile(const wxString& path, const wxString& text, CharCode code);
