// Huge and hostile files opened as the page opens them (the plain-text editor or the image pane in a
// shown window), and searched as the folder panel searches them: the time until the window's main
// loop answers again, and how far resident memory rose above what it was before (counter
// "peak_MiB", from VmHWM reset before each round). Needs a display (run under xvfb-run); without one
// the window cases are skipped.
//   ./ondrel_bench --benchmark_filter=Hostile
#include "find/OdPlainTextMatch.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdI_TextCtrlImage.h"
#include "settings/OdSettings.h"

#include <benchmark/benchmark.h>
#include <glib.h>
#include <wx/filename.h>
#include <wx/wx.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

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

long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

void ResetPeakMemory()
{
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

std::string BigEndian32(uint32_t v)
{
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Sparse(const std::string& path, off_t size)
{
    WriteFile(path, "");
    if (truncate(path.c_str(), size) != 0)
        std::perror("truncate");
}

// The hostile files, made once per run in a temporary folder and removed at exit.
class HostileFiles {
public:
    static HostileFiles& Get()
    {
        static HostileFiles files;
        return files;
    }
    wxString Path(const char* name) const { return wxString(folder + "/" + name); }

    ~HostileFiles() { std::system(("rm -rf '" + folder + "'").c_str()); }

private:
    HostileFiles()
    {
        char pattern[] = "/tmp/ondrel-hostile-XXXXXX";
        folder = mkdtemp(pattern);
        Sparse(folder + "/sparse-2g.txt", off_t(2) << 30);
        WriteFile(folder + "/one-line-50m.txt", std::string(size_t(50) << 20, 'a'));
        WriteFile(folder + "/zeros-4m.txt", std::string(size_t(4) << 20, '\0'));
        mkfifo((folder + "/fifo.txt").c_str(), 0600);
        if (symlink("/dev/zero", (folder + "/zero-link.txt").c_str()) != 0)
            std::perror("symlink");
        std::string png("\x89PNG\r\n\x1A\n", 8);
        png += BigEndian32(13) + "IHDR" + BigEndian32(100000) + BigEndian32(100000) +
               std::string("\x08\x02\x00\x00\x00", 5) + BigEndian32(0);
        png += BigEndian32(0) + "IEND" + BigEndian32(0);
        WriteFile(folder + "/declares-100000x100000.png", png);
        WriteFile(folder + "/damaged.png", std::string("\x89PNG\r\n\x1A\n damaged", 17));
    }

    std::string folder;
};

// Times one round: `open` runs, then the main loop is run until an event queued behind it is
// handled (the moment the window could answer a key).
// Reports the peak memory's rise.
void Measure(benchmark::State& state, const std::function<void()>& open, const std::function<void()>& after)
{
    double peakMiB = 0;
    for (auto _ : state) {
        const long resident = StatusKiB("VmRSS");
        ResetPeakMemory();
        const auto start = std::chrono::steady_clock::now();
        open();
        // A source of the priority input has, run one at a time as the window's own loop runs them: a
        // yield would go on through the text view's background layout of the whole note.
        bool answered = false;
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer flag) -> gboolean {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &answered, nullptr);
        while (!answered)
            g_main_context_iteration(nullptr, TRUE);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        peakMiB = std::max(peakMiB, (StatusKiB("VmHWM") - resident) / 1024.0);
        state.PauseTiming();
        after();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = peakMiB;
}

void BM_HostileNoteOpen(benchmark::State& state, const char* name)
{
    if (!GuiReady()) {
        state.SkipWithError("no display");
        return;
    }
    const wxString path = HostileFiles::Get().Path(name);
    auto settings = OdSettings::Defaults();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "hostile", wxPoint(0, 0), wxSize(800, 600));
    OdI_TextCtrl editor(frame, settings.get());
    editor.ApplySettings(false);
    editor.Show();
    frame->Show();
    Measure(state, [&] { editor.Open(path); }, [&] { editor.Clear(); });
    frame->Destroy();
}

void BM_HostileImageOpen(benchmark::State& state, const char* name)
{
    if (!GuiReady()) {
        state.SkipWithError("no display");
        return;
    }
    const wxString path = HostileFiles::Get().Path(name);
    auto settings = OdSettings::Defaults();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "hostile", wxPoint(0, 0), wxSize(800, 600));
    OdI_TextCtrlImage pane(frame, settings.get());
    pane.Show();
    frame->Show();
    Measure(state, [&] { pane.Open(path); }, [] {});
    frame->Destroy();
}

// The folder panel's text test on a 2 GB sparse note (a word it does not hold).
void BM_HostileFind(benchmark::State& state)
{
    const wxString path = HostileFiles::Get().Path("sparse-2g.txt");
    double peakMiB = 0;
    for (auto _ : state) {
        const long resident = StatusKiB("VmRSS");
        ResetPeakMemory();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(OdPlainTextFileContains(path, "agenda"));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peakMiB = std::max(peakMiB, (StatusKiB("VmHWM") - resident) / 1024.0);
    }
    state.counters["peak_MiB"] = peakMiB;
}

}  // namespace

BENCHMARK_CAPTURE(BM_HostileNoteOpen, sparse_2g_txt, "sparse-2g.txt")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_HostileNoteOpen, one_line_50m_txt, "one-line-50m.txt")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_HostileNoteOpen, zeros_4m_txt, "zeros-4m.txt")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_HostileNoteOpen, fifo_txt, "fifo.txt")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_HostileNoteOpen, zero_link_txt, "zero-link.txt")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_HostileImageOpen, png_100000x100000, "declares-100000x100000.png")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_HostileImageOpen, damaged_png, "damaged.png")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HostileFind)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
