#pragma once
#include <wx/bitmap.h>

// Takes the bitmap the clipboard offers (image/png on this desktop) into `bitmap`; false, with
// `bitmap` invalid, when the clipboard cannot be opened or holds no bitmap.
bool GetClipboardBitmap(wxBitmap& bitmap);
