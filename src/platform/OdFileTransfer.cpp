/*
 * Copies, moves and creates files and folders with plain system calls. The public functions turn
 * their paths into native strings and pass them to helpers that answer with a bool or leave the
 * reason in errno. A move tries a rename first and turns to copying and deleting only when the two
 * places are on different file systems. A folder copy runs in two passes: the tree is built with
 * private, writable folders, then their times and permissions are set from the recorded list.
 */
#include "platform/OdFileTransfer.h"
#include "platform/OdPosixIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Native(const wxString& path) { return std::string(path.fn_str()); }

// Works on the text alone: "a.txt" gives ".", "/a" gives "/" and "/x/a" gives "/x".
std::string ParentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Makes a rename or a new entry durable: the folder that lists it is flushed.
void SyncFolderOf(const std::string& path)
{
    int fd = open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}


// Reads until the end is met rather than up to a stated size, and repeats a read that a signal
// interrupted.
bool CopyContent(int in, int out)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        if (!OdWriteAll(out, buffer.data(), static_cast<size_t>(n)))
            return false;
    }
}

bool CopyRegularFile(const std::string& source, const std::string& target)
{
    int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st;
    // Asking the open descriptor, not the path, ties the type, mode and times used below to the
    // very file that is read.
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return false;
    }
    // O_EXCL: an existing target (a dangling link included) fails the copy instead of being replaced.
    int out = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        close(in);
        return false;
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    // The order matters: writing changes the modification time, so the times are set after the
    // content, and fsync comes last to cover them all. The mask keeps only the rwx bits, so 04755
    // arrives as 0755.
    bool ok = CopyContent(in, out) && fchmod(out, st.st_mode & 0777) == 0 && futimens(out, times) == 0
              && fsync(out) == 0;
    // close stands first so that it runs even when an earlier step failed; its own error also
    // fails the copy.
    ok = close(out) == 0 && ok;
    close(in);
    // O_EXCL above means this file was created here, so only the copy's own partial result is
    // removed.
    if (!ok)
        unlink(target.c_str());
    return ok;
}

bool CopyLink(const std::string& source, const std::string& target)
{
    char buf[PATH_MAX];
    // readlink adds no terminating 0, so one byte of the buffer is kept back for it.
    ssize_t n = readlink(source.c_str(), buf, sizeof buf - 1);
    if (n < 0)
        return false;
    buf[n] = '\0';
    return symlink(buf, target.c_str()) == 0;
}

// What a new folder must receive once the copy is complete. CopyTree appends parents before their
// children, and CopyFolder relies on that order when it walks the list backwards.
struct CreatedFolder {
    std::string path;
    mode_t mode;
    struct timespec mtime;
};

