#include "PagesTestUtil.h"
#include "RunningWindowManager.h"
#include "StartedProgram.h"
#include "TestHarness.h"
#include "app/OdCommandLine.h"
#include "base/OdMessages.h"
#include "app/OndrelApp.h"
#include "frame/OdHotKey.h"
#include "frame/OdStatusThreads.h"
#include "settings/OdSettings.h"

#include <wx/filename.h>
#include <wx/process.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

using namespace startedtest;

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
    // The second starts while the first is shown and outlasts it by far.
    OdStartStatusMessage(rec.sink, "first", 300);
    ASSERT_TRUE(testutil::YieldUntil([&] { return rec.writes.size() == 1; }));
    OdStartStatusMessage(rec.sink, "second", 2000);
    ASSERT_TRUE(testutil::YieldUntil([&] { return rec.writes.size() == 4; }, 5000));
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
    // Well past the message's end, its clearing write never arrives.
    EXPECT_FALSE(testutil::YieldUntil([&] { return rec.writes.size() > 1; }, 600));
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

// A start whose root folder is missing, driven through each choice of the question with keys: the
// question is the program's only window (the splash gives way), every choice works and none crashes
// (the sanitizer build runs this too); only a normal exit writes the settings, with the root as it was.
TEST(Startup, MissingRootEachChoice)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "needs the built program and xdotool";
    const struct {
        const char* name;
        const char* keys;   // from the first choice, Retry
        bool exits;         // the program ends at once, writing nothing
        bool retries;       // the question comes again until the folder is made
    } rows[] = {
        {"exit", "Down Return", true, false},
        {"current_folder", "Down Down Return", false, false},
        {"retry", "Return", false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testutil::TempDir dir;
        const wxString missing = dir.File("notes");
        const std::string settings = SettingsWithRoot(missing);
        testutil::WriteBytes(dir.File("Od.ini"), settings);
        StartedProgram program("-i" + dir.Path());
        ASSERT_TRUE(program.Started());

        const unsigned long question = program.WaitForWindow(dialogTitle);
        ASSERT_NE(question, 0u) << "no question";
        EXPECT_EQ(program.VisibleWindows(), std::vector<unsigned long>{question}) << "something covers the question";
        ASSERT_TRUE(program.Keys(question, row.keys));
        if (row.exits) {
            EXPECT_EQ(program.WaitForEnd(), 0);
            EXPECT_EQ(testutil::ReadBytes(dir.File("Od.ini")), settings) << "leaving at once writes nothing";
            continue;
        }
        if (row.retries) {
            const unsigned long again = program.WaitForWindow(dialogTitle, question);
            ASSERT_NE(again, 0u) << "the question does not come again while the folder is missing";
            pagestest::MakeFolder(missing);
            ASSERT_TRUE(program.Keys(again, "Return"));
        }
        const unsigned long main = program.WaitForMainWindow();
        ASSERT_NE(main, 0u) << "no main window";
        ASSERT_TRUE(program.Keys(main, "alt+x"));
        EXPECT_EQ(program.WaitForEnd(), 0);
        const std::string written = testutil::ReadBytes(dir.File("Od.ini"));
        EXPECT_NE(written.find("<root_path>" + missing.utf8_string() + "</root_path>"), std::string::npos)
            << "the configured root is kept";
        EXPECT_NE(written.find("<tab_width>4</tab_width>"), std::string::npos);
        EXPECT_NE(written.find("<font_face>"), std::string::npos) << "settings written at exit";
    }
}

// A settings file with a mistyped end tag: the start says so, and the file is kept as it was beside
// the one written at exit.
TEST(Startup, DamagedSettingsAreReportedAndKept)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "needs the built program and xdotool";
    testutil::TempDir dir;
    pagestest::MakeFolder(dir.File("notes"));
    std::string damaged = SettingsWithRoot(dir.File("notes"));
    damaged.replace(damaged.find("</root00>"), 9, "</root0>");
    testutil::WriteBytes(dir.File("Od.ini"), damaged);
    StartedProgram program("-i" + dir.Path());
    ASSERT_TRUE(program.Started());
    const unsigned long message = program.WaitForWindow(dialogTitle);
    ASSERT_NE(message, 0u) << "the damage is not reported";
    ASSERT_TRUE(program.Keys(message, "Return"));
    const unsigned long main = program.WaitForMainWindow();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(program.Keys(main, "alt+x"));
    EXPECT_EQ(program.WaitForEnd(), 0);

    wxArrayString kept;
    wxDir::GetAllFiles(dir.Path(), &kept, "Od.ini.bak-*", wxDIR_FILES);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(testutil::ReadBytes(kept[0]), damaged);
    const std::string written = testutil::ReadBytes(dir.File("Od.ini"));
    EXPECT_NE(written.find("<font_face>"), std::string::npos) << "a new file is written at exit";
    EXPECT_EQ(written.find("</root0>"), std::string::npos);
}

