#include "FileAccessTestUtil.h"
#include "PagesTestUtil.h"
#include "RunningWindowManager.h"
#include "TestHarness.h"
#include "base/OdMenus.h"
#include "frame/OndrelFrame.h"
#include "options/OdOptDlgColStr.h"
#include "pages/OdFindListCtrl.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdNotebook.h"
#include "pages/OdPanel.h"
#include "pages/OdPropertiesDlg.h"
#include "pages/OdSplitWin.h"
#include "settings/OdSettings.h"
#include "editors/OdTextCtrl.h"
#include "tree/OdTreeCtrl.h"

#include <wx/clipbrd.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <sys/stat.h>

using namespace pagestest;

namespace {

// The real main window over two roots:
//   notes/ a.txt b.txt folder/ c.txt     more/ m.txt
class PagesTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
    OndrelFrame* frame = nullptr;
    wxString notes, more;

    void SetUp() override
    {
        notes = dir.File("notes");
        more = dir.File("more");
        MakeFolder(notes + "/folder");
        MakeFolder(more);
        testutil::WriteBytes(notes + "/a.txt", "alpha\r\nline 1\r\nline 2\r\n");
        testutil::WriteBytes(notes + "/b.txt", "bravo\r\n");
        testutil::WriteBytes(notes + "/folder/c.txt", "charlie\r\n");
        testutil::WriteBytes(more + "/m.txt", "mike\r\n");
        settings->ClearRoots();
        settings->AddRoot("notes", notes);
        settings->AddRoot("more", more);
    }

    void TearDown() override { Discard(); }

    OndrelFrame* Open(OdSettings* with = nullptr)
    {
        frame = new OndrelFrame("Ondrel 1.3d", with ? with : settings.get(), wxPoint(50, 50), wxSize(800, 560),
                                wxDEFAULT_FRAME_STYLE);
        frame->Show();
        return frame;
    }

    // Gone without the close sequence (no question, no settings written).
    void Discard()
    {
        if (!frame)
            return;
        wxWindowID id = frame->GetId();
        frame->Destroy();
        testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; });
        frame = nullptr;
    }

    // Closed the way the user closes it; true when the window went away.
    bool CloseByUser()
    {
        wxWindowID id = frame->GetId();
        frame->Close();
        bool gone = testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; }, 2000);
        if (gone)
            frame = nullptr;
        return gone;
    }

    OdNotebook* Book() const { return frame->GetNotebook(); }
    OdPanel* Page(size_t i = 0) const { return Book()->GetPanel(i); }
    OdTreeCtrl* Tree(size_t i = 0) const { return Page(i)->GetTree(); }
    OdTextCtrl* Editor(size_t i = 0) const
    {
        auto* text = dynamic_cast<OdI_TextCtrl*>(Page(i)->GetCurrentEditor());
        return text ? text->GetControl() : nullptr;
    }
    wxTreeItemId Item(const wxString& path, size_t i = 0) const { return FindItem(Tree(i), path); }
    void Select(const wxString& path, size_t i = 0) { Tree(i)->SelectOnly(Item(path, i), true, true); }
    void Deactivate()
    {
        wxActivateEvent event(wxEVT_ACTIVATE, false, frame->GetId());
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }
    wxString StatusField(int field) const { return frame->GetStatusBar()->GetStatusText(field); }
};

}  // namespace

TEST_F(PagesTest, PagesHoldTheRootsAndSelectingAFileOpensIt)
{
    Open();
    ASSERT_EQ(Book()->GetPageCount(), 2u);
    EXPECT_EQ(Book()->GetPageText(0), "notes");
    EXPECT_EQ(Book()->GetPageText(1), "more");
    EXPECT_EQ(Page()->GetName(), "panel");
    EXPECT_EQ(Page()->GetPathLine()->GetName(), "text");
    EXPECT_EQ(Page()->GetSplitter()->GetName(), "splitter");
    EXPECT_EQ(Page()->GetSplitter()->GetWindow1(), Tree());
    EXPECT_EQ(Page()->GetSplitter()->GetSashPosition(), 200);
    // Before anything is opened the plain-text editor is shown, empty and not editable.
    ASSERT_TRUE(Editor());
    EXPECT_FALSE(Editor()->IsEditable());

    Select(notes + "/a.txt");
    EXPECT_EQ(Editor()->GetValue(), "alpha\nline 1\nline 2\n");
    EXPECT_TRUE(Editor()->IsEditable());
    EXPECT_FALSE(Page()->GetCurrentEditor()->HasChanges());
    EXPECT_EQ(Page()->GetPathLine()->GetValue(), notes + "/a.txt");
    EXPECT_EQ(Page()->GetOpenItem(), Tree()->GetItemDataOf(Item(notes + "/a.txt")));

    // A folder shows the folder pane listing its direct contents.
    Select(notes);
    EXPECT_EQ(Page()->GetPathLine()->GetValue(), notes);
    EXPECT_NE(Page()->GetCurrentEditor(), Page()->GetEditors().Get(0));
    wxListCtrl* list = dynamic_cast<wxListCtrl*>(Page()->GetSplitter()->GetWindow2()->FindWindow(66));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, OdFindListCtrl::NameColumn), "folder");
    EXPECT_EQ(list->GetItemText(0, OdFindListCtrl::KindColumn), "");
    EXPECT_EQ(list->GetItemText(1, OdFindListCtrl::KindColumn), "*");
    EXPECT_EQ(list->GetItemText(1, OdFindListCtrl::NameColumn), "a.txt");
    EXPECT_EQ(list->GetItemText(1, OdFindListCtrl::FolderColumn), "") << "directly inside the folder";
    EXPECT_EQ(list->GetItemText(1, OdFindListCtrl::LineColumn), "alpha");
    EXPECT_EQ(list->GetItemText(2, OdFindListCtrl::LineColumn), "bravo");
    // The document last opened stays the page's current item.
    EXPECT_EQ(Page()->GetOpenItem(), Tree()->GetItemDataOf(Item(notes + "/a.txt")));

    // Reopening restores the caret where the user left it during this run.
    Select(notes + "/a.txt");
    Editor()->SetInsertionPoint(9);
    Select(notes + "/b.txt");
    EXPECT_EQ(Editor()->GetInsertionPoint(), 0);
    Select(notes + "/a.txt");
    EXPECT_EQ(Editor()->GetInsertionPoint(), 9);
}

