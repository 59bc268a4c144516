#pragma once
#include "platform/OdFileDropTarget.h"

class OdGtkTextView;
class wxTextCtrl;

// Files dropped on a text editor: while the drag is over it, the caret shows where the paths will
// go, and goes back when the drag leaves without a drop. Nothing is offered to a read-only editor.
class OdTextDropTarget : public OdFileDropTarget {
public:
    OdTextDropTarget(wxTextCtrl* editor, OdGtkTextView& view, Dropped dropped);

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    void OnLeave() override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

private:
    wxTextCtrl* editor;
    OdGtkTextView& view;
    long caretBefore = -1;
};
