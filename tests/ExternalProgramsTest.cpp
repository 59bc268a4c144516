#include "ChildProcess.h"
#include "FakeOpener.h"
#include "TestHarness.h"
#include "base/OdMessages.h"
#include "base/OdProgramLauncher.h"
#include "base/OdProgramLine.h"
#include "base/OdTemplate.h"
#include "platform/OdDesktop.h"
#include "settings/OdSettings.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/process.h>

#include <chrono>

TEST(ExpandTemplate, EveryPlaceholderFromOneMoment)
{
    const wxDateTime now(7, wxDateTime::Mar, 2024, 9, 5, 3);
    const wxDateTime start(7, wxDateTime::Mar, 2024, 8, 0, 1);
    struct Case { const char* text; const char* expected; };
    const Case cases[] = {
        {"%exec", "08:00:01"},
        {"%date %time", "2024-03-07 09:05:03"},
        {"%year/%month/%day", "2024/3/7"},
        {"%0month/%0day", "03/07"},
        {"%hour:%min:%sec", "9:5:3"},
        {"%0hour:%0min:%0sec", "09:05:03"},
        {"edit %f in %d", "edit /notes/a b/x.txt in /notes/a b"},
        {"%r|%s", "/notes/sel|picked text"},
        {"no placeholders", "no placeholders"},
    };
    for (const auto& c : cases) {
        wxString text = c.text;
        ExpandTemplate("/notes/sel", "/notes/a b/x.txt", "picked text", text, now, start);
        EXPECT_EQ(text, c.expected) << c.text;
    }
    // A shown path that itself contains %d is changed again by the folder step.
    wxString text = "%f";
    ExpandTemplate("", "/n/%d/x.txt", "", text, now, start);
    EXPECT_EQ(text, "/n//n/%d/x.txt");
}

TEST(ExpandTemplate, DateAndTimeComeFromOneReading)
{
    // Two readings of the clock would differ across a change of second: expand until one passed.
    const wxString first = wxDateTime::Now().Format("%H:%M:%S");
    int expansions = 0;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1100);
         std::chrono::steady_clock::now() < end; ++expansions) {
        wxString text = "%time|%time|%time|%time";
        ExpandTemplate("", "", "", text);
        wxArrayString parts = wxSplit(text, '|');
        ASSERT_EQ(parts.size(), 4u);
        for (const wxString& part : parts)
            ASSERT_EQ(part, parts[0]) << text;
        if (parts[0] != first && expansions > 0)
            break;
    }
}

TEST(ProgramLine, SplitsAtTheFirstSpaceAndRejoinsQuotedPaths)
{
    struct Case { const char* line; bool valid; const char* program; const char* args; bool script; };
    const Case cases[] = {
        {"\"/opt/my tools/edit\" /notes/x.txt", true, "/opt/my tools/edit", " /notes/x.txt", false},
        {"notepad", true, "", "", false},
        {"\"/opt/my tools/edit /x", false, "", "", false},
        {"/home/me/build.sh /notes", true, "/home/me/build.sh", " /notes", true},
        {"/home/me/BUILD.SH", true, "", "", false},
        {"\"/a b/run.sh\" -v x", true, "/a b/run.sh", " -v x", true},
        {"gedit  two", true, "gedit", "  two", false},
    };
    for (const auto& c : cases) {
        OdProgramLine line = OdSplitProgramLine(c.line);
        EXPECT_EQ(line.valid, c.valid) << c.line;
        if (!c.valid)
            continue;
        EXPECT_EQ(line.program, c.program) << c.line;
        EXPECT_EQ(line.arguments, c.args) << c.line;
        EXPECT_EQ(line.isShellScript, c.script) << c.line;
    }
}