TEST_F(PagesTest, WithoutAutoSaveLeavingAnEditedFileAsks)
{
    settings->auto_save = false;
    Open();
    WaitShown(frame);
    OdTreeCtrl* tree = Tree();
    tree->Expand(tree->GetRootItem());

    // Typed for real, left by a real click: Yes writes the file (CR LF line ends).
    ClickItem(tree, Item(notes + "/a.txt"));
    ASSERT_TRUE(testutil::YieldUntil([&] { return Page()->GetPathLine()->GetValue() == notes + "/a.txt"; }));
    Editor()->SetFocus();
    Editor()->SetInsertionPoint(0);
    wxUIActionSimulator sim;
    sim.Text("xy");
    ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->GetValue().StartsWith("xyalpha"); }));
    wxTEST_DIALOG(
        {
            ClickItem(tree, Item(notes + "/b.txt"));
            testutil::YieldUntil([&] { return Page()->GetPathLine()->GetValue() == notes + "/b.txt"; });
        },
        ExpectMessage(86, wxID_YES));
    EXPECT_EQ(testutil::ReadBytes(notes + "/a.txt"), "xyalpha\r\nline 1\r\nline 2\r\n");
    EXPECT_EQ(Editor()->GetValue(), "bravo\n");

    // No leaves the file as it is and still opens the other one.
    Editor()->WriteText("changed ");
    wxTEST_DIALOG(Select(notes + "/a.txt"), ExpectMessage(86, wxID_NO));
    EXPECT_EQ(testutil::ReadBytes(notes + "/b.txt"), "bravo\r\n");
    EXPECT_EQ(Editor()->GetValue(), "xyalpha\nline 1\nline 2\n");

    // Deactivation saves nothing and asks nothing without AutoSave.
    Editor()->WriteText("q");
    Deactivate();
    EXPECT_EQ(testutil::ReadBytes(notes + "/a.txt"), "xyalpha\r\nline 1\r\nline 2\r\n");
    // An unchanged document is never asked about.
    Editor()->ChangeValue("xyalpha\nline 1\nline 2\n");
    Select(notes + "/b.txt");
    EXPECT_EQ(Page()->GetPathLine()->GetValue(), notes + "/b.txt");
}

TEST_F(PagesTest, AutoSaveSavesSilentlyAtEveryLeavingMoment)
{
    settings->auto_save = true;
    Open();
    Select(notes + "/a.txt");
    Editor()->SetInsertionPoint(Editor()->GetLastPosition());
    Editor()->WriteText("1");
    Select(notes + "/b.txt");   // selecting another item
    EXPECT_EQ(testutil::ReadBytes(notes + "/a.txt"), "alpha\r\nline 1\r\nline 2\r\n1");

    Editor()->WriteText("2");
    Deactivate();   // another application takes the focus
    EXPECT_EQ(testutil::ReadBytes(notes + "/b.txt"), "2bravo\r\n");

    Editor()->WriteText("3");
    Book()->SetSelection(1);   // switching tabs
    EXPECT_EQ(testutil::ReadBytes(notes + "/b.txt"), "23bravo\r\n");

    Book()->SetSelection(0);
    Editor()->WriteText("4");
    ASSERT_TRUE(CloseByUser());   // closing
    EXPECT_EQ(testutil::ReadBytes(notes + "/b.txt"), "234bravo\r\n");
    // The close wrote the settings with the open file and the expanded folders.
    auto reread = std::make_unique<OdSettings>(dir.Path());
    EXPECT_EQ(Vector(reread->last_edited), (std::vector<wxString>{notes + "/b.txt"}));
}

// A window closed before the last session's folders and notes came in keeps them for the next start.
TEST_F(PagesTest, AClosePendingTheRestoreKeepsTheStoredState)
{
    settings->extend_dir = Strings({notes, notes + "/folder"});
    settings->last_edited = Strings({notes + "/folder/c.txt"});
    Open();
    Book()->AwaitRestore();
    ASSERT_TRUE(CloseByUser());
    auto reread = std::make_unique<OdSettings>(dir.Path());
    EXPECT_EQ(Vector(reread->extend_dir), (std::vector<wxString>{notes, notes + "/folder"}));
    EXPECT_EQ(Vector(reread->last_edited), (std::vector<wxString>{notes + "/folder/c.txt"}));
}

TEST_F(PagesTest, TheSaveCommandSavesWithoutAskingWhenAutoSaveIsOff)
{
    settings->auto_save = false;
    Open();
    Select(notes + "/b.txt");
    Editor()->WriteText("s");
    wxCommandEvent save(wxEVT_MENU, CMD_SAVE);
    frame->ProcessWindowEvent(save);
    EXPECT_EQ(testutil::ReadBytes(notes + "/b.txt"), "sbravo\r\n");
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(CMD_AUTO_SAVE));
    EXPECT_FALSE(settings->auto_save);
}

