/*
 * Removes a slider's vertical theme padding with a style rule on its own widget.
 */
#include "platform/OdCompactSlider.h"

#include <wx/slider.h>

#include <gtk/gtk.h>

void OdCompactSlider(wxSlider* slider)
{
    // Built on the first call and shared by later ones.
    static GtkCssProvider* const noPadding = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(css, "scale { padding-top: 0px; padding-bottom: 0px; }", -1, nullptr);
        return css;
    }();
    GtkWidget* widget = slider->GetHandle();
    if (!widget)
        return;
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(noPadding),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // Drops the cached size that included the padding.
    slider->InvalidateBestSize();
}