TEST(ProgramCommand, EachPlaceholderValueStaysOneArgument)
{
    // Shown path "/n/a b.txt"; the selection is given per case.
    struct Case {
        const char* line;
        const char* selection;
        const char* program;
        std::vector<wxString> arguments;
        bool script;
    };
    const Case cases[] = {
        {"xmessage \"%s\"", "say \"hi\" now", "xmessage", {"say \"hi\" now"}, false},
        {"xmessage %s", "two words", "xmessage", {"two words"}, false},
        {"xmessage \"%s\" \"%s\"", "a\" \"b", "xmessage", {"a\" \"b", "a\" \"b"}, false},
        {"xmessage '%s'", "it's", "xmessage", {"it's"}, false},
        {"xmessage %s", "", "xmessage", {""}, false},
        {"\"/opt/my tools/edit\" %f --at=%s", "x y", "/opt/my tools/edit", {"/n/a b.txt", "--at=x y"}, false},
        {"%d/run.sh %f", "", "/n/run.sh", {"/n/a b.txt"}, true},
        {"%f", "", "/n/a b.txt", {}, false},
        {"tool plain 'single quoted' \"double quoted\"", "", "tool", {"plain", "single quoted", "double quoted"}, false},
    };
    const wxDateTime now(7, wxDateTime::Mar, 2024, 9, 5, 3);
    for (const auto& c : cases) {
        wxString selection = wxString::FromUTF8(c.selection);
        OdProgramCommand command = OdBuildProgramCommand(wxString::FromUTF8(c.line), [&](wxString& text) {
            ExpandTemplate("/n/sel", "/n/a b.txt", selection, text, now, now);
        });
        EXPECT_TRUE(command.valid) << c.line;
        EXPECT_EQ(command.program, wxString::FromUTF8(c.program)) << c.line;
        EXPECT_EQ(command.arguments, c.arguments) << c.line;
        EXPECT_EQ(command.isShellScript, c.script) << c.line;
    }
    // The whole line expanded as one text is what names a file or folder to open instead.
    OdProgramCommand folder = OdBuildProgramCommand("/home/me/My Notes", [](wxString&) {});
    EXPECT_EQ(folder.program, "/home/me/My");
    EXPECT_EQ(folder.wholeText, "/home/me/My Notes");
    EXPECT_FALSE(OdBuildProgramCommand("\"/opt/my tools/x /y", [](wxString&) {}).valid);
}

// In a process of its own, so that nothing asked for the start time before this test does: the
// time is that of the start, earlier than the first question (the toolkit's start-up lies between).
TEST(ProgramStartTimeChild, IsTakenAtStartNotAtFirstUse)
{
    ONDREL_CHILD_SKIP_UNLESS("starttime");
    const wxDateTime asked = wxDateTime::UNow();
    const wxDateTime start = OdStartTime();
    EXPECT_TRUE(start.IsEarlierThan(asked)) << start.Format("%H:%M:%S.%l") << " asked at " << asked.Format("%H:%M:%S.%l");
}

TEST(ProgramStartTime, IsTakenAtStartNotAtFirstUse)
{
    testutil::ChildResult result = testutil::RunChildTests("starttime", "ProgramStartTimeChild.*", {});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(testutil::PassedCount(result), 1) << result.output;
}

TEST(StripFileNameChars, RemovesForbiddenCharacters)
{
    wxString a = "a/b:c";
    EXPECT_TRUE(StripFileNameChars(a));
    EXPECT_EQ(a, "abc");
    wxString b = "\\/:,;*?\"<>|\t";
    EXPECT_FALSE(StripFileNameChars(b));
    EXPECT_EQ(b, "");
    wxString c = wxString::FromUTF8("日記 2024.txt");
    EXPECT_TRUE(StripFileNameChars(c));
    EXPECT_EQ(c, wxString::FromUTF8("日記 2024.txt"));
}

namespace {

class LauncherTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
    OdProgramLauncher launcher{settings.get()};

    void AddProgram(const wxString& path, bool windMove, bool waitExit)
    {
        settings->AddExecItem(OdOptExecListItem("test", path, windMove, waitExit));
    }
};

// Message 4; `shown`, when given, notes that it came (it may come after the call that caused it).
class ExpectFailedToExecute : public wxExpectModalBase<wxMessageDialog> {
public:
    explicit ExpectFailedToExecute(bool* shown = nullptr) : shown(shown) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetMessage(), OdMsg(4));
        if (shown)
            *shown = true;
        return wxID_OK;
    }

private:
    bool* shown;
};

}  // namespace

