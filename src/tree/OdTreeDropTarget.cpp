#include "tree/OdTreeDropTarget.h"

#include "platform/OdClipboardFiles.h"
#include "tree/OdTreeCtrl.h"
#include "tree/OdTreeFileOps.h"

#include <wx/dataobj.h>

#include <string>

OdTreeDropTarget::OdTreeDropTarget(OdTreeCtrl* tree)
    : wxDropTarget(new wxCustomDataObject(wxDataFormat("text/uri-list"))), tree(tree)
{
}

wxDragResult OdTreeDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult def)
{
    int flags = 0;
    return tree->HitTest(wxPoint(x, y), flags).IsOk() ? (def == wxDragNone ? wxDragNone : wxDragMove) : wxDragNone;
}

wxDragResult OdTreeDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def)
{
    if (def == wxDragNone || !GetData())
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
