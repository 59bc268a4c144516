#include "canvas/OdPanelTags.h"

#include "canvas/OdTags.h"
#include "platform/OdCompactSlider.h"

#include <wx/bmpbuttn.h>
#include <wx/slider.h>

namespace {

struct ButtonPlace {
    int id;
    int x;
    const char* normal;
    const char* selected;   // empty: a colour button
};

const ButtonPlace buttonPlaces[] = {
    {OdPanelTags::IdArrow, 0, "odz_arrow_16x16.bmp", "odz_arrow_16x16s.bmp"},
    {OdPanelTags::IdText, 30, "text_file_16x16.bmp", "text_file_16x16s.bmp"},
    {OdPanelTags::IdImage, 53, "ToolBarImage.bmp", "odz_image_16x16s.bmp"},
    {OdPanelTags::IdConnect, 76, "odz_connect_16x16.bmp", "odz_connect_16x16s.bmp"},
    {OdPanelTags::IdLineColour, 211, "odz_colline_16x16.bmp", ""},
    {OdPanelTags::IdBackColour, 234, "odz_colback_16x16.bmp", ""},
    {OdPanelTags::IdTextColour, 257, "rich_colpen.bmp", ""},
};

// A missing bitmap file leaves a blank button rather than none.
wxBitmap OrBlank(const wxBitmap& bitmap)
{
    return bitmap.IsOk() ? bitmap : wxBitmap(16, 16);
}

}  // namespace

OdPanelTags::OdPanelTags(wxWindow* parent, int canvasIndex,
                         const std::function<wxBitmap(const wxString&)>& loadBitmap)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
{
    for (const ButtonPlace& place : buttonPlaces) {
        ToolBitmaps bitmaps{OrBlank(loadBitmap(place.normal)), wxBitmap()};
        if (*place.selected)
            bitmaps.selected = OrBlank(loadBitmap(place.selected));
        auto* button = new wxBitmapButton(this, place.id, bitmaps.normal, wxPoint(place.x, 0), wxSize(23, 23));
        buttons[place.id] = button;
        if (*place.selected) {
            toolBitmaps[place.id] = bitmaps;
            button->Bind(wxEVT_BUTTON, &OdPanelTags::OnToolButton, this);
        } else {
            button->Bind(wxEVT_BUTTON, &OdPanelTags::OnColourButton, this);
        }
    }
    zoomSlider = new wxSlider(this, IdZoom, 100, 50, 100, wxPoint(106, 0), wxSize(100, 24), wxSL_HORIZONTAL);
    OdCompactSlider(zoomSlider);
    for (const auto& type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                             wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
                             wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
        zoomSlider->Bind(type, &OdPanelTags::OnZoom, this);
    canvas = new OdTags(this, canvasIndex);
    ChooseTool(IdArrow);
    Bind(wxEVT_SIZE, &OdPanelTags::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &OdPanelTags::OnLeftDown, this);
}

wxBitmapButton* OdPanelTags::GetButton(int id) const
{
    auto found = buttons.find(id);
    return found == buttons.end() ? nullptr : found->second;
}

void OdPanelTags::ChooseTool(int tool)
{
    for (auto& [id, bitmaps] : toolBitmaps)
        buttons[id]->SetBitmapLabel(id == tool ? bitmaps.selected : bitmaps.normal);
    canvas->SetTool(tool);
}

void OdPanelTags::SetReadOnly(bool readOnly)
{
    canvas->SetReadOnly(readOnly);
    for (auto& [id, button] : buttons)
        button->Enable(!readOnly || id == IdArrow);
    ChooseTool(IdArrow);
}

void OdPanelTags::OnToolButton(wxCommandEvent& event)
{
    canvas->EndTextEditing(true);
    ChooseTool(event.GetId());
    canvas->EmptySelection();
}

void OdPanelTags::OnColourButton(wxCommandEvent& event)
{
    canvas->EndTextEditing(true);
    if (canvas->GetCanvas().GetSelection().GetCount() == 0)
        return;
    ChooseTool(IdArrow);
    canvas->ChooseColour(event.GetId() == IdLineColour   ? OdTags::ColourLine
                         : event.GetId() == IdBackColour ? OdTags::ColourBack
                                                         : OdTags::ColourText);
}

void OdPanelTags::OnZoom(wxScrollEvent& event)
{
    event.Skip();
    const int position = zoomSlider->GetValue();
    if (position / 100.0 != canvas->GetZoom())
        canvas->SetZoom(position / 100.0);
}

void OdPanelTags::OnSize(wxSizeEvent& event)
{
    event.Skip();
    const wxSize size = GetClientSize();
    canvas->SetSize(0, ToolBarHeight, size.x, std::max(size.y - ToolBarHeight, 1));
    // The canvas centres on its view centre whenever its size changes; the first real size starts it
    // on the middle of the items.
    if (firstSize && size.x >= 2 && size.y > ToolBarHeight + 2) {
        OdTagItemArray& items = canvas->GetCanvas().GetItems();
        canvas->SetViewCentre(items.GetCount() ? items.GetBounds(0).GetCentre() : OdPos());
        firstSize = false;
    }
}

void OdPanelTags::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    if (canvas->IsEditingText())
        canvas->EndTextEditing(true);
}