TEST_F(LauncherTest, ScriptReceivesTheShownPath)
{
    wxString script = dir.File("record args.sh");
    testutil::WriteBytes(script, "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.out\"\n");
    OdPageContext context;
    context.shownPath = dir.File("my note.txt");
    // Quoted program path with a space, then %f quoted so the path stays one argument.
    launcher.RunProgram(-1, "\"" + script + "\" \"%f\" second", context);
    EXPECT_TRUE(testutil::YieldUntil([&] { return !testutil::ReadBytes(dir.File("args.out")).empty(); }, 5000));
    EXPECT_EQ(testutil::ReadBytes(dir.File("args.out")), (dir.File("my note.txt") + "\nsecond\n").utf8_string());
}

TEST_F(LauncherTest, NamesInPlaceholdersCannotRunCommands)
{
    wxString script = dir.File("echo.sh");
    testutil::WriteBytes(script, "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.out\"\n");
    OdPageContext context;
    context.shownPath = "x; touch " + dir.File("pwned");
    launcher.RunProgram(-1, script + " %f", context);
    EXPECT_TRUE(testutil::YieldUntil([&] { return !testutil::ReadBytes(dir.File("args.out")).empty(); }, 5000));
    EXPECT_FALSE(wxFileExists(dir.File("pwned")));
}

TEST_F(LauncherTest, UnbalancedQuotesAndMissingProgramsShowFailedToExecute)
{
    OdPageContext context;
    wxTEST_DIALOG(launcher.RunProgram(-1, "\"/opt/my tools/x /y", context), ExpectFailedToExecute());
    wxTEST_DIALOG(launcher.RunProgram(-1, dir.File("missing.sh") + " a", context), ExpectFailedToExecute());
    EXPECT_FALSE(launcher.HasPending());
}

TEST_F(LauncherTest, ProgramsThatCannotStartShowFailedToExecute)
{
    testutil::WriteBytes(dir.File("plain.txt"), "not a program\n");
    // Executable, but its interpreter is missing: found and started, the start fails in the child.
    testutil::WriteBytes(dir.File("orphan"), "#!/no/such/interpreter\n");
    chmod(dir.File("orphan").fn_str(), 0755);
    const wxString lines[] = {
        "no-such-program-of-ondrel --flag",           // not on PATH
        dir.File("plain.txt") + " --flag",            // no execute permission
        dir.Path() + " --flag",                       // a folder
        dir.File("orphan") + " --flag",               // the child cannot run it
        "env /no/such/program-of-ondrel",             // the child's own start fails (127)
    };
    for (const wxString& line : lines) {
        bool shown = false;
        auto runAndWait = [&] {
            launcher.RunProgram(-1, line, OdPageContext());
            testutil::YieldUntil([&] { return shown; }, 5000);
        };
        wxTEST_DIALOG(runAndWait(), ExpectFailedToExecute(&shown));
        EXPECT_TRUE(shown) << line;
    }
}

TEST_F(LauncherTest, ALineNamingAFileOrFolderIsOpenedWhenItCannotStart)
{
    testutil::FakeOpener opener;
    wxMkdir(dir.File("My Notes"));
    testutil::WriteBytes(dir.File("note.txt"), "not a program\n");
    testutil::WriteBytes(dir.File("orphan"), "#!/no/such/interpreter\n");
    chmod(dir.File("orphan").fn_str(), 0755);
    // A folder whose name holds a space, a file that is no program, and a program whose start
    // fails in the child: each is handed to the desktop.
    const wxString targets[] = {dir.File("My Notes"), dir.File("note.txt"), dir.File("orphan")};
    wxString expected;
    for (const wxString& target : targets) {
        launcher.RunProgram(-1, target, OdPageContext());
        expected += target + "\n";
        EXPECT_TRUE(testutil::YieldUntil([&] { return opener.Log() == expected; }, 5000))
            << opener.Log() << " expected " << expected;
    }
}

