#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

// What the command line asks for. Flags and their values are written together: -d<folder>,
// -i<folder>, -h<hot key>.
struct OdCommandLine {
    wxString workFolder;       // -d: an existing folder, made absolute; empty when none named one
    wxString settingsFolder;   // -i: an existing folder (the last one wins); empty when none
    wxArrayString hotKeys;     // -h: every hot-key description, evaluated after the frame exists
};

// Reads the arguments after the program's own path. `currentDir` resolves values starting with ".".
// A -i value is checked against the working folder that -d sets, as start-up changes to it at once.
OdCommandLine OdParseCommandLine(const wxArrayString& args, const wxString& currentDir);
