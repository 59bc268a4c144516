// Tag canvas: saving and opening a large canvas (5,000 text boxes, 500 images, 5,000 connectors) and
// undo/redo of an edit that touched every item.
#include "tags/OdTagCanvas.h"
#include "tags/OdTagItemConnect.h"
#include "tags/OdTagItemImage.h"
#include "tags/OdTagItemText.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kTexts = 5000, kImages = 500, kConnectors = 5000;

// wxWidgets (base) and a scratch folder of our own under the temporary folder, made once and removed
// at exit while wxWidgets is still up.
struct BenchEnvironment {
    wxInitializer init;
    wxString folder;
    BenchEnvironment()
    {
        std::string tmpl = (wxFileName::GetTempDir() + "/ondrel-bench-XXXXXX").utf8_string();
        if (mkdtemp(tmpl.data()))
            folder = wxString::FromUTF8(tmpl);
        OdTagCanvas::SetScratchBase(folder);
    }
    ~BenchEnvironment()
    {
        if (!folder.empty())
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
};

const wxString& BenchFolder()
{
    static BenchEnvironment env;
    return env.folder;
}

// Items as a loaded canvas holds them: all made at version 1.
void Fill(OdTagCanvas& canvas)
{
    canvas.AdvanceVersion();
    std::mt19937 rng(1234);
    auto any = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    std::vector<OdTagItem*> boxes;
    for (int i = 0; i < kTexts; ++i) {
        const int x = (i % 100) * 120, y = -(i / 100) * 80;
        auto* t = new OdTagItemText(&canvas, OdPos(x, y), OdPos(x + 100, y - 60), canvas.GetVersion());
        t->SetText(wxString::Format("Note %d\nsecond line of the note %d\n", i, any(100000)));
        canvas.GetItems().Add(t);
        boxes.push_back(t);
    }
    for (int i = 0; i < kImages; ++i) {
        wxImage img(48, 32);
        for (int p = 0; p < 48 * 32; ++p)
            img.SetRGB(p % 48, p / 48, static_cast<unsigned char>(p + i), static_cast<unsigned char>(i * 3),
                       static_cast<unsigned char>(p / 7));
        const int x = 12500 + (i % 25) * 60, y = -(i / 25) * 60;
        auto* im = new OdTagItemImage(&canvas, OdPos(x, y), OdPos(x + 50, y - 50), canvas.GetVersion(),
                                      wxString::Format("2024-01-01_00-00-%04d.PNG", i), img);
        canvas.GetItems().Add(im);
        boxes.push_back(im);
    }
    for (int i = 0; i < kConnectors; ++i) {
        auto* c = new OdTagItemConnect(&canvas, boxes[static_cast<size_t>(any(static_cast<int>(boxes.size())))],
                                       boxes[static_cast<size_t>(any(static_cast<int>(boxes.size())))],
                                       canvas.GetVersion());
        canvas.GetItems().Add(c);
    }
    canvas.GetItems().RecordSnapshots();
}

// The big canvas saved once; the benchmarks that read start from it.
const wxString& BigFile()
{
    static wxString path = [] {
        wxString p = BenchFolder() + "/big.odz";
        OdTagCanvas canvas(90);
        Fill(canvas);
        if (!canvas.SaveTagFile(canvas.GetItems(), p).Ok())
            p.clear();
        return p;
    }();
    return path;
}

void BM_TagSave(benchmark::State& state)
{
    BenchFolder();
    OdTagCanvas canvas(91);
    Fill(canvas);
    const wxString path = BenchFolder() + "/save.odz";
    for (auto _ : state) {
        if (!canvas.SaveTagFile(canvas.GetItems(), path).Ok())
            state.SkipWithError("save failed");
    }
    state.counters["items"] = static_cast<double>(canvas.GetItems().GetCount());
    state.counters["bytes"] = static_cast<double>(wxFileName::GetSize(path).GetValue());
}
BENCHMARK(BM_TagSave)->Unit(benchmark::kMillisecond);

void BM_TagOpen(benchmark::State& state)
{
    const wxString& path = BigFile();
    OdTagCanvas canvas(92);
    for (auto _ : state) {
        if (path.empty() || !canvas.OpenTagFile(path).Ok())
            state.SkipWithError("open failed");
    }
    state.counters["items"] = static_cast<double>(canvas.GetItems().GetCount());
}
BENCHMARK(BM_TagOpen)->Unit(benchmark::kMillisecond);

// Undo and redo of one edit that moved every box (and with them every connector).
void BM_TagUndoRedoWholeCanvas(benchmark::State& state)
{
    const wxString& path = BigFile();
    OdTagCanvas canvas(93);
    if (path.empty() || !canvas.OpenTagFile(path).Ok()) {
        state.SkipWithError("open failed");
        return;
    }
    OdTagItemArray& sel = canvas.GetSelection();
    for (size_t i = 0; i < canvas.GetItems().GetCount(); ++i)
        if (canvas.GetItems()[i]->GetKind() != OdTagKindConnect)
            sel.Add(canvas.GetItems()[i]);
    sel.MoveAll(OdPos(15, -15));
    canvas.PruneRedo();
    canvas.AdvanceVersion();
    sel.RecordSnapshots();
    sel.Clear();
    for (auto _ : state) {
        canvas.Undo();
        canvas.Redo();
    }
    state.counters["items"] = static_cast<double>(canvas.GetItems().GetCount());
}
BENCHMARK(BM_TagUndoRedoWholeCanvas)->Unit(benchmark::kMillisecond);

// Recording the snapshots of every item, as opening a file does.
void BM_TagRecordAllSnapshots(benchmark::State& state)
{
    const wxString& path = BigFile();
    OdTagCanvas canvas(94);
    if (path.empty() || !canvas.OpenTagFile(path).Ok()) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state) {
        canvas.AdvanceVersion();
        canvas.GetItems().RecordSnapshots();
    }
}
BENCHMARK(BM_TagRecordAllSnapshots)->Unit(benchmark::kMillisecond);

