// The options dialog on its own: its lists driven by real clicks and keys, the entry dialogs, the
// colour check boxes, and what StoreSettings writes.
#include "OptionsTestUtil.h"
#include "PagesTestUtil.h"
#include "options/OdOptDlg.h"
#include "options/OdOptDlgColStr.h"
#include "options/OdOptDlgExec.h"
#include "options/OdOptDlgRoot.h"
#include "options/OdOptListBox.h"
#include "options/OdOptRowGrid.h"
#include "settings/OdSettings.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/notebook.h>

using namespace optionstest;
using pagestest::AnswerText;
using pagestest::ChooseFile;
using pagestest::ExpectMessage;

namespace {

// Each test starts with three roots, A, B and C, whose folders exist. A test first adds what else
// it needs to the settings, then opens the dialog with Show and reads the outcome back after
// StoreSettings.
class OptionsDialogTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    // dir has to be declared first, because this initialiser already asks it for a path.
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
    // Stays null until Show is called. The window is not owned by a smart pointer; TearDown
    // destroys it.
    OdOptDlg* dialog = nullptr;

    void SetUp() override
    {
        // Whatever roots the defaults bring are dropped, so that the tests can count on exactly
        // three.
        settings->ClearRoots();
        for (const char* name : {"A", "B", "C"}) {
            wxFileName::Mkdir(dir.File(name));
            settings->AddRoot(name, dir.File(name));
        }
    }
    void TearDown() override
    {
        if (dialog)
            dialog->Destroy();
        // Destroy only schedules the deletion of a top-level window. Running the pending events
        // here gives it the chance to finish while the settings it points to still exist.
        wxYield();
    }

    // The dialog on screen (modeless, so that the test can give it input) on a page.
    OdOptDlg* Show(int page)
    {
        dialog = new OdOptDlg(settings.get(), nullptr, page);
        dialog->Show();
        // Real mouse and key input needs a window that is on the screen, so the test waits for
        // that before it sends any.
        testutil::YieldUntil([&] { return dialog->IsShownOnScreen(); });
        testutil::SettleDisplay();
        return dialog;
    }
    wxWindow* Control(int id) const { return dialog->FindWindow(id); }
    // Gives null both for an unknown id and for a control that is not a check box.
    wxCheckBox* Box(int id) const { return dynamic_cast<wxCheckBox*>(Control(id)); }

    // Reads the items behind the grid, not the cells drawn. The tests check GetCellValue
    // separately to see that the two agree.
    static std::string Rows(OdOptRowGrid* grid)
    {
        std::string rows;
        for (size_t i = 0; i < grid->GetRowCount(); ++i)
            rows += grid->GetItem(i)->Cell(0).utf8_string();
        return rows;
    }
};

}  // namespace

