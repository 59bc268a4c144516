// A diagram note in a root page: it opens in the canvas, and what the mouse changes reaches the file
// through the page's save road.
#include "FileOpsTestUtil.h"
#include "RunningWindowManager.h"
#include "TagTestUtil.h"
#include "canvas/OdPanelTags.h"
#include "canvas/OdTags.h"
#include "base/OdMenus.h"
#include "pages/OdI_Tags.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdRecovery.h"
#include "platform/OdSignals.h"
#include "editors/OdTextCtrl.h"

#include <filesystem>
#include <wx/bmpbuttn.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace fileopstest;
using pagestest::ExpectMessage;
using pagestest::WaitShown;

namespace {

// The offer of a kept diagram at start-up, accepted after checking it names the note.
class AcceptOffer : public wxExpectModalBase<wxMessageDialog> {
public:
    explicit AcceptOffer(const wxString& note) : note(note) {}

protected:
    // wxTEST_DIALOG calls this in place of showing the dialog and hands the returned button to the
    // code that asked. The note is looked for as part of the message, so the wording around the
    // path is free to change.
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_NE(dlg->GetMessage().Find(note), wxNOT_FOUND) << dlg->GetMessage();
        return wxID_YES;
    }
    // Names the expected dialog in the failure text when the offer does not come.
    wxString GetDefaultDescription() const override { return "the recovery offer for " + note; }

private:
    wxString note;
};

// Fixture for one diagram in a root page. A test writes the diagram, builds the frame, waits until
// it is shown and opens the note; only then do the mouse and key helpers have a settled canvas to
// work on. Settings a test needs from the start are changed before Build.
class TagCanvasPageTest : public FileOpsTest {
protected:
    tagtest::ScratchBase scratch;
    // Moves the real pointer, so its targets are screen coordinates and the canvas has to be
    // visible.
    wxUIActionSimulator sim;

    void SetUp() override
    {
        FileOpsTest::SetUp();
        // The list has to name odz beside the text kinds, as the diagram's file carries that
        // extension.
        settings->SetFileExtText("txt,rtf,odz");
    }

    // notes/diagram.odz with two boxes joined by a connector.
    void WriteDiagram()
    {
        // Built as a bare document without a window, so the file exists before the page lists its
        // folder.
        OdTagCanvas doc(5);
        OdTagItemText* a = tagtest::AddText(doc, -150, 40, 80, 50, "first");
        OdTagItemText* b = tagtest::AddText(doc, 60, 40, 80, 50, "second");
        // The order of adding is relied on throughout: item 0 is the box "first", item 1 the box
        // "second", item 2 the connector, three in all.
        tagtest::AddConnect(doc, a, b);
        // A failed ASSERT leaves only this helper, not the test that called it, which is why the
        // tests wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(doc.SaveTagFile(doc.GetItems(), root + "/diagram.odz").Ok());
    }
    // Null while the page shows an editor of another kind, so waits can poll it and a test can
    // expect it to be null. It is asked for anew each time because the current editor changes with
    // the selected note.
    OdI_Tags* Diagram() const { return dynamic_cast<OdI_Tags*>(page->GetCurrentEditor()); }