// Opening a file whose pictures have a chunk length past their end (a damaged download, a crafted
// file): each must cost no more than a picture that decodes.
void BM_TagOpenDamagedPictures(benchmark::State& state)
{
    constexpr int kPictures = 20;
    const wxString path = BenchFolder() + "/damaged.odz";
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        wxImage img(48, 32);
        wxMemoryOutputStream encoded;
        img.SaveFile(encoded, wxBITMAP_TYPE_PNG);
        std::string png(encoded.GetSize(), '\0');
        encoded.CopyTo(png.data(), png.size());
        png.replace(33, 4, "\x7F\xFF\xFF\xF0");  // the length of the chunk after IHDR
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ODZ>";
        for (int i = 0; i < kPictures; ++i)
            xml += wxString::Format("<Image FileName=\"p%d.PNG\"><Base X=\"%d\" Y=\"0\" W=\"50\" H=\"50\" ID=\"%d\"/></Image>",
                                    i, i * 60, i + 1)
                       .utf8_string();
        xml += "</ODZ>";
        wxFFileOutputStream file(path, "wb");
        wxZipOutputStream zip(file);
        zip.PutNextEntry("OndrelTag.xml");
        zip.Write(xml.data(), xml.size());
        for (int i = 0; i < kPictures; ++i) {
            zip.PutNextEntry(wxString::Format("p%d.PNG", i));
            zip.Write(png.data(), png.size());
        }
        zip.Close();
    }
    OdTagCanvas canvas(95);
    for (auto _ : state) {
        if (!canvas.OpenTagFile(path).Ok())
            state.SkipWithError("open failed");
    }
    state.counters["pictures"] = kPictures;
}
BENCHMARK(BM_TagOpenDamagedPictures)->Unit(benchmark::kMillisecond);

}  // namespace
