#pragma once
#include <wx/string.h>

// A global hot key as the command line describes it ("-hctrl alt t").
struct OdHotKeySpec {
    int modifiers = 0;    // wxMOD_SHIFT | wxMOD_CONTROL | wxMOD_ALT
    int keyCode = 0;      // virtual-key code: 37..40 for the arrows, else the upper-cased character
    wxString display;     // "CTRL+ALT+T"
    bool IsComplete() const { return modifiers != 0 && keyCode != 0; }
};

// Parses the text after "-h": upper-cased, split at every space; SHIFT/CTRL/ALT add modifiers,
// UP/DOWN/LEFT/RIGHT or a single character choose the key (a later key replaces an earlier one).
OdHotKeySpec OdParseHotKey(const wxString& description);
