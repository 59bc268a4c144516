#pragma once
#include <wx/bitmap.h>
#include <wx/panel.h>

#include <functional>
#include <map>

class OdTags;
class wxBitmapButton;
class wxSlider;

// The diagram editor's panel: a tool bar (four tools, the zoom slider, three colour buttons, each
// with a tooltip) above the canvas.
class OdPanelTags : public wxPanel {
public:
    enum ControlId { IdArrow = 72, IdText = 73, IdImage = 74, IdConnect = 76, IdZoom = 77,
                     IdLineColour = 78, IdBackColour = 79, IdTextColour = 80 };
    // The tool bar is at least this high, and as high as its tallest control.
    static constexpr int MinToolBarHeight = 25;

    // `loadBitmap` gives the bitmap of a file of Files/Bmp by name.
    OdPanelTags(wxWindow* parent, int canvasIndex, const std::function<wxBitmap(const wxString&)>& loadBitmap);

    OdTags* GetCanvas() const { return canvas; }
    wxSlider* GetZoomSlider() const { return zoomSlider; }
    int GetToolBarHeight() const { return toolBarHeight; }
    wxBitmapButton* GetButton(int id) const;
    // Shows every tool with its normal bitmap and `tool` with its selected one, and sets the tool.
    void ChooseTool(int tool);
    // Read-only, the tools that make or change items are disabled and the canvas takes no edits.
    void SetReadOnly(bool readOnly);
    // The first size centres on the items once it can; later sizes keep the view centre.
    bool IsFirstSizePending() const { return firstSize; }

private:
    void OnToolButton(wxCommandEvent& event);
    void OnColourButton(wxCommandEvent& event);
    void OnZoom(wxScrollEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    struct ToolBitmaps {
        wxBitmap normal;
        wxBitmap selected;
    };
    OdTags* canvas;
    wxSlider* zoomSlider;
    std::map<int, wxBitmapButton*> buttons;
    std::map<int, ToolBitmaps> toolBitmaps;
    int toolBarHeight = MinToolBarHeight;
    bool firstSize = true;
};
