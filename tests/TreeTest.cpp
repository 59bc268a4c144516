#include "PagesTestUtil.h"
#include "TestHarness.h"
#include "base/OdMenus.h"
#include "pages/OdNotebook.h"
#include "pages/OdPanel.h"
#include "settings/OdSettings.h"
#include "tree/OdTreeCtrl.h"
#include "tree/OdTreeFileOps.h"

#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

using namespace pagestest;

namespace {

// A frame with the four status fields holding a notebook of the settings' roots.
class TreeTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
    wxFrame* frame = nullptr;
    OdNotebook* notebook = nullptr;
    wxString root;

    void SetUp() override
    {
        // notes/ B.txt a.txt Z.txt skip.xyz folderA/ f1.txt level2/ f2.txt level3/ f3.txt level4/ f4.txt
        root = dir.File("notes");
        MakeFolder(root + "/folderA/level2/level3/level4");
        for (const char* name : {"B.txt", "a.txt", "Z.txt", "skip.xyz", "folderA/f1.txt", "folderA/level2/f2.txt",
                                 "folderA/level2/level3/f3.txt", "folderA/level2/level3/level4/f4.txt"})
            testutil::WriteBytes(root + "/" + name, std::string(name) + "\n");
        settings->ClearRoots();
        settings->AddRoot("notes", root);
    }

    void TearDown() override
    {
        if (frame) {
            frame->Destroy();
            wxYield();
        }
    }

    OdTreeCtrl* Build()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tree test", wxPoint(50, 50), wxSize(700, 500));
        frame->CreateStatusBar(4);
        notebook = new OdNotebook(frame, settings.get());
        notebook->BuildPages(0);
        frame->Show();
        return notebook->GetPageCount() ? notebook->GetPanel(0)->GetTree() : nullptr;
    }
};

}  // namespace

TEST_F(TreeTest, ListsThreeLevelsSortedAndOnlyRegisteredFiles)
{
    OdTreeCtrl* tree = Build();
    ASSERT_TRUE(tree);
    wxTreeItemId rootItem = tree->GetRootItem();
    EXPECT_EQ(tree->GetItemText(rootItem), "Root");
    OdTreeItemData* rootData = tree->GetItemDataOf(rootItem);
    EXPECT_EQ(rootData->path, root);
    EXPECT_EQ(rootData->name, root);
    EXPECT_TRUE(rootData->isFolder);
    EXPECT_EQ(tree->GetName(), "treeCtrl");
    EXPECT_EQ(tree->GetId(), 1000);
    EXPECT_EQ(notebook->GetPanel(0)->GetPathLine()->GetValue(), root);

    // Folders first, then B, Z, a; skip.xyz is not a registered extension.
    EXPECT_EQ(ChildLabels(tree, rootItem), (std::vector<wxString>{"folderA", "B.txt", "Z.txt", "a.txt"}));

    wxTreeItemId level2 = FindItem(tree, root + "/folderA/level2");
    wxTreeItemId level3 = FindItem(tree, root + "/folderA/level2/level3");
    ASSERT_TRUE(level2.IsOk());
    ASSERT_TRUE(level3.IsOk());
    EXPECT_EQ(ChildLabels(tree, level2), (std::vector<wxString>{"level3", "f2.txt"}));
    // The third level is listed but its contents are not: no expand button yet.
    EXPECT_FALSE(tree->GetItemDataOf(level3)->listed);
    EXPECT_FALSE(tree->ItemHasChildren(level3));
    EXPECT_FALSE(FindItem(tree, root + "/folderA/level2/level3/f3.txt").IsOk());

    // Expanding its parent reads it, three levels ahead again.
    tree->Expand(FindItem(tree, root + "/folderA"));
    tree->Expand(level2);
    EXPECT_TRUE(tree->GetItemDataOf(level3)->listed);
    EXPECT_TRUE(tree->ItemHasChildren(level3));
    EXPECT_EQ(ChildLabels(tree, level3), (std::vector<wxString>{"level4", "f3.txt"}));
    EXPECT_TRUE(FindItem(tree, root + "/folderA/level2/level3/level4/f4.txt").IsOk());

    // Icons: folders 0 (1 when expanded), text files 2.
    EXPECT_EQ(tree->GetItemImage(level2), IconFolder);
    EXPECT_EQ(tree->GetItemImage(level2, wxTreeItemIcon_Expanded), IconFolderOpen);
    EXPECT_EQ(tree->GetItemImage(FindItem(tree, root + "/a.txt")), IconText);
    wxImageList* icons = tree->GetImageList();
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->GetImageCount(), IconCount);
    int w = 0, h = 0;
    icons->GetSize(0, w, h);
    EXPECT_EQ(wxSize(w, h), wxSize(16, 16));
}

