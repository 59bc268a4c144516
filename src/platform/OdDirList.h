#pragma once
#include "util/OdLimits.h"

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

class OdFileBytes;

// One entry of a folder, with what the tree needs to know about it from a single status read.
struct OdDirEntry {
    wxString name;
    std::string fileName;    // the name's bytes as the file system holds them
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

// A folder held open, so that what it holds is listed and opened relative to it instead of walking
// the whole path again for every entry. Names are followed through links as a path is.
class OdOpenFolder {
public:
    OdOpenFolder() = default;
    ~OdOpenFolder();
    OdOpenFolder(const OdOpenFolder&) = delete;
    OdOpenFolder& operator=(const OdOpenFolder&) = delete;

    // False when `path` leads to no folder that can be read.
    bool Open(const wxString& path);
    // Opens the folder `fileName` (an entry's bytes) inside `parent`; false as Open.
    bool OpenIn(const OdOpenFolder& parent, const std::string& fileName);
    bool IsOpen() const { return fd >= 0; }

    // The entries, as OdListFolder gives them. Each listing reads the folder from its start.
    bool List(std::vector<OdDirEntry>& entries, OdDirDetail detail = OdDirDetail::WithMode);
    // Which folder this is, as OdFolderIdOf tells it; false when it cannot be told.
    bool Id(OdFolderId& id) const;
    // Reads the whole file `fileName` inside this folder as OdReadWholeFile reads a path, into
    // `bytes`, reusing the room they hold, up to `maxBytes` (`failure` as OdReadWholeFile gives it).
    // Safe from several threads at once.
    bool ReadFile(const std::string& fileName, OdFileBytes& bytes, size_t maxBytes = OdLimits::WholeReadBytes,
                  int* failure = nullptr) const;

private:
    int fd = -1;
    bool listed = false;
};
