#pragma once
#include <wx/dnd.h>
#include <wx/treebase.h>

class OdTreeCtrl;

// Files dragged from a file manager onto a tree. The list is read as the raw text/uri-list that file
// managers send (the toolkit's own file list misreads LF-separated lists) and handed to the tree's
// DropFiles with the point of the drop. The tree's own drag ends here too: its items are then moved
// or copied within the notes.
class OdTreeDropTarget : public wxDropTarget {
public:
    explicit OdTreeDropTarget(OdTreeCtrl* tree);

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    void OnLeave() override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;
    // The item a drag is over now (none outside the items or without a drag).
    wxTreeItemId HoveredItem() const { return shown; }

private:
    // Marks the item under the pointer as the drop's target (none: no mark).
    void ShowTarget(const wxTreeItemId& item);

    OdTreeCtrl* tree;
    wxTreeItemId shown;
    // Ctrl as it was at the last motion of the drag: a key let go right after the button may already
    // be up by the time the drop's data arrives. (A change of Ctrl during the drag sends a motion.)
    bool ctrlAtLastMotion = false;
};
