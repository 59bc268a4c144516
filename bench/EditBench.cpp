// The edit control's costs: one keystroke (announce, change, record, recolour of the lines on screen)
// in a 100 KiB and a 20 MiB note, the colouring of a visible page, deleting the whole of a 20 MiB note
// and undoing and redoing that, and the history on its own.
// The keystroke benchmarks need a display (run under xvfb-run); without one they are skipped.
#include "editors/OdRichTextCtrl.h"
#include "text/OdRtcEditRecorder.h"
#include "text/OdRtcStringBuffer.h"

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <wx/wx.h>

#include <map>
#include <memory>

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

void RunPendingEvents()
{
    for (int i = 0; i < 3; ++i)
        wxTheApp->Yield(true);
}

// Text of about `bytes` bytes in lines like a note's, with words the patterns colour.
wxString NoteText(size_t bytes)
{
    wxString text;
    text.reserve(bytes + 100);
    for (size_t line = 0; text.length() < bytes; ++line)
        text += wxString::Format("%zu: the quick brown fox and the lazy cat; TODO check line %zu again\n", line, line);
    return text;
}

// A shown control holding a note, with the caret in the middle of it on screen.
struct Editor {
    wxFrame* frame;
    OdRichTextCtrl* ctrl;

    explicit Editor(size_t bytes)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(800, 700));
        ctrl = new OdRichTextCtrl(frame, wxID_ANY, wxColour(0, 0, 127), *wxWHITE, wxColour(205, 205, 205));
        ctrl->AddPatternHighlight(new OdColorStrEntry("cat|fox", wxColour(200, 0, 0), wxColour()));
        ctrl->AddPatternHighlight(new OdColorStrEntry("TODO.*", wxColour(0, 0, 200), wxColour(255, 255, 200)));
        frame->Show();
        ctrl->ChangeValue(NoteText(bytes));
        const long middle = ctrl->XYToPosition(5, ctrl->GetNumberOfLines() / 2);
        ctrl->SetInsertionPoint(middle);
        // Line heights far down are estimates until laid out: scroll towards the caret until it stays
        // in view.
        for (int i = 0, steady = 0; i < 1000 && steady < 10; ++i) {
            RunPendingEvents();
            if (CaretOnScreen()) {
                ++steady;
                continue;
            }
            steady = 0;
            wxRect cell;
            OdGtkTextView& view = ctrl->GetView();
            view.CellAt(middle, &cell);
            view.SetScrollY(view.GetScrollY() + cell.y - view.GetTextWindowSize().y / 2);
        }
        ctrl->RecolourVisibleLines();
    }
    bool CaretOnScreen() const
    {
        wxRect cell;
        const int height = ctrl->GetView().GetTextWindowSize().y;
        return ctrl->GetView().CellAt(ctrl->GetInsertionPoint(), &cell) && cell.y > 0 && cell.y + cell.height < height;
    }
    ~Editor()
    {
        frame->Destroy();
        RunPendingEvents();
    }
};

Editor* EditorOf(size_t bytes)
{
    static std::map<size_t, std::unique_ptr<Editor>> editors;
    auto& editor = editors[bytes];
    if (!editor)
        editor = std::make_unique<Editor>(bytes);
    return editor.get();
}

// One key as the text view handles it: announced, made, recorded; then the colouring of the lines
// on screen. Letters and Backspace alternate so the note keeps its size.
void Keystroke(OdRichTextCtrl* ctrl, bool letter)
{
    OdRtcEditRecorder& recorder = ctrl->GetRecorder();
    OdGtkTextView& view = ctrl->GetView();
    const long caret = view.GetInsertionPoint();
    recorder.BeginKeyPress();
    recorder.BeginEdit(letter ? int('A') : int(WXK_BACK));
    recorder.BeginGroup();
    if (letter)
        view.Replace(caret, caret, "a");
    else
        view.Replace(caret - 1, caret, wxString());
    recorder.EndGroup();
    recorder.EndKeyPress();
    ctrl->RecolourVisibleLines();
    ctrl->UpdateUnderlines();
}

