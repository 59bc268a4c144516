#include "ChildProcess.h"
#include "FileOpsTestUtil.h"
#include "TestHarness.h"
#include "base/OdMenus.h"
#include "pages/OdI_DirCtrl.h"
#include "pages/OdInterFace_Edit.h"
#include "pages/OdFindListCtrl.h"
#include "pages/OdFindTextDlg.h"
#include "platform/OdFileTransfer.h"
#include "platform/OdSafeWrite.h"
#include "tree/OdTreeItemData.h"

#include <wx/dataobj.h>
#include <wx/dir.h>
#include <wx/dnd.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace fileopstest;
using pagestest::ChildLabels;
using pagestest::ExpectMessage;
using testutil::ReadBytes;
using testutil::WriteBytes;

namespace {

bool OwnerWritable(const wxString& path)
{
    struct stat st;
    return stat(path.fn_str(), &st) == 0 && (st.st_mode & S_IWUSR);
}

}  // namespace

TEST_F(FileOpsTest, NewTextProposesTheDateThenACounter)
{
    Build();
    Select("sub");
    wxTEST_DIALOG(tree->FileOps().NewTextFile(), ExpectProposal(Today(), Today()));
    EXPECT_EQ(ReadBytes(root + "/sub/" + Today()), "");
    EXPECT_EQ(Shown(), root + "/sub/" + Today()) << "the new file is opened";
    wxTEST_DIALOG(tree->FileOps().NewTextFile(), ExpectProposal(Today(1), Today(1)));
    EXPECT_TRUE(wxFileExists(root + "/sub/" + Today(1)));
    OdTreeItemData* data = tree->GetItemDataOf(Item("sub/" + Today(1)));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->origin, OriginNewText);
    // Sorted among the folder's children.
    EXPECT_EQ(ChildLabels(tree, Item("sub")), (std::vector<wxString>{"inner", Today(), Today(1), "c.txt"}));
}

TEST_F(FileOpsTest, NewTextNameIsMadeFitOrRefused)
{
    Build();
    Select("a.txt");   // a file: the text goes beside it
    // The missing extension is added and said on the status line, without a box to close.
    wxTEST_DIALOG(tree->FileOps().NewTextFile(), ExpectProposal(Today(), "a:b"));
    EXPECT_TRUE(wxFileExists(root + "/ab.txt"));
    EXPECT_EQ(Shown(), root + "/ab.txt");
    EXPECT_TRUE(testutil::YieldUntil(
        [&] { return frame->GetStatusBar()->GetStatusText(0) == wxString::Format(OdMsg(331), "ab.txt", "txt"); }))
        << frame->GetStatusBar()->GetStatusText(0);

    // An existing name: message 119, and the question comes again; cancelling ends it.
    WriteBytes(root + "/b.txt", "keep");
    wxTEST_DIALOG(tree->FileOps().NewTextFile(), ExpectProposal(Today(), "b.txt"), ExpectMessage(119),
                  ExpectProposal(Today(), "", false));
    EXPECT_EQ(ReadBytes(root + "/b.txt"), "keep");

    // No question at all with automatic names: a new unnamed text waits for its first save.
    settings->new_text_auto_name = true;
    tree->FileOps().NewTextFile();
    const wxTreeItemId current = tree->GetCurrentItem();
    ASSERT_TRUE(current.IsOk());
    EXPECT_EQ(tree->GetItemText(current), OdNoNameLabel);
    EXPECT_EQ(Shown(), root + "/" + OdNoNameLabel);
}

TEST_F(FileOpsTest, NewFolderRefusesExistingAndEscapingNames)
{
    Build();
    Select("");
    wxTEST_DIALOG(tree->FileOps().NewFolder(), ExpectProposal(Today(0, ""), "sub"), ExpectMessage(120),
                  ExpectProposal(Today(0, ""), "fresh"));
    EXPECT_TRUE(wxDirExists(root + "/fresh"));
    const wxTreeItemId fresh = Item("fresh");
    ASSERT_TRUE(fresh.IsOk());
    EXPECT_EQ(tree->GetItemDataOf(fresh)->origin, OriginNewFolder);
    EXPECT_EQ(tree->GetItemImage(fresh), IconFolder);

    Select("");
    wxTEST_DIALOG(tree->FileOps().NewFolder(), ExpectProposal(Today(0, ""), "../escaped"), ExpectMessage(122));
    EXPECT_FALSE(wxDirExists(dir.File("escaped")));
    Select("");
    wxTEST_DIALOG(tree->FileOps().NewFolder(), ExpectProposal(Today(0, ""), ""), ExpectMessage(120),
                  ExpectProposal(Today(0, ""), "", false));
}

