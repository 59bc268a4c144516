#include "editors/OdFocusFollow.h"

#include <wx/toplevel.h>
#include <wx/treectrl.h>

namespace {

// A tree's label is being edited: its edit control, a child of the tree, has the focus. Taking the
// focus away would end the edit.
bool IsEditingTreeLabel()
{
    const wxWindow* focus = wxWindow::FindFocus();
    return focus && dynamic_cast<const wxTreeCtrl*>(focus->GetParent());
}

}  // namespace

void OdFocusFollow::OnMotion(wxWindow* editor, const wxPoint& pt)
{
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(editor));
    if (!top || !top->IsActive() || IsEditingTreeLabel())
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
