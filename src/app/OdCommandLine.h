#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

// What the command line asks for. Flags and their values are written together: -d<folder>,
// -i<folder>, -h<hot key>.
struct OdCommandLine {
    wxString workFolder;       // -d: an existing folder, made absolute; empty when none named one
    wxString settingsFolder;   // -i: an existing folder (the last one wins); empty when none
    wxArrayString hotKeys;     // -h: every hot-key description, evaluated after the frame exists
    wxArrayString paths;       // other arguments naming an existing file or folder (a launcher's %F),
                               // absolute; the rest is ignored
};

// Reads the arguments after the program's own path. `currentDir` resolves values starting with ".".
// A -i value is checked against the working folder that -d sets, as start-up changes to it at once.
// Paths to open are relative to `currentDir`, where the caller's shell was.
OdCommandLine OdParseCommandLine(const wxArrayString& args, const wxString& currentDir);

// --help and --version answer on standard output without starting the program (and without a
// display). The first of them among the arguments wins; None when neither is there.
enum class OdInfoRequest { None, Help, Version };
OdInfoRequest OdFindInfoRequest(const wxArrayString& args);
// "Ondrel 1.3d"
wxString OdVersionText();
// The usage line and every option, for --help.
wxString OdUsageText();
