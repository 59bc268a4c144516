#pragma once
#include <wx/string.h>

#include <cstdint>
#include <vector>

// One entry of a folder, with what the tree needs to know about it from a single status read.
struct OdDirEntry {
    wxString name;
    bool isFolder = false;   // a folder, or a link to one
    bool isFile = false;     // a regular file, or a link to one
    bool readOnly = false;   // the owner-write bit is clear (read only with OdDirDetail::WithMode)
};

// What a listing reads of each entry. The kind alone mostly comes with the folder's own records, so a
// listing that needs no mode reads no status of files and folders (links are still followed).
enum class OdDirDetail { WithMode, KindOnly };

// The entries of a folder in the order the file system gives them, hidden ones included, without
// "." and "..". Entries that vanish while being read are left out. False when the folder cannot be
// read.
bool OdListFolder(const wxString& folder, std::vector<OdDirEntry>& entries,
                  OdDirDetail detail = OdDirDetail::WithMode);

// Which folder a path leads to, links followed: two paths naming the same folder get equal ids.
struct OdFolderId {
    uint64_t device = 0;
    uint64_t inode = 0;

    bool operator==(const OdFolderId& other) const { return device == other.device && inode == other.inode; }
};

// False when the path leads to no folder that can be looked at.
bool OdFolderIdOf(const wxString& path, OdFolderId& id);