// Copies the folder's content into `target`, which it creates; folders are created owner-writable
// and receive their own permissions only when the whole copy has succeeded.
bool CopyTree(const std::string& source, const std::string& target, std::vector<CreatedFolder>& created)
{
    struct stat st;
    if (stat(source.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (mkdir(target.c_str(), 0700) != 0)
        return false;
    // Recorded as soon as the folder exists, so that any later failure finds the list non-empty
    // and CopyFolder cleans up.
    created.push_back({target, static_cast<mode_t>(st.st_mode & 0777), st.st_mtim});
    DIR* dir = opendir(source.c_str());
    if (!dir)
        return false;
    bool ok = true;
    while (ok) {
        // readdir returns null both at the end and on an error; only errno tells them apart, so it
        // is reset before each call.
        errno = 0;
        struct dirent* entry = readdir(dir);
        if (!entry) {
            ok = errno == 0;
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string from = source + "/" + name, to = target + "/" + name;
        struct stat est;
        // lstat keeps a link to a folder a link; following it could copy content from outside the
        // tree or go round in a loop.
        if (lstat(from.c_str(), &est) != 0)
            ok = false;
        else if (S_ISDIR(est.st_mode))
            ok = CopyTree(from, to, created);
        else if (S_ISREG(est.st_mode))
            ok = CopyRegularFile(from, to);
        else if (S_ISLNK(est.st_mode))
            ok = CopyLink(from, to);
        // Sockets, pipes and devices are no notes and cannot be copied as content: left out.
    }
    closedir(dir);
    return ok;
}

// The absolute, link-free form of a path that may not exist yet (its folder must).
std::string ResolvedForCreation(const std::string& path)
{
    char buf[PATH_MAX];
    if (!realpath(ParentOf(path).c_str(), buf))
        return std::string();
    std::string parent = buf;
    // If /tmp/l links to /data, "/tmp/l/new" becomes "/data/new". A parent of "/" is emptied
    // first, so that the result is "/new" and not "//new".
    return (parent == "/" ? std::string() : parent) + "/" + BaseOf(path);
}

bool LiesInside(const std::string& target, const std::string& source)
{
    char buf[PATH_MAX];
    if (!realpath(source.c_str(), buf))
        return true;   // cannot tell: treat as unsafe
    const std::string from = buf, to = ResolvedForCreation(target);
    if (to.empty())
        return true;
    // A common prefix is not enough: with source /a/b, the target /a/b/c lies inside since a slash
    // follows the prefix, while /a/bc does not. The root ends in its own slash and needs no such
    // test.
    return to == from || (to.size() > from.size() && to.compare(0, from.size(), from) == 0
                          && (from == "/" || to[from.size()] == '/'));
}

bool CopyFolder(const std::string& source, const std::string& target)
{
    // Both checks come before anything is created: a target inside the source would be met again
    // by the walk that fills it.
    if (Exists(target) || LiesInside(target, source))
        return false;
    std::vector<CreatedFolder> created;
    if (!CopyTree(source, target, created)) {
        // An empty list means that mkdir itself failed; whatever is at the target then is not this
        // copy's and must stay.
        if (!created.empty()) {
            // Only what this copy created is removed: the target did not exist before.
            std::error_code ignored;
            std::filesystem::remove_all(target, ignored);
        }
        return false;
    }
    // Deepest first, so that a read-only folder is closed only after its children are complete.
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        // Creating entries changes a folder's modification time, so it can be set only now that
        // the tree is complete.
        const struct timespec times[2] = {it->mtime, it->mtime};
        utimensat(AT_FDCWD, it->path.c_str(), times, 0);
        chmod(it->path.c_str(), it->mode);
    }
    SyncFolderOf(target);
    return true;
}

// A rename that refuses an existing target even on file systems without RENAME_NOREPLACE.
int RenameNoReplace(const std::string& source, const std::string& target)
{
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // These errors can mean that the flag is not supported here; any other is the real outcome.
    // EINVAL also comes from moving a folder into itself, which the plain rename below refuses
    // again.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return -1;
    const int saved = errno;
    if (Exists(target)) {
        errno = EEXIST;
        return -1;
    }
    errno = saved;
    return rename(source.c_str(), target.c_str());
}

// Across file systems: copy, flush, then remove the original.
bool MoveAcross(const std::string& source, const std::string& target, bool replace)
{
    struct stat st;
    if (lstat(source.c_str(), &st) != 0)
        return false;
    if (S_ISDIR(st.st_mode)) {
        // `replace` is not passed on: CopyFolder refuses an existing target in either case.
        if (!CopyFolder(source, target))
            return false;
        std::error_code error;
        std::filesystem::remove_all(source, error);
        return !error;
    }
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return false;
    const bool exists = Exists(target);
    if (exists && !replace)
        return false;
    // With replace the copy is finished beside the target first, then renamed over it.
    const std::string landing =
        exists ? target + ".ondrel-move-" + std::to_string(static_cast<long>(getpid())) : target;
    // The landing name shares the target's folder and so its file system, which lets the rename
    // below swap it in as one step. For a.txt and process 1234 it is a.txt.ondrel-move-1234.
    const bool copied = S_ISLNK(st.st_mode) ? CopyLink(source, landing) : CopyRegularFile(source, landing);
    if (!copied)
        return false;
    if (exists && rename(landing.c_str(), target.c_str()) != 0) {
        unlink(landing.c_str());
        return false;
    }
    SyncFolderOf(target);
    // The original goes last, after the new entry has been flushed. If it cannot be removed, the
    // move reports failure and both copies remain.
    return unlink(source.c_str()) == 0;
}

}  // namespace

bool OdPathExists(const wxString& path) { return Exists(Native(path)); }

bool OdSameItem(const wxString& a, const wxString& b)
{
    // Inode numbers are unique only within one file system, so the device is compared too. Two
    // hard links to one file count as the same item.
    struct stat sa, sb;
    return lstat(Native(a).c_str(), &sa) == 0 && lstat(Native(b).c_str(), &sb) == 0 && sa.st_dev == sb.st_dev
           && sa.st_ino == sb.st_ino;
}

bool OdIsFolder(const wxString& path)
{
    struct stat st;
    return stat(Native(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

OdRet OdCopyFile(const wxString& source, const wxString& target)
{
    const std::string to = Native(target);
    if (!CopyRegularFile(Native(source), to))
        return OdRet::Failure();
    SyncFolderOf(to);
    return OdRet::Success();
}

OdRet OdCopyFolderTree(const wxString& source, const wxString& target)
{
    return CopyFolder(Native(source), Native(target)) ? OdRet::Success() : OdRet::Failure();
}

OdRet OdMovePath(const wxString& source, const wxString& target, bool replace)
{
    return OdMovePathWhy(source, target, replace) == 0 ? OdRet::Success() : OdRet::Failure();
}

int OdMovePathWhy(const wxString& source, const wxString& target, bool replace)
{
    const std::string from = Native(source), to = Native(target);
    if (from.empty() || to.empty())
        return EINVAL;
    const int rc = replace ? rename(from.c_str(), to.c_str()) : RenameNoReplace(from, to);
    if (rc == 0) {
        SyncFolderOf(to);
        // A rename changes two folder listings when the parents differ; within one folder a single
        // flush covers both.
        if (ParentOf(from) != ParentOf(to))
            SyncFolderOf(from);
        return 0;
    }
    const int error = errno;
    if (error == EXDEV) {
        if (MoveAcross(from, to, replace)) {
            SyncFolderOf(from);
            return 0;
        }
        return errno != 0 ? errno : EXDEV;
    }
    return error;
}

int OdCreateNewFile(const wxString& path)
{
    const std::string native = Native(path);
    if (native.empty())
        return EINVAL;
    // The process's umask narrows 0666: with 022 the file gets 0644.
    const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    close(fd);
    SyncFolderOf(native);
    return 0;
}