TEST_F(PagesTest, AFailedSaveKeepsTheTextAndBringsItBack)
{
    settings->auto_save = true;
    Open();
    Select(notes + "/a.txt");
    chmod((notes + "/a.txt").fn_str(), 0444);   // made read-only outside the program
    Editor()->SetInsertionPoint(0);
    Editor()->WriteText("kept ");
    wxTEST_DIALOG(Select(notes + "/b.txt"), ExpectMessage(110));
    EXPECT_EQ(testutil::ReadBytes(notes + "/a.txt"), "alpha\r\nline 1\r\nline 2\r\n");
    EXPECT_EQ(Editor()->GetValue(), "bravo\n");   // leaving was not refused
    EXPECT_EQ(Page()->GetKeptTexts().at(notes + "/a.txt"), "kept alpha\nline 1\nline 2\n");

    // Back on it: message 111 and the edited text, not the file's, read-only as the file is.
    wxTEST_DIALOG(Select(notes + "/a.txt"), ExpectMessage(111));
    EXPECT_EQ(Editor()->GetValue(), "kept alpha\nline 1\nline 2\n");
    EXPECT_FALSE(Editor()->IsEditable());
    EXPECT_EQ(StatusField(1), OdMsg(79));

    // Once writable again, the kept text is what gets saved.
    chmod((notes + "/a.txt").fn_str(), 0644);
    Select(notes + "/b.txt");
    wxTEST_DIALOG(Select(notes + "/a.txt"), ExpectMessage(111));
    EXPECT_TRUE(Editor()->IsEditable());
    EXPECT_TRUE(Page()->GetCurrentEditor()->HasChanges());
    Select(notes + "/b.txt");
    EXPECT_EQ(testutil::ReadBytes(notes + "/a.txt"), "kept alpha\r\nline 1\r\nline 2\r\n");
    EXPECT_TRUE(Page()->GetKeptTexts().empty());
    Select(notes + "/a.txt");   // no message any more
    EXPECT_EQ(Editor()->GetValue(), "kept alpha\nline 1\nline 2\n");

    // A failed save at close asks whether to quit with the text left for recovery; No keeps the
    // window open.
    chmod((notes + "/a.txt").fn_str(), 0444);
    Editor()->WriteText("more ");
    wxTEST_DIALOG(frame->Close(), ExpectMessage(110),
                  ExpectMessageText(wxString::Format(OdMsg(216), notes + "/a.txt"), wxID_NO));
    for (int i = 0; i < 10; ++i)
        wxYield();
    EXPECT_TRUE(frame->IsShown());
}

TEST_F(PagesTest, ExpandedFoldersAndOpenFilesComeBackAfterARestart)
{
    Open();
    Tree()->Expand(Tree()->GetRootItem());
    Tree()->Expand(Item(notes + "/folder"));
    Select(notes + "/folder/c.txt");
    Book()->SetSelection(1);
    Select(more + "/m.txt", 1);
    ASSERT_TRUE(CloseByUser());

    auto reread = std::make_unique<OdSettings>(dir.Path());
    Open(reread.get());
    Book()->RestoreAll();
    EXPECT_TRUE(Tree()->IsExpanded(Item(notes + "/folder")));
    EXPECT_EQ(Tree()->GetCurrentItem(), Item(notes + "/folder/c.txt"));
    EXPECT_EQ(Page(0)->GetPathLine()->GetValue(), notes + "/folder/c.txt");
    EXPECT_EQ(Tree(1)->GetCurrentItem(), Item(more + "/m.txt", 1));
    Discard();
}

TEST_F(PagesTest, InsertionsWorkOnAnEditableNoteOnly)
{
    settings->ins_string = Strings({"plain", "path %f"});
    testutil::WriteBytes(dir.File("insert.txt"), "from file\r\n");
    Open();
    Select(notes + "/b.txt");
    Editor()->SetInsertionPoint(0);
    OdPanel* page = Page();
    wxDateTime now = wxDateTime::Now();
    page->ExecuteCommand(CMD_INSERT_DATE);
    EXPECT_TRUE(Editor()->GetValue().StartsWith(OdPanel::DateText(now))) << Editor()->GetValue();
    Editor()->ChangeValue("");
    page->ExecuteCommand(CMD_INSERT_TIME);
    EXPECT_TRUE(Editor()->GetValue().Matches("??:??:??")) << Editor()->GetValue();
    Editor()->ChangeValue("");
    page->ExecuteCommand(CMD_INSERT_RIGHT_ARROW);
    page->ExecuteCommand(CMD_INSERT_LEFT_ARROW);
    EXPECT_EQ(Editor()->GetValue(), "-><-");
    Editor()->ChangeValue("");
    wxTEST_DIALOG(page->ExecuteCommand(CMD_INSERT_STRING), ChooseSingle(1));
    EXPECT_EQ(Editor()->GetValue(), "path " + notes + "/b.txt");
    Editor()->ChangeValue("");
    wxTEST_DIALOG(page->ExecuteCommand(CMD_INSERT_FILE), ChooseFile(dir.File("insert.txt")));
    EXPECT_EQ(Editor()->GetValue(), "from file");   // the file reader drops the last line end

    // Jump: a line number, counted from 1, moves the caret to that line's start; anything else does
    // nothing.
    Editor()->ChangeValue("one\ntwo\nthree\n");
    Editor()->SetInsertionPoint(2);
    wxTEST_DIALOG(page->ExecuteCommand(CMD_JUMP), AnswerText("abc"));
    EXPECT_EQ(Editor()->GetInsertionPoint(), 2);
    wxTEST_DIALOG(page->ExecuteCommand(CMD_JUMP), AnswerText("-1"));
    EXPECT_EQ(Editor()->GetInsertionPoint(), 2);
    wxTEST_DIALOG(page->ExecuteCommand(CMD_JUMP), AnswerText("2"));
    EXPECT_EQ(Editor()->GetInsertionPoint(), 4) << "line 2 is two";
    wxTEST_DIALOG(page->ExecuteCommand(CMD_JUMP), AnswerText("1"));
    EXPECT_EQ(Editor()->GetInsertionPoint(), 0) << "line 1 is the first";
    wxTEST_DIALOG(page->ExecuteCommand(CMD_JUMP), AnswerText("3"));
    EXPECT_EQ(Editor()->GetInsertionPoint(), 8);
    Editor()->ChangeValue("bravo\n");

    // A read-only note takes nothing: no dialog opens and the text stays.
    chmod((notes + "/a.txt").fn_str(), 0444);
    Select(notes + "/a.txt");
    EXPECT_FALSE(Editor()->IsEditable());
    for (int command : {CMD_INSERT_DATE, CMD_INSERT_TIME, CMD_INSERT_RIGHT_ARROW, CMD_INSERT_LEFT_ARROW,
                        CMD_INSERT_STRING, CMD_INSERT_FILE})
        page->ExecuteCommand(command);
    EXPECT_EQ(Editor()->GetValue(), "alpha\nline 1\nline 2\n");
    EXPECT_FALSE(page->GetCurrentEditor()->HasChanges());
}

