#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class OdSettings;

// Pastes and drops of files into one folder, on disk only; the tree reports the outcome of each
// source in order and then reads the folder again.
enum class OdBatchOutcome {
    Done,
    Unchanged,   // already there: dropped onto its own folder
    Skipped,     // a file whose extension is not registered
    Missing,     // a dropped file that no longer exists
    Failed,
};

struct OdBatchItem {
    wxString source;
    wxString target;
    OdBatchOutcome outcome;
};

// Paste: each source is copied into the folder under its own name, never over an existing item:
// folders whole, files when their extension is registered, other files skipped.
std::vector<OdBatchItem> OdPasteInto(const wxArrayString& sources, const wxString& folder,
                                     const OdSettings& settings);
// Drop: each source is moved into the folder under its own name, never over an existing item
// (across file systems by copy and removal). Missing and unregistered files are left out.
std::vector<OdBatchItem> OdMoveInto(const wxArrayString& sources, const wxString& folder,
                                    const OdSettings& settings);

// How many items of a batch had the outcome.
size_t OdCountOutcome(const std::vector<OdBatchItem>& items, OdBatchOutcome outcome);
