#pragma once
#include <wx/datetime.h>
#include <wx/string.h>

// Replaces the placeholders of a command line or stored string in place: %exec %date %time %year
// %month %day %0month %0day %hour %min %sec %0hour %0min %0sec with one moment `now` (and the
// program's start time for %exec), then %f the shown path, %d its folder, %r the selected path and
// %s the selected text. Replacements run in that order over the same text, so an inserted value
// is subject to the later steps.
void ExpandTemplate(const wxString& selectedPath, const wxString& shownPath, const wxString& selectedText,
                    wxString& text, const wxDateTime& now, const wxDateTime& startTime);
// The same at the present moment, with the time this program started.
void ExpandTemplate(const wxString& selectedPath, const wxString& shownPath, const wxString& selectedText,
                    wxString& text);

// The time the program started: taken as it loads, before the main window exists.
const wxDateTime& OdStartTime();

// Removes every character that may not appear in a file name (\ / : , ; * ? " < > | and TAB);
// true when text remains.
bool StripFileNameChars(wxString& text);
