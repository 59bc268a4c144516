#include "platform/OdSafeWrite.h"
#include "platform/OdPosixIo.h"
#include "platform/OdProcessAlive.h"

#include <wx/dir.h>
#include <wx/log.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

thread_local OdSaveReport lastReport;

OdRet Failed(int error)
{
    lastReport.error = error != 0 ? error : EIO;
    return OdRet::Failure();
}

std::string ToNative(const wxString& path) { return std::string(path.fn_str()); }

// Follows symbolic links so that the file they point at is replaced, not the link.
std::string ResolveTarget(const std::string& path)
{
    char buf[PATH_MAX];
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        ssize_t n = readlink(current.c_str(), buf, sizeof buf - 1);
        if (n < 0)
            return current;
        buf[n] = '\0';
        std::string link(buf);
        if (!link.empty() && link[0] == '/') {
            current = link;
        } else {
            auto slash = current.rfind('/');
            current = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + link;
        }
    }
    return current;
}


bool TargetRefused(const std::string& target, struct stat& st, bool& exists)
{
    exists = stat(target.c_str(), &st) == 0;
    if (!exists)
        return errno != ENOENT;
    return !S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR);
}

// Makes a new file beside the target (same folder, so a rename can replace it), created with the
// given mode as open() applies it; -1 when the folder does not allow one.
int CreateTempBeside(const std::string& target, mode_t mode, std::string& temp)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target + ".ondrel-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the finished temporary the owner, group and permissions of the file it replaces. Changing
// the owner needs privileges; without them the group alone is kept when the user belongs to it, and
// otherwise the file becomes the saving user's, as any new file would. Ownership goes first because
// a change of owner clears the set-user-ID and set-group-ID bits.
bool TakeOwnerAndMode(int fd, const struct stat& target)
{
    if (target.st_uid != geteuid() || target.st_gid != getegid()) {
        if (fchown(fd, target.st_uid, target.st_gid) != 0) {
            // EINVAL: an owner that this user namespace cannot name.
            if (errno != EPERM && errno != EINVAL)
                return false;
            if (target.st_gid != getegid() && fchown(fd, static_cast<uid_t>(-1), target.st_gid) != 0
                && errno != EPERM && errno != EINVAL)
                return false;
        }
    }
    return fchmod(fd, target.st_mode & 07777) == 0;
}

// Writes in place when no temporary file can be made beside the target. Not atomic, so it is the
// last resort; the file is truncated only after the data is known to fit (fallocate) where possible.
OdRet WriteInPlace(const std::string& target, const char* data, size_t size, bool isPrivate)
{
    int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, isPrivate ? 0600 : 0666);
    if (fd < 0)
        return Failed(errno);
    if (isPrivate && fchmod(fd, 0600) != 0) {
        const int error = errno;
        close(fd);
        return Failed(error);
    }
    lastReport.inPlace = true;
    int reserve = size == 0 ? 0 : posix_fallocate(fd, 0, static_cast<off_t>(size));
    errno = 0;
    bool ok = (reserve == 0 || reserve == EOPNOTSUPP || reserve == EINVAL) && OdWriteAll(fd, data, size) && ftruncate(fd, static_cast<off_t>(size)) == 0 && fsync(fd) == 0;
    const int error = ok ? 0 : (reserve != 0 && reserve != EOPNOTSUPP && reserve != EINVAL ? reserve : errno);
    if (close(fd) != 0 && ok)
        return Failed(errno);
    return ok ? OdRet::Success() : Failed(error);
}

}  // namespace

OdSaveReport OdTakeSaveReport()
{
    OdSaveReport report = lastReport;
    lastReport = OdSaveReport();
    return report;
}

wxString OdSystemErrorText(int error)
{
    char buf[256] = "";
    // The GNU strerror_r returns the text, which may or may not be in buf.
    const char* text = strerror_r(error, buf, sizeof buf);
    return wxString(text, wxConvLocal);
}

long OdSafeWriteTempProcess(const wxString& fileName)
{
    const wxString mark = ".ondrel-";
    if (!fileName.EndsWith(".tmp"))
        return 0;
    const size_t at = fileName.rfind(mark);
    if (at == wxString::npos || at == 0)
        return 0;
    const wxString rest = fileName.substr(at + mark.length(), fileName.length() - at - mark.length() - 4);
    const wxString pidText = rest.BeforeFirst('-'), counterText = rest.AfterFirst('-');
    long pid = 0;
    unsigned long counter = 0;
    if (pidText.empty() || counterText.empty() || !pidText.IsNumber() || !counterText.IsNumber()
        || !pidText.ToLong(&pid) || !counterText.ToULong(&counter) || pid <= 0)
        return 0;
    return pid;
}

size_t OdRemoveStaleTemporaries(const wxString& folder, const std::vector<wxString>& names)
{
    size_t removed = 0;
    for (const wxString& name : names) {
        const long pid = OdSafeWriteTempProcess(name);
        const wxString path = folder + "/" + name;
        struct stat st;
        if (pid == 0 || OdIsProcessAlive(pid) || lstat(path.fn_str(), &st) != 0 || !S_ISREG(st.st_mode)
            || !OdIsOwnedByUser(path))
            continue;
        if (unlink(path.fn_str()) == 0)
            ++removed;
    }
    return removed;
}

size_t OdRemoveStaleTemporaries(const wxString& folder)
{
    std::vector<wxString> names;
    {
        wxLogNull quiet;
        wxDir dir(folder);
        if (!dir.IsOpened())
            return 0;
        wxString name;
        for (bool more = dir.GetFirst(&name, "*.tmp", wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
            if (OdSafeWriteTempProcess(name) != 0)
                names.push_back(name);
    }
    return OdRemoveStaleTemporaries(folder, names);
}

bool OdIsReadOnlyFile(const wxString& path)
{
    struct stat st;
    return stat(ToNative(path).c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

OdRet OdSafeWriteFile(const wxString& path, const char* data, size_t size, OdFileAccess access)
{
    const bool isPrivate = access == OdFileAccess::Private;
    lastReport = OdSaveReport();
    const std::string target = ResolveTarget(ToNative(path));
    struct stat st;
    bool exists = false;
    if (TargetRefused(target, st, exists))
        return Failed(exists && !S_ISREG(st.st_mode) ? EISDIR : exists ? EACCES : errno);

    // A new file is created as open() makes any file (0666 less the umask, default ACLs applied),
    // without reading the umask, which is process-wide. Over an existing file the temporary starts
    // private, so no one reads the content before it has the target's owner and permissions.
    std::string temp;
    int fd = CreateTempBeside(target, exists || isPrivate ? 0600 : 0666, temp);
    if (fd < 0)
        return WriteInPlace(target, data, size, isPrivate);

    errno = 0;
    bool ok = OdWriteAll(fd, data, size) && (isPrivate ? fchmod(fd, 0600) == 0 : !exists || TakeOwnerAndMode(fd, st)) && fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        return Failed(error);
    }
    return OdRet::Success();
}
