#pragma once
#include "util/OdRet.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// Where erased notes go: a trash from which the user can restore them. The program never deletes a
// note permanently on its own.
class OdTrash {
public:
    virtual ~OdTrash() = default;

    // Moves one file or folder (a folder whole) to the trash. On failure the item is left where it
    // was and `reason` says why.
    virtual OdRet MoveToTrash(const wxString& path, wxString& reason) = 0;

    // The trash the program uses: the desktop's unless a test put another in place.
    static OdTrash& Current();
    // Puts `trash` in place of the current one (none restores the desktop's); returns the previous
    // substitute, or none when the desktop's was in use. The caller keeps ownership.
    static OdTrash* Substitute(OdTrash* trash);
};

// The desktop's trash (freedesktop.org layout through GIO): items keep a .trashinfo record with their
// original path, so the file manager can put them back. File systems without a trash (tmpfs,
// read-only mounts) refuse.
class OdDesktopTrash : public OdTrash {
public:
    OdRet MoveToTrash(const wxString& path, wxString& reason) override;
};

// Sends the paths to the current trash one by one, stopping at the first that it cannot take;
// `failed` and `reason` then name that path and the cause.
OdRet DeleteToRecycleBin(const wxArrayString& paths, wxString* failed = nullptr, wxString* reason = nullptr);
