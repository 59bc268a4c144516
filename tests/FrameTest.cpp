#include "ChildProcess.h"
#include "FakeOpener.h"
#include "RunningWindowManager.h"
#include "PagesTestUtil.h"
#include "TestHarness.h"
#include "base/OdMessages.h"
#include "frame/OdStatusThreads.h"
#include "frame/OdWindowPlacement.h"
#include "frame/OndrelFrame.h"
#include "pages/OdInterFace_Edit.h"
#include "pages/OdNotebook.h"
#include "pages/OdPanel.h"
#include "platform/OdDesktop.h"
#include "settings/OdSettings.h"
#include "tags/OdTagCanvas.h"

#include <wx/choicdlg.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/process.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>


namespace {

// Runs a test in a fresh working folder (the frame reads Files/ relative to it) and comes back.
class ScopedWorkFolder {
public:
    explicit ScopedWorkFolder(const wxString& folder) : previous(wxGetCwd()) { wxSetWorkingDirectory(folder); }
    ~ScopedWorkFolder() { wxSetWorkingDirectory(previous); }

private:
    wxString previous;
};

class FrameTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));

    OndrelFrame* MakeFrame()
    {
        auto* frame = new OndrelFrame("Ondrel 1.3d", settings.get(), wxPoint(50, 50), wxSize(640, 480),
                                      wxDEFAULT_FRAME_STYLE);
        frame->Show();
        return frame;
    }

    // Closes the frame the way the user does and waits until it is gone.
    void CloseFrame(OndrelFrame* frame)
    {
        wxWindowID id = frame->GetId();
        frame->Close();
        testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; });
    }

    // Waits until the window is on screen and the display has settled, with the pointer over it so
    // that keys go to it.
    void WaitShownUnderPointer(OndrelFrame* frame)
    {
        testutil::YieldUntil([&] { return frame->IsShownOnScreen(); });
        wxUIActionSimulator().MouseMove(frame->GetScreenRect().GetPosition() + wxPoint(200, 200));
        testutil::SettleDisplay();
    }

    void SendMenu(OndrelFrame* frame, int id)
    {
        wxCommandEvent evt(wxEVT_MENU, id);
        evt.SetEventObject(frame);
        frame->ProcessWindowEvent(evt);
    }
};

}  // namespace

// The tab on show when the window closed is the one on show at the next start.
TEST_F(FrameTest, TheTabLeftAtExitIsOnShowAtTheNextStart)
{
    settings->ClearRoots();
    for (const char* name : {"first", "second", "third"}) {
        pagestest::MakeFolder(dir.File(name));
        settings->AddRoot(name, dir.File(name));
    }
    OndrelFrame* frame = MakeFrame();
    EXPECT_EQ(frame->GetNotebook()->GetSelection(), 0);
    frame->GetNotebook()->SetSelection(2);
    CloseFrame(frame);

    auto reread = std::make_unique<OdSettings>(dir.Path());
    EXPECT_EQ(reread->active_tab, 2);
    settings = std::move(reread);
    frame = MakeFrame();
    EXPECT_EQ(frame->GetNotebook()->GetSelection(), 2);
    CloseFrame(frame);
}

TEST_F(FrameTest, StartsWithMenusToolBarAndStatusLine)
{
    OndrelFrame* frame = MakeFrame();
    EXPECT_EQ(frame->GetTitle(), "Ondrel 1.3d");
    EXPECT_EQ(frame->GetSize(), wxSize(640, 480));

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    const char* titles[] = {"File", "Edit", "Insert", "Option", "Support"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(bar->GetMenuLabelText(i), titles[i]);

    // Without a shortcut table the labels are the message table's, accelerators included.
    wxMenuItem* newText = bar->FindItem(1);
    ASSERT_TRUE(newText);
    EXPECT_EQ(newText->GetItemLabel(), "&New Text\tCtrl-N");
    std::unique_ptr<wxAcceleratorEntry> accel(newText->GetAccel());
    ASSERT_TRUE(accel);
    EXPECT_EQ(accel->GetKeyCode(), 'N');
    EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL);

    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_EQ(status->GetFieldsCount(), 4);
    EXPECT_EQ(status->GetName(), "status_line");
    EXPECT_TRUE(testutil::YieldUntil([&] { return !status->GetStatusText(3).empty(); }));
    EXPECT_TRUE(status->GetStatusText(3).Matches("?""?""?""?-?""?-?""?[?] ?""?:?""?")) << status->GetStatusText(3);

    ASSERT_TRUE(frame->GetToolBar());
    EXPECT_EQ(frame->GetToolBar()->GetName(), "toolbar");
    EXPECT_TRUE(frame->GetToolBar()->FindControl(58)) << "the external-program list is on the tool bar";
    CloseFrame(frame);
}