    // Returns once the canvas is on screen and its scroll position has come to rest. Positions
    // turned into screen pixels before that would miss their items as soon as the view moved.
    void OpenDiagram()
    {
        Select("diagram.odz");
        ASSERT_TRUE(testutil::YieldUntil([&] { return Diagram() && Diagram()->GetCanvas()->IsShownOnScreen(); }));
        testutil::SettleDisplay();
        // The view settles on the middle of the items once the window has its size and is painted.
        OdTags* canvas = Diagram()->GetCanvas();
        // Paints at once instead of at some later turn of the event loop, since the view settles
        // only after painting.
        canvas->Update();
        testutil::SettleDisplay();
        // No reading yet. The loop below ends when two readings in a row agree: with positions
        // 100, 120, 120 the third round is the one that stops it. The display settles between
        // readings, giving the view time to move.
        wxPoint last(-1, -1);
        testutil::YieldUntil([&] {
            const wxPoint now = canvas->GetScrollPixels();
            const bool still = now == last;
            last = now;
            testutil::SettleDisplay();
            return still;
        });
        // Leaves the pointer at a known place, 30 pixels inside the lower right corner of the
        // canvas.
        sim.MouseMove(canvas->GetScreenRect().GetBottomRight() - wxPoint(30, 30));
        testutil::SettleDisplay();
    }
    // A real left drag on the canvas between two logical points.
    void Drag(OdTags* canvas, const OdPos& from, const OdPos& to)
    {
        // Counts releases that arrive at the canvas, the sign that the whole drag has been
        // delivered. Skip passes each event on; without it the canvas's own handler would not see
        // the release and the drag would stay open.
        int ups = 0;
        auto count = [&](wxMouseEvent& e) {
            ++ups;
            e.Skip();
        };
        canvas->Bind(wxEVT_LEFT_UP, count);
        // Both ends are fixed in screen pixels before the button goes down, so they hold only as
        // long as the view does not scroll during the drag.
        const wxPoint a = canvas->ClientToScreen(canvas->ToWindow(from));
        const wxPoint b = canvas->ClientToScreen(canvas->ToWindow(to));
        sim.MouseMove(a);
        // The pointer arrives asynchronously. Pressing before it is there would start the drag at
        // the old place.
        testutil::YieldUntil([&] { return wxGetMousePosition() == a; }, 1000);
        wxYield();
        sim.MouseDown();
        wxYield();
        // Moves in four steps, each delivered before the next, so the canvas sees a motion and not
        // one jump. Multiplying before dividing makes the last step land exactly on the end: a
        // distance of 30 gives 7, 15, 22 and 30.
        for (int i = 1; i <= 4; ++i) {
            sim.MouseMove(a + (b - a) * i / 4);
            wxYield();
        }
        sim.MouseUp();
        // EXPECT and not ASSERT, so that the handler is still unbound below when the release never
        // comes.
        EXPECT_TRUE(testutil::YieldUntil([&] { return ups > 0; }))
            << "canvas at " << canvas->GetScreenRect().x << "," << canvas->GetScreenRect().y << " size "
            << canvas->GetSize().x << "x" << canvas->GetSize().y << ", pressed at " << a.x << "," << a.y << " scroll " << canvas->GetScrollPixels().x << ","
            << canvas->GetScrollPixels().y << " virtual " << canvas->GetVirtualSize().x << "x" << canvas->GetVirtualSize().y
            << " centre " << canvas->GetViewCentre().x << "," << canvas->GetViewCentre().y;
        // The handler refers to locals of this call and must not outlive it. Unbind finds it by
        // the functor's address, so it has to be given the same object that was bound.
        canvas->Unbind(wxEVT_LEFT_UP, count);
    }

    // A real click with the button at a logical point of the canvas.
    void ClickAt(OdTags* canvas, const OdPos& p, int button = wxMOUSE_BTN_LEFT)
    {
        int ups = 0;
        auto count = [&](wxMouseEvent& e) {
            ++ups;
            e.Skip();
        };
        // The release to wait for follows the button. Any button but the left one is awaited as a
        // right release, so the helper serves the left and right buttons only.
        const wxEventTypeTag<wxMouseEvent> upType = button == wxMOUSE_BTN_LEFT ? wxEVT_LEFT_UP : wxEVT_RIGHT_UP;
        canvas->Bind(upType, count);
        const wxPoint at = canvas->ClientToScreen(canvas->ToWindow(p));
        sim.MouseMove(at);
        testutil::YieldUntil([&] { return wxGetMousePosition() == at; }, 1000);
        wxYield();
        sim.MouseClick(button);
        EXPECT_TRUE(testutil::YieldUntil([&] { return ups > 0; })) << "click at " << p.x << "," << p.y;
        canvas->Unbind(upType, count);
    }

