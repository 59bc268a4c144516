#include "platform/OdProcessAlive.h"

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

bool OdIsProcessAlive(long pid)
{
    if (pid <= 0 || static_cast<long>(static_cast<pid_t>(pid)) != pid)
        return false;
    // EPERM: it runs, as somebody else.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool OdIsOwnedByUser(const wxString& path)
{
    struct stat st;
    return lstat(path.fn_str(), &st) == 0 && st.st_uid == geteuid();
}