TEST_F(FrameTest, AutoSaveAndToolBarCommandsFollowTheirChecks)
{
    const wxString note = dir.File("notes/a.txt");
    pagestest::MakeFolder(dir.File("notes"));
    testutil::WriteBytes(note, "first\r\n");
    settings->ClearRoots();
    settings->AddRoot("notes", dir.File("notes"));
    OndrelFrame* frame = MakeFrame();
    wxMenuBar* bar = frame->GetMenuBar();
    bar->Check(9, true);
    SendMenu(frame, 9);
    EXPECT_TRUE(settings->auto_save);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2), "AutoSave");
    bar->Check(9, false);
    SendMenu(frame, 9);
    EXPECT_FALSE(settings->auto_save);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2), "");

    // Save forces one save without a question (an unexpected question fails the test), says so,
    // and leaves AutoSave as it was.
    OdPanel* page = frame->GetNotebook()->GetPanel(0);
    page->GetTree()->SelectOnly(pagestest::FindItem(page->GetTree(), note), true, true);
    ASSERT_TRUE(page->GetCurrentEditor());
    page->GetCurrentEditor()->InsertText("typed ");
    SendMenu(frame, 8);
    EXPECT_EQ(testutil::ReadBytes(note), "typed first\r\n");
    EXPECT_TRUE(testutil::YieldUntil([&] { return frame->GetStatusBar()->GetStatusText(0) == OdMsg(80); }))
        << frame->GetStatusBar()->GetStatusText(0);
    EXPECT_FALSE(bar->IsChecked(9));
    EXPECT_FALSE(settings->auto_save);

    bar->Check(35, false);
    SendMenu(frame, 35);
    EXPECT_FALSE(settings->show_toolbar);
    EXPECT_FALSE(frame->IsToolBarShown());
    bar->Check(35, true);
    SendMenu(frame, 35);
    EXPECT_TRUE(settings->show_toolbar);
    EXPECT_TRUE(frame->IsToolBarShown());
    CloseFrame(frame);
}

TEST_F(FrameTest, ShortCutTableChangesLabelAndAccelerator)
{
    wxMkdir(dir.File("Files"));
    wxMkdir(dir.File("Files/Menu"));
    testutil::WriteBytes(dir.File("Files/Menu/ShortCut.csv"),
                         "&Save\\tCtrl-S,&Save\\tCtrl-Shift-S\n&Read Only,&Locked\n");
    ScopedWorkFolder work(dir.Path());
    OndrelFrame* frame = MakeFrame();
    wxMenuItem* save = frame->GetMenuBar()->FindItem(8);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->GetItemLabel(), "&Save\tCtrl-Shift-S");
    std::unique_ptr<wxAcceleratorEntry> accel(save->GetAccel());
    ASSERT_TRUE(accel);
    EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL | wxACCEL_SHIFT);
    EXPECT_EQ(accel->GetKeyCode(), 'S');
    // The File Operation submenu is never remapped.
    EXPECT_EQ(frame->GetMenuBar()->FindItem(10)->GetItemLabel(), OdMsg(33));
    CloseFrame(frame);
}

