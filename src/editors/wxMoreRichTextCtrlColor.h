#pragma once
#include <wx/colour.h>

class OdRichTextCtrl;

// Paints a range of the edit control in two colours (the dragged text while the selection is being
// dragged); destroying it gives the range the window-text colour on the control's background again.
class wxMoreRichTextCtrlColor {
public:
    wxMoreRichTextCtrlColor(OdRichTextCtrl* ctrl, long start, long end, const wxColour& background,
                            const wxColour& text);
    virtual ~wxMoreRichTextCtrlColor();
    wxMoreRichTextCtrlColor(const wxMoreRichTextCtrlColor&) = delete;
    wxMoreRichTextCtrlColor& operator=(const wxMoreRichTextCtrlColor&) = delete;

    void Paint();
    long GetStart() const { return start; }
    long GetEnd() const { return end; }

private:
    long start;
    long end;
    wxColour background;
    wxColour text;
    OdRichTextCtrl* ctrl;
};
