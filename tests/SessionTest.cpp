// The built program driven as a user drives it, under a window manager with real keys: a whole session
// writes nothing on its standard error (no toolkit warning or assertion, no debug line), and the keys
// typed after a dialog closes go where they went before it opened.
#include "PagesTestUtil.h"
#include "RunningWindowManager.h"
#include "StartedProgram.h"
#include "TestHarness.h"

#include <wx/image.h>
#include <wx/utils.h>

using namespace startedtest;

namespace {

// An environment variable set for the object's life (programs started meanwhile inherit it).
class ScopedEnv {
public:
    ScopedEnv(const wxString& name, const wxString& value) : name(name)
    {
        had = wxGetEnv(name, &previous);
        wxSetEnv(name, value);
    }
    ~ScopedEnv()
    {
        if (had)
            wxSetEnv(name, previous);
        else
            wxUnsetEnv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    wxString name, previous;
    bool had = false;
};

// Waits until the window is no longer on screen.
bool WaitGone(StartedProgram& program, unsigned long window)
{
    return testutil::YieldUntil([&] {
        const std::vector<unsigned long> shown = program.VisibleWindows();
        return std::find(shown.begin(), shown.end(), window) == shown.end();
    }, 20000);
}

}  // namespace

TEST(QuietSession, AScriptedSessionWritesNothingOnStandardError)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "needs the built program and xdotool";
    testutil::RunningWindowManager manager;
    ASSERT_TRUE(manager.IsRunning()) << "openbox did not start (scripts/deps.sh installs it)";
    testutil::TempDir dir;
    const wxString notes = dir.File("notes");
    pagestest::MakeFolder(notes + "/sub");
    pagestest::MakeFolder(dir.File("data"));
    // One note of each kind, in tree order after the folder: text, rich text, image, diagram.
    testutil::WriteBytes(notes + "/a.txt", "alpha\r\n");
    testutil::WriteBytes(notes + "/b.rtf", "{\\rtf1\\ansi rich alpha\\par}");
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    ASSERT_TRUE(wxImage(8, 8).SaveFile(notes + "/c.png", wxBITMAP_TYPE_PNG));
    testutil::WriteBytes(notes + "/d.odz", "");
    testutil::WriteBytes(notes + "/sub/e.txt", "beta alpha\r\n");
    testutil::WriteBytes(dir.File("Od.ini"), SettingsWithRoot(notes));
    // The erased note goes to a trash beside the notes; the instance socket stays private to the run.
    ScopedEnv trash("XDG_DATA_HOME", dir.File("data"));
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path());

    StartedProgram program("-i" + dir.Path(), true);
    ASSERT_TRUE(program.Started());
    const unsigned long main = program.WaitForMainWindow();
    ASSERT_NE(main, 0u) << "no main window\n" << program.Output();

    // The root opens; each note is shown in turn, the diagram last.
    ASSERT_TRUE(program.Keys(main, "Right Down Down Down Down Down"));
    // Options > OK.
    ASSERT_TRUE(program.Keys(main, "alt+o o"));
    const unsigned long options = program.WaitForWindow(dialogTitle);
    ASSERT_NE(options, 0u) << "no options dialog\n" << program.Output();
    ASSERT_TRUE(program.Keys(options, "Return"));
    ASSERT_TRUE(WaitGone(program, options));
    // The diagram, still selected, is renamed and then erased.
    ASSERT_TRUE(program.Keys(main, "F2"));
    ASSERT_TRUE(program.Keys(main, "ctrl+a r e n a m e d period o d z Return"));
    EXPECT_TRUE(testutil::YieldUntil([&] { return wxFileExists(notes + "/renamed.odz"); }, 20000))
        << "not renamed\n" << program.Output();
    ASSERT_TRUE(program.Keys(main, "ctrl+e"));
    const unsigned long question = program.WaitForWindow(dialogTitle);
    ASSERT_NE(question, 0u) << "no erase question\n" << program.Output();
    ASSERT_TRUE(program.Keys(question, "Return"));
    EXPECT_TRUE(testutil::YieldUntil([&] { return !wxFileExists(notes + "/renamed.odz"); }, 20000))
        << "not erased\n" << program.Output();
    // Find in files from the root: the keyword field follows the tree.
    ASSERT_TRUE(program.Keys(main, "Home Tab a l p h a Return"));
    ASSERT_TRUE(program.Keys(main, "alt+x"));
    EXPECT_EQ(program.WaitForEnd(), 0);
    EXPECT_EQ(program.Output(), "") << "the session wrote the above on its standard output or error";
}

TEST(QuietSession, KeysAfterADialogGoWhereTheyWentBefore)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "needs the built program and xdotool";
    testutil::RunningWindowManager manager;
    ASSERT_TRUE(manager.IsRunning()) << "openbox did not start (scripts/deps.sh installs it)";
    testutil::TempDir dir;
    const wxString notes = dir.File("notes");
    pagestest::MakeFolder(notes);
    pagestest::MakeFolder(dir.File("data"));
    testutil::WriteBytes(notes + "/a.txt", "alpha\r\n");
    testutil::WriteBytes(notes + "/b.txt", "beta\r\n");
    testutil::WriteBytes(dir.File("Od.ini"), SettingsWithRoot(notes) + "<ver0_7>\n<ins_string>INS</ins_string>\n</ver0_7>\n");
    ScopedEnv trash("XDG_DATA_HOME", dir.File("data"));
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path());

    StartedProgram program("-i" + dir.Path());
    ASSERT_TRUE(program.Started());
    const unsigned long main = program.WaitForMainWindow();
    ASSERT_NE(main, 0u) << "no main window";

    // In the editor: the stored-string list, then a key and Ctrl+S.
    ASSERT_TRUE(program.Keys(main, "ctrl+Left Right Down ctrl+Right Home"));
    ASSERT_TRUE(program.Keys(main, "alt+s"));
    const unsigned long list = program.WaitForWindow(dialogTitle);
    ASSERT_NE(list, 0u) << "no string list";
    ASSERT_TRUE(program.Keys(list, "Return"));
    ASSERT_TRUE(WaitGone(program, list));
    ASSERT_TRUE(program.Keys(main, "x ctrl+s"));
    EXPECT_TRUE(testutil::YieldUntil([&] { return testutil::ReadBytes(notes + "/a.txt") == "INSxalpha\r\n"; }, 20000))
        << testutil::ReadBytes(notes + "/a.txt");

    // In the tree: the erase question declined, then Delete, which only the tree answers.
    ASSERT_TRUE(program.Keys(main, "ctrl+Left ctrl+e"));
    const unsigned long declined = program.WaitForWindow(dialogTitle);
    ASSERT_NE(declined, 0u) << "no erase question";
    ASSERT_TRUE(program.Keys(declined, "Escape"));
    ASSERT_TRUE(WaitGone(program, declined));
    EXPECT_TRUE(wxFileExists(notes + "/a.txt"));
    ASSERT_TRUE(program.Keys(main, "Delete"));
    const unsigned long asked = program.WaitForWindow(dialogTitle, 0, 10);
    ASSERT_NE(asked, 0u) << "Delete after the question did not reach the tree";
    ASSERT_TRUE(program.Keys(asked, "Return"));
    EXPECT_TRUE(testutil::YieldUntil([&] { return !wxFileExists(notes + "/a.txt"); }, 20000)) << "not erased";
    ASSERT_TRUE(program.Keys(main, "alt+x"));
    EXPECT_EQ(program.WaitForEnd(), 0);
}
