#pragma once
// Answering the colour dialog as a user picking a colour would.
#include "TestHarness.h"

#include <wx/colordlg.h>

#include <gtk/gtk.h>

namespace testutil {

// Picks `colour` and presses OK, or presses Cancel when `colour` is invalid. GTK's dialog hands back
// the colour of its own selection widget once it returns OK, so the widget is set as a click would.
class ChooseColour : public wxExpectModalBase<wxColourDialog> {
public:
    explicit ChooseColour(const wxColour& colour = wxColour()) : colour(colour) {}

protected:
    int OnInvoked(wxColourDialog* dialog) const override
    {
        if (!colour.IsOk())
            return wxID_CANCEL;
        const GdkRGBA rgba{colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0, 1.0};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        GtkWidget* selection = gtk_color_selection_dialog_get_color_selection(GTK_COLOR_SELECTION_DIALOG(dialog->GetHandle()));
        gtk_color_selection_set_current_rgba(GTK_COLOR_SELECTION(selection), &rgba);
#pragma GCC diagnostic pop
        dialog->GetColourData().SetColour(colour);
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "colour chooser"; }

private:
    wxColour colour;
};

}  // namespace testutil
