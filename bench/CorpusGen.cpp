/*
 * Builds pseudo-random note-like text that fills a requested number of bytes, then keeps it in
 * memory or in temporary files for the benchmarks. Random draws pick words for a line, the line's
 * encoded length is counted before any encoding, and lines are collected as wide text until a
 * block is encoded in one call. The size arithmetic therefore rests on the predicted lengths
 * agreeing with what the encoder writes. The two caches sit on top of this, the file cache taking
 * its bytes from the memory cache.
 */
#include "CorpusGen.h"

#include "text/OdTextCodec.h"

#include <wx/filename.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace corpus {

namespace {

// splitmix64: tiny, fast and the same on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    // The state only steps by an odd constant, wrapping at 64 bits, so it passes through every
    // 64-bit value before repeating. The shifts and multiplications scatter neighbouring states,
    // which matters because the seeds of the kinds differ only by 1 or 2.
    uint64_t Next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1; n must not be 0.
    size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }

private:
    uint64_t state;
};

// Words as they occur in notes. All of them encode in code page 932 and come back unchanged.
const wchar_t* const kJapaneseWords[] = {
    L"会議", L"議事録", L"予定", L"確認", L"連絡", L"資料", L"作成", L"修正", L"対応", L"完了",
    L"東京", L"大阪", L"名古屋", L"髙橋", L"山﨑", L"株式会社", L"㈱", L"①", L"②", L"③",
    L"について", L"します", L"しました", L"ください", L"お願い", L"です", L"ます", L"から", L"まで", L"など",
    L"の", L"は", L"が", L"を", L"に", L"で", L"と", L"も", L"や", L"へ",
    L"プロジェクト", L"メモ", L"テスト", L"サーバー", L"データ", L"ファイル", L"フォルダ", L"メール", L"リリース", L"バグ",
    L"ｶﾀｶﾅ", L"ﾒﾓ", L"ﾃｽﾄ", L"１２３", L"ＡＢＣ", L"～", L"＼", L"・", L"※", L"→",
    L"今日", L"明日", L"来週", L"月曜日", L"午前", L"午後", L"時間", L"担当", L"仕様", L"設計",
    L"実装", L"検討", L"問題", L"課題", L"結果", L"報告", L"変更", L"追加", L"削除", L"更新",
};
// Characters below 0x80 only, so each takes one byte in either code. The list's length and order
// feed the draws: adding a word changes the generated text.
const wchar_t* const kAsciiWords[] = {
    L"the", L"note", L"meeting", L"todo", L"server", L"build", L"test", L"release", L"fix", L"and",
    L"of", L"to", L"in", L"for", L"with", L"on", L"version", L"2024-05-17", L"10:30", L"http://example.com/a",
    L"README.md", L"C:\\notes", L"~/notes", L"#42", L"(draft)", L"[ok]", L"x = y + 1;", L"TODO:", L"-", L"*",
};

// Bytes a character takes in the corpus's code.
size_t EncodedLength(wchar_t c, Kind kind)
{
    // Half-width katakana take one byte here but three in UTF-8: "ｶﾀｶﾅ" is 4 bytes against 12.
    if (kind == Kind::JapaneseShiftJis)
        return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2;
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// One line of text (without its line end).
void AppendLine(Rng& rng, Kind kind, wxString& line)
{
    // 3 to 20 pieces.
    const size_t words = 3 + rng.Below(18);
    for (size_t w = 0; w < words; ++w) {
        if (kind == Kind::Ascii) {
            if (w > 0)
                line += L' ';
            line += kAsciiWords[rng.Below(std::size(kAsciiWords))];
            continue;
        }
        // Of ten draws, 0 to 7 give a Japanese word with no space around it, 8 an ASCII word
        // between spaces, 9 a punctuation mark.
        const size_t pick = rng.Below(10);
        if (pick < 8) {
            line += kJapaneseWords[rng.Below(std::size(kJapaneseWords))];
        } else if (pick == 8) {
            line += L' ';
            line += kAsciiWords[rng.Below(std::size(kAsciiWords))];
            line += L' ';
        } else {
            line += rng.Below(2) ? L"、" : L"。";
        }
    }
    if (kind != Kind::Ascii && rng.Below(4) == 0)
        line.insert(0, rng.Below(2) ? L"\t" : L"　");
}

std::string Encode(const wxString& text, Kind kind)
{
    std::string bytes;
    OdEncodeText(text, kind == Kind::JapaneseShiftJis ? CharCode::ShiftJis : CharCode::Utf8, bytes);
    return bytes;
}

}  // namespace

