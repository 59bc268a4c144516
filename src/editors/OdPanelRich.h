#pragma once
#include <wx/panel.h>

class OdSettings;
class OdRtfEditCtrl;
class wxBitmapButton;

// The rich-text editor's panel: a strip of five buttons (bold, italic, underline, text colour,
// background colour) in a row of its own above the control, which fills the rest; the row is as
// high as the buttons are, so they never cover text.
class OdPanelRich : public wxPanel {
public:
    enum ButtonId {
        IdBold = 67,
        IdItalic = 68,
        IdUnderline = 69,
        IdTextColour = 70,
        IdBackColour = 71,
    };

    OdPanelRich(wxWindow* parent, OdSettings* settings);

    OdRtfEditCtrl* GetControl() const { return control; }
    wxBitmapButton* GetButton(ButtonId id) const;
    // The height of the buttons' row.
    int GetStripHeight() const { return stripHeight; }

private:
    void OnButton(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void PlaceControl();

    OdRtfEditCtrl* control;
    wxBitmapButton* buttons[5] = {};
    int stripHeight = 0;
};
