// The diagram canvas: the mapping between the plane and the window, and the canvas window driven by
// real mouse and key input under the X server.
#include "ColourChooserAnswer.h"
#include "TagTestUtil.h"
#include "TestHarness.h"
#include "canvas/OdPanelTags.h"
#include "canvas/OdTags.h"
#include "platform/OdClipboardFiles.h"
#include "tags/OdTagView.h"

#include <wx/bmpbuttn.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/slider.h>
#include <wx/utils.h>
#include <wx/uiaction.h>

#include <cmath>
#include <memory>

namespace {

// ---------------------------------------------------------------------------------------------------
// The mapping, without a window

TEST(TagView, PlanePointsSurviveTheRoundTripThroughPixels)
{
    // The points lie on both sides of zero on each axis, so a sign or an origin offset applied in
    // only one direction of the mapping shows up.
    struct Case {
        double zoom;
        OdPos p;
    };
    const Case cases[] = {
        {1.0, OdPos(0, 0)},       {1.0, OdPos(-640, 512)}, {1.0, OdPos(123, -45)},
        {0.5, OdPos(100, -200)},  {0.5, OdPos(-10, 30)},   {0.75, OdPos(400, 400)},
    };
    for (const Case& c : cases) {
        OdTagView view;
        view.SetBase(OdTagRect(-640, 512, 1280, 1024));
        view.SetZoom(c.zoom);
        // Pixels are counted from the corner of the area, so it has to be computed before any
        // point is mapped. The empty rectangle with false stands for a plane without items.
        view.ComputeArea(OdTagRect(), false);
        const OdPos back = view.ToLogical(view.ToAreaPixel(c.p));
        // At a zoom below 1 a pixel spans more than one unit: the point comes back within one pixel.
        const double tolerance = 1.0 / c.zoom;
        // In numbers: at zoom 1.0 the point may be off by one unit, at 0.5 by 1 / 0.5 = 2 units.
        EXPECT_LE(std::fabs(back.x - c.p.x), tolerance) << c.zoom << " " << c.p.x;
        EXPECT_LE(std::fabs(back.y - c.p.y), tolerance) << c.zoom << " " << c.p.y;
    }
}

TEST(TagView, AreaIsTheWidenedBaseUnitedWithTheItemsScaledByFour)
{
    OdTagView view;
    // The base has the size of the work area and is centred on logical (0, 0): 1000 by 800 gives
    // left -500 and top 400, the top being the larger y.
    view.SetBase(OdTagView::BaseFromWorkArea(wxRect(0, 0, 1000, 800)));
    EXPECT_EQ(view.GetBase(), OdTagRect(-500, 400, 1000, 800));

    view.ComputeArea(OdTagRect(), false);
    // Without items the base is doubled about its centre: left -500 becomes -1000 and top 400
    // becomes 800. The scroll origin is the distance from that corner to logical (0, 0), hence
    // (1000, 800).
    EXPECT_EQ(view.GetArea(), OdTagRect(-1000, 800, 2000, 1600));
    EXPECT_EQ(view.GetScrollOrigin(), OdPos(1000, 800));
    // Logical (0, 0) sits at the scroll origin; y grows upwards on the plane, downwards in pixels.
    EXPECT_EQ(view.ToAreaPixel(OdPos(0, 0)), wxPoint(1000, 800));
    EXPECT_EQ(view.ToAreaPixel(OdPos(10, 10)), wxPoint(1010, 790));

    // Items far to the right: the area grows to hold them four times over.
    view.ComputeArea(OdTagRect(3000, 100, 200, 100), true);
    // The items are 200 wide around x = 3100 and count as 800 wide, 2700 to 3500, so the right
    // edge moves from 1000 to 3500 and the width becomes 4500. Their fourfold height, 250 down to
    // -150, already lies within 800 to -800, so top and height stay.
    EXPECT_EQ(view.GetArea(), OdTagRect(-1000, 800, 4500, 1600));

    // Computing again without items drops the growth from before: the area is back to 2000 by 1600
    // units, which is 1000 by 800 pixels at half size.
    view.SetZoom(0.5);
    view.ComputeArea(OdTagRect(), false);
    EXPECT_EQ(view.GetVirtualSize(), wxSize(1000, 800));
    // The offset is added in units and the sum is scaled: (1000 + 100) * 0.5 = 550 and (800 - 100)
    // * 0.5 = 350.
    EXPECT_EQ(view.ToAreaPixel(OdPos(100, 100)), wxPoint(550, 350));
}

TEST(TagView, RectanglesMeetIncludingTheirBorders)
{
    // The y of a rectangle is its top edge and the height runs downwards, so OdTagRect(0, 0, 10,
    // 10) covers y from 0 to -10. A top of -11 misses it by one unit; a top of 21 ends at 11,
    // still above 0.
    struct Case {
        OdTagRect a, b;
        bool meet;
    };
    const Case cases[] = {
        {OdTagRect(0, 0, 10, 10), OdTagRect(5, -5, 10, 10), true},      // overlap
        {OdTagRect(0, 0, 10, 10), OdTagRect(10, 0, 10, 10), true},      // touching sides
        {OdTagRect(0, 0, 10, 10), OdTagRect(11, 0, 10, 10), false},     // right of it
        {OdTagRect(0, 0, 10, 10), OdTagRect(0, -11, 10, 10), false},    // below it
        {OdTagRect(0, 0, 10, 10), OdTagRect(0, 21, 10, 10), false},     // above it
        {OdTagRect(-100, 100, 200, 200), OdTagRect(0, 0, 1, 1), true},  // inside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OdTagRectsMeet(c.a, c.b), c.meet) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
        // The answer must not depend on the order of the arguments, so each row is asked both
        // ways.
        EXPECT_EQ(OdTagRectsMeet(c.b, c.a), c.meet);
    }
}

// ---------------------------------------------------------------------------------------------------
// The window under real input

class TagCanvasWindowTest : public ::testing::Test {
protected:
    // Supplies file paths for the tests that save diagrams or copy item files.
    tagtest::ScratchBase scratch;
    wxFrame* frame = nullptr;
    OdPanelTags* panel = nullptr;
    OdTags* canvas = nullptr;
    wxUIActionSimulator sim;
    // The counters are raised by handlers bound in SetUp. The input helpers note a value, send the
    // event and wait for the value to grow, which tells them that the event has reached the
    // canvas.
    int leftUps = 0;
    int rightUps = 0;
    int keys = 0;
    int downs = 0;

    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "canvas", wxPoint(40, 40), wxSize(700, 500));
        // The callback hands back an empty bitmap, so no icons are loaded through it.
        panel = new OdPanelTags(frame, 7, [](const wxString&) { return wxBitmap(); });
        canvas = panel->GetCanvas();
        // Skip passes the event on to the canvas's own handling; without it the counter would rise
        // but the canvas would never react to the release.
        canvas->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { ++leftUps; e.Skip(); });
        canvas->Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& e) { ++rightUps; e.Skip(); });
        canvas->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { ++keys; e.Skip(); });
        // Left and right presses share one counter, so Drag can wait on it whichever button it
        // uses.
        for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN})
            canvas->Bind(type, [this](wxMouseEvent& e) { ++downs; e.Skip(); });
        frame->Show();
        // Centring and the conversion to screen pixels depend on the final position and size of
        // the window, so nothing goes on until the layout has given the canvas a real height.
        ASSERT_TRUE(testutil::YieldUntil([&] { return canvas->IsShownOnScreen() && canvas->GetClientSize().y > 300; }));
        testutil::SettleDisplay();
        // The tests start with logical (0, 0) in the middle of the client area, which is why their
        // points lie on both sides of zero. Update then paints at once whatever is still pending.
        canvas->CentreOn(OdPos(0, 0));
        canvas->UpdateViewCentre();
        canvas->Update();
    }
    void TearDown() override
    {
        // Destroy only schedules the deletion of a top-level window, so the event loop has to run
        // until the frame is gone. The id is read first because the pointer cannot be used once
        // that has happened.
        wxWindowID id = frame->GetId();
        frame->Destroy();
        testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; });
    }

    OdTagCanvas& Doc() { return canvas->GetCanvas(); }
    // Worked out from the current scroll position and zoom at each call, so the same logical point
    // gives another pixel after a pan.
    wxPoint Screen(const OdPos& p) const { return canvas->ClientToScreen(canvas->ToWindow(p)); }

    void MoveTo(const OdPos& p)
    {
        sim.MouseMove(Screen(p));
        // The move goes through the X server, so the pointer is polled until it arrives; the yield
        // then delivers the motion to the canvas before a caller presses a button.
        testutil::YieldUntil([&] { return wxGetMousePosition() == Screen(p); }, 1000);
        wxYield();
    }
    // A left (or right) drag in a few steps, ending when the canvas has handled the release.
    void Drag(const OdPos& from, const OdPos& to, int button = wxMOUSE_BTN_LEFT, int steps = 4)
    {
        // A reference, so that the wait at the end sees the counter of the chosen button change.
        int& ups = button == wxMOUSE_BTN_LEFT ? leftUps : rightUps;
        const int before = ups;
        // Both ends are turned into pixels before the press: a right drag scrolls the canvas, and
        // converting the target during the drag would make it move along.
        const wxPoint a = Screen(from), b = Screen(to);
        MoveTo(from);
        const int downsBefore = downs;
        sim.MouseDown(button);
        // Every step lands after the press has been handled, and each is seen before the next.
        ASSERT_TRUE(testutil::YieldUntil([&] { return downs > downsBefore; }));
        for (int i = 1; i <= steps; ++i) {
            // Multiplying before dividing puts the last step exactly on the target; a drag of 60
            // pixels in four steps visits 15, 30, 45 and 60.
            const wxPoint step = a + (b - a) * i / steps;
            sim.MouseMove(step);
            testutil::YieldUntil([&] { return wxGetMousePosition() == step; }, 1000);
            wxYield();
        }
        sim.MouseUp(button);
        // A fatal assertion leaves only this helper, not the test that called it, so the tests
        // check the outcome of a drag themselves.
        ASSERT_TRUE(testutil::YieldUntil([&] { return ups > before; }));
    }
    void Click(const OdPos& at, int modifiers = 0)
    {
        const int before = leftUps;
        MoveTo(at);
        // Shift goes down as a real key through the X test extension (the toolkit's simulated
        // modifier never reaches the button event there) and stays down until the release has been
        // handled.
        if (modifiers & wxMOD_SHIFT) {
            // A synchronous wxExecute returns the exit code of the command, 0 for success. The
            // wait after it lets the key state reach the toolkit before the click is sent.
            ASSERT_EQ(wxExecute("xdotool keydown shift", wxEXEC_SYNC), 0);
            EXPECT_TRUE(testutil::YieldUntil([] { return wxGetKeyState(WXK_SHIFT); }, 1000));
        }
        sim.MouseClick();
        // The result is kept and asserted only at the end: a fatal assertion here would return
        // with Shift still pressed in the X server, and all later input would be taken as shifted.
        const bool released = testutil::YieldUntil([&] { return leftUps > before; });
        if (modifiers & wxMOD_SHIFT) {
            EXPECT_EQ(wxExecute("xdotool keyup shift", wxEXEC_SYNC), 0);
            EXPECT_TRUE(testutil::YieldUntil([] { return !wxGetKeyState(WXK_SHIFT); }, 1000));
        }
        ASSERT_TRUE(released);
    }
    void ClickButton(int id)
    {
        // FindWindow searches the panel's descendants and gives null for an unknown id; the
        // assertion returns before the pointer is used.
        wxWindow* button = panel->FindWindow(id);
        ASSERT_NE(button, nullptr);
        bool clicked = false;
        button->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { clicked = true; e.Skip(); });
        // Aims at the middle of the button, converted from the button's own coordinates to the
        // screen.
        sim.MouseMove(button->ClientToScreen(wxPoint(button->GetSize().x / 2, button->GetSize().y / 2)));
        wxYield();
        sim.MouseClick();
        ASSERT_TRUE(testutil::YieldUntil([&] { return clicked; }));
    }
    void PressKey(int key)
    {
        // Simulated keys go to the window that has the focus, so the canvas takes it first, and
        // the yield lets that change take effect before the key is sent.
        const int before = keys;
        canvas->SetFocus();
        wxYield();
        sim.Char(key);
        ASSERT_TRUE(testutil::YieldUntil([&] { return keys > before; }));
    }
    // The object of a deleted item lives on so that Undo can revive it, so the count has to ask
    // IsAlive instead of trusting the length of the array.
    size_t AliveCount(int kind)
    {
        size_t n = 0;
        for (size_t i = 0; i < Doc().GetItems().GetCount(); ++i)
            if (Doc().GetItems()[i]->IsAlive() && Doc().GetItems()[i]->GetKind() == kind)
                ++n;
        return n;
    }
};

