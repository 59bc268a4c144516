#include "TestHarness.h"
#include "platform/OdFirstShow.h"
#include "editors/OdRichTextCtrl.h"

#include <wx/frame.h>

#include <gtk/gtk.h>

// After the program's headers: X11's macros (None, Success) would clash with their names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include <string>

namespace {

// A real key press through the X server into a window, sent while the window draws for the first
// time: it is in the program's input queue before that drawing ends.
struct KeyAtFirstDraw {
    GtkWidget* window = nullptr;
    gulong handler = 0;
    bool sent = false;

    static gboolean Send(GtkWidget* widget, cairo_t*, gpointer data)
    {
        auto* self = static_cast<KeyAtFirstDraw*>(data);
        if (self->sent)
            return FALSE;
        self->sent = true;
        GdkWindow* gdkWindow = gtk_widget_get_window(widget);
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(gdkWindow));
        XSetInputFocus(display, GDK_WINDOW_XID(gdkWindow), RevertToParent, CurrentTime);
        const KeyCode key = XKeysymToKeycode(display, XK_x);
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        // The server has handled the key and its events are read in.
        XSync(display, False);
        return FALSE;
    }

    explicit KeyAtFirstDraw(wxFrame* frame) : window(static_cast<GtkWidget*>(frame->GetHandle()))
    {
        // Connected after the wait for the first drawing, so it runs after it in that drawing.
        handler = g_signal_connect_after(window, "draw", G_CALLBACK(Send), this);
        g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&window));
    }
    ~KeyAtFirstDraw()
    {
        if (!window)
            return;   // went with its handlers
        g_object_remove_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&window));
        g_signal_handler_disconnect(window, handler);
    }
};

}  // namespace

// A note that comes in after the window's first drawing is in before a key pressed at that drawing is
// handled: the key lands in the note at the caret, neither refused by the still empty, read-only
// editor nor typed into it and then wiped by the load.
TEST(FirstDraw, KeyPressedAtTheFirstDrawingLandsInTheNoteThatFollows)
{
    std::string note;
    for (int line = 0; line < 20000; ++line)
        note += "line " + std::to_string(line) + " \xE3\x83\x8E\xE3\x83\xBC\xE3\x83\x88\n";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "first draw", wxPoint(40, 40), wxSize(480, 360));
    auto* ctrl = new OdRichTextCtrl(frame, wxID_ANY, wxColour(0, 0, 127), *wxWHITE, wxColour(205, 0, 0));
    ctrl->SetEditable(false);
    ctrl->SetFocus();
    bool loaded = false;
    OdAfterFirstDraw(frame, [&] {
        ctrl->LoadValue(std::string(note));
        ctrl->SetEditable(true);
        ctrl->SetInsertionPoint(0);
        loaded = true;
    });
    KeyAtFirstDraw key(frame);
    frame->Show();
    EXPECT_TRUE(testutil::YieldUntil([&] { return key.sent && loaded && ctrl->GetLastPosition() > 0; }));
    ASSERT_TRUE(testutil::YieldUntil([&] { return ctrl->GetRange(0, 1) == "x"; }))
        << "the key was lost: " << ctrl->GetRange(0, 8);
    EXPECT_EQ(ctrl->GetRange(0, 8), "xline 0 ");
    EXPECT_EQ(ctrl->GetLastPosition(), static_cast<long>(wxString::FromUTF8(note.data(), note.size()).length()) + 1);
    frame->Destroy();
    wxYield();
}

// The wait runs once: at the first drawing, after the fallback time for a window never drawn, and
// never for a window destroyed first.
TEST(FirstDraw, RunsOnceWhenDrawnOrAtTheFallbackAndNeverAfterTheWindowWent)
{
    enum class Then { Show, StayHidden, Destroy };
    struct Row { const char* name; Then then; int fallbackMs; int runs; };
    const Row rows[] = {
        {"drawn", Then::Show, 60000, 1},
        {"never shown", Then::StayHidden, 100, 1},
        {"destroyed before drawing", Then::Destroy, 100, 0},
    };
    for (const Row& r : rows) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, r.name, wxPoint(40, 40), wxSize(200, 150));
        int runs = 0;
        OdAfterFirstDraw(frame, [&runs] { ++runs; }, r.fallbackMs);
        if (r.then == Then::Show)
            frame->Show();
        if (r.then == Then::Destroy) {
            frame->Destroy();
            wxYield();
            frame = nullptr;
        }
        EXPECT_EQ(testutil::YieldUntil([&] { return runs > 0; }, 1500), r.runs > 0) << r.name;
        if (frame) {
            frame->Refresh();
            frame->Update();
            // Later drawings and the fallback's time do not run it again.
            testutil::YieldUntil([] { return false; }, 300);
            frame->Destroy();
            wxYield();
        }
        EXPECT_EQ(runs, r.runs) << r.name;
    }
}
