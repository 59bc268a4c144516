// The window living in the background: the global hot key and the tray icon, driven under Xvfb
// with real key presses (xdotool) and clicks on a real tray (trayer).
#include "PagesTestUtil.h"
#include "RunningWindowManager.h"
#include "TestHarness.h"
#include "app/OdCommandLine.h"
#include "base/OdMessages.h"
#include "frame/OdTaskBarIcon.h"
#include "frame/OndrelFrame.h"
#include "platform/OdGlobalHotKey.h"
#include "settings/OdSettings.h"

#include <wx/process.h>
#include <wx/regex.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

bool RunQuietly(const wxString& command)
{
    wxArrayString out, errors;
    return wxExecute(command, out, errors, wxEXEC_SYNC | wxEXEC_NODISABLE) == 0;
}

// While another client holds the whole keyboard (a window manager taking over a window does, for a
// moment), a key grab is not consulted and the key goes to that client: the hot key is pressed once
// nobody holds the keyboard, as it is for a user.
bool KeyboardIsFree()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const int answer = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                                     CurrentTime);
    if (answer == GrabSuccess)
        XUngrabKeyboard(display, CurrentTime);
    XCloseDisplay(display);
    return answer == GrabSuccess;
}

int grabRefused = 0;
int NoteRefusal(Display*, XErrorEvent* error)
{
    if (error->error_code == BadAccess)
        ++grabRefused;
    return 0;
}

// Whether some client holds a passive grab of Ctrl+Alt+T: a grab of our own is then refused.
bool SomeoneHoldsCtrlAltT()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    grabRefused = 0;
    XErrorHandler previous = XSetErrorHandler(NoteRefusal);
    const KeyCode key = XKeysymToKeycode(display, XK_t);
    XGrabKey(display, key, ControlMask | Mod1Mask, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    const bool held = grabRefused > 0;
    if (!held)
        XUngrabKey(display, key, ControlMask | Mod1Mask, DefaultRootWindow(display));
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return held;
}

bool PressCtrlAltT()
{
    if (!SomeoneHoldsCtrlAltT())
        return false;
    if (!testutil::YieldUntil(KeyboardIsFree, 5000))
        return false;
    return RunQuietly("xdotool key ctrl+alt+t");
}

// A program of its own, started for the test and ended by its process id.
class StartedHelper {
public:
    explicit StartedHelper(const wxString& command)
    {
        process = new wxProcess;
        process->Bind(wxEVT_END_PROCESS, [this](wxProcessEvent&) { ended = true; });
        pid = wxExecute(command, wxEXEC_ASYNC, process);
    }
    ~StartedHelper()
    {
        if (pid > 0 && !ended) {
            wxProcess::Kill(static_cast<int>(pid), wxSIGTERM);
            testutil::YieldUntil([this] { return ended; }, 5000);
        }
        if (ended)
            delete process;
        else
            process->Detach();
    }
    bool Started() const { return pid > 0; }
    long Pid() const { return pid; }

private:
    wxProcess* process = nullptr;
    long pid = 0;
    bool ended = false;
};

// The tray a desktop panel offers, started for the test along the bottom edge of the screen.
class RunningTray {
public:
    RunningTray()
        : trayer("trayer --edge bottom --align left --widthtype pixel --width 160 --heighttype pixel --height 32 "
                 "--expand false --SetDockType false")
    {
    }
    bool Started() const { return trayer.Started(); }
    // The screen rectangle of the first icon sitting in the tray; empty while there is none.
    wxRect FirstIcon() const
    {
        wxArrayString windows, errors;
        wxExecute(wxString::Format("xdotool search --all --onlyvisible --pid %ld", trayer.Pid()), windows, errors,
                  wxEXEC_SYNC | wxEXEC_NODISABLE);
        // An icon is a window the tray embedded: "0x400003 ...  32x30+0+0  +1+993" in the tray's tree.
        wxRegEx embedded("([0-9]+)x([0-9]+)\\+-?[0-9]+\\+-?[0-9]+ +\\+(-?[0-9]+)\\+(-?[0-9]+)");
        for (const wxString& window : windows) {
            wxArrayString tree;
            wxExecute("xwininfo -tree -id " + window, tree, errors, wxEXEC_SYNC | wxEXEC_NODISABLE);
            for (const wxString& line : tree) {
                long w = 0, h = 0, x = 0, y = 0;
                if (!line.StartsWith("     0x") || !embedded.Matches(line))
                    continue;
                embedded.GetMatch(line, 1).ToLong(&w);
                embedded.GetMatch(line, 2).ToLong(&h);
                embedded.GetMatch(line, 3).ToLong(&x);
                embedded.GetMatch(line, 4).ToLong(&y);
                if (w >= 8 && h >= 8)
                    return wxRect(x, y, w, h);
            }
        }
        return wxRect();
    }

private:
    StartedHelper trayer;
};

void ClickAt(const wxPoint& at, int button)
{
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    wxYield();
    sim.MouseClick(button);
    wxYield();
}