TEST_F(TreeTest, RegisteringAnExtensionAndRebuildingListsIt)
{
    OdTreeCtrl* tree = Build();
    EXPECT_FALSE(FindItem(tree, root + "/skip.xyz").IsOk());
    settings->file_ext.Add("xyz");
    notebook->BuildPages(0);
    tree = notebook->GetPanel(0)->GetTree();
    EXPECT_TRUE(FindItem(tree, root + "/skip.xyz").IsOk());
    EXPECT_EQ(ChildLabels(tree, tree->GetRootItem()), (std::vector<wxString>{"folderA", "B.txt", "Z.txt", "a.txt", "skip.xyz"}));
}

TEST_F(TreeTest, CollapsingTheRootIsRefused)
{
    OdTreeCtrl* tree = Build();
    wxTreeItemId rootItem = tree->GetRootItem();
    tree->Expand(rootItem);
    tree->Collapse(rootItem);
    EXPECT_TRUE(tree->IsExpanded(rootItem));
    wxTreeItemId folder = FindItem(tree, root + "/folderA");
    tree->Expand(folder);
    tree->Collapse(folder);
    EXPECT_FALSE(tree->IsExpanded(folder));
}

TEST_F(TreeTest, RelativeRootsResolveAgainstTheWorkingFolder)
{
    wxString previous = wxGetCwd();
    MakeFolder(dir.File("work"));
    wxSetWorkingDirectory(dir.File("work"));
    MakeFolder(dir.File("work/notes"));
    settings->ClearRoots();
    settings->AddRoot("here", "./notes");
    settings->AddRoot("beside", "../notes");
    Build();
    wxSetWorkingDirectory(previous);
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(notebook->GetPanel(0)->GetPathLine()->GetValue(), dir.File("work/notes"));
    EXPECT_EQ(notebook->GetPanel(1)->GetPathLine()->GetValue(), root);
    EXPECT_EQ(notebook->GetPageText(0), "here");
    EXPECT_EQ(notebook->GetPageText(1), "beside");
}

TEST_F(TreeTest, MissingRootAsksUntilAChoiceSucceeds)
{
    wxString previous = wxGetCwd();
    wxSetWorkingDirectory(dir.Path());
    settings->ClearRoots();
    settings->AddRoot("gone", "./gone");
    wxString gone = dir.File("gone");
    auto checkText = [&](OdMissingRootDlg* dlg) {
        EXPECT_TRUE(LabelsOf(dlg).Contains(gone)) << LabelsOf(dlg);
        EXPECT_TRUE(LabelsOf(dlg).Contains(OdMsg(6)));
        EXPECT_EQ(dlg->GetTitle(), "Ondrel Dialog");
    };
    // Retry while the folder is missing shows the dialog again; "Make the current folder the root." ends.
    wxTEST_DIALOG(Build(), AnswerMissingRoot(OdMissingRootDlg::Retry, checkText),
                  AnswerMissingRoot(OdMissingRootDlg::UseCurrentFolder, checkText));
    EXPECT_EQ(notebook->GetPanel(0)->GetPathLine()->GetValue(), dir.Path());

    // Retry after the folder appeared goes on with it.
    frame->Destroy();
    frame = nullptr;
    wxTEST_DIALOG(Build(), AnswerMissingRoot(OdMissingRootDlg::Retry, [&](OdMissingRootDlg*) { MakeFolder(gone); }));
    wxSetWorkingDirectory(previous);
    EXPECT_EQ(notebook->GetPanel(0)->GetPathLine()->GetValue(), gone);
}

