/*
 * Turns a note's bytes into text for the editor and writes edited text back in the format it came
 * in. OdLoadTextFile reads the file, OdDecodeNoteBytes settles the code and decodes, and overlong
 * lines are broken last, when line ends are LF. What the load learns is gathered in
 * OdLoadedText::facts: the format feeds a later OdSaveTextFile, and the loss says whether the
 * shown text still matches the file. Where several losses apply, one that cannot be accepted
 * replaces Undecodable.
 */
#include "text/OdTextFile.h"

#include "platform/OdFileRead.h"
#include "platform/OdSafeWrite.h"
#include "util/OdLimits.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

// The two codes that OdDecodeText and OdEncodeText accept; a default taken from settings may hold
// something else.
bool NamesACode(CharCode code) { return code == CharCode::Utf8 || code == CharCode::ShiftJis; }

bool StartsWithUtf8Mark(const char* bytes, size_t size)
{
    // The size test comes first so that memcmp does not read past a shorter buffer.
    return size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0;
}

// 0 bytes cannot reach the text control: they are shown as the symbol for null.
void ShowZeroCharacters(wxString& text)
{
    for (wxString::iterator it = text.begin(); it != text.end(); ++it) {
        if (*it == wxUniChar(0))
            *it = wxUniChar(0x2400);
    }
}

void ShowZeroCharacters(std::string& utf8)
{
    // Text without 0 bytes returns here without being copied.
    if (!std::memchr(utf8.data(), 0, utf8.size()))
        return;
    std::string shown;
    // Each symbol takes three bytes in place of one, so the 16 spare bytes cover eight
    // replacements before the string has to grow.
    shown.reserve(utf8.size() + 16);
    for (char c : utf8) {
        if (c == 0)
            shown += "\xE2\x90\x80";
        else
            shown += c;
    }
    utf8.swap(shown);
}

void ShowZeroCharacters(OdLoadedText& loaded)
{
    // One form is empty after a decode, and its pass does nothing.
    ShowZeroCharacters(loaded.text);
    ShowZeroCharacters(loaded.utf8);
}

// Decodes into the form asked for.
template <class Decode>
bool DecodeAs(OdTextForm form, OdLoadedText& loaded, Decode decode)
{
    // Callers pass a generic lambda, so the same call reaches the std::string or the wxString
    // overload of the decoder.
    if (form == OdTextForm::Utf8)
        return decode(loaded.utf8);
    return decode(loaded.text);
}

bool DecodeWide(const char* bytes, size_t size, OdWideCode wide, OdLoadedText& loaded, OdTextForm form)
{
    // Set before decoding; when that fails, OdDecodeNoteBytes overwrites the loss with Unreadable.
    loaded.facts.loss = OdLoadLoss::WideText;
    loaded.facts.wideCode = wide;
    if (!DecodeAs(form, loaded, [&](auto& text) { return OdDecodeWideText(bytes, size, wide, text); }))
        return false;
    ShowZeroCharacters(loaded);
    return true;
}

// Whether some line of `chars[0..length)` holds more than `maxChars` characters, `isCharStart`
// telling which units begin a character. Lines no longer in units than `maxChars` are skipped whole.
template <class Unit, class IsCharStart>
bool HasLongLine(const Unit* chars, size_t length, size_t maxChars, IsCharStart isCharStart)
{
    const Unit* end = chars + length;
    for (const Unit* line = chars; line < end;) {
        const Unit* lineEnd = std::find(line, end, Unit('\n'));
        // A line has at least as many units as characters, so this cheap test cannot miss a long
        // one. With maxChars 4, a line of two 3-byte characters has 6 units and is counted, but
        // comes to 2 and passes.
        if (static_cast<size_t>(lineEnd - line) > maxChars) {
            size_t count = 0;
            for (const Unit* at = line; at < lineEnd; ++at)
                if (isCharStart(*at) && ++count > maxChars)
                    return true;
        }
        line = lineEnd + 1;
    }
    return false;
}

// Copies the text, putting an LF before the character that would exceed maxChars. With maxChars 3,
// "abcdefg" becomes "abc\ndef\ng", while "abc" stays whole because the break waits for a fourth
// character. Units that do not begin a character are copied without counting, so a multi-unit
// character is not split.
template <class Text, class Unit, class IsCharStart>
void BreakLines(const Unit* chars, size_t length, size_t maxChars, IsCharStart isCharStart, Text& out)
{
    size_t run = 0;
    for (size_t i = 0; i < length; ++i) {
        const Unit c = chars[i];
        if (c == Unit('\n')) {
            run = 0;
        } else if (isCharStart(c)) {
            if (run == maxChars) {
                out += Unit('\n');
                run = 0;
            }
            ++run;
        }
        out += c;
    }
}

