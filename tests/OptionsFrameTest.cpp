// The options command of the main window: the save road first, the dialog, message 125, the pages
// rebuilt from the first changed root on, and the notebook's right click.
#include "OptionsTestUtil.h"
#include "PagesTestUtil.h"
#include "base/OdMenus.h"
#include "frame/OndrelFrame.h"
#include "options/OdOptDlg.h"
#include "options/OdOptDlgColStr.h"
#include "options/OdOptDlgRoot.h"
#include "options/OdOptRootItem.h"
#include "options/OdOptRowGrid.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdNotebook.h"
#include "tree/OdTreeCtrl.h"
#include "settings/OdSettings.h"
#include "editors/OdTextCtrl.h"

#include <wx/bookctrl.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>

using namespace optionstest;
using namespace pagestest;

namespace {

// The main window over three roots A, B, C; A holds a.txt.
class OptionsFrameTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    // Declared after dir, so it is destroyed before the folder that holds its Od.ini. The frame
    // borrows this object, which therefore has to outlive the window; TearDown waits for that.
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
    // A plain pointer, because a wxWidgets top-level window is deleted by the library after
    // Destroy() and not by its creator.
    OndrelFrame* frame = nullptr;

    void SetUp() override
    {
        // Without the default roots, page, grid row and settings entry share one index: 0 is A, 1
        // is B, 2 is C.
        settings->ClearRoots();
        for (const char* name : {"A", "B", "C"}) {
            MakeFolder(dir.File(name));
            settings->AddRoot(name, dir.File(name));
        }
        testutil::WriteBytes(dir.File("A/a.txt"), "alpha\n");
        frame = new OndrelFrame("Ondrel", settings.get(), wxPoint(50, 50), wxSize(800, 560), wxDEFAULT_FRAME_STYLE);
        frame->Show();
        WaitShown(frame);
        // Marks the pages built so far, to tell kept pages from rebuilt ones.
        for (size_t i = 0; i < Book()->GetPageCount(); ++i)
            Book()->GetPanel(i)->SetName(wxString::Format("built first %zu", i));
    }
    void TearDown() override
    {
        // The id is read first because the frame may be deleted at any time once Destroy() was
        // called. Deletion is deferred to idle time, so events are run until the id finds no
        // window; the settings are still alive during that wait.
        wxWindowID id = frame->GetId();
        frame->Destroy();
        testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; });
    }

    OdNotebook* Book() const { return frame->GetNotebook(); }
    // Handled synchronously: the call comes back after the options dialog has been answered, so
    // the settings and the pages can be checked on the next line.
    void SendOptions()
    {
        wxCommandEvent command(wxEVT_MENU, CMD_OPTIONS);
        command.SetEventObject(frame);
        frame->ProcessWindowEvent(command);
    }
    // The tab texts in order, with "=" behind a page that still carries the mark from SetUp and
    // "+" behind one without it. Renaming B, for example, gives "A=", "B2+", "C+".
    std::vector<wxString> PageNames() const
    {
        std::vector<wxString> names;
        for (size_t i = 0; i < Book()->GetPageCount(); ++i)
            names.push_back(Book()->GetPageText(i) + (Book()->GetPanel(i)->GetName().StartsWith("built first") ? "=" : "+"));
        return names;
    }
    // Null when the page's current editor is not the plain-text one, so a test checks the result
    // before relying on it.
    OdTextCtrl* Editor(size_t page = 0) const
    {
        auto* text = dynamic_cast<OdI_TextCtrl*>(Book()->GetPanel(page)->GetCurrentEditor());
        return text ? text->GetControl() : nullptr;
    }
};

}  // namespace

