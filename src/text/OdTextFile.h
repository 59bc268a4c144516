#pragma once
#include "text/OdCharCode.h"
#include "text/OdTextCodec.h"
#include "util/OdRet.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The file side of the plain-text editor's open and save.

// How a note is written back: its code, its line end, and whether it starts with a UTF-8 byte-order
// mark. Kept from the load to every save, so that a save changes only what was typed.
struct OdTextFormat {
    CharCode code = CharCode::Undetermined;
    OdLineEnd lineEnd = OdLineEnd::CrLf;
    bool byteOrderMark = false;   // UTF-8 only
};

// Why a loaded text may not be written over its file as it is.
enum class OdLoadLoss : uint8_t {
    None,          // the text is the file's: it may be edited and saved
    Undecodable,   // byte sequences the code does not define, shown as U+FFFD or a stand-in: a save
                   // would write those in their place
    ZeroBytes,     // 0 bytes (binary data), shown as U+2400: never written back
    WideText,      // UTF-16 or UTF-32, shown decoded: never written back
    Unreadable,    // the file exists but could not be read: nothing is shown and nothing written
    TooLarge,      // the file is larger than a note may be: it is not read, nothing is shown or written
    LongLines,     // lines too long for the view are shown broken into pieces: never written back
};

// What a load found besides the text; kept with the document until the next load.
struct OdLoadFacts {
    OdTextFormat format;
    OdLoadLoss loss = OdLoadLoss::None;
    // Undecodable: how many bytes are not shown as themselves.
    size_t lostBytes = 0;
    // WideText: which code.
    OdWideCode wideCode = OdWideCode::None;
    // Unreadable: the system's error number of the failed read.
    int readError = 0;

    // A loss the user may still accept in order to edit the note.
    bool IsAcceptableLoss() const { return loss == OdLoadLoss::Undecodable; }
};

// The form a loaded text is wanted in.
enum class OdTextForm : uint8_t {
    Wide,   // `text`
    Utf8,   // `utf8`: a big note is never held as wide characters on its way to the editor
};

struct OdLoadedText {
    // The text for the control, line ends as LF only, in the form asked for; the other stays empty.
    wxString text;
    std::string utf8;
    // `format.code` is the code the file was read in (the editor's `loadedCharCode`): the decided one,
    // or the default where the bytes do not decide or the file cannot be read. Undetermined when the
    // default names neither code and the bytes decide nothing (nothing was decoded; the editor keeps
    // what it shows), and for wide texts.
    OdLoadFacts facts;
    // What the bytes alone decided: Undetermined where they did not (the default was taken).
    CharCode detected = CharCode::Undetermined;
};

// The line end of the first line break in the bytes; CR LF when there is none.
OdLineEnd OdFirstLineEnd(const char* bytes, size_t size);

// Decodes a whole file's bytes as a note: a UTF-8 byte-order mark decides UTF-8, a UTF-16 or UTF-32 one
// decides that code; otherwise the scans decide (0 bytes take part as line breaks), `defaultCode` where
// they do not. Undefined Shift-JIS single bytes get their stand-ins (the buffer is changed in place); 0
// bytes are shown as U+2400. `undefinedBytes` receives the Shift-JIS scan's offsets. False, with an empty text and the loss
// Unreadable, when the decoded text does not fit in the memory.
bool OdDecodeNoteBytes(char* bytes, size_t size, CharCode defaultCode, OdLoadedText& loaded,
                       OdUndefinedBytes& undefinedBytes, OdTextForm form = OdTextForm::Wide);

// Reads a text file for the editor, reading it once and decoding it with OdDecodeNoteBytes; lines
// longer than OdLimits::ShownLineChars characters are broken into pieces of that length (the loss
// LongLines, unless the text is held for another reason already). Error 1
// when the file cannot be read: the text is then empty and the code the default; a missing path
// (nothing there, so a new note may be written) has no loss, a file above OdLimits::NoteBytes (not
// read at all) the loss TooLarge, any other failure (a folder, no permission, an I/O error, too large
// for the memory) the loss Unreadable.
OdRet OdLoadTextFile(const wxString& path, CharCode defaultCode, OdLoadedText& loaded,
                     OdTextForm form = OdTextForm::Wide);

// The first character a save could not encode, and where it is.
struct OdUnsavableChar {
    size_t position = wxString::npos;   // in the text; npos when the failure was not a character's
    long line = 0;                      // from 1
    wxUniChar character;
};

// The line (from 1) of a position in a text; CR LF, a lone CR and LF each end a line.
long OdLineNumberAt(const wxString& text, size_t position);

// Breaks every line (ended by LF) longer than `maxChars` characters into pieces of `maxChars`
// characters; false, the text untouched, when no line is that long.
bool OdBreakLongLines(std::string& utf8, size_t maxChars);
bool OdBreakLongLines(wxString& text, size_t maxChars);

// Writes `text` to `path` in the format (code, line end, byte-order mark), replacing the file safely
// (temporary file beside it, renamed over it; a symbolic link is written through). Error 1, the old
// file untouched, when the code is neither Utf8 nor ShiftJis, when a character has no encoding in the
// code (then `unsavable`, optional, names it), when the target is read-only, a folder or not
// writable, or when the write fails.
OdRet OdSaveTextFile(const wxString& path, const wxString& text, const OdTextFormat& format,
                     OdUnsavableChar* unsavable = nullptr);
