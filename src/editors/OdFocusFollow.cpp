#include "editors/OdFocusFollow.h"

#include "app/OndrelApp.h"

#include <wx/toplevel.h>

void OdFocusFollow::OnMotion(wxWindow* editor, const wxPoint& pt)
{
    bool follow = false;
    if (OndrelApp* app = OdGetApp()) {
        follow = app->IsFrameActive() && app->IsTreeLabelIdle();
    } else {
        auto* top = wxDynamicCast(wxGetTopLevelParent(editor), wxTopLevelWindow);
        follow = top && top->IsActive();
    }
    if (!follow)
        return;
    if (editor->HasFocus()) {
        unfocusedMotion = wxPoint(-1, -1);
        return;
    }
    // A window just uncovered under a resting pointer gets a motion too: only a real move in both
    // directions takes the focus.
    if (unfocusedMotion.x > 0 && unfocusedMotion.y > 0 && pt.x != unfocusedMotion.x && pt.y != unfocusedMotion.y)
        editor->SetFocus();
    unfocusedMotion = pt;
}
