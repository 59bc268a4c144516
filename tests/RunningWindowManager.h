#pragma once
// A window manager (openbox) running for the object's life, as on a user's desktop; tests under
// bare Xvfb otherwise run without one.
#include "TestHarness.h"

#include <wx/process.h>
#include <wx/utils.h>

namespace testutil {

class RunningWindowManager {
public:
    RunningWindowManager()
    {
        wxArrayString out, err;
        if (wxExecute("which openbox", out, err, wxEXEC_SYNC) != 0)
            return;
        // A manager that ended leaves its announcement behind, and a new one may get the same
        // window id: the old announcement goes first.
        wxExecute("xprop -root -remove _NET_SUPPORTING_WM_CHECK", out, err, wxEXEC_SYNC | wxEXEC_NODISABLE);
        // --replace takes over from a manager an earlier test left still ending.
        pid = wxExecute("openbox --sm-disable --replace", wxEXEC_ASYNC);
        // Running once it announces a window of its own on the root window.
        running = pid > 0 && YieldUntil([&] { return !SupportingWindow().empty(); }, 10000);
    }
    ~RunningWindowManager()
    {
        if (pid > 0) {
            wxProcess::Kill(static_cast<int>(pid), wxSIGTERM);
            YieldUntil([&] { return !wxProcess::Exists(static_cast<int>(pid)); }, 5000);
        }
    }
    RunningWindowManager(const RunningWindowManager&) = delete;
    RunningWindowManager& operator=(const RunningWindowManager&) = delete;

    bool IsRunning() const { return running; }

private:
    static wxString SupportingWindow()
    {
        wxArrayString out, err;
        wxExecute("xprop -root _NET_SUPPORTING_WM_CHECK", out, err, wxEXEC_SYNC | wxEXEC_NODISABLE);
        return !out.empty() && out[0].Contains("window id") ? out[0] : wxString();
    }

    long pid = 0;
    bool running = false;
};

}  // namespace testutil