TEST_F(FrameTest, CloseWritesSettingsThatTheNextStartReads)
{
    OndrelFrame* frame = MakeFrame();
    frame->SetSize(700, 500);
    frame->Move(60, 70);
    settings->auto_save = true;
    settings->tab_width = 4;
    CloseFrame(frame);

    ASSERT_TRUE(wxFileExists(dir.File("Od.ini")));
    OdSettings reread(dir.Path());
    EXPECT_EQ(reread.width, 700);
    EXPECT_EQ(reread.height, 500);
    EXPECT_EQ(reread.win_pos_x, 60);
    EXPECT_EQ(reread.win_pos_y, 70);
    EXPECT_TRUE(reread.auto_save);
    EXPECT_EQ(reread.tab_width, 4);
    EXPECT_EQ(reread.ToBytes(), settings->ToBytes()) << "every field is kept";
}

TEST_F(FrameTest, ClosingWithAPendingStatusMessageIsSafe)
{
    OndrelFrame* frame = MakeFrame();
    wxWindowID id = frame->GetId();
    frame->ShowStatusMessage("about to close", 200);
    frame->ShowStatusMessage("second", 300);
    CloseFrame(frame);
    // The message threads wake after the frame is gone; they must not touch it (the sanitizer
    // build turns such a touch into a failure).
    wxMilliSleep(400);
    for (int i = 0; i < 20; ++i)
        wxYield();
    EXPECT_EQ(wxWindow::FindWindowById(id), nullptr);
}

namespace {
class ExpectSaveFailure : public wxExpectModalBase<wxMessageDialog> {
protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_TRUE(dlg->GetMessage().StartsWith(OdMsg(110))) << dlg->GetMessage();
        return wxID_OK;
    }
};
}  // namespace

TEST_F(FrameTest, SettingsThatCannotBeWrittenAreReportedAtClose)
{
    testutil::WriteBytes(dir.File("Od.ini"), "<ver0_1>\n<auto_save>0</auto_save>\n</ver0_1>\n");
    chmod(dir.File("Od.ini").fn_str(), 0444);
    OndrelFrame* frame = MakeFrame();
    wxTEST_DIALOG(CloseFrame(frame), ExpectSaveFailure());
    EXPECT_EQ(testutil::ReadBytes(dir.File("Od.ini")), "<ver0_1>\n<auto_save>0</auto_save>\n</ver0_1>\n");
}

namespace {
class ExpectNoPrograms : public wxExpectModalBase<wxMessageDialog> {
protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetMessage(), OdMsg(123));
        return wxID_OK;
    }
};

class ChooseProgram : public wxExpectModalBase<wxSingleChoiceDialog> {
public:
    explicit ChooseProgram(int index) : index(index) {}

protected:
    int OnInvoked(wxSingleChoiceDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetTitle(), OdMsg(90));
        dlg->SetSelection(index);
        return wxID_OK;
    }

private:
    int index;
};
}  // namespace

TEST_F(FrameTest, ExecuteWithoutProgramsSaysSo)
{
    OndrelFrame* frame = MakeFrame();
    wxTEST_DIALOG(SendMenu(frame, 37), ExpectNoPrograms());
    CloseFrame(frame);
}

TEST_F(FrameTest, ExecuteAndToolBarListStartTheChosenProgram)
{
    wxString script = dir.File("mark.sh");
    testutil::WriteBytes(script, "echo \"$1\" >> \"$(dirname \"$0\")/ran.out\"\n");
    settings->AddExecItem(OdOptExecListItem("first", script + " one", false, false));
    settings->AddExecItem(OdOptExecListItem("", script + " two", false, false));
    OndrelFrame* frame = MakeFrame();

    wxTEST_DIALOG(SendMenu(frame, 37), ChooseProgram(1));
    ASSERT_TRUE(testutil::YieldUntil([&] { return testutil::ReadBytes(dir.File("ran.out")) == "two\n"; }, 5000));

    // The tool bar list shows the titles (the command line where a title is empty) and starts one.
    auto* combo = wxDynamicCast(frame->GetToolBar()->FindControl(58), wxComboBox);
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->GetCount(), 2u);
    EXPECT_EQ(combo->GetString(0), "first");
    EXPECT_EQ(combo->GetString(1), script + " two");
    combo->SetSelection(0);
    wxCommandEvent pick(wxEVT_COMBOBOX, 58);
    pick.SetInt(0);
    pick.SetEventObject(combo);
    combo->ProcessWindowEvent(pick);
    EXPECT_TRUE(testutil::YieldUntil([&] { return testutil::ReadBytes(dir.File("ran.out")) == "two\none\n"; }, 5000));
    CloseFrame(frame);
}

