#pragma once
#include "platform/OdDirList.h"

#include <wx/string.h>

#include <vector>

class OdSettings;

// What the tree lists of a folder, in tree order: its folders (links to folders included), then its
// files whose extension is registered in the settings; each group by name (OdCompareNames). False when
// the folder cannot be read. The tree and the search over folders it has not read share this, so both
// see the same items in the same order.
bool OdListTreeEntries(const wxString& folder, const OdSettings& settings, std::vector<OdDirEntry>& entries,
                       OdDirDetail detail = OdDirDetail::WithMode);
// The same, also giving the names of the safe save's temporaries the folder holds (never listed).
bool OdListTreeEntries(const wxString& folder, const OdSettings& settings, std::vector<OdDirEntry>& entries,
                       std::vector<wxString>& temporaries);
// The same for a folder held open.
bool OdListTreeEntries(OdOpenFolder& folder, const OdSettings& settings, std::vector<OdDirEntry>& entries,
                       OdDirDetail detail = OdDirDetail::WithMode);

// `folder` + "/" + `name`, with no doubled slash.
wxString OdJoinPath(const wxString& folder, const wxString& name);
