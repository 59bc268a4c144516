#include "platform/OdSafeWrite.h"
#include "platform/OdPosixIo.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

// Writes in place when no temporary file can be made beside the target. Not atomic, so it is the
// last resort; the file is truncated only after the data is known to fit (fallocate) where possible.
OdRet WriteInPlace(const std::string& target, const char* data, size_t size)
{
    int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return OdRet::Failure();
    int reserve = size == 0 ? 0 : posix_fallocate(fd, 0, static_cast<off_t>(size));
    bool ok = (reserve == 0 || reserve == EOPNOTSUPP || reserve == EINVAL) && OdWriteAll(fd, data, size) && ftruncate(fd, static_cast<off_t>(size)) == 0 && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    return ok ? OdRet::Success() : OdRet::Failure();
}

}  // namespace

wxString OdTempPathBeside(const wxString& path)
{
    return wxString(ResolveTarget(ToNative(path)).c_str(), wxConvFile)
           + wxString::Format(".ondrel-%ld.tmp", static_cast<long>(getpid()));
}

bool OdIsReadOnlyFile(const wxString& path)
{
    struct stat st;
    return stat(ToNative(path).c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

OdRet OdSafeWriteFile(const wxString& path, const char* data, size_t size)
{
    const std::string target = ResolveTarget(ToNative(path));
    struct stat st;
    bool exists = false;
    if (TargetRefused(target, st, exists))
        return OdRet::Failure();

    std::string tmpl = target + ".ondrel-XXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd < 0)
        return WriteInPlace(target, data, size);

    bool ok = OdWriteAll(fd, data, size) && fsync(fd) == 0;
    mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~[] { mode_t m = umask(0); umask(m); return m; }());
    ok = ok && fchmod(fd, mode) == 0;
    if (exists && ok && (st.st_uid != geteuid() || st.st_gid != getegid()))
        (void)!fchown(fd, st.st_uid, st.st_gid);   // best effort: keep the owner when we may
    ok = (close(fd) == 0) && ok;
    if (!ok || rename(tmpl.c_str(), target.c_str()) != 0) {
        unlink(tmpl.c_str());
        return OdRet::Failure();
    }
    return OdRet::Success();
}

OdRet OdSafeReplaceFile(const wxString& finishedTemp, const wxString& path)
{
    const std::string target = ResolveTarget(ToNative(path));
    const std::string temp = ToNative(finishedTemp);
    struct stat st;
    bool exists = false;
    if (TargetRefused(target, st, exists)) {
        unlink(temp.c_str());
        return OdRet::Failure();
    }
    int fd = open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) {
        if (exists)
            ok = ok && fchmod(fd, st.st_mode & 07777) == 0;
        close(fd);
    }
    if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return OdRet::Failure();
    }
    return OdRet::Success();
}
