// Where typed text ends up when a user does ordinary things in ordinary orders: right clicks, file
// operations on the open note, failed saves, outside writers, signals and a killed program. Each
// sequence runs with AutoSave on and off; questions are answered through the modal hooks.
#include "FileOpsTestUtil.h"
#include "base/OdMenus.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdRecovery.h"
#include "platform/OdSignals.h"
#include "editors/OdTextCtrl.h"

#include <wx/choicdlg.h>
#include <wx/dir.h>
#include <wx/uiaction.h>

#include <map>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace fileopstest;
using namespace pagestest;

namespace {

// Answers the save question (message 86) with Yes, or expects none under AutoSave.
class AnswerSave : public wxExpectModalBase<wxMessageDialog> {
public:
    explicit AnswerSave(int press = wxID_YES) : press(press) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetMessage(), OdMsg(86));
        return press;
    }
    wxString GetDefaultDescription() const override { return "the save question"; }

private:
    int press;
};

// The offer of a recovered text for `note`, answered with `press`.
class AnswerRecovery : public wxExpectModalBase<wxMessageDialog> {
public:
    AnswerRecovery(const wxString& note, int press) : note(note), press(press) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_NE(dlg->GetMessage().Find(note), wxNOT_FOUND) << dlg->GetMessage();
        return press;
    }
    wxString GetDefaultDescription() const override { return "the recovery offer for " + note; }

private:
    wxString note;
    int press;
};

class NoEditLostTest : public FileOpsTest, public ::testing::WithParamInterface<bool> {
protected:
    const wxString typed = "zq";

    void SetUp() override
    {
        FileOpsTest::SetUp();
        settings->auto_save = GetParam();
        pagestest::MakeFolder(root + "/other");
        Build();
        WaitShown(frame);
    }

    bool AutoSave() const { return GetParam(); }

    // Opens the note by a real click and types into it with real keys.
    void OpenAndType(const wxString& relative)
    {
        ClickItem(tree, Item(relative));
        ASSERT_TRUE(testutil::YieldUntil([&] { return Shown() == root + "/" + relative; }));
        OdTextCtrl* editor = Editor();
        ASSERT_TRUE(editor);
        editor->SetFocus();
        editor->SetInsertionPoint(0);
        wxUIActionSimulator sim;
        sim.Text(typed.utf8_str());
        ASSERT_TRUE(testutil::YieldUntil([&] { return editor->GetValue().StartsWith(typed); }))
            << editor->GetValue();
    }

    OdTextCtrl* Editor() const
    {
        auto* text = dynamic_cast<OdI_TextCtrl*>(page->GetCurrentEditor());
        return text ? text->GetControl() : nullptr;
    }

    // A real right click on an item; its context menu is closed with Escape, choosing nothing.
    void RightClick(const wxString& relative)
    {
        const wxTreeItemId item = Item(relative);
        ASSERT_TRUE(item.IsOk());
        wxRect rect;
        ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
        wxUIActionSimulator sim;
        sim.MouseMove(tree->ClientToScreen(wxPoint(rect.x + 8, rect.y + rect.height / 2)));
        wxYield();
        // The menu runs its own loop: Escape closes it once it is up.
        wxTimer closer;
        closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { wxUIActionSimulator().Char(WXK_ESCAPE); });
        closer.Start(300);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        testutil::YieldUntil([&] { return false; }, 400);
        closer.Stop();
    }

    // Closes the window as the user does; true when it went.
    bool CloseByUser()
    {
        wxWindowID id = frame->GetId();
        frame->Close();
        bool gone = testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; }, 3000);
        if (gone)
            frame = nullptr;
        return gone;
    }

    // The save question comes only without AutoSave.
    template <typename F>
    void Saving(F&& action)
    {
        if (AutoSave()) {
            action();
        } else {
            wxTEST_DIALOG(action(), AnswerSave());
        }
    }

    std::string Note(const wxString& relative) { return testutil::ReadBytes(root + "/" + relative); }
    bool HasTyped(const wxString& relative) { return Note(relative).rfind(typed.utf8_string(), 0) == 0; }
};

}  // namespace

TEST_P(NoEditLostTest, RightClickOnAFolderThenExit)
{
    OpenAndType("a.txt");
    RightClick("sub");
    EXPECT_EQ(Shown(), root + "/a.txt") << "a right click opens nothing";
    Saving([&] { ASSERT_TRUE(CloseByUser()); });
    EXPECT_TRUE(HasTyped("a.txt")) << Note("a.txt");
    EXPECT_EQ(settings->last_edited.size(), 1u);
    EXPECT_EQ(settings->last_edited[0], root + "/a.txt");
}

