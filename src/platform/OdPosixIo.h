#pragma once
#include <cerrno>
#include <cstddef>
#include <unistd.h>

// Writes the whole buffer, resuming after short writes and interrupted calls; false on any error.
inline bool OdWriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
