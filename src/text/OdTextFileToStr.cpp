#include "text/OdTextFileToStr.h"

#include "platform/OdFileRead.h"
#include "text/OdTextCodec.h"

OdTextFileToStr::OdTextFileToStr(const wxString& path) : filePath(path) {}

OdRet OdTextFileToStr::Load(CharCode defaultCode, OdUndefinedBytes& undefinedBytes)
{
    undefinedBytes.clear();
    fileText.clear();
    OdFileBytes bytes;
    if (!OdReadWholeFile(filePath, bytes).Ok())
        return OdRet::Failure();

    const size_t scanned = OdScannedLength(bytes.Data(), bytes.Size());
    const bool isShiftJis = IsShiftJisText(bytes.Data(), scanned, undefinedBytes);
    const bool isUtf8 = IsUtf8Text(bytes.Data(), scanned);
    charCode = DetectCharCode(isShiftJis, isUtf8, bytes.Size(), defaultCode);

    bool decoded = true;
    if (charCode == CharCode::Utf8) {
        // The whole file, as a line reader gives it: the lines joined by LF, none after the last.
        decoded = OdDecodeText(bytes.Data(), bytes.Size(), CharCode::Utf8, fileText);
        if (!fileText.empty() && fileText.Last() == L'\n')
            fileText.RemoveLast();
    } else if (charCode == CharCode::ShiftJis) {
        // Up to the first 0 byte. The undefined bytes get the same stand-ins as in the editor, since
        // code page 932 cannot decode them and the text may be inserted into a document.
        SubstituteUndefinedBytes(bytes.Data(), scanned, undefinedBytes);
        decoded = OdDecodeText(bytes.Data(), scanned, CharCode::ShiftJis, fileText);
    }
    return decoded ? OdRet::Success() : OdRet::Failure();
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
