#pragma once
#include <wx/colour.h>

// One of the edit control's two underlines: a one-pixel line across the whole width under the line
// holding the caret, or under the last line of the text. The text view cannot hold child windows, so
// the control draws it over the text after the text view has drawn; this keeps what is drawn.
class OdRtcUnderLine {
public:
    explicit OdRtcUnderLine(const wxColour& colour = wxColour()) { SetColour(colour); }

    // An unset colour becomes light grey.
    void SetColour(const wxColour& colour) { this->colour = colour.IsOk() ? colour : wxColour(192, 192, 192); }
    const wxColour& GetColour() const { return colour; }

    void Place(int y)
    {
        this->y = y;
        shown = true;
    }
    void Hide() { shown = false; }
    bool IsShown() const { return shown; }
    // Top of the line in text-window coordinates (meaningful while shown).
    int GetY() const { return y; }
    // A mouse press or release on this pixel row lands on the line.
    bool IsHit(int pointY) const { return shown && pointY == y; }

private:
    wxColour colour;
    int y = 0;
    bool shown = false;
};
