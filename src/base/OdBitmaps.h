#pragma once
#include <wx/bitmap.h>
#include <wx/string.h>

// Loads Files/Bmp/<name> as a BMP; a missing or damaged file gives an invalid bitmap without any
// message (its users leave out what would show it).
wxBitmap OdLoadFilesBitmap(const wxString& name);
