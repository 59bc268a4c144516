#include "platform/OdFileRead.h"

#include "platform/OdLargeBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <new>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OdFileBytes& OdFileBytes::operator=(OdFileBytes&& other) noexcept
{
    if (this != &other) {
        data = std::move(other.data);
        size = std::exchange(other.size, 0);
        room = std::exchange(other.room, 0);
    }
    return *this;
}

bool OdFileBytes::Allocate(size_t n)
{
    data.reset(n == SIZE_MAX ? nullptr : new (std::nothrow) char[n + 1]);
    if (!data) {
        size = 0;
        room = 0;
        return false;
    }
    OdAdviseLargeBuffer(data.get(), n + 1);
    data[n] = 0;
    size = n;
    room = n;
    return true;
}

void OdFileBytes::Truncate(size_t n)
{
    if (n < size) {
        size = n;
        data[n] = 0;
    }
}

bool OdFileBytes::Resize(size_t n, size_t keep)
{
    keep = std::min({keep, size, n});
    if (data && n <= room) {
        size = n;
        data[n] = 0;
        return true;
    }
    OdFileBytes bigger;
    if (!bigger.Allocate(n)) {
        *this = OdFileBytes();
        return false;
    }
    if (keep > 0)
        std::memcpy(bigger.data.get(), data.get(), keep);
    *this = std::move(bigger);
    return true;
}

void OdFileBytes::DropRoomAbove(size_t n)
{
    if (room > n)
        *this = OdFileBytes();
}

namespace {

OdRet Failed(int error, int* failure, int fd = -1)
{
    if (fd >= 0)
        close(fd);
    if (failure)
        *failure = error != 0 ? error : EIO;
    return OdRet::Failure();
}

// O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
constexpr int FileOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Opens `fd`'s file for reading: false, with `failure` set and the file closed, when it is not a
// regular file. `statedSize` receives the size the file says it has.
bool CheckRegularFile(int fd, size_t& statedSize, int* failure)
{
    if (failure)
        *failure = 0;
    if (fd < 0) {
        Failed(errno, failure);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        Failed(errno, failure, fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        Failed(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, failure, fd);
        return false;
    }
    statedSize = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    return true;
}

// Reads the file open as `fd` into `buf` and closes it.
OdRet ReadOpenFile(int fd, OdFileBytes& buf, int* failure, size_t maxBytes)
{
    // The size is a hint only: the file may change while it is read, and some files report 0.
    size_t statedSize = 0;
    if (!CheckRegularFile(fd, statedSize, failure))
        return OdRet::Failure();
    if (statedSize > maxBytes)
        return Failed(EFBIG, failure, fd);
    size_t capacity = statedSize + 1;
    if (!buf.Resize(capacity))
        return Failed(ENOMEM, failure, fd);
    size_t got = 0;
    for (;;) {
        if (got == capacity) {
            // One byte past the limit is room enough to see that the file goes beyond it.
            if (got > maxBytes)
                return Failed(EFBIG, failure, fd);
            size_t bigger = std::min(capacity * 2, maxBytes + 1);
            if (bigger < capacity || !buf.Resize(bigger, got))
                return Failed(ENOMEM, failure, fd);
            capacity = bigger;
        }
        const ssize_t n = read(fd, buf.Data() + got, capacity - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Failed(errno, failure, fd);
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
        // One byte more than the stated size was asked for: getting exactly the stated size means the
        // end was met (a file that grew before the read gives more), so no read is spent to see it.
        if (got == statedSize)
            break;
    }
    close(fd);
    if (got > maxBytes)
        return Failed(EFBIG, failure);
    buf.Truncate(got);
    return OdRet::Success();
}

}  // namespace

OdRet OdReadWholeFile(const wxString& path, OdFileBytes& bytes, int* failure, size_t maxBytes)
{
    bytes = OdFileBytes();
    OdFileBytes buf;
    const OdRet read = ReadOpenFile(open(path.fn_str(), FileOpenFlags), buf, failure, maxBytes);
    if (read.Ok())
        bytes = std::move(buf);
    return read;
}

OdRet OdReadWholeFileAt(int folderFd, const char* name, OdFileBytes& bytes, int* failure, size_t maxBytes)
{
    const OdRet read = ReadOpenFile(openat(folderFd, name, FileOpenFlags), bytes, failure, maxBytes);
    if (!read.Ok()) {
        // A refused huge file leaves no huge room behind.
        bytes.Truncate(0);
        bytes.DropRoomAbove(maxBytes);
    }
    return read;
}

OdRet OdReadFilePieces(const wxString& path, size_t pieceBytes, size_t overlap, size_t unstatedBytes,
                       const OdTakePiece& take, int* failure)
{
    const int fd = open(path.fn_str(), FileOpenFlags);
    size_t statedSize = 0;
    if (!CheckRegularFile(fd, statedSize, failure))
        return OdRet::Failure();
    const size_t toRead = std::max(statedSize, unstatedBytes);
    pieceBytes = std::max<size_t>(pieceBytes, 1);
    std::unique_ptr<char[]> piece(new (std::nothrow) char[overlap + pieceBytes]);
    if (!piece)
        return Failed(ENOMEM, failure, fd);
    size_t kept = 0;   // bytes of the piece before, at the front
    size_t total = 0;
    while (total < toRead) {
        const size_t want = std::min(pieceBytes, toRead - total);
        size_t got = 0;
        while (got < want) {
            const ssize_t n = read(fd, piece.get() + kept + got, want - got);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return Failed(errno, failure, fd);
            }
            if (n == 0)
                break;
            got += static_cast<size_t>(n);
        }
        total += got;
        const size_t size = kept + got;
        if (got == 0 || !take(piece.get(), size))
            break;
        if (got < want)
            break;
        kept = std::min(overlap, size);
        std::memmove(piece.get(), piece.get() + size - kept, kept);
    }
    close(fd);
    return OdRet::Success();
}