const char* Name(Kind kind)
{
    switch (kind) {
    case Kind::JapaneseUtf8: return "JapaneseUtf8";
    case Kind::JapaneseShiftJis: return "JapaneseShiftJis";
    case Kind::Ascii: return "Ascii";
    }
    return "?";
}

std::string Generate(Kind kind, size_t size, uint64_t seed)
{
    // The kind's enum value is part of the seed, so reordering the enumerators changes the
    // corpora.
    Rng rng(seed * 0x100000001B3ull + static_cast<uint64_t>(kind));
    std::string out;
    out.reserve(size);
    wxString block, line;
    size_t blockBytes = 0;
    // Lines are gathered in blocks and each block is encoded in one call (line ends become CR LF).
    for (;;) {
        line.clear();
        AppendLine(rng, kind, line);
        // Starts at 2 for the CR LF that the single L'\n' becomes when encoded.
        size_t lineBytes = 2;
        for (wxUniChar c : line)
            lineBytes += EncodedLength(static_cast<wchar_t>(c.GetValue()), kind);
        const bool fits = out.size() + blockBytes + lineBytes <= size;
        if (fits) {
            block += line;
            block += L'\n';
            blockBytes += lineBytes;
        }
        // Past 1 MiB the block is flushed to bound the wide text held; the last flush comes when a
        // line no longer fits. Its bytes then count through out.size(), so blockBytes restarts at
        // 0.
        if (!fits || blockBytes > (1u << 20)) {
            out += Encode(block, kind);
            block.clear();
            blockBytes = 0;
        }
        if (!fits)
            break;
    }
    // Fill the rest with a line cut short, character by character.
    size_t left = size - out.size();
    wxString tail;
    while (left > 0) {
        line.clear();
        AppendLine(rng, kind, line);
        for (wxUniChar c : line) {
            const size_t n = EncodedLength(static_cast<wchar_t>(c.GetValue()), kind);
            if (n > left)
                break;
            tail += c;
            left -= n;
        }
        // One or two bytes may be too few for the next character, so dots fill them and end the
        // loop. With 7 bytes left in UTF-8, "会議" takes 6 and one dot follows. With 3 or more left,
        // a line's first character fits, so each pass makes progress.
        if (left > 0 && left < 3) {
            tail += wxString(left, '.');
            left = 0;
        }
    }
    out += Encode(tail, kind);
    return out;
}

const std::string& Cached(Kind kind, size_t size)
{
    // Map nodes stay put on insertion, so references handed out earlier remain valid.
    static std::map<std::pair<Kind, size_t>, std::string> cache;
    auto key = std::make_pair(kind, size);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, Generate(kind, size)).first;
    return it->second;
}

namespace {

struct TempFiles {
    std::map<std::pair<Kind, size_t>, std::string> paths;
    // Runs at normal program exit, when the static in CachedFile is destroyed.
    ~TempFiles()
    {
        for (auto& entry : paths)
            std::remove(entry.second.c_str());
    }
};

}  // namespace

const std::string& CachedFile(Kind kind, size_t size)
{
    static TempFiles files;
    auto key = std::make_pair(kind, size);
    auto it = files.paths.find(key);
    if (it != files.paths.end())
        return it->second;
    // This call also creates the empty file, which reserves the name; the "wb" open below then
    // fills it.
    std::string path = (wxFileName::CreateTempFileName("ondrel-corpus-")).utf8_string();
    const std::string& bytes = Cached(kind, size);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return files.paths.emplace(key, path).first->second;
}

}  // namespace corpus
