#pragma once
#include <wx/string.h>

// Tree order of two names: by UTF-16 code units (case-sensitive, no locale); a name that is a prefix
// of the other comes first. Negative, 0 or positive.
int OdCompareNames(const wxString& a, const wxString& b);