TEST_F(FrameTest, StartUpRemovesScratchFoldersOfEarlierRuns)
{
    OdTagCanvas::SetScratchBase(dir.Path());
    wxString shared;
    ASSERT_TRUE(OdTagCanvas::GetScratchFolder(-1, shared).Ok());
    const wxString stale = shared + "/0_999999999", live = shared + "/1_1", kept = shared + "/__ItemCopy__.odz";
    wxMkdir(stale);
    testutil::WriteBytes(stale + "/0d.txt", "left over");
    wxMkdir(live);   // pid 1 is running: another instance's folder in use
    testutil::WriteBytes(kept, "clipboard");
    OndrelFrame* frame = MakeFrame();
    EXPECT_FALSE(wxDirExists(stale));
    EXPECT_TRUE(wxDirExists(live));
    EXPECT_TRUE(wxFileExists(kept));
    CloseFrame(frame);
    OdTagCanvas::SetScratchBase(wxString());
}

TEST_F(FrameTest, StatusFieldsFitTheirLongestTexts)
{
    OndrelFrame* frame = MakeFrame();
    wxStatusBar* status = frame->GetStatusBar();
    // The status line draws a text 5 pixels inside its field on either side and cuts what does
    // not fit: read-only (field 1) and AutoSave (field 2) must fit whole.
    const std::pair<int, int> fields[] = {{1, 79}, {2, 78}};
    for (auto [field, message] : fields) {
        wxRect rect;
        ASSERT_TRUE(status->GetFieldRect(field, rect));
        EXPECT_GE(rect.width - 2 * 5, status->GetTextExtent(OdMsg(message)).GetWidth())
            << "field " << field << " cuts " << OdMsg(message);
    }
    CloseFrame(frame);
}

namespace {
class ExpectFailedToOpen : public wxExpectModalBase<wxMessageDialog> {
public:
    explicit ExpectFailedToOpen(bool* shown) : shown(shown) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetMessage(), OdMsg(4));
        *shown = true;
        return wxID_OK;
    }

private:
    bool* shown;
};
}  // namespace

TEST_F(FrameTest, HelpOpensTheManualByItsAbsolutePath)
{
    testutil::FakeOpener opener;
    OndrelFrame* frame = MakeFrame();
    WaitShownUnderPointer(frame);
    wxUIActionSimulator().Char(WXK_F1);
    ASSERT_TRUE(testutil::YieldUntil([&] { return opener.Log().EndsWith("\n"); }, 5000));
    wxString manual = opener.Log().BeforeFirst('\n');
    EXPECT_TRUE(manual.StartsWith("/")) << manual;
    EXPECT_TRUE(manual.EndsWith("/Files/Manual/Manual.html")) << manual;
    EXPECT_TRUE(wxFileExists(manual)) << manual;
    CloseFrame(frame);
}

TEST_F(FrameTest, HelpReportsAManualThatCannotBeOpened)
{
    OndrelFrame* frame = MakeFrame();
    WaitShownUnderPointer(frame);
    {
        // No opener installed at all; then an opener that fails (its exit status 3).
        testutil::NoOpener none;
        bool shown = false;
        auto pressHelp = [&] {
            wxUIActionSimulator().Char(WXK_F1);
            testutil::YieldUntil([&] { return shown; }, 5000);
        };
        wxTEST_DIALOG(pressHelp(), ExpectFailedToOpen(&shown));
        EXPECT_TRUE(shown) << "without xdg-open";
    }
    {
        testutil::FakeOpener failing(3);
        bool shown = false;
        auto pressHelp = [&] {
            wxUIActionSimulator().Char(WXK_F1);
            testutil::YieldUntil([&] { return shown; }, 5000);
        };
        wxTEST_DIALOG(pressHelp(), ExpectFailedToOpen(&shown));
        EXPECT_TRUE(shown) << "with a failing xdg-open";
        EXPECT_TRUE(failing.Log().EndsWith("Manual.html\n")) << failing.Log();
    }
    CloseFrame(frame);
}

