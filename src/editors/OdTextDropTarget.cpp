/*
 * Moves the caret along with a file drag and restores it if the drag leaves. OnEnter saves the
 * position in caretBefore, where -1 means there is nothing to restore.
 */
#include "editors/OdTextDropTarget.h"

#include "platform/OdGtkTextView.h"

#include <wx/textctrl.h>

#include <utility>

OdTextDropTarget::OdTextDropTarget(wxTextCtrl* editor, OdGtkTextView& view, Dropped dropped)
    : OdFileDropTarget(editor, std::move(dropped)), editor(editor), view(view)
{
}

wxDragResult OdTextDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult def)
{
    caretBefore = view.GetInsertionPoint();
    return OdFileDropTarget::OnEnter(x, y, def);
}

wxDragResult OdTextDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult def)
{
    // Refusing before the caret moves leaves a read-only editor's caret alone.
    if (!editor->IsEditable() || def == wxDragNone)
        return wxDragNone;
    view.SetInsertionPoint(view.NearestPositionAtPoint(wxPoint(x, y)));
    return wxDragCopy;
}

void OdTextDropTarget::OnLeave()
{
    OdFileDropTarget::OnLeave();
    if (caretBefore >= 0)
        view.SetInsertionPoint(caretBefore);
    caretBefore = -1;
}

wxDragResult OdTextDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def)
{
    // Cleared first, so a later leave cannot pull the caret away from the drop.
    caretBefore = -1;
    return OdFileDropTarget::OnData(x, y, def);
}
