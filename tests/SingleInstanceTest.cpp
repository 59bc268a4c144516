/*
 * Checks that a second start passes the file on its command line to the running instance, then
 * ends with a nonzero exit code and leaves Od.ini unchanged. The test process holds the channel
 * itself and launches the built program as a child with the same XDG_RUNTIME_DIR. Callbacks for
 * the received paths and the child's end set local flags, which the test waits on while yielding
 * to the event loop.
 */
#include "TestHarness.h"
#include "app/OndrelApp.h"
#include "platform/OdInstanceChannel.h"

#include <wx/process.h>
#include <wx/utils.h>

#include <cstdlib>

namespace {

// Points the lock and socket at a private folder of the test for its lifetime.
class ScopedRuntimeDir {
public:
    explicit ScopedRuntimeDir(const wxString& dir)
    {
        // Copied into a string because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = getenv("XDG_RUNTIME_DIR"))
            previous = old;
        setenv("XDG_RUNTIME_DIR", dir.fn_str(), 1);
    }
    ~ScopedRuntimeDir()
    {
        if (previous.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
    }

private:
    std::string previous;
};

}  // namespace

TEST(SingleInstance, SecondStartHandsItsFileToTheFirstWithoutAQuestion)
{
    if (!wxFileExists("./ondrel") || wxExecute("which xdotool", wxEXEC_SYNC) != 0)
        GTEST_SKIP() << "needs the built program and xdotool";
    testutil::TempDir dir;
    // Locals are destroyed in reverse order: the channel first, then the variable is restored, and
    // dir goes last.
    ScopedRuntimeDir runtime(dir.Path());

    // This process plays the running instance.
    OdInstanceChannel first(OndrelApp::InstanceName());
    ASSERT_FALSE(first.IsAnotherRunning());
    bool restoreAsked = false;
    wxArrayString pathsToShow;
    first.Listen([&](const wxArrayString& paths) {
        restoreAsked = true;
        pathsToShow = paths;
    });

    testutil::WriteBytes(dir.File("Od.ini"), "<ver1_0>\n\t<check_double_exec>1</check_double_exec>\n</ver1_0>\n");
    wxExecuteEnv env;
    // The child gets exactly this map as its environment, so it starts from a full copy.
    wxGetEnvMap(&env.env);
    env.env["XDG_RUNTIME_DIR"] = dir.Path();
    env.cwd = wxGetCwd();
    auto* second = new wxProcess;
    second->Redirect();
    bool ended = false;
    int exitCode = -1;
    second->Bind(wxEVT_END_PROCESS, [&](wxProcessEvent& e) { ended = true; exitCode = e.GetExitCode(); });
    // A file given to the second start is handed to the running instance to show.
    testutil::WriteBytes(dir.File("note one.txt"), "n\r\n");
    const char* argv[] = {"./ondrel", nullptr, nullptr, nullptr};
    // These buffers own the bytes argv points to and must outlive wxExecute; argv[3] stays null to
    // end the list.
    wxCharBuffer settingsArg = ("-i" + dir.Path()).utf8_str();
    wxCharBuffer fileArg = dir.File("note one.txt").utf8_str();
    argv[1] = settingsArg.data();
    argv[2] = fileArg.data();
    long pid = wxExecute(argv, wxEXEC_ASYNC, second, &env);
    ASSERT_NE(pid, 0);

    // The second start asks nothing (nobody answers here): it hands its file over and ends.
    EXPECT_TRUE(testutil::YieldUntil([&] { return restoreAsked && ended; }, 10000))
        << (restoreAsked ? "the second start did not end" : "the running instance was not asked");
    // The end handler writes to this test's locals, so a child still running is killed and waited
    // for before they vanish.
    if (!ended) {
        wxKill(pid, wxSIGKILL);
        testutil::YieldUntil([&] { return ended; }, 5000);
    }
    EXPECT_NE(exitCode, 0) << "the second start must end without running";
    EXPECT_EQ(pathsToShow.size(), 1u);
    // A failed EXPECT does not stop the test, so the index needs its own guard.
    if (!pathsToShow.empty()) {
        EXPECT_EQ(pathsToShow[0], dir.File("note one.txt"));
    }
    EXPECT_EQ(testutil::ReadBytes(dir.File("Od.ini")),
              "<ver1_0>\n\t<check_double_exec>1</check_double_exec>\n</ver1_0>\n")
        << "a refused start writes no settings";
}