TEST_F(FileOpsTest, EraseSendsItemsToTheTrashAndRefusesTheRoot)
{
    Build();
    Select("b.txt");
    AddToSelection("");
    AddToSelection("sub");
    AddToSelection("sub/c.txt");   // goes with its folder
    wxTEST_DIALOG(Command(CMD_ERASE), ExpectEraseQuestion({{"sub", true}, {"b.txt", false}}, wxID_YES),
                  ExpectMessage(124));
    EXPECT_FALSE(wxFileExists(root + "/b.txt"));
    EXPECT_FALSE(wxDirExists(root + "/sub"));
    EXPECT_EQ(ReadBytes(trash->folder + "/b.txt"), "b.txt\n");
    EXPECT_EQ(ReadBytes(trash->folder + "/sub/c.txt"), "sub/c.txt\n");
    EXPECT_EQ(trash->taken.size(), 2u) << "the folder went whole, its selected child with it";
    EXPECT_FALSE(Item("b.txt").IsOk());
    EXPECT_FALSE(Item("sub").IsOk());
    EXPECT_TRUE(Item("a.txt").IsOk());
    EXPECT_TRUE(wxDirExists(root));
    // The erased document is no longer open: its folder is shown, and nothing writes it back, not
    // even a text left in the text editor that counts as edited.
    EXPECT_EQ(Shown(), root);
    page->GetEditors().Get(0)->SetText("stale text of the erased note\n");
    page->GetEditors().Get(0)->MarkModified();
    EXPECT_EQ(page->SaveDocument(true), OdSaveOutcome::Unchanged);
    EXPECT_FALSE(wxFileExists(root + "/b.txt"));

    // Answering No erases nothing.
    Select("a.txt");
    wxTEST_DIALOG(Command(CMD_ERASE), ExpectEraseQuestion({{"a.txt", false}}, wxID_NO));
    EXPECT_TRUE(wxFileExists(root + "/a.txt"));

    // The root alone: nothing to ask, it is never erased.
    Select("");
    wxTEST_DIALOG(Command(CMD_ERASE), ExpectMessage(124));
    EXPECT_TRUE(wxFileExists(root + "/a.txt"));
}

// The path line and the folder pane show the parent after the folder they showed (or one above it)
// went to the trash, for a folder chosen in the tree and for one reached by a click on its row alike.
TEST_F(FileOpsTest, ErasingTheShownFolderShowsItsParent)
{
    Build();
    // The items the folder pane lists, by their paths.
    const auto paneRows = [&] {
        auto* folderPane = static_cast<OdI_DirCtrl*>(page->GetEditors().Get(page->GetEditors().GetCount() - 1));
        std::vector<wxString> rows;
        for (const wxTreeItemId item : folderPane->GetPane()->GetResults())
            rows.push_back(tree->GetItemDataOf(item)->path);
        EXPECT_EQ(folderPane->GetPane()->GetResultList()->GetItemCount(), static_cast<int>(rows.size()));
        return rows;
    };
    struct Case {
        const char* shown;    // the folder open on the page
        const char* erased;   // what goes to the trash
        bool folder;
        const char* after;    // the folder shown then
    };
    const Case cases[] = {
        {"sub/inner", "sub/inner", true, "sub"},
        {"sub/inner", "sub", true, ""},      // a folder above the shown one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.erased);
        pagestest::MakeFolder(root + "/sub/inner");
        testutil::WriteBytes(root + "/sub/c.txt", "c");
        tree->RefreshItem(tree->GetRootItem());
        tree->Expand(Item("sub"));
        pagestest::ClickItem(tree, Item(c.shown));
        ASSERT_TRUE(testutil::YieldUntil([&] { return Shown() == root + "/" + c.shown; }));
        // Erased through the context menu of its row, which leaves the selection as it is.
        wxTEST_DIALOG(tree->RunContextCommand(Item(c.erased), CMD_ERASE),
                      ExpectEraseQuestion({{wxString(c.erased).AfterLast('/'), c.folder}}, wxID_YES));
        EXPECT_FALSE(wxDirExists(root + "/" + c.erased));
        const wxString parent = wxString(c.after).empty() ? root : root + "/" + c.after;
        EXPECT_EQ(Shown(), parent);
        EXPECT_EQ(tree->GetCurrentItem(), Item(c.after));
        wxArrayTreeItemIds selected;
        EXPECT_EQ(tree->GetSelections(selected), 1u);
        std::vector<wxString> expectedRows;
        for (const wxString& label : pagestest::ChildLabels(tree, Item(c.after)))
            expectedRows.push_back(parent + "/" + label);
        EXPECT_EQ(paneRows(), expectedRows) << "the folder pane lists the parent's contents";
    }
}

