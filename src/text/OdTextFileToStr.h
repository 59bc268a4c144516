#pragma once
#include "text/OdCharCode.h"
#include "util/OdRet.h"

#include <wx/string.h>

// Reads one text file into a string for a single query: insertion of a file's contents, search in
// files, showing a line of a file. Lives on the stack of the operation that uses it.
class OdTextFileToStr {
public:
    explicit OdTextFileToStr(const wxString& path);
    virtual ~OdTextFileToStr() = default;

    // Reads the file once and decodes it as the editor does (OdDecodeNoteBytes: `defaultCode` where
    // the bytes do not decide) into `fileText` with LF line ends. Error 1 when the path is missing, a
    // folder, not a regular file, unreadable or too large for the memory. Error 0 also when the bytes
    // decide no code (then `fileText` is empty and the code Undetermined); a UTF-16 or UTF-32 text is
    // decoded with the code Undetermined. `undefinedBytes` receives the Shift-JIS scan's offsets (it is
    // cleared first).
    OdRet Load(CharCode defaultCode, OdUndefinedBytes& undefinedBytes);
    // The same for bytes already read (they may be changed in place).
    OdRet Decode(char* bytes, size_t size, CharCode defaultCode, OdUndefinedBytes& undefinedBytes);

    // Exact, case-sensitive substring test on the loaded text.
    bool Contains(const wxString& text) const;
    // The n-th non-empty line (from 0) of the loaded text; false when there is none.
    bool GetLine(int n, wxString& line) const;

    const wxString& FilePath() const { return filePath; }
    const wxString& FileText() const { return fileText; }
    CharCode GetCharCode() const { return charCode; }

private:
    wxString filePath;
    wxString fileText;
    CharCode charCode = CharCode::Undetermined;
};
