#include "tree/OdTreeDropTarget.h"

#include "platform/OdClipboardFiles.h"
#include "tree/OdTreeCtrl.h"
#include "tree/OdTreeFileOps.h"

#include <wx/dataobj.h>
#include <wx/utils.h>

#include <string>

OdTreeDropTarget::OdTreeDropTarget(OdTreeCtrl* tree)
    : wxDropTarget(new wxCustomDataObject(wxDataFormat("text/uri-list"))), tree(tree)
{
}

wxDragResult OdTreeDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult def)
{
    int flags = 0;
    const wxTreeItemId item = tree->HitTest(wxPoint(x, y), flags);
    ShowTarget(item);
    ctrlAtLastMotion = wxGetKeyState(WXK_CONTROL);
    if (!item.IsOk() || def == wxDragNone)
        return wxDragNone;
    // The tree's own items are offered as a copy; whether they move is decided at the drop.
    return tree->FileOps().IsDragging() ? wxDragCopy : wxDragMove;
}

void OdTreeDropTarget::OnLeave() { ShowTarget(wxTreeItemId()); }

wxDragResult OdTreeDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def)
{
    ShowTarget(wxTreeItemId());
    if (def == wxDragNone)
        return wxDragNone;
    if (tree->FileOps().IsDragging()) {
        // The tree's own drag: the items move (Ctrl: are copied) once the drag has ended.
        int flags = 0;
        const wxTreeItemId item = tree->HitTest(wxPoint(x, y), flags);
        if (!item.IsOk())
            return wxDragNone;
        tree->FileOps().DroppedOnTree(item, ctrlAtLastMotion);
        return wxDragCopy;
    }
    if (!GetData())
        return wxDragNone;
    auto* object = static_cast<wxCustomDataObject*>(GetDataObject());
    const std::string data(static_cast<const char*>(object->GetData()), object->GetSize());
    wxArrayString paths;
    if (!OdParseUriList(data, paths))
        return wxDragNone;
    tree->FileOps().DropFiles(wxPoint(x, y), paths);
    // The files were moved here already: the source must not delete anything.
    return wxDragCopy;
}

void OdTreeDropTarget::ShowTarget(const wxTreeItemId& item)
{
    if (item == shown)
        return;
    if (shown.IsOk())
        tree->SetItemDropHighlight(shown, false);
    shown = item;
    if (shown.IsOk())
        tree->SetItemDropHighlight(shown, true);
}