TEST_F(TagCanvasWindowTest, TextToolDragCreatesABoxOnlyWhenBothSidesReachFive)
{
    // At zoom 1 units are pixels. The rows measure 60 by 40, 3 by 60, 80 by 2 and 5 by 5, so the
    // second fails on its width alone, the third on its height alone, and the limit itself is
    // accepted.
    struct Case {
        OdPos from, to;
        bool creates;
    };
    const Case cases[] = {
        {OdPos(-100, 100), OdPos(-40, 60), true},
        {OdPos(0, 100), OdPos(3, 40), false},    // too narrow
        {OdPos(0, 150), OdPos(80, 148), false},  // too flat
        {OdPos(40, -20), OdPos(45, -25), true},  // just enough
    };
    ClickButton(OdPanelTags::IdText);
    ASSERT_EQ(canvas->GetTool(), OdTags::ToolText);
    // The rows share one canvas, so the count builds up, and a refused drag has to leave it as it
    // was.
    size_t expected = 0;
    for (const Case& c : cases) {
        Drag(c.from, c.to);
        if (c.creates)
            ++expected;
        ASSERT_EQ(AliveCount(OdTagKindText), expected) << c.from.x << "," << c.from.y;
        if (c.creates) {
            // The newest item is the last of the array. For the first row the corners (-100, 100)
            // and (-40, 60) make a box with left -100, top 100, width 60 and height 40.
            auto* box = Doc().GetItems()[Doc().GetItems().GetCount() - 1];
            EXPECT_EQ(box->GetRect(), OdTagRect::FromCorners(c.from, c.to));
        }
    }
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(TagCanvasWindowTest, DragThatStartsOnAnItemMovesItAndCreatesNothing)
{
    // The box covers x 0 to 100 and y 0 to -60, so the drag below starts on it, at a moment when
    // it is not selected.
    OdTagItemText* box = tagtest::AddText(Doc(), 0, 0, 100, 60, "box");
    canvas->Refresh();
    ClickButton(OdPanelTags::IdText);
    Drag(OdPos(50, -30), OdPos(90, -10));
    EXPECT_EQ(AliveCount(OdTagKindText), 1u);
    // The pointer goes from (50, -30) to (90, -10). That shift of (40, 20) is added to the corner
    // (0, 0), and the size stays.
    EXPECT_EQ(box->GetRect(), OdTagRect(40, 20, 100, 60));
}

TEST_F(TagCanvasWindowTest, ConnectorToolChainsClicksAndEmptySpaceBreaksTheChain)
{
    OdTagItemText* a = tagtest::AddText(Doc(), -250, 50, 60, 40);
    OdTagItemText* b = tagtest::AddText(Doc(), -100, 50, 60, 40);
    OdTagItemText* c = tagtest::AddText(Doc(), 50, 50, 60, 40);
    OdTagItemText* d = tagtest::AddText(Doc(), 200, 50, 60, 40);
    canvas->Refresh();
    ClickButton(OdPanelTags::IdConnect);
    // Each click on a box links it to the box clicked before: a only starts the chain, b gives the
    // link a to b, and c gives b to c.
    for (OdTagItemText* item : {a, b, c})
        Click(item->GetCentre());
    Click(OdPos(0, -150));   // nothing there
    // After the click on nothing, d starts a new chain. Had the old one held, a third link from c
    // to d would turn up in the list.
    Click(d->GetCentre());
    std::vector<std::pair<OdTagItem*, OdTagItem*>> links;
    // The cast passes over the boxes, and the links are gathered in array order, so the comparison
    // below checks their number, direction and order.
    for (size_t i = 0; i < Doc().GetItems().GetCount(); ++i)
        if (auto* link = dynamic_cast<OdTagItemConnect*>(Doc().GetItems()[i]))
            links.emplace_back(link->GetStart(), link->GetEnd());
    const std::vector<std::pair<OdTagItem*, OdTagItem*>> expected = {{a, b}, {b, c}};
    EXPECT_EQ(links, expected);
}

// A click with Shift held adds the item to the selection; a plain click then replaces it.
TEST_F(TagCanvasWindowTest, ShiftClickExtends)
{
    OdTagItemText* a = tagtest::AddText(Doc(), -200, 50, 60, 40);
    OdTagItemText* b = tagtest::AddText(Doc(), 0, 50, 60, 40);
    canvas->Refresh();
    // A reference to the live selection, so the counts below follow each click without fetching it
    // again.
    OdTagItemArray& selection = Doc().GetSelection();
    Click(a->GetCentre());
    ASSERT_EQ(selection.GetCount(), 1u);
    Click(b->GetCentre(), wxMOD_SHIFT);
    EXPECT_TRUE(selection.Contains(a));
    EXPECT_TRUE(selection.Contains(b));
    EXPECT_EQ(selection.GetCount(), 2u);
    // A plain click on a box that is already selected keeps the whole selection, as the next test
    // shows, so it is emptied before a is clicked again.
    Click(OdPos(0, -200));
    ASSERT_EQ(selection.GetCount(), 0u);
    Click(a->GetCentre());
    EXPECT_EQ(selection.GetCount(), 1u) << "without Shift the click replaces the selection";
}

TEST_F(TagCanvasWindowTest, AClickOnASelectedBoxKeepsTheSelectionForADragTogether)
{
    OdTagItemText* a = tagtest::AddText(Doc(), -200, 50, 60, 40);
    OdTagItemText* b = tagtest::AddText(Doc(), 0, 50, 60, 40);
    canvas->Refresh();
    OdTagItemArray& selection = Doc().GetSelection();
    // The band covers x -220 to 80 and y 80 to -20 and so surrounds both boxes, which span x -200
    // to 60 and y 50 to 10.
    Drag(OdPos(-220, 80), OdPos(80, -20));   // a band over both
    ASSERT_EQ(selection.GetCount(), 2u);
    // The centre of b is (30, 30), so this click lands at (45, 38): on the box but off its centre
    // grip.
    Click(b->GetCentre() + OdPos(15, 8));
    EXPECT_EQ(selection.GetCount(), 2u);
    // Both move together from a drag on one of them (away from its centre grip, which resizes).
    Drag(a->GetCentre() + OdPos(15, 8), a->GetCentre() + OdPos(35, 8));
    // The drag covers 35 - 15 = 20 units to the right, so -200 becomes -180 and 0 becomes 20,
    // although only a was under the pointer.
    EXPECT_EQ(a->GetRect().x, -180);
    EXPECT_EQ(b->GetRect().x, 20);
    Click(OdPos(0, -200));
    EXPECT_EQ(selection.GetCount(), 0u);
}

TEST_F(TagCanvasWindowTest, RightDragPansWithoutAMenuAndAStillRightClickOpensIt)
{
    int menus = 0;
    // Stands in for showing the menu, so that no popup waits for an answer and each request can be
    // counted.
    canvas->SetMenuShower([&](wxMenu&, const wxPoint&) { ++menus; });
    const wxPoint scrollBefore = canvas->GetScrollPixels();
    Drag(OdPos(0, 0), OdPos(40, -30), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(menus, 0);
    // At zoom 1 the pointer went 40 pixels right and 30 down. The plane follows the pointer, so
    // the scroll position falls by the same amounts.
    EXPECT_EQ(canvas->GetScrollPixels(), scrollBefore - wxPoint(40, 30));

    // Click waits on the left button's counter, so a right click has to be sent and awaited by
    // hand.
    const int before = rightUps;
    MoveTo(OdPos(10, 10));
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(testutil::YieldUntil([&] { return rightUps > before; }));
    EXPECT_EQ(menus, 1);
}

// The toolkit may drop the last motion before a press or a release that follows it at once (a quick
// flick, a tap): the canvas must act on the button event's own position. Events are sent straight
// to the canvas here so that the missing motion is certain.
TEST_F(TagCanvasWindowTest, AButtonEventWithoutTheMotionBeforeItActsWhereItHappened)
{
    // ProcessEvent runs the handlers before it returns, so results can be checked at once without
    // yielding. The rightDown flag gives a motion event the button state it carries during a right
    // drag.
    auto send = [&](wxEventType type, const wxPoint& at, bool rightDown = false) {
        wxMouseEvent event(type);
        event.SetEventObject(canvas);
        event.SetPosition(at);
        event.SetRightDown(rightDown);
        canvas->GetEventHandler()->ProcessEvent(event);
    };
    // A right drag whose last motion never came: the pan still ends under the release.
    const wxPoint scrollBefore = canvas->GetScrollPixels();
    const wxPoint start = canvas->ToWindow(OdPos(0, 0));
    send(wxEVT_RIGHT_DOWN, start);
    send(wxEVT_MOTION, start + wxPoint(10, 5), true);
    // The release lies 30 by 25 pixels beyond the last motion; a pan that followed motions alone
    // would stop at (10, 5).
    send(wxEVT_RIGHT_UP, start + wxPoint(40, 30));
    EXPECT_EQ(canvas->GetScrollPixels(), scrollBefore - wxPoint(40, 30));

    // A press on another box while the last motion seen was over the selected box's centre grip:
    // the press selects the box under it instead of resizing the old one.
    OdTagItemText* a = tagtest::AddText(Doc(), -200, 50, 60, 40);
    OdTagItemText* b = tagtest::AddText(Doc(), 0, 50, 60, 40);
    const OdTagRect aRect = a->GetRect();
    // With a selected its grips are in play, so the motion over its centre leaves a resize grip as
    // the last thing the canvas saw under the pointer.
    Doc().GetSelection().Add(a);
    send(wxEVT_MOTION, canvas->ToWindow(a->GetCentre()));
    send(wxEVT_LEFT_DOWN, canvas->ToWindow(b->GetCentre()));
    send(wxEVT_MOTION, canvas->ToWindow(b->GetCentre() + OdPos(5, 0)));
    send(wxEVT_LEFT_UP, canvas->ToWindow(b->GetCentre() + OdPos(5, 0)));
    ASSERT_EQ(Doc().GetSelection().GetCount(), 1u);
    EXPECT_TRUE(Doc().GetSelection().Contains(b));
    // An unchanged rectangle shows that the press did not act on the grip seen last.
    EXPECT_EQ(a->GetRect(), aRect);
}

TEST_F(TagCanvasWindowTest, ZoomKeepsTheCentreInPlace)
{
    tagtest::AddText(Doc(), 0, 0, 100, 60);
    // The centre is away from the origin on purpose: a zoom that held logical (0, 0) in place
    // instead of the view centre would be noticed.
    canvas->CentreOn(OdPos(120, -80));
    canvas->UpdateViewCentre();
    const OdPos centre = canvas->GetViewCentre();
    wxSlider* slider = panel->GetZoomSlider();
    // The arrow key sent below goes to the focused window, so the slider needs the focus first.
    slider->SetFocus();
    wxYield();
    for (int step = 1; step <= 3; ++step) {
        const int value = slider->GetValue();
        sim.Char(WXK_LEFT);
        ASSERT_TRUE(testutil::YieldUntil([&] { return slider->GetValue() < value; }));
        // The slider counts in percent and the canvas in factors, so 90 has to become 0.9; the
        // tiny margin only absorbs floating-point rounding.
        ASSERT_TRUE(testutil::YieldUntil([&] { return std::fabs(canvas->GetZoom() - slider->GetValue() / 100.0) < 1e-9; }));
        const wxSize client = canvas->GetClientSize();
        // The middle of the window is compared with the centre taken before the first step, so
        // small shifts from the single steps add up here instead of going unseen.
        const OdPos now = canvas->ToLogical(wxPoint(client.x / 2, client.y / 2));
        // Two pixels are allowed, expressed in units: at zoom 0.5 that is 2 / 0.5 = 4.
        EXPECT_LE(std::fabs(now.x - centre.x), 2.0 / canvas->GetZoom()) << step;
        EXPECT_LE(std::fabs(now.y - centre.y), 2.0 / canvas->GetZoom()) << step;
    }
    EXPECT_LT(canvas->GetZoom(), 1.0);
}

// The zoom slider is drawn within the tool-bar row, and dragging its knob zooms.
TEST_F(TagCanvasWindowTest, TheZoomSliderFitsTheToolBarAndItsKnobDrags)
{
    wxSlider* slider = panel->GetZoomSlider();
    EXPECT_LE(slider->GetBestSize().y, panel->GetToolBarHeight());
    // The press below aims near the right end of the slider, which is where the knob sits at the
    // starting value of 100.
    ASSERT_EQ(slider->GetValue(), 100);
    const wxRect rect = slider->GetScreenRect();
    const wxPoint knob(rect.GetRight() - 8, rect.GetTop() + rect.GetHeight() / 2);
    const wxPoint left(rect.GetLeft() + rect.GetWidth() / 10, knob.y);
    sim.MouseMove(knob);
    testutil::YieldUntil([&] { return wxGetMousePosition() == knob; }, 1000);
    sim.MouseDown();
    wxYield();
    sim.MouseMove(left);
    testutil::YieldUntil([&] { return wxGetMousePosition() == left; }, 1000);
    wxYield();
    sim.MouseUp();
    // The value reached depends on how the native slider maps pixels to values, so a clear drop is
    // asked for instead of one exact number.
    ASSERT_TRUE(testutil::YieldUntil([&] { return slider->GetValue() < 75; }));
    EXPECT_TRUE(testutil::YieldUntil([&] { return std::fabs(canvas->GetZoom() - slider->GetValue() / 100.0) < 1e-9; }));
}

TEST_F(TagCanvasWindowTest, UndoAfterAMoveBringsTheItemAndItsConnectorBack)
{
    OdTagItemText* a = tagtest::AddText(Doc(), -200, 50, 60, 40, "a");
    OdTagItemText* b = tagtest::AddText(Doc(), 100, 50, 60, 40, "b");
    tagtest::AddConnect(Doc(), a, b);
    canvas->Refresh();
    // Describe turns the document into a string, so a single comparison covers the boxes and the
    // connector together.
    const std::string before = tagtest::Describe(Doc());
    Drag(a->GetCentre(), a->GetCentre() + OdPos(0, -120));
    const std::string moved = tagtest::Describe(Doc());
    // Without this guard a drag that moved nothing would let the check after Undo pass for no
    // reason.
    ASSERT_NE(moved, before);
    canvas->Undo();
    EXPECT_EQ(tagtest::Describe(Doc()), before);
    canvas->Redo();
    EXPECT_EQ(tagtest::Describe(Doc()), moved);
}

TEST_F(TagCanvasWindowTest, DeleteRemovesTheSelectionAndEscapeEmptiesIt)
{
    OdTagItemText* a = tagtest::AddText(Doc(), -200, 50, 60, 40);
    OdTagItemText* b = tagtest::AddText(Doc(), 100, 50, 60, 40);
    canvas->Refresh();
    Click(a->GetCentre());
    // Escape may only empty the selection; that a stays alive tells it apart from Delete.
    PressKey(WXK_ESCAPE);
    EXPECT_EQ(Doc().GetSelection().GetCount(), 0u);
    EXPECT_TRUE(a->IsAlive());
    Click(b->GetCentre());
    PressKey(WXK_DELETE);
    // The pointer can still be used here: deletion marks the item as not alive and keeps the
    // object, which lets Undo bring back the same one.
    EXPECT_FALSE(b->IsAlive());
    EXPECT_TRUE(a->IsAlive());
    canvas->Undo();
    EXPECT_TRUE(b->IsAlive());
}

TEST_F(TagCanvasWindowTest, RubberBandSelectsTheBoxesItMeets)
{
    // The band ends at x = -90. It surrounds the first box, overlaps the second by only 10 units
    // from -100 on, and misses the third at 150, so an overlap is enough to be selected.
    tagtest::AddText(Doc(), -200, 50, 60, 40);
    tagtest::AddText(Doc(), -100, 50, 60, 40);
    tagtest::AddText(Doc(), 150, 50, 60, 40);
    canvas->Refresh();
    Drag(OdPos(-220, 80), OdPos(-90, -20));
    EXPECT_EQ(Doc().GetSelection().GetCount(), 2u);
}

// Each colour button asks for a colour and gives it to every selected item, as one undoable edit;
// Cancel changes no colour.
TEST_F(TagCanvasWindowTest, ColourButtonsColourTheSelection)
{
    using testutil::ChooseColour;
    OdTagItemText* a = tagtest::AddText(Doc(), -200, 50, 60, 40, "a");
    OdTagItemText* b = tagtest::AddText(Doc(), 100, 50, 60, 40, "b");
    // This box stays out of the selection, so a colour that spread beyond it would be seen.
    OdTagItemText* other = tagtest::AddText(Doc(), 0, -100, 60, 40, "c");
    canvas->Refresh();
    Click(a->GetCentre());
    Click(b->GetCentre(), wxMOD_SHIFT);
    ASSERT_EQ(Doc().GetSelection().GetCount(), 2u);
    const wxColour untouched = other->GetBackColor();
    const std::string before = tagtest::Describe(Doc());

    // The button opens a modal dialog that would otherwise wait for a user. wxTEST_DIALOG runs the
    // click, answers the dialog, and reports a failure if none appears.
    wxTEST_DIALOG(ClickButton(OdPanelTags::IdBackColour), ChooseColour(*wxGREEN));
    wxTEST_DIALOG(ClickButton(OdPanelTags::IdLineColour), ChooseColour(*wxBLUE));
    wxTEST_DIALOG(ClickButton(OdPanelTags::IdTextColour), ChooseColour(*wxRED));
    for (OdTagItemText* item : {a, b}) {
        EXPECT_EQ(item->GetBackColor(), *wxGREEN);
        EXPECT_EQ(item->GetLineColor(), *wxBLUE);
        EXPECT_EQ(item->GetTextColor(), *wxRED);
    }
    EXPECT_EQ(other->GetBackColor(), untouched);
    EXPECT_TRUE(Doc().IsModified());

    const std::string coloured = tagtest::Describe(Doc());
    wxTEST_DIALOG(ClickButton(OdPanelTags::IdBackColour), ChooseColour());
    EXPECT_EQ(tagtest::Describe(Doc()), coloured);

    // Undo takes back the latest edit, the text colour. Had the cancelled dialog recorded an edit,
    // this step would be spent on it and the text would still be red.
    canvas->Undo();
    // One colour at a time comes back.
    EXPECT_NE(a->GetTextColor(), *wxRED);
    EXPECT_EQ(a->GetLineColor(), *wxBLUE);
    // The line colour and the back colour go in these two steps, which leaves the document as it
    // was before the first button.
    canvas->Undo();
    canvas->Undo();
    EXPECT_EQ(tagtest::Describe(Doc()), before);
}

TEST_F(TagCanvasWindowTest, PastingACopyTwicePutsBothCopiesTenUnitsRightAndDown)
{
    OdTagItemText* a = tagtest::AddText(Doc(), -200, 50, 60, 40, "a");
    OdTagItemText* b = tagtest::AddText(Doc(), 0, 50, 60, 40, "b");
    tagtest::AddConnect(Doc(), a, b);
    // The two boxes by a band, the connector between them added to the selection.
    Drag(OdPos(-220, 80), OdPos(80, -20));
    // Items stand in the order they were added: a is 0, b is 1 and the connector is 2.
    Doc().GetSelection().Add(Doc().GetItems()[2]);
    ASSERT_EQ(Doc().GetSelection().GetCount(), 3u);
    Doc().SetModified(false);
    ASSERT_TRUE(canvas->CopySelection().Ok());
    EXPECT_FALSE(Doc().IsModified());
    // A canvas with changes keeps them through a copy.
    Doc().SetModified(true);
    ASSERT_TRUE(canvas->CopySelection().Ok());
    EXPECT_TRUE(Doc().IsModified());

    // Each paste is placed relative to the original: (-200 + 10, 50 - 10) = (-190, 40), where y
    // falls because down is negative. If the second paste built on the first, it would land at
    // (-180, 30).
    ASSERT_TRUE(canvas->PasteItems());
    ASSERT_TRUE(canvas->PasteItems());
    std::vector<OdTagRect> copiesOfA;
    for (size_t i = 0; i < Doc().GetItems().GetCount(); ++i)
        if (auto* t = dynamic_cast<OdTagItemText*>(Doc().GetItems()[i]); t && t != a && t->GetText() == "a")
            copiesOfA.push_back(t->GetRect());
    ASSERT_EQ(copiesOfA.size(), 2u);
    for (const OdTagRect& r : copiesOfA)
        EXPECT_EQ(r, OdTagRect(-190, 40, 60, 40));
    // Two boxes and two more from each paste make 6; one connector and one more from each paste
    // make 3.
    EXPECT_EQ(AliveCount(OdTagKindText), 6u);
    EXPECT_EQ(AliveCount(OdTagKindConnect), 3u);
}

TEST_F(TagCanvasWindowTest, PasteIgnoresAnythingButOneCopiedItemFile)
{
    tagtest::AddText(Doc(), -200, 50, 60, 40, "a");
    wxString shared;
    // CopySelection leaves its item file in this folder under ItemCopyName, and the clipboard
    // contents below are built from that path.
    ASSERT_TRUE(OdTagCanvas::GetScratchFolder(-1, shared).Ok());
    const wxString copy = shared + "/" + OdTags::ItemCopyName;
    Doc().GetSelection().Add(Doc().GetItems()[0]);
    ASSERT_TRUE(canvas->CopySelection().Ok());
    const wxString other = scratch.File("other.odz");
    // The same content under another name, so that a refusal of this file can only come from its
    // name.
    ASSERT_TRUE(wxCopyFile(copy, other));

    struct Case {
        const char* what;
        std::function<void()> put;
    };
    const Case cases[] = {
        {"text", [] {
             // SetData hands the data object over to the clipboard, so it is not deleted here. The
             // right file name as mere text must not count as a file.
             ASSERT_TRUE(wxTheClipboard->Open());
             wxTheClipboard->SetData(new wxTextDataObject("__ItemCopy__.odz"));
             wxTheClipboard->Close();
         }},
        {"two files", [&] {
             // The genuine copy is one of the two files, so its presence alone must not be enough
             // for a paste.
             wxArrayString files;
             files.Add(copy);
             files.Add(other);
             ASSERT_TRUE(PutFilesOnClipboard(files, false).Ok());
         }},
        {"another name", [&] {
             wxArrayString files;
             files.Add(other);
             ASSERT_TRUE(PutFilesOnClipboard(files, false).Ok());
         }},
    };
    const std::string before = tagtest::Describe(Doc());
    for (const Case& c : cases) {
        c.put();
        EXPECT_FALSE(canvas->PasteItems()) << c.what;
        EXPECT_EQ(tagtest::Describe(Doc()), before) << c.what;
    }
}

TEST_F(TagCanvasWindowTest, AFileSavedByTheCanvasReopensIdentical)
{
    ClickButton(OdPanelTags::IdText);
    // The two boxes have their centres at (-160, 70) and (45, 65), the points that are clicked
    // later with the connector tool.
    Drag(OdPos(-200, 100), OdPos(-120, 40));
    Drag(OdPos(0, 100), OdPos(90, 30));
    ClickButton(OdPanelTags::IdConnect);
    Click(OdPos(-160, 70));
    Click(OdPos(45, 65));
    ASSERT_EQ(AliveCount(OdTagKindConnect), 1u);
    // Items 0 and 1 are the boxes in the order they were drawn. A line break in one and a changed
    // colour in the other give the file more than default values to carry.
    static_cast<OdTagItemText*>(Doc().GetItems()[0])->SetText("first\nsecond line");
    Doc().GetSelection().Clear();
    Doc().GetSelection().Add(Doc().GetItems()[1]);
    canvas->ApplyColour(OdTags::ColourBack, wxColour(10, 200, 30));

    const wxString path = scratch.File("diagram.odz");
    ASSERT_TRUE(canvas->SaveFile(path).Ok());
    EXPECT_FALSE(Doc().IsModified());
    const std::string saved = tagtest::Describe(Doc());

    ASSERT_TRUE(canvas->OpenFile(path).Ok());
    EXPECT_EQ(tagtest::Describe(Doc()), saved);
    // And a second canvas reads the same.
    OdTagCanvas other(9);
    ASSERT_TRUE(other.OpenTagFile(path).Ok());
    EXPECT_EQ(tagtest::Describe(other), saved);
}

TEST_F(TagCanvasWindowTest, PaintingDrawsOnlyWhatMeetsTheDamagedArea)
{
    OdTagItemText* left = tagtest::AddText(Doc(), -200, 50, 60, 40);
    OdTagItemText* right = tagtest::AddText(Doc(), 100, 50, 60, 40);
    left->SetColors(*wxBLACK, *wxRED, *wxBLACK);
    right->SetColors(*wxBLACK, *wxBLUE, *wxBLACK);
    const wxSize size = canvas->GetClientSize();
    // The probes are the centres of the boxes in window pixels, well away from their borders.
    const wxPoint l = canvas->ToWindow(left->GetCentre()), r = canvas->ToWindow(right->GetCentre());
    struct Case {
        wxRect damaged;
        bool leftDrawn, rightDrawn;
    };
    // The second and third rows split the window halfway between the boxes. The last is a 3 by 3
    // square around the right centre, so a box has to be drawn even when only a small part of it
    // is damaged.
    const Case cases[] = {
        {wxRect(size), true, true},
        {wxRect(0, 0, (l.x + r.x) / 2, size.y), true, false},
        {wxRect((l.x + r.x) / 2, 0, size.x - (l.x + r.x) / 2, size.y), false, true},
        {wxRect(r.x - 1, r.y - 1, 3, 3), false, true},
    };
    for (const Case& c : cases) {
        wxBitmap bitmap(size);
        wxMemoryDC dc(bitmap);
        // Green is the colour of neither box, so a probe that is still green means that nothing
        // was painted there.
        dc.SetBackground(*wxGREEN_BRUSH);
        dc.Clear();
        canvas->PaintTo(dc, c.damaged);
        // The bitmap has to be released from the device context before its pixels are read.
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        auto colourAt = [&](const wxPoint& p) {
            return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
        };
        EXPECT_EQ(colourAt(l), c.leftDrawn ? *wxRED : *wxGREEN) << c.damaged.x;
        EXPECT_EQ(colourAt(r), c.rightDrawn ? *wxBLUE : *wxGREEN) << c.damaged.x;
    }
}

TEST_F(TagCanvasWindowTest, FindWalksTheTextBoxesAndReplaceAllReplacesEachOccurrenceOnce)
{
    OdTagItemText* a = tagtest::AddText(Doc(), -200, 50, 60, 40, "cat and cat");
    tagtest::AddText(Doc(), 0, 50, 60, 40, "dog");
    OdTagItemText* c = tagtest::AddText(Doc(), 200, 50, 60, 40, "one cat");
    canvas->BeginFind();
    EXPECT_EQ(canvas->GetSearchItem(), a);
    struct Step {
        bool down;
        OdTagItemText* box;
        int start;
    };
    // The matches are at 0 and 8 in a and at 4 in c; the box with "dog" is passed over. After c
    // the search wraps round to a, and going up from the first match of a wraps back to c.
    const Step steps[] = {{true, a, 0}, {true, a, 8}, {true, c, 4}, {true, a, 0}, {false, c, 4}};
    for (const Step& s : steps) {
        ASSERT_TRUE(canvas->FindNext("cat", s.down, true));
        ASSERT_EQ(canvas->GetSearchItem(), s.box);
        ASSERT_NE(s.box->CurrentMatch(), nullptr);
        EXPECT_EQ(s.box->CurrentMatch()->start, s.start);
    }
    EXPECT_FALSE(canvas->FindNext("bird", true, true));

    // The result counts occurrences, two in a and one in c. The replacement contains the search
    // text itself, so replaced text must not be searched again, or it would keep growing.
    EXPECT_EQ(canvas->ReplaceAll("cat", "catcat", true), 3);
    EXPECT_EQ(a->GetText(), "catcat and catcat");
    EXPECT_EQ(c->GetText(), "one catcat");
    // One Undo brings back both occurrences in a, so they were not recorded as separate edits.
    canvas->Undo();
    EXPECT_EQ(a->GetText(), "cat and cat");
}

}  // namespace
