/*
 * Turns a text/uri-list drop on a window into a list of local paths: entering and leaving only
 * switch the drag flag, while the data step fetches the bytes, parses them and queues the call to
 * the handler.
 */
#include "platform/OdFileDropTarget.h"

#include "platform/OdClipboardFiles.h"

#include <string>
#include <utility>

OdFileDropTarget::OdFileDropTarget(wxWindow* window, Dropped dropped)
    : wxDropTarget(new wxCustomDataObject(wxDataFormat("text/uri-list"))), window(window), dropped(std::move(dropped))
{
}

wxDragResult OdFileDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult def)
{
    dragOver = true;
    return OnDragOver(x, y, def);
}

void OdFileDropTarget::OnLeave() { dragOver = false; }

wxDragResult OdFileDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def)
{
    // Cleared ahead of the early returns, so a refused or unreadable drop ends the drag state too.
    dragOver = false;
    if (def == wxDragNone || !GetData())
        return wxDragNone;
    auto* object = static_cast<wxCustomDataObject*>(GetDataObject());
    wxArrayString paths;
    if (!OdParseUriList(std::string(static_cast<const char*>(object->GetData()), object->GetSize()), paths))
        return wxDragNone;
    // Pending calls die with the window.
    window->CallAfter([handler = dropped, paths, at = wxPoint(x, y)] { handler(paths, at); });
    // Whatever the window does with them, the files stay where they are.
    return wxDragCopy;
}