// Shown for real, the question has every choice on screen at its full size, under the text and one
// under the other.
TEST(MissingRootDialog, ShowsEveryChoiceWhole)
{
    OdMissingRootDlg dialog(nullptr, "/home/someone/notes/that/went/away");
    dialog.Show();
    WaitShown(&dialog);
    const wxRect client(dialog.GetClientSize());
    int below = 0;
    for (int choice = 0; choice < OdMissingRootDlg::ChoiceCount; ++choice) {
        SCOPED_TRACE(choice);
        wxRadioButton* button = dialog.GetChoiceButton(static_cast<OdMissingRootDlg::Choice>(choice));
        EXPECT_EQ(button->GetLabel(), OdMsg(7 + choice));
        EXPECT_TRUE(button->IsShownOnScreen());
        const wxRect rect = button->GetRect();
        EXPECT_TRUE(client.Contains(rect)) << "cut off";
        EXPECT_GE(rect.height, button->GetBestSize().y);
        EXPECT_GE(rect.width, button->GetBestSize().x);
        EXPECT_GT(rect.y, below) << "overlaps what is above it";
        below = rect.GetBottom();
    }
    EXPECT_EQ(dialog.GetChoice(), OdMissingRootDlg::Retry);
    dialog.Hide();
}

TEST_F(TreeTest, SelectingAFileDeletedOutsideRemovesItAndSelectsItsFolder)
{
    OdTreeCtrl* tree = Build();
    WaitShown(frame);
    wxTreeItemId folder = FindItem(tree, root + "/folderA");
    tree->Expand(tree->GetRootItem());
    tree->Expand(folder);
    wxTreeItemId file = FindItem(tree, root + "/folderA/f1.txt");
    ASSERT_TRUE(file.IsOk());
    wxRemoveFile(root + "/folderA/f1.txt");
    wxTEST_DIALOG(
        {
            ClickItem(tree, file);
            testutil::YieldUntil([&] { return !FindItem(tree, root + "/folderA/f1.txt").IsOk(); });
        },
        ExpectMessage(106));
    EXPECT_FALSE(FindItem(tree, root + "/folderA/f1.txt").IsOk());
    ASSERT_TRUE(testutil::YieldUntil([&] { return tree->GetCurrentItem() == folder; }));
    EXPECT_TRUE(tree->IsSelected(folder));
    wxArrayTreeItemIds selected;
    EXPECT_EQ(tree->GetSelections(selected), 1u);
    EXPECT_EQ(notebook->GetPanel(0)->GetPathLine()->GetValue(), root + "/folderA");

    // A folder that vanished: message 107, removed, its parent selected.
    wxTreeItemId level2 = FindItem(tree, root + "/folderA/level2");
    wxFileName::Rmdir(root + "/folderA/level2", wxPATH_RMDIR_RECURSIVE);
    wxTEST_DIALOG(tree->SelectOnly(level2, true, true), ExpectMessage(107));
    EXPECT_FALSE(FindItem(tree, root + "/folderA/level2").IsOk());
    EXPECT_EQ(tree->GetCurrentItem(), folder);
}

TEST_F(TreeTest, RestoresExpandedFoldersAndTheOpenFile)
{
    settings->extend_dir = Strings({root, root + "/folderA", root + "/gone", root + "/folderA/level2"});
    settings->last_edited = Strings({root + "/folderA/level2/f2.txt"});
    OdTreeCtrl* tree = Build();
    notebook->RestoreAll();
    EXPECT_TRUE(tree->IsExpanded(tree->GetRootItem()));
    EXPECT_TRUE(tree->IsExpanded(FindItem(tree, root + "/folderA")));
    EXPECT_TRUE(tree->IsExpanded(FindItem(tree, root + "/folderA/level2")));
    EXPECT_TRUE(tree->GetItemDataOf(FindItem(tree, root + "/folderA/level2/level3"))->listed);
    wxTreeItemId f2 = FindItem(tree, root + "/folderA/level2/f2.txt");
    EXPECT_EQ(tree->GetCurrentItem(), f2);
    OdPanel* page = notebook->GetPanel(0);
    EXPECT_EQ(page->GetOpenItem(), tree->GetItemDataOf(f2));
    EXPECT_EQ(page->GetPathLine()->GetValue(), root + "/folderA/level2/f2.txt");
    EXPECT_EQ(page->GetCurrentEditor()->GetText(), "folderA/level2/f2.txt\n");

    // Collected back the same way, without the folder that no longer exists.
    wxArrayString expanded, lastEdited;
    notebook->CollectState(expanded, lastEdited);
    EXPECT_EQ(Vector(expanded), (std::vector<wxString>{root, root + "/folderA", root + "/folderA/level2"}));
    EXPECT_EQ(Vector(lastEdited), (std::vector<wxString>{root + "/folderA/level2/f2.txt"}));
}

