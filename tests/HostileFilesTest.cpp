// Huge and hostile files opened in the main window: the window keeps answering keys, memory stays far
// below the file's size, the user is told why, and the file is never written, even with AutoSave on
// and another note selected after it.
#include "PagesTestUtil.h"
#include "TestHarness.h"

#include "base/OdMessages.h"
#include "frame/OndrelFrame.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdNotebook.h"
#include "pages/OdPanel.h"
#include "settings/OdSettings.h"
#include "editors/OdTextCtrl.h"
#include "tree/OdTreeCtrl.h"
#include "util/OdLimits.h"

#include <glib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <chrono>
#include <functional>
#include <thread>
#include <string>

// After the program's headers: X11's macros (None, Success) would clash with their names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

using namespace pagestest;

namespace {

// Runs the main loop one event source at a time until `done` or the time-out. wxYield would go on
// until no work is left, and the text view lays out a big note in the background for a long while:
// this is how the window's own loop meets a key between those pieces of work.
bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (!g_main_context_iteration(nullptr, FALSE))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Real input through the X server, sent without waiting for the program to handle it (the toolkit's
// simulator yields until no work is left).
Display* XDisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

void PressKey(KeySym sym)
{
    const KeyCode key = XKeysymToKeycode(XDisplay(), sym);
    XTestFakeKeyEvent(XDisplay(), key, True, CurrentTime);
    XTestFakeKeyEvent(XDisplay(), key, False, CurrentTime);
    XFlush(XDisplay());
}

void ClickAt(const wxPoint& at)
{
    XTestFakeMotionEvent(XDisplay(), -1, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(XDisplay(), 1, True, CurrentTime);
    XTestFakeButtonEvent(XDisplay(), 1, False, CurrentTime);
    XFlush(XDisplay());
}

// A value of /proc/self/status in KiB ("VmHWM", "VmRSS").
long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

// Starts the peak of resident memory afresh from what is resident now.
bool ResetPeakMemory()
{
    FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return false;
    const bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
}

std::string BigEndian32(uint32_t v)
{
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG whose header declares the size; its chunks are whole, its picture data is not.
std::string PngDeclaring(uint32_t width, uint32_t height)
{
    std::string png("\x89PNG\r\n\x1A\n", 8);
    png += BigEndian32(13) + "IHDR" + BigEndian32(width) + BigEndian32(height) + std::string("\x08\x02\x00\x00\x00", 5) +
           BigEndian32(0);
    png += BigEndian32(0) + "IDAT" + BigEndian32(0);
    png += BigEndian32(0) + "IEND" + BigEndian32(0);
    return png;
}

// What is kept of a file to see it unchanged: its bytes, or for a sparse one its size, inode, time and
// that it still has no block of data (any write would give it one).
struct FileState {
    bool exists = false;
    off_t size = 0;
    ino_t inode = 0;
    blkcnt_t blocks = 0;
    struct timespec modified = {};
    std::string bytes;
    bool operator==(const FileState& o) const
    {
        return exists == o.exists && size == o.size && inode == o.inode && blocks == o.blocks &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec && bytes == o.bytes;
    }
};

FileState StateOf(const wxString& path)
{
    FileState state;
    struct stat st;
    if (lstat(path.fn_str(), &st) != 0)
        return state;
    state.exists = true;
    state.size = st.st_size;
    state.inode = st.st_ino;
    state.blocks = st.st_blocks;
    state.modified = st.st_mtim;
    if (S_ISREG(st.st_mode) && st.st_blocks > 0)
        state.bytes = testutil::ReadBytes(path);
    return state;
}

// The main window over one root holding the hostile files and one ordinary note, AutoSave on.
class HostileFilesTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
    OndrelFrame* frame = nullptr;
    wxString notes;

    void SetUp() override
    {
        notes = dir.File("notes");
        MakeFolder(notes);
        testutil::WriteBytes(notes + "/ordinary.txt", "an ordinary note\r\n");
        settings->ClearRoots();
        settings->AddRoot("notes", notes);
        settings->auto_save = true;
    }

    // After the files are made, so that the tree lists them.
    void OpenWindow()
    {
        frame = new OndrelFrame("Ondrel 1.3d", settings.get(), wxPoint(40, 40), wxSize(800, 560),
                                wxDEFAULT_FRAME_STYLE);
        frame->Show();
        frame->Raise();
        WaitShown(frame);
    }

    void TearDown() override
    {
        if (!frame)
            return;
        wxWindowID id = frame->GetId();
        frame->Destroy();
        testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; });
    }

    OdPanel* Page() const { return frame->GetNotebook()->GetPanel(0); }
    OdTreeCtrl* Tree() const { return Page()->GetTree(); }
    OdTextCtrl* Editor() const { return dynamic_cast<OdI_TextCtrl*>(Page()->GetEditors().Get(0))->GetControl(); }

    // Sends a real key (`down`, if any, then `up`) and waits until one of the program's windows
    // sees `key` let go.
    bool AnswersKey(int key, const std::function<void()>& press, int timeoutMs)
    {
        bool seen = false;
        auto onKeyUp = [&](wxKeyEvent& event) {
            if (event.GetKeyCode() == key)
                seen = true;
            event.Skip();
        };
        wxWindow* windows[] = {Tree(), Editor(), Page()->GetEditors().FindEditorFor(notes + "/any.png")->GetWindow()};
        for (wxWindow* window : windows)
            window->Bind(wxEVT_KEY_UP, onKeyUp);
        press();
        const bool answered = RunLoopUntil([&] { return seen; }, timeoutMs);
        for (wxWindow* window : windows)
            window->Unbind(wxEVT_KEY_UP, onKeyUp);
        return answered;
    }

    // A real click on the item's label, the loop run as RunLoopUntil runs it.
    void Click(const wxTreeItemId& item)
    {
        Tree()->EnsureVisible(item);
        wxRect rect;
        ASSERT_TRUE(RunLoopUntil([&] { return Tree()->GetBoundingRect(item, rect, true) && rect.y >= 0; }, 5000));
        for (int i = 0; i < 20; ++i)
            g_main_context_iteration(nullptr, FALSE);
        ASSERT_TRUE(Tree()->GetBoundingRect(item, rect, true));
        const wxPoint at = Tree()->ClientToScreen(wxPoint(rect.x + std::min(rect.width / 2, 12), rect.y + rect.height / 2));
        ClickAt(at);
    }

    // Selects the item by a click on it in the tree, or where the tree does not list it (not a
    // regular file) opens it as the last note of a session is opened; waits until the page shows it.
    void Select(const wxString& path)
    {
        const wxTreeItemId item = FindItem(Tree(), path);
        if (item.IsOk()) {
            Click(item);
            ASSERT_TRUE(RunLoopUntil([&] { return Page()->GetPathLine()->GetValue() == path; }, 30000));
        } else {
            OdNobodyToAsk quiet;   // an unreadable file's message box goes to the error output
            Page()->OpenPath(path, false, wxTreeItemId());
        }
    }
};

TEST_F(HostileFilesTest, EachOpensBoundedAnsweringAndIsNeverWritten)
{
    const size_t mib = size_t(1) << 20;
    const struct Row {
        const char* name;
        std::function<void(const wxString& path)> make;
        int notice;            // the message the page tells; -1: the editor tells none
        long maxGrowthMiB;     // peak resident memory above what was resident before the selection
        bool typedKeyIgnored;  // a plain-text note held read-only: a typed letter changes nothing
    } rows[] = {
        {"sparse-2g.txt", [](const wxString& p) { testutil::WriteBytes(p, ""); ASSERT_EQ(truncate(p.fn_str(), off_t(2) << 30), 0); },
         260, 96, true},
        {"one-line-50m.txt", [&](const wxString& p) { testutil::WriteBytes(p, std::string(50 * mib, 'a')); },
         261, 1024, true},
        {"zeros-4m.txt", [&](const wxString& p) { testutil::WriteBytes(p, std::string(4 * mib, '\0')); }, 201, 256, true},
        {"just-above-limit.txt", [&](const wxString& p) { testutil::WriteBytes(p, ""); ASSERT_EQ(truncate(p.fn_str(), off_t(OdLimits::NoteBytes) + 1), 0); },
         260, 96, true},
        {"sparse-2g.rtf", [](const wxString& p) { testutil::WriteBytes(p, ""); ASSERT_EQ(truncate(p.fn_str(), off_t(2) << 30), 0); },
         260, 96, false},
        {"nested-100000.rtf", [](const wxString& p) {
             testutil::WriteBytes(p, "{\\rtf1 " + std::string(100000, '{') + "deep" + std::string(100000, '}') + "}"); },
         -1, 96, false},
        {"bin-huge.rtf", [](const wxString& p) { testutil::WriteBytes(p, "{\\rtf1 before\\bin2000000000 after}"); }, -1, 64, false},
        {"fifo.txt", [](const wxString& p) { ASSERT_EQ(mkfifo(p.fn_str(), 0600), 0); }, 203, 64, true},
        {"zero-link.txt", [](const wxString& p) { ASSERT_EQ(symlink("/dev/zero", p.fn_str()), 0); }, 203, 64, true},
        {"declares-100000x100000.png", [](const wxString& p) { testutil::WriteBytes(p, PngDeclaring(100000, 100000)); },
         263, 64, false},
        {"damaged.png", [](const wxString& p) { testutil::WriteBytes(p, std::string("\x89PNG\r\n\x1A\n damaged", 17)); },
         262, 64, false},
        {"sparse-2g.png", [](const wxString& p) { testutil::WriteBytes(p, ""); ASSERT_EQ(truncate(p.fn_str(), off_t(2) << 30), 0); },
         264, 96, false},
    };
    for (const Row& row : rows)
        row.make(notes + "/" + row.name);
    OpenWindow();
    ASSERT_TRUE(FindItem(Tree(), notes + "/sparse-2g.txt").IsOk());
    ASSERT_TRUE(ResetPeakMemory()) << "the peak of resident memory cannot be measured here";

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const wxString path = notes + "/" + row.name;
        const FileState before = StateOf(path);

        const long residentKiB = StatusKiB("VmRSS");
        ASSERT_TRUE(ResetPeakMemory());
        Select(path);
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(AnswersKey(WXK_SHIFT, [] { PressKey(XK_Shift_L); }, 30000))
            << "the window does not answer a key";
        const long growthMiB = (StatusKiB("VmHWM") - residentKiB) / 1024;
        EXPECT_LT(growthMiB, row.maxGrowthMiB) << "peak memory grew by " << growthMiB << " MiB";

        OdInterFace_Edit* editor = Page()->GetEditors().FindEditorFor(path);
        ASSERT_NE(editor, nullptr);
        if (row.notice >= 0) {
            EXPECT_EQ(editor->GetLoadNotice().id, row.notice);
        }
        if (row.notice >= 0) {
            EXPECT_FALSE(editor->IsEditable());
        }
        if (row.typedKeyIgnored) {
            Editor()->SetFocus();
            RunLoopUntil([&] { return Editor()->HasFocus(); }, 5000);
            EXPECT_TRUE(AnswersKey('X', [] { PressKey(XK_x); }, 30000));
            EXPECT_FALSE(Editor()->IsModified());
        }

        // Selecting another note saves whatever AutoSave would save.
        const wxString other = notes + "/ordinary.txt";
        Click(FindItem(Tree(), other));
        ASSERT_TRUE(RunLoopUntil([&] { return Page()->GetPathLine()->GetValue() == other; }, 30000));
        EXPECT_TRUE(StateOf(path) == before) << "the file was written";
        unlink(path.fn_str());   // the next rows need the room in the temporary folder
    }
}

}  // namespace
