#pragma once
#include <wx/arrstr.h>
#include <wx/ipc.h>
#include <wx/string.h>

#include <functional>
#include <memory>

class wxSingleInstanceChecker;


// One running instance per user: a lock keyed by the instance name, and a private local socket
// through which a second start asks the first one to bring its window back.
class OdInstanceChannel {
public:
    explicit OdInstanceChannel(const wxString& instanceName);
    ~OdInstanceChannel();

    // True when another live process holds the lock.
    bool IsAnotherRunning() const;
    // Becomes the running instance: `restore` runs on the user-interface thread when a later start
    // asks for the window, with the files and folders that start was given to show.
    void Listen(std::function<void(const wxArrayString& paths)> restore);
    // Asks the running instance to restore its window and show `paths`. Gives up after a few seconds
    // so a hung first instance cannot hang this one; returns whether the request was delivered.
    bool AskRunningToRestore(const wxArrayString& paths = wxArrayString()) const;

    // The socket path, in $XDG_RUNTIME_DIR or a private folder under /tmp; empty when no safe folder.
    wxString SocketPath() const;
    // $XDG_RUNTIME_DIR, else /tmp/ondrel-<uid> made private; empty when neither is safe to use.
    static wxString PrivateFolder();

private:
    wxString name;
    std::unique_ptr<wxSingleInstanceChecker> checker;
    std::unique_ptr<wxServer> server;
};