// Another X client holding Ctrl+Alt+T, as another program with that hot key does.
class OtherClientGrab {
public:
    OtherClientGrab()
    {
        display = XOpenDisplay(nullptr);
        if (!display)
            return;
        keyCode = XKeysymToKeycode(display, XK_t);
        XGrabKey(display, keyCode, ControlMask | Mod1Mask, DefaultRootWindow(display), False, GrabModeAsync,
                 GrabModeAsync);
        XSync(display, False);
    }
    ~OtherClientGrab()
    {
        if (display)
            XCloseDisplay(display);   // ends its grabs
    }
    bool Holds() const { return display != nullptr; }

private:
    Display* display = nullptr;
    KeyCode keyCode = 0;
};

class BackgroundTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));

    OndrelFrame* MakeFrame(bool trayMode)
    {
        settings->disp_no_task = trayMode;
        long style = wxDEFAULT_FRAME_STYLE | (trayMode ? wxFRAME_NO_TASKBAR : 0);
        frame = new OndrelFrame("Ondrel 1.3d", settings.get(), wxPoint(50, 50), wxSize(640, 480), style);
        return frame;
    }
    void ShowActive()
    {
        frame->Show();
        frame->Raise();
        testutil::YieldUntil([&] { return frame->IsShownOnScreen(); }, 10000);
        testutil::SettleDisplay();
        // Put in front through the window manager, as a task bar does. A click would do it too, but a
        // window the manager is still placing may not be where the toolkit believes, and a click that
        // lands on the tool bar's list opens it, which holds the keyboard.
        GdkWindow* window = gtk_widget_get_window(static_cast<GtkWidget*>(frame->GetHandle()));
        ASSERT_NE(window, nullptr);
        const unsigned long xid = GDK_WINDOW_XID(window);
        bool active = false;
        for (int attempt = 0; attempt < 5 && !active; ++attempt) {
            RunQuietly(wxString::Format("xdotool windowactivate %lu", xid));
            active = testutil::YieldUntil([&] { return frame->IsShownOnScreen() && frame->IsActive(); }, 2000);
        }
        EXPECT_TRUE(active);
        testutil::SettleDisplay();
    }
    wxString StatusMessage() const { return frame->GetStatusBar()->GetStatusText(0); }

    void TearDown() override
    {
        if (!frame)
            return;
        wxWindowID id = frame->GetId();
        frame->Close(true);
        testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; }, 5000);
    }

    OndrelFrame* frame = nullptr;
};

}  // namespace