TEST_F(FileOpsTest, AnItemTheTrashRefusesStaysAndIsNamed)
{
    Build();
    trash->refuse = {root + "/a.txt"};
    Select("a.txt");
    AddToSelection("b.txt");
    wxTEST_DIALOG(Command(CMD_ERASE), ExpectEraseQuestion({{"a.txt", false}, {"b.txt", false}}, wxID_YES),
                  ExpectMessageStarting(104, root + "/a.txt"));
    EXPECT_EQ(ReadBytes(root + "/a.txt"), "a.txt\n") << "never deleted when the trash cannot take it";
    EXPECT_TRUE(Item("a.txt").IsOk());
    EXPECT_FALSE(wxFileExists(root + "/b.txt"));
    EXPECT_FALSE(Item("b.txt").IsOk());
}

TEST_F(FileOpsTest, RenameByLabelEditing)
{
    Build();
    Select("a.txt");
    const wxTreeItemId a = Item("a.txt");
    auto editTo = [&](const wxTreeItemId& item, const wxString& label) {
        tree->EditLabel(item);
        ASSERT_TRUE(tree->GetEditControl());
        tree->GetEditControl()->SetValue(label);
        tree->EndEditLabel(item);
        for (int i = 0; i < 5; ++i)
            wxYield();
    };
    wxTEST_DIALOG(editTo(a, "a.doc"), ExpectMessage(108));
    EXPECT_TRUE(wxFileExists(root + "/a.txt"));
    EXPECT_EQ(tree->GetItemText(a), "a.txt");

    // Never over an existing note.
    wxTEST_DIALOG(editTo(a, "b.txt"), ExpectMessage(108));
    EXPECT_EQ(ReadBytes(root + "/b.txt"), "b.txt\n");
    EXPECT_EQ(ReadBytes(root + "/a.txt"), "a.txt\n");

    editTo(a, "renamed.txt");
    EXPECT_EQ(ReadBytes(root + "/renamed.txt"), "a.txt\n");
    EXPECT_EQ(tree->GetItemText(a), "renamed.txt");
    EXPECT_EQ(tree->GetItemDataOf(a)->path, root + "/renamed.txt");
    EXPECT_EQ(Shown(), root + "/renamed.txt") << "the open document follows";

    // The root keeps its name: an edit the control starts on it by itself is refused without a word,
    // the rename command says why.
    tree->EditLabel(tree->GetRootItem());
    EXPECT_FALSE(tree->GetEditControl());
    Select("");
    wxTEST_DIALOG(Command(CMD_RENAME), pagestest::ExpectMessageText(OdMsg(108) + "\n" + OdMsg(329)));
    EXPECT_FALSE(tree->GetEditControl());
}

TEST_F(FileOpsTest, ReadOnlyFilesKeepTheirExtension)
{
    Build();
    chmod((root + "/b.txt").fn_str(), 0444);
    const wxTreeItemId b = Item("b.txt");
    wxTEST_DIALOG(EXPECT_FALSE(tree->FileOps().RenameItem(b, "b.rtf")),
                  pagestest::ExpectMessageText(OdMsg(108) + "\n" + OdMsg(328)));
    EXPECT_TRUE(wxFileExists(root + "/b.txt"));
    EXPECT_TRUE(tree->FileOps().RenameItem(b, "c.txt"));
    EXPECT_TRUE(wxFileExists(root + "/c.txt"));
    EXPECT_FALSE(OwnerWritable(root + "/c.txt"));
}

