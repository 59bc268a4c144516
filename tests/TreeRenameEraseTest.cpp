// What the tree says when it cannot rename, read or make an item, and the keys and clicks that lead
// there as a person uses them.
#include "FileAccessTestUtil.h"
#include "FileOpsTestUtil.h"
#include "RunningWindowManager.h"
#include "TestHarness.h"
#include "base/OdMenus.h"

#include <wx/log.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

#include <cerrno>

using namespace fileopstest;
using pagestest::ExpectMessageText;
using testutil::ReadBytes;
using testutil::YieldUntil;

namespace {

wxString RenameRefusal(const wxString& why) { return OdMsg(108) + "\n" + why; }

// Real input under a window manager, as on a user's desktop.
class TreeInputTest : public FileOpsTest {
protected:
    testutil::RunningWindowManager manager;

    void BuildActive()
    {
        ASSERT_TRUE(manager.IsRunning());
        Build();
        pagestest::WaitShown(frame);
        frame->Raise();
        ASSERT_TRUE(YieldUntil([&] { return frame->IsActive(); }, 5000));
        tree->Expand(tree->GetRootItem());
    }
};

}  // namespace

// A click on the label of the selected root makes the control try an in-place rename a moment later.
// Nothing of it may show: no box, no edit box, and the next click opens the item it hits.
TEST_F(TreeInputTest, AClickOnTheRootLabelThenOnAnotherItemRaisesNoBox)
{
    BuildActive();
    Select("");
    ASSERT_EQ(tree->GetCurrentItem(), tree->GetRootItem());
    bool editTried = false;
    tree->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, [&](wxTreeEvent& event) {
        editTried = editTried || event.GetItem() == tree->GetRootItem();
        event.Skip();
    });
    // Any box shown meanwhile fails the test (no dialog is expected).
    pagestest::ClickItem(tree, tree->GetRootItem());
    ASSERT_TRUE(YieldUntil([&] { return editTried; }, 5000)) << "the control's own rename never started";
    EXPECT_FALSE(tree->GetEditControl());
    pagestest::ClickItem(tree, Item("b.txt"));
    EXPECT_TRUE(YieldUntil([&] { return tree->GetCurrentItem() == Item("b.txt") && Shown() == root + "/b.txt"; }));
    EXPECT_FALSE(tree->GetEditControl());
    EXPECT_TRUE(wxDirExists(root));
}

// Delete on a selected item erases it as the menu's erase does, after its question; in a label being
// edited it deletes text instead.
TEST_F(TreeInputTest, TheDeleteKeyErasesTheSelectedItemButNotWhileALabelIsEdited)
{
    BuildActive();
    // Every erase command that reaches the tree's road, whatever sent it.
    int erases = 0;
    tree->Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
        erases += event.GetId() == CMD_ERASE;
        event.Skip();
    });
    pagestest::ClickItem(tree, Item("b.txt"));
    ASSERT_TRUE(YieldUntil([&] { return tree->GetCurrentItem() == Item("b.txt") && tree->HasFocus(); }));
    wxUIActionSimulator sim;
    wxTEST_DIALOG(
        {
            sim.Char(WXK_DELETE);
            YieldUntil([&] { return !Item("b.txt").IsOk(); });
        },
        ExpectEraseQuestion({{"b.txt", false}}, wxID_YES));
    EXPECT_FALSE(wxFileExists(root + "/b.txt"));
    EXPECT_TRUE(wxFileExists(trash->folder + "/b.txt"));
    EXPECT_FALSE(Item("b.txt").IsOk());

    // No: nothing goes.
    pagestest::ClickItem(tree, Item("a.txt"));
    ASSERT_TRUE(YieldUntil([&] { return tree->GetCurrentItem() == Item("a.txt") && tree->HasFocus(); }));
    wxTEST_DIALOG(
        {
            sim.Char(WXK_DELETE);
            YieldUntil([&] { return erases == 2; });
        },
        ExpectEraseQuestion({{"a.txt", false}}, wxID_NO));
    EXPECT_TRUE(wxFileExists(root + "/a.txt"));

    // Editing a label: the key edits the label's text; no question, nothing erased.
    Command(CMD_RENAME);
    wxTextCtrl* label = tree->GetEditControl();
    ASSERT_TRUE(label);
    ASSERT_TRUE(YieldUntil([&] { return label->HasFocus(); }));
    sim.Char(WXK_HOME);
    sim.Char(WXK_DELETE);
    EXPECT_TRUE(YieldUntil([&] { return label->GetValue() == ".txt"; })) << label->GetValue();
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(YieldUntil([&] { return !tree->GetEditControl(); }));
    EXPECT_EQ(erases, 2);
    EXPECT_EQ(ReadBytes(root + "/a.txt"), "a.txt\n");
    EXPECT_EQ(tree->GetItemText(Item("a.txt")), "a.txt");
}