    // A key as a person presses it at the focused canvas; returns once its release arrived there.
    void Press(int key, int modifiers = wxMOD_NONE)
    {
        OdTags* canvas = Diagram()->GetCanvas();
        // Key events report letters by their capital, while the simulator is given the small one:
        // 'z' is 122, and 122 - 97 + 65 is 90, the code of 'Z'. Other keys, such as WXK_DELETE,
        // keep their code.
        const int code = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
        bool released = false;
        auto watch = [&](wxKeyEvent& e) {
            // Compares the code so that the release of Ctrl, which reaches the canvas as well,
            // does not end the wait. Once true it stays true, whatever is released afterwards.
            released = released || e.GetKeyCode() == code;
            e.Skip();
        };
        canvas->Bind(wxEVT_KEY_UP, watch);
        sim.Char(key, modifiers);
        EXPECT_TRUE(testutil::YieldUntil([&] { return released; })) << "key " << key << " never reached the canvas";
        canvas->Unbind(wxEVT_KEY_UP, watch);
        // Handles what the key has left pending, so the caller looks at the finished state.
        wxYield();
    }

    wxString DiagramPath() const { return root + "/diagram.odz"; }

    // Opens the diagram and moves its first box by a real drag; the description of what is shown.
    std::string MoveFirstBox()
    {
        // Uses EXPECT throughout, because ASSERT cannot be used in a function that returns a
        // value.
        OdTags* canvas = Diagram()->GetCanvas();
        OdTagItem* first = canvas->GetCanvas().GetItems()[0];
        const OdPos centre = first->GetCentre();
        Drag(canvas, centre, centre + OdPos(30, -40));
        // The box was written at -150, 40: adding 30 and -40 gives -120, 0, and the size stays 80
        // by 50.
        EXPECT_EQ(first->GetRect(), OdTagRect(-120, 0, 80, 50));
        EXPECT_TRUE(Diagram()->HasChanges());
        return tagtest::Describe(canvas->GetCanvas());
    }

    // A new frame on the same settings offers the kept diagram; the offer is taken, the diagram
    // shows it unsaved, and saving it writes it to its file.
    void RestartAcceptAndSave(const std::string& expected)
    {
        // The diagram becomes the only note listed as last edited, before the new frame is built
        // from these settings. The caller has already ended the earlier frame and cleared its
        // pointer.
        settings->last_edited.Clear();
        settings->last_edited.Add(DiagramPath());
        Build();
        WaitShown(frame);
        frame->GetNotebook()->RestoreAll();
        // Comes after RestoreAll. The macro fails the test if no dialog appears, or one other than
        // the expected offer.
        wxTEST_DIALOG(frame->GetNotebook()->OfferRecoveries(), AcceptOffer(DiagramPath()));
        ASSERT_TRUE(Diagram());
        // Checked before saving, while the file still holds the old position, so the moved box can
        // only have come from the recovery.
        EXPECT_EQ(tagtest::Describe(Diagram()->GetCanvas()->GetCanvas()), expected);
        EXPECT_TRUE(Diagram()->HasChanges()) << "restored as unsaved";
        Command(CMD_SAVE);
        EXPECT_FALSE(Diagram()->HasChanges());
        // A second document read from disk, so the comparison rests on the file and not on what
        // the canvas holds in memory.
        OdTagCanvas reread(6);
        ASSERT_TRUE(reread.OpenTagFile(DiagramPath()).Ok());
        EXPECT_EQ(tagtest::Describe(reread), expected);
        EXPECT_TRUE(OdRecovery(settings->path).List().empty()) << "a saved diagram leaves no recovery behind";
    }
};

