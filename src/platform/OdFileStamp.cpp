/*
 * Fills a stamp from a single stat call, links followed; an empty path or a failed call yields the
 * default stamp, so two such stamps compare equal.
 */
#include "platform/OdFileStamp.h"

#include <sys/stat.h>

OdFileStamp OdStampOf(const wxString& path)
{
    OdFileStamp stamp;
    struct stat st;
    if (path.empty() || stat(path.fn_str(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    return stamp;
}
