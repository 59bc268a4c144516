// Fuzzes the character-code scans, the decision and both decoders and encoders: the block-wise scans
// must agree with the byte-at-a-time rules, decoding must never fail or leave CR or non-characters
// behind, and whatever was decoded cleanly must encode and decode back to the same text.
#include "../tests/CharCodeReference.h"
#include "text/OdCharCode.h"
#include "text/OdTextCodec.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckDecodedText(const wxString& text)
{
    for (wxUniChar u : text) {
        const uint32_t c = u.GetValue();
        Check(c != '\r' && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF));
    }
}

void CheckCrLf(const std::string& bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r')
            Check(i + 1 < bytes.size() && bytes[i + 1] == '\n');
        if (bytes[i] == '\n')
            Check(i > 0 && bytes[i - 1] == '\r');
    }
}

void RoundTrip(const char* data, size_t size, CharCode code)
{
    wxString text;
    size_t replaced = 0;
    Check(OdDecodeText(data, size, code, text, &replaced));
    CheckDecodedText(text);

    std::string bytes;
    const bool encoded = OdEncodeText(text, code, bytes);
    // U+FFFD has no Shift-JIS code, so a lossy decode can never be saved back as Shift-JIS.
    if (code == CharCode::ShiftJis && replaced > 0) {
        Check(!encoded && bytes.empty());
        return;
    }
    Check(encoded);
    CheckCrLf(bytes);
    wxString again;
    size_t replacedAgain = 0;
    Check(OdDecodeText(bytes.data(), bytes.size(), code, again, &replacedAgain));
    Check(replacedAgain == 0);
    // A leading U+FEFF is written as a mark that the next decode skips.
    if (code == CharCode::Utf8 && !text.empty() && text[0] == wxUniChar(0xFEFF))
        text.erase(0, 1);
    Check(again == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const size_t scanned = OdScannedLength(bytes, size);
    Check(scanned <= size && std::memchr(bytes, 0, scanned) == nullptr);

    OdUndefinedBytes offsets;
    std::vector<size_t> expectedOffsets;
    const bool sjis = IsShiftJisText(bytes, scanned, offsets);
    Check(sjis == reference::IsShiftJisText(data, scanned, expectedOffsets));
    if (sjis)
        Check(offsets == expectedOffsets);
    const bool utf8 = IsUtf8Text(bytes, scanned);
    Check(utf8 == reference::IsUtf8Text(data, scanned));

    const CharCode decided = DetectCharCode(sjis, utf8, size, CharCode::ShiftJis);
    Check(decided == CharCode::Utf8 || decided == CharCode::ShiftJis || decided == CharCode::Undetermined);

    if (sjis) {
        // After the stand-ins are put in, the text is Shift-JIS with nothing left undefined.
        std::string copy(bytes, scanned);
        SubstituteUndefinedBytes(copy.data(), copy.size(), offsets);
        OdUndefinedBytes none;
        Check(IsShiftJisText(copy.data(), copy.size(), none) && none.empty());
    }

    RoundTrip(bytes, size, CharCode::Utf8);
    RoundTrip(bytes, scanned, CharCode::ShiftJis);
    return 0;
}
