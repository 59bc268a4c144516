#pragma once
#include <wx/string.h>

// A path under the Files folder of the working folder (bitmaps, manual, shortcut table).
wxString OdFilesPath(const wxString& relative);
// A path under the Files folder beside the executable (the tag canvas scratch folders).
wxString OdExecutableFilesPath(const wxString& relative);
