#include "platform/OdDirList.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

bool OdListFolder(const wxString& folder, std::vector<OdDirEntry>& entries, OdDirDetail detail)
{
    entries.clear();
    DIR* dir = opendir(folder.fn_str());
    if (!dir)
        return false;
    int fd = dirfd(dir);
    while (dirent* e = readdir(dir)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        OdDirEntry entry;
        if (detail == OdDirDetail::KindOnly && (e->d_type == DT_DIR || e->d_type == DT_REG)) {
            entry.isFolder = e->d_type == DT_DIR;
            entry.isFile = e->d_type == DT_REG;
        } else {
            // Links, and file systems that do not record the kind, need the status.
            struct stat st;
            if (fstatat(fd, e->d_name, &st, 0) != 0)
                continue;
            entry.isFolder = S_ISDIR(st.st_mode);
            entry.isFile = S_ISREG(st.st_mode);
            entry.readOnly = !(st.st_mode & S_IWUSR);
        }
        entry.name = wxString(e->d_name, *wxConvFileName);
        if (entry.name.empty())
            continue;   // a name the file-name encoding cannot show
        entries.push_back(std::move(entry));
    }
    closedir(dir);
    return true;
}

bool OdFolderIdOf(const wxString& path, OdFolderId& id)
{
    struct stat st;
    if (stat(path.fn_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    return true;
}