TEST(WindowPlacement, TheWindowStaysOnTheWorkArea)
{
    const wxRect area(0, 30, 1280, 994);   // a panel above
    struct Case { const char* name; wxRect wanted; wxRect placed; };
    const Case cases[] = {
        {"inside stays", wxRect(300, 200, 700, 500), wxRect(300, 200, 700, 500)},
        {"under the panel moves down", wxRect(300, 0, 700, 500), wxRect(300, 30, 700, 500)},
        {"off the right moves back", wxRect(1000, 200, 700, 500), wxRect(580, 200, 700, 500)},
        {"off the bottom left moves in", wxRect(-50, 900, 700, 500), wxRect(0, 524, 700, 500)},
        {"larger than the area shrinks", wxRect(100, 100, 2560, 2048), wxRect(0, 30, 1280, 994)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OdFitOnWorkArea(c.wanted, area), c.placed) << c.name;
    EXPECT_EQ(OdFitOnWorkArea(wxRect(5, 5, 10, 10), wxRect()), wxRect(5, 5, 10, 10)) << "no screen known";
}

namespace {

bool NearlyEqual(const wxSize& a, const wxSize& b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

// The window's outer rectangle on screen, a window manager's frame included, in logical pixels.
wxRect OuterOnScreen(wxTopLevelWindow* frame)
{
    GdkWindow* window = gtk_widget_get_window(static_cast<GtkWidget*>(frame->GetHandle()));
    GdkRectangle outer{0, 0, 0, 0};
    if (window)
        gdk_window_get_frame_extents(window, &outer);
    return wxRect(outer.x, outer.y, outer.width, outer.height);
}

// The main window opened from the settings' place and size as a start does, left once it is on
// screen and settled, and closed as a user closes it (which stores its place and size); where it was.
wxRect OpenAndCloseFromSettings(OdSettings* settings)
{
    auto* frame = new OndrelFrame("Ondrel 1.3d", settings, wxPoint(settings->win_pos_x, settings->win_pos_y),
                                  wxSize(settings->width, settings->height), wxDEFAULT_FRAME_STYLE);
    frame->Show();
    // Settled: the window is where the toolkit believes it is, twice in a row (its size as the
    // toolkit gives it may differ by a rounded pixel on a scaled desktop).
    wxRect shown, before;
    EXPECT_TRUE(testutil::YieldUntil([&] {
        testutil::SettleDisplay();
        before = shown;
        shown = OuterOnScreen(frame);
        return frame->IsShownOnScreen() && shown == before && shown.GetPosition() == frame->GetPosition()
               && NearlyEqual(shown.GetSize(), frame->GetSize());
    }, 10000)) << "on screen " << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
    const wxWindowID id = frame->GetId();
    frame->Close();
    testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; });
    return shown;
}

wxRect StoredPlace(const wxString& folder)
{
    OdSettings reread(folder);
    return wxRect(reread.win_pos_x, reread.win_pos_y, reread.width, reread.height);
}

}  // namespace

// The window reopens where it was left, as large as it was: under a window manager, which places a
// new window by a policy of its own and draws a frame around it, and on a bare display.
void ExpectReopensWhereLeft(OdSettings* settings, const wxString& folder)
{
    const wxRect left(300, 200, 700, 500);
    settings->win_pos_x = left.x;
    settings->win_pos_y = left.y;
    settings->width = left.width;
    settings->height = left.height;
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        EXPECT_EQ(OpenAndCloseFromSettings(settings), left);
        EXPECT_EQ(StoredPlace(folder), left);
    }
}

