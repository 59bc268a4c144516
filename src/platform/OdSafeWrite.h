#pragma once
#include "util/OdRet.h"

#include <wx/string.h>

#include <cstddef>
#include <string>

// The one road by which the program replaces a file's content (notes, settings, tag files).
// The content goes to a temporary file beside the target, is flushed, and is renamed over the target
// only when complete, so a failure leaves the old file intact. A symbolic link is written through to
// the file it points at; the target's permissions are kept; a target without the owner-write bit is
// refused (even for root). Where the folder does not allow a temporary file, the target is written in
// place instead.
OdRet OdSafeWriteFile(const wxString& path, const char* data, size_t size);
inline OdRet OdSafeWriteFile(const wxString& path, const std::string& bytes)
{
    return OdSafeWriteFile(path, bytes.data(), bytes.size());
}

// Replaces the target with a file that the caller has already written completely (e.g. an archive
// written beside it), under the same rules; the source is gone afterwards on success.
OdRet OdSafeReplaceFile(const wxString& finishedTemp, const wxString& path);

// A path for a temporary file beside `path` (same folder, so a rename can replace the target).
wxString OdTempPathBeside(const wxString& path);

// Read-only here means the owner-write bit is clear. A missing file is not read-only.
bool OdIsReadOnlyFile(const wxString& path);
