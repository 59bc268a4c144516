#pragma once
#include <wx/string.h>

// Finds the program a command line names, the way the shell would: a name holding a slash is a
// path (relative ones against the working folder), any other name is looked up in the folders of
// PATH. Returns the path of a regular file this user may execute, or "" when there is none.
wxString OdFindProgram(const wxString& name);
