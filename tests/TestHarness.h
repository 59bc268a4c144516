#pragma once
// Include this instead of <wx/testing.h> in tests: a dialog that does not match the expectations of a
// wxTEST_DIALOG fails the test (ADD_FAILURE) and is cancelled instead of hanging the run.
#include <gtest/gtest.h>
#include <wx/wx.h>
#include <wx/dir.h>

#include <functional>

class GTestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <wx/testing.h>

class GTestModalHook : public wxTestingModalHook {
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    void ReportFailure(const wxString& msg) override { ADD_FAILURE() << msg.utf8_string(); }
    int Enter(wxDialog* dlg) override
    {
        int rc = wxTestingModalHook::Enter(dlg);
        return rc == wxID_NONE ? wxID_CANCEL : rc;
    }
};

namespace testutil {

// While it lives, the dialogs `lets` accepts run as the program shows them instead of failing the
// test; for dialogs that do their work only when they run, such as printing without a prompt.
class LetDialogsThrough {
public:
    explicit LetDialogsThrough(std::function<bool(wxDialog*)> lets);
    ~LetDialogsThrough();
    LetDialogsThrough(const LetDialogsThrough&) = delete;
    LetDialogsThrough& operator=(const LetDialogsThrough&) = delete;
};

// Runs pending events until `done` holds or `timeoutMs` passes; returns whether it held.
bool YieldUntil(const std::function<bool()>& done, int timeoutMs = 3000);

// A fresh empty folder under the system temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const wxString& Path() const { return path; }
    wxString File(const wxString& name) const { return path + "/" + name; }

private:
    wxString path;
};

// Waits until the X server has handled every request made so far (windows mapped, moved, resized)
// and the events that came back are dispatched, so that simulated input meets the windows in place.
void SettleDisplay();

// Writes bytes to a file, replacing it.
void WriteBytes(const wxString& path, const std::string& bytes);
// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadBytes(const wxString& path);

}  // namespace testutil
