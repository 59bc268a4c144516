#pragma once
#include "util/OdRet.h"

#include <wx/string.h>

#include <cstddef>
#include <string>

// The one road by which the program replaces a file's content (notes, settings, tag files).
// The content goes to a temporary file beside the target, is flushed, and is renamed over the target
// only when complete, so a failure leaves the old file intact. A symbolic link is written through to
// the file it points at; the target's permissions are kept exactly, and its owner and group where
// the user may set them; a target without the owner-write bit is refused (even for root). A new file
// gets the permissions any new file gets. The process umask is never touched. Where the folder does
// not allow a temporary file, the target is written in place instead.
OdRet OdSafeWriteFile(const wxString& path, const char* data, size_t size);
inline OdRet OdSafeWriteFile(const wxString& path, const std::string& bytes)
{
    return OdSafeWriteFile(path, bytes.data(), bytes.size());
}

// Read-only here means the owner-write bit is clear. A missing file is not read-only.
bool OdIsReadOnlyFile(const wxString& path);
