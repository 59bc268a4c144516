#pragma once
#include <wx/gdicmn.h>

// Where the main window goes when it opens: the rectangle the settings give (outer position and
// size, in the desktop's logical pixels), made no larger than the screen's work area (the screen
// without panels and docks) and moved inside it, so a size stored on a bigger or differently
// scaled screen never leaves the window partly off screen.
wxRect OdFitOnWorkArea(const wxRect& wanted, const wxRect& workArea);

// Where the main window goes at a first start, when no placement is stored: two thirds of the work
// area each way, centred on it.
wxRect OdFirstPlacement(const wxRect& workArea);