// Every refused rename says why; an empty or unchanged name is no rename at all and says nothing.
TEST_F(FileOpsTest, ARefusedRenameSaysWhy)
{
    Build();
    Select("a.txt");
    struct Case {
        const char* item;
        const char* label;
        wxString message;   // "" when no box may show
        bool renamed;
    } cases[] = {
        {"a.txt", "", "", false},
        {"a.txt", "a.txt", "", true},
        {"a.txt", "plain", RenameRefusal(wxString::Format(OdMsg(325), "txt")), false},
        {"a.txt", "a.doc", RenameRefusal(wxString::Format(OdMsg(326), "doc", ".txt, .rtf")), false},
        {"a.txt", "b.txt", RenameRefusal(OdMsg(324)), false},
        {"sub", "a.txt", RenameRefusal(OdMsg(324)), false},
        {"a.txt", "a.txt.", RenameRefusal(OdMsg(327)), false},
        {"a.txt", "../a.txt", RenameRefusal(OdMsg(327)), false},
        {"sub", "folder", "", true},
    };
    for (const Case& c : cases) {
        const wxTreeItemId item = Item(c.item);
        ASSERT_TRUE(item.IsOk()) << c.item;
        bool renamed = false;
        if (c.message.empty())
            renamed = tree->FileOps().RenameItem(item, c.label);
        else
            wxTEST_DIALOG(renamed = tree->FileOps().RenameItem(item, c.label), ExpectMessageText(c.message));
        EXPECT_EQ(renamed, c.renamed) << c.item << " -> " << c.label;
    }
    EXPECT_EQ(ReadBytes(root + "/a.txt"), "a.txt\n");
    EXPECT_EQ(ReadBytes(root + "/b.txt"), "b.txt\n");
    EXPECT_TRUE(wxFileExists(root + "/folder/c.txt"));

    // A new text without a file has no name to change yet: the command says so.
    settings->new_text_auto_name = true;
    tree->FileOps().NewTextFile();
    ASSERT_TRUE(tree->GetItemDataOf(tree->GetCurrentItem())->path.empty());
    wxTEST_DIALOG(Command(CMD_RENAME), ExpectMessageText(RenameRefusal(OdMsg(330))));
    EXPECT_FALSE(tree->GetEditControl());
}

// A folder this user may not read is not shown as an empty one: its label is greyed and opening it
// says it cannot be read. A new text there fails for the folder, which no other name mends: the
// name is not asked for again.
TEST_F(FileOpsTest, AFolderThatCannotBeReadSaysSoAndTakesNoNewText)
{
    const wxString locked = root + "/sub";
    ASSERT_EQ(chmod(locked.fn_str(), 0), 0);
    // Run as root, permission bits count only without root's overrides.
    testutil::NoFileAccessOverride noOverride;
    ASSERT_TRUE(noOverride.Holds());
    Build();
    const wxTreeItemId item = Item("sub");
    ASSERT_TRUE(item.IsOk());
    EXPECT_EQ(tree->GetItemDataOf(item)->unreadable, wxSysErrorMsgStr(EACCES));
    EXPECT_EQ(tree->GetItemTextColour(item), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    EXPECT_EQ(tree->GetItemTextColour(Item("a.txt")), tree->GetItemTextColour(tree->GetRootItem()));

    Select("sub");
    auto status = [&](int field) { return frame->GetStatusBar()->GetStatusText(field); };
    EXPECT_TRUE(YieldUntil([&] { return status(1) == OdMsg(321); })) << status(1);
    EXPECT_EQ(status(0), wxString::Format(OdMsg(320), wxSysErrorMsgStr(EACCES)));

    wxTEST_DIALOG(tree->FileOps().NewTextFile(), ExpectProposal(Today(), "note.txt"),
                  ExpectMessageText(OdMsg(121) + "\n" + wxString::Format(OdMsg(322), wxSysErrorMsgStr(EACCES)) + "\n"
                                    + locked));
    EXPECT_FALSE(wxFileExists(locked + "/note.txt"));

    // Another item: the words about that folder go.
    Select("a.txt");
    EXPECT_TRUE(YieldUntil([&] { return status(0) != wxString::Format(OdMsg(320), wxSysErrorMsgStr(EACCES)); }));
    EXPECT_EQ(status(1), OdMsg(1));
    chmod(locked.fn_str(), 0755);
}
