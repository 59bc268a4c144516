#pragma once
#include <wx/string.h>

class wxWindow;

// Hands files, folders and links to the desktop. The opener runs in the background; where a caller
// shows a failure, message 4 appears when the opener reports one.

// Opens a file, folder or link with its associated program; false when the opener could not start.
bool OpenWithShell(wxWindow* parent, const wxString& target, bool reportFailure = false);
// The same without a parent window.
bool RunWithShell(const wxString& target, bool reportFailure = false);
// Opens an address in the default web browser; when no browser takes it, now or once the opener has
// ended, message 352 names the address. False when nothing could be started.
bool OpenInBrowser(const wxString& address);
// Opens a link the user activated in a note: web addresses in the browser (message 352 on failure),
// network paths (\\server\share) in the file browser, anything else with the desktop's opener
// (message 4 on failure).
bool OpenLink(wxWindow* parent, const wxString& link);
