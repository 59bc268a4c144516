// The diagram canvas with 10,000 text boxes: repainting while one item is dragged (only the damaged
// area is drawn), repainting a view that shows every item, and finding the item under the mouse.
// Runs under an X server (xvfb-run); drawing goes to a bitmap, as the window's back buffer does.
#include "canvas/OdTags.h"
#include "tags/OdTagItemText.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kColumns = 100, kRows = 100;
// Boxes 18 x 12 units, 25 x 20 apart: the whole grid (2,500 x 2,000 units) fits a 1280 x 1024 view at
// half size.
constexpr int kWidth = 18, kHeight = 12, kStepX = 25, kStepY = 20;
const wxSize kView(1280, 1024);

// The toolkit started once for the whole run, with a scratch folder of our own.
struct GuiEnvironment {
    bool ok = false;
    wxString folder;
    wxFrame* frame = nullptr;
    GuiEnvironment()
    {
        if (!wxTheApp) {
            wxApp::SetInstance(new wxApp);
            ok = wxInitialize();
        }
        ok = ok && wxTheApp && wxTheApp->IsGUI();
        std::string tmpl = (wxFileName::GetTempDir() + "/ondrel-canvas-bench-XXXXXX").utf8_string();
        if (mkdtemp(tmpl.data()))
            folder = wxString::FromUTF8(tmpl);
        OdTagCanvas::SetScratchBase(folder);
        if (ok)
            frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 1200));
    }
    ~GuiEnvironment()
    {
        if (!folder.empty())
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
};

GuiEnvironment& Gui()
{
    static GuiEnvironment env;
    return env;
}

// A canvas window of the view's size holding the grid of boxes, centred on the grid.
std::unique_ptr<OdTags, void (*)(OdTags*)> MakeCanvas(double zoom)
{
    auto* canvas = new OdTags(Gui().frame, 3);
    canvas->SetSize(0, 0, kView.x, kView.y);
    OdTagCanvas& doc = canvas->GetCanvas();
    doc.AdvanceVersion();
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const int x = column * kStepX - kColumns * kStepX / 2, y = kRows * kStepY / 2 - row * kStepY;
            auto* box = new OdTagItemText(&doc, OdPos(x, y), OdPos(x + kWidth, y - kHeight), doc.GetVersion());
            box->SetText(wxString::Format("%d", row * kColumns + column));
            doc.GetItems().Add(box);
        }
    doc.GetItems().RecordSnapshots();
    canvas->SetZoom(zoom);
    canvas->CentreOn(OdPos(0, 0));
    canvas->UpdateViewCentre();
    return {canvas, [](OdTags* c) { c->Destroy(); }};
}

void CanvasDragRepaint(benchmark::State& state)
{
    if (!Gui().ok) {
        state.SkipWithError("no display");
        return;
    }
    auto canvas = MakeCanvas(1.0);
    OdTagCanvas& doc = canvas->GetCanvas();
    // The box nearest the centre of the view.
    OdTagItemArray hit(nullptr);
    doc.GetItems().SelectIn(OdTagRect::FromCorners(OdPos(-30, 30), OdPos(30, -30)), 0, hit);
    doc.GetSelection().Add(hit[0]);
    wxBitmap back(kView);
    wxMemoryDC dc(back);
    const wxPoint at = canvas->ToWindow(hit[0]->GetCentre());
    int direction = 1;
    for (auto _ : state) {
        const wxRect before = canvas->SelectionDamage();
        canvas->DragStep(at, at + wxPoint(3 * direction, 2 * direction));
        direction = -direction;
        canvas->PaintTo(dc, before.Union(canvas->SelectionDamage()));
    }
    state.counters["items"] = static_cast<double>(doc.GetItems().GetCount());
}
BENCHMARK(CanvasDragRepaint)->Unit(benchmark::kMillisecond);

void CanvasFullRepaint(benchmark::State& state)
{
    if (!Gui().ok) {
        state.SkipWithError("no display");
        return;
    }
    auto canvas = MakeCanvas(0.5);
    wxBitmap back(kView);
    wxMemoryDC dc(back);
    // Every item is in the view.
    const OdPos topLeft = canvas->ToLogical(wxPoint(0, 0));
    const OdPos bottomRight = canvas->ToLogical(wxPoint(kView.x, kView.y));
    const OdTagRect grid = canvas->GetCanvas().GetItems().GetBounds(0);
    if (topLeft.x > grid.x || topLeft.y < grid.y || bottomRight.x < grid.Right() || bottomRight.y > grid.Bottom()) {
        state.SkipWithError("the view does not show every item");
        return;
    }
    for (auto _ : state)
        canvas->PaintTo(dc, wxRect(kView));
    state.counters["items"] = static_cast<double>(canvas->GetCanvas().GetItems().GetCount());
}
BENCHMARK(CanvasFullRepaint)->Unit(benchmark::kMillisecond);

void CanvasHitTest(benchmark::State& state)
{
    if (!Gui().ok) {
        state.SkipWithError("no display");
        return;
    }
    auto canvas = MakeCanvas(1.0);
    OdTagItemArray& items = canvas->GetCanvas().GetItems();
    int i = 0;
    for (auto _ : state) {
        OdTagItemArray hit(nullptr);
        const OdPos p((i * 37) % 2400 - 1200, (i * 53) % 1900 - 950);
        ++i;
        benchmark::DoNotOptimize(items.SelectAt(p, 0, hit));
    }
}
BENCHMARK(CanvasHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
