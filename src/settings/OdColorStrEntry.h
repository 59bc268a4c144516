#pragma once
#include <wx/colour.h>
#include <wx/string.h>

// A coloured string: the settings keep pattern entries (`text`); the editors also use the record for
// coloured ranges (`start`, `end`). A colour that is not IsOk() means no colour.
struct OdColorStrEntry {
    wxColour foreground;
    wxColour background;
    bool bold = false;
    bool underline = false;
    wxString text;
    // A range entry has start >= 0; a pattern entry keeps both at -1.
    long start = -1;
    long end = -1;

    OdColorStrEntry() = default;
    OdColorStrEntry(const wxString& pattern, const wxColour& fore, const wxColour& back)
        : foreground(fore), background(back), text(pattern)
    {
    }
    bool IsRange() const { return start >= 0; }
};