void BM_Keystroke(benchmark::State& state)
{
    if (!GuiReady()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Editor* editor = EditorOf(static_cast<size_t>(state.range(0)) * 1024);
    bool letter = true;
    for (auto _ : state) {
        Keystroke(editor->ctrl, letter);
        letter = !letter;
    }
    state.counters["chars"] = static_cast<double>(editor->ctrl->GetLastPosition());
    if (!editor->CaretOnScreen())
        state.SkipWithError("the caret did not come into view");
}
BENCHMARK(BM_Keystroke)->Arg(100)->Arg(20 * 1024)->Unit(benchmark::kMicrosecond);

// The same with the text view's own work after the key (layout and drawing of the changed line).
void BM_KeystrokeWithLayout(benchmark::State& state)
{
    if (!GuiReady()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Editor* editor = EditorOf(static_cast<size_t>(state.range(0)) * 1024);
    bool letter = true;
    for (auto _ : state) {
        Keystroke(editor->ctrl, letter);
        RunPendingEvents();
        letter = !letter;
    }
}
BENCHMARK(BM_KeystrokeWithLayout)->Arg(100)->Arg(20 * 1024)->Unit(benchmark::kMicrosecond);

// Every displayed line painted, as after scrolling to a new page.
void BM_RecolourVisiblePage(benchmark::State& state)
{
    if (!GuiReady()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Editor* editor = EditorOf(static_cast<size_t>(state.range(0)) * 1024);
    for (auto _ : state) {
        editor->ctrl->InvalidateColouring();
        editor->ctrl->RecolourVisibleLines();
    }
}
BENCHMARK(BM_RecolourVisiblePage)->Arg(100)->Arg(20 * 1024)->Unit(benchmark::kMicrosecond);

// A recolouring that finds every line as it was painted.
void BM_RecolourUnchangedPage(benchmark::State& state)
{
    if (!GuiReady()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Editor* editor = EditorOf(static_cast<size_t>(state.range(0)) * 1024);
    for (auto _ : state)
        editor->ctrl->RecolourVisibleLines();
}
BENCHMARK(BM_RecolourUnchangedPage)->Arg(100)->Arg(20 * 1024)->Unit(benchmark::kMicrosecond);

// Runs the main loop until the text view has drawn itself: the moment the user sees a change. The
// text view goes on measuring the rest of a long note in small steps afterwards, between events.
void UntilDrawn(OdRichTextCtrl* ctrl)
{
    GtkWidget* textView = ctrl->GetConnectWidget();
    bool drawn = false;
    auto onDraw = +[](GtkWidget*, cairo_t*, gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return FALSE;
    };
    const gulong handler = g_signal_connect_after(textView, "draw", G_CALLBACK(onDraw), &drawn);
    gtk_widget_queue_draw(textView);
    while (!drawn)
        g_main_context_iteration(nullptr, TRUE);
    g_signal_handler_disconnect(textView, handler);
}

// Select All and Delete as the text view does it: announced, made, recorded.
void DeleteWholeText(OdRichTextCtrl* ctrl)
{
    OdRtcEditRecorder& recorder = ctrl->GetRecorder();
    OdGtkTextView& view = ctrl->GetView();
    view.SetSelection(0, view.GetLastPosition());
    recorder.BeginKeyPress();
    recorder.BeginEdit(WXK_DELETE);
    recorder.BeginGroup();
    view.Replace(0, view.GetLastPosition(), wxString());
    recorder.EndGroup();
    recorder.EndKeyPress();
}

// Deleting the whole of a note, undoing that and redoing it, each until the result is on screen:
// undo and redo should cost about what the delete did.
enum class WholeTextStep { Delete, Undo, Redo };

void BM_WholeTextDeleteUndoRedo(benchmark::State& state)
{
    if (!GuiReady()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const auto step = static_cast<WholeTextStep>(state.range(1));
    Editor* editor = EditorOf(static_cast<size_t>(state.range(0)) * 1024);
    OdRichTextCtrl* ctrl = editor->ctrl;
    const long full = ctrl->GetLastPosition();
    for (auto _ : state) {
        state.PauseTiming();
        // The state the step starts from: the whole text there (delete, redo) or deleted (undo).
        if (ctrl->GetLastPosition() == 0)
            ctrl->Undo();
        ctrl->ClearHistory();
        if (step != WholeTextStep::Delete)
            DeleteWholeText(ctrl);
        if (step == WholeTextStep::Redo)
            ctrl->Undo();
        UntilDrawn(ctrl);
        state.ResumeTiming();
        switch (step) {
        case WholeTextStep::Delete: DeleteWholeText(ctrl); break;
        case WholeTextStep::Undo: ctrl->Undo(); break;
        case WholeTextStep::Redo: ctrl->Redo(); break;
        }
        UntilDrawn(ctrl);
    }
    if (ctrl->GetLastPosition() == 0)
        ctrl->Undo();
    ctrl->ClearHistory();
    if (ctrl->GetLastPosition() != full)
        state.SkipWithError("the note did not come back whole");
    state.counters["chars"] = static_cast<double>(full);
}
BENCHMARK(BM_WholeTextDeleteUndoRedo)
    ->ArgNames({"KiB", "step"})
    ->Args({20 * 1024, static_cast<int>(WholeTextStep::Delete)})
    ->Args({20 * 1024, static_cast<int>(WholeTextStep::Undo)})
    ->Args({20 * 1024, static_cast<int>(WholeTextStep::Redo)})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The same on the history alone, with the text held in memory.
void BM_HistoryWholeTextUndoRedo(benchmark::State& state)
{
    const wxString text = NoteText(static_cast<size_t>(state.range(0)) * 1024);
    OdRtcStringBuffer buffer(text);
    OdRtcEditRecorder recorder(buffer);
    buffer.SetObserver(&recorder);
    buffer.SetSelection(0, buffer.GetLastPosition());
    recorder.BeginEdit(WXK_DELETE);
    buffer.Replace(0, buffer.GetLastPosition(), wxString());
    for (auto _ : state) {
        recorder.Undo();
        recorder.Redo();
    }
    if (buffer.GetLastPosition() != 0 || !recorder.Undo() || buffer.GetText() != text)
        state.SkipWithError("undo did not give the text back");
}
BENCHMARK(BM_HistoryWholeTextUndoRedo)->Arg(20 * 1024)->Unit(benchmark::kMillisecond);

// The history alone: a typed character announced, made and recorded in a 100 KiB text held in memory.
// (The in-memory text itself moves its tail on every insertion; the control's text view does not.)
void BM_HistoryRecordKey(benchmark::State& state)
{
    OdRtcStringBuffer buffer(NoteText(static_cast<size_t>(state.range(0)) * 1024));
    OdRtcEditRecorder recorder(buffer);
    buffer.SetObserver(&recorder);
    const long middle = buffer.GetLastPosition() / 2;
    buffer.SetInsertionPoint(middle);
    bool letter = true;
    for (auto _ : state) {
        const long caret = buffer.GetInsertionPoint();
        recorder.BeginKeyPress();
        recorder.BeginEdit(letter ? int('A') : int(WXK_BACK));
        if (letter)
            buffer.Replace(caret, caret, "a");
        else
            buffer.Replace(caret - 1, caret, wxString());
        recorder.EndKeyPress();
        letter = !letter;
    }
}
BENCHMARK(BM_HistoryRecordKey)->Arg(100)->Unit(benchmark::kMicrosecond);

// Undoing and redoing the whole of a history of 10000 typed characters.
void BM_HistoryUndoRedoAll(benchmark::State& state)
{
    OdRtcStringBuffer buffer(NoteText(100 * 1024));
    OdRtcEditRecorder recorder(buffer);
    buffer.SetObserver(&recorder);
    buffer.SetInsertionPoint(50 * 1024);
    for (int i = 0; i < 10000; ++i) {
        const long caret = buffer.GetInsertionPoint();
        recorder.BeginEdit('A');
        buffer.Replace(caret, caret, "x");
    }
    for (auto _ : state) {
        while (recorder.Undo()) {
        }
        while (recorder.Redo()) {
        }
    }
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_HistoryUndoRedoAll)->Unit(benchmark::kMillisecond);

}  // namespace
