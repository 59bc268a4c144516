// What one open of a big note costs, measured inside the process that opens it (see BigNoteOpen.cpp).
#pragma once
#include <gtk/gtk.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

namespace bignote {

inline constexpr int WindowWidth = 800;
inline constexpr int WindowHeight = 700;
// Work in the watch after the loop first ran dry above this means the open was not over.
inline constexpr double SettledCpuMs = 30.0;
inline constexpr int WatchMs = 1000;
inline constexpr int TypingTimeoutMs = 5000;

inline long long NowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

inline double CpuMs()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
}

inline long PeakRssKb()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss;
}

// ---------------------------------------------------------------------------------------------
// What a child measures

struct Figures {
    double cpuMs = 0;
    long rssKb = 0;
    double shownMs = -1;
    double typedMs = -1;
};

class Measure {
public:
    // A typing run sends one key once the text shows and ends when the key's change is drawn; any
    // other run waits for the idle loop. (A key typed while the text view still lays out the text
    // makes a bare text view do several times the work, so the two are measured apart.)
    Measure(long long startNs, bool typing, std::function<void()> quit)
        : startNs(startNs), typing(typing), quit(std::move(quit))
    {
    }

    // The text view to watch; the text is in it and the window is about to show.
    void Watch(GtkTextView* view)
    {
        textView = view;
        buffer = gtk_text_view_get_buffer(view);
        drawHandler = g_signal_connect_after(view, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer self) {
                                                 static_cast<Measure*>(self)->OnDraw();
                                                 return FALSE;
                                             }),
                                             this);
    }

    const Figures& Result() const { return figures; }

private:
    double SinceStartMs() const { return (NowNs() - startNs) / 1e6; }

    void OnDraw()
    {
        if (figures.shownMs < 0) {
            figures.shownMs = SinceStartMs();
            if (!typing) {
                StartIdleWatch();
                return;
            }
            g_idle_add_full(G_PRIORITY_HIGH_IDLE, +[](gpointer self) {
                static_cast<Measure*>(self)->Type();
                return G_SOURCE_REMOVE;
            }, this, nullptr);
        } else if (typedChanged && figures.typedMs < 0) {
            // A key that went in before the text would be the only character there.
            if (gtk_text_buffer_get_char_count(buffer) > 1)
                figures.typedMs = SinceStartMs();
            Finish(CpuMs());
        }
    }

    // A real key through the X server, into the text view under the pointer.
    void Type()
    {
        GtkWidget* widget = GTK_WIDGET(textView);
        gtk_widget_grab_focus(widget);
        GdkWindow* window = gtk_text_view_get_window(textView, GTK_TEXT_WINDOW_TEXT);
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(window));
        int x = 0, y = 0;
        gdk_window_get_origin(window, &x, &y);
        XSetInputFocus(display, GDK_WINDOW_XID(gtk_widget_get_window(gtk_widget_get_toplevel(widget))),
                       RevertToParent, CurrentTime);
        XTestFakeMotionEvent(display, -1, x + 40, y + 10, CurrentTime);
        changedHandler = g_signal_connect_swapped(buffer, "changed", G_CALLBACK(+[](gpointer self) {
                                                      static_cast<Measure*>(self)->typedChanged = true;
                                                  }),
                                                  this);
        const KeyCode key = XKeysymToKeycode(display, XK_x);
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
        g_timeout_add(TypingTimeoutMs, +[](gpointer self) {
            auto* measure = static_cast<Measure*>(self);
            if (measure->figures.typedMs < 0)
                measure->Finish(CpuMs());
            return G_SOURCE_REMOVE;
        }, this);
    }

    void StartIdleWatch() { WaitForDryLoop(); }

    void Finish(double cpuMs)
    {
        if (finished)
            return;
        finished = true;
        g_signal_handler_disconnect(textView, drawHandler);
        if (changedHandler)
            g_signal_handler_disconnect(buffer, changedHandler);
        figures.cpuMs = cpuMs;
        figures.rssKb = PeakRssKb();
        quit();
    }

    void WaitForDryLoop()
    {
        g_idle_add_full(G_PRIORITY_LOW + 100, +[](gpointer self) {
            auto* measure = static_cast<Measure*>(self);
            measure->quietCpuMs = CpuMs();
            g_timeout_add(WatchMs, +[](gpointer self) {
                static_cast<Measure*>(self)->AfterWatch();
                return G_SOURCE_REMOVE;
            }, measure);
            return G_SOURCE_REMOVE;
        }, this, nullptr);
    }

    void AfterWatch()
    {
        if (CpuMs() - quietCpuMs > SettledCpuMs) {
            WaitForDryLoop();
            return;
        }
        Finish(quietCpuMs);
    }

    long long startNs;
    bool typing;
    std::function<void()> quit;
    GtkTextView* textView = nullptr;
    GtkTextBuffer* buffer = nullptr;
    gulong drawHandler = 0;
    gulong changedHandler = 0;
    bool typedChanged = false;
    bool finished = false;
    double quietCpuMs = 0;
    Figures figures;
};

inline void PrintFigures(const Figures& f, const std::string& font, int wrap)
{
    std::printf("RESULT %.1f %ld %.1f %.1f %d %s\n", f.cpuMs, f.rssKb, f.shownMs, f.typedMs, wrap, font.c_str());
    std::fflush(stdout);
}

inline void QuietBlink()
{
    // Blinking redraws the caret line twice a second for both variants alike; it is not the open.
    g_object_set(gtk_settings_get_default(), "gtk-cursor-blink", FALSE, nullptr);
}

}  // namespace bignote