// Without AutoSave, a program ended by the termination signal writes no note: the moved box goes to
// the recovery folder and comes back at the next start.
TEST_F(TagCanvasPageTest, AMovedBoxSurvivesTheTerminationSignal)
{
    settings->auto_save = false;
    ASSERT_NO_FATAL_FAILURE(WriteDiagram());
    const std::string onDisk = testutil::ReadBytes(DiagramPath());
    Build();
    WaitShown(frame);
    ASSERT_NO_FATAL_FAILURE(OpenDiagram());
    const std::string moved = MoveFirstBox();

    // The id is taken now because the frame pointer may not be used once the window is destroyed;
    // the wait below looks the window up by this number.
    const wxWindowID id = frame->GetId();
    OdOnEndRequest([this](int) { frame->EndWithoutQuestions(); });
    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    EXPECT_TRUE(testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; }));
    // Takes back the handler, which holds this fixture, before the frame pointer is cleared.
    OdOnEndRequest({});
    frame = nullptr;
    EXPECT_EQ(testutil::ReadBytes(DiagramPath()), onDisk) << "no note written without AutoSave";
    ASSERT_EQ(OdRecovery(settings->path).Offers().size(), 1u);

    RestartAcceptAndSave(moved);
}

// A program killed without any close sequence loses at most the last seconds: the change reaches
// the recovery folder by itself.
TEST_F(TagCanvasPageTest, AMovedBoxReachesTheRecoveryFolderBeforeAKill)
{
    ASSERT_NO_FATAL_FAILURE(WriteDiagram());
    const std::string onDisk = testutil::ReadBytes(DiagramPath());
    Build();
    WaitShown(frame);
    ASSERT_NO_FATAL_FAILURE(OpenDiagram());
    const std::string moved = MoveFirstBox();
    // A recovery written in the middle of a slow drag is not the end state: wait for one written
    // after the drag ended.
    const auto dragEnded = std::filesystem::file_time_type::clock::now();
    const std::filesystem::path kept = OdRecovery(settings->path).FileFor(DiagramPath()).utf8_string();
    // The form with an error code does not throw while the file does not exist yet; it reports an
    // error and the wait goes on.
    ASSERT_TRUE(testutil::YieldUntil([&] {
        std::error_code error;
        const auto written = std::filesystem::last_write_time(kept, error);
        return !error && written >= dragEnded;
    }, 8000));
    // Destroy sends no close event, so nothing that hangs on closing gets a chance to save. This
    // stands in for the kill.
    frame->Destroy();
    frame = nullptr;
    // Never true on purpose: a top-level window is deleted later from the event loop, and this
    // keeps the loop running for a moment.
    testutil::YieldUntil([] { return false; }, 100);
    EXPECT_EQ(testutil::ReadBytes(DiagramPath()), onDisk);

    RestartAcceptAndSave(moved);
}

// A save refused by a read-only file keeps the whole diagram: leaving it and coming back shows the
// moved box again, and the file is untouched.
TEST_F(TagCanvasPageTest, AFailedSaveKeepsTheMovedBox)
{
    // With AutoSave on, leaving the note tries to write it, and that attempt is what has to be
    // refused.
    settings->auto_save = true;
    ASSERT_NO_FATAL_FAILURE(WriteDiagram());
    const std::string onDisk = testutil::ReadBytes(DiagramPath());
    Build();
    WaitShown(frame);
    ASSERT_NO_FATAL_FAILURE(OpenDiagram());
    const std::string moved = MoveFirstBox();
    // Done only after the move, since a diagram opened from a read-only file is not editable and
    // its box could not be dragged.
    ASSERT_EQ(chmod(DiagramPath().fn_str(), 0444), 0);

    wxTEST_DIALOG(Select("a.txt"), ExpectMessage(110));
    ASSERT_TRUE(testutil::YieldUntil([&] { return page->GetDocumentPath() == root + "/a.txt"; }));
    EXPECT_EQ(testutil::ReadBytes(DiagramPath()), onDisk);
    // The refused diagram is held under its own path, which is how selecting it again finds it.
    ASSERT_EQ(page->GetKeptTexts().count(DiagramPath()), 1u);

    wxTEST_DIALOG(Select("diagram.odz"), ExpectMessage(111));
    ASSERT_TRUE(Diagram());
    EXPECT_EQ(tagtest::Describe(Diagram()->GetCanvas()->GetCanvas()), moved);
    EXPECT_TRUE(Diagram()->HasChanges());

    // The file is read-only, so is the diagram now; made writable, the kept diagram reaches the file.
    EXPECT_FALSE(Diagram()->IsEditable());
    // Lifts the protection from the program's side; the save that follows would otherwise be
    // refused again.
    Command(CMD_WRITABLE);
    ASSERT_TRUE(Diagram()->IsEditable());
    Command(CMD_SAVE);
    OdTagCanvas reread(6);
    ASSERT_TRUE(reread.OpenTagFile(DiagramPath()).Ok());
    EXPECT_EQ(tagtest::Describe(reread), moved);
}

