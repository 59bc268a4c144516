/*
 * Runs the GoogleTest suite inside a live wxWidgets application and supplies the helpers GUI tests
 * share. main starts wx by hand, installs the assertion handler and modal hook, runs the tests,
 * then shuts wx down in reverse. Both the handler and the hook turn trouble into non-fatal test
 * failures, so the test carries on. The hook and LetDialogsThrough communicate through one
 * file-level predicate.
 */
#include "TestHarness.h"
#include "platform/OdSignals.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <gdk/gdk.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }  // skips wx's own command-line parsing
};

void GTestAssertHandler(const wxString& file, int line, const wxString& func, const wxString& cond,
                        const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion in " << func.utf8_string() << ": "
                                          << cond.utf8_string() << " " << msg.utf8_string();
}

// Set while a LetDialogsThrough lives.
std::function<bool(wxDialog*)> letThrough;

// Dialogs shown outside any wxTEST_DIALOG fail the test and are cancelled, unless a test lets them
// through.
class FailAnyModalHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dlg) override
    {
        // wxID_NONE lets the dialog open normally; any other value is returned from ShowModal
        // without showing it, so a stray dialog cannot block the run.
        if (letThrough && letThrough(dlg))
            return wxID_NONE;
        ADD_FAILURE() << "unexpected modal dialog: " << dlg->GetClassInfo()->GetClassName()
                      << " \"" << dlg->GetTitle().utf8_string() << "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

}  // namespace

namespace testutil {

// There is one slot, not a stack: a second object replaces the first's predicate, and destroying
// either clears it.
LetDialogsThrough::LetDialogsThrough(std::function<bool(wxDialog*)> lets) { letThrough = std::move(lets); }

LetDialogsThrough::~LetDialogsThrough() { letThrough = nullptr; }

bool YieldUntil(const std::function<bool()>& done, int timeoutMs)
{
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of 0.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void SettleDisplay()
{
    // Two rounds: what the first round's events caused (a configure after a map) is settled too.
    for (int round = 0; round < 2; ++round) {
        // The sync waits until the X server has handled all sent requests, so the events they
        // caused can be drained below.
        gdk_display_sync(gdk_display_get_default());
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxYield();
    }
}

TempDir::TempDir()
{
    wxString tmpl = wxFileName::GetTempDir() + "/ondrel-test-XXXXXX";
    std::string buf = tmpl.utf8_string();
    // mkdtemp fills in the X's inside buf. On failure path stays empty, and the destructor then
    // removes nothing.
    if (mkdtemp(buf.data()))
        path = wxString::FromUTF8(buf);
}

TempDir::~TempDir()
{
    if (!path.empty()) {
        // Tests may leave read-only files behind; make everything writable before removing.
        wxExecute(wxString::Format("chmod -R u+rwx \"%s\"", path), wxEXEC_SYNC | wxEXEC_NODISABLE);
        wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
    }
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const wxString& path)
{
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(path.utf8_string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testutil

int main(int argc, char** argv)
{
    OdTakeProcessSignalsOnThisThread();
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot initialise wxWidgets (no display? run under xvfb-run -a)\n");
        return 2;
    }
    // wxEntryStart does not call OnInit, so it is run here.
    wxTheApp->CallOnInit();
    wxSetAssertHandler(GTestAssertHandler);
    // SetActiveTarget hands back the previous target, which the caller must delete.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    FailAnyModalHook safety;
    safety.Register();
    int rc = RUN_ALL_TESTS();
    safety.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