TEST_P(NoEditLostTest, RightClickOnAnotherNoteThenCtrlS)
{
    OpenAndType("a.txt");
    RightClick("b.txt");
    wxUIActionSimulator().Char('s', wxMOD_CONTROL);
    EXPECT_TRUE(testutil::YieldUntil([&] { return HasTyped("a.txt"); })) << Note("a.txt");
    EXPECT_EQ(Note("b.txt"), "b.txt\n");
}

TEST_P(NoEditLostTest, CutAndPasteTheOpenNotesFolder)
{
    OpenAndType("sub/c.txt");
    // Cut from the folder's context menu, pasted into another folder from its context menu.
    Saving([&] { tree->RunContextCommand(Item("sub"), CMD_CUT_FILE); });
    tree->RunContextCommand(Item("other"), CMD_PASTE_FILE);
    EXPECT_FALSE(wxDirExists(root + "/sub"));
    EXPECT_EQ(testutil::ReadBytes(root + "/other/sub/c.txt").substr(0, 2), typed.utf8_string());
}

TEST_P(NoEditLostTest, DragTheOpenNoteIntoAnotherFolder)
{
    OpenAndType("a.txt");
    Saving([&] { tree->FileOps().MoveByDrag({Item("a.txt")}, Item("other"), false); });
    EXPECT_FALSE(wxFileExists(root + "/a.txt"));
    EXPECT_TRUE(HasTyped("other/a.txt")) << Note("other/a.txt");
    EXPECT_EQ(page->GetDocumentPath(), root + "/other/a.txt") << "the note stays open at its new place";
}

TEST_P(NoEditLostTest, RenameTheOpenNote)
{
    OpenAndType("a.txt");
    Saving([&] { EXPECT_TRUE(tree->FileOps().RenameItem(Item("a.txt"), "renamed.txt")); });
    EXPECT_TRUE(HasTyped("renamed.txt")) << Note("renamed.txt");
    EXPECT_EQ(page->GetDocumentPath(), root + "/renamed.txt");
    // Typed after the rename: saved at its new name, never at the old one.
    Editor()->SetInsertionPoint(0);
    wxUIActionSimulator().Text("w");
    ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->GetValue().StartsWith("w"); }));
    Saving([&] { ASSERT_TRUE(CloseByUser()); });
    EXPECT_EQ(Note("renamed.txt").substr(0, 3), "wzq");
    EXPECT_FALSE(wxFileExists(root + "/a.txt"));
}

TEST_P(NoEditLostTest, EraseTheOpenNotesFolder)
{
    OpenAndType("sub/c.txt");
    RightClick("sub");
    EXPECT_EQ(Shown(), root + "/sub/c.txt");
    auto erase = [&] { tree->RunContextCommand(Item("sub"), CMD_ERASE); };
    if (AutoSave()) {
        wxTEST_DIALOG(erase(), ExpectMessage(87, wxID_YES));
    } else {
        wxTEST_DIALOG(erase(), ExpectMessage(87, wxID_YES), AnswerSave());
    }
    // The typed text went to the trash with the folder, and nothing came back.
    EXPECT_EQ(testutil::ReadBytes(trash->folder + "/sub/c.txt").substr(0, 2), typed.utf8_string());
    EXPECT_FALSE(wxDirExists(root + "/sub"));
    EXPECT_EQ(page->SaveDocument(true), OdSaveOutcome::Unchanged);
    EXPECT_FALSE(wxDirExists(root + "/sub"));
}

TEST_P(NoEditLostTest, FailedSaveThenF5ThenFixedAndExit)
{
    OpenAndType("a.txt");
    chmod((root + "/a.txt").fn_str(), 0444);
    if (AutoSave()) {
        wxTEST_DIALOG(Select("b.txt"), ExpectMessage(110));
    } else {
        wxTEST_DIALOG(Select("b.txt"), AnswerSave(), ExpectMessage(110));
    }
    EXPECT_EQ(Note("a.txt"), "a.txt\n");
    Select("sub");
    Command(CMD_UPDATE);   // F5 on the folder, then on the root
    tree->SelectOnly(tree->GetRootItem(), true, true);
    Command(CMD_UPDATE);
    ASSERT_EQ(page->GetKeptTexts().count(root + "/a.txt"), 1u) << "the unsaved text survived the rebuilds";
    chmod((root + "/a.txt").fn_str(), 0644);
    wxTEST_DIALOG(Select("a.txt"), ExpectMessage(111));
    EXPECT_TRUE(Editor()->GetValue().StartsWith(typed));
    Saving([&] { ASSERT_TRUE(CloseByUser()); });
    EXPECT_TRUE(HasTyped("a.txt")) << Note("a.txt");
}

