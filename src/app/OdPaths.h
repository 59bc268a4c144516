#pragma once
#include <wx/string.h>

// A path under the Files folder of the working folder (bitmaps, manual, shortcut table).
wxString OdFilesPath(const wxString& relative);
