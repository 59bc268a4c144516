// A diagram note in a root page: it opens in the canvas, and what the mouse changes reaches the file
// through the page's save road.
#include "FileOpsTestUtil.h"
#include "TagTestUtil.h"
#include "canvas/OdTags.h"
#include "pages/OdI_Tags.h"
#include "pages/OdI_TextCtrl.h"
#include "text/OdTextCtrl.h"

#include <wx/uiaction.h>

using namespace fileopstest;
using pagestest::WaitShown;

namespace {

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
};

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
