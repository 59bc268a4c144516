#pragma once
// Lets permission bits count for a test that runs as root: the calling thread gives up, for the
// object's life, the capabilities that let root read and write any file. Capabilities belong to a
// thread, so only the test's own thread (the user-interface thread) is affected.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testutil {

class NoFileAccessOverride {
public:
    NoFileAccessOverride()
    {
        if (geteuid() != 0) {
            holds = true;   // the permission bits count already
            return;
        }
        if (syscall(SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved[0], saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped = syscall(SYS_capset, &header, reduced) == 0;
        holds = dropped;
    }
    ~NoFileAccessOverride()
    {
        if (dropped)
            syscall(SYS_capset, &header, saved);
    }
    NoFileAccessOverride(const NoFileAccessOverride&) = delete;
    NoFileAccessOverride& operator=(const NoFileAccessOverride&) = delete;

    // Whether permission bits now stop this thread.
    bool Holds() const { return holds; }

private:
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2]{};
    bool dropped = false;
    bool holds = false;
};

}  // namespace testutil