TEST_F(OptionsDialogTest, GridCommandsAndArrowKeysByMouseAndKeyboard)
{
    Show(OdOptDlg::PageRoot);
    OdOptRowGrid* grid = dialog->GetRootGrid();
    ASSERT_EQ(Rows(grid), "ABC");
    EXPECT_EQ(grid->GetCellValue(1, 1), dir.File("B"));

    ClickCell(grid, 2);
    ASSERT_EQ(grid->GetSelectedRow(), 2);
    // The buttons of a list have consecutive ids from its New button on: + 2 is Up and + 3 is
    // Down.
    Click(Control(OdOptDlg::IdRootNew + 3));   // Down on the last row
    EXPECT_EQ(Rows(grid), "ABC");
    EXPECT_EQ(grid->GetSelectedRow(), 2);

    // The cell is clicked again because the keys go to the focused window, and the click on the
    // button may have taken the focus from the grid.
    ClickCell(grid, 2);
    PressKey(WXK_DOWN);   // wraps to the first row
    EXPECT_EQ(grid->GetSelectedRow(), 0);
    // The selected row, the grid's own cursor and the highlighted cells are separate states, and
    // an arrow key has to move all of them.
    EXPECT_EQ(grid->GetGridCursorRow(), 0);
    EXPECT_TRUE(grid->IsInSelection(0, 0));
    PressKey(WXK_UP);     // and back to the last
    EXPECT_EQ(grid->GetSelectedRow(), 2);
    EXPECT_EQ(grid->GetGridCursorRow(), 2);
    // The casts give the list one element type, as it mixes a character with key codes.
    for (int key : {int('x'), int(WXK_DELETE), int(WXK_RETURN), int(WXK_HOME)}) {   // other keys do nothing
        PressKey(key);
        EXPECT_EQ(grid->GetSelectedRow(), 2) << key;
        EXPECT_EQ(Rows(grid), "ABC") << key;
    }

    ClickCell(grid, 1);
    Click(Control(OdOptDlg::IdRootNew + 2));   // Up moves B before A
    EXPECT_EQ(Rows(grid), "BAC");
    EXPECT_EQ(grid->GetSelectedRow(), 0);
    // The swap has to reach the drawn cells as well as the items.
    EXPECT_EQ(grid->GetCellValue(0, 0), "B");

    // The order is now BAC, so row 1 is A. Once it is gone, C moves up into row 1 and is selected.
    ClickCell(grid, 1);
    Click(Control(OdOptDlg::IdRootDelete));     // the next row takes the place
    EXPECT_EQ(Rows(grid), "BC");
    EXPECT_EQ(grid->GetSelectedRow(), 1);
    EXPECT_EQ(grid->GetNumberRows(), 2);
    Click(Control(OdOptDlg::IdRootDelete));     // the last row: nothing selected afterwards
    EXPECT_EQ(Rows(grid), "B");
    EXPECT_EQ(grid->GetSelectedRow(), -1);
    Click(Control(OdOptDlg::IdRootDelete));     // nothing selected: nothing deleted
    EXPECT_EQ(Rows(grid), "B");

    dialog->StoreSettings();
    ASSERT_EQ(settings->GetRootCount(), 1u);
    EXPECT_EQ(settings->GetRootEntry(0)->name, "B");
    // The settings began with A, B, C and now hold only B. The first entry already differs, so no
    // leading root counts as unchanged.
    EXPECT_EQ(dialog->UnchangedRoots(), 0);
}

TEST_F(OptionsDialogTest, InsertStringListKeysWrapAndDeleteSelectsNothing)
{
    // Added before the dialog is made, which fills its list from the settings.
    for (const char* text : {"x", "y", "z"})
        settings->ins_string.Add(text);
    Show(OdOptDlg::PageGeneral);
    OdOptInstListBox* list = dialog->GetInsertList();
    ASSERT_EQ(list->GetCount(), 3u);

    // The point is in pixels inside the list, near its top edge, and has to fall on the first
    // line.
    ClickAt(list, wxPoint(10, 8));   // the first entry
    ASSERT_EQ(list->GetSelectedRow(), 0);
    PressKey(WXK_UP);
    EXPECT_EQ(list->GetSelectedRow(), 2);
    // GetSelectedRow and the list control's own GetSelection must agree after the wrap.
    EXPECT_EQ(list->GetSelection(), 2);
    PressKey(WXK_DOWN);
    EXPECT_EQ(list->GetSelectedRow(), 0);
    // A letter key must neither search the list for an entry nor change a text.
    PressKey('q');
    EXPECT_EQ(list->GetSelectedRow(), 0);
    EXPECT_EQ(list->GetString(0), "x");

    // New through the prompt: appended and selected; a cancelled prompt adds nothing.
    wxTEST_DIALOG(Click(Control(OdOptDlg::IdInsertNew)), AnswerText("w"));
    wxTEST_DIALOG(Click(Control(OdOptDlg::IdInsertNew)), AnswerText("", false));
    wxTEST_DIALOG(Click(Control(OdOptDlg::IdInsertNew)), AnswerText(""));   // an empty answer neither
    // Of the three prompts only the first adds an entry, so three become four, and the selection
    // stays on the new one.
    ASSERT_EQ(list->GetCount(), 4u);
    EXPECT_EQ(list->GetString(3), "w");
    EXPECT_EQ(list->GetSelectedRow(), 3);

    // Edit by double click changes the entry in place.
    list->SelectItemRow(1);
    // Row 1 was selected just before, so the double click on the first line has to move the
    // selection before it edits. Otherwise y would change instead of x.
    wxTEST_DIALOG(ClickAt(list, wxPoint(10, 8), wxMOUSE_BTN_LEFT, true), AnswerText("x2"));
    EXPECT_EQ(list->GetString(0), "x2");

    // Row 1 is y; without it x2, z and w remain, in the order stored below.
    list->SelectItemRow(1);
    Click(Control(OdOptDlg::IdInsertDelete));
    EXPECT_EQ(list->GetSelectedRow(), -1);
    // The control's own selection must be cleared too, not just the row the list reports.
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);

    dialog->StoreSettings();
    EXPECT_EQ(pagestest::Vector(settings->ins_string), pagestest::Vector(pagestest::Strings({"x2", "z", "w"})));
}

