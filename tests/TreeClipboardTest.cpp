#include "ClipboardTestUtil.h"
#include "FileOpsTestUtil.h"
#include "TestHarness.h"
#include "base/OdMenus.h"
#include "pages/OdInterFace_Edit.h"
#include "platform/OdClipboardFiles.h"


using namespace fileopstest;
using cliptest::HaveXclip;
using cliptest::RunProgram;
using pagestest::ExpectMessage;
using testutil::ReadBytes;
using testutil::WriteBytes;

namespace {

class TreeClipboardTest : public FileOpsTest {
protected:
    void TearDown() override
    {
        // Whatever the test left on the clipboard (an xclip serving it) is taken back.
        PutFilesOnClipboard(pagestest::Strings({"/"}), false);
        FileOpsTest::TearDown();
    }

    void Activate()
    {
        wxActivateEvent event(wxEVT_ACTIVATE, true, frame->GetId());
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }
};

}  // namespace

TEST_F(TreeClipboardTest, CopyOffersTheFilesToOtherPrograms)
{
    ASSERT_TRUE(HaveXclip()) << "xclip is needed to read the clipboard as another program";
    Build();
    Select("a.txt");
    AddToSelection("sub");
    Command(CMD_COPY_FILE);
    std::string offered;
    ASSERT_EQ(RunProgram("xclip -selection clipboard -t x-special/gnome-copied-files -o", offered), 0);
    wxArrayString paths;
    bool move = true;
    ASSERT_TRUE(OdParseCopiedFiles(offered, paths, move)) << offered;
    EXPECT_EQ(offered.substr(0, 5), "copy\n");
    EXPECT_FALSE(move);
    EXPECT_EQ(pagestest::Vector(paths), (std::vector<wxString>{root + "/sub", root + "/a.txt"}));
}

TEST_F(TreeClipboardTest, ACutListFromAnotherProgramIsMovedHere)
{
    ASSERT_TRUE(HaveXclip()) << "xclip is needed to fill the clipboard as another program";
    Build();
    const wxString desk = dir.File("desk");
    pagestest::MakeFolder(desk + "/folder");
    WriteBytes(desk + "/one.txt", "1");
    WriteBytes(desk + "/folder/two.txt", "2");
    const std::string list = "cut\n" + OdFileUri(desk + "/one.txt") + "\n" + OdFileUri(desk + "/folder");
    cliptest::XclipOffers("x-special/gnome-copied-files", list);

    Select("sub");
    Command(CMD_PASTE_FILE);
    EXPECT_EQ(ReadBytes(root + "/sub/one.txt"), "1");
    EXPECT_EQ(ReadBytes(root + "/sub/folder/two.txt"), "2");
    EXPECT_TRUE(Item("sub/one.txt").IsOk());
    EXPECT_TRUE(Item("sub/folder").IsOk());
    EXPECT_TRUE(tree->IsExpanded(Item("sub")));
    // Moved: the sources went to the trash, from where they can be restored.
    EXPECT_FALSE(wxFileExists(desk + "/one.txt"));
    EXPECT_FALSE(wxDirExists(desk + "/folder"));
    EXPECT_EQ(ReadBytes(trash->folder + "/one.txt"), "1");
    EXPECT_EQ(ReadBytes(trash->folder + "/folder/two.txt"), "2");
}

TEST_F(TreeClipboardTest, ACutFilePastedIntoItsOwnFolderFailsAndDeletesNothing)
{
    Build();
    Select("a.txt");
    Command(CMD_CUT_FILE);
    wxTEST_DIALOG(Command(CMD_PASTE_FILE), ExpectMessage(117));
    EXPECT_EQ(ReadBytes(root + "/a.txt"), "a.txt\n");
    EXPECT_EQ(trash->taken.size(), 0u);
    // Its item stays too: the file is still there when the window is activated again.
    Activate();
    EXPECT_TRUE(Item("a.txt").IsOk());
}

