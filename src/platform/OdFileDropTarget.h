#pragma once
#include <wx/arrstr.h>
#include <wx/dnd.h>

#include <functional>

// Takes files dropped from other programs. The list is read as the raw text/uri-list: the toolkit's
// own file list misreads LF-separated lists. `dropped` gets the local paths and the drop point
// (client coordinates of `window`) once the toolkit's drop handling is over: a GTK text view would
// otherwise move its caret to a drop mark of its own after the paths were written.
class OdFileDropTarget : public wxDropTarget {
public:
    using Dropped = std::function<void(const wxArrayString& paths, const wxPoint& at)>;
    OdFileDropTarget(wxWindow* window, Dropped dropped);

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    void OnLeave() override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;
    // A drag is over the window.
    bool IsDragOver() const { return dragOver; }

private:
    wxWindow* window;
    Dropped dropped;
    bool dragOver = false;
};
