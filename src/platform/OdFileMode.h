#pragma once
#include "util/OdRet.h"

#include <wx/string.h>

// The read-only attribute of files and folders, which here is the owner-write permission bit.

// Read-only clears every write bit (a-w); writable sets the owner's (u+w). Works on folders too. A
// symbolic link is followed: what it points at changes.
// Error 1 when the path cannot be read or changed.
OdRet OdSetReadOnly(const wxString& path, bool readOnly);

// Whether the path itself is a symbolic link (whatever it points at, or nothing).
bool OdIsSymbolicLink(const wxString& path);

// The permission bits of a path as "rwxr-xr-x"; empty when the path cannot be read.
wxString OdPermissionText(const wxString& path);
