#pragma once
#include <wx/string.h>

#include <cstdint>

// What tells whether a file changed on disk since it was read or written: its size, modification
// time to the nanosecond and inode (a file replaced by rename gets a new one).
struct OdFileStamp {
    bool exists = false;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    uint64_t inode = 0;

    bool operator==(const OdFileStamp& other) const
    {
        return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs
               && inode == other.inode;
    }
    bool operator!=(const OdFileStamp& other) const { return !(*this == other); }
};

// The stamp of the file at `path` as it is now; `exists` is false when there is none.
OdFileStamp OdStampOf(const wxString& path);
