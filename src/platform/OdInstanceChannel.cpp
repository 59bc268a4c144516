/*
 * Lets a later start hand its paths to the running instance over a local socket.
 * AskRunningToRestore sends one "show" message per path and then "activate"; RestoreConnection on
 * the other side collects the paths and passes them to the handler at "activate". Lock and socket
 * share one private folder. Listen deletes whatever stands at the socket path, so it may be called
 * only once IsAnotherRunning has returned false.
 */
#include "platform/OdInstanceChannel.h"

#include <wx/app.h>
#include <wx/ipc.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const char* const restoreCommand = "activate";
// Sent before the restore command, one path each.
const char* const showPrefix = "show\t";

// A folder only we can enter: created 0700 when missing, refused when it is a link, someone
// else's, or open to others.
bool IsPrivateFolder(const std::string& dir)
{
    // The result is ignored because mkdir also fails when the folder already exists; the check
    // below decides either way.
    mkdir(dir.c_str(), 0700);
    struct stat st;
    // lstat does not follow a link, so a link fails S_ISDIR. Mode 0700 passes the mask, while 0750
    // leaves 050 and is refused.
    return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()
           && (st.st_mode & 077) == 0;
}

using RestoreHandler = std::function<void(const wxArrayString&)>;

class RestoreConnection : public wxConnection {
public:
    explicit RestoreConnection(RestoreHandler restore) : restore(std::move(restore)) {}
    bool OnExec(const wxString& /*topic*/, const wxString& data) override
    {
        wxString path;
        if (data.StartsWith(showPrefix, &path)) {
            paths.Add(path);
        } else if (data == restoreCommand && wxTheApp) {
            // The handler runs later from the event loop, when this connection may be gone, so the
            // lambda holds its own copies.
            wxTheApp->CallAfter([restore = restore, paths = paths] { restore(paths); });
            paths.clear();
        }
        return true;
    }

private:
    RestoreHandler restore;
    wxArrayString paths;
};

class RestoreServer : public wxServer {
public:
    explicit RestoreServer(RestoreHandler restore) : restore(std::move(restore)) {}
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override
    {
        return topic == "ondrel" ? new RestoreConnection(restore) : nullptr;
    }

private:
    RestoreHandler restore;
};

}  // namespace

OdInstanceChannel::OdInstanceChannel(const wxString& instanceName) : name(instanceName)
{
    wxString lockName = instanceName;
    lockName.Replace(" ", "_");
    checker = std::make_unique<wxSingleInstanceChecker>();
    // The lock lives beside the socket, in the user's private runtime folder.
    checker->Create(lockName + ".lock", PrivateFolder());
}

OdInstanceChannel::~OdInstanceChannel() = default;

bool OdInstanceChannel::IsAnotherRunning() const { return checker->IsAnotherRunning(); }

wxString OdInstanceChannel::PrivateFolder()
{
    std::string dir;
    if (const char* runtime = getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        dir = runtime;
    else
        dir = "/tmp/ondrel-" + std::to_string(geteuid());
    return IsPrivateFolder(dir) ? wxString(dir.c_str(), wxConvFile) : wxString();
}

wxString OdInstanceChannel::SocketPath() const
{
    wxString dir = PrivateFolder();
    if (dir.empty())
        return wxString();
    wxString socketName = name;
    socketName.Replace(" ", "_");
    return dir + "/" + socketName + ".sock";
}

void OdInstanceChannel::Listen(std::function<void(const wxArrayString& paths)> restore)
{
    wxString path = SocketPath();
    if (path.empty())
        return;
    unlink(path.fn_str());   // left over from a crashed run; the lock says no one else owns it
    server = std::make_unique<RestoreServer>(std::move(restore));
    if (!server->Create(path)) {
        wxLogWarning("cannot listen on %s", path);
        server.reset();
    }
}

bool OdInstanceChannel::AskRunningToRestore(const wxArrayString& paths) const
{
    wxString path = SocketPath();
    if (path.empty())
        return false;
    // wxClient has no timeout: a watchdog ends the wait for a first instance that does not answer.
    std::atomic<bool> finished{false};
    // 300 sleeps of 10 ms give about three seconds. _exit ends the whole process from this thread,
    // since the main thread may still be blocked in a wxClient call.
    std::thread watchdog([&finished] {
        for (int i = 0; i < 300 && !finished; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!finished) {
            fprintf(stderr, "ondrel: the running instance does not answer\n");
            _exit(1);
        }
    });
    wxLogNull quiet;
    wxClient client;
    std::unique_ptr<wxConnectionBase> conn(client.MakeConnection("localhost", path, "ondrel"));
    bool delivered = conn != nullptr;
    for (size_t i = 0; delivered && i < paths.size(); ++i)
        delivered = conn->Execute(showPrefix + paths[i]);
    // Sent only after every path went through; without it the receiver keeps the collected paths
    // and never calls its handler.
    delivered = delivered && conn->Execute(restoreCommand);
    if (conn)
        conn->Disconnect();
    // Set before the join, which then waits for about one sleep at most. An early return above
    // would destroy a joinable thread and call std::terminate.
    finished = true;
    watchdog.join();
    return delivered;
}