TEST_F(TreeClipboardTest, OnlyRegisteredFilesArePastedAndOnlyTheyLeave)
{
    Build();
    settings->SetFileExtText("txt,rtf,xyz");   // pic.xyz shows in the tree...
    tree->RefreshItem(tree->GetRootItem());
    Select("a.txt");
    AddToSelection("pic.xyz");
    Command(CMD_CUT_FILE);
    settings->SetFileExtText("txt,rtf");       // ...and is no longer registered at the paste
    Select("sub");
    wxTEST_DIALOG(Command(CMD_PASTE_FILE), ExpectMessage(116));
    EXPECT_EQ(ReadBytes(root + "/sub/a.txt"), "a.txt\n");
    EXPECT_FALSE(wxFileExists(root + "/sub/pic.xyz"));
    EXPECT_FALSE(wxFileExists(root + "/a.txt"));
    EXPECT_EQ(ReadBytes(root + "/pic.xyz"), "pic.xyz\n") << "the skipped file stays where it was";
    EXPECT_EQ(trash->taken.size(), 1u);
    EXPECT_FALSE(Item("a.txt").IsOk()) << "a moved source leaves the tree";
}

TEST_F(TreeClipboardTest, CutItemsLeaveTheTreeOnceTheirFilesAreGone)
{
    Build();
    Select("a.txt");
    AddToSelection("b.txt");
    Command(CMD_CUT_FILE);
    wxArrayString paths;
    bool move = false;
    ASSERT_TRUE(GetFilesFromClipboard(paths, move).Ok());
    EXPECT_TRUE(move);
    EXPECT_EQ(pagestest::Vector(paths), (std::vector<wxString>{root + "/a.txt", root + "/b.txt"}));

    // A file manager pasted a.txt elsewhere; b.txt is still here.
    ASSERT_EQ(rename((root + "/a.txt").fn_str(), dir.File("a.txt").fn_str()), 0);
    Activate();
    EXPECT_FALSE(Item("a.txt").IsOk());
    EXPECT_TRUE(Item("b.txt").IsOk());
    // Later it goes too; the record kept since then removes it then.
    ASSERT_EQ(rename((root + "/b.txt").fn_str(), dir.File("b.txt").fn_str()), 0);
    Activate();
    EXPECT_FALSE(Item("b.txt").IsOk());

    // Records of items the tree deleted meanwhile are never used.
    Select("sub/c.txt");
    Command(CMD_CUT_FILE);
    tree->RefreshItem(tree->GetRootItem());   // deletes every item, the cut one included
    ASSERT_EQ(rename((root + "/sub/c.txt").fn_str(), dir.File("c.txt").fn_str()), 0);
    Activate();
    EXPECT_TRUE(Item("sub/c.txt").IsOk()) << "the rebuilt item is not the one that was cut";
}

TEST_F(TreeClipboardTest, TheOpenDocumentCutAndMovedElsewhereIsClosed)
{
    Build();
    Select("sub/c.txt");
    Command(CMD_CUT_FILE);
    ASSERT_EQ(rename((root + "/sub/c.txt").fn_str(), dir.File("c.txt").fn_str()), 0);
    Activate();
    EXPECT_FALSE(Item("sub/c.txt").IsOk());
    EXPECT_EQ(Shown(), root + "/sub") << "its folder is shown instead";
    // Even a stale text left in the text editor is no document any more: nothing writes it back.
    page->GetEditors().Get(0)->SetText("stale text of the moved note\n");
    EXPECT_EQ(page->SaveDocument(true), OdSaveOutcome::Unchanged);
    EXPECT_FALSE(wxFileExists(root + "/sub/c.txt")) << "nothing writes the moved note back";

    // With edits not yet saved the item stays, so that they are not dropped unseen.
    Select("a.txt");
    Command(CMD_CUT_FILE);
    page->GetCurrentEditor()->SetText("unsaved edits\n");
    ASSERT_EQ(rename((root + "/a.txt").fn_str(), dir.File("a.txt").fn_str()), 0);
    Activate();
    EXPECT_TRUE(Item("a.txt").IsOk());
    EXPECT_EQ(Shown(), root + "/a.txt");
}

