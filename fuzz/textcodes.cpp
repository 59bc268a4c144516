// Fuzzes the character-code scans, the decision, the decoders and encoders and the note loader: the
// block-wise scans must agree with the byte-at-a-time rules, decoding must never fail or leave CR or
// non-characters behind, the UTF-8 form must be the wide form's text, whatever was decoded cleanly must encode and decode back to the same text,
// and a note is offered for saving only when it was read losslessly: then its save, in the format it
// was read with, gives back its bytes (UTF-8) or its text (code page 932, where several codes name one
// character).
#include "../tests/CharCodeReference.h"
#include "text/OdCharCode.h"
#include "text/OdTextCodec.h"
#include "text/OdTextFile.h"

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
    OdDecodeLoss loss;
    Check(OdDecodeText(data, size, code, text, &loss));
    CheckDecodedText(text);
    Check((loss.characters == 0) == (loss.bytes == 0) && loss.bytes <= size);
    // The UTF-8 form, which takes well-formed UTF-8 as it is, says the same.
    std::string utf8;
    OdDecodeLoss utf8Loss;
    Check(OdDecodeText(data, size, code, utf8, &utf8Loss));
    const wxScopedCharBuffer wideInUtf8 = text.utf8_str();
    Check(utf8 == std::string(wideInUtf8.data(), wideInUtf8.length()));
    Check(utf8Loss.characters == loss.characters && utf8Loss.bytes == loss.bytes);
    // A lossy decode is never written back: the loader reports it (below) and the editor holds it.
    if (loss.characters > 0)
        return;

    std::string bytes;
    Check(OdEncodeText(text, code, bytes));
    CheckCrLf(bytes);
    wxString again;
    OdDecodeLoss lossAgain;
    Check(OdDecodeText(bytes.data(), bytes.size(), code, again, &lossAgain));
    Check(lossAgain.characters == 0);
    // A leading U+FEFF is written as a mark that the next decode skips.
    if (code == CharCode::Utf8 && !text.empty() && text[0] == wxUniChar(0xFEFF))
        text.erase(0, 1);
    Check(again == text);
}

// Every line end of the bytes written as `lineEnd`: what a lossless UTF-8 note saves back to.
std::string WithLineEnds(const char* data, size_t size, OdLineEnd lineEnd)
{
    const char* end = lineEnd == OdLineEnd::Lf ? "\n" : lineEnd == OdLineEnd::Cr ? "\r" : "\r\n";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\r' || data[i] == '\n') {
            out += end;
            if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
                ++i;
        } else {
            out += data[i];
        }
    }
    return out;
}

void LoadAndSave(const char* data, size_t size, CharCode defaultCode)
{
    std::string copy(data, size);
    OdLoadedText loaded;
    OdUndefinedBytes offsets;
    Check(OdDecodeNoteBytes(copy.data(), copy.size(), defaultCode, loaded, offsets));
    CheckDecodedText(loaded.text);
    const OdLoadFacts& facts = loaded.facts;
    const bool hasZero = std::memchr(data, 0, size) != nullptr;
    const bool wide = OdWideCodeOf(data, size) != OdWideCode::None;
    Check(wide == (facts.loss == OdLoadLoss::WideText));
    if (!wide)
        Check(hasZero == (facts.loss == OdLoadLoss::ZeroBytes));
    Check((facts.loss == OdLoadLoss::Undecodable) == (!wide && !hasZero && facts.lostBytes > 0));
    Check(loaded.text.find(wxUniChar(0)) == wxString::npos);
    if (facts.loss != OdLoadLoss::None)
        return;

    // Lossless: the save in the remembered format succeeds and reads back as the same note.
    std::string saved;
    Check(OdEncodeText(loaded.text, facts.format.code, saved, facts.format.lineEnd));
    if (facts.format.byteOrderMark)
        saved.insert(0, "\xEF\xBB\xBF");
    if (facts.format.code == CharCode::Utf8)
        Check(saved == WithLineEnds(data, size, facts.format.lineEnd));
    OdLoadedText again;
    Check(OdDecodeNoteBytes(saved.data(), saved.size(), facts.format.code, again, offsets));
    Check(again.facts.loss == OdLoadLoss::None && again.text == loaded.text);
    Check(again.facts.format.code == facts.format.code && again.facts.format.byteOrderMark == facts.format.byteOrderMark);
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
    LoadAndSave(bytes, size, CharCode::Utf8);
    LoadAndSave(bytes, size, CharCode::ShiftJis);
    return 0;
}