// Continuation bytes have the form 10xxxxxx: 0xE3 & 0xC0 is 0xC0, a start, while 0x81 & 0xC0 is
// 0x80, not one.
bool IsUtf8CharStart(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// A low surrogate belongs to the high one before it, so a pair counts as one character where
// wchar_t has 16 bits.
bool IsWideCharStart(wchar_t c) { return c < 0xDC00 || c > 0xDFFF; }

// A note whose lines had to be broken is held; a loss held already keeps its own message.
void BreakLongLinesOf(OdLoadedText& loaded)
{
    // Both forms are broken alike, whichever of them needed it.
    const bool utf8Broken = OdBreakLongLines(loaded.utf8, OdLimits::ShownLineChars);
    const bool textBroken = OdBreakLongLines(loaded.text, OdLimits::ShownLineChars);
    // LongLines also replaces Undecodable: that loss may be accepted for editing, and saving would
    // then write the inserted breaks into the file. lostBytes keeps its count.
    if ((utf8Broken || textBroken) && (loaded.facts.loss == OdLoadLoss::None || loaded.facts.loss == OdLoadLoss::Undecodable))
        loaded.facts.loss = OdLoadLoss::LongLines;
}

}  // namespace

bool OdBreakLongLines(std::string& utf8, size_t maxChars)
{
    // Testing for 0 first also protects the division in the reserve below.
    if (maxChars == 0 || !HasLongLine(utf8.data(), utf8.size(), maxChars, IsUtf8CharStart))
        return false;
    std::string out;
    out.reserve(utf8.size() + utf8.size() / maxChars + 1);
    BreakLines(utf8.data(), utf8.size(), maxChars, IsUtf8CharStart, out);
    utf8.swap(out);
    return true;
}

bool OdBreakLongLines(wxString& text, size_t maxChars)
{
    // This pointer refers to the string's own buffer, so `text` may be assigned only once `out` is
    // complete.
    const wchar_t* chars = text.wx_str();
    if (maxChars == 0 || !HasLongLine(chars, text.length(), maxChars, IsWideCharStart))
        return false;
    std::wstring out;
    out.reserve(text.length() + text.length() / maxChars + 1);
    BreakLines(chars, text.length(), maxChars, IsWideCharStart, out);
    text = wxString(out);
    return true;
}

OdLineEnd OdFirstLineEnd(const char* bytes, size_t size)
{
    const char* end = bytes + size;
    const char* brk = std::find_if(bytes, end, [](char c) { return c == '\r' || c == '\n'; });
    if (brk == end)
        return OdLineEnd::CrLf;
    if (*brk == '\n')
        return OdLineEnd::Lf;
    // A CR as the very last byte has no successor to look at and counts as a lone CR.
    return brk + 1 < end && brk[1] == '\n' ? OdLineEnd::CrLf : OdLineEnd::Cr;
}

bool OdDecodeNoteBytes(char* bytes, size_t size, CharCode defaultCode, OdLoadedText& loaded,
                       OdUndefinedBytes& undefinedBytes, OdTextForm form)
{
    loaded = OdLoadedText();
    undefinedBytes.clear();

    // Wide marks are tested before the search for 0 bytes, since plain Latin text in UTF-16 is
    // full of them and would be taken for binary data.
    const OdWideCode wide = OdWideCodeOf(bytes, size);
    if (wide != OdWideCode::None) {
        if (DecodeWide(bytes, size, wide, loaded, form))
            return true;
        loaded.facts.loss = OdLoadLoss::Unreadable;
        loaded.facts.readError = ENOMEM;
        return false;
    }

    // The scans stop at a 0 byte; in a file that holds some, they read each one as a line break, so
    // that the text around it still decides the code.
    const bool hasZero = std::memchr(bytes, 0, size) != nullptr;
    std::string zeroFree;
    const char* scanned = bytes;
    if (hasZero) {
        zeroFree.assign(bytes, size);
        // One byte replaces one byte, so the offsets the scan puts in undefinedBytes also fit the
        // original buffer.
        std::replace(zeroFree.begin(), zeroFree.end(), '\0', '\n');
        scanned = zeroFree.data();
    }
    const bool isShiftJis = IsShiftJisText(scanned, size, undefinedBytes);
    const bool isUtf8 = IsUtf8Text(scanned, size);
    const bool utf8Mark = StartsWithUtf8Mark(bytes, size);
    // The mark passes both scans, so without this an ambiguous text would take the default against it.
    loaded.detected = utf8Mark ? CharCode::Utf8 : DetectCharCode(isShiftJis, isUtf8, size, defaultCode);
    // `detected` stays Undetermined when the default steps in, which lets a caller tell a decided
    // code from an assumed one.
    const CharCode code = loaded.detected != CharCode::Undetermined ? loaded.detected : defaultCode;
    // Success with empty text and an Undetermined format code; callers must check the code before
    // using the text.
    if (!NamesACode(code))
        return true;

    OdTextFormat& format = loaded.facts.format;
    format.code = code;
    // Read from the raw bytes because decoding folds line ends to LF. In a file with mixed ends
    // the first one decides, and a save in this format writes them all that way.
    format.lineEnd = OdFirstLineEnd(bytes, size);
    format.byteOrderMark = utf8Mark;

    OdDecodeLoss decodeLoss;
    size_t standIns = 0;
    bool decoded;
    if (code == CharCode::ShiftJis) {
        // Where the scan stopped early (Shift-JIS only by the default), undefined bytes after that
        // point are not listed and decode as U+FFFD.
        SubstituteUndefinedBytes(bytes, size, undefinedBytes);
        standIns = undefinedBytes.size();
    }
    decoded = DecodeAs(form, loaded, [&](auto& text) { return OdDecodeText(bytes, size, code, text, &decodeLoss); });
    if (!decoded) {
        loaded.facts.loss = OdLoadLoss::Unreadable;
        loaded.facts.readError = ENOMEM;
        return false;
    }
    loaded.facts.lostBytes = decodeLoss.bytes + standIns;
    // 0 bytes take precedence over undecodable ones, so such a text cannot be accepted for
    // editing; lostBytes still tells of the others.
    if (hasZero) {
        ShowZeroCharacters(loaded);
        loaded.facts.loss = OdLoadLoss::ZeroBytes;
    } else if (loaded.facts.lostBytes > 0) {
        loaded.facts.loss = OdLoadLoss::Undecodable;
    }
    return true;
}

