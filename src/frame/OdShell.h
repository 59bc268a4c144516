#pragma once
#include <wx/string.h>

class wxWindow;

// Hands files, folders and links to the desktop. Targets are passed to the opener as one argument,
// never through a shell, so a name cannot change what is run.

// Opens a file, folder or link with the desktop's associated program; true when the opener started.
bool OpenWithShell(wxWindow* parent, const wxString& target);
// The same without a parent window.
bool RunWithShell(const wxString& target);
// Opens an address in the default web browser.
bool OpenInBrowser(const wxString& address);
// Starts the desktop's file browser / opener (message 2) on one argument, asynchronously.
bool StartFileBrowser(const wxString& argument);
