#include "platform/OdFirstShow.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace {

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
    g_signal_handler_disconnect(widget, wanted->handler);
    return FALSE;
}

void Forget(gpointer data, GClosure*) { delete static_cast<WantedPosition*>(data); }

}  // namespace

void OdPrepareFirstShow(wxTopLevelWindow* window, const wxPoint& position, const wxSize& clientSize)
{
    GtkWidget* widget = window ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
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
