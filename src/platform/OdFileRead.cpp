#include "platform/OdFileRead.h"

#include "platform/OdLargeBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

// Reads the file open as `fd` into `buf` and closes it.
OdRet ReadOpenFile(int fd, OdFileBytes& buf, int* failure)
{
    if (failure)
        *failure = 0;
    if (fd < 0)
        return Failed(errno, failure);
    struct stat st;
    if (fstat(fd, &st) != 0)
        return Failed(errno, failure, fd);
    if (!S_ISREG(st.st_mode))
        return Failed(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, failure, fd);

    // The size is a hint only: the file may change while it is read, and some files report 0.
    const size_t statedSize = static_cast<size_t>(st.st_size);
    size_t capacity = statedSize + 1;
    if (!buf.Resize(capacity))
        return Failed(ENOMEM, failure, fd);
    size_t got = 0;
    for (;;) {
        if (got == capacity) {
            const size_t bigger = capacity * 2;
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
    buf.Truncate(got);
    return OdRet::Success();
}

}  // namespace

OdRet OdReadWholeFile(const wxString& path, OdFileBytes& bytes, int* failure)
{
    bytes = OdFileBytes();
    OdFileBytes buf;
    const OdRet read = ReadOpenFile(open(path.fn_str(), FileOpenFlags), buf, failure);
    if (read.Ok())
        bytes = std::move(buf);
    return read;
}

OdRet OdReadWholeFileAt(int folderFd, const char* name, OdFileBytes& bytes, int* failure)
{
    const OdRet read = ReadOpenFile(openat(folderFd, name, FileOpenFlags), bytes, failure);
    if (!read.Ok())
        bytes.Truncate(0);
    return read;
}
