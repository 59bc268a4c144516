#pragma once
#include "util/OdRet.h"

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <vector>

// The one road by which the program replaces a file's content (notes, settings, tag files).
// The content goes to a temporary file beside the target, is flushed, and is renamed over the target
// only when complete, so a failure leaves the old file intact. A symbolic link is written through to
// the file it points at; the target's permissions are kept exactly, and its owner and group where
// the user may set them; a target without the owner-write bit is refused (even for root). A new file
// gets the permissions any new file gets. The process umask is never touched. Where the folder does
// not allow a temporary file, the target is written in place instead.
// A private file (OdFileAccess::Private) is readable by its owner only (0600), new or replaced.
enum class OdFileAccess { AsAnyFile, Private };
OdRet OdSafeWriteFile(const wxString& path, const char* data, size_t size, OdFileAccess access = OdFileAccess::AsAnyFile);
inline OdRet OdSafeWriteFile(const wxString& path, const std::string& bytes, OdFileAccess access = OdFileAccess::AsAnyFile)
{
    return OdSafeWriteFile(path, bytes.data(), bytes.size(), access);
}

// What the calling thread's last OdSafeWriteFile did beyond its result: the system's error number of
// a failure (0 on success), and whether the content was written in place, without the protection of
// a temporary file. Taking the report clears it.
struct OdSaveReport {
    int error = 0;
    bool inPlace = false;
};
OdSaveReport OdTakeSaveReport();
// The system's words for an error number, in the user's language where the system has them.
wxString OdSystemErrorText(int error);

// The process that made a temporary file of the safe save, read from its name
// ("<target>.ondrel-<pid>-<n>.tmp"); 0 when the name is not one.
long OdSafeWriteTempProcess(const wxString& fileName);
// A save killed half-way leaves its temporary beside the target. Removes those of the folder (or
// only the named ones) whose process no longer runs and that belong to this user; returns how many.
size_t OdRemoveStaleTemporaries(const wxString& folder);
size_t OdRemoveStaleTemporaries(const wxString& folder, const std::vector<wxString>& names);

// Read-only here means the owner-write bit is clear. A missing file is not read-only.
bool OdIsReadOnlyFile(const wxString& path);