TEST_F(LauncherTest, AProgramEndingAtOnceWithItsOwnStatusIsNoFailure)
{
    for (int status : {0, 1, 3}) {
        launcher.RunProgram(-1, wxString::Format("sh -c \"exit %d\"", status), OdPageContext());
        long pid = launcher.LastStartedPid();
        ASSERT_GT(pid, 0);
        // Gone means collected, and its end handled with it; whatever that handling queued runs
        // before this later call. A wrong report would be an unexpected dialog.
        ASSERT_TRUE(testutil::YieldUntil([&] { return !wxProcess::Exists(static_cast<int>(pid)); }, 5000));
        bool handled = false;
        wxTheApp->CallAfter([&] { handled = true; });
        EXPECT_TRUE(testutil::YieldUntil([&] { return handled; })) << status;
    }
}

TEST_F(LauncherTest, OnlyPlacementOrWaitingLeavesARecordForDeactivation)
{
    AddProgram("sleep 30", true, true);
    AddProgram("sleep 30", false, false);
    launcher.RunProgram(0, "sleep 30", OdPageContext());
    long waited = launcher.LastStartedPid();
    EXPECT_TRUE(launcher.HasPending());
    // A program started without either flag replaces that record with none: deactivation neither
    // looks for its window nor blocks input.
    launcher.RunProgram(1, "sleep 30", OdPageContext());
    long plain = launcher.LastStartedPid();
    EXPECT_NE(plain, waited);
    EXPECT_FALSE(launcher.HasPending());
    EXPECT_EQ(launcher.AfterDeactivation(wxRect(0, 0, 100, 100)), 0u);
    wxKill(waited, wxSIGKILL);
    wxKill(plain, wxSIGKILL);
}

TEST_F(LauncherTest, WindowIsMovedOverTheEditor)
{
    if (wxExecute("which xmessage", wxEXEC_SYNC) != 0)
        GTEST_SKIP() << "needs xmessage (x11-utils)";
    AddProgram("xmessage -timeout 5 placed", true, false);
    launcher.RunProgram(0, "xmessage -timeout 5 placed", OdPageContext());
    ASSERT_TRUE(launcher.HasPending());
    unsigned long window = launcher.AfterDeactivation(wxRect(120, 140, 300, 200));
    ASSERT_NE(window, 0u);
    EXPECT_FALSE(launcher.HasPending());
    const wxRect expected(117, 137, 300, 200);
    EXPECT_TRUE(testutil::YieldUntil([&] { return OdForeignWindows::GetGeometry(window) == expected; }))
        << "window at " << OdForeignWindows::GetGeometry(window).x << "," << OdForeignWindows::GetGeometry(window).y;
}

TEST_F(LauncherTest, WaitExitBlocksUntilTheProgramEnds)
{
    if (wxExecute("which xmessage", wxEXEC_SYNC) != 0)
        GTEST_SKIP() << "needs xmessage (x11-utils)";
    AddProgram("xmessage -timeout 1 waiting", false, true);
    launcher.RunProgram(0, "xmessage -timeout 1 waiting", OdPageContext());
    unsigned long window = launcher.AfterDeactivation(wxRect(0, 0, 100, 100));
    ASSERT_NE(window, 0u);
    // On return the program has ended, so its window is gone.
    EXPECT_TRUE(OdForeignWindows::GetGeometry(window).IsEmpty());
}

TEST_F(LauncherTest, ProgramWithoutWindowIsNeitherMovedNorWaitedFor)
{
    launcher.windowWaitMs = 300;
    // The script becomes the sleeping program (exec), so the PID it writes is the one to end.
    wxString script = dir.File("quiet.sh");
    testutil::WriteBytes(script, "echo $$ > \"$(dirname \"$0\")/pid.out\"\nexec sleep 30\n");
    AddProgram(script + " quietly", true, true);
    launcher.RunProgram(0, script + " quietly", OdPageContext());
    ASSERT_TRUE(launcher.HasPending());
    EXPECT_EQ(launcher.AfterDeactivation(wxRect(0, 0, 100, 100)), 0u);
    EXPECT_FALSE(launcher.HasPending());
    ASSERT_TRUE(testutil::YieldUntil([&] { return testutil::ReadBytes(dir.File("pid.out")).find('\n') != std::string::npos; }));
    long pid = std::stol(testutil::ReadBytes(dir.File("pid.out")));
    EXPECT_EQ(wxKill(pid, wxSIGTERM), 0);
    EXPECT_TRUE(testutil::YieldUntil([&] { return !wxProcess::Exists(pid); }, 5000));
}
