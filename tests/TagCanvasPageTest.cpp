// A diagram note in a root page: it opens in the canvas, and what the mouse changes reaches the file
// through the page's save road.
#include "FileOpsTestUtil.h"
#include "TagTestUtil.h"
#include "canvas/OdTags.h"
#include "base/OdMenus.h"
#include "pages/OdI_Tags.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdRecovery.h"
#include "platform/OdSignals.h"
#include "editors/OdTextCtrl.h"

#include <filesystem>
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
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_NE(dlg->GetMessage().Find(note), wxNOT_FOUND) << dlg->GetMessage();
        return wxID_YES;
    }
    wxString GetDefaultDescription() const override { return "the recovery offer for " + note; }

private:
    wxString note;
};

class TagCanvasPageTest : public FileOpsTest {
protected:
    tagtest::ScratchBase scratch;
    wxUIActionSimulator sim;

    void SetUp() override
    {
        FileOpsTest::SetUp();
        settings->SetFileExtText("txt,rtf,odz");
    }

    // notes/diagram.odz with two boxes joined by a connector.
    void WriteDiagram()
    {
        OdTagCanvas doc(5);
        OdTagItemText* a = tagtest::AddText(doc, -150, 40, 80, 50, "first");
        OdTagItemText* b = tagtest::AddText(doc, 60, 40, 80, 50, "second");
        tagtest::AddConnect(doc, a, b);
        ASSERT_TRUE(doc.SaveTagFile(doc.GetItems(), root + "/diagram.odz").Ok());
    }
    OdI_Tags* Diagram() const { return dynamic_cast<OdI_Tags*>(page->GetCurrentEditor()); }

    void OpenDiagram()
    {
        Select("diagram.odz");
        ASSERT_TRUE(testutil::YieldUntil([&] { return Diagram() && Diagram()->GetCanvas()->IsShownOnScreen(); }));
        testutil::SettleDisplay();
        // The view settles on the middle of the items once the window has its size and is painted.
        OdTags* canvas = Diagram()->GetCanvas();
        canvas->Update();
        testutil::SettleDisplay();
        wxPoint last(-1, -1);
        testutil::YieldUntil([&] {
            const wxPoint now = canvas->GetScrollPixels();
            const bool still = now == last;
            last = now;
            testutil::SettleDisplay();
            return still;
        });
        sim.MouseMove(canvas->GetScreenRect().GetBottomRight() - wxPoint(30, 30));
        testutil::SettleDisplay();
    }
    // A real left drag on the canvas between two logical points.
    void Drag(OdTags* canvas, const OdPos& from, const OdPos& to)
    {
        int ups = 0;
        auto count = [&](wxMouseEvent& e) {
            ++ups;
            e.Skip();
        };
        canvas->Bind(wxEVT_LEFT_UP, count);
        const wxPoint a = canvas->ClientToScreen(canvas->ToWindow(from));
        const wxPoint b = canvas->ClientToScreen(canvas->ToWindow(to));
        sim.MouseMove(a);
        testutil::YieldUntil([&] { return wxGetMousePosition() == a; }, 1000);
        wxYield();
        sim.MouseDown();
        wxYield();
        for (int i = 1; i <= 4; ++i) {
            sim.MouseMove(a + (b - a) * i / 4);
            wxYield();
        }
        sim.MouseUp();
        EXPECT_TRUE(testutil::YieldUntil([&] { return ups > 0; }))
            << "canvas at " << canvas->GetScreenRect().x << "," << canvas->GetScreenRect().y << " size "
            << canvas->GetSize().x << "x" << canvas->GetSize().y << ", pressed at " << a.x << "," << a.y << " scroll " << canvas->GetScrollPixels().x << ","
            << canvas->GetScrollPixels().y << " virtual " << canvas->GetVirtualSize().x << "x" << canvas->GetVirtualSize().y
            << " centre " << canvas->GetViewCentre().x << "," << canvas->GetViewCentre().y;
        canvas->Unbind(wxEVT_LEFT_UP, count);
    }

    wxString DiagramPath() const { return root + "/diagram.odz"; }

    // Opens the diagram and moves its first box by a real drag; the description of what is shown.
    std::string MoveFirstBox()
    {
        OdTags* canvas = Diagram()->GetCanvas();
        OdTagItem* first = canvas->GetCanvas().GetItems()[0];
        const OdPos centre = first->GetCentre();
        Drag(canvas, centre, centre + OdPos(30, -40));
        EXPECT_EQ(first->GetRect(), OdTagRect(-120, 0, 80, 50));
        EXPECT_TRUE(Diagram()->HasChanges());
        return tagtest::Describe(canvas->GetCanvas());
    }