// A cut pasted where one name is taken: each item that was copied leaves its old place, the one that
// failed stays there and is named, and nothing exists twice.
TEST_F(TreeClipboardTest, ACutWithOneNameClashMovesTheOthersAndNamesTheOneLeft)
{
    ASSERT_TRUE(HaveXclip()) << "xclip is needed to fill the clipboard as another program";
    Build();
    const wxString desk = dir.File("desk");
    pagestest::MakeFolder(desk);
    WriteBytes(desk + "/one.txt", "1");
    WriteBytes(desk + "/c.txt", "other c");   // sub/c.txt is there already
    WriteBytes(desk + "/three.txt", "3");
    cliptest::XclipOffers("x-special/gnome-copied-files",
                          "cut\n" + OdFileUri(desk + "/one.txt") + "\n" + OdFileUri(desk + "/c.txt") + "\n" +
                              OdFileUri(desk + "/three.txt"));
    Select("sub");
    wxTEST_DIALOG(Command(CMD_PASTE_FILE), ExpectMessageStarting(117, desk + "/c.txt"));
    EXPECT_EQ(ReadBytes(root + "/sub/one.txt"), "1");
    EXPECT_EQ(ReadBytes(root + "/sub/three.txt"), "3");
    EXPECT_EQ(ReadBytes(root + "/sub/c.txt"), "sub/c.txt\n") << "a paste never replaces a note";
    EXPECT_FALSE(wxFileExists(desk + "/one.txt"));
    EXPECT_FALSE(wxFileExists(desk + "/three.txt"));
    EXPECT_EQ(ReadBytes(desk + "/c.txt"), "other c") << "what failed stays where it was";
    EXPECT_EQ(pagestest::Vector(trash->taken), (std::vector<wxString>{desk + "/one.txt", desk + "/three.txt"}));
}

// Paste File with no file list on the clipboard says so instead of doing nothing silently.
TEST_F(TreeClipboardTest, PastingWithOnlyTextOnTheClipboardSaysItHoldsNoFiles)
{
    ASSERT_TRUE(HaveXclip()) << "xclip is needed to fill the clipboard as another program";
    Build();
    const auto before = pagestest::Snapshot(root);
    for (const char* type : {"UTF8_STRING", "text/plain"}) {
        SCOPED_TRACE(type);
        cliptest::XclipOffers(type, "just some words\n");
        Select("sub");
        wxTEST_DIALOG(Command(CMD_PASTE_FILE), ExpectMessage(250));
        EXPECT_EQ(pagestest::Snapshot(root), before);
    }
    EXPECT_EQ(OdMsgIn(250, 1), "The clipboard holds no files.");
}

// A cut is marked for KDE's file managers too (which otherwise paste it as a copy); a copy is not.
TEST_F(TreeClipboardTest, ACutIsMarkedForKdeFileManagersAndACopyIsNot)
{
    ASSERT_TRUE(HaveXclip()) << "xclip is needed to read the clipboard as another program";
    Build();
    Select("a.txt");
    struct Case {
        int command;
        bool marked;
    };
    for (const Case& c : {Case{CMD_CUT_FILE, true}, Case{CMD_COPY_FILE, false}}) {
        SCOPED_TRACE(c.command);
        Command(c.command);
        std::string mark, uris;
        const int rc = RunProgram("xclip -selection clipboard -t application/x-kde-cutselection -o", mark);
        EXPECT_EQ(rc == 0 && mark == "1", c.marked) << rc << " [" << mark << "]";
        ASSERT_EQ(RunProgram("xclip -selection clipboard -t text/uri-list -o", uris), 0);
        wxArrayString paths;
        ASSERT_TRUE(OdParseUriList(uris, paths)) << uris;
        EXPECT_EQ(pagestest::Vector(paths), std::vector<wxString>{root + "/a.txt"});
    }
}
