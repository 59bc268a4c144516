/*
 * Gives the kernel and the glibc heap hints about big buffers, rounding ranges inward to page
 * boundaries.
 */
#include "platform/OdLargeBuffer.h"

#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

void OdAdviseLargeBuffer(const void* data, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    if (bytes < 4 * kHuge)
        return;
    // A 9 MiB buffer starting at 1 MiB ends at 10 MiB; the advised range is 2 to 10 MiB, four huge
    // pages.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);   // advice only; failure is harmless
#else
    (void)data;
    (void)bytes;
#endif
}

void OdReturnFreedMemory() { malloc_trim(0); }

void OdReleaseBufferPages(const void* data, size_t bytes)
{
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    if (!data || page == 0)
        return;
    // Partial pages at either end are left out: they may hold a neighbour's data, which
    // MADV_DONTNEED would discard.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);   // failure only keeps them
}
