#pragma once
#include <wx/gdicmn.h>
#include <wx/string.h>

// The editor a canvas borrows to edit a text box in place. The canvas's owner provides it (it lives
// with the editors of the page); the canvas only asks it to show, hand back its text and hide.
class OdTagTextEditor {
public:
    virtual ~OdTagTextEditor() = default;
    // Shows the editor over `where` (pixels of the canvas's parent) holding `text`, focused, with the
    // insertion point at the start.
    virtual void BeginEditing(const wxString& text, const wxRect& where) = 0;
    virtual wxString GetEditedText() const = 0;
    virtual void EndEditing() = 0;
};