TEST_F(FileOpsTest, RenamedFolderTakesItsChildrenAndTheOpenDocumentAlong)
{
    Build();
    tree->Expand(Item("sub"));
    Select("sub/c.txt");
    OdInterFace_Edit* editor = page->GetCurrentEditor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(tree->FileOps().RenameItem(Item("sub"), "moved"));
    EXPECT_TRUE(wxDirExists(root + "/moved/inner"));
    EXPECT_FALSE(wxDirExists(root + "/sub"));
    EXPECT_TRUE(Item("moved/c.txt").IsOk());
    EXPECT_TRUE(Item("moved/inner/d.txt").IsOk());
    EXPECT_FALSE(Item("sub/c.txt").IsOk());
    EXPECT_EQ(Shown(), root + "/moved/c.txt");

    // The next save of the document goes to its new place, never back to the old one.
    page->GetCurrentEditor()->SetText("edited after the move\n");
    ASSERT_EQ(page->SaveDocument(true), OdSaveOutcome::Saved);
    EXPECT_NE(ReadBytes(root + "/moved/c.txt").find("edited after the move"), std::string::npos);
    EXPECT_FALSE(wxDirExists(root + "/sub"));
}

TEST_F(FileOpsTest, ReadOnlyAndWritableReachIntoFolders)
{
    Build();
    Select("sub");
    tree->Expand(Item("sub"));
    AddToSelection("sub/c.txt");   // the last one chosen is the open document
    Command(CMD_READ_ONLY);
    for (const char* path : {"sub", "sub/c.txt", "sub/inner", "sub/inner/d.txt"})
        EXPECT_FALSE(OwnerWritable(root + "/" + path)) << path;
    EXPECT_TRUE(OwnerWritable(root + "/a.txt"));
    EXPECT_EQ(tree->GetItemImage(Item("sub/c.txt")), IconTextReadOnly);
    OdInterFace_Edit* editor = page->GetCurrentEditor();
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->IsEditable());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), OdMsg(79));
    // Whatever the editor held, the read-only note is not saved over (also as root).
    EXPECT_FALSE(OdSafeWriteFile(root + "/sub/c.txt", std::string("over")).Ok());
    EXPECT_EQ(ReadBytes(root + "/sub/c.txt"), "sub/c.txt\n");

    Command(CMD_WRITABLE);
    for (const char* path : {"sub", "sub/c.txt", "sub/inner", "sub/inner/d.txt"})
        EXPECT_TRUE(OwnerWritable(root + "/" + path)) << path;
    EXPECT_EQ(tree->GetItemImage(Item("sub/c.txt")), IconText);
    EXPECT_TRUE(editor->IsEditable());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), OdMsg(1));
}

TEST_F(FileOpsTest, CtrlDragCopiesUnderFreeNames)
{
    Build();
    const wxTreeItemId a = Item("a.txt");
    tree->FileOps().MoveByDrag({a}, tree->GetRootItem(), true);
    EXPECT_EQ(ReadBytes(root + "/a_#0.txt"), "a.txt\n");
    tree->FileOps().MoveByDrag({Item("a.txt")}, Item("b.txt"), true);   // onto a file: its folder
    EXPECT_EQ(ReadBytes(root + "/a_#1.txt"), "a.txt\n");
    EXPECT_TRUE(Item("a_#0.txt").IsOk());
    EXPECT_TRUE(Item("a_#1.txt").IsOk());
    EXPECT_EQ(ReadBytes(root + "/a.txt"), "a.txt\n");

    // A folder copied into a folder that already holds its name.
    tree->FileOps().MoveByDrag({Item("sub")}, Item("sub"), true);   // onto itself: nothing
    tree->FileOps().MoveByDrag({Item("sub/inner")}, Item("sub"), true);
    EXPECT_EQ(ReadBytes(root + "/sub/inner_#0/d.txt"), "sub/inner/d.txt\n");
}

