#pragma once
#include "util/OdRet.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>

class wxWindow;

// File lists on the system clipboard, in the formats of the desktop's file managers, so that cut,
// copy and paste of files work both ways with them:
//   x-special/gnome-copied-files    "copy" or "cut", then one file URI a line
//   text/uri-list                   the URIs, CR LF separated
//   application/x-kde-cutselection  "1" for a cut (offered only then)
//   plain text                      the paths, one a line

// Offers the paths (absolute) as a file list; `move` marks them as cut. Fails when the clipboard
// cannot be opened or a path cannot be written as a URI.
OdRet PutFilesOnClipboard(const wxArrayString& paths, bool move);
// Reads a file list, from x-special/gnome-copied-files when offered (its "cut" means move), else from
// text/uri-list (a copy). Fails when the clipboard cannot be opened or holds no local file.
OdRet GetFilesFromClipboard(wxArrayString& paths, bool& move);

// Drags the files (absolute paths) out of `source` to whatever window takes them, offered as a
// text/uri-list copy (and their paths as text); the source never deletes them. Must be called while a
// mouse button is down in `source` (from its drag-start handler); returns when the drag ends: true
// when a window took the files.
bool OdDragFilesOut(wxWindow* source, const wxArrayString& paths);

// The formats themselves.
// The file URI of an absolute path; empty when it has none.
std::string OdFileUri(const wxString& path);
std::string OdFormatCopiedFiles(const wxArrayString& paths, bool move);
std::string OdFormatUriList(const wxArrayString& paths);
// The local paths named by a URI list (comments and blank lines skipped; URIs of other schemes or
// other hosts left out). False when none remains.
bool OdParseUriList(const std::string& data, wxArrayString& paths);
// The first line "cut" or "copy", then a URI list. False when the marker is missing or no path remains.
bool OdParseCopiedFiles(const std::string& data, wxArrayString& paths, bool& move);
