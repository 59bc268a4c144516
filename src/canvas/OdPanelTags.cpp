/*
 * Lays out a row of bitmap buttons and a zoom slider above a drawing canvas, and turns their
 * events into calls on that canvas. The constructor places the controls from left to right,
 * creates the canvas last and starts with the arrow tool. Button clicks first commit any text
 * being edited, then go through ChooseTool, which keeps the button bitmaps and the canvas's tool
 * in step. Size events give the canvas the space below the bar, so `toolBarHeight` has to be final
 * before they arrive.
 */
#include "canvas/OdPanelTags.h"

#include "base/OdMessages.h"
#include "canvas/OdTags.h"
#include "platform/OdCompactSlider.h"

#include <wx/bmpbuttn.h>
#include <wx/slider.h>

#include <algorithm>

namespace {

struct ButtonPlace {
    int id;
    int gapBefore;          // pixels of space left of the button
    const char* normal;
    // Tested by its first character, so it must be an empty string and not null when there is no
    // bitmap.
    const char* selected;   // empty: a colour button
    int tip;                // message naming the button
};

// The tools, then (after the zoom slider) the colour buttons.
const ButtonPlace toolPlaces[] = {
    {OdPanelTags::IdArrow, 0, "odz_arrow_16x16.bmp", "odz_arrow_16x16s.bmp", 302},
    {OdPanelTags::IdText, 6, "text_file_16x16.bmp", "text_file_16x16s.bmp", 303},
    {OdPanelTags::IdImage, 0, "ToolBarImage.bmp", "odz_image_16x16s.bmp", 304},
    {OdPanelTags::IdConnect, 0, "odz_connect_16x16.bmp", "odz_connect_16x16s.bmp", 305},
};
const ButtonPlace colourPlaces[] = {
    {OdPanelTags::IdLineColour, 0, "odz_colline_16x16.bmp", "", 307},
    {OdPanelTags::IdBackColour, 0, "odz_colback_16x16.bmp", "", 308},
    {OdPanelTags::IdTextColour, 0, "rich_colpen.bmp", "", 309},
};
constexpr int SliderGap = 6;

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
    // Each button takes the size the theme gives it around its bitmap, side by side; the canvas starts
    // below the tallest control.
    int x = 0;
    // Shares `x` and `toolBarHeight` with the constructor, so the order of calls is the order on
    // screen. If the arrow button came out 24 wide, the text button with its gap of 6 would start
    // at 30.
    auto addButton = [&](const ButtonPlace& place) {
        ToolBitmaps bitmaps{OrBlank(loadBitmap(place.normal)), wxBitmap()};
        if (*place.selected)
            bitmaps.selected = OrBlank(loadBitmap(place.selected));
        x += place.gapBefore;
        auto* button = new wxBitmapButton(this, place.id, bitmaps.normal, wxPoint(x, 0), wxDefaultSize,
                                          wxBU_AUTODRAW | wxBU_EXACTFIT);
        const wxSize size = button->GetBestSize();
        button->SetSize(x, 0, size.x, size.y);
        x += size.x;
        toolBarHeight = std::max(toolBarHeight, size.y);
        buttons[place.id] = button;
        if (*place.selected) {
            toolBitmaps[place.id] = bitmaps;
            button->Bind(wxEVT_BUTTON, &OdPanelTags::OnToolButton, this);
        } else {
            button->Bind(wxEVT_BUTTON, &OdPanelTags::OnColourButton, this);
        }
    };
    for (const ButtonPlace& place : toolPlaces)
        addButton(place);
    x += SliderGap;
    // The range is a percentage that OnZoom divides by 100, so 50 to 100 means a zoom of 0.5 to 1.
    zoomSlider = new wxSlider(this, IdZoom, 100, 50, 100, wxPoint(x, 0), wxSize(100, 24), wxSL_HORIZONTAL);
    OdCompactSlider(zoomSlider);
    const int sliderX = x;
    x += zoomSlider->GetSize().x + SliderGap;
    for (const ButtonPlace& place : colourPlaces)
        addButton(place);
    const wxSize sliderSize = zoomSlider->GetSize();
    toolBarHeight = std::max(toolBarHeight, sliderSize.y);
    // Centring has to wait for the final bar height: in a bar 30 high, a slider 24 high moves down
    // by 3.
    zoomSlider->Move(sliderX, (toolBarHeight - sliderSize.y) / 2);
    for (const auto& type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                             wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
                             wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
        zoomSlider->Bind(type, &OdPanelTags::OnZoom, this);
    // ChooseTool and the handlers bound below use the canvas, so it must exist before them.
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
    // Colour buttons have no entry in `toolBitmaps`, so their bitmaps stay as they are.
    for (auto& [id, bitmaps] : toolBitmaps)
        buttons[id]->SetBitmapLabel(id == tool ? bitmaps.selected : bitmaps.normal);
    canvas->SetTool(tool);
}

void OdPanelTags::SetReadOnly(bool readOnly)
{
    canvas->SetReadOnly(readOnly);
    for (auto& [id, button] : buttons)
        button->Enable(!readOnly || id == IdArrow);
    // The canvas may have changed its own tool in SetReadOnly; this brings the buttons back into
    // agreement with it.
    ChooseTool(IdArrow);
}

void OdPanelTags::OnToolButton(wxCommandEvent& event)
{
    canvas->EndTextEditing(true);
    ChooseTool(event.GetId());
    // A leftover selection would stop the text and image tools from creating, and would count as
    // an end for the connect tool.
    canvas->EmptySelection();
}

void OdPanelTags::OnColourButton(wxCommandEvent& event)
{
    canvas->EndTextEditing(true);
    // Checked before ChooseTool, so a colour click with nothing selected leaves the current tool
    // alone.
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
    // One drag sends several events for the same position; skipping repeats avoids recomputing the
    // area and repainting each time.
    if (position / 100.0 != canvas->GetZoom())
        canvas->SetZoom(position / 100.0);
}

void OdPanelTags::OnSize(wxSizeEvent& event)
{
    event.Skip();
    const wxSize size = GetClientSize();
    // The height is kept at 1 or more even when the panel is lower than its tool bar.
    canvas->SetSize(0, toolBarHeight, size.x, std::max(size.y - toolBarHeight, 1));
    // The canvas centres on its view centre whenever its size changes; the first real size starts it
    // on the middle of the items.
    if (firstSize && size.x >= 2 && size.y > toolBarHeight + 2) {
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
