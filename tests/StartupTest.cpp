#include "RunningWindowManager.h"
#include "TestHarness.h"
#include "app/OdCommandLine.h"
#include "frame/OdHotKey.h"
#include "frame/OdStatusThreads.h"
#include "platform/OdDesktop.h"

#include <wx/filename.h>
#include <wx/process.h>
#include <wx/stdpaths.h>
#include <wx/tokenzr.h>

TEST(CommandLine, FlagsAndRelativeFolders)
{
    testutil::TempDir dir;
    wxMkdir(dir.File("work"));
    wxMkdir(dir.File("work/ini"));
    wxMkdir(dir.File("other"));

    // "-d" with a dot-relative folder resolves against the current folder; a later "-i" with a
    // dot-relative folder resolves against the new working folder; the last existing "-i" wins.
    wxArrayString args;
    for (const wxString& a : {wxString("-d./work"), "-i" + dir.File("other"), wxString("-i./ini"),
                              wxString("-i./missing"), wxString("-hctrl alt t"), wxString("stray")})
        args.Add(a);
    OdCommandLine cl = OdParseCommandLine(args, dir.Path());
    EXPECT_EQ(wxFileName(cl.workFolder).GetFullPath(), wxFileName(dir.Path() + "/./work").GetFullPath());
    EXPECT_TRUE(wxDirExists(cl.settingsFolder));
    EXPECT_TRUE(cl.settingsFolder.EndsWith("ini"));
    ASSERT_EQ(cl.hotKeys.size(), 1u);
    EXPECT_EQ(cl.hotKeys[0], "ctrl alt t");

    wxArrayString bad;
    bad.Add("-d./nowhere");
    bad.Add("-i");
    bad.Add("-d");
    OdCommandLine none = OdParseCommandLine(bad, dir.Path());
    EXPECT_TRUE(none.workFolder.empty());
    EXPECT_TRUE(none.settingsFolder.empty());
}

TEST(HotKey, Descriptions)
{
    struct Case { const char* text; int mods; int key; const char* display; bool complete; };
    const Case cases[] = {
        {"ctrl alt t", wxMOD_CONTROL | wxMOD_ALT, 'T', "CTRL+ALT+T", true},
        {"ALT UP", wxMOD_ALT, 38, "ALT+UP", true},
        {"shift  right", wxMOD_SHIFT, 39, "SHIFT+RIGHT", true},   // two spaces: an empty token, ignored
        {"Ctrl+T", 0, 0, "", false},                                 // one token, neither modifier nor key
        {"ctrl a b", wxMOD_CONTROL, 'B', "CTRL+B", true},            // a later key replaces an earlier one
        {"t", 0, 'T', "T", false},                                   // no modifier
        {"ctrl 5", wxMOD_CONTROL, '5', "CTRL+5", true},
    };
    for (const auto& c : cases) {
        OdHotKeySpec spec = OdParseHotKey(c.text);
        EXPECT_EQ(spec.modifiers, c.mods) << c.text;
        EXPECT_EQ(spec.keyCode, c.key) << c.text;
        EXPECT_EQ(spec.display, c.display) << c.text;
        EXPECT_EQ(spec.IsComplete(), c.complete) << c.text;
    }
}

TEST(StatusClock, ShowsDateWeekdayInitialAndMinutes)
{
    wxDateTime sunday(2, wxDateTime::May, 2010, 9, 5, 59);
    EXPECT_EQ(OdClockText(sunday), "2010-05-02[S] 09:05");
    wxDateTime wednesday(31, wxDateTime::Dec, 2025, 23, 59, 0);
    EXPECT_EQ(OdClockText(wednesday), "2025-12-31[W] 23:59");
}

namespace {

// Collects what threads write, in the order the user-interface thread receives it.
struct RecordingSink {
    std::vector<std::pair<int, wxString>> writes;
    std::shared_ptr<OdStatusSink> sink = std::make_shared<OdStatusSink>(
        [](std::function<void()> fn) { wxTheApp->CallAfter(std::move(fn)); },
        [this](int field, const wxString& text) { writes.emplace_back(field, text); });
};

}  // namespace

TEST(StatusMessages, LaterMessageReplacesAndEarlierEndClears)
{
    RecordingSink rec;
    OdStartStatusMessage(rec.sink, "first", 1000);
    ASSERT_TRUE(testutil::YieldUntil([&] { return rec.writes.size() == 1; }));
    wxMilliSleep(500);
    OdStartStatusMessage(rec.sink, "second", 1000);
    ASSERT_TRUE(testutil::YieldUntil([&] { return rec.writes.size() == 4; }, 4000));
    // first shown, second replaces it, the first's end clears the field while the second still runs,
    // then the second's end clears it again.
    ASSERT_EQ(rec.writes.size(), 4u);
    EXPECT_EQ(rec.writes[0].second, "first");
    EXPECT_EQ(rec.writes[1].second, "second");
    EXPECT_EQ(rec.writes[2].second, "");
    EXPECT_EQ(rec.writes[3].second, "");
    for (const auto& w : rec.writes)
        EXPECT_EQ(w.first, 0);
}