TEST_F(OptionsDialogTest, RootEditedToADeletedFolderShowsMessage157AndKeepsItsPath)
{
    Show(OdOptDlg::PageRoot);
    OdOptRowGrid* grid = dialog->GetRootGrid();
    const wxString gone = dir.File("gone");
    // Made and removed again, so that the path is well formed but certainly names no folder.
    wxFileName::Mkdir(gone);
    wxFileName::Rmdir(gone);

    // Double click opens the entry dialog on the row; the path typed names a folder deleted meanwhile.
    // The box says which folder is missing, and the dialog comes back with both fields as typed; an
    // empty path is named as such. Cancel leaves the row as it was.
    const auto typedKept = [&](const wxString& path, int answer) {
        // Captures by value, because the handler returned here runs after typedKept has ended and
        // its parameters are gone.
        return Drive<OdOptDlgRoot>([=](OdOptDlgRoot* entry) {
            EXPECT_EQ(entry->GetNameBox()->GetValue(), "renamed");
            EXPECT_EQ(entry->GetPathBox()->GetValue(), path);
            // Prepares the next refusal: pressing OK after this submits an empty path. In the
            // round that ends with Cancel the change must have no effect.
            entry->GetPathBox()->SetValue("");
            return answer;
        });
    };
    // The answers are used in the order in which the boxes appear: entry dialog, message for the
    // missing folder, entry dialog again, message for the empty path, entry dialog a last time
    // with Cancel. A box left out or added would break the sequence.
    wxTEST_DIALOG(ClickCell(grid, 1, 0, true),
                  Drive<OdOptDlgRoot>([&](OdOptDlgRoot* entry) {
                      EXPECT_EQ(entry->GetNameBox()->GetValue(), "B");
                      EXPECT_EQ(entry->GetPathBox()->GetValue(), dir.File("B"));
                      entry->GetNameBox()->SetValue("renamed");
                      entry->GetPathBox()->SetValue(gone);
                      return wxID_OK;
                  }),
                  pagestest::ExpectMessageText(OdMsg(157) + "\n" + wxString::Format(OdMsg(332), gone)),
                  typedKept(gone, wxID_OK),
                  pagestest::ExpectMessageText(OdMsg(157) + "\n" + OdMsg(333)),
                  typedKept("", wxID_CANCEL));
    // Both cells are checked, since the name was changed as well and must not be taken over
    // without a valid path.
    EXPECT_EQ(grid->GetItem(1)->Cell(0), "B");
    EXPECT_EQ(grid->GetItem(1)->Cell(1), dir.File("B"));

    // An existing folder is taken, an empty name too (another row: a second double click on the same
    // spot would count as a triple click).
    wxTEST_DIALOG(ClickCell(grid, 2, 0, true), Drive<OdOptDlgRoot>([&](OdOptDlgRoot* entry) {
                      EXPECT_EQ(entry->GetNameBox()->GetValue(), "C");
                      entry->GetNameBox()->SetValue("");
                      // This is also the path of row 0, so two roots may name the same folder.
                      entry->GetPathBox()->SetValue(dir.File("A"));
                      return wxID_OK;
                  }));
    EXPECT_EQ(grid->GetCellValue(2, 0), "");
    EXPECT_EQ(grid->GetCellValue(2, 1), dir.File("A"));
    // The double click selects the row, and the edit leaves it selected.
    EXPECT_EQ(grid->GetSelectedRow(), 2);
}

