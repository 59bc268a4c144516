/*
 * Places and sizes a top-level window before it is first shown, and runs a function once after its
 * first drawing. That wait ends in one of three ways: a draw queues the function as an idle
 * source, a timeout runs it if no draw came, and destruction of the window drops it. The state is
 * shared by these callbacks through a reference count, on the assumption that they all run on the
 * GTK main loop.
 */
#include "platform/OdFirstShow.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

namespace {

// Owned by the signal connection: Forget deletes it when the handler goes.
struct WantedPosition {
    int x, y;
    gulong handler = 0;
};

gboolean MoveOnceMapped(GtkWidget* widget, GdkEvent*, gpointer data)
{
    auto* wanted = static_cast<WantedPosition*>(data);
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
    if (x != wanted->x || y != wanted->y)
        gtk_window_move(GTK_WINDOW(widget), wanted->x, wanted->y);
    // One move is enough. Disconnecting gives up `wanted`, so nothing may use it after this line.
    g_signal_handler_disconnect(widget, wanted->handler);
    return FALSE;
}

void Forget(gpointer data, GClosure*) { delete static_cast<WantedPosition*>(data); }

// What waits for a window's first drawing. Each GLib source and handler that may run it holds a
// reference; the last one to go deletes it.
struct FirstDrawWait {
    std::function<void()> then;
    GtkWidget* widget = nullptr;
    gulong drawHandler = 0;
    gulong destroyHandler = 0;
    guint fallback = 0;
    int references = 0;
    bool done = false;

    void Hold() { ++references; }
    static void Release(gpointer data)
    {
        auto* wait = static_cast<FirstDrawWait*>(data);
        if (--wait->references == 0)
            delete wait;
    }
    // No more waiting: the handlers and the fallback go; `then` stays for a run already queued.
    void StopWaiting()
    {
        // Dropping the handlers and the fallback releases their references: this one keeps the wait
        // alive to the end.
        Hold();
        // Clearing `widget` and `fallback` makes a second call harmless: no handler is
        // disconnected and no source removed twice.
        if (widget) {
            g_signal_handler_disconnect(widget, drawHandler);
            g_signal_handler_disconnect(widget, destroyHandler);
            widget = nullptr;
        }
        if (fallback) {
            g_source_remove(fallback);
            fallback = 0;
        }
        Release(this);
    }
    void Run()
    {
        if (done)
            return;
        // Set before the function runs, so that a draw or timeout arriving meanwhile cannot start
        // it again.
        done = true;
        StopWaiting();
        std::function<void()> run = std::move(then);
        run();
    }
};

gboolean RunFirstDrawWait(gpointer data)
{
    static_cast<FirstDrawWait*>(data)->Run();
    return G_SOURCE_REMOVE;
}

gboolean AfterFirstDraw(GtkWidget*, cairo_t*, gpointer data)
{
    auto* wait = static_cast<FirstDrawWait*>(data);
    if (wait->done)
        return FALSE;
    // Input waits in the event source, at the default priority: a source of high priority runs first.
    wait->Hold();
    g_idle_add_full(G_PRIORITY_HIGH, RunFirstDrawWait, wait, FirstDrawWait::Release);
    // From three references, the Hold above makes four; the two handlers and the timeout give back
    // theirs, which leaves one for the idle source to release after its run.
    wait->StopWaiting();
    return FALSE;
}

void FirstDrawWindowGone(GtkWidget*, gpointer data)
{
    auto* wait = static_cast<FirstDrawWait*>(data);
    // Marks the wait as finished without running `then`, which might use the window.
    wait->done = true;
    wait->StopWaiting();
}

gboolean FirstDrawFallback(gpointer data)
{
    auto* wait = static_cast<FirstDrawWait*>(data);
    // The source is removed by the return value below; with the id still set, StopWaiting would
    // remove it as well.
    wait->fallback = 0;
    wait->Run();
    return G_SOURCE_REMOVE;
}

void ReleaseFromClosure(gpointer data, GClosure*) { FirstDrawWait::Release(data); }

}  // namespace

void OdPrepareFirstShow(wxTopLevelWindow* window, const wxPoint& position, const wxSize& clientSize)
{
    GtkWidget* widget = window ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
    // A widget that is already realized is left alone, as both settings are meant to precede the
    // first show.
    if (!widget || !GTK_IS_WINDOW(widget) || gtk_widget_get_realized(widget))
        return;
    if (position != wxDefaultPosition) {
        auto* wanted = new WantedPosition{position.x, position.y};
        wanted->handler = g_signal_connect_data(widget, "map-event", G_CALLBACK(MoveOnceMapped), wanted, Forget,
                                                GConnectFlags(0));
    }
    if (clientSize.x > 0 && clientSize.y > 0) {
        GtkAllocation allocation{0, 0, clientSize.x, clientSize.y};
        gtk_widget_set_allocation(widget, &allocation);
    }
}

void OdAfterFirstDraw(wxTopLevelWindow* window, std::function<void()> then, int fallbackMs)
{
    GtkWidget* widget = window ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
    if (!widget)
        return;
    auto* wait = new FirstDrawWait;
    wait->then = std::move(then);
    wait->widget = widget;
    wait->Hold();
    // Connected after the default handler, so the callback runs when the window's own drawing is
    // done. The reference is taken before each connection because its release belongs to that
    // connection.
    wait->drawHandler = g_signal_connect_data(widget, "draw", G_CALLBACK(AfterFirstDraw), wait, ReleaseFromClosure,
                                              G_CONNECT_AFTER);
    wait->Hold();
    wait->destroyHandler = g_signal_connect_data(widget, "destroy", G_CALLBACK(FirstDrawWindowGone), wait,
                                                 ReleaseFromClosure, GConnectFlags(0));
    wait->Hold();
    // A negative delay becomes 0; cast to unsigned as it is, -1 would wait for weeks.
    wait->fallback = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(std::max(fallbackMs, 0)),
                                        FirstDrawFallback, wait, FirstDrawWait::Release);
}
