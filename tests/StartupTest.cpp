#include "TestHarness.h"
#include "app/OdCommandLine.h"
#include "frame/OdHotKey.h"
#include "frame/OdStatusThreads.h"

#include <wx/filename.h>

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
