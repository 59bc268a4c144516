/*
 * Reads and changes permission bits through stat and chmod, which follow links, and uses lstat
 * where the link itself is meant.
 */
#include "platform/OdFileMode.h"

#include <sys/stat.h>

OdRet OdSetReadOnly(const wxString& path, bool readOnly)
{
    std::string native(path.fn_str());
    struct stat st;
    if (stat(native.c_str(), &st) != 0)
        return OdRet::Failure();
    mode_t mode = st.st_mode & 07777;
    // 0664 made read-only becomes 0444; made writable again it is 0644, as only the owner's bit
    // comes back.
    mode = readOnly ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    if (mode == (st.st_mode & 07777))
        return OdRet::Success();
    return chmod(native.c_str(), mode) == 0 ? OdRet::Success() : OdRet::Failure();
}

bool OdIsSymbolicLink(const wxString& path)
{
    struct stat st;
    return lstat(path.fn_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

wxString OdPermissionText(const wxString& path)
{
    std::string native(path.fn_str());
    struct stat st;
    if (stat(native.c_str(), &st) != 0)
        return wxString();
    const char letters[] = "rwxrwxrwx";
    wxString text;
    // The mask walks from owner read (0400) down to others' execute (0001): 0640 gives
    // "rw-r-----".
    for (int bit = 0; bit < 9; ++bit)
        text += (st.st_mode & (0400 >> bit)) ? letters[bit] : '-';
    return text;
}