TEST_F(PagesTest, InsertedTimeDropsSecondsWhenAsked)
{
    wxDateTime when(7, wxDateTime::Mar, 2024, 9, 5, 3);
    EXPECT_EQ(OdPanel::DateText(when), "2024-03-07");
    EXPECT_EQ(OdPanel::TimeText(when, false), "09:05:03");
    EXPECT_EQ(OdPanel::TimeText(when, true), "09:05");
    struct Row {
        const char* answer;
        bool ok;
        long line;
    };
    // Answers count from 1; the editors take lines from 0.
    const Row rows[] = {{"12", true, 11}, {"1", true, 0}, {"0", true, 0},  {"abc", false, 0}, {"-3", false, 0},
                        {"", false, 0},   {"1.5", false, 0}, {"7x", false, 0}};
    for (const Row& row : rows) {
        long line = -1;
        EXPECT_EQ(OdPanel::ParseLineNumber(row.answer, line), row.ok) << row.answer;
        if (row.ok) {
            EXPECT_EQ(line, row.line);
        }
    }
}

// What files dropped on the tabs add (the drop itself comes from another program in the desktop
// drag tests).
TEST_F(PagesTest, DroppedPathsAddRootsNamedAfterThem)
{
    Open();
    wxString dropped = dir.File("notes.2024");
    MakeFolder(dropped);
    testutil::WriteBytes(dropped + "/x.txt", "x\r\n");
    testutil::WriteBytes(dir.File("loose.txt"), "l\r\n");
    EXPECT_EQ(Book()->AddRoots(pagestest::Strings({dropped, dir.File("loose.txt")})), 2u);
    ASSERT_EQ(Book()->GetPageCount(), 4u);
    EXPECT_EQ(Book()->GetPageText(2), "notes");
    EXPECT_EQ(settings->GetRootEntry(2)->name, "notes");
    EXPECT_EQ(settings->GetRootEntry(2)->path, dropped);
    EXPECT_TRUE(FindItem(Tree(2), dropped + "/x.txt").IsOk());
    // A dropped file adds the folder that holds it, named after the file.
    EXPECT_EQ(Book()->GetPageText(3), "loose");
    EXPECT_EQ(settings->GetRootEntry(3)->path, dir.Path());
    EXPECT_EQ(OdNotebook::RootNameFor("/a/.hidden"), ".hidden");
    EXPECT_EQ(OdNotebook::RootNameFor("/a/b.c.d/"), "b.c");
}

