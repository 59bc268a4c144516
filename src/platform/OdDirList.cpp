/*
 * Lists folders, tells them apart by device and inode, and reads files inside them. OdListFolder
 * does its work through a temporary OdOpenFolder, which owns one descriptor and closes it when
 * destroyed or opened again. Once open, the object works on that descriptor, so it stays with the
 * same folder even if the path is renamed.
 */
#include "platform/OdDirList.h"

#include "platform/OdFileRead.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// O_DIRECTORY fails on anything but a folder, and O_CLOEXEC keeps the descriptor out of programs
// started later.
constexpr int FolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;

// Room for the folder records read in one call.
constexpr size_t RecordRoom = 32 * 1024;

}  // namespace

bool OdListFolder(const wxString& folder, std::vector<OdDirEntry>& entries, OdDirDetail detail)
{
    entries.clear();
    OdOpenFolder open;
    return open.Open(folder) && open.List(entries, detail);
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

OdOpenFolder::~OdOpenFolder()
{
    if (fd >= 0)
        close(fd);
}

bool OdOpenFolder::Open(const wxString& path)
{
    if (fd >= 0)
        close(fd);
    // The former folder is already closed, so a failure leaves the object not open.
    fd = open(path.fn_str(), FolderOpenFlags);
    listed = false;
    return fd >= 0;
}

bool OdOpenFolder::OpenIn(const OdOpenFolder& parent, const std::string& fileName)
{
    if (fd >= 0)
        close(fd);
    fd = parent.fd >= 0 ? openat(parent.fd, fileName.c_str(), FolderOpenFlags) : -1;
    listed = false;
    return fd >= 0;
}

bool OdOpenFolder::List(std::vector<OdDirEntry>& entries, OdDirDetail detail)
{
    entries.clear();
    // A fresh descriptor stands at the start; only a repeated listing has to rewind. The flag is
    // set before reading, so a listing that broke off is rewound too.
    if (fd < 0 || (listed && lseek(fd, 0, SEEK_SET) != 0))
        return false;
    listed = true;
    std::unique_ptr<char[]> records(new char[RecordRoom]);
    for (;;) {
        const ssize_t got = getdents64(fd, records.get(), RecordRoom);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const struct dirent64*>(records.get() + at);
            // Records vary in length, so each gives the step to the next. Stepping before the
            // checks lets every "continue" below move on.
            at += e->d_reclen;
            if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
                continue;
            OdDirEntry entry;
            // With KindOnly, entries settled here keep readOnly false, whatever their mode.
            if (detail == OdDirDetail::KindOnly && (e->d_type == DT_DIR || e->d_type == DT_REG)) {
                entry.isFolder = e->d_type == DT_DIR;
                entry.isFile = e->d_type == DT_REG;
            } else {
                // Links, and file systems that do not record the kind, need the status.
                struct stat st;
                // Flag 0 follows links, so a link whose target is missing fails here and is left
                // out.
                if (fstatat(fd, e->d_name, &st, 0) != 0)
                    continue;
                entry.isFolder = S_ISDIR(st.st_mode);
                entry.isFile = S_ISREG(st.st_mode);
                entry.readOnly = !(st.st_mode & S_IWUSR);
            }
            entry.name = wxString(e->d_name, *wxConvFileName);
            if (entry.name.empty())
                continue;   // a name the file-name encoding cannot show
            entry.fileName = e->d_name;
            entries.push_back(std::move(entry));
        }
    }
    return true;
}

bool OdOpenFolder::Id(OdFolderId& id) const
{
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    return true;
}

bool OdOpenFolder::ReadFile(const std::string& fileName, OdFileBytes& bytes, size_t maxBytes, int* failure) const
{
    // Without an open folder no read is tried, so the error code is supplied here.
    if (fd < 0) {
        if (failure)
            *failure = EBADF;
        return false;
    }
    return OdReadWholeFileAt(fd, fileName.c_str(), bytes, failure, maxBytes).Ok();
}