TEST_F(FileOpsTest, DraggingMovesWithoutEverReplacing)
{
    Build();
    // Onto its own folder: nothing changes.
    tree->FileOps().MoveByDrag({Item("a.txt")}, tree->GetRootItem(), false);
    EXPECT_TRUE(wxFileExists(root + "/a.txt"));
    EXPECT_TRUE(Item("a.txt").IsOk());

    // Files and folders together: message 101, nothing moves.
    wxTEST_DIALOG(tree->FileOps().MoveByDrag({Item("a.txt"), Item("sub/inner")}, Item("sub"), false),
                  ExpectMessage(101));
    EXPECT_TRUE(wxFileExists(root + "/a.txt"));

    // A name already in the target: message 103, the whole drag is abandoned.
    WriteBytes(root + "/sub/b.txt", "theirs");
    tree->RefreshItem(Item("sub"));
    wxTEST_DIALOG(tree->FileOps().MoveByDrag({Item("a.txt"), Item("b.txt")}, Item("sub"), false),
                  ExpectMessage(103));
    EXPECT_TRUE(wxFileExists(root + "/a.txt"));
    EXPECT_EQ(ReadBytes(root + "/sub/b.txt"), "theirs");

    // The open document moves and stays open at its new place.
    Select("a.txt");
    tree->FileOps().MoveByDrag({Item("a.txt")}, Item("sub/c.txt"), false);
    EXPECT_EQ(ReadBytes(root + "/sub/a.txt"), "a.txt\n");
    EXPECT_FALSE(wxFileExists(root + "/a.txt"));
    EXPECT_TRUE(Item("sub/a.txt").IsOk());
    EXPECT_FALSE(Item("a.txt").IsOk());
    EXPECT_EQ(Shown(), root + "/sub/a.txt");
    page->GetCurrentEditor()->SetText("after the move\n");
    ASSERT_EQ(page->SaveDocument(true), OdSaveOutcome::Saved);
    EXPECT_NE(ReadBytes(root + "/sub/a.txt").find("after the move"), std::string::npos);
    EXPECT_FALSE(wxFileExists(root + "/a.txt")) << "nothing is written back to the old place";

    // A folder into itself fails and stays.
    wxTEST_DIALOG(tree->FileOps().MoveByDrag({Item("sub")}, Item("sub/inner"), false), ExpectMessage(104));
    EXPECT_TRUE(wxDirExists(root + "/sub/inner"));
}

TEST_F(FileOpsTest, FilesDroppedFromAFileManagerMoveIn)
{
    Build();
    const wxString desk = dir.File("desk");
    pagestest::MakeFolder(desk);
    WriteBytes(desk + "/new.txt", "new");
    WriteBytes(desk + "/photo.jpg", "jpg");
    WriteBytes(desk + "/a.txt", "other a");
    const wxArrayString dropped =
        pagestest::Strings({desk + "/new.txt", desk + "/photo.jpg", desk + "/gone.txt", desk + "/a.txt"});
    wxTEST_DIALOG(tree->FileOps().DropFilesOn(Item("b.txt"), dropped), ExpectMessage(106), ExpectMessage(104),
                  ExpectMessage(116));
    EXPECT_EQ(ReadBytes(root + "/new.txt"), "new");
    EXPECT_FALSE(wxFileExists(desk + "/new.txt"));
    EXPECT_EQ(ReadBytes(desk + "/photo.jpg"), "jpg");
    EXPECT_EQ(ReadBytes(root + "/a.txt"), "a.txt\n") << "a drop never replaces a note";
    EXPECT_EQ(ReadBytes(desk + "/a.txt"), "other a");
    EXPECT_TRUE(Item("new.txt").IsOk());
    EXPECT_TRUE(tree->IsExpanded(tree->GetRootItem()));
    EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), OdMsg(5)) << "the root keeps its label";

    // At a point of the tree: the item under it decides the folder.
    WriteBytes(desk + "/more.txt", "more");
    tree->EnsureVisible(Item("sub"));
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(Item("sub"), rect, true));
    tree->FileOps().DropFiles(rect.GetPosition() + wxPoint(2, 2), pagestest::Strings({desk + "/more.txt"}));
    EXPECT_EQ(ReadBytes(root + "/sub/more.txt"), "more");
}

TEST_F(FileOpsTest, ARenameToAnotherExtensionReopensTheOpenDocument)
{
    settings->SetFileExtText("txt,rtf,md");
    Build();
    Select("a.txt");
    page->GetCurrentEditor()->SetText("typed, not yet saved\n");
    ASSERT_TRUE(tree->FileOps().RenameItem(Item("a.txt"), "a.md"));
    EXPECT_FALSE(wxFileExists(root + "/a.txt"));
    // Saved before the rename, then opened at the new path and written there by its editor.
    EXPECT_NE(ReadBytes(root + "/a.md").find("typed, not yet saved"), std::string::npos);
    EXPECT_EQ(Shown(), root + "/a.md");
    EXPECT_FALSE(page->GetCurrentEditor()->HasChanges());

    // A file that is not open is only renamed; its icon follows its new kind.
    ASSERT_TRUE(tree->FileOps().RenameItem(Item("b.txt"), "b.rtf"));
    EXPECT_EQ(ReadBytes(root + "/b.rtf"), "b.txt\n");
    EXPECT_EQ(tree->GetItemImage(Item("b.rtf")), IconRtf);
    EXPECT_EQ(Shown(), root + "/a.md") << "the path line goes on showing the open document";
}

