#include "text/OdTextFileToStr.h"

#include "platform/OdFileRead.h"
#include "text/OdTextFile.h"
#include "util/OdLimits.h"

OdTextFileToStr::OdTextFileToStr(const wxString& path) : filePath(path) {}

OdRet OdTextFileToStr::Load(CharCode defaultCode, OdUndefinedBytes& undefinedBytes)
{
    undefinedBytes.clear();
    fileText.clear();
    OdFileBytes bytes;
    if (!OdReadWholeFile(filePath, bytes, nullptr, OdLimits::NoteBytes).Ok())
        return OdRet::Failure();
    return Decode(bytes.Data(), bytes.Size(), defaultCode, undefinedBytes);
}

OdRet OdTextFileToStr::Decode(char* bytes, size_t size, CharCode defaultCode, OdUndefinedBytes& undefinedBytes)
{
    undefinedBytes.clear();
    fileText.clear();
    charCode = CharCode::Undetermined;
    // Read as the editor reads it, undefined Shift-JIS bytes with the same stand-ins, since the text
    // may be inserted into a document.
    OdLoadedText loaded;
    if (!OdDecodeNoteBytes(bytes, size, defaultCode, loaded, undefinedBytes))
        return OdRet::Failure();
    charCode = loaded.detected;
    // Bytes that decide no code give no text; a wide text is shown whatever the default.
    if (charCode == CharCode::Undetermined && loaded.facts.loss != OdLoadLoss::WideText)
        return OdRet::Success();
    fileText = std::move(loaded.text);
    // UTF-8 as a line reader gives it: the lines joined by LF, none after the last.
    if (charCode == CharCode::Utf8 && !fileText.empty() && fileText.Last() == L'\n')
        fileText.RemoveLast();
    return OdRet::Success();
}

bool OdTextFileToStr::Contains(const wxString& text) const
{
    return fileText.find(text) != wxString::npos;
}

bool OdTextFileToStr::GetLine(int n, wxString& line) const
{
    if (n < 0)
        return false;
    const size_t length = fileText.length();
    size_t start = 0;
    int index = 0;
    while (start < length) {
        size_t end = fileText.find(L'\n', start);
        if (end == wxString::npos)
            end = length;
        if (end > start) {
            if (index == n) {
                line = fileText.substr(start, end - start);
                return true;
            }
            ++index;
        }
        start = end + 1;
    }
    return false;
}
