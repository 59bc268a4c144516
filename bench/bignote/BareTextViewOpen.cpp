// The floor for opening a big note: a bare GtkTextView in a scrolled window, with the font and
// wrapping the editor uses, the text set once. GTK alone: nothing of the program is linked in.
// Started by ondrel_bignote_bench:
//   ondrel_bignote_floor <note> utf8|sjis <font> <wrap mode> idle|typing <start ns>
#include "OpenMeasure.h"

#include <cstdlib>
#include <string>

using namespace bignote;

namespace {

// A bare text view in a scrolled window, the same font and wrapping, the text set once.
int RunPlain(const std::string& path, bool shiftJis, bool typing, long long startNs, const std::string& font, int wrap)
{
    gtk_init(nullptr, nullptr);
    QuietBlink();
    gchar* bytes = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path.c_str(), &bytes, &length, nullptr))
        return 2;
    if (shiftJis) {
        gchar* utf8 = g_convert(bytes, static_cast<gssize>(length), "UTF-8", "CP932", nullptr, &length, nullptr);
        g_free(bytes);
        if (!utf8)
            return 2;
        bytes = utf8;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), WindowWidth, WindowHeight);
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    GtkWidget* view = gtk_text_view_new();
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), static_cast<GtkWrapMode>(wrap));
    PangoFontDescription* description = pango_font_description_from_string(font.c_str());
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_widget_override_font(view, description);
    G_GNUC_END_IGNORE_DEPRECATIONS
    pango_font_description_free(description);
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), bytes, static_cast<gint>(length));
    g_free(bytes);
    gtk_container_add(GTK_CONTAINER(scrolled), view);
    gtk_container_add(GTK_CONTAINER(window), scrolled);
    Measure measure(startNs, typing, [] { gtk_main_quit(); });
    measure.Watch(GTK_TEXT_VIEW(view));
    gtk_widget_show_all(window);
    gtk_main();
    PrintFigures(measure.Result(), font, wrap);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 7)
        return 1;
    return RunPlain(argv[1], std::string(argv[2]) == "sjis", std::string(argv[5]) == "typing", std::atoll(argv[6]),
                    argv[3], std::atoi(argv[4]));
}
