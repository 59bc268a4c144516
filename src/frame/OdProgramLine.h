#pragma once
#include <wx/string.h>

// An expanded external-program command line, split for starting.
struct OdProgramLine {
    bool valid = true;        // false: unbalanced quotes around the program (message 4)
    wxString program;         // text before the first space, quotes removed; empty without a space
    wxString arguments;       // the rest, starting with the space
    bool isShellScript = false;  // a program ending in ".sh" starts through the shell
};

// Splits at the first space; a quoted program path containing spaces is joined back together.
OdProgramLine OdSplitProgramLine(const wxString& expanded);
