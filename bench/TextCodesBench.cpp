// Detection, decoding and loading of text files over 64 MiB generated corpora. The iconv and
// whole-file read baselines show how close the full road comes to the work it cannot avoid.
//
// Memory that a process touches for the first time costs a page fault per 4 KiB page; where that is
// expensive (some virtual machines) it dominates anything that allocates hundreds of MiB. So the
// decoding benchmarks reuse their output buffers (the work of decoding alone), while the whole-file
// read and the loads allocate afresh on every iteration, as the program does.
#include "CorpusGen.h"

#include "platform/OdFileRead.h"
#include "platform/OdIconv.h"
#include "text/OdCharCode.h"
#include "text/OdTextCodec.h"
#include "text/OdTextFile.h"
#include "text/OdTextFileToStr.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr size_t kCorpusSize = size_t(64) << 20;

corpus::Kind KindOf(const benchmark::State& state) { return static_cast<corpus::Kind>(state.range(0)); }

CharCode CodeOf(corpus::Kind kind)
{
    return kind == corpus::Kind::JapaneseShiftJis ? CharCode::ShiftJis : CharCode::Utf8;
}

void Setup(benchmark::State& state, size_t bytes)
{
    state.SetLabel(corpus::Name(KindOf(state)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Both scans, as the decision runs them.
void BM_DetectBothScans(benchmark::State& state)
{
    const std::string& bytes = corpus::Cached(KindOf(state), kCorpusSize);
    OdUndefinedBytes offsets;
    for (auto _ : state) {
        offsets.clear();
        const size_t n = OdScannedLength(bytes.data(), bytes.size());
        bool sjis = IsShiftJisText(bytes.data(), n, offsets);
        bool utf8 = IsUtf8Text(bytes.data(), n);
        benchmark::DoNotOptimize(DetectCharCode(sjis, utf8, bytes.size(), CharCode::Utf8));
    }
    Setup(state, bytes.size());
}

void BM_ShiftJisScan(benchmark::State& state)
{
    const std::string& bytes = corpus::Cached(KindOf(state), kCorpusSize);
    OdUndefinedBytes offsets;
    bool result = false;
    for (auto _ : state) {
        offsets.clear();
        result = IsShiftJisText(bytes.data(), bytes.size(), offsets);
        benchmark::DoNotOptimize(result);
    }
    state.counters["accepted"] = result;
    Setup(state, bytes.size());
}

void BM_Utf8Scan(benchmark::State& state)
{
    const std::string& bytes = corpus::Cached(KindOf(state), kCorpusSize);
    bool result = false;
    for (auto _ : state) {
        result = IsUtf8Text(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(result);
    }
    state.counters["accepted"] = result;
    Setup(state, bytes.size());
}

// Plain iconv into a reused buffer: the bound for decoding.
void BM_IconvBaseline(benchmark::State& state)
{
    const corpus::Kind kind = KindOf(state);
    const std::string& bytes = corpus::Cached(kind, kCorpusSize);
    OdIconv conv("WCHAR_T", kind == corpus::Kind::JapaneseShiftJis ? "CP932" : "UTF-8");
    std::unique_ptr<wchar_t[]> out(new wchar_t[bytes.size()]);
    auto convert = [&] {
        conv.Reset();
        const char* in = bytes.data();
        size_t inLeft = bytes.size();
        char* dst = reinterpret_cast<char*>(out.get());
        size_t outLeft = bytes.size() * sizeof(wchar_t);
        if (conv.Convert(in, inLeft, dst, outLeft) != OdIconv::Status::Done)
            state.SkipWithError("iconv failed on the corpus");
        benchmark::DoNotOptimize(dst);
    };
    convert();   // touches the output once
    for (auto _ : state)
        convert();
    Setup(state, bytes.size());
}

// Our decoder from memory: iconv plus line-end folding into a wxString.
void BM_Decode(benchmark::State& state)
{
    const corpus::Kind kind = KindOf(state);
    const std::string& bytes = corpus::Cached(kind, kCorpusSize);
    OdDecodeLoss loss;
    wxString text;
    OdDecodeText(bytes.data(), bytes.size(), CodeOf(kind), text, &loss);
    for (auto _ : state) {
        OdDecodeText(bytes.data(), bytes.size(), CodeOf(kind), text, &loss);
        benchmark::DoNotOptimize(text.wx_str());
    }
    if (loss.characters != 0)
        state.SkipWithError("the corpus did not decode cleanly");
    Setup(state, bytes.size());
}

void BM_ReadWholeFileBaseline(benchmark::State& state)
{
    const std::string& path = corpus::CachedFile(KindOf(state), kCorpusSize);
    for (auto _ : state) {
        OdFileBytes bytes;
        if (!OdReadWholeFile(path, bytes).Ok())
            state.SkipWithError("cannot read the corpus file");
        benchmark::DoNotOptimize(bytes.Data());
    }
    Setup(state, kCorpusSize);
}

// The editor's open: one read, both scans, decoding (from the page cache), into a fresh text.
void BM_LoadTextFile(benchmark::State& state)
{
    const corpus::Kind kind = KindOf(state);
    const std::string& path = corpus::CachedFile(kind, kCorpusSize);
    for (auto _ : state) {
        OdLoadedText loaded;
        OdLoadTextFile(path, CharCode::Utf8, loaded);
        if (loaded.facts.format.code != CodeOf(kind))
            state.SkipWithError("unexpected character code");
        benchmark::DoNotOptimize(loaded.text.wx_str());
    }
    Setup(state, kCorpusSize);
}

// The reader used by insertion and search in files.
void BM_TextFileToStrLoad(benchmark::State& state)
{
    const corpus::Kind kind = KindOf(state);
    const std::string& path = corpus::CachedFile(kind, kCorpusSize);
    OdUndefinedBytes offsets;
    for (auto _ : state) {
        OdTextFileToStr file(path);
        file.Load(CharCode::Utf8, offsets);
        benchmark::DoNotOptimize(file.FileText().wx_str());
    }
    Setup(state, kCorpusSize);
}

// Encoding for a save (without the file write).
void BM_Encode(benchmark::State& state)
{
    const corpus::Kind kind = KindOf(state);
    const std::string& bytes = corpus::Cached(kind, kCorpusSize);
    wxString text;
    OdDecodeText(bytes.data(), bytes.size(), CodeOf(kind), text);
    std::string out;
    for (auto _ : state) {
        if (!OdEncodeText(text, CodeOf(kind), out))
            state.SkipWithError("the corpus did not encode");
        benchmark::DoNotOptimize(out.data());
    }
    Setup(state, bytes.size());
}

void AllKinds(benchmark::internal::Benchmark* b)
{
    for (corpus::Kind kind : {corpus::Kind::JapaneseUtf8, corpus::Kind::JapaneseShiftJis, corpus::Kind::Ascii})
        b->Arg(static_cast<int64_t>(kind));
    b->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

}  // namespace

BENCHMARK(BM_DetectBothScans)->Apply(AllKinds);
BENCHMARK(BM_ShiftJisScan)->Apply(AllKinds);
BENCHMARK(BM_Utf8Scan)->Apply(AllKinds);
BENCHMARK(BM_IconvBaseline)->Apply(AllKinds);
BENCHMARK(BM_Decode)->Apply(AllKinds);
BENCHMARK(BM_ReadWholeFileBaseline)->Apply(AllKinds);
BENCHMARK(BM_LoadTextFile)->Apply(AllKinds);
BENCHMARK(BM_TextFileToStrLoad)->Apply(AllKinds);
BENCHMARK(BM_Encode)->Apply(AllKinds);