TEST_F(OptionsFrameTest, CancelChangesNothing)
{
    // The whole settings as bytes, so that the comparison also catches a change to a value this
    // test does not touch.
    const std::string before = settings->ToBytes();
    wxTEST_DIALOG(SendOptions(), Drive<OdOptDlg>([&](OdOptDlg* dialog) {
                      EXPECT_EQ(dialog->GetBookCtrl()->GetSelection(), OdOptDlg::PageGeneral);
                      dynamic_cast<wxSpinCtrl*>(dialog->FindWindow(OdOptDlg::IdTabWidth))->SetValue(3);
                      dynamic_cast<wxRadioBox*>(dialog->FindWindow(OdOptDlg::IdSaveType))->SetSelection(1);
                      // Delete() works on the selected row, here root A. Had Cancel let it
                      // through, the "A=" page would be missing below.
                      dialog->GetRootGrid()->SelectItemRow(0);
                      dialog->GetRootGrid()->Delete();
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(settings->ToBytes(), before);
    EXPECT_EQ(PageNames(), (std::vector<wxString>{"A=", "B=", "C="}));
}

TEST_F(OptionsFrameTest, RootChangesRebuildThePagesFromTheFirstChangedRoot)
{
    // A recognisable splitter position for root A: entry 0 must keep 150 for as long as A stays
    // the first root.
    settings->GetRootEntry(0)->split = 150;
    // The entry dialogs have their own tests; here the rows are changed directly.
    auto rename = [](OdOptDlg* dialog, int row, const wxString& name) {
        // SetCell changes the item behind the row; RebuildRows then brings the grid in line with
        // its items.
        dialog->GetRootGrid()->GetItem(static_cast<size_t>(row))->SetCell(0, name);
        dialog->GetRootGrid()->RebuildRows();
    };
    // One after the other, each from the pages the case before left.
    struct Case {
        const char* name;
        std::function<void(OdOptDlg*)> change;
        std::vector<wxString> pages;   // "=" kept, "+" built anew
        // The split of settings entry 0 afterwards: 150 while that is A, -1 for a new root without
        // a stored position.
        int32_t firstSplit;
    };
    // The roots run from A B C to A B2 C, then A B2, then N A B2. Deleting the last root leaves no
    // later page to rebuild, so both remaining ones are kept; a new root in front shifts them all,
    // so none is.
    const Case cases[] = {
        {"OK without changes keeps every page", [](OdOptDlg*) {}, {"A=", "B=", "C="}, 150},
        {"renaming the second of three", [&](OdOptDlg* d) { rename(d, 1, "B2"); }, {"A=", "B2+", "C+"}, 150},
        {"deleting the last", [](OdOptDlg* d) { d->GetRootGrid()->SelectItemRow(2); d->GetRootGrid()->Delete(); },
         {"A=", "B2="}, 150},
        {"inserting in front",
         [&](OdOptDlg* d) {
             // N is appended as row 2, behind A and B2, and points at the folder SetUp made for C.
             // The selection has to travel with the moved row: the second Up() takes N from row 1
             // to row 0 without selecting it again.
             d->GetRootGrid()->AppendItem(new OdOptRootItem("N", dir.File("C")));
             d->GetRootGrid()->RebuildRows();
             d->GetRootGrid()->SelectItemRow(2);
             d->GetRootGrid()->Up();
             d->GetRootGrid()->Up();
         },
         {"N+", "A+", "B2+"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, since the earlier ones have changed the settings.
        const std::string before = settings->ToBytes();
        wxTEST_DIALOG(SendOptions(), Drive<OdOptDlg>([&](OdOptDlg* dialog) {
                          c.change(dialog);
                          return wxID_OK;
                      }));
        EXPECT_EQ(PageNames(), c.pages);
        // True for the first case alone: the deletion also ends in "=", but with two pages.
        if (c.pages.back().EndsWith("=") && c.pages.size() == 3) {
            EXPECT_EQ(settings->ToBytes(), before);   // nothing at all changed, splitter positions neither
        }
        EXPECT_EQ(settings->GetRootEntry(0)->split, c.firstSplit);
        // Marks the rebuilt pages as well. Otherwise B2, built anew by the renaming, would still
        // show "+" in the deletion case, which expects "B2=".
        for (size_t i = 0; i < Book()->GetPageCount(); ++i)
            Book()->GetPanel(i)->SetName(wxString::Format("built first %zu", i));
    }
}

// OK rebuilds the pages from the first changed root on; the tab on show stays on show, with the
// note it had open, though its page was built anew.
TEST_F(OptionsFrameTest, OkKeepsTheTabOnShowAndItsOpenNote)
{
    // Written after the frame was built, which is why the tree is refreshed below before the note
    // is looked up.
    testutil::WriteBytes(dir.File("C/c.txt"), "charlie\n");
    Book()->SetSelection(2);
    OdTreeCtrl* tree = Book()->GetPanel(2)->GetTree();
    tree->RefreshItem(tree->GetRootItem());
    // Finding and selecting are repeated on each poll until the page reports the note as its
    // document.
    ASSERT_TRUE(testutil::YieldUntil([&] {
        tree->SelectOnly(FindItem(tree, dir.File("C/c.txt")), true, true);
        return Book()->GetPanel(2)->GetDocumentPath() == dir.File("C/c.txt");
    }));
    wxTEST_DIALOG(SendOptions(), Drive<OdOptDlg>([&](OdOptDlg* dialog) {
                      // B comes before C, so the page on show is replaced although its own root
                      // did not change.
                      dialog->GetRootGrid()->GetItem(1u)->SetCell(0, "B2");
                      dialog->GetRootGrid()->RebuildRows();
                      return wxID_OK;
                  }));
    // "C+" proves that page 2 is a new one, so the checks below see a note that was opened again
    // and not one left alone.
    ASSERT_EQ(PageNames(), (std::vector<wxString>{"A=", "B2+", "C+"}));
    EXPECT_EQ(Book()->GetSelection(), 2);
    EXPECT_EQ(Book()->GetPanel(2)->GetDocumentPath(), dir.File("C/c.txt"));
    ASSERT_TRUE(Editor(2));
    EXPECT_EQ(Editor(2)->GetValue(), "charlie\n");
}

TEST_F(OptionsFrameTest, SaveTypeChangeAsksMessage125AndNoKeepsTheOldCode)
{
    struct Case {
        const char* name;
        int answer;
        int32_t charCode;
    };
    const Case cases[] = {
        {"No keeps UTF-8", wxID_NO, 0},
        {"Yes takes S-JIS", wxID_YES, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are reset so that the second case does not start from the results of the
        // first. Tab width 8 differs from the 4 set in the dialog, so a lost change would show.
        settings->char_code = 0;
        settings->tab_width = 8;
        wxTEST_DIALOG(SendOptions(),
                      Drive<OdOptDlg>([&](OdOptDlg* dialog) {
                          dynamic_cast<wxRadioBox*>(dialog->FindWindow(OdOptDlg::IdSaveType))->SetSelection(1);
                          dynamic_cast<wxSpinCtrl*>(dialog->FindWindow(OdOptDlg::IdTabWidth))->SetValue(4);
                          return wxID_OK;
                      }),
                      ExpectMessage(125, c.answer));
        // The answer decides about the code alone: after No it is still 0, while the tab width is
        // 4 in both cases.
        EXPECT_EQ(settings->char_code, c.charCode);
        EXPECT_EQ(settings->tab_width, 4);   // every other change is kept
    }
    // Unchanged: no question.
    wxTEST_DIALOG(SendOptions(), Drive<OdOptDlg>([](OdOptDlg*) { return wxID_OK; }));
    // The Yes case left code 1, and the dialog is confirmed with it. Message 125 would be an
    // unexpected dialog here and fail the test.
    EXPECT_EQ(settings->char_code, 1);
}

TEST_F(OptionsFrameTest, RightClickOnTheNotebookOpensTheRootPage)
{
    OdNotebook* book = Book();
    // A point on the first tab.
    wxPoint onTab;
    // Tries points from the top left until one hits tab 0. The scan starts at x 4, y 2, so
    // wxPoint(), which is (0, 0), can stand for "not found".
    for (int y = 2; y < 40 && onTab == wxPoint(); y += 2)
        for (int x = 4; x < 80 && onTab == wxPoint(); x += 4)
            if (book->HitTest(wxPoint(x, y)) == 0)
                onTab = wxPoint(x, y);
    ASSERT_NE(onTab, wxPoint());
    // Also tells whether the dialog has come up: it stays -1 until the driver runs, and the wait
    // after the click ends on that.
    int page = -1;
    wxTEST_DIALOG(ClickAt(book, onTab, wxMOUSE_BTN_RIGHT); testutil::YieldUntil([&] { return page >= 0; }),
                  Drive<OdOptDlg>([&](OdOptDlg* dialog) {
                      page = dialog->GetBookCtrl()->GetSelection();
                      return wxID_CANCEL;
                  }));
    // The menu command opens the same dialog on PageGeneral, as the first test checks.
    EXPECT_EQ(page, OdOptDlg::PageRoot);
}

TEST_F(OptionsFrameTest, TypedTextOfAnOpenNoteSurvivesTheOptions)
{
    // With AutoSave on, the note would be saved without message 86, which both steps below expect.
    settings->auto_save = false;
    OdTreeCtrl* tree = Book()->GetPanel(0)->GetTree();
    tree->SelectOnly(FindItem(tree, dir.File("A/a.txt")), true, true);
    ASSERT_EQ(Editor()->GetValue(), "alpha\n");
    Editor()->SetInsertionPoint(0);
    Editor()->WriteText("typed ");

    // "Not now" at the save question: no options dialog, the text stays unsaved in the editor.
    wxTEST_DIALOG(SendOptions(), ExpectMessage(86, wxID_CANCEL));
    EXPECT_EQ(Editor()->GetValue(), "typed alpha\n");
    EXPECT_EQ(testutil::ReadBytes(dir.File("A/a.txt")), "alpha\n");

    // Saved first; then the root of the open note is renamed, so its page is built anew.
    wxTEST_DIALOG(SendOptions(), ExpectMessage(86, wxID_YES), Drive<OdOptDlg>([&](OdOptDlg* dialog) {
                      dialog->GetRootGrid()->GetItem(0)->SetCell(0, "A2");
                      dialog->GetRootGrid()->RebuildRows();
                      return wxID_OK;
                  }));
    // The typed text must have reached the file before the page that held it was replaced.
    EXPECT_EQ(testutil::ReadBytes(dir.File("A/a.txt")), "typed alpha\n");
    EXPECT_EQ(PageNames(), (std::vector<wxString>{"A2+", "B+", "C+"}));
}

TEST_F(OptionsFrameTest, AddColorStringAsksForItsColours)
{
    OdTreeCtrl* tree = Book()->GetPanel(0)->GetTree();
    tree->SelectOnly(FindItem(tree, dir.File("A/a.txt")), true, true);
    ASSERT_EQ(Editor()->GetValue(), "alpha\n");
    // Sent to the editor as its context menu would do, so the command has to find its own way up
    // to the code that handles it.
    auto send = [&] {
        wxCommandEvent command(wxEVT_MENU, CMD_ADD_COLOR_STRING);
        command.SetEventObject(Editor());
        Editor()->GetEventHandler()->ProcessEvent(command);
    };
    // The end is exclusive: characters 0 to 2 of "alpha" are "alp", the keyword expected in the
    // dialog.
    Editor()->SetSelection(0, 3);
    // Cancelled: nothing is added.
    wxTEST_DIALOG(send(), Drive<OdOptDlgColStr>([](OdOptDlgColStr*) { return wxID_CANCEL; }));
    EXPECT_EQ(settings->GetColorStrCount(), 0u);

    // DriveShown puts the dialog on screen, which the real click on control 55 needs. That click
    // opens the colour chooser, answered with red by the second expectation while the entry dialog
    // is still being driven.
    wxTEST_DIALOG(send(), DriveShown<OdOptDlgColStr>([](OdOptDlgColStr* entry) {
                      EXPECT_EQ(entry->GetKeywordBox()->GetValue(), "alp");
                      EXPECT_FALSE(entry->GetForeground().IsOk());
                      EXPECT_FALSE(entry->GetBackground().IsOk());
                      Click(entry->FindWindow(55));
                  }),
                  ChooseColour(*wxRED));
    ASSERT_EQ(settings->GetColorStrCount(), 1u);
    wxString text;
    wxColour foreground, background;
    ASSERT_TRUE(settings->GetColorStr(0, text, foreground, background));
    EXPECT_EQ(text, "alp");
    EXPECT_EQ(foreground, *wxRED);
    // One colour was chosen, so the other is stored as unset and does not get a default.
    EXPECT_FALSE(background.IsOk());
}
