/*
 * Lays a row of five bitmap buttons above the rich-text control and turns clicks into formatting
 * calls on it. The constructor builds the buttons from one table and measures the row;
 * PlaceControl then gives the control what is left, at once and again on each resize. A click acts
 * on the control and hands the focus back to it.
 */
#include "editors/OdPanelRich.h"

#include "base/OdBitmaps.h"
#include "editors/OdRtfEditCtrl.h"

#include <wx/bmpbuttn.h>
#include <wx/colordlg.h>

#include <algorithm>

namespace {

struct ButtonPlace {
    OdPanelRich::ButtonId id;
    const char* bitmap;
};

// An entry's place here is also its button's index in the panel's array, which GetButton relies
// on. Both loops count to 5, so a new entry needs the array and the loops changed too.
const ButtonPlace kButtons[5] = {
    {OdPanelRich::IdBold, "rich_bold.bmp"},
    {OdPanelRich::IdItalic, "rich_italic.bmp"},
    {OdPanelRich::IdUnderline, "rich_under.bmp"},
    {OdPanelRich::IdTextColour, "rich_colpen.bmp"},
    {OdPanelRich::IdBackColour, "rich_marker.bmp"},
};

wxBitmap ButtonBitmap(const char* name)
{
    wxBitmap loaded = OdLoadFilesBitmap(name);
    // A missing bitmap file leaves an empty button of the strip's size rather than no button.
    return loaded.IsOk() ? loaded : wxBitmap(20, 16);
}

}  // namespace

OdPanelRich::OdPanelRich(wxWindow* parent, OdSettings* settings)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel"),
      control(new OdRtfEditCtrl(this, settings))
{
    // The buttons take the size the theme gives them, side by side; the text starts below the
    // tallest.
    int x = 0;
    for (size_t i = 0; i < 5; ++i) {
        const ButtonPlace& place = kButtons[i];
        buttons[i] = new wxBitmapButton(this, place.id, ButtonBitmap(place.bitmap), wxPoint(x, 0), wxDefaultSize,
                                        wxBU_AUTODRAW, wxDefaultValidator, "button");
        const wxSize size = buttons[i]->GetBestSize();
        buttons[i]->SetSize(x, 0, size.x, size.y);
        x += size.x;
        stripHeight = std::max(stripHeight, size.y);
    }
    Bind(wxEVT_BUTTON, &OdPanelRich::OnButton, this);
    Bind(wxEVT_SIZE, &OdPanelRich::OnSize, this);
    PlaceControl();
}

wxBitmapButton* OdPanelRich::GetButton(ButtonId id) const
{
    for (size_t i = 0; i < 5; ++i)
        if (kButtons[i].id == id)
            return buttons[i];
    return nullptr;
}

void OdPanelRich::OnButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case IdBold: control->ToggleEffect(OdRichEffect::Bold); break;
    case IdItalic: control->ToggleEffect(OdRichEffect::Italic); break;
    case IdUnderline: control->ToggleEffect(OdRichEffect::Underline); break;
    case IdTextColour:
    case IdBackColour: {
        // The colour dialog with no colour preset and no caption.
        wxColourData data;
        data.SetChooseFull(true);
        wxColourDialog dialog(this, &data);
        // Cancelling applies no colour, yet the text still gets the focus back below.
        if (dialog.ShowModal() == wxID_OK && dialog.GetColourData().GetColour().IsOk())
            control->ApplyColour(dialog.GetColourData().GetColour(), event.GetId() == IdBackColour);
        break;
    }
    // Other buttons' events go on to their own handlers, without the refresh and focus change
    // below.
    default: event.Skip(); return;
    }
    control->Refresh();
    control->SetFocus();
}

void OdPanelRich::OnSize(wxSizeEvent& event)
{
    PlaceControl();
    event.Skip();
}

void OdPanelRich::PlaceControl()
{
    const wxSize size = GetClientSize();
    // A panel lower than the strip gives the control no height: 20 pixels under a strip of 28 give
    // 0, not -8.
    control->SetSize(0, stripHeight, size.x, std::max(0, size.y - stripHeight));
}
