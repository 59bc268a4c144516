#pragma once
#include <wx/string.h>

// Scans of one line of text for the plain-text editor's keys. Blanks are the half-width space, the
// ideographic space U+3000 and TAB.

bool OdIsLineBlank(wxUniChar c);
// The first column after `column` whose character is no blank while the one before it is; the
// line's length when there is none.
long OdNextWordStart(const wxString& line, long column);
// The run of blanks the line starts with.
wxString OdLeadingBlanks(const wxString& line);
