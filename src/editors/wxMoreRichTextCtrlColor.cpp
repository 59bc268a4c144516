/*
 * Colours a text range through the control's PaintRange and resets it on destruction.
 */
#include "editors/wxMoreRichTextCtrlColor.h"

#include "editors/OdRichTextCtrl.h"

#include <wx/settings.h>

wxMoreRichTextCtrlColor::wxMoreRichTextCtrlColor(OdRichTextCtrl* ctrl, long start, long end,
                                                 const wxColour& background, const wxColour& text)
    : start(start), end(end), background(background), text(text), ctrl(ctrl)
{
}

// The control must outlive this object, since its current background is read here. The colours
// that the range had before Paint are not remembered.
wxMoreRichTextCtrlColor::~wxMoreRichTextCtrlColor()
{
    ctrl->PaintRange(start, end,
                     wxTextAttr(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), ctrl->GetBackgroundColour()),
                     false, false);
}

void wxMoreRichTextCtrlColor::Paint() { ctrl->PaintRange(start, end, wxTextAttr(text, background), false, false); }