TEST_F(PagesTest, TheSashPositionSurvivesARestart)
{
    settings->GetRootEntry(0)->split = 240;
    Open();
    WaitShown(frame);
    OdSplitWin* splitter = Page()->GetSplitter();
    ASSERT_TRUE(testutil::YieldUntil([&] { return splitter->GetSashPosition() == 240; }));
    // Drag the sash 60 pixels to the right.
    wxPoint sash = splitter->ClientToScreen(wxPoint(240 + splitter->GetSashSize() / 2, splitter->GetClientSize().y / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(sash);
    wxYield();
    sim.MouseDown();
    wxYield();
    for (int x = 10; x <= 60; x += 10) {
        sim.MouseMove(sash + wxSize(x, 0));
        wxYield();
    }
    sim.MouseUp();
    ASSERT_TRUE(testutil::YieldUntil([&] { return settings->GetRootEntry(0)->split == 300; }))
        << settings->GetRootEntry(0)->split;
    ASSERT_TRUE(CloseByUser());

    auto reread = std::make_unique<OdSettings>(dir.Path());
    EXPECT_EQ(reread->GetRootEntry(0)->split, 300);
    Open(reread.get());
    WaitShown(frame);
    EXPECT_TRUE(testutil::YieldUntil([&] { return Page()->GetSplitter()->GetSashPosition() == 300; }));
    Discard();
}

TEST_F(PagesTest, ANewUnnamedTextIsNamedFromItsFirstLineWhenSaved)
{
    settings->auto_save = true;
    Open();
    OdTreeCtrl* tree = Tree();
    wxTreeItemId folder = Item(notes + "/folder");
    auto* data = new OdTreeItemDataNoName(notes + "/folder");
    wxTreeItemId fresh = tree->AppendItem(folder, OdNoNameLabel, IconText, -1, data);
    tree->SelectOnly(fresh, true, true);
    EXPECT_EQ(Page()->GetPathLine()->GetValue(), notes + "/folder/<Nothing>");
    EXPECT_EQ(Editor()->GetValue(), "");
    EXPECT_TRUE(Editor()->IsEditable());

    // A text that gives no name cannot be left: messages 118 and 110, and it stays selected.
    Editor()->WriteText("//\n::");
    wxTEST_DIALOG(Select(notes + "/b.txt"), ExpectMessage(118), ExpectMessage(110));
    EXPECT_EQ(tree->GetCurrentItem(), fresh);
    EXPECT_EQ(Editor()->GetValue(), "//\n::");

    Editor()->ChangeValue("My: note/1\nbody");
    Select(notes + "/b.txt");
    EXPECT_EQ(testutil::ReadBytes(notes + "/folder/My note1.txt"), "My: note/1\r\nbody");
    EXPECT_EQ(tree->GetItemText(fresh), "My note1.txt");
    EXPECT_EQ(data->path, notes + "/folder/My note1.txt");
    EXPECT_EQ(ChildLabels(tree, folder), (std::vector<wxString>{"My note1.txt", "c.txt"}));

    // A second new text with the same first line: message 119, the first file untouched.
    auto* second = new OdTreeItemDataNoName(notes + "/folder");
    wxTreeItemId again = tree->AppendItem(folder, OdNoNameLabel, IconText, -1, second);
    tree->SelectOnly(again, true, true);
    Editor()->ChangeValue("My: note/1\nother");
    wxTEST_DIALOG(Select(notes + "/b.txt"), ExpectMessage(119), ExpectMessage(110));
    EXPECT_EQ(testutil::ReadBytes(notes + "/folder/My note1.txt"), "My: note/1\r\nbody");
    EXPECT_EQ(tree->GetCurrentItem(), again);
}

TEST_F(PagesTest, PropertiesDescribeTheShownPath)
{
    auto rows = OdFileProperties(notes + "/b.txt", true);
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0].second, notes + "/b.txt");
    EXPECT_EQ(rows[1].second, "Plain text");
    EXPECT_EQ(rows[2].second, "7 bytes");
    chmod((notes + "/b.txt").fn_str(), 0444);
    rows = OdFileProperties(notes + "/b.txt", true);
    EXPECT_EQ(rows.back().second, "yes");
    EXPECT_EQ(OdFileProperties(notes, true)[1].second, "Folder");

    Open();
    Select(notes + "/b.txt");
    class ExpectProperties : public wxExpectModalBase<OdPropertiesDlg> {
    protected:
        int OnInvoked(OdPropertiesDlg*) const override { return wxID_OK; }
    };
    wxTEST_DIALOG(Page()->ExecuteCommand(CMD_PROPERTIES), ExpectProperties());
}

TEST_F(PagesTest, TheMouseEnteringTheTreeSavesUnderAutoSave)
{
    settings->auto_save = true;
    Open();
    WaitShown(frame);
    frame->Raise();
    if (!testutil::YieldUntil([&] { return frame->IsActive(); }, 1000))
        GTEST_SKIP() << "the display gives the window no activation";
    Select(notes + "/b.txt");
    wxUIActionSimulator sim;
    wxRect editorRect = Editor()->GetScreenRect();
    sim.MouseMove(editorRect.GetPosition() + wxSize(40, 40));
    wxYield();
    Editor()->WriteText("m");
    wxRect treeRect = Tree()->GetScreenRect();
    sim.MouseMove(treeRect.GetPosition() + wxSize(treeRect.width / 2, treeRect.height - 20));
    EXPECT_TRUE(testutil::YieldUntil([&] { return testutil::ReadBytes(notes + "/b.txt") == "mbravo\r\n"; }));
    EXPECT_TRUE(testutil::YieldUntil([&] { return Tree()->HasFocus(); }));
}

// Focus follows the mouse into the editor, but never away from a tree label being edited: that
// would end the rename half-way.
TEST_F(PagesTest, TheMouseOverTheEditorTakesTheFocusButNotFromALabelBeingEdited)
{
    testutil::RunningWindowManager manager;
    ASSERT_TRUE(manager.IsRunning());
    Open();
    WaitShown(frame);
    frame->Raise();
    ASSERT_TRUE(testutil::YieldUntil([&] { return frame->IsActive(); }, 5000));
    Select(notes + "/b.txt");
    wxPoint lastSeen(-1, -1);
    Editor()->Bind(wxEVT_MOTION, [&](wxMouseEvent& event) {
        lastSeen = event.GetPosition();
        event.Skip();
    });
    wxUIActionSimulator sim;
    // Moves across the editor in steps and waits until the editor saw the last one.
    auto crossEditor = [&](int from) {
        const wxPoint origin = Editor()->GetScreenPosition();
        wxPoint at;
        for (int step = 0; step < 4; ++step) {
            at = wxPoint(from + step * 12, from + step * 9);
            sim.MouseMove(origin + at);
            wxYield();
        }
        return testutil::YieldUntil([&] { return lastSeen == at; });
    };

    const wxTreeItemId item = Item(notes + "/a.txt");
    Tree()->EditLabel(item);
    wxTextCtrl* label = Tree()->GetEditControl();
    ASSERT_TRUE(label);
    label->SetFocus();
    ASSERT_TRUE(testutil::YieldUntil([&] { return label->HasFocus(); }));
    ASSERT_TRUE(crossEditor(30));
    EXPECT_TRUE(Tree()->GetEditControl()) << "the rename went on";
    EXPECT_FALSE(Editor()->HasFocus());
    Tree()->EndEditLabel(item, true);
    ASSERT_TRUE(testutil::YieldUntil([&] { return !Tree()->GetEditControl(); }));

    Tree()->SetFocus();
    ASSERT_TRUE(testutil::YieldUntil([&] { return Tree()->HasFocus(); }));
    ASSERT_TRUE(crossEditor(80));
    EXPECT_TRUE(testutil::YieldUntil([&] { return Editor()->HasFocus(); }));
}

