// The find dialog's search over a 20 MiB note: Find Next with the next match close by, a search that
// finds nothing (reads everything once), collecting every match for Replace All, and Replace All in
// the edit control itself (one recorded edit per match). The control benchmark needs a display (run
// under xvfb-run); without one it is skipped.
#include "editors/OdRichTextCtrl.h"
#include "text/OdRtcStringBuffer.h"
#include "text/OdTextSearch.h"

#include <benchmark/benchmark.h>
#include <wx/wx.h>

namespace {

// Text of about `bytes` bytes in lines like a note's.
wxString NoteText(size_t bytes)
{
    wxString text;
    text.reserve(bytes + 100);
    for (size_t line = 0; text.length() < bytes; ++line)
        text += wxString::Format("%zu: the quick brown fox and the lazy cat; TODO check line %zu again\n", line, line);
    return text;
}

const OdRtcStringBuffer& BigNote()
{
    static const OdRtcStringBuffer note(NoteText(20u << 20));
    return note;
}

void BM_FindNextNearby(benchmark::State& state)
{
    const OdRtcStringBuffer& note = BigNote();
    const OdSearchQuery query{"lazy cat", true, state.range(0) != 0};
    long position = note.GetLastPosition() / 2;
    for (auto _ : state) {
        const OdSearchHit hit = OdSearchText(note, query, position);
        position = hit.nextPosition;
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_FindNextNearby)->ArgName("matchCase")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SearchWithoutMatch(benchmark::State& state)
{
    const OdRtcStringBuffer& note = BigNote();
    const OdSearchQuery query{"zebra", state.range(0) != 0, state.range(1) != 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(OdSearchText(note, query, note.GetLastPosition() / 2));
    state.SetBytesProcessed(state.iterations() * note.GetLastPosition() * static_cast<int64_t>(sizeof(wchar_t)));
}
BENCHMARK(BM_SearchWithoutMatch)
    ->ArgNames({"down", "matchCase"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

void BM_CollectEveryMatch(benchmark::State& state)
{
    const OdRtcStringBuffer& note = BigNote();
    const OdSearchQuery query{"cat", true, false};
    size_t matches = 0;
    for (auto _ : state)
        matches = OdCollectMatches(note, query, 0).size();
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_CollectEveryMatch)->Unit(benchmark::kMillisecond);

bool GuiReady()
{
    static const bool ready = [] {
        if (wxTheApp)
            return true;
        static int argc = 1;
        static char name[] = "ondrel_bench";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return ready;
}

// Replace All of a word on every line of a note, in a shown control, back and forth so the note keeps
// its size.
void BM_ReplaceAllInControl(benchmark::State& state)
{
    if (!GuiReady()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(800, 700));
    auto* ctrl = new OdRichTextCtrl(frame, wxID_ANY, wxColour(0, 0, 127), *wxWHITE, wxColour(205, 205, 205));
    frame->Show();
    ctrl->ChangeValue(NoteText(static_cast<size_t>(state.range(0)) * 1024));
    bool forth = true;
    size_t replaced = 0;
    for (auto _ : state) {
        const OdSearchQuery query{forth ? "lazy cat" : "idle dog", true, true};
        const std::vector<OdReplaceString> matches = OdCollectMatches(ctrl->GetView(), query, 0);
        ctrl->ReplaceEach(matches, forth ? "idle dog" : "lazy cat");
        replaced = matches.size();
        forth = !forth;
        state.PauseTiming();
        ctrl->ClearHistory();
        state.ResumeTiming();
    }
    state.counters["replaced"] = static_cast<double>(replaced);
    frame->Destroy();
    wxTheApp->Yield(true);
}
BENCHMARK(BM_ReplaceAllInControl)->ArgName("KiB")->Arg(100)->Arg(1024)->Arg(20 * 1024)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
