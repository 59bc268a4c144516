#pragma once
#include "util/OdRet.h"

#include <wx/string.h>

// Copies and moves of files and folders. None of them replaces anything the caller did not ask to
// replace: rename(2) would overwrite an existing file silently, so every non-replacing move refuses
// an existing target. Finished copies and moves are flushed to disk before they count as done.

// Whether anything (file, folder, link, even a dangling one) exists at the path.
bool OdPathExists(const wxString& path);
// Whether both paths name the same file or folder (the same entry, links not followed).
bool OdSameItem(const wxString& a, const wxString& b);
// Whether the path is a folder (links followed).
bool OdIsFolder(const wxString& path);

// Copies a regular file (links followed) with its permissions and modification time. Fails when
// anything exists at `target`; a failed copy leaves no partial target.
OdRet OdCopyFile(const wxString& source, const wxString& target);

// Copies a folder with everything under it: files as above, links as links, subfolders with their
// permissions; sockets and device files are left out. Fails when anything exists at `target` or when
// `target` lies inside `source`; a failed copy leaves nothing of itself behind.
OdRet OdCopyFolderTree(const wxString& source, const wxString& target);

// Moves (renames) a file or folder. Without `replace` an existing target fails the move. Across
// file systems the item is copied, flushed, and only then removed from its old place; a folder is
// never merged into an existing one.
OdRet OdMovePath(const wxString& source, const wxString& target, bool replace);
// The same, telling why it failed: 0 on success, else the system's error number.
int OdMovePathWhy(const wxString& source, const wxString& target, bool replace);

// Creates an empty file where nothing exists yet (never over anything, not even a dangling link).
// 0 on success, else the system's error number (EEXIST when something is there already).
int OdCreateNewFile(const wxString& path);