    // A new frame on the same settings offers the kept diagram; the offer is taken, the diagram
    // shows it unsaved, and saving it writes it to its file.
    void RestartAcceptAndSave(const std::string& expected)
    {
        settings->last_edited.Clear();
        settings->last_edited.Add(DiagramPath());
        Build();
        WaitShown(frame);
        frame->GetNotebook()->RestoreAll();
        wxTEST_DIALOG(frame->GetNotebook()->OfferRecoveries(), AcceptOffer(DiagramPath()));
        ASSERT_TRUE(Diagram());
        EXPECT_EQ(tagtest::Describe(Diagram()->GetCanvas()->GetCanvas()), expected);
        EXPECT_TRUE(Diagram()->HasChanges()) << "restored as unsaved";
        Command(CMD_SAVE);
        EXPECT_FALSE(Diagram()->HasChanges());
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

    const wxWindowID id = frame->GetId();
    OdOnEndRequest([this](int) { frame->EndWithoutQuestions(); });
    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    EXPECT_TRUE(testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; }));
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
    ASSERT_TRUE(testutil::YieldUntil([&] {
        std::error_code error;
        const auto written = std::filesystem::last_write_time(kept, error);
        return !error && written >= dragEnded;
    }, 8000));
    frame->Destroy();
    frame = nullptr;
    testutil::YieldUntil([] { return false; }, 100);
    EXPECT_EQ(testutil::ReadBytes(DiagramPath()), onDisk);

    RestartAcceptAndSave(moved);
}

// A save refused by a read-only file keeps the whole diagram: leaving it and coming back shows the
// moved box again, and the file is untouched.
TEST_F(TagCanvasPageTest, AFailedSaveKeepsTheMovedBox)
{
    settings->auto_save = true;
    ASSERT_NO_FATAL_FAILURE(WriteDiagram());
    const std::string onDisk = testutil::ReadBytes(DiagramPath());
    Build();
    WaitShown(frame);
    ASSERT_NO_FATAL_FAILURE(OpenDiagram());
    const std::string moved = MoveFirstBox();
    ASSERT_EQ(chmod(DiagramPath().fn_str(), 0444), 0);

    wxTEST_DIALOG(Select("a.txt"), ExpectMessage(110));
    ASSERT_TRUE(testutil::YieldUntil([&] { return page->GetDocumentPath() == root + "/a.txt"; }));
    EXPECT_EQ(testutil::ReadBytes(DiagramPath()), onDisk);
    ASSERT_EQ(page->GetKeptTexts().count(DiagramPath()), 1u);

    wxTEST_DIALOG(Select("diagram.odz"), ExpectMessage(111));
    ASSERT_TRUE(Diagram());
    EXPECT_EQ(tagtest::Describe(Diagram()->GetCanvas()->GetCanvas()), moved);
    EXPECT_TRUE(Diagram()->HasChanges());

    // The file is read-only, so is the diagram now; made writable, the kept diagram reaches the file.
    EXPECT_FALSE(Diagram()->IsEditable());
    Command(CMD_WRITABLE);
    ASSERT_TRUE(Diagram()->IsEditable());
    Command(CMD_SAVE);
    OdTagCanvas reread(6);
    ASSERT_TRUE(reread.OpenTagFile(DiagramPath()).Ok());
    EXPECT_EQ(tagtest::Describe(reread), moved);
}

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
    const std::string shown = tagtest::Describe(doc);

    Select("a.txt");
    ASSERT_TRUE(testutil::YieldUntil([&] { return page->GetDocumentPath() == root + "/a.txt"; }));
    OdTagCanvas reread(6);
    ASSERT_TRUE(reread.OpenTagFile(root + "/diagram.odz").Ok());
    EXPECT_EQ(tagtest::Describe(reread), shown);
}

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
    ASSERT_TRUE(testutil::YieldUntil([&] { return editor->GetValue() == "abfirst"; }));
    EXPECT_EQ(first->GetText(), "first");

    const wxPoint away = canvas->ClientToScreen(canvas->ToWindow(OdPos(0, -150)));
    sim.MouseMove(away);
    testutil::YieldUntil([&] { return wxGetMousePosition() == away; }, 1000);
    wxYield();
    sim.MouseClick();
    ASSERT_TRUE(testutil::YieldUntil([&] { return !canvas->IsEditingText(); }));
    EXPECT_EQ(first->GetText(), "abfirst");
    EXPECT_FALSE(editor->IsShown());
    EXPECT_TRUE(Diagram()->HasChanges());
    Diagram()->Undo();
    EXPECT_EQ(first->GetText(), "first");
}

}  // namespace