// A note held read-only shows less than its file holds: renamed to another kind, it is opened at its
// new name and its bytes stay as they were.
TEST_F(FileOpsTest, ARenameToAnotherKindNeverWritesAHeldNote)
{
    const std::string rtf = "{\\rtf1\\ansi before {\\pict\\pngblip\\picw1\\pich1 89504e470d0a1a0a}after\\par}";
    WriteBytes(root + "/held.rtf", rtf);
    Build();
    Select("held.rtf");
    ASSERT_FALSE(page->GetCurrentEditor()->IsEditable()) << "a picture holds the note read-only";
    ASSERT_TRUE(tree->FileOps().RenameItem(Item("held.rtf"), "held.txt"));
    EXPECT_EQ(ReadBytes(root + "/held.txt"), rtf);
    EXPECT_EQ(Shown(), root + "/held.txt");
}

// Where the user was in a note survives its moves: a rename keeps its item, a drag builds the item
// anew in the target folder; coming back to the note from another one finds the caret where it was.
TEST_F(FileOpsTest, TheCaretOfAMovedNoteComesBackAtItsNewPlace)
{
    Build();
    Select("a.txt");
    page->GetCurrentEditor()->SetCaretPos(3);
    ASSERT_TRUE(tree->FileOps().RenameItem(Item("a.txt"), "r.txt"));
    Select("b.txt");
    Select("r.txt");
    EXPECT_EQ(page->GetCurrentEditor()->GetCaretPos(), 3);

    page->GetCurrentEditor()->SetCaretPos(2);
    tree->FileOps().MoveByDrag({Item("r.txt")}, Item("sub"), false);
    ASSERT_EQ(page->GetDocumentPath(), root + "/sub/r.txt");
    EXPECT_EQ(page->GetCurrentEditor()->GetCaretPos(), 2) << "reopened at its new place where it was";
    Select("b.txt");
    Select("sub/r.txt");
    EXPECT_EQ(page->GetCurrentEditor()->GetCaretPos(), 2);

    // A note that went is forgotten: one made again under its name starts at the top.
    page->GetCurrentEditor()->SetCaretPos(4);
    Select("b.txt");
    Select("sub/r.txt");
    wxTEST_DIALOG(Command(CMD_ERASE), ExpectEraseQuestion({{"r.txt", false}}, wxID_YES));
    testutil::WriteBytes(root + "/sub/r.txt", "again\n");
    tree->RefreshItem(Item("sub"));
    Select("sub/r.txt");
    EXPECT_EQ(page->GetCurrentEditor()->GetCaretPos(), 0);
}

TEST_F(FileOpsTest, RenameCommandNeedsAnItem)
{
    Build();
    tree->UnselectAll();
    wxTEST_DIALOG(Command(CMD_RENAME), ExpectMessage(105));
}

// Through real input: a folder holding a note is clicked, Ctrl+D makes a folder in it, Ctrl+E erases.
// The new folder is the only selection, the question names it alone, and the note stays on disk.
TEST_F(FileOpsTest, EraseAfterNewFolderTakesOnlyTheNewFolder)
{
    Build();
    pagestest::WaitShown(frame);
    tree->Expand(tree->GetRootItem());
    pagestest::ClickItem(tree, Item("sub"));
    ASSERT_TRUE(testutil::YieldUntil([&] { return tree->GetCurrentItem() == Item("sub") && tree->HasFocus(); }));
    wxUIActionSimulator sim;
    wxTEST_DIALOG(
        {
            sim.Char('d', wxMOD_CONTROL);
            testutil::YieldUntil([&] { return Item("sub/fresh").IsOk(); });
        },
        ExpectProposal(Today(0, ""), "fresh"));
    ASSERT_TRUE(wxDirExists(root + "/sub/fresh"));
    wxArrayTreeItemIds selected;
    ASSERT_EQ(tree->GetSelections(selected), 1u);
    EXPECT_EQ(selected[0], Item("sub/fresh"));
    EXPECT_EQ(tree->GetCurrentItem(), Item("sub/fresh"));

    wxTEST_DIALOG(
        {
            sim.Char('e', wxMOD_CONTROL);
            testutil::YieldUntil([&] { return !Item("sub/fresh").IsOk(); });
        },
        ExpectEraseQuestion({{"fresh", true}}, wxID_YES));
    EXPECT_FALSE(wxDirExists(root + "/sub/fresh"));
    EXPECT_TRUE(wxDirExists(trash->folder + "/fresh"));
    EXPECT_EQ(ReadBytes(root + "/sub/c.txt"), "sub/c.txt\n");
    EXPECT_EQ(ReadBytes(root + "/sub/inner/d.txt"), "sub/inner/d.txt\n");
    EXPECT_TRUE(Item("sub").IsOk());
    EXPECT_TRUE(Item("sub/c.txt").IsOk());
}

