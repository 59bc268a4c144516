#pragma once
#include <wx/dnd.h>

class OdTreeCtrl;

// Files dragged from a file manager onto a tree. The list is read as the raw text/uri-list that file
// managers send (the toolkit's own file list misreads LF-separated lists) and handed to the tree's
// DropFiles with the point of the drop.
class OdTreeDropTarget : public wxDropTarget {
public:
    explicit OdTreeDropTarget(OdTreeCtrl* tree);

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

private:
    OdTreeCtrl* tree;
};
