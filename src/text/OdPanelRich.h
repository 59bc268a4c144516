#pragma once
#include <wx/panel.h>

class OdSettings;
class OdTextCtrlRich;
class wxBitmapButton;

// The rich-text editor's panel: a strip of five buttons (bold, italic, underline, text colour,
// background colour) above the control, which fills the rest.
class OdPanelRich : public wxPanel {
public:
    enum ButtonId {
        IdBold = 67,
        IdItalic = 68,
        IdUnderline = 69,
        IdTextColour = 70,
        IdBackColour = 71,
    };
    static constexpr int StripHeight = 25;

    OdPanelRich(wxWindow* parent, OdSettings* settings);

    OdTextCtrlRich* GetControl() const { return control; }
    wxBitmapButton* GetButton(ButtonId id) const;

private:
    void OnButton(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void PlaceControl();

    OdTextCtrlRich* control;
    wxBitmapButton* buttons[5] = {};
};