TEST_P(NoEditLostTest, OutsideWriterBetweenLoadAndSave)
{
    OpenAndType("a.txt");
    testutil::WriteBytes(root + "/a.txt", "written by another program\n");
    auto before = Snapshot(root);
    // Asked what to do; the typed text goes to a copy beside the note, which keeps the outside text.
    auto close = [&] { ASSERT_TRUE(CloseByUser()); };
    if (AutoSave()) {
        wxTEST_DIALOG(close(), ChooseSingle(0));
    } else {
        wxTEST_DIALOG(close(), AnswerSave(), ChooseSingle(0));
    }
    EXPECT_EQ(Note("a.txt"), "written by another program\n");
    auto after = Snapshot(root);
    std::vector<wxString> added;
    for (const auto& [path, bytes] : after)
        if (!before.count(path))
            added.push_back(path);
        else
            EXPECT_EQ(bytes, before[path]) << path << " changed";
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(added[0].StartsWith("/a_conflict_")) << added[0];
    EXPECT_EQ(after[added[0]].substr(0, 2), typed.utf8_string());
}

TEST_P(NoEditLostTest, OutsideWriterIsShownWhenThereAreNoEdits)
{
    Select("a.txt");
    testutil::WriteBytes(root + "/a.txt", "new from outside\n");
    wxActivateEvent activate(wxEVT_ACTIVATE, true, frame->GetId());
    activate.SetEventObject(frame);
    frame->ProcessWindowEvent(activate);
    EXPECT_EQ(Editor()->GetValue(), "new from outside\n");
}

TEST_P(NoEditLostTest, TerminationSignal)
{
    OpenAndType("a.txt");
    auto before = Snapshot(root);
    wxWindowID id = frame->GetId();
    OdOnEndRequest([this](int) { frame->EndWithoutQuestions(); });
    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    EXPECT_TRUE(testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; }));
    OdOnEndRequest({});
    frame = nullptr;
    EXPECT_TRUE(wxFileExists(settings->path)) << "the settings were written";
    OdRecovery recovery(settings->path);
    if (AutoSave()) {
        EXPECT_TRUE(HasTyped("a.txt")) << Note("a.txt");
        EXPECT_FALSE(recovery.Has(root + "/a.txt"));
    } else {
        EXPECT_EQ(Snapshot(root), before) << "no note written without AutoSave";
        ASSERT_EQ(recovery.Offers().size(), 1u);
        EXPECT_TRUE(recovery.Offers()[0].text.StartsWith(typed));
    }
}

// A note whose code cannot hold a typed character would ask whether to save it as UTF-8; at an end
// by signal nobody can answer, so nothing is asked: the text goes to the recovery folder instead.
TEST_P(NoEditLostTest, TerminationSignalAsksNothing)
{
    settings->char_code = static_cast<int>(CharCode::ShiftJis);
    OpenAndType("a.txt");
    Editor()->WriteText(wxString::FromUTF8("\xF0\x9F\x98\x80"));   // no Shift-JIS code for it
    const auto before = Snapshot(root);
    wxWindowID id = frame->GetId();
    OdOnEndRequest([this](int) { frame->EndWithoutQuestions(); });
    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    // The test's modal hook fails the test on any box shown meanwhile.
    EXPECT_TRUE(testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; }));
    OdOnEndRequest({});
    frame = nullptr;
    EXPECT_EQ(Snapshot(root), before) << "nothing half-converted is written";
    OdRecovery recovery(settings->path);
    ASSERT_EQ(recovery.Offers().size(), 1u);
    EXPECT_TRUE(recovery.Offers()[0].text.StartsWith(typed));
}

TEST_P(NoEditLostTest, KilledThenRestartedOffersTheText)
{
    OpenAndType("a.txt");
    OdRecovery recovery(settings->path);
    // Within seconds of the last key the text is in the recovery folder.
    ASSERT_TRUE(testutil::YieldUntil([&] { return recovery.Has(root + "/a.txt"); }, 6000));
    // Gone without any close sequence, as by kill -9.
    frame->Destroy();
    frame = nullptr;
    testutil::YieldUntil([] { return false; }, 100);
    EXPECT_EQ(Note("a.txt"), "a.txt\n");

    settings->last_edited.Clear();
    settings->last_edited.Add(root + "/a.txt");
    Build();
    frame->GetNotebook()->RestoreAll();
    wxTEST_DIALOG(frame->GetNotebook()->OfferRecoveries(), AnswerRecovery(root + "/a.txt", wxID_YES));
    EXPECT_TRUE(Editor()->GetValue().StartsWith(typed)) << "restored into the editor";
    EXPECT_TRUE(page->GetCurrentEditor()->HasChanges()) << "restored as unsaved";
    Saving([&] { ASSERT_TRUE(CloseByUser()); });
    EXPECT_TRUE(HasTyped("a.txt"));
    EXPECT_TRUE(recovery.List().empty()) << "a saved note leaves no recovery behind";
}