// The plain way out: no dialog is expected, and choosing another note is enough to write the
// change.
TEST_F(TagCanvasPageTest, AMovedBoxIsSavedWhenAnotherNoteOpens)
{
    ASSERT_NO_FATAL_FAILURE(WriteDiagram());
    Build();
    WaitShown(frame);
    ASSERT_NO_FATAL_FAILURE(OpenDiagram());
    OdTags* canvas = Diagram()->GetCanvas();
    OdTagCanvas& doc = canvas->GetCanvas();
    ASSERT_EQ(doc.GetItems().GetCount(), 3u);
    EXPECT_FALSE(Diagram()->HasChanges());
    OdTagItem* first = doc.GetItems()[0];
    const OdPos centre = first->GetCentre();
    Drag(canvas, centre, centre + OdPos(30, -40));
    ASSERT_EQ(first->GetRect(), OdTagRect(-120, 0, 80, 50));
    EXPECT_TRUE(Diagram()->HasChanges());
    // Taken before the switch, since the canvas and its document belong to the editor being left.
    const std::string shown = tagtest::Describe(doc);

    Select("a.txt");
    ASSERT_TRUE(testutil::YieldUntil([&] { return page->GetDocumentPath() == root + "/a.txt"; }));
    OdTagCanvas reread(6);
    ASSERT_TRUE(reread.OpenTagFile(root + "/diagram.odz").Ok());
    EXPECT_EQ(tagtest::Describe(reread), shown);
}

// The setting is changed while the frame is open and takes effect at the next opening, without a
// rebuild. Going to a.txt in between makes selecting the diagram a fresh opening.
TEST_F(TagCanvasPageTest, TagFilesGoToTheCanvasOnlyWhileTheKindIsOn)
{
    ASSERT_NO_FATAL_FAILURE(WriteDiagram());
    settings->check_extodz_enable = false;
    Build();
    WaitShown(frame);
    Select("diagram.odz");
    testutil::YieldUntil([&] { return page->GetDocumentPath() == root + "/diagram.odz"; });
    EXPECT_EQ(Diagram(), nullptr);
    settings->check_extodz_enable = true;
    Select("a.txt");
    ASSERT_NO_FATAL_FAILURE(OpenDiagram());
    EXPECT_EQ(Diagram()->GetCanvas()->GetCanvas().GetItems().GetCount(), 3u);
}