TEST_F(PagesTest, ARightClickPointsTheMenuAtAnItemWithoutOpeningIt)
{
    Open();
    WaitShown(frame);
    OdTreeCtrl* tree = Tree();
    tree->Expand(tree->GetRootItem());
    Select(notes + "/a.txt");
    wxTreeItemId b = Item(notes + "/b.txt");
    tree->EnsureVisible(b);
    wxYield();
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(b, rect, true));
    bool menuShown = false;
    bool menuClosed = false;
    // The menu runs its own loop: close it from inside that loop once it is open.
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (menuShown && !menuClosed)
            wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    std::vector<wxString> labels;
    tree->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        if (!menuShown && event.GetMenu()) {
            for (wxMenuItem* item : event.GetMenu()->GetMenuItems())
                labels.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabel());
        }
        menuShown = true;
        event.Skip();
    });
    tree->Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent& event) {
        menuClosed = true;
        event.Skip();
    });
    closer.Start(300);
    wxUIActionSimulator sim;
    sim.MouseMove(tree->ClientToScreen(rect.GetPosition() + wxSize(8, rect.height / 2)));
    wxYield();
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(testutil::YieldUntil([&] { return menuClosed; }));
    closer.Stop();
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(labels, (std::vector<wxString>{OdMsg(43), OdMsg(29), OdMsg(30), "-", OdMsg(45), OdMsg(75)}));
    // The pointed item was only the menu's: the current item and the open note stay.
    EXPECT_EQ(tree->GetCurrentItem(), Item(notes + "/a.txt"));
    EXPECT_EQ(tree->GetCommandItem(), Item(notes + "/a.txt"));
    EXPECT_TRUE(tree->IsSelected(Item(notes + "/a.txt")));
    EXPECT_FALSE(tree->IsSelected(b));
    EXPECT_EQ(Page()->GetPathLine()->GetValue(), notes + "/a.txt");
    // The next selection forgets the pointed item.
    Select(notes + "/folder");
    EXPECT_EQ(tree->GetCurrentItem(), Item(notes + "/folder"));
}

TEST_F(PagesTest, ADamagedTagFileIsNeverWrittenBack)
{
    settings->auto_save = true;
    testutil::WriteBytes(notes + "/map.odz", "PK\x03\x04");
    Open();
    Select(notes + "/b.txt");
    Editor()->WriteText("b ");
    // The canvas cannot read it: it says why, shows nothing and holds nothing it could save over the
    // file.
    wxTEST_DIALOG(Select(notes + "/map.odz"), pagestest::ExpectMessageText(wxString::Format(OdMsg(280), OdMsg(287))));
    EXPECT_FALSE(Page()->GetCurrentEditor()->IsEditable());
    Page()->GetCurrentEditor()->MarkModified();
    Select(notes + "/a.txt");
    EXPECT_EQ(testutil::ReadBytes(notes + "/map.odz"), "PK\x03\x04");
    EXPECT_EQ(testutil::ReadBytes(notes + "/b.txt"), "b bravo\r\n");
}

namespace {

// The coloured-string entry dialog showing `keyword`; pressed OK as it is.
class ExpectColouredStringEntry : public wxExpectModalBase<OdOptDlgColStr> {
public:
    explicit ExpectColouredStringEntry(const wxString& keyword) : keyword(keyword) {}

protected:
    int OnInvoked(OdOptDlgColStr* dialog) const override
    {
        EXPECT_EQ(dialog->GetKeywordBox()->GetValue(), keyword);
        return wxID_OK;
    }

private:
    wxString keyword;
};

}  // namespace

TEST_F(PagesTest, AddColorStringFromTheEditorsMenuAddsTheSelection)
{
    Open();
    Select(notes + "/a.txt");
    ASSERT_EQ(Editor()->GetValue(), "alpha\nline 1\nline 2\n");
    // As chosen in the editor's context menu: the command goes up to the frame and the page.
    auto send = [&] {
        wxCommandEvent command(wxEVT_MENU, CMD_ADD_COLOR_STRING);
        command.SetEventObject(Editor());
        Editor()->GetEventHandler()->ProcessEvent(command);
    };
    Editor()->SetSelection(6, 10);
    // Its entry dialog opens on the selection; confirmed without choosing colours.
    wxTEST_DIALOG(send(), ExpectColouredStringEntry("line"));
    ASSERT_EQ(settings->GetColorStrCount(), 1u);
    wxString text;
    wxColour foreground, background;
    ASSERT_TRUE(settings->GetColorStr(0, text, foreground, background));
    EXPECT_EQ(text, "line");
    EXPECT_FALSE(foreground.IsOk());   // the entry dialog's defaults: no colours chosen yet
    EXPECT_FALSE(background.IsOk());
    Editor()->SetSelection(3, 3);     // nothing selected: nothing added
    send();
    EXPECT_EQ(settings->GetColorStrCount(), 1u);
}