// The title and the tab say a note has edits that are not on disk, from the first key until a save
// or until the edits are taken back.
TEST_P(NoEditLostTest, TheUnsavedMarkFollowsTypingSavingAndUndo)
{
    OdNotebook* book = frame->GetNotebook();
    auto marked = [&] { return frame->GetTitle().StartsWith("*a.txt") && book->GetPageText(0) == "*notes"; };
    auto unmarked = [&] { return !frame->GetTitle().StartsWith("*") && book->GetPageText(0) == "notes"; };
    EXPECT_TRUE(unmarked()) << frame->GetTitle();
    OpenAndType("a.txt");
    EXPECT_TRUE(testutil::YieldUntil(marked)) << frame->GetTitle() << " / " << book->GetPageText(0);
    wxUIActionSimulator sim;
    sim.Char('s', wxMOD_CONTROL);
    EXPECT_TRUE(testutil::YieldUntil([&] { return HasTyped("a.txt") && unmarked(); }))
        << frame->GetTitle() << " / " << book->GetPageText(0);
    sim.Char('w');
    EXPECT_TRUE(testutil::YieldUntil(marked)) << frame->GetTitle();
    sim.Char('z', wxMOD_CONTROL);
    EXPECT_TRUE(testutil::YieldUntil(unmarked)) << "undone to the saved text: " << frame->GetTitle();
}

// A save that failed keeps the text for recovery; once the text is taken back to what the file holds,
// the next start has nothing to offer.
TEST_P(NoEditLostTest, EditsTakenBackAfterAFailedSaveLeaveNothingToRestore)
{
    OpenAndType("a.txt");
    chmod((root + "/a.txt").fn_str(), 0444);
    OdRecovery recovery(settings->path);
    wxUIActionSimulator sim;
    wxTEST_DIALOG(
        {
            sim.Char('s', wxMOD_CONTROL);
            EXPECT_TRUE(testutil::YieldUntil([&] { return recovery.Has(root + "/a.txt"); }));
        },
        ExpectMessage(110));
    Editor()->SetInsertionPoint(static_cast<long>(typed.length()));
    for (size_t i = 0; i < typed.length(); ++i)
        sim.Char(WXK_BACK);
    ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->GetValue() == "a.txt\n"; })) << Editor()->GetValue();
    ASSERT_TRUE(CloseByUser());
    EXPECT_EQ(Note("a.txt"), "a.txt\n");
    EXPECT_TRUE(recovery.List().empty()) << recovery.List().front().text;
}

// Cancel at the offer puts the decision off: the kept text outlives saves of its note and is offered
// again until answered.
TEST_P(NoEditLostTest, ARecoveryPutOffSurvivesSavesUntilAnswered)
{
    frame->Destroy();
    frame = nullptr;
    testutil::YieldUntil([] { return false; }, 100);
    OdRecovery recovery(settings->path);
    ASSERT_TRUE(recovery.Keep(root + "/a.txt", "kept for later\n").Ok());
    Build();
    WaitShown(frame);
    frame->GetNotebook()->RestoreAll();
    wxTEST_DIALOG(frame->GetNotebook()->OfferRecoveries(), AnswerRecovery(root + "/a.txt", wxID_CANCEL));
    OpenAndType("a.txt");
    wxUIActionSimulator().Char('s', wxMOD_CONTROL);
    ASSERT_TRUE(testutil::YieldUntil([&] { return HasTyped("a.txt"); })) << Note("a.txt");
    ASSERT_TRUE(CloseByUser());
    std::vector<OdRecoveredText> offers = recovery.Offers();
    ASSERT_EQ(offers.size(), 1u) << "the text put off is still there after its note was saved";
    EXPECT_EQ(offers[0].text, "kept for later\n");

    Build();
    WaitShown(frame);
    frame->GetNotebook()->RestoreAll();
    wxTEST_DIALOG(frame->GetNotebook()->OfferRecoveries(), AnswerRecovery(root + "/a.txt", wxID_CANCEL));
    EXPECT_EQ(recovery.Offers().size(), 1u) << "put off again";
    wxTEST_DIALOG(frame->GetNotebook()->OfferRecoveries(), AnswerRecovery(root + "/a.txt", wxID_NO));
    EXPECT_TRUE(recovery.List().empty()) << "answered No: gone";
}

INSTANTIATE_TEST_SUITE_P(AutoSave, NoEditLostTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });
