#pragma once
#include <wx/colour.h>
#include <wx/string.h>

// Colours as the settings file writes them: "" for no colour, the lower-case name of the toolkit's
// standard colour table when the colour has one, otherwise "rgb(r, g, b)".
wxString OdColourToText(const wxColour& colour);
// Reads a colour name of the same table in any letter case, "rgb(r, g, b)" or "#rrggbb"; anything
// else (the empty text included) gives an invalid colour, meaning no colour.
wxColour OdColourFromText(const wxString& text);
