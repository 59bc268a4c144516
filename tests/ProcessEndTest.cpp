// The program's own process ended from outside while a note holds typed text: by a termination
// signal (log-off, shutdown, kill) and by kill -9, with AutoSave on and off. The text is typed with
// real keys; afterwards it is in the note or, offered at the next start, restored and saved from there.

#include "PagesTestUtil.h"
#include "StartedProgram.h"
#include "TestHarness.h"

#include <wx/dir.h>

#include <csignal>

using namespace startedtest;

namespace {

std::string Settings(const wxString& root, bool autoSave)
{
    return SettingsWithRoot(root) + "<ver0_1>\n<auto_save>" + (autoSave ? "1" : "0") + "</auto_save>\n</ver0_1>\n";
}

wxArrayString RecoveryFiles(const wxString& settingsFolder)
{
    wxArrayString files;
    if (wxDirExists(settingsFolder + "/recovery"))
        wxDir::GetAllFiles(settingsFolder + "/recovery", &files, "*.odrec", wxDIR_FILES);
    return files;
}

}  // namespace

TEST(ProcessEnd, TypedTextOutlivesTheProcess)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "needs the built program and xdotool";
    const struct {
        const char* name;
        bool autoSave;
        int signal;
    } rows[] = {
        {"term_autosave_on", true, SIGTERM},
        {"term_autosave_off", false, SIGTERM},
        {"kill_autosave_on", true, SIGKILL},
        {"kill_autosave_off", false, SIGKILL},
    };
    const std::string original = "hello\r\n";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testutil::TempDir dir;
        const wxString notes = dir.File("notes");
        pagestest::MakeFolder(notes);
        testutil::WriteBytes(notes + "/a.txt", original);
        testutil::WriteBytes(dir.File("Od.ini"), Settings(notes, row.autoSave));

        {
            StartedProgram program("-i" + dir.Path());
            ASSERT_TRUE(program.Started());
            const unsigned long main = program.WaitForMainWindow();
            ASSERT_NE(main, 0u) << "no main window";
            // Into the tree, open the root, down to the note, into its editor, and type.
            ASSERT_TRUE(program.Keys(main, "ctrl+Left Right Down ctrl+Right t y p e d"));
            // Within seconds of the last key the typed text is kept beside the settings.
            ASSERT_TRUE(testutil::YieldUntil([&] { return !RecoveryFiles(dir.Path()).empty(); }, 10000))
                << "the typed text never reached the recovery folder";
            ASSERT_EQ(wxKill(program.Pid(), static_cast<wxSignal>(row.signal)), 0);
            program.WaitForEnd();
            ASSERT_TRUE(program.HasEnded());
        }

        const bool closeSequenceRan = row.signal == SIGTERM;
        if (closeSequenceRan && row.autoSave) {
            EXPECT_EQ(testutil::ReadBytes(notes + "/a.txt"), "typedhello\r\n") << "saved by the close sequence";
            EXPECT_TRUE(RecoveryFiles(dir.Path()).empty()) << "a saved note leaves no recovery behind";
            continue;
        }
        EXPECT_EQ(testutil::ReadBytes(notes + "/a.txt"), original) << "nothing written without AutoSave or a close";
        ASSERT_EQ(RecoveryFiles(dir.Path()).size(), 1u);

        // The next start offers the text; Yes restores it unsaved, Ctrl+S saves it.
        StartedProgram again("-i" + dir.Path());
        ASSERT_TRUE(again.Started());
        const unsigned long offer = again.WaitForWindow(dialogTitle);
        ASSERT_NE(offer, 0u) << "no recovery offer";
        ASSERT_TRUE(again.Keys(offer, "Return"));
        const unsigned long main = again.WaitForMainWindow();
        ASSERT_NE(main, 0u);
        ASSERT_TRUE(again.Keys(main, "ctrl+s alt+x"));
        EXPECT_EQ(again.WaitForEnd(), 0);
        EXPECT_EQ(testutil::ReadBytes(notes + "/a.txt"), "typedhello\r\n");
        EXPECT_TRUE(RecoveryFiles(dir.Path()).empty()) << "a saved note leaves no recovery behind";
    }
}