TEST_F(TagCanvasPageTest, DoubleClickEditsATextInPlaceAndAClickOutsideCommitsIt)
{
    ASSERT_NO_FATAL_FAILURE(WriteDiagram());
    Build();
    WaitShown(frame);
    ASSERT_NO_FATAL_FAILURE(OpenDiagram());
    OdTags* canvas = Diagram()->GetCanvas();
    // The cast needs no check, as WriteDiagram adds a text box first.
    auto* first = static_cast<OdTagItemText*>(canvas->GetCanvas().GetItems()[0]);
    const wxPoint at = canvas->ClientToScreen(canvas->ToWindow(first->GetCentre()));
    sim.MouseMove(at);
    testutil::YieldUntil([&] { return wxGetMousePosition() == at; }, 1000);
    wxYield();
    sim.MouseDblClick();
    OdTextCtrl* editor = Diagram()->GetTextEditor()->GetControl();
    ASSERT_TRUE(testutil::YieldUntil([&] { return canvas->IsEditingText(); }));
    ASSERT_TRUE(testutil::YieldUntil([&] { return wxWindow::FindFocus() == editor; }))
        << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName() : L"none");
    EXPECT_EQ(editor->GetValue(), "first");
    sim.Text("ab");
    // The typed letters land before the old text, so the caret starts at the front. The item
    // itself keeps "first" until the edit is committed.
    ASSERT_TRUE(testutil::YieldUntil([&] { return editor->GetValue() == "abfirst"; }));
    EXPECT_EQ(first->GetText(), "first");

    // Clear of both boxes and the connector, so the click means only "outside".
    const wxPoint away = canvas->ClientToScreen(canvas->ToWindow(OdPos(0, -150)));
    sim.MouseMove(away);
    testutil::YieldUntil([&] { return wxGetMousePosition() == away; }, 1000);
    wxYield();
    sim.MouseClick();
    ASSERT_TRUE(testutil::YieldUntil([&] { return !canvas->IsEditingText(); }));
    EXPECT_EQ(first->GetText(), "abfirst");
    EXPECT_FALSE(editor->IsShown());
    EXPECT_TRUE(Diagram()->HasChanges());
    // One undo takes back the whole edit, not one letter of it.
    Diagram()->Undo();
    EXPECT_EQ(first->GetText(), "first");
}

// Keys at the diagram as a person presses them, in an active window under a window manager, with
// AutoSave on and off: undo, redo, delete, copy and paste through the menus' accelerators.
class TagCanvasKeysTest : public TagCanvasPageTest, public ::testing::WithParamInterface<bool> {
protected:
    // As a member it is constructed before SetUp and destroyed after TearDown, so the window
    // manager is there for the frame's whole life.
    testutil::RunningWindowManager manager;
    // The diagram as opened, before any key; undo has to lead back to exactly this.
    std::string original;

    // The diagram open in the active window, its first box selected by a click.
    void OpenActive()
    {
        ASSERT_TRUE(manager.IsRunning());
        settings->auto_save = GetParam();
        ASSERT_NO_FATAL_FAILURE(WriteDiagram());
        Build();
        WaitShown(frame);
        frame->Raise();
        // Accelerators work only in the active window, so no key is sent before the window manager
        // has made it active.
        ASSERT_TRUE(testutil::YieldUntil([&] { return frame->IsActive(); }, 5000));
        ASSERT_NO_FATAL_FAILURE(OpenDiagram());
        original = tagtest::Describe(Doc());
        ClickAt(Canvas(), Doc().GetItems()[0]->GetCentre());
        ASSERT_TRUE(testutil::YieldUntil([&] { return Canvas()->HasFocus(); }));
        ASSERT_EQ(Doc().GetSelection().GetCount(), 1u);
    }
    OdTags* Canvas() const { return Diagram()->GetCanvas(); }
    OdTagCanvas& Doc() const { return Canvas()->GetCanvas(); }
    // Counts only living items, because the array can also hold items that are no longer alive;
    // its plain count would not show a deletion.
    size_t AliveCount() const
    {
        size_t n = 0;
        for (size_t i = 0; i < Doc().GetItems().GetCount(); ++i)
            n += Doc().GetItems()[i]->IsAlive() ? 1 : 0;
        return n;
    }
};