TEST_F(TreeTest, UpdateReadsTheFolderAgainAndReopensTheFile)
{
    OdTreeCtrl* tree = Build();
    wxTreeItemId folder = FindItem(tree, root + "/folderA");
    tree->SelectOnly(folder, true, true);
    testutil::WriteBytes(root + "/folderA/new.txt", "new\n");
    notebook->ExecuteCommand(CMD_UPDATE);
    EXPECT_TRUE(FindItem(tree, root + "/folderA/new.txt").IsOk());
    EXPECT_EQ(ChildLabels(tree, folder), (std::vector<wxString>{"level2", "f1.txt", "new.txt"}));

    wxTreeItemId file = FindItem(tree, root + "/folderA/new.txt");
    tree->SelectOnly(file, true, true);
    OdPanel* page = notebook->GetPanel(0);
    EXPECT_EQ(page->GetCurrentEditor()->GetText(), "new\n");
    testutil::WriteBytes(root + "/folderA/new.txt", "changed outside\n");
    notebook->ExecuteCommand(CMD_UPDATE);
    EXPECT_EQ(page->GetCurrentEditor()->GetText(), "changed outside\n");
}

TEST_F(TreeTest, CurrentItemNeedsASelectionAndSelectOnlyFollowsItsFlags)
{
    OdTreeCtrl* tree = Build();
    EXPECT_FALSE(tree->GetCurrentItem().IsOk());
    wxTreeItemId b = FindItem(tree, root + "/B.txt");
    wxTreeItemId z = FindItem(tree, root + "/Z.txt");
    tree->SelectOnly(b, true, true);
    EXPECT_EQ(tree->GetCurrentItem(), b);
    tree->SelectOnly(z, true, false);   // others stay selected
    wxArrayTreeItemIds selected;
    EXPECT_EQ(tree->GetSelections(selected), 2u);
    EXPECT_EQ(tree->GetCurrentItem(), z);
    tree->SelectOnly(z, false, true);   // the caret stays, nothing is selected
    EXPECT_EQ(tree->GetSelections(selected), 0u);
    EXPECT_FALSE(tree->GetCurrentItem().IsOk());
    EXPECT_EQ(tree->GetFocusedItem(), z);
}

TEST_F(TreeTest, RenameOpenedItemResortsAndRelabels)
{
    OdTreeCtrl* tree = Build();
    wxTreeItemId a = FindItem(tree, root + "/a.txt");
    tree->SelectOnly(a, true, true);
    wxRenameFile(root + "/a.txt", root + "/A0.txt");
    tree->RenameOpenedItem(a, nullptr, root + "/A0.txt", "A0.txt");
    EXPECT_EQ(ChildLabels(tree, tree->GetRootItem()), (std::vector<wxString>{"folderA", "A0.txt", "B.txt", "Z.txt"}));
    EXPECT_EQ(notebook->GetPanel(0)->GetPathLine()->GetValue(), root + "/A0.txt");
    EXPECT_EQ(tree->GetItemDataOf(a)->name, "A0.txt");

    // A renamed folder is read again under its new path.
    wxTreeItemId folder = FindItem(tree, root + "/folderA");
    wxRenameFile(root + "/folderA", root + "/folderB");
    tree->RenameOpenedItem(folder, nullptr, root + "/folderB", "folderB");
    EXPECT_TRUE(FindItem(tree, root + "/folderB/f1.txt").IsOk());
    EXPECT_FALSE(FindItem(tree, root + "/folderA/f1.txt").IsOk());
}

