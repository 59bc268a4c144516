#include "platform/OdFileRead.h"

#include "platform/OdLargeBuffer.h"

#include <cerrno>
#include <cstdint>
#include <new>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool OdFileBytes::Allocate(size_t n)
{
    data.reset(n == SIZE_MAX ? nullptr : new (std::nothrow) char[n + 1]);
    if (!data) {
        size = 0;
        return false;
    }
    OdAdviseLargeBuffer(data.get(), n + 1);
    data[n] = 0;
    size = n;
    return true;
}

void OdFileBytes::Truncate(size_t n)
{
    if (n < size) {
        size = n;
        data[n] = 0;
    }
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

}  // namespace

OdRet OdReadWholeFile(const wxString& path, OdFileBytes& bytes, int* failure)
{
    bytes = OdFileBytes();
    if (failure)
        *failure = 0;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
    int fd = open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Failed(errno, failure);
    struct stat st;
    if (fstat(fd, &st) != 0)
        return Failed(errno, failure, fd);
    if (!S_ISREG(st.st_mode))
        return Failed(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, failure, fd);

    // The size is a hint only: the file may change while it is read, and some files report 0.
    size_t capacity = static_cast<size_t>(st.st_size) + 1;
    OdFileBytes buf;
    if (!buf.Allocate(capacity))
        return Failed(ENOMEM, failure, fd);
    size_t got = 0;
    for (;;) {
        if (got == capacity) {
            size_t bigger = capacity * 2;
            OdFileBytes grown;
            if (bigger < capacity || !grown.Allocate(bigger))
                return Failed(ENOMEM, failure, fd);
            std::memcpy(grown.Data(), buf.Data(), got);
            buf = std::move(grown);
            capacity = bigger;
        }
        ssize_t n = read(fd, buf.Data() + got, capacity - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Failed(errno, failure, fd);
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    buf.Truncate(got);
    bytes = std::move(buf);
    return OdRet::Success();
}
