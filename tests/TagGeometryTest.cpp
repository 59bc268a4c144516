/*
 * Exercises the tag geometry (rectangles, positions, segments) and the items built on it: text
 * boxes, the connectors joining them, their container arrays, undo and text search. Rectangles
 * hold integer left, top, width and height with y growing upwards, so the bottom is top minus
 * height; positions are doubles. The item tests build a canvas, add boxes and connectors through
 * the shared helpers, act through grips, moves or selections, and then read back rectangles and
 * connector points. A connector created between two boxes starts and ends at their centres, which
 * is where many expected numbers come from. Items are taken out of the canvas with Remove before
 * they are deleted, because Remove does not free them.
 */
#include "TagTestUtil.h"

#include <cmath>

using tagtest::AddConnect;
using tagtest::AddText;

namespace {

// Compares with a tolerance of 1e-9 because positions are doubles that may come out of divisions.
// Both coordinates are checked even if the first fails, as EXPECT does not stop the test.
void ExpectPos(const OdPos& p, double x, double y, const char* what = "")
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

}  // namespace

TEST(TagRect, NinePointsAndExactCentres)
{
    OdTagRect r(10, 20, 5, 7);
    OdPos nine[9];
    r.GetNinePoints(nine);
    // The points run row by row from the top left, and y falls from 20 to 20 - 7 = 13. The odd
    // width and height make the middles 12.5 and 16.5, so halving in integers would fail here.
    const double expected[9][2] = {{10, 20}, {12.5, 20}, {15, 20}, {10, 16.5}, {12.5, 16.5},
                                   {15, 16.5}, {10, 13}, {12.5, 13}, {15, 13}};
    for (int i = 0; i < 9; ++i)
        ExpectPos(nine[i], expected[i][0], expected[i][1], "nine point");
    ExpectPos(r.GetTopLeft(), 10, 20);
    ExpectPos(r.GetCentre(), 12.5, 16.5);
    ExpectPos(r.GetTopRight(), 15, 20);
    ExpectPos(r.GetBottomLeft(), 10, 13);
}

