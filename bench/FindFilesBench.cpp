// Searching a generated root of 20,000 notes (Shift-JIS and UTF-8 Japanese, some English) in 2,000
// folders for a word that few of them hold, warm cache, against `grep -rlF` over the same tree in
// the same run. Each search is the --find-in-files command's road: collecting as the tree lists while
// workers test the notes of the folders already listed. Before timing, the engine's answers are
// checked against decoding every note (the plain algorithm); a difference fails the benchmark.
//   ./ondrel_bench --benchmark_filter=Find
#include "CorpusGen.h"

#include "find/OdFindEngine.h"
#include "settings/OdSettings.h"
#include "text/OdTextCodec.h"
#include "text/OdTextFileToStr.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

constexpr int kTopFolders = 50;
constexpr int kSubFolders = 39;   // 50 + 50 * 39 = 2,000 folders
constexpr int kNotesPerFolder = 10;

struct Keyword {
    const char* label;
    const wchar_t* word;
};
const Keyword kKeywords[] = {{"ascii", L"deadline"}, {"japanese", L"締切日"}};

class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t Below(uint64_t n)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return (state >> 33) % n;
    }

private:
    uint64_t state;
};

// The tree, written once per run and removed at exit. One note in 100 holds each keyword, in the
// note's own code.
class NoteTree {
public:
    static NoteTree& Get()
    {
        static NoteTree tree;
        return tree;
    }
    const wxString& Root() const { return root; }
    const OdSettings& Settings() const { return *settings; }
    size_t Notes() const { return notes; }

private:
    NoteTree() : settings(OdSettings::Defaults())
    {
        std::string base = wxFileName::GetTempDir().utf8_string() + "/ondrel-find-bench-XXXXXX";
        if (!mkdtemp(base.data()))
            return;
        root = wxString::FromUTF8(base);
        Rng rng(19);
        int folderIndex = 0;
        for (int top = 0; top < kTopFolders; ++top) {
            const std::string topPath = base + "/folder" + std::to_string(top);
            std::filesystem::create_directory(topPath);
            WriteNotes(topPath, folderIndex++, rng);
            for (int sub = 0; sub < kSubFolders; ++sub) {
                const std::string subPath = topPath + "/sub" + std::to_string(sub);
                std::filesystem::create_directory(subPath);
                WriteNotes(subPath, folderIndex++, rng);
            }
        }
    }
    ~NoteTree()
    {
        if (!root.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(root.utf8_string(), ignored);
        }
    }

    void WriteNotes(const std::string& folder, int folderIndex, Rng& rng)
    {
        for (int n = 0; n < kNotesPerFolder; ++n) {
            const uint64_t pick = rng.Below(20);
            const corpus::Kind kind = pick < 9 ? corpus::Kind::JapaneseUtf8
                                    : pick < 18 ? corpus::Kind::JapaneseShiftJis
                                                : corpus::Kind::Ascii;
            const size_t size = 300 + rng.Below(6000);
            std::string bytes = corpus::Generate(kind, size, static_cast<uint64_t>(folderIndex * 100 + n + 1));
            for (const Keyword& keyword : kKeywords) {
                if (rng.Below(100) != 0)
                    continue;
                std::string encoded;
                OdEncodeText(keyword.word, kind == corpus::Kind::JapaneseShiftJis ? CharCode::ShiftJis : CharCode::Utf8,
                             encoded);
                // At a line start, so that no multibyte character is cut.
                size_t at = bytes.find("\r\n", bytes.size() / 2);
                at = at == std::string::npos ? 0 : at + 2;
                bytes.insert(at, encoded + " ");
            }
            std::ofstream(folder + "/note" + std::to_string(n) + ".txt", std::ios::binary) << bytes;
            ++notes;
        }
    }

    wxString root;
    std::unique_ptr<OdSettings> settings;
    size_t notes = 0;
};

