// Building the folder tree of a large generated root: 20,000 files in 2,010 folders. Run under a
// display (xvfb-run -a ./ondrel_bench --benchmark_filter=Tree).
#include "settings/OdSettings.h"
#include "tree/OdTreeCtrl.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <fstream>

namespace {

bool WxReady()
{
    // The static runs the start-up once; a failed start is remembered too, so later calls return
    // false without trying again.
    static const bool ready = [] {
        wxApp::SetInstance(new wxApp);
        static char name[] = "ondrel_bench";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return ready;
}

// 10 folders, each with 10 folders holding 10 notes and 19 folders of 10 notes each; removed at exit.
class Corpus {
public:
    // Writes 10 x 10 x (19 x 10 + 10) = 20,000 files into 10 + 100 + 1,900 = 2,010 folders below
    // the root.
    Corpus()
    {
        root = wxFileName::CreateTempFileName("ondrel-tree-bench");
        // CreateTempFileName leaves an empty file behind to reserve the name; it has to go before
        // a folder can take that name.
        wxRemoveFile(root);
        for (int a = 0; a < 10; ++a) {
            for (int b = 0; b < 10; ++b) {
                wxString second = wxString::Format("%s/area%02d/topic%02d", root, a, b);
                for (int c = 0; c < 19; ++c) {
                    wxString third = wxString::Format("%s/item%02d", second, c);
                    // The full flag also makes the missing parents: the root, the area and the
                    // topic. The summaries written after this loop rely on the topic folder
                    // existing.
                    wxFileName::Mkdir(third, 0777, wxPATH_MKDIR_FULL);
                    for (int f = 0; f < 10; ++f)
                        std::ofstream(wxString::Format("%s/note%02d.txt", third, f).utf8_string()) << "note\n";
                }
                for (int f = 0; f < 10; ++f)
                    std::ofstream(wxString::Format("%s/summary%02d.txt", second, f).utf8_string()) << "s\n";
            }
        }
    }
    ~Corpus() { wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE); }
    wxString root;
};

const wxString& GeneratedRoot()
{
    // Built on the first call and shared by both benchmarks, which call this before their timed
    // loops.
    static const Corpus corpus;
    return corpus.root;
}

// Member order matters: the path line is created as a child of the frame, so the frame must be
// initialised first. Destroying the frame takes the path line with it.
struct Host {
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    wxTextCtrl* pathLine = new wxTextCtrl(frame, wxID_ANY);
    ~Host() { frame->Destroy(); }
};

void BM_TreeBuildThreeLevels(benchmark::State& state)
{
    // Checked before the corpus is requested, so a run without a display writes no files.
    if (!WxReady()) {
        state.SkipWithError("no display");
        return;
    }
    const wxString& root = GeneratedRoot();
    Host host;
    size_t items = 0;
    for (auto _ : state) {
        // The path line is what carries the generated root to the tree; the constructor gets no
        // other argument holding it.
        host.pathLine->ChangeValue(root);
        auto* tree = new OdTreeCtrl(host.frame, nullptr, host.settings.get(), host.pathLine);
        items = tree->GetCount();
        // Deleting the tree is left out of the time, and keeps trees from piling up in the frame
        // across iterations.
        state.PauseTiming();
        delete tree;
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_TreeBuildThreeLevels)->Unit(benchmark::kMillisecond);

// Does the same build and then expands everything inside the timed part, so the gap between the
// two benchmarks is the cost of expanding.
void BM_TreeBuildAndExpandAll(benchmark::State& state)
{
    if (!WxReady()) {
        state.SkipWithError("no display");
        return;
    }
    const wxString& root = GeneratedRoot();
    Host host;
    size_t items = 0;
    for (auto _ : state) {
        host.pathLine->ChangeValue(root);
        auto* tree = new OdTreeCtrl(host.frame, nullptr, host.settings.get(), host.pathLine);
        tree->ExpandAll();
        // Counted after expanding, so items added by it are included.
        items = tree->GetCount();
        state.PauseTiming();
        delete tree;
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_TreeBuildAndExpandAll)->Unit(benchmark::kMillisecond);

}  // namespace