// A root whose folder went away while the program runs is never removed from its tree: opening it
// asks as at start. Retry once the folder is back opens it with the items it had (a refresh made in
// the meantime is made good), the current folder can take its place, leaving closes the window, and
// the root is never erased.
TEST_F(TreeTest, AVanishedRootStaysAndAsksForItsFolder)
{
    OdTreeCtrl* tree = Build();
    WaitShown(frame);
    OdPanel* page = notebook->GetPanel(0);
    const wxTreeItemId rootItem = tree->GetRootItem();
    tree->SelectOnly(FindItem(tree, root + "/a.txt"), true, true);
    const wxString away = dir.File("away");
    auto comeBack = [&](OdMissingRootDlg*) { ASSERT_TRUE(wxRenameFile(away, root)); };

    ASSERT_TRUE(wxRenameFile(root, away));
    wxTEST_DIALOG(
        {
            ClickItem(tree, rootItem);
            testutil::YieldUntil([&] { return page->GetPathLine()->GetValue() == root; });
        },
        AnswerMissingRoot(OdMissingRootDlg::Retry, comeBack));
    EXPECT_EQ(tree->GetRootItem(), rootItem);
    EXPECT_TRUE(FindItem(tree, root + "/a.txt").IsOk());
    EXPECT_EQ(tree->GetCurrentItem(), rootItem);

    // Update while the folder is gone: the question until it is back, then the root is read again.
    ASSERT_TRUE(wxRenameFile(root, away));
    wxTEST_DIALOG(notebook->ExecuteCommand(CMD_UPDATE), AnswerMissingRoot(OdMissingRootDlg::Retry),
                  AnswerMissingRoot(OdMissingRootDlg::Retry, comeBack));
    EXPECT_EQ(tree->GetRootItem(), rootItem);
    EXPECT_EQ(ChildLabels(tree, rootItem), (std::vector<wxString>{"folderA", "B.txt", "Z.txt", "a.txt"}));

    // Leaving asks the main window to close (its close sequence decides); the root stays.
    bool closeAsked = false;
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        closeAsked = true;
        event.Veto();
    });
    ASSERT_TRUE(wxRenameFile(root, away));
    wxTEST_DIALOG(notebook->ExecuteCommand(CMD_UPDATE), AnswerMissingRoot(OdMissingRootDlg::ExitProgram));
    EXPECT_TRUE(testutil::YieldUntil([&] { return closeAsked; }));
    EXPECT_EQ(tree->GetRootItem(), rootItem);

    // Erasing the root whose folder is gone: message 124, and it stays.
    ASSERT_TRUE(tree->IsSelected(rootItem));
    wxTEST_DIALOG(tree->FileOps().EraseSelected(), ExpectMessage(124));
    EXPECT_EQ(tree->GetRootItem(), rootItem);

    // The current folder takes the root's place.
    const wxString elsewhere = dir.File("elsewhere");
    MakeFolder(elsewhere);
    testutil::WriteBytes(elsewhere + "/x.txt", "x\n");
    const wxString previous = wxGetCwd();
    wxSetWorkingDirectory(elsewhere);
    wxTEST_DIALOG(notebook->ExecuteCommand(CMD_UPDATE), AnswerMissingRoot(OdMissingRootDlg::UseCurrentFolder));
    wxSetWorkingDirectory(previous);
    EXPECT_EQ(tree->GetRootItem(), rootItem);
    EXPECT_EQ(tree->GetItemDataOf(rootItem)->path, elsewhere);
    EXPECT_EQ(page->GetPathLine()->GetValue(), elsewhere);
    EXPECT_EQ(ChildLabels(tree, rootItem), std::vector<wxString>{"x.txt"});

    // A page built while the window is shown (after the options dialog) whose root is missing: leaving
    // goes through the close sequence too, never ends the program on the spot.
    closeAsked = false;
    settings->AddRoot("gone", dir.File("gone"));
    wxTEST_DIALOG(notebook->BuildPages(1), AnswerMissingRoot(OdMissingRootDlg::ExitProgram));
    EXPECT_TRUE(testutil::YieldUntil([&] { return closeAsked; }));
    EXPECT_EQ(notebook->GetPageCount(), 2u);
}