TEST(TagRect, StrictPointTestLeavesTheBorderOutside)
{
    OdTagRect r(0, 10, 10, 10);
    struct Case {
        double x, y;
        bool inside;
    } cases[] = {
        {5, 5, true},     {0.001, 9.999, true}, {0, 5, false},  {10, 5, false}, {5, 10, false},
        {5, 0, false},    {0, 10, false},       {10, 0, false}, {-1, 5, false}, {5, 11, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.ContainsStrict(OdPos(c.x, c.y)), c.inside) << c.x << "," << c.y;
}

// Pins how fractional corners become integers and how the operations that change or combine
// rectangles treat the top edge, which moves up when a rectangle grows.
TEST(TagRect, CornersInflateScaleUnionClamp)
{
    // The corners come in any order. The height is 8, from 4.8 + 3.5 = 8.3; cutting both y values
    // towards zero first would give 4 + 3 = 7.
    EXPECT_EQ(OdTagRect::FromCorners(OdPos(7.9, -3.5), OdPos(2.2, 4.8)), OdTagRect(2, 4, 5, 8));
    // The result is the unit cell around the point: x from 5 to 6 and y from 5 to 6, hence a top
    // of 6 and not 5.
    EXPECT_EQ(OdTagRect::PointRect(OdPos(5.7, 5.2)), OdTagRect(5, 6, 1, 1));

    OdTagRect r(0, 10, 10, 10);
    // The amounts apply to both sides, so the width grows by 2 * 2 and the height by 2 * 3, while
    // the left goes down by 2 and the top up by 3.
    r.Inflate(2, 3);
    EXPECT_EQ(r, OdTagRect(-2, 13, 14, 16));

    OdTagRect s(0, 10, 10, 10);
    s.ScaleAboutCentre(4.0);
    // The centre (5, 5) stays put and the side becomes 40, so the left is 5 - 20 = -15 and the top
    // 5 + 20 = 25.
    EXPECT_EQ(s, OdTagRect(-15, 25, 40, 40));
    EXPECT_EQ(s.GetCentre(), OdTagRect(0, 10, 10, 10).GetCentre());

    // The second rectangle spans y from -5 to 0, so the union runs from -5 to 10 and is 15 high;
    // the gap between the two is included.
    EXPECT_EQ(OdTagRect(0, 10, 10, 10).Union(OdTagRect(20, 0, 5, 5)), OdTagRect(0, 10, 25, 15));
    ExpectPos(OdTagRect(0, 10, 10, 10).ClampPoint(OdPos(30, -4)), 10, 0);
    ExpectPos(OdTagRect(0, 10, 10, 10).ClampPoint(OdPos(3, 4)), 3, 4);

    // Values at the ends of the range saturate instead of overflowing.
    OdTagRect huge(2000000000, -2000000000, 2000000000, 2000000000);
    // The width would become 2000000000 + 2 * 1000000000 = 4000000000, which does not fit in 32
    // bits.
    huge.Inflate(1000000000, 1000000000);
    EXPECT_EQ(huge.w, INT32_MAX);
    // The left edges alone are now about 3000000000 apart, more than an int32 holds; a wrapped
    // result would show up as a negative width.
    EXPECT_GE(huge.Union(OdTagRect(-2000000000, 2000000000, 5, 5)).w, 0);
}

TEST(TagRect, EdgeIntersectionTriesTopRightBottomLeft)
{
    OdTagRect r(0, 10, 10, 10);
    OdPos hit;
    ASSERT_TRUE(r.EdgeIntersection(OdPos(-20, 5), OdPos(5, 5), hit));
    ExpectPos(hit, 0, 5, "left edge");
    ASSERT_TRUE(r.EdgeIntersection(OdPos(5, 30), OdPos(5, 5), hit));
    ExpectPos(hit, 5, 10, "top edge");
    // A segment through the top-right corner: the top edge is tried first.
    ASSERT_TRUE(r.EdgeIntersection(OdPos(20, 20), OdPos(5, 5), hit));
    ExpectPos(hit, 10, 10, "corner");
    // The crossing is with the outline and not the area, so a segment whose ends both lie inside
    // reports nothing.
    EXPECT_FALSE(r.EdgeIntersection(OdPos(2, 2), OdPos(8, 8), hit)) << "a segment inside crosses no edge";
    EXPECT_FALSE(r.EdgeIntersection(OdPos(20, 0), OdPos(30, 20), hit));
}

TEST(TagRect, MapBetweenRectsKeepsRelativePlaceAndStaysFinite)
{
    OdTagRect a(0, 10, 10, 10), b(100, 50, 20, 40);
    // The right edge at half height of a maps to the right edge at half height of b, which spans x
    // 100 to 120 and y 10 to 50.
    ExpectPos(OdTagRect::MapBetweenRects(OdPos(10, 5), a, b), 120, 30);
    ExpectPos(OdTagRect::MapBetweenRects(OdPos(2.5, 7.5), a, b), 105, 40);
    // A source without width or height gives no relative place to divide by; only a finite result
    // is required, not a particular one.
    OdPos p = OdTagRect::MapBetweenRects(OdPos(3, 4), OdTagRect(3, 4, 0, 0), b);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(TagPos, SegmentHelpers)
{
    OdPos n;
    ASSERT_TRUE(OdPos::NearestPointOnSegment(OdPos(5, 5), OdPos(0, 0), OdPos(10, 0), n));
    ExpectPos(n, 5, 0, "foot inside");
    ASSERT_TRUE(OdPos::NearestPointOnSegment(OdPos(-5, 3), OdPos(0, 0), OdPos(10, 0), n));
    ExpectPos(n, 0, 0, "nearer end");
    ASSERT_TRUE(OdPos::NearestPointOnSegment(OdPos(14, -3), OdPos(0, 0), OdPos(10, 0), n));
    ExpectPos(n, 10, 0, "nearer end");
    EXPECT_FALSE(OdPos::NearestPointOnSegment(OdPos(1, 1), OdPos(2, 2), OdPos(2, 2), n)) << "zero length";

    OdPos hit;
    EXPECT_TRUE(OdPos::SegmentIntersection(OdPos(0, 0), OdPos(10, 10), OdPos(0, 10), OdPos(10, 0), hit));
    ExpectPos(hit, 5, 5);
    EXPECT_FALSE(OdPos::SegmentIntersection(OdPos(0, 0), OdPos(10, 0), OdPos(0, 1), OdPos(10, 1), hit)) << "parallel";
    // The two lines meet at (5, 5), but the first segment ends at (1, 1), so the position along
    // each segment has to be checked as well.
    EXPECT_FALSE(OdPos::SegmentIntersection(OdPos(0, 0), OdPos(1, 1), OdPos(0, 10), OdPos(10, 0), hit))
        << "lines cross outside the first segment";
    EXPECT_TRUE(OdPos::OnSegmentBetween(OdPos(5, 0), OdPos(0, 0), OdPos(10, 0)));
    EXPECT_FALSE(OdPos::OnSegmentBetween(OdPos(11, 0), OdPos(0, 0), OdPos(10, 0)));
}

// Grips 0 to 8 follow the order of the nine points: rows from the top, left to right. A side moves
// only if the grip lies on it, and the centre grip 4 changes nothing.
TEST(TagItem, ResizeByEveryGrip)
{
    OdTagCanvas canvas;
    struct Case {
        int grip;
        OdTagRect expected;
    } cases[] = {
        {0, {3, 104, 47, 44}}, {1, {0, 104, 50, 44}}, {2, {0, 104, 53, 44}},
        {3, {3, 100, 47, 40}}, {4, {0, 100, 50, 40}}, {5, {0, 100, 53, 40}},
        {6, {3, 100, 47, 36}}, {7, {0, 100, 50, 36}}, {8, {0, 100, 53, 36}},
    };
    for (const Case& c : cases) {
        // A new box for each grip keeps one resize from adding to the next.
        OdTagItemText t(&canvas, OdPos(0, 100), OdPos(50, 60), 0);
        t.ResizeByHandle(c.grip, OdPos(3.9, 4.2));
        EXPECT_EQ(t.GetRect(), c.expected) << "grip " << c.grip;
    }
}

TEST(TagItem, CornerGripPastTheOppositeCornerLeavesOneByOne)
{
    OdTagCanvas canvas;
    OdTagItemText t(&canvas, OdPos(0, 100), OdPos(50, 60), 0);
    // Without a limit the sizes would be 50 - 80 = -30 and 40 - 70 = -30; they stop at 1, so the
    // rectangle never turns inside out.
    t.ResizeByHandle(0, OdPos(80, -70));
    EXPECT_EQ(t.GetRect().w, 1);
    EXPECT_EQ(t.GetRect().h, 1);
}

TEST(TagItem, HitTestsOfBoxesAndConnectors)
{
    OdTagCanvas canvas;
    auto* a = AddText(canvas, 0, 100, 40, 40);
    auto* b = AddText(canvas, 200, 100, 40, 40);
    auto* c = AddConnect(canvas, a, b);  // along y = 80 from x = 20 to x = 220

    EXPECT_TRUE(a->HitTestPoint(OdPos(20, 80)));
    EXPECT_FALSE(a->HitTestPoint(OdPos(100, 80)));
    // Three units off the line still counts as a hit, so a thin connector can be clicked without
    // exact aim.
    EXPECT_TRUE(c->HitTest(OdTagRect::PointRect(OdPos(100, 83))));
    EXPECT_FALSE(c->HitTest(OdTagRect::PointRect(OdPos(100, 90)))) << "10 units off the line";
    EXPECT_TRUE(c->HitTest(OdTagRect(99, 82, 3, 3))) << "a 3x3 query still counts";
    // This query spans y 70 to 90 and so covers the line at y = 80. The size of the query decides
    // here: small ones are clicks, larger ones are selection bands.
    EXPECT_FALSE(c->HitTest(OdTagRect(90, 90, 20, 20))) << "a larger query never hits a connector";

    OdTagItemArray& items = canvas.GetItems();
    OdTagItemArray picked(nullptr);
    // A click on a box lying over the connector selects only the box.
    ASSERT_TRUE(items.SelectAt(OdPos(210, 80), 0, picked));
    ASSERT_EQ(picked.GetCount(), 1u);
    EXPECT_EQ(picked[0], b);
    // Clear empties the list but leaves the items alive, since they are also held by the canvas
    // and used again below.
    picked.Clear();
    // Between the boxes the connector is found.
    ASSERT_TRUE(items.SelectAt(OdPos(100, 80), 0, picked));
    EXPECT_EQ(picked[0], c);
    picked.Clear();
    // A band over the whole line never selects it, whatever it covers.
    items.SelectIn(OdTagRect(50, 90, 100, 20), 0, picked);
    EXPECT_EQ(picked.GetCount(), 0u);
    items.SelectIn(OdTagRect(-10, 110, 300, 60), 0, picked);
    EXPECT_EQ(picked.GetCount(), 2u);
    EXPECT_EQ(picked.Find(c), -1);
    picked.Clear();
    // Excluded kinds count as not hit.
    EXPECT_FALSE(items.SelectAt(OdPos(100, 80), OdTagKindConnect, picked));
    EXPECT_FALSE(items.SelectAt(OdPos(210, 80), OdTagKindText | OdTagKindConnect, picked));
    picked.Clear();
}

TEST(TagItem, ContainerBoundsAddRemoveAndRecompute)
{
    OdTagCanvas canvas;
    auto* a = AddText(canvas, 0, 100, 40, 40);
    auto* b = AddText(canvas, 200, 100, 40, 40);
    auto* c = AddConnect(canvas, a, b);
    OdTagItemArray& items = canvas.GetItems();
    EXPECT_EQ(items.GetRect(), OdTagRect(0, 100, 240, 40));
    EXPECT_EQ(items.GetBounds(OdTagKindConnect), OdTagRect(0, 100, 240, 40));
    EXPECT_FALSE(items.Add(nullptr).Ok());
    OdTagItemArray sel(nullptr);
    EXPECT_FALSE(sel.Remove(a).Ok()) << "not held";
    ASSERT_TRUE(sel.Add(b).Ok());
    // Joining the first item with the empty rectangle at (-1, -1) would stretch the bounds to the
    // left of b, so the first item has to replace it.
    EXPECT_EQ(sel.GetRect(), b->GetRect()) << "the first item gives the rectangle";
    sel.Clear();
    EXPECT_EQ(sel.GetRect(), OdTagRect(-1, -1, 0, 0));

    // Moving an item does not tell the arrays holding it, so a caller that needs current bounds
    // must call RecomputeRect afterwards.
    b->MoveBy(OdPos(100, -300));
    EXPECT_EQ(items.GetRect(), OdTagRect(0, 100, 240, 40)) << "kept from when the items were added";
    items.RecomputeRect();
    // b now spans x 300 to 340 and y -240 to -200; with a's top at 100 the height is 100 + 240 =
    // 340.
    EXPECT_EQ(items.GetRect(), OdTagRect(0, 100, 340, 340));
    EXPECT_EQ(items[0], a) << "the order stays";
    EXPECT_EQ(items[2], c);
}

// The later item lies on top. At (70, 30) both boxes are hit and the later one wins; at (20, 80)
// only the first is there.
TEST(TagItem, TopmostBoxIsPickedFirst)
{
    OdTagCanvas canvas;
    auto* under = AddText(canvas, 0, 100, 100, 100);
    auto* over = AddText(canvas, 50, 50, 100, 100);
    OdTagItemArray picked(nullptr);
    ASSERT_TRUE(canvas.GetItems().SelectAt(OdPos(70, 30), 0, picked));
    EXPECT_EQ(picked[0], over);
    picked.Clear();
    ASSERT_TRUE(canvas.GetItems().SelectAt(OdPos(20, 80), 0, picked));
    EXPECT_EQ(picked[0], under);
    picked.Clear();
}

// Grip 9 is the start of a connector and grip 10 its end. An attached end is held within the
// rectangle of its item, while a free one takes the whole drag.
TEST(TagConnect, DraggedEndStaysOnItsItem)
{
    OdTagCanvas canvas;
    auto* a = AddText(canvas, 0, 100, 40, 40);
    auto* b = AddText(canvas, 200, 100, 40, 40);
    auto* c = AddConnect(canvas, a, b);
    c->ResizeByHandle(9, OdPos(-500, 30));  // far left and up, out of a
    ExpectPos(*c->GetPoints()[0], 0, 100, "clamped onto a's corner");
    // The end goes from (220, 80) to (720, 75) and is then clamped in x alone, to b's right edge
    // at 240.
    c->ResizeByHandle(10, OdPos(500, -5));
    ExpectPos(*c->GetPoints()[1], 240, 75, "clamped onto b's right edge");
    EXPECT_EQ(c->GetRect(), OdTagRect(0, 100, 240, 25)) << "the bounds follow the points";

    // A free end moves where it is dragged.
    canvas.GetItems().Remove(b);
    delete b;
    EXPECT_EQ(c->GetEnd(), nullptr) << "destroying an item frees the end";
    c->ResizeByHandle(10, OdPos(500, 0));
    ExpectPos(*c->GetPoints()[1], 740, 75);
}

TEST(TagConnect, ResizingAnItemKeepsBothEndsRelativeAndMovesVertices)
{
    OdTagCanvas canvas;
    auto* a = AddText(canvas, 0, 100, 40, 40);
    auto* b = AddText(canvas, 200, 100, 40, 40);
    auto* d = AddText(canvas, 0, -100, 40, 40);
    auto* ab = AddConnect(canvas, a, b);
    auto* da = AddConnect(canvas, d, a);
    // The new vertex is put on the line and not at the given point, so adding one does not bend
    // the connector.
    ab->AddVertexAt(OdPos(120, 90));
    ASSERT_EQ(ab->GetPoints().GetCount(), 3u);
    ExpectPos(*ab->GetPoints()[1], 120, 80, "vertex at the nearest point of the line");
    // Move the ends off the centres to see their relative places kept.
    ab->ResizeByHandle(9, OdPos(10, 10));
    da->ResizeByHandle(10, OdPos(-15, 5));
    const OdTagRect oldA = a->GetRect();
    // These are copies, taken before the resize, because the connector's points change with it.
    const OdPos abStart = *ab->GetPoints()[0], daEnd = *da->GetPoints()[1], vertex = *ab->GetPoints()[1];

    a->ResizeByHandle(8, OdPos(40, -20));  // 80 x 60 now
    const OdTagRect newA = a->GetRect();
    ASSERT_EQ(newA, OdTagRect(0, 100, 80, 60));
    // Gives a place as a fraction of the half size, from -1 to 1 inside the rectangle, so places
    // in rectangles of different sizes can be compared.
    auto relative = [](const OdPos& p, const OdTagRect& r) {
        OdPos c = r.GetCentre();
        return OdPos((p.x - c.x) / (r.w / 2.0), (p.y - c.y) / (r.h / 2.0));
    };
    ExpectPos(relative(*ab->GetPoints()[0], newA), relative(abStart, oldA).x, relative(abStart, oldA).y, "start of a->b");
    ExpectPos(relative(*da->GetPoints()[1], newA), relative(daEnd, oldA).x, relative(daEnd, oldA).y, "end of d->a");
    // Vertices belong to neither item, so they follow the rectangle around both. It grows from 240
    // x 40 to 240 x 60 with the same top, which takes a vertex at (120, 80) to (120, 70).
    OdPos expectedVertex = OdTagRect::MapBetweenRects(vertex, b->GetRect().Union(oldA), b->GetRect().Union(newA));
    ExpectPos(*ab->GetPoints()[1], expectedVertex.x, expectedVertex.y, "vertex follows the union of both ends");
    ExpectPos(*ab->GetPoints()[2], 220, 80, "the other end stays");
}

TEST(TagConnect, MovingBothEndsMovesTheWholeConnector)
{
    OdTagCanvas canvas;
    auto* a = AddText(canvas, 0, 100, 40, 40);
    auto* b = AddText(canvas, 200, 100, 40, 40);
    auto* c = AddConnect(canvas, a, b);
    c->AddVertexAt(OdPos(100, 80));
    OdTagItemArray& sel = canvas.GetSelection();
    sel.Add(a);
    sel.Add(b);
    sel.Add(c);
    // The connector is selected itself and also attached to two items that move. Each point must
    // still shift only once; a second shift would put the start at (80, 60) and not (50, 70).
    sel.MoveAll(OdPos(30, -10));
    ExpectPos(*c->GetPoints()[0], 50, 70);
    ExpectPos(*c->GetPoints()[1], 130, 70);
    ExpectPos(*c->GetPoints()[2], 250, 70);
    sel.Clear();
}

TEST(TagConnect, AttachFreeEndsPicksTopmostBoxAndDropsVerticesInsideOldEnds)
{
    OdTagCanvas canvas;
    auto* a = AddText(canvas, 0, 100, 40, 40);
    auto* b = AddText(canvas, 200, 100, 40, 40);
    auto* top = AddText(canvas, 210, 90, 20, 20);
    auto* c = AddConnect(canvas, a, b);
    // Free the end, then give the connector a vertex inside a and put the end over both boxes.
    canvas.GetItems().Remove(b);
    delete b;
    // (10, 70) lies inside a, which spans x 0 to 40 and y 60 to 100, while (100, 70) lies outside
    // it. The two inserts push the end to index 3.
    c->GetPoints().InsertCopy(OdPos(10, 70), 1);
    c->GetPoints().InsertCopy(OdPos(100, 70), 2);
    *c->GetPoints()[3] = OdPos(220, 80);
    c->AttachFreeEnds(canvas.GetItems());
    EXPECT_EQ(c->GetStart(), a);
    EXPECT_EQ(c->GetEnd(), top) << "the topmost box under the free end";
    ASSERT_EQ(c->GetPoints().GetCount(), 3u) << "the vertex inside the attached start goes";
    ExpectPos(*c->GetPoints()[1], 100, 70);
    // An attachment is kept on both sides: the connector points to its item and the item lists the
    // connector, which lets a box pull its connectors along when it moves.
    ASSERT_NE(top->GetConnectors(), nullptr);
    EXPECT_TRUE(top->GetConnectors()->Contains(c));

    // An end over empty space stays free.
    auto* d = AddConnect(canvas, a, top);
    canvas.GetItems().Remove(top);
    delete top;
    *d->GetPoints()[1] = OdPos(500, 500);
    d->AttachFreeEnds(canvas.GetItems());
    EXPECT_EQ(d->GetEnd(), nullptr);
}

TEST(TagConnect, ReverseAndVertices)
{
    OdTagCanvas canvas;
    auto* a = AddText(canvas, 0, 100, 40, 40);
    auto* b = AddText(canvas, 200, 100, 40, 40);
    auto* c = AddConnect(canvas, a, b);
    c->AddVertexAt(OdPos(60, 50));
    c->AddVertexAt(OdPos(150, 50));
    ASSERT_EQ(c->GetPoints().GetCount(), 4u);
    ExpectPos(*c->GetPoints()[1], 60, 80);
    ExpectPos(*c->GetPoints()[2], 150, 80);
    // The ends and the order of the points have to turn together, otherwise the first point would
    // lie on the item at the other end.
    c->Reverse();
    EXPECT_EQ(c->GetStart(), b);
    EXPECT_EQ(c->GetEnd(), a);
    ExpectPos(*c->GetPoints()[0], 220, 80);
    ExpectPos(*c->GetPoints()[1], 150, 80);
    ExpectPos(*c->GetPoints()[3], 20, 80);

    std::vector<int> numbers;
    OdPosArray grips;
    c->CollectHandles(grips, numbers);
    // Connector grips start at 9, after the box grips 0 to 8, so one number tells them apart. The
    // two ends take 9 and 10, and vertices count from 11.
    EXPECT_EQ(numbers, (std::vector<int>{9, 10, 11, 12}));
    numbers.clear();
    grips.DeleteAll();
    a->CollectHandles(grips, numbers);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    ExpectPos(*grips[8], 40, 60);
}

TEST(TagItem, IdentitiesAreUniqueAndLeadBackToLiveItems)
{
    OdTagCanvas one, two;
    auto* a = AddText(one, 0, 10, 10, 10);
    auto* b = AddText(two, 0, 10, 10, 10);
    // The two boxes are on different canvases, so identities have to be unique across canvases and
    // not just within one.
    EXPECT_NE(a->GetIdentity(), b->GetIdentity());
    EXPECT_EQ(a->GetId(), a->GetIdentity());
    EXPECT_EQ(OdTagItem::FindByIdentity(a->GetIdentity()), a);
    // Saved before the delete, as b can no longer be read after it.
    uint32_t gone = b->GetIdentity();
    two.GetItems().Remove(b);
    delete b;
    EXPECT_EQ(OdTagItem::FindByIdentity(gone), nullptr);
}

TEST(TagItem, DestroyingEitherSideOfAnAttachmentLeavesNoDanglingReference)
{
    // An undo can take an end away while the item still lists the connector; destroying the
    // connector and then the item (or the other way round) must touch nothing freed.
    OdTagCanvas canvas;
    auto* a = AddText(canvas, 0, 100, 40, 40);
    auto* b = AddText(canvas, 200, 100, 40, 40);
    auto* c = AddConnect(canvas, a, nullptr);
    *c->GetPoints()[1] = OdPos(220, 80);
    canvas.PruneRedo();
    c->AttachFreeEnds(canvas.GetItems());
    canvas.AdvanceVersion();
    // The snapshot is recorded after the attachment, so Undo leads back to the state with the end
    // free.
    c->RecordSnapshots();
    ASSERT_EQ(c->GetEnd(), b);
    ASSERT_TRUE(canvas.Undo());
    EXPECT_EQ(c->GetEnd(), nullptr);
    EXPECT_TRUE(b->GetConnectors()->Contains(c)) << "b still lists the connector after the undo";
    canvas.GetItems().Remove(c);
    // The connector's end no longer names b, so cleaning up through its own two ends would miss
    // b's list, which still holds it.
    delete c;
    EXPECT_FALSE(b->GetConnectors()->Contains(c));
    b->MoveBy(OdPos(5, 5));  // would follow a freed connector otherwise
    SUCCEED();
}

TEST(TagText, MatchesStepAndReplace)
{
    OdTagCanvas canvas;
    auto* t = AddText(canvas, 0, 100, 100, 100, "abcab\nxab\n");
    t->FindMatches("ab");
    ASSERT_EQ(t->GetMatches().size(), 3u);
    EXPECT_EQ(t->GetMatches()[1].line, 0);
    EXPECT_EQ(t->GetMatches()[1].start, 3);
    // Lines and columns count from 0, columns start again on each line, and end is one past the
    // last character.
    EXPECT_EQ(t->GetMatches()[2].line, 1);
    EXPECT_EQ(t->GetMatches()[2].start, 1);
    EXPECT_EQ(t->GetMatches()[2].end, 3);

    t->ClearMatches();
    EXPECT_EQ(t->CurrentMatch(), nullptr);
    // StepMatch searches by itself when the matches were cleared. Here -20 with false lands on the
    // last match and -10 with true on the first, while the plain indexes 3 and -1 fall outside the
    // three matches and fail.
    ASSERT_TRUE(t->StepMatch("ab", -20, false));
    EXPECT_EQ(t->CurrentMatch()->line, 1);
    ASSERT_TRUE(t->StepMatch("ab", -10, true));
    EXPECT_EQ(t->CurrentMatch()->start, 0);
    EXPECT_FALSE(t->StepMatch("ab", 3, true));
    EXPECT_FALSE(t->StepMatch("ab", -1, false));

    // Replace all without searching again: later columns on the line shift with the replacement.
    canvas.AdvanceVersion();
    ASSERT_TRUE(t->StepMatch("ab", -10, true));
    int steps = 0;
    do {
        // Replacing the first match adds two characters, so the second one on that line must move
        // from column 3 to 5; left at 3 it would overwrite "Wc" in "XYZWcab".
        ASSERT_TRUE(t->ReplaceCurrent("ab", "XYZW", false));
        ++steps;
    } while (t->StepMatch("ab", static_cast<int>(t->CurrentMatch() - t->GetMatches().data()) + 1, true));
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(t->GetText(), "XYZWcXYZW\nxXYZW\n") << "the final line break is kept";

    // Replace with searching again continues after the replacement, even when it holds the word.
    t->SetText("aa aa");
    ASSERT_TRUE(t->StepMatch("aa", -10, true));
    ASSERT_TRUE(t->ReplaceCurrent("aa", "aaa", true));
    EXPECT_EQ(t->GetText(), "aaa aa");
    // "aaa" still holds the word at column 0, so starting over would replace the same place again
    // and again. The next match must be the untouched word, shifted from column 3 to 4. With no
    // current match, -1 + 1 begins at index 0.
    ASSERT_TRUE(t->StepMatch("aa", static_cast<int>(t->CurrentMatch() ? t->CurrentMatch() - t->GetMatches().data() : -1) + 1, true));
    EXPECT_EQ(t->CurrentMatch()->start, 4);

    // The replacement was recorded: undo gives the old text back.
    ASSERT_TRUE(canvas.Undo());
    EXPECT_EQ(t->GetText(), "abcab\nxab\n");
}
