#pragma once
#include <wx/string.h>

// Whether a process of that id runs now (of any user). Ids are reused, so a true answer may name
// another program: callers use it to keep things, never to remove them.
bool OdIsProcessAlive(long pid);

// Whether the file or folder (not followed when a link) belongs to the user this program runs as.
bool OdIsOwnedByUser(const wxString& path);