OdRet OdLoadTextFile(const wxString& path, CharCode defaultCode, OdLoadedText& loaded, OdTextForm form)
{
    OdFileBytes bytes;
    int failure = 0;
    if (!OdReadWholeFile(path, bytes, &failure, OdLimits::NoteBytes).Ok()) {
        // Clears whatever an earlier load left in the caller's object.
        loaded = OdLoadedText();
        loaded.facts.format.code = NamesACode(defaultCode) ? defaultCode : CharCode::Undetermined;
        // With nothing at the path the loss stays None although the call fails, so callers must
        // look at the loss to tell a new note from an unreadable one.
        if (failure != ENOENT && failure != ENOTDIR) {
            loaded.facts.loss = failure == EFBIG ? OdLoadLoss::TooLarge : OdLoadLoss::Unreadable;
            loaded.facts.readError = failure;
        }
        return OdRet::Failure();
    }
    OdUndefinedBytes undefinedBytes;
    if (!OdDecodeNoteBytes(bytes.Data(), bytes.Size(), defaultCode, loaded, undefinedBytes, form)) {
        // The text did not fit: the code is still the one a new note would get.
        loaded.facts.format.code = NamesACode(defaultCode) ? defaultCode : CharCode::Undetermined;
        return OdRet::Failure();
    }
    BreakLongLinesOf(loaded);
    return OdRet::Success();
}

long OdLineNumberAt(const wxString& text, size_t position)
{
    const wchar_t* chars = text.wx_str();
    const size_t length = text.length();
    const size_t end = std::min(position, length);
    long line = 1;
    for (size_t i = 0; i < end; ++i) {
        // A CR LF ends its line at the LF.
        if (chars[i] == L'\n' || (chars[i] == L'\r' && (i + 1 >= length || chars[i + 1] != L'\n')))
            ++line;
    }
    return line;
}

OdRet OdSaveTextFile(const wxString& path, const wxString& text, const OdTextFormat& format,
                     OdUnsavableChar* unsavable)
{
    if (unsavable)
        *unsavable = OdUnsavableChar();
    std::string bytes;
    size_t unencodableAt = wxString::npos;
    // Encoding finishes in memory before the file is touched, so a character without an encoding
    // leaves the old file as it was.
    if (!OdEncodeText(text, format.code, bytes, format.lineEnd, &unencodableAt)) {
        // npos is the largest size_t, so this test also rules out failures that no character
        // caused.
        if (unsavable && unencodableAt < text.length()) {
            unsavable->position = unencodableAt;
            unsavable->line = OdLineNumberAt(text, unencodableAt);
            unsavable->character = text[unencodableAt];
        }
        return OdRet::Failure();
    }
    // The encoder writes no mark of its own, so one found on load is put back here.
    if (format.byteOrderMark && format.code == CharCode::Utf8)
        bytes.insert(0, "\xEF\xBB\xBF", 3);
    return OdSafeWriteFile(path, bytes);
}
