#pragma once
#include <cstddef>

// Asks the kernel to back a large buffer with huge pages, so that its first use faults once per
// 2 MiB instead of once per 4 KiB page (a 64 MiB text decodes into 256 MiB of characters). Only the
// whole huge pages inside the buffer are advised; small buffers and systems without transparent huge
// pages are left as they are. The content is not touched.
void OdAdviseLargeBuffer(const void* data, size_t bytes);

// Gives the pages of freed memory inside the heap back to the system. A big text's transient copies
// (the decoded characters, their UTF-8) are freed below memory still in use, where they would stay
// resident.
void OdReturnFreedMemory();

// Gives the whole pages inside data[0..bytes) back to the system at once, while the buffer stays
// allocated: what they held reads as zeros afterwards. For a big buffer used up from its front that
// is not read again, so that it does not stay resident beside what was made of it.
void OdReleaseBufferPages(const void* data, size_t bytes);