// ChooserStart is called without a dialog. It returns the typed folder when that exists and the
// working folder otherwise.
TEST(OptionsRootChooser, StartsInTheTypedFolderOrTheWorkingFolder)
{
    testutil::TempDir dir;
    struct Case {
        const char* name;
        wxString typed;
        wxString start;
    };
    // The dot does name an existing folder, yet the result is the full path of the working folder
    // and not the dot itself.
    const Case cases[] = {
        {"an existing folder", dir.Path(), dir.Path()},
        {"exactly the dot", ".", wxGetCwd()},
        {"a missing folder", dir.File("missing"), wxGetCwd()},
        {"nothing typed", "", wxGetCwd()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OdOptDlgRoot::ChooserStart(c.typed), c.start) << c.name;
}

TEST_F(OptionsDialogTest, ChoosingAProgramFileKeepsTheWorkingFolder)
{
    // Taken before any file chooser opens, since a chooser may change the working folder of the
    // process.
    const wxString previous = wxGetCwd();
    const wxString tools = dir.File("tools");
    wxFileName::Mkdir(tools);
    // The chooser is given a file that exists.
    testutil::WriteBytes(tools + "/run.sh", "#!/bin/sh\n");
    Show(OdOptDlg::PageExecute);
    OdOptRowGrid* grid = dialog->GetExecGrid();

    // New by its button; "+" in the entry dialog picks the file; the title stays empty.
    wxTEST_DIALOG(Click(Control(OdOptDlg::IdExecNew)),
                  DriveShown<OdOptDlgExec>([&](OdOptDlgExec* entry) {
                      // DriveShown serves the handlers that click inside the entry dialog; those
                      // that only set values use Drive.
                      EXPECT_TRUE(entry->GetPathBox()->GetValue().empty());
                      // The chooser opens within this click, so its answer, listed after this
                      // handler, is used while the handler is still running. On return the path
                      // box must already be filled.
                      Click(entry->FindWindow(47));
                      EXPECT_EQ(entry->GetPathBox()->GetValue(), tools + "/run.sh");
                      // Turns the flag on; the stored value is read at the end of the test.
                      Click(entry->GetWaitExitBox());
                  }),
                  ChooseFile(tools + "/run.sh"));
    const wxString now = wxGetCwd();
    // Restored before the first check, so that a failure does not leave later tests in another
    // folder. The value to compare was read just above.
    wxSetWorkingDirectory(previous);
    EXPECT_EQ(now, previous) << "relative roots and the Files folder still resolve where they did";
    ASSERT_EQ(grid->GetRowCount(), 1u);
    EXPECT_EQ(grid->GetSelectedRow(), 0);

    // An empty path is refused without a message.
    wxTEST_DIALOG(Click(Control(OdOptDlg::IdExecNew)), Drive<OdOptDlgExec>([](OdOptDlgExec* entry) {
                      // Only the title is filled in and OK is pressed. No message is listed as
                      // expected, so one that appeared would fail the test.
                      entry->GetTitleBox()->SetValue("no path");
                      return wxID_OK;
                  }));
    EXPECT_EQ(grid->GetRowCount(), 1u);

    dialog->StoreSettings();
    wxArrayString titles, paths;
    settings->GetExecTitles(titles, paths);
    // The title was left empty, and the settings then give the path in its place.
    EXPECT_EQ(pagestest::Vector(titles), pagestest::Vector(pagestest::Strings({tools + "/run.sh"})));
    // Both start as the opposite of what is expected, so a call that left them untouched would be
    // noticed.
    bool windMove = true, waitExit = false;
    settings->GetExecFlags(0, windMove, waitExit);
    EXPECT_FALSE(windMove);
    EXPECT_TRUE(waitExit);
}

TEST_F(OptionsDialogTest, EditOpensTheEntryDialogOnTheRowAndCancelKeepsIt)
{
    settings->AddExecItem(OdOptExecListItem("Gimp", "/usr/bin/gimp %f", true, false));
    // Without a title, so that the entry dialog can be seen to show the empty title and not the
    // path.
    settings->AddExecItem(OdOptExecListItem("", "/usr/bin/xterm", false, true));
    settings->AddColorStr("TODO", *wxRED, wxColour(200, 200, 0));
    Show(OdOptDlg::PageExecute);

    // An external program: the Edit button opens on its title, path and flags.
    OdOptRowGrid* programs = dialog->GetExecGrid();
    ClickCell(programs, 1);
    // + 1 from the New button is Edit, which works on the selected row.
    wxTEST_DIALOG(Click(Control(OdOptDlg::IdExecNew + 1)), Drive<OdOptDlgExec>([](OdOptDlgExec* entry) {
                      EXPECT_EQ(entry->GetTitleBox()->GetValue(), "");
                      EXPECT_EQ(entry->GetPathBox()->GetValue(), "/usr/bin/xterm");
                      EXPECT_FALSE(entry->GetWindMoveBox()->GetValue());
                      EXPECT_TRUE(entry->GetWaitExitBox()->GetValue());
                      entry->GetTitleBox()->SetValue("Terminal");
                      // The other flag was already on and is not touched, so both must be stored
                      // as true for this row.
                      entry->GetWindMoveBox()->SetValue(true);
                      return wxID_OK;
                  }));
    EXPECT_EQ(programs->GetCellValue(1, 0), "Terminal");
    EXPECT_EQ(programs->GetSelectedRow(), 1);

    // Cancel after changing every field leaves the row as it was.
    ClickCell(programs, 0);
    wxTEST_DIALOG(Click(Control(OdOptDlg::IdExecNew + 1)), Drive<OdOptDlgExec>([](OdOptDlgExec* entry) {
                      EXPECT_EQ(entry->GetTitleBox()->GetValue(), "Gimp");
                      EXPECT_EQ(entry->GetPathBox()->GetValue(), "/usr/bin/gimp %f");
                      EXPECT_TRUE(entry->GetWindMoveBox()->GetValue());
                      EXPECT_FALSE(entry->GetWaitExitBox()->GetValue());
                      // Each field gets a value different from its old one, so whichever one
                      // slipped through a Cancel would show up in the stored settings.
                      entry->GetTitleBox()->SetValue("changed");
                      entry->GetPathBox()->SetValue("/bin/changed");
                      entry->GetWindMoveBox()->SetValue(false);
                      entry->GetWaitExitBox()->SetValue(true);
                      return wxID_CANCEL;
                  }));

    // A coloured string, by double click, keeps its colours when only its keyword changes.
    dialog->GetBookCtrl()->SetSelection(OdOptDlg::PageColor);
    OdOptRowGrid* colours = dialog->GetColorStrGrid();
    // The page has just been switched. A double click sent before its grid is on the screen would
    // miss it.
    testutil::YieldUntil([&] { return colours->IsShownOnScreen(); });
    wxTEST_DIALOG(ClickCell(colours, 0, 0, true), Drive<OdOptDlgColStr>([](OdOptDlgColStr* entry) {
                      EXPECT_EQ(entry->GetKeywordBox()->GetValue(), "TODO");
                      EXPECT_EQ(entry->GetForeground(), *wxRED);
                      EXPECT_EQ(entry->GetBackground(), wxColour(200, 200, 0));
                      entry->GetKeywordBox()->SetValue("DONE");
                      return wxID_OK;
                  }));
    EXPECT_EQ(colours->GetCellValue(0, 0), "DONE");
    // The colour is drawn from the edited item, so it must have survived the change of keyword.
    EXPECT_EQ(colours->GetCellTextColour(0, 0), *wxRED);

    dialog->StoreSettings();
    wxArrayString titles, paths;
    settings->GetExecTitles(titles, paths);
    EXPECT_EQ(pagestest::Vector(titles), pagestest::Vector(pagestest::Strings({"Gimp", "Terminal"})));
    EXPECT_EQ(pagestest::Vector(paths), pagestest::Vector(pagestest::Strings({"/usr/bin/gimp %f", "/usr/bin/xterm"})));
    // One line to a program, move flag first and wait flag second: Gimp as it was added, Terminal
    // with the move flag switched on.
    const bool flags[2][2] = {{true, false}, {true, true}};
    for (size_t row = 0; row < 2; ++row) {
        // Started inverted, so that each flag has to be written by the call.
        bool windMove = !flags[row][0], waitExit = !flags[row][1];
        settings->GetExecFlags(row, windMove, waitExit);
        EXPECT_EQ(windMove, flags[row][0]) << row;
        EXPECT_EQ(waitExit, flags[row][1]) << row;
    }
    wxString text;
    wxColour foreground, background;
    ASSERT_TRUE(settings->GetColorStr(0, text, foreground, background));
    EXPECT_EQ(text, "DONE");
    EXPECT_EQ(foreground, *wxRED);
    EXPECT_EQ(background, wxColour(200, 200, 0));
}

TEST_F(OptionsDialogTest, ColourCheckBoxCancelledStaysUnchecked)
{
    Show(OdOptDlg::PageGeneral);
    struct Case {
        int id;
        int page;
    };
    // Each check box is paired with the page it lies on, because it can be clicked only while that
    // page is in front.
    const Case cases[] = {
        {OdOptDlg::IdUnderColour, OdOptDlg::PageGeneral},
        {OdOptDlg::IdFindBackColour, OdOptDlg::PageGeneral},
        {OdOptDlg::IdBackColour, OdOptDlg::PageCommon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        dialog->GetBookCtrl()->SetSelection(static_cast<size_t>(c.page));
        testutil::SettleDisplay();
        wxCheckBox* box = Box(c.id);
        ASSERT_TRUE(box);
        // ChooseColour without a colour answers the dialog with Cancel.
        wxTEST_DIALOG(Click(box), ChooseColour());
        EXPECT_FALSE(box->GetValue());
        // An invalid colour means that none was chosen, so the box and the colour behind it have
        // to stay in step.
        EXPECT_FALSE(dialog->GetChosenColour(c.id).IsOk());
    }
    // Clicking a plain check box opens nothing (an unexpected dialog fails the test).
    dialog->GetBookCtrl()->SetSelection(OdOptDlg::PageGeneral);
    testutil::SettleDisplay();
    wxCheckBox* autoIndent = nullptr;
    // This box is looked up by its label, the text of message 152, among the controls that share a
    // parent with the underline box.
    for (wxWindow* child : Box(OdOptDlg::IdUnderColour)->GetParent()->GetChildren())
        if (auto* check = dynamic_cast<wxCheckBox*>(child); check && check->GetLabel() == OdMsg(152))
            autoIndent = check;
    // Stops here if no label matched, as the click below needs a window.
    ASSERT_TRUE(autoIndent);
    Click(autoIndent);   // a dialog here would fail the test
    EXPECT_TRUE(autoIndent->GetValue());
    EXPECT_FALSE(Box(OdOptDlg::IdUnderColour)->GetValue());

    dialog->StoreSettings();
    EXPECT_FALSE(settings->check_edit_under_color);
    EXPECT_FALSE(settings->set_find_back_color_chk);
    EXPECT_FALSE(settings->set_back_color_chk);
    EXPECT_TRUE(settings->check_auto_indent);
    // A cancelled choice must not overwrite the colour already in the settings.
    EXPECT_EQ(settings->under_color, wxColour(205, 205, 205));   // untouched
}

TEST_F(OptionsDialogTest, ColourCheckBoxTakesTheChosenColourAndUncheckingDropsIt)
{
    Show(OdOptDlg::PageCommon);
    wxCheckBox* box = Box(OdOptDlg::IdBackColour);
    wxTEST_DIALOG(Click(box), ChooseColour(wxColour(10, 20, 30)));
    EXPECT_TRUE(box->GetValue());
    // Compared in their CSS text form, which contains the red, green and blue parts.
    EXPECT_EQ(box->GetBackgroundColour().GetAsString(wxC2S_CSS_SYNTAX), wxColour(10, 20, 30).GetAsString(wxC2S_CSS_SYNTAX));
    // StoreSettings writes the present state and leaves the dialog open, so it can be called again
    // after the next change.
    dialog->StoreSettings();
    EXPECT_TRUE(settings->set_back_color_chk);
    EXPECT_EQ(settings->back_color, wxColour(10, 20, 30));

    // Stands outside wxTEST_DIALOG on purpose: a colour dialog at this point would be unexpected.
    Click(box);   // unchecking asks nothing
    EXPECT_FALSE(box->GetValue());
    // The chosen colour goes together with the check mark, so 10, 20, 30 is not kept for a later
    // check.
    EXPECT_FALSE(dialog->GetChosenColour(OdOptDlg::IdBackColour).IsOk());
    dialog->StoreSettings();
    EXPECT_FALSE(settings->set_back_color_chk);
}

TEST_F(OptionsDialogTest, ColouredStringRowsShowTheirColoursOnlyWithATextColour)
{
    settings->AddColorStr("TODO", *wxRED, wxColour(200, 200, 0));
    // The default wxColour is invalid and means no text colour, while the background is set.
    settings->AddColorStr("back only", wxColour(), *wxBLUE);
    Show(OdOptDlg::PageColor);
    OdOptRowGrid* grid = dialog->GetColorStrGrid();
    ASSERT_EQ(grid->GetNumberRows(), 2);
    EXPECT_EQ(grid->GetCellTextColour(0, 0), *wxRED);
    EXPECT_EQ(grid->GetCellBackgroundColour(0, 0), wxColour(200, 200, 0));
    // The blue background is not drawn without a text colour: the row keeps both default colours
    // of the grid. It is still stored, as the end of the test shows.
    EXPECT_EQ(grid->GetCellBackgroundColour(1, 0), grid->GetDefaultCellBackgroundColour());
    EXPECT_EQ(grid->GetCellTextColour(1, 0), grid->GetDefaultCellTextColour());

    // A new coloured string: "+" for the text colour, "-" clears, "+" for the background only.
    wxTEST_DIALOG(Click(Control(OdOptDlg::IdColorNew)),
                  DriveShown<OdOptDlgColStr>([&](OdOptDlgColStr* entry) {
                      entry->GetKeywordBox()->SetValue("new");
                      Click(entry->FindWindow(55));
                      // The three colour answers listed below are used in the order of the clicks:
                      // green here, 1, 2, 3 for the background, and a Cancel for the last one. The
                      // clear button in between opens no dialog.
                      EXPECT_EQ(entry->GetForeground(), *wxGREEN);
                      Click(entry->FindWindow(54));
                      EXPECT_FALSE(entry->GetForeground().IsOk());
                      Click(entry->FindWindow(56));
                      // The text colour had been cleared before, so cancelling must leave it
                      // invalid and not bring the green back.
                      Click(entry->FindWindow(55));   // cancelled: stays without a text colour
                  }),
                  ChooseColour(*wxGREEN), ChooseColour(wxColour(1, 2, 3)), ChooseColour());
    ASSERT_EQ(grid->GetRowCount(), 3u);
    EXPECT_EQ(grid->GetSelectedRow(), 2);
    EXPECT_EQ(grid->GetCellValue(2, 0), "new");
    // The new row follows the same rule as the row with only a background: 1, 2, 3 is stored but
    // not drawn.
    EXPECT_EQ(grid->GetCellBackgroundColour(2, 0), grid->GetDefaultCellBackgroundColour());

    dialog->StoreSettings();
    ASSERT_EQ(settings->GetColorStrCount(), 3u);
    wxString text;
    wxColour foreground, background;
    ASSERT_TRUE(settings->GetColorStr(2, text, foreground, background));
    EXPECT_EQ(text, "new");
    EXPECT_FALSE(foreground.IsOk());
    EXPECT_EQ(background, wxColour(1, 2, 3));
    // This row was never edited. Its background must pass through the dialog and back, although
    // the grid does not show it.
    ASSERT_TRUE(settings->GetColorStr(1, text, foreground, background));
    EXPECT_EQ(text, "back only");
    EXPECT_EQ(background, *wxBLUE);
}

// CountUnchanged compares the two lists from the front and stops at the first difference or at the
// end of the shorter one.
TEST(OptionsUnchangedRoots, CountsTheLeadingEqualEntries)
{
    using pagestest::Strings;
    struct Case {
        const char* name;
        wxArrayString before, after;
        // Equal entries after a difference do not count. With n/n put in front, a/a is compared
        // with n/n and the result is 0, though both old entries are still there.
        int unchanged;
    };
    const Case cases[] = {
        {"no change", Strings({"a/a", "b/b", "c/c"}), Strings({"a/a", "b/b", "c/c"}), 3},
        {"second renamed", Strings({"a/a", "b/b", "c/c"}), Strings({"a/a", "B/b", "c/c"}), 1},
        {"last deleted", Strings({"a/a", "b/b", "c/c"}), Strings({"a/a", "b/b"}), 2},
        {"inserted in front", Strings({"a/a", "b/b"}), Strings({"n/n", "a/a", "b/b"}), 0},
        {"appended", Strings({"a/a"}), Strings({"a/a", "n/n"}), 1},
        {"letter case counts", Strings({"a/a"}), Strings({"A/a"}), 0},
        {"all deleted", Strings({"a/a"}), Strings({}), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OdOptDlg::CountUnchanged(c.before, c.after), c.unchanged) << c.name;
}

// An entry dialog has one page: it shows no tab strip (an empty one is drawn with negative sizes).
TEST(OptionsEntryDialog, ShowsItsOnePageWithoutATabStrip)
{
    // Made without a parent and shown modeless, so the test goes on at once and has to destroy the
    // window itself.
    auto* dialog = new OdOptDlgRoot(nullptr, "notes", wxGetCwd());
    dialog->Show();
    pagestest::WaitShown(dialog);
    std::vector<wxString> tabs;
    // A book that is not a wxNotebook gives null here and leaves the list empty, which passes. In
    // a notebook each page adds an entry, even one with an empty label, thanks to the brackets.
    if (auto* tabbed = dynamic_cast<wxNotebook*>(dialog->GetBookCtrl()))
        for (size_t i = 0; i < tabbed->GetPageCount(); ++i)
            tabs.push_back("[" + tabbed->GetPageText(i) + "]");
    EXPECT_TRUE(tabs.empty()) << "a tab strip with " << tabs.size() << " tab(s)";
    // Hiding the tabs must not hide the page: a dialog that showed nothing would pass the check
    // above.
    EXPECT_TRUE(dialog->GetPage()->IsShownOnScreen());
    dialog->Destroy();
}