namespace {

// Keys a user may type at a note: letters, a line break, deletions and a paste; returns when the
// editor has handled them all.
void TypeAtEditor(OdTextCtrl* editor)
{
    editor->SetFocus();
    ASSERT_TRUE(testutil::YieldUntil([&] { return editor->HasFocus(); }));
    editor->SetInsertionPoint(editor->GetLastPosition() > 1 ? 1 : 0);
    bool lastKeyUp = false;
    auto watch = [&](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_F12)
            lastKeyUp = true;
        event.Skip();
    };
    editor->Bind(wxEVT_KEY_UP, watch);
    wxUIActionSimulator sim;
    sim.Text("typed");
    sim.Char(WXK_RETURN);
    sim.Char(WXK_BACK);
    sim.Char(WXK_DELETE);
    sim.Char('v', wxMOD_CONTROL);
    sim.Char(WXK_F12);
    EXPECT_TRUE(testutil::YieldUntil([&] { return lastKeyUp; }));
    editor->Unbind(wxEVT_KEY_UP, watch);
}

}  // namespace

// Files whose bytes the editor cannot show as they are. Each is opened by a click, typed at, left for
// another note, opened and typed at again, and the window closed, with AutoSave on and off: the file
// stays byte for byte as it was, the editor shows what it could read and says why it is read-only.
TEST_F(PagesTest, HostileFilesStayByteIdenticalThroughOpeningTypingSwitchingAndExit)
{
    struct Row {
        const char* name;
        std::string bytes;
        const wchar_t* shown;
        int notice;
        unsigned long lost;   // message 200: bytes not shown as themselves
        const char* what;     // messages 200 and 202: the code
        mode_t mode;
    };
    const Row rows[] = {
        {"invalid in both codes", "abc \x81\x20\xC3\r\n", L"abc \uFFFD \uFFFD\n", 200, 2, "UTF-8", 0644},
        {"undefined Shift-JIS bytes", "\x82\xA0\x80\xFF\r\n", L"\u3042\\.\n", 200, 2, "Shift-JIS", 0644},
        {"UTF-8 beyond Unicode", "caf\xC3\xA9 \xF4\x90\x80\x80\n", L"caf\u00E9 \uFFFD\n", 200, 4, "UTF-8", 0644},
        {"0 byte in the middle", std::string("before\0after\r\n", 14), L"before\u2400after\n", 201, 0, "", 0644},
        {"UTF-16 LE with mark", std::string("\xFF\xFEh\0i\0\r\0\n\0\x42\x30", 12), L"hi\n\u3042", 202, 0,
         "UTF-16 LE", 0644},
        {"UTF-16 BE with mark", std::string("\xFE\xFF\0h\0i\0\n\x30\x42", 10), L"hi\n\u3042", 202, 0, "UTF-16 BE",
         0644},
        {"no read permission", "secret\r\n", L"", 203, 0, "", 0200},
    };
    {
        wxClipboardLocker lock;
        ASSERT_FALSE(!lock);
        wxTheClipboard->SetData(new wxTextDataObject("pasted"));
    }
    for (const Row& r : rows) {
        for (bool autoSave : {true, false}) {
            SCOPED_TRACE(std::string(r.name) + (autoSave ? ", AutoSave" : ", no AutoSave"));
            const wxString path = notes + "/hostile.txt";
            testutil::WriteBytes(path, r.bytes);
            chmod(path.fn_str(), r.mode);
            testutil::NoFileAccessOverride noOverride;
            ASSERT_TRUE(noOverride.Holds()) << "permission bits cannot be made to count";
            settings->auto_save = autoSave;
            Open();
            WaitShown(frame);
            OdTreeCtrl* tree = Tree();
            tree->Expand(tree->GetRootItem());
            Select(notes + "/b.txt");

            wxString notice;
            switch (r.notice) {
            case 200: notice = wxString::Format(OdMsg(200), r.lost, r.what); break;
            case 202: notice = wxString::Format(OdMsg(202), r.what); break;
            case 203: notice = wxString::Format(OdMsg(203), wxSysErrorMsgStr(EACCES)); break;
            default: notice = OdMsg(r.notice); break;
            }
            auto openAndType = [&] {
                auto click = [&] {
                    ClickItem(tree, Item(path));
                    testutil::YieldUntil([&] { return Page()->GetPathLine()->GetValue() == path; });
                };
                if (r.notice == 203) {
                    wxTEST_DIALOG(click(), ExpectMessageText(notice));
                } else {
                    click();
                }
                ASSERT_EQ(Page()->GetPathLine()->GetValue(), path);
                EXPECT_EQ(Editor()->GetValue(), wxString(r.shown));
                EXPECT_FALSE(Editor()->IsEditable());
                if (r.notice != 203) {
                    EXPECT_TRUE(testutil::YieldUntil([&] { return StatusField(0) == notice; })) << StatusField(0);
                }
                // Typing changes nothing; where the loss could be accepted, the first key asks, and No
                // keeps the note read-only.
                if (r.notice == 200) {
                    wxTEST_DIALOG(TypeAtEditor(Editor()),
                                  ExpectMessageText(wxString::Format(OdMsg(204), r.lost, r.what), wxID_NO));
                } else {
                    TypeAtEditor(Editor());
                }
                EXPECT_EQ(Editor()->GetValue(), wxString(r.shown));
                EXPECT_FALSE(Editor()->IsEditable());
                EXPECT_FALSE(Page()->GetCurrentEditor()->HasChanges());
            };
            openAndType();
            ClickItem(tree, Item(notes + "/b.txt"));
            EXPECT_TRUE(testutil::YieldUntil([&] { return Page()->GetPathLine()->GetValue() == notes + "/b.txt"; }));
            openAndType();
            ASSERT_TRUE(CloseByUser());

            struct stat st;
            ASSERT_EQ(stat(path.fn_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, r.mode);
            chmod(path.fn_str(), 0644);
            EXPECT_EQ(testutil::ReadBytes(path), r.bytes);
            EXPECT_EQ(testutil::ReadBytes(notes + "/b.txt"), "bravo\r\n");
        }
    }
}

// Where the user accepts the loss, the note becomes editable and the save writes what is shown.
TEST_F(PagesTest, AcceptingTheLossOfUndecodableBytesLetsTheNoteBeEdited)
{
    settings->auto_save = true;
    const wxString path = notes + "/lossy.txt";
    testutil::WriteBytes(path, "abc \x81 end\n");
    Open();
    WaitShown(frame);
    Tree()->Expand(Tree()->GetRootItem());
    ClickItem(Tree(), Item(path));
    ASSERT_TRUE(testutil::YieldUntil([&] { return Page()->GetPathLine()->GetValue() == path; }));
    EXPECT_FALSE(Editor()->IsEditable());
    Editor()->SetFocus();
    ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->HasFocus(); }));
    Editor()->SetInsertionPoint(0);
    wxUIActionSimulator sim;
    // The key that asked is not typed; the next one is.
    wxTEST_DIALOG(
        {
            sim.Char('x');
            testutil::YieldUntil([&] { return Editor()->IsEditable(); });
        },
        ExpectMessageText(wxString::Format(OdMsg(204), 1ul, "UTF-8"), wxID_YES));
    ASSERT_TRUE(Editor()->IsEditable());
    sim.Char('y');
    ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->GetValue() == wxString(L"yabc \uFFFD end\n"); }))
        << Editor()->GetValue();
    ClickItem(Tree(), Item(notes + "/b.txt"));
    ASSERT_TRUE(testutil::YieldUntil([&] { return Page()->GetPathLine()->GetValue() == notes + "/b.txt"; }));
    EXPECT_EQ(testutil::ReadBytes(path), "yabc \xEF\xBF\xBD end\n");
    // Read back, the note holds what it shows and is editable at once.
    Select(path);
    EXPECT_TRUE(Editor()->IsEditable());
    EXPECT_EQ(Page()->GetCurrentEditor()->GetLoadNotice().id, 0);
}