TEST_P(TagCanvasKeysTest, ABoxDrawnWithTheTextToolGoesWithCtrlZAndComesBackWithCtrlY)
{
    ASSERT_NO_FATAL_FAILURE(OpenActive());
    wxBitmapButton* textTool = Diagram()->GetPanel()->GetButton(OdPanelTags::IdText);
    const wxRect tool = textTool->GetScreenRect();
    sim.MouseMove(tool.GetLeft() + tool.GetWidth() / 2, tool.GetTop() + tool.GetHeight() / 2);
    testutil::SettleDisplay();
    sim.MouseClick();
    ASSERT_TRUE(testutil::YieldUntil([&] { return Canvas()->GetTool() == OdTags::ToolText; }));
    Drag(Canvas(), OdPos(-40, -60), OdPos(40, -120));
    // The three written items and the new box.
    ASSERT_EQ(AliveCount(), 4u);
    const std::string drawn = tagtest::Describe(Doc());

    Press('z', wxMOD_CONTROL);
    EXPECT_EQ(tagtest::Describe(Doc()), original);
    Press('y', wxMOD_CONTROL);
    EXPECT_EQ(tagtest::Describe(Doc()), drawn);
}

TEST_P(TagCanvasKeysTest, ADeletedBoxComesBackWithItsTextAndConnectorOnCtrlZ)
{
    ASSERT_NO_FATAL_FAILURE(OpenActive());
    Press(WXK_DELETE);
    ASSERT_EQ(AliveCount(), 2u) << "the box went, its connector stays";
    const std::string deleted = tagtest::Describe(Doc());

    Press('z', wxMOD_CONTROL);
    EXPECT_EQ(tagtest::Describe(Doc()), original);
    Press('y', wxMOD_CONTROL);
    EXPECT_EQ(tagtest::Describe(Doc()), deleted);
}

TEST_P(TagCanvasKeysTest, CtrlCThenCtrlVAddsACopyOfTheSelectedBox)
{
    ASSERT_NO_FATAL_FAILURE(OpenActive());
    Press('c', wxMOD_CONTROL);
    EXPECT_FALSE(Diagram()->HasChanges()) << "copying is no change";
    Press('v', wxMOD_CONTROL);
    ASSERT_EQ(AliveCount(), 4u);
    // A pasted item is appended, so the copy is the last one in the array.
    OdTagItem* copy = Doc().GetItems()[Doc().GetItems().GetCount() - 1];
    auto* box = dynamic_cast<OdTagItemText*>(copy);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetText(), "first");
    // From -150, 40 the copy goes to -140, 30: logical y grows upwards, so "below" means a smaller
    // y.
    EXPECT_EQ(box->GetRect(), OdTagRect(-140, 30, 80, 50)) << "10 right of and 10 below the source";
    Press('z', wxMOD_CONTROL);
    EXPECT_EQ(tagtest::Describe(Doc()), original);
}