TEST_F(FrameTest, TheWindowReopensWhereItWasLeftUnderAWindowManager)
{
    testutil::RunningWindowManager manager;
    ASSERT_TRUE(manager.IsRunning()) << "openbox did not start (scripts/deps.sh installs it)";
    ExpectReopensWhereLeft(settings.get(), dir.Path());
}

// A first start, with no placement stored, opens a window that fits the screen: two thirds of its
// work area each way, centred. From then on the stored placement is what opens.
TEST_F(FrameTest, AFirstStartFitsTheWindowToTheScreen)
{
    testutil::RunningWindowManager manager;
    ASSERT_TRUE(manager.IsRunning()) << "openbox did not start (scripts/deps.sh installs it)";
    ASSERT_EQ(settings->width, 0) << "a placement is stored already";
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxRect first = OpenAndCloseFromSettings(settings.get());
    EXPECT_NEAR(first.width, area.width * 2 / 3, 2);
    EXPECT_NEAR(first.height, area.height * 2 / 3, 2);
    EXPECT_NEAR(first.x + first.width / 2, area.x + area.width / 2, 2) << "not centred";
    EXPECT_NEAR(first.y + first.height / 2, area.y + area.height / 2, 2) << "not centred";
    EXPECT_EQ(StoredPlace(dir.Path()), first);
    OdSettings reread(dir.Path());
    EXPECT_EQ(OpenAndCloseFromSettings(&reread), first) << "the next start restores what was stored";
}

TEST(WindowPlacementBare, TheWindowReopensWhereItWasLeft)
{
    ONDREL_CHILD_SKIP_UNLESS("bare");
    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
    ExpectReopensWhereLeft(settings.get(), dir.Path());
}

// The toolkit keeps the frame size a window manager once reported for the rest of the process, so
// the bare display is tried in a process of its own that has never seen one.
TEST(WindowPlacement, TheWindowReopensWhereItWasLeftOnABareDisplay)
{
    testutil::ChildResult result = testutil::RunChildTests("bare", "WindowPlacementBare.*", {});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(testutil::PassedCount(result), 1) << result.output;
}

TEST(WindowPlacementScaled, SizesAreLogicalAndStayOnTheScreen)
{
    ONDREL_CHILD_SKIP_UNLESS("scaled");
    testutil::RunningWindowManager manager;
    ASSERT_TRUE(manager.IsRunning()) << "openbox did not start (scripts/deps.sh installs it)";
    const wxRect area = wxDisplay(0u).GetClientArea();
    ASSERT_FALSE(area.IsEmpty());
    // What is stored opens as large (to a rounded pixel), in the desktop's logical pixels, and opens
    // the same way at the next start: the window never grows from one start to the next. A size
    // stored on a bigger or unscaled screen opens within this one.
    const struct {
        const char* name;
        wxRect stored;
        wxRect expected;
    } rows[] = {
        {"fits", wxRect(60, 40, 400, 300), wxRect(60, 40, 400, 300)},
        {"larger than the screen", wxRect(300, 200, area.width + 400, area.height + 300), area},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testutil::TempDir dir;
        std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
        settings->win_pos_x = row.stored.x;
        settings->win_pos_y = row.stored.y;
        settings->width = row.stored.width;
        settings->height = row.stored.height;
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            const wxRect shown = OpenAndCloseFromSettings(settings.get());
            EXPECT_EQ(shown.GetPosition(), row.expected.GetPosition());
            EXPECT_TRUE(NearlyEqual(shown.GetSize(), row.expected.GetSize())) << shown.width << "x" << shown.height;
            const wxRect stored = StoredPlace(dir.Path());
            EXPECT_EQ(stored.GetPosition(), row.expected.GetPosition());
            EXPECT_TRUE(NearlyEqual(stored.GetSize(), row.expected.GetSize()))
                << stored.width << "x" << stored.height;
            settings = std::make_unique<OdSettings>(dir.Path());
        }
    }
}

TEST(WindowPlacement, OnADoubleScaledDesktop)
{
    testutil::ChildResult result = testutil::RunChildTests("scaled", "WindowPlacementScaled.*", {{"GDK_SCALE", "2"}});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(testutil::PassedCount(result), 1) << result.output;
}