std::vector<wxString> EngineSearch(const wxString& word, unsigned workers)
{
    const NoteTree& tree = NoteTree::Get();
    std::vector<OdFindItem> items;
    const std::vector<size_t> found =
        OdFindOnDisk(tree.Root(), true, tree.Settings(), OdMakeFindPasses(word, false, true), items, workers);
    std::vector<wxString> paths;
    for (size_t index : found)
        paths.push_back(items[index].path);
    return paths;
}

// The plain algorithm: every note decoded with the detection and its text searched.
std::vector<wxString> DecodeEverySearch(const wxString& word)
{
    const NoteTree& tree = NoteTree::Get();
    std::vector<OdFindItem> items;
    OdCollectFromDisk(tree.Root(), true, tree.Settings(), items);
    std::vector<wxString> paths;
    for (const OdFindItem& item : items) {
        if (item.isFolder)
            continue;
        OdTextFileToStr text(item.path);
        OdUndefinedBytes undefinedBytes;
        if (text.Load(CharCode::Utf8, undefinedBytes).Ok() && text.Contains(word))
            paths.push_back(item.path);
    }
    return paths;
}

const Keyword& KeywordOf(const benchmark::State& state) { return kKeywords[state.range(0)]; }

// Checked once per keyword before any timing.
bool AnswersAgree(const Keyword& keyword, size_t& hits)
{
    const std::vector<wxString> expected = DecodeEverySearch(keyword.word);
    hits = expected.size();
    return !expected.empty() && EngineSearch(keyword.word, 0) == expected && EngineSearch(keyword.word, 1) == expected;
}

void Label(benchmark::State& state, size_t hits)
{
    state.SetLabel(std::string(KeywordOf(state).label) + ", " + std::to_string(NoteTree::Get().Notes()) + " notes, " +
                   std::to_string(hits) + " hits");
}

void BM_FindInFiles(benchmark::State& state)
{
    const Keyword& keyword = KeywordOf(state);
    size_t hits = 0;
    if (NoteTree::Get().Root().empty() || !AnswersAgree(keyword, hits)) {
        state.SkipWithError("the engine's answers differ from decoding every note");
        return;
    }
    const unsigned workers = static_cast<unsigned>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(EngineSearch(keyword.word, workers));
    Label(state, hits);
    state.counters["workers"] = workers;
}

void BM_FindInFilesDecodeEvery(benchmark::State& state)
{
    const Keyword& keyword = KeywordOf(state);
    size_t hits = 0;
    for (auto _ : state)
        hits = DecodeEverySearch(keyword.word).size();
    Label(state, hits);
}

// grep needs the word in both codes to find the same notes.
void BM_GrepRlF(benchmark::State& state)
{
    const Keyword& keyword = KeywordOf(state);
    std::string utf8, cp932;
    OdEncodeText(keyword.word, CharCode::Utf8, utf8);
    OdEncodeText(keyword.word, CharCode::ShiftJis, cp932);
    std::string command = "LC_ALL=C grep -rlF -e '" + utf8 + "'";
    if (cp932 != utf8)
        command += " -e $'" + [&] {
            std::string escaped;
            char hex[8];
            for (unsigned char c : cp932) {
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                escaped += hex;
            }
            return escaped;
        }() + "'";
    command = "bash -c \"" + command + " '" + NoteTree::Get().Root().utf8_string() + "' | wc -l > /dev/null\"";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("grep failed");
            return;
        }
    }
    state.SetLabel(std::string(keyword.label) + ", " + std::to_string(NoteTree::Get().Notes()) + " notes");
}

}  // namespace

BENCHMARK(BM_FindInFiles)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"keyword", "workers"})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindInFilesDecodeEvery)->Arg(0)->Arg(1)->ArgName("keyword")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrepRlF)->Arg(0)->Arg(1)->ArgName("keyword")->UseRealTime()->Unit(benchmark::kMillisecond);