TEST(HotKeyKeys, VirtualKeyCodesBecomeKeySymbols)
{
    struct Case { int keyCode; unsigned long keySym; };
    const Case cases[] = {
        {'T', XK_t}, {'A', XK_a}, {'Z', XK_z}, {'5', XK_5}, {37, XK_Left}, {38, XK_Up}, {39, XK_Right},
        {40, XK_Down}, {'+', XK_plus}, {0xE9, XK_eacute}, {0, 0}, {' ', 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OdKeySymForKeyCode(c.keyCode), c.keySym) << c.keyCode;
}

TEST(HotKeyKeys, EveryDashHArgumentIsKept)
{
    wxArrayString args;
    for (const char* a : {"-hctrl alt t", "note.txt", "-hCtrl+T", "-hALT UP"})
        args.Add(a);
    const OdCommandLine cl = OdParseCommandLine(args, wxGetCwd());
    ASSERT_EQ(cl.hotKeys.size(), 3u);
    EXPECT_EQ(cl.hotKeys[0], "ctrl alt t");
    EXPECT_EQ(cl.hotKeys[1], "Ctrl+T");
    EXPECT_EQ(cl.hotKeys[2], "ALT UP");
}

TEST_F(BackgroundTest, EachDescriptionIsConfirmedOrRefused)
{
    MakeFrame(false);
    struct Case { const char* description; const char* status; };   // status nullptr: message 83
    const Case cases[] = {
        {"ctrl alt t", "CTRL+ALT+T is the hot key."},
        {"ALT UP", "ALT+UP is the hot key."},
        {"Ctrl+T", nullptr},   // one token: neither a modifier nor a key
        {"t", nullptr},        // no modifier
        {"ctrl shift", nullptr},   // no key
    };
    for (const auto& c : cases) {
        frame->SetStatusText("", 0);
        wxArrayString one;
        one.Add(c.description);
        if (c.status) {
            frame->RegisterHotKeys(one);
            EXPECT_TRUE(testutil::YieldUntil([&] { return StatusMessage() == c.status; }, 3000))
                << c.description << " shows " << StatusMessage();
        } else {
            wxTEST_DIALOG(frame->RegisterHotKeys(one), pagestest::ExpectMessage(83));
            wxYield();
            EXPECT_EQ(StatusMessage(), "") << c.description;
        }
    }
}

TEST_F(BackgroundTest, SeveralDescriptionsAreEachEvaluated)
{
    MakeFrame(false);
    wxArrayString several;
    several.Add("Ctrl+T");
    several.Add("shift alt left");
    wxTEST_DIALOG(frame->RegisterHotKeys(several), pagestest::ExpectMessage(83));
    EXPECT_TRUE(testutil::YieldUntil([&] { return StatusMessage() == "SHIFT+ALT+LEFT is the hot key."; }, 3000))
        << StatusMessage();
}

TEST_F(BackgroundTest, AKeyHeldByAnotherProgramIsRefused)
{
    OtherClientGrab other;
    ASSERT_TRUE(other.Holds());
    MakeFrame(false);
    wxArrayString taken;
    taken.Add("ctrl alt t");
    wxTEST_DIALOG(frame->RegisterHotKeys(taken), pagestest::ExpectMessage(83));
    wxYield();
    EXPECT_NE(StatusMessage(), "CTRL+ALT+T is the hot key.");
}

TEST_F(BackgroundTest, TheHotKeySendsTheWindowAwayAndBringsItBack)
{
    testutil::RunningWindowManager manager;
    ASSERT_TRUE(manager.IsRunning());
    MakeFrame(false);
    wxArrayString key;
    key.Add("ctrl alt t");
    frame->RegisterHotKeys(key);
    ShowActive();

    ASSERT_TRUE(PressCtrlAltT());
    EXPECT_TRUE(testutil::YieldUntil([&] { return frame->IsIconized(); }, 5000)) << "an active window is minimised";
    EXPECT_TRUE(frame->IsShown());

    ASSERT_TRUE(PressCtrlAltT());
    EXPECT_TRUE(testutil::YieldUntil([&] { return !frame->IsIconized() && frame->IsShownOnScreen(); }, 5000))
        << "a minimised window comes back";
}

TEST_F(BackgroundTest, WithoutATrayTheWindowStaysMinimisedAndRestorable)
{
    testutil::RunningWindowManager manager;
    ASSERT_TRUE(manager.IsRunning());
    MakeFrame(true);
    ASSERT_NE(frame->GetTrayIcon(), nullptr);
    ASSERT_FALSE(frame->GetTrayIcon()->CanHoldWindow()) << "a tray host is running on this display";
    wxArrayString key;
    key.Add("ctrl alt t");
    frame->RegisterHotKeys(key);
    ShowActive();

    frame->Iconize(true);
    ASSERT_TRUE(testutil::YieldUntil([&] { return frame->IsIconized(); }, 5000));
    testutil::SettleDisplay();
    EXPECT_TRUE(frame->IsShown()) << "hidden with no tray to bring it back";

    // The hot key sends it away by minimising too, and brings it back.
    ASSERT_TRUE(PressCtrlAltT());
    ASSERT_TRUE(testutil::YieldUntil([&] { return !frame->IsIconized() && frame->IsActive(); }, 5000));
    ASSERT_TRUE(PressCtrlAltT());
    EXPECT_TRUE(testutil::YieldUntil([&] { return frame->IsIconized(); }, 5000));
    EXPECT_TRUE(frame->IsShown());
}

TEST_F(BackgroundTest, TheTrayIconRestoresAndHidesTheWindow)
{
    testutil::RunningWindowManager manager;
    ASSERT_TRUE(manager.IsRunning());
    RunningTray tray;
    ASSERT_TRUE(tray.Started());
    MakeFrame(true);
    ASSERT_NE(frame->GetTrayIcon(), nullptr);
    ASSERT_TRUE(testutil::YieldUntil([&] { return frame->GetTrayIcon()->CanHoldWindow(); }, 10000));
    wxRect icon;
    ASSERT_TRUE(testutil::YieldUntil([&] { return !(icon = tray.FirstIcon()).IsEmpty(); }, 10000))
        << "the icon shows in the tray";
    wxArrayString key;
    key.Add("ctrl alt t");
    frame->RegisterHotKeys(key);
    ShowActive();

    frame->Iconize(true);
    ASSERT_TRUE(testutil::YieldUntil([&] { return !frame->IsShown(); }, 5000)) << "minimised into the tray";

    ClickAt(icon.GetPosition() + icon.GetSize() / 2, wxMOUSE_BTN_LEFT);
    ASSERT_TRUE(testutil::YieldUntil([&] { return frame->IsShownOnScreen() && !frame->IsIconized(); }, 5000))
        << "a left click brings it back";

    ClickAt(icon.GetPosition() + icon.GetSize() / 2, wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(testutil::YieldUntil([&] { return !frame->IsShown(); }, 5000)) << "a right click hides it";

    // The hot key brings it out of the tray and sends it back there.
    ASSERT_TRUE(PressCtrlAltT());
    ASSERT_TRUE(testutil::YieldUntil([&] { return frame->IsShownOnScreen() && frame->IsActive(); }, 5000));
    ASSERT_TRUE(PressCtrlAltT());
    EXPECT_TRUE(testutil::YieldUntil([&] { return !frame->IsShown(); }, 5000)) << "hidden, not minimised";
    EXPECT_FALSE(frame->IsIconized());
}
