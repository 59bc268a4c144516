// Where the keys go once a dialog has closed: under a window manager, with real keys, the next key
// typed lands in the control that had the focus before the dialog opened.
#include "PagesTestUtil.h"
#include "RunningWindowManager.h"
#include "TestHarness.h"
#include "editors/OdTextCtrl.h"
#include "frame/OndrelFrame.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdNotebook.h"
#include "pages/OdPanel.h"
#include "settings/OdSettings.h"
#include "tree/OdTreeCtrl.h"

#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>
#include <sys/stat.h>

#include <functional>

using namespace pagestest;

namespace {

// Answers whatever dialog comes next with real keys, once it is the active window: any window of
// the toolkit, so the desktop's own print dialog too. Runs from a timer, for a modal dialog runs a
// loop of its own.
class DialogAnswerer {
public:
    DialogAnswerer(GtkWidget* mainWindow, std::function<void()> keys) : mainWindow(mainWindow), keys(std::move(keys))
    {
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { AnswerWhenActive(); });
        timer.Start(100);
    }
    bool Answered() const { return answered; }
    // True while a window other than the main one is on screen.
    static bool OtherWindowShown(GtkWidget* mainWindow)
    {
        bool shown = false;
        GList* windows = gtk_window_list_toplevels();
        for (GList* node = windows; node; node = node->next) {
            GtkWidget* window = GTK_WIDGET(node->data);
            if (window != mainWindow && gtk_widget_get_mapped(window) && gtk_window_get_window_type(GTK_WINDOW(window)) == GTK_WINDOW_TOPLEVEL)
                shown = true;
        }
        g_list_free(windows);
        return shown;
    }

private:
    void AnswerWhenActive()
    {
        GList* windows = gtk_window_list_toplevels();
        bool ready = false;
        for (GList* node = windows; node && !ready; node = node->next) {
            GtkWidget* window = GTK_WIDGET(node->data);
            ready = window != mainWindow && gtk_widget_get_mapped(window) && gtk_window_is_active(GTK_WINDOW(window));
        }
        g_list_free(windows);
        if (!ready || answered)
            return;
        answered = true;
        timer.Stop();
        keys();
    }

    GtkWidget* mainWindow;
    std::function<void()> keys;
    wxTimer timer;
    bool answered = false;
};

class DialogFocusTest : public ::testing::Test {
public:
    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
    OndrelFrame* frame = nullptr;
    wxString notes;
    wxUIActionSimulator sim;

    void SetUp() override
    {
        notes = dir.File("notes");
        MakeFolder(notes);
        testutil::WriteBytes(notes + "/a.txt", "alpha\r\n");
        testutil::WriteBytes(notes + "/b.txt", "bravo\r\n");
        testutil::WriteBytes(notes + "/c.txt", "charlie\r\n");
        // Shift-JIS text: the note is saved in Shift-JIS.
        testutil::WriteBytes(notes + "/sjis.txt", "\x93\xfa\x96\x7b\x8c\xea\r\n");
        settings->ClearRoots();
        settings->AddRoot("notes", notes);
        settings->auto_save = false;
        settings->ins_string = Strings({"INSERTED"});
        frame = new OndrelFrame("Ondrel 1.3d", settings.get(), wxPoint(50, 50), wxSize(800, 560), wxDEFAULT_FRAME_STYLE);
        frame->Show();
        WaitShown(frame);
    }
    void TearDown() override
    {
        chmod((notes + "/a.txt").fn_str(), 0644);
        wxWindowID id = frame->GetId();
        frame->Destroy();
        testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; });
    }

    OdPanel* Page() const { return frame->GetNotebook()->GetPanel(0); }
    OdTextCtrl* Editor() const
    {
        auto* text = dynamic_cast<OdI_TextCtrl*>(Page()->GetCurrentEditor());
        return text ? text->GetControl() : nullptr;
    }
    void Select(const wxString& path) { Page()->GetTree()->SelectOnly(FindItem(Page()->GetTree(), path), true, true); }
    // A real click into the editor of the active main window.
    void ClickIntoEditor()
    {
        frame->Raise();
        ASSERT_TRUE(testutil::YieldUntil([&] { return frame->IsActive(); }, 5000)) << "the main window is not active";
        const wxRect rect = Editor()->GetScreenRect();
        sim.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
        wxYield();
        sim.MouseClick();
        ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->HasFocus(); })) << "the editor took no focus";
    }
    // The focus into the tree, the pointer resting over it (a click on its selected item would
    // begin a rename; the pointer over the editor would take the focus there).
    void FocusTree()
    {
        frame->Raise();
        ASSERT_TRUE(testutil::YieldUntil([&] { return frame->IsActive(); }, 5000)) << "the main window is not active";
        OdTreeCtrl* tree = Page()->GetTree();
        const wxRect rect = tree->GetScreenRect();
        sim.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height - 10));
        wxYield();
        tree->SetFocus();
        ASSERT_TRUE(testutil::YieldUntil([&] { return tree->HasFocus(); })) << "the tree took no focus";
    }
};

