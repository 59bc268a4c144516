#pragma once
#include <wx/string.h>

// A file name or path as questions and messages show it: control characters (which would break the
// text into lines or hide parts of it) are written as escapes ("\n", "\t", "\r", "\xNN", "\u{NNNN}"),
// everything else as it is.
wxString OdShownName(const wxString& name);