// Runs each of the key tests twice, with AutoSave off and on, and ends their names in Off or On.
INSTANTIATE_TEST_SUITE_P(AutoSave, TagCanvasKeysTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

// A right click offers what fits the place: a connector's items only on a connector.
TEST_F(TagCanvasPageTest, TheContextMenuOffersWhatFitsThePlaceClicked)
{
    ASSERT_NO_FATAL_FAILURE(WriteDiagram());
    Build();
    WaitShown(frame);
    ASSERT_NO_FATAL_FAILURE(OpenDiagram());
    OdTags* canvas = Diagram()->GetCanvas();
    OdTagItemArray& items = canvas->GetCanvas().GetItems();
    auto* line = dynamic_cast<OdTagItemConnect*>(items[2]);
    ASSERT_NE(line, nullptr);
    const OdPosArray& points = line->GetPoints();
    ASSERT_GE(points.GetCount(), 2u);
    // The middle of the first segment, a point that is on the line wherever its ends were
    // attached.
    const OdPos onLine((points[0]->x + points[1]->x) / 2, (points[0]->y + points[1]->y) / 2);

    std::vector<wxString> shown;
    int menus = 0;
    // Takes the place of the real popup, which would hold the test in its own loop until someone
    // closed it. Only the labels of the latest menu are kept.
    canvas->SetMenuShower([&](wxMenu& menu, const wxPoint&) {
        ++menus;
        shown.clear();
        for (wxMenuItem* item : menu.GetMenuItems())
            shown.push_back(wxMenuItem::GetLabelText(item->GetItemLabel()));
    });
    // Strips mnemonics and accelerators just as the recorder does, so both sides compare as plain
    // text.
    auto label = [](int id) { return wxMenuItem::GetLabelText(OdMsg(id)); };
    const std::vector<wxString> lineItems{label(76), label(77)};
    struct Place {
        const char* what;
        OdPos at;
        bool lineItemsFit;
    };
    const Place places[] = {
        {"empty canvas", OdPos(0, -150), false},
        {"a box", items[0]->GetCentre(), false},
        {"the connector", onLine, true},
    };
    for (const Place& place : places) {
        // The count tells a new menu from the one recorded for the place before.
        const int before = menus;
        ClickAt(canvas, place.at, wxMOUSE_BTN_RIGHT);
        ASSERT_TRUE(testutil::YieldUntil([&] { return menus > before; })) << place.what;
        if (place.lineItemsFit) {
            // The whole menu is compared: on the connector these two items come in this order and
            // nothing else does.
            EXPECT_EQ(shown, lineItems) << place.what;
        } else {
            EXPECT_FALSE(shown.empty()) << place.what;
            for (const wxString& item : lineItems)
                EXPECT_EQ(std::count(shown.begin(), shown.end(), item), 0) << place.what << " offers " << item;
        }
    }

    // The empty canvas's new text box is made where the click was, ready for typing.
    const OdPos empty(0, -150);
    ClickAt(canvas, empty, wxMOUSE_BTN_RIGHT);
    // The recorder returned without a choice, so the command is sent by hand. The right click
    // before it gives the place for the new box.
    wxCommandEvent choose(wxEVT_MENU, OdTags::MenuNewText);
    canvas->GetEventHandler()->ProcessEvent(choose);
    ASSERT_EQ(items.GetCount(), 4u);
    EXPECT_TRUE(items[3]->IsAlive());
    // The click falls on a whole pixel, so the logical position may be off by up to one unit.
    EXPECT_LE(std::fabs(items[3]->GetRect().x - empty.x), 1.0);
    EXPECT_LE(std::fabs(items[3]->GetRect().y - empty.y), 1.0);
    EXPECT_TRUE(canvas->IsEditingText());
}

// The tool bar's buttons show their bitmaps whole, above the canvas.
TEST_F(TagCanvasPageTest, TheToolButtonsHaveRoom)
{
    ASSERT_NO_FATAL_FAILURE(WriteDiagram());
    Build();
    WaitShown(frame);
    ASSERT_NO_FATAL_FAILURE(OpenDiagram());
    OdPanelTags* panel = Diagram()->GetPanel();
    const int canvasTop = Diagram()->GetCanvas()->GetPosition().y;
    for (int id : {OdPanelTags::IdArrow, OdPanelTags::IdText, OdPanelTags::IdImage, OdPanelTags::IdConnect,
                   OdPanelTags::IdLineColour, OdPanelTags::IdBackColour, OdPanelTags::IdTextColour}) {
        wxBitmapButton* button = panel->GetButton(id);
        ASSERT_NE(button, nullptr) << id;
        // The best size is what the button asks for to show its bitmap whole; anything smaller
        // would cut it.
        const wxSize size = button->GetSize(), needed = button->GetBestSize();
        EXPECT_GE(size.x, needed.x) << "button " << id << " squashed";
        EXPECT_GE(size.y, needed.y) << "button " << id << " squashed";
        // GetBottom is the last row inside the button. With the canvas at 30, a button at 2 with
        // height 28 ends in row 29 and just fits.
        EXPECT_LE(button->GetRect().GetBottom(), canvasTop - 1) << "button " << id << " under the canvas";
    }
}

}  // namespace