void Press(wxUIActionSimulator& keys, int key, int modifiers = wxMOD_NONE) { keys.Char(key, modifiers); }

}  // namespace

// The question when a note changed on disk before a save: every choice shows whole, none cut off
// at the bottom of its list or at its side.
// A note held read-only says why on the status line; the next, ordinary note does not carry that
// word over.
TEST_F(DialogFocusTest, AReadOnlyNoticeDoesNotStayOnTheNextNote)
{
    // A line too long to show whole: held read-only, with a notice.
    testutil::WriteBytes(notes + "/held.txt", std::string(20000, 'x') + "\n");
    Page()->GetTree()->RefreshItem(Page()->GetTree()->GetRootItem());
    Select(notes + "/held.txt");
    ASSERT_EQ(Page()->GetDocumentPath(), notes + "/held.txt");
    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_TRUE(testutil::YieldUntil([&] { return status->GetStatusText(0).StartsWith("Read-only"); }, 3000))
        << "no notice: " << status->GetStatusText(0);
    Select(notes + "/a.txt");
    EXPECT_FALSE(status->GetStatusText(0).StartsWith("Read-only")) << status->GetStatusText(0);
}

TEST_F(DialogFocusTest, TheChangedOnDiskQuestionShowsEveryChoiceWhole)
{
    testutil::RunningWindowManager manager;
    ASSERT_TRUE(manager.IsRunning()) << "openbox did not start (scripts/deps.sh installs it)";
    Select(notes + "/a.txt");
    ClickIntoEditor();
    Press(sim, 'X');
    ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->GetValue().Contains("x"); }));
    testutil::WriteBytes(notes + "/a.txt", "changed by another program\r\n");
    int count = -1, shownWhole = -1;
    wxArrayString cutAtTheSide;
    {
        testutil::LetDialogsThrough anyDialog([](wxDialog*) { return true; });
        DialogAnswerer answerer(frame->GetHandle(), [&] {
            for (wxWindow* top : wxTopLevelWindows) {
                if (!dynamic_cast<wxSingleChoiceDialog*>(top))
                    continue;
                for (wxWindow* child : top->GetChildren()) {
                    auto* list = dynamic_cast<wxListBox*>(child);
                    if (!list)
                        continue;
                    count = static_cast<int>(list->GetCount());
                    shownWhole = list->GetCountPerPage();
                    for (const wxString& choice : list->GetStrings())
                        if (list->GetTextExtent(choice).x >= list->GetClientSize().x)
                            cutAtTheSide.Add(choice);
                }
            }
            Press(sim, WXK_ESCAPE);
        });
        Press(sim, 'S', wxMOD_CONTROL);
        EXPECT_TRUE(testutil::YieldUntil([&] { return answerer.Answered() && !DialogAnswerer::OtherWindowShown(frame->GetHandle()); }, 15000))
            << "the question did not come and go";
    }
    EXPECT_EQ(count, 3);
    EXPECT_GE(shownWhole, count) << "rows cut off at the bottom";
    EXPECT_TRUE(cutAtTheSide.empty()) << wxJoin(cutAtTheSide, '|');
    Page()->GetCurrentEditor()->MarkSaved();
}
