#include "text/OdTextFile.h"

#include "platform/OdFileRead.h"
#include "platform/OdSafeWrite.h"
#include "text/OdTextCodec.h"

#include <string>

namespace {

bool NamesACode(CharCode code) { return code == CharCode::Utf8 || code == CharCode::ShiftJis; }

}  // namespace

OdRet OdLoadTextFile(const wxString& path, CharCode defaultCode, OdLoadedText& loaded)
{
    loaded.text.clear();
    loaded.replaced = 0;
    OdFileBytes bytes;
    if (!OdReadWholeFile(path, bytes).Ok()) {
        loaded.charCode = NamesACode(defaultCode) ? defaultCode : CharCode::Undetermined;
        return OdRet::Failure();
    }

    OdUndefinedBytes undefinedBytes;
    const size_t scanned = OdScannedLength(bytes.Data(), bytes.Size());
    const bool isShiftJis = IsShiftJisText(bytes.Data(), scanned, undefinedBytes);
    const bool isUtf8 = IsUtf8Text(bytes.Data(), scanned);
    CharCode code = DetectCharCode(isShiftJis, isUtf8, bytes.Size(), defaultCode);
    if (code == CharCode::Undetermined)
        code = defaultCode;
    if (!NamesACode(code)) {
        loaded.charCode = CharCode::Undetermined;
        return OdRet::Success();
    }

    loaded.charCode = code;
    bool decoded;
    if (code == CharCode::Utf8) {
        decoded = OdDecodeText(bytes.Data(), bytes.Size(), CharCode::Utf8, loaded.text, &loaded.replaced);
    } else {
        // Where the scan stopped early (Shift-JIS only by the default), undefined bytes after that
        // point are not listed and decode as U+FFFD.
        SubstituteUndefinedBytes(bytes.Data(), scanned, undefinedBytes);
        decoded = OdDecodeText(bytes.Data(), scanned, CharCode::ShiftJis, loaded.text, &loaded.replaced);
    }
    return decoded ? OdRet::Success() : OdRet::Failure();
}

OdRet OdSaveTextFile(const wxString& path, const wxString& text, CharCode code)
{
    std::string bytes;
    if (!OdEncodeText(text, code, bytes))
        return OdRet::Failure();
    return OdSafeWriteFile(path, bytes);
}