// Read-only and writable go down the chosen folders but never through a symbolic link, which may lead
// out of the root; a link that is itself chosen changes what it points at, and only that.
TEST_F(FileOpsTest, ReadOnlyNeverFollowsLinksOnTheWayDown)
{
    const wxString outside = dir.File("outside");
    pagestest::MakeFolder(outside);
    WriteBytes(outside + "/o.txt", "outside\n");
    ASSERT_EQ(symlink(outside.fn_str(), (root + "/sub/linked").fn_str()), 0);
    ASSERT_EQ(symlink((outside + "/o.txt").fn_str(), (root + "/sub/linked.txt").fn_str()), 0);
    Build();
    ASSERT_TRUE(Item("sub/linked").IsOk());
    ASSERT_TRUE(Item("sub/linked.txt").IsOk());

    Select("sub");
    Command(CMD_READ_ONLY);
    EXPECT_FALSE(OwnerWritable(root + "/sub"));
    EXPECT_FALSE(OwnerWritable(root + "/sub/c.txt"));
    EXPECT_FALSE(OwnerWritable(root + "/sub/inner/d.txt"));
    for (const wxString& path : {outside, outside + "/o.txt"})
        EXPECT_TRUE(OwnerWritable(path)) << path;

    chmod(outside.fn_str(), 0555);
    chmod((outside + "/o.txt").fn_str(), 0444);
    Select("sub");
    Command(CMD_WRITABLE);
    EXPECT_TRUE(OwnerWritable(root + "/sub/c.txt"));
    EXPECT_FALSE(OwnerWritable(outside));
    EXPECT_FALSE(OwnerWritable(outside + "/o.txt"));

    // Chosen links: the file or folder they point at changes; nothing inside a linked folder does.
    Select("sub/linked.txt");
    Command(CMD_WRITABLE);
    EXPECT_TRUE(OwnerWritable(outside + "/o.txt"));
    chmod((outside + "/o.txt").fn_str(), 0444);
    Select("sub/linked");
    Command(CMD_WRITABLE);
    EXPECT_TRUE(OwnerWritable(outside));
    EXPECT_FALSE(OwnerWritable(outside + "/o.txt"));
    chmod((outside + "/o.txt").fn_str(), 0644);
}

namespace {

// A file manager's drag in this process: pressed, the window starts a drag of file URIs; while the
// drag runs, a timer moves the real pointer in steps to `to` and lets go there.
class FileDragSource : public wxFrame {
public:
    FileDragSource(const wxArrayString& paths, const wxPoint& at)
        : wxFrame(nullptr, wxID_ANY, "file manager", at, wxSize(160, 120)), paths(paths)
    {
        panel = new wxPanel(this);
        panel->Bind(wxEVT_LEFT_DOWN, &FileDragSource::OnPress, this);
        steps.Bind(wxEVT_TIMER, &FileDragSource::OnStep, this);
    }

    // Presses inside the window and drags to `target` (screen); true once the drag has ended.
    bool DragTo(const wxPoint& target)
    {
        to = target;
        from = panel->ClientToScreen(wxPoint(60, 50));
        sim.MouseMove(from);
        wxYield();
        sim.MouseDown();
        return testutil::YieldUntil([this] { return ended; }, 10000);
    }

    wxDragResult result = wxDragNone;

private:
    void OnPress(wxMouseEvent&)
    {
        std::string uris;
        for (const wxString& path : paths)
            uris += "file://" + path.utf8_string() + "\r\n";
        wxCustomDataObject data(wxDataFormat("text/uri-list"));
        data.SetData(uris.size(), uris.data());
        wxDropSource drag(data, panel);
        steps.Start(40);
        result = drag.DoDragDrop(wxDrag_AllowMove);
        steps.Stop();
        ended = true;
    }

    void OnStep(wxTimerEvent&)
    {
        const int count = 12;
        if (++step <= count) {
            sim.MouseMove(from + (to - from) * step / count);
        } else if (step == count + 2) {
            sim.MouseUp();
        }
    }

    wxArrayString paths;
    wxPanel* panel = nullptr;
    wxTimer steps;
    wxUIActionSimulator sim;
    wxPoint from, to;
    int step = 0;
    bool ended = false;
};

}  // namespace