// Notes keep the code, the line ends and the UTF-8 byte-order mark they were written with: one typed
// character changes one character of the file.
TEST_F(PagesTest, NotesKeepTheirCodeLineEndsAndMark)
{
    struct Row {
        const char* name;
        int charCode;
        std::string bytes;
        std::string saved;
    };
    const Row rows[] = {
        {"UTF-8 with mark, setting Shift-JIS", 1, "\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC\nline\n",
         "\xEF\xBB\xBF\xE6\x97\xA5Z\xE6\x9C\xAC\nline\n"},
        {"Shift-JIS with LF", 0, "\x82\xA0\x82\xA2\nline\n", "\x82\xA0Z\x82\xA2\nline\n"},
        {"UTF-8 with CR LF", 1, "\xE3\x81\x82\r\nline\r\n", "\xE3\x81\x82Z\r\nline\r\n"},
        {"UTF-8 with CR", 0, "ab\rline\r", "aZb\rline\r"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        settings->auto_save = true;
        settings->char_code = r.charCode;
        const wxString path = notes + "/kept.txt";
        testutil::WriteBytes(path, r.bytes);
        Open();
        WaitShown(frame);
        Tree()->Expand(Tree()->GetRootItem());
        ClickItem(Tree(), Item(path));
        ASSERT_TRUE(testutil::YieldUntil([&] { return Page()->GetPathLine()->GetValue() == path; }));
        ASSERT_TRUE(Editor()->IsEditable());
        Editor()->SetFocus();
        ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->HasFocus(); }));
        Editor()->SetInsertionPoint(1);
        wxUIActionSimulator sim;
        sim.Char('Z', wxMOD_SHIFT);
        ASSERT_TRUE(testutil::YieldUntil([&] { return Page()->GetCurrentEditor()->HasChanges(); }));
        ClickItem(Tree(), Item(notes + "/b.txt"));
        ASSERT_TRUE(testutil::YieldUntil([&] { return Page()->GetPathLine()->GetValue() == notes + "/b.txt"; }));
        EXPECT_EQ(testutil::ReadBytes(path), r.saved);
        Discard();
    }
}

// A character Shift-JIS cannot store, on the page's save road: No keeps the text unsaved (message
// 110), Yes saves the note in UTF-8 with a byte-order mark.
TEST_F(PagesTest, AnUnsavableCharacterIsNamedAndUtf8IsOffered)
{
    settings->auto_save = true;
    const wxString path = notes + "/sjis.txt";
    const std::string old = "\x82\xA0\r\nsecond\r\n";
    testutil::WriteBytes(path, old);
    Open();
    Select(path);
    ASSERT_EQ(Editor()->GetLoadedCharCode(), CharCode::ShiftJis);
    Editor()->SetInsertionPoint(Editor()->GetLastPosition());
    Editor()->WriteText(wxString(L"caf\u00E9"));
    const wxString question = wxString::Format(OdMsg(205), 3L, wxString(L"\u00E9"), 0xE9u);

    wxTEST_DIALOG(Select(notes + "/b.txt"), ExpectMessageText(question, wxID_NO), ExpectMessage(110));
    EXPECT_EQ(testutil::ReadBytes(path), old);
    EXPECT_EQ(Page()->GetKeptTexts().at(path), wxString(L"\u3042\nsecond\ncaf\u00E9"));

    wxTEST_DIALOG(Select(path), ExpectMessage(111));
    wxTEST_DIALOG(Select(notes + "/b.txt"), ExpectMessageText(question, wxID_YES));
    EXPECT_EQ(testutil::ReadBytes(path), "\xEF\xBB\xBF\xE3\x81\x82\r\nsecond\r\ncaf\xC3\xA9");
}