TEST(StatusMessages, DetachedSinkDropsLateWrites)
{
    RecordingSink rec;
    OdStartStatusMessage(rec.sink, "pending", 100);
    ASSERT_TRUE(testutil::YieldUntil([&] { return rec.writes.size() == 1; }));
    rec.sink->Detach();
    wxMilliSleep(250);
    for (int i = 0; i < 20; ++i)
        wxYield();
    EXPECT_EQ(rec.writes.size(), 1u);
}

TEST(StatusClock, StopsPromptlyAndWritesFieldThree)
{
    RecordingSink rec;
    OdThreadTime clock(rec.sink, 60000);
    wxString before = OdClockText(wxDateTime::Now());
    clock.Start();
    ASSERT_TRUE(testutil::YieldUntil([&] { return !rec.writes.empty(); }));
    wxString after = OdClockText(wxDateTime::Now());
    EXPECT_EQ(rec.writes[0].first, 3);
    EXPECT_TRUE(rec.writes[0].second == before || rec.writes[0].second == after) << rec.writes[0].second;
    clock.Stop();   // must not wait out the 60 s period
    EXPECT_FALSE(clock.IsRunning());
}

namespace {

void DrainInto(wxInputStream* stream, wxString& into)
{
    char buf[4096];
    while (stream && stream->CanRead()) {
        stream->Read(buf, sizeof buf);
        if (stream->LastRead() == 0)
            break;
        into += wxString::FromUTF8(buf, stream->LastRead());
    }
}

}  // namespace

namespace {

// Starts the program built beside this test with `settingsFolder`, waits for its main window and
// ends it by its process id; returns what it wrote on its standard error (and output).
wxString StartAndEndTheProgram(const wxString& settingsFolder)
{
    const wxString folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    const wxString program = folder + "/ondrel";
    EXPECT_TRUE(wxFileExists(program)) << program;
    // Its Files folder is beside it.
    const wxString workArg = "-d" + folder, settingsArg = "-i" + settingsFolder;
    const wchar_t* argv[] = {program.wc_str(), workArg.wc_str(), settingsArg.wc_str(), nullptr};

    bool ended = false;
    wxString errors;
    wxProcess process;
    process.Redirect();
    process.Bind(wxEVT_END_PROCESS, [&](wxProcessEvent&) { ended = true; });
    const long pid = wxExecute(argv, wxEXEC_ASYNC, &process);
    EXPECT_GT(pid, 0);
    if (pid <= 0)
        return errors;
    auto drain = [&] {
        DrainInto(process.GetInputStream(), errors);
        DrainInto(process.GetErrorStream(), errors);
    };
    // Started: its main window (640 x 480 without a stored size, less a manager's frame) is on
    // screen; the splash window is smaller.
    bool shown = testutil::YieldUntil([&] {
        drain();
        unsigned long window = OdForeignWindows::FindByPid(pid);
        return ended || (window && OdForeignWindows::GetGeometry(window).width > 600);
    }, 30000);
    EXPECT_TRUE(shown && !ended) << "the main window never came";
    wxProcess::Kill(static_cast<int>(pid), wxSIGTERM);
    if (!testutil::YieldUntil([&] { drain(); return ended; }, 10000)) {
        // The process object lives on this stack: the child must be gone before it is.
        wxProcess::Kill(static_cast<int>(pid), wxSIGKILL);
        testutil::YieldUntil([&] { drain(); return ended; }, 10000);
    }
    drain();
    return errors;
}

}  // namespace

TEST(Startup, TheProgramStartsWithoutWarningsOnStderr)
{
    // A notes root as a user has it after a first run: folders expanded, a note to reopen.
    testutil::TempDir dir;
    const wxString notes = dir.File("notes");
    wxFileName::Mkdir(notes + "/Journal", 0777, wxPATH_MKDIR_FULL);
    testutil::WriteBytes(notes + "/Welcome.txt", "Welcome\r\nThe first note.\r\n");
    testutil::WriteBytes(notes + "/Journal/today.txt", "today\r\n");
    const std::string settings =
        ("<ver0_3>\n<root00>\n<root_name>Notes</root_name>\n<root_path>" + notes +
         "</root_path>\n<split>200</split>\n</root00>\n</ver0_3>\n<ver0_6>\n<extend_dir>" + notes +
         "</extend_dir>\n<extend_dir>" + notes + "/Journal</extend_dir>\n<last_edited>" + notes +
         "/Welcome.txt</last_edited>\n</ver0_6>\n")
            .utf8_string();
    // On a bare display, then under a window manager, which shows a new window only once it has
    // told the size of its frame.
    for (bool managed : {false, true}) {
        testutil::WriteBytes(dir.File("Od.ini"), settings);
        std::unique_ptr<testutil::RunningWindowManager> manager;
        if (managed) {
            manager = std::make_unique<testutil::RunningWindowManager>();
            if (!manager->IsRunning()) {
                ADD_FAILURE() << "openbox did not start (scripts/deps.sh installs it)";
                continue;
            }
        }
        wxStringTokenizer lines(StartAndEndTheProgram(dir.Path()), "\n");
        while (lines.HasMoreTokens()) {
            wxString line = lines.GetNextToken();
            EXPECT_FALSE(line.Contains("CRITICAL") || line.Contains("WARNING"))
                << (managed ? "with" : "without") << " a window manager: " << line;
        }
    }
}
