#pragma once
#include <wx/string.h>

#include <functional>
#include <vector>

// An external-program command line, split for starting.
struct OdProgramLine {
    bool valid = true;        // false: unbalanced quotes around the program (message 4)
    wxString program;         // text before the first space, quotes removed; empty without a space
    wxString arguments;       // the rest, starting with the space
    bool isShellScript = false;  // a program ending in ".sh" starts through the shell
};

// Splits at the first space; a quoted program path containing spaces is joined back together.
OdProgramLine OdSplitProgramLine(const wxString& line);

// A stored command line made ready to start: the program and each argument with its placeholders
// filled in.
struct OdProgramCommand {
    bool valid = true;            // false: unbalanced quotes around the program (message 4)
    wxString program;             // a line without a space is the program as a whole
    std::vector<wxString> arguments;
    bool isShellScript = false;
    wxString wholeText;           // the whole line expanded as one text (a file or folder to open)
};

// Splits the stored line into the program and its arguments first and only then lets `expand`
// fill in the placeholders of each part, so that a value (a path, the selected text) always stays
// inside the one argument that holds its placeholder, whatever spaces or quotes it contains.
// Arguments are split as a POSIX shell would split words (quotes and backslashes), without running
// a shell.
OdProgramCommand OdBuildProgramCommand(const wxString& line, const std::function<void(wxString&)>& expand);