// What the start tells about a damaged settings file: the file, each part with its line, at most eight,
// and the copy that will be kept.
TEST(Startup, UnreadSettingsMessage)
{
    std::string file = "<ver0_5><tab_width>4</tab_width></ver0_5>\nstray\n";
    for (int n = 0; n < 10; ++n)
        file += "<ver0_5></ver0_5>\n";
    auto settings = OdSettings::FromBytes(file, "/home/u/.config/Od.ini");
    ASSERT_EQ(settings->GetUnreadParts().size(), 11u);
    const wxString text = OndrelApp::UnreadSettingsText(*settings);
    EXPECT_TRUE(text.StartsWith(OdMsg(192) + "\n/home/u/.config/Od.ini\n")) << text;
    EXPECT_NE(text.Find(wxString::Format(OdMsg(193), 2ul, OdMsg(194))), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find(wxString::Format(OdMsg(193), 3ul, "<ver0_5>")), wxNOT_FOUND) << text;
    EXPECT_EQ(text.Find(wxString::Format(OdMsg(193), 10ul, "<ver0_5>")), wxNOT_FOUND) << "only eight are named";
    EXPECT_NE(text.Find(wxString::Format(OdMsg(199), 3ul)), wxNOT_FOUND) << text;
    EXPECT_TRUE(text.EndsWith(wxString::Format(OdMsg(196), "/home/u/.config/Od.ini.bak-YYYYMMDD-HHMMSS"))) << text;
}

// A normal start prints nothing on its standard error: no toolkit warning about a control given a
// negative size while the window is laid out for the first time. Started on a bare display and
// under a window manager (which shows a new window only once it has told the size of its frame),
// with a root whose folders were left open and a note to show again.
TEST(Startup, ANormalStartWritesNoWarnings)
{
    if (!CanDriveTheProgram())
        GTEST_SKIP() << "needs the built program and xdotool";
    testutil::TempDir dir;
    const wxString notes = dir.File("notes");
    pagestest::MakeFolder(notes + "/Journal");
    testutil::WriteBytes(notes + "/Welcome.txt", "Welcome\r\nThe first note.\r\n");
    testutil::WriteBytes(notes + "/Journal/today.txt", "today\r\n");
    const std::string settings =
        ("<ver0_3>\n<root00>\n<root_name>Notes</root_name>\n<root_path>" + notes
         + "</root_path>\n<split>200</split>\n</root00>\n</ver0_3>\n<ver0_6>\n<extend_dir>" + notes
         + "</extend_dir>\n<extend_dir>" + notes + "/Journal</extend_dir>\n<last_edited>" + notes
         + "/Welcome.txt</last_edited>\n</ver0_6>\n")
            .utf8_string();
    for (bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "with a window manager" : "on a bare display");
        testutil::WriteBytes(dir.File("Od.ini"), settings);
        std::unique_ptr<testutil::RunningWindowManager> manager;
        if (managed) {
            manager = std::make_unique<testutil::RunningWindowManager>();
            ASSERT_TRUE(manager->IsRunning()) << "openbox did not start (scripts/deps.sh installs it)";
        }
        StartedProgram program("-i" + dir.Path(), true);
        ASSERT_TRUE(program.Started());
        EXPECT_NE(program.WaitForMainWindow(), 0u) << "no main window" << program.Output();
        EXPECT_EQ(program.Terminate(), 0) << program.Output();
        wxStringTokenizer lines(program.Output(), "\n");
        while (lines.HasMoreTokens()) {
            const wxString line = lines.GetNextToken();
            EXPECT_FALSE(line.Contains("CRITICAL") || line.Contains("WARNING")) << line;
        }
    }
}
