#pragma once
#include <wx/gdicmn.h>

class wxWindow;

// Focus follows the mouse over the editors while the frame is active and no tree label is being
// edited: a real move over an editor without the focus gives it the focus.
class OdFocusFollow {
public:
    // A mouse motion at `pt` over `editor`.
    void OnMotion(wxWindow* editor, const wxPoint& pt);

private:
    wxPoint unfocusedMotion{-1, -1};
};