// Files dragged from another window land in the folder of the item under the pointer where they are
// let go, wherever the pointer was before the drag.
TEST_F(FileOpsTest, FilesDroppedOnTheTreeLandWhereTheyAreLetGo)
{
    Build();
    pagestest::WaitShown(frame);
    tree->Expand(tree->GetRootItem());
    tree->Expand(Item("sub"));
    tree->Expand(Item("sub/inner"));
    const wxString desk = dir.File("desk");
    pagestest::MakeFolder(desk);
    WriteBytes(desk + "/dropped.txt", "dropped\n");
    WriteBytes(desk + "/other.txt", "other\n");

    auto labelMiddle = [&](const wxString& relative) {
        wxRect rect;
        EXPECT_TRUE(tree->IsVisible(Item(relative)) && tree->GetBoundingRect(Item(relative), rect, true)) << relative;
        return tree->ClientToScreen(wxPoint(rect.x + 6, rect.y + rect.height / 2));
    };
    // Before the drag the pointer rests on another folder's file.
    wxUIActionSimulator sim;
    sim.MouseMove(labelMiddle("b.txt"));
    wxYield();
    const wxPoint target = labelMiddle("sub/inner/d.txt");
    // From a window of this program,
    auto* source = new FileDragSource(pagestest::Strings({desk + "/dropped.txt"}), wxPoint(900, 80));
    source->Show();
    pagestest::WaitShown(source);
    ASSERT_TRUE(source->DragTo(target));
    source->Destroy();
    EXPECT_TRUE(testutil::YieldUntil([&] { return wxFileExists(root + "/sub/inner/dropped.txt"); }));
    EXPECT_FALSE(wxFileExists(root + "/dropped.txt"));
    EXPECT_TRUE(Item("sub/inner/dropped.txt").IsOk());

    // and from another program, as from a file manager. The first drop read the folder again: its
    // label is looked up anew.
    sim.MouseMove(labelMiddle("b.txt"));
    wxYield();
    const wxPoint targetNow = labelMiddle("sub/inner/d.txt");
    const testutil::ChildResult child = testutil::RunChildTests(
        "dragsource", "FileDragSourceChild.*",
        {{"ONDREL_DRAG_FILE", desk + "/other.txt"},
         {"ONDREL_DRAG_TO", wxString::Format("%d,%d", targetNow.x, targetNow.y)},
         {"ONDREL_DRAG_LANDS", root + "/sub/inner/other.txt"}});
    EXPECT_EQ(testutil::PassedCount(child), 1) << child.output;
    // Where it went instead, if anywhere, says what the drop hit.
    auto whereItWent = [&] {
        wxArrayString found;
        wxDir::GetAllFiles(root, &found, "other.txt");
        int flags = 0;
        const wxTreeItemId hit = tree->HitTest(tree->ScreenToClient(targetNow), flags);
        return "found: " + wxJoin(found, ' ') + "; the drop point hits "
               + (hit.IsOk() ? tree->GetItemText(hit) : wxString("no item")) + "\n" + child.output;
    };
    EXPECT_TRUE(testutil::YieldUntil([&] { return wxFileExists(root + "/sub/inner/other.txt"); })) << whereItWent();
    EXPECT_FALSE(wxFileExists(root + "/other.txt"));
}

// The drag source of the test above, in a process of its own.
TEST(FileDragSourceChild, DragsTheFileToThePoint)
{
    ONDREL_CHILD_SKIP_UNLESS("dragsource");
    wxString file, to;
    ASSERT_TRUE(wxGetEnv("ONDREL_DRAG_FILE", &file));
    ASSERT_TRUE(wxGetEnv("ONDREL_DRAG_TO", &to));
    long x = 0, y = 0;
    ASSERT_TRUE(to.BeforeFirst(',').ToLong(&x) && to.AfterFirst(',').ToLong(&y));
    auto* source = new FileDragSource(pagestest::Strings({file}), wxPoint(900, 300));
    source->Show();
    pagestest::WaitShown(source);
    EXPECT_TRUE(source->DragTo(wxPoint(x, y)));
    EXPECT_NE(source->result, wxDragNone);
    // The receiver reads the dropped list from this process after the drop: stay until it landed.
    wxString lands;
    if (wxGetEnv("ONDREL_DRAG_LANDS", &lands)) {
        EXPECT_TRUE(testutil::YieldUntil([&] { return wxFileExists(lands); }, 15000));
    }
    source->Destroy();
}
