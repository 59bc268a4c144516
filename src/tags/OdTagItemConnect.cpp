/*
 * Implements a line through two or more points that can be attached to an item at each end and
 * follows those items. start and end refer to the items, and listedBy remembers which items list
 * this connector, so that either side can be destroyed first. Ends read from XML are mere numbers
 * until Link replaces them with pointers: a container matches them by ID after a file read,
 * RestoreVersion by identity after a snapshot. The inherited rectangle is derived from the points,
 * so methods that change the shape finish with UpdateBounds.
 */
#include "tags/OdTagItemConnect.h"

#include "tags/OdTagItemArray.h"

#include <wx/dc.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>

OdTagItemConnect::OdTagItemConnect(OdTagCanvas* c) : OdTagItem(c) {}

OdTagItemConnect::OdTagItemConnect(OdTagCanvas* c, OdTagItem* startItem, OdTagItem* endItem, uint32_t version)
    : OdTagItem(c)
{
    aliveFrom = version;
    outlineCount = 1;
    points.AddCopy(startItem ? startItem->GetCentre() : OdPos());
    points.AddCopy(endItem ? endItem->GetCentre() : OdPos());
    UpdateBounds();
    // Comes last, so the items receive a connector whose points and bounds are already set.
    SetEnds(startItem, endItem);
}

OdTagItemConnect::~OdTagItemConnect()
{
    // Goes by listedBy and not by start and end, because an end can be replaced while the earlier
    // item still lists this connector. An item that dies first has to be taken out through
    // ForgetItem, or this loop would follow a dangling pointer.
    for (OdTagItem* item : listedBy)
        if (item->connectors)
            item->connectors->Remove(this);
    listedBy.clear();
}

void OdTagItemConnect::NoteListedBy(OdTagItem* item)
{
    // An item that serves as both ends is noted once.
    if (std::find(listedBy.begin(), listedBy.end(), item) == listedBy.end())
        listedBy.push_back(item);
}

// Drops every reference to the item but leaves the points alone, so the line keeps its shape and
// the end becomes free.
void OdTagItemConnect::ForgetItem(OdTagItem* item)
{
    if (start == item)
        start = nullptr;
    if (end == item)
        end = nullptr;
    listedBy.erase(std::remove(listedBy.begin(), listedBy.end(), item), listedBy.end());
}

void OdTagItemConnect::SetEnds(OdTagItem* startItem, OdTagItem* endItem)
{
    start = startItem;
    end = endItem;
    if (start)
        start->AttachConnector(this);
    if (end)
        end->AttachConnector(this);
}

void OdTagItemConnect::Link(OdTagItem* startItem, OdTagItem* endItem)
{
    linkPending = false;
    SetEnds(startItem, endItem);
}

// ---------------------------------------------------------------------------------------------------
// XML

bool OdTagItemConnect::WriteXml(wxXmlNode* parent, bool withFiles)
{
    if (!IsAlive())
        return true;
    auto* el = new wxXmlNode(wxXML_ELEMENT_NODE, "Connect");
    // The unsigned ID is written as a signed number, so 4294967294 appears as -2. A free end is
    // written as 0, which the linking code takes as no item.
    el->AddAttribute("StartID", wxString::Format("%d", start ? static_cast<int32_t>(start->GetId()) : 0));
    el->AddAttribute("EndID", wxString::Format("%d", end ? static_cast<int32_t>(end->GetId()) : 0));
    // The children go in order without walking the list for each one.
    wxXmlNode* last = nullptr;
    for (size_t i = 0; i < points.GetCount(); ++i) {
        auto* pt = new wxXmlNode(wxXML_ELEMENT_NODE, "Point");
        // FromCDouble writes a decimal point whatever the locale, so files read the same
        // everywhere.
        pt->AddAttribute("X", wxString::FromCDouble(points[i]->x, 6));
        pt->AddAttribute("Y", wxString::FromCDouble(points[i]->y, 6));
        if (last)
            el->InsertChildAfter(pt, last);
        else
            el->AddChild(pt);
        last = pt;
    }
    OdTagItem::WriteXml(el, withFiles);
    parent->AddChild(el);
    return true;
}

OdTagRead OdTagItemConnect::ReadXml(const wxXmlNode* element, bool withFiles, const OdPos& offset)
{
    points.DeleteAll();
    constexpr double limit = 1e9;
    for (const wxXmlNode* n = element ? element->GetChildren() : nullptr; n; n = n->GetNext()) {
        if (n->GetType() != wxXML_ELEMENT_NODE || n->GetName() != "Point")
            continue;
        wxString xs, ys;
        double x = 0, y = 0;
        // A point lacking a usable X or Y is skipped alone; the connector survives as long as two
        // others remain.
        if (!n->GetAttribute("X", &xs) || !n->GetAttribute("Y", &ys) || !ParseLeadingDouble(xs, x)
            || !ParseLeadingDouble(ys, y))
            continue;
        // Keeps extreme values within a billion units either way, so 5e12 becomes 1e9.
        points.AddCopy(OdPos(std::clamp(x, -limit, limit), std::clamp(y, -limit, limit)));
    }
    // The points must be in place before the base read, which applies the offset.
    OdTagItem::ReadXml(FindChildElement(element, "Base"), withFiles, offset);
    wxString v;
    pendingStart = element && element->GetAttribute("StartID", &v) ? ParseLeadingUnsigned(v) : 0;
    pendingEnd = element && element->GetAttribute("EndID", &v) ? ParseLeadingUnsigned(v) : 0;
    // start and end are not touched by the read; they are out of date until Link runs.
    linkPending = true;
    // Replaces the rectangle from the Base element by one that fits the points. With no points the
    // rectangle stays as read.
    UpdateBounds();
    return points.GetCount() >= 2 ? OdTagRead::Ok : OdTagRead::Dropped;
}

void OdTagItemConnect::RestoreVersion(uint32_t v)
{
    OdTagItem::RestoreVersion(v);
    // Still false when the base restore did not read a snapshot into this connector; the present
    // ends are then kept.
    if (!linkPending)
        return;
    // In a snapshot the ends are identities of live items of this canvas.
    auto resolve = [this](uint32_t ident) -> OdTagItem* {
        OdTagItem* item = ident ? FindByIdentity(ident) : nullptr;
        // An identity that is gone, belongs to another canvas or names a connector gives a free
        // end.
        return item && item->GetCanvas() == canvas && item->GetKind() != OdTagKindConnect ? item : nullptr;
    };
    Link(resolve(pendingStart), resolve(pendingEnd));
}

// ---------------------------------------------------------------------------------------------------
// Drawing and hit testing

void OdTagItemConnect::Draw(wxDC& dc, uint32_t version)
{
    if (!IsAliveAt(version) || points.GetCount() < 2)
        return;
    std::vector<wxPoint> px;
    px.reserve(points.GetCount());
    for (size_t i = 0; i < points.GetCount(); ++i)
        px.push_back(ToPixel(*points[i]));
    dc.SetPen(wxPen(lineColor, 1, wxPENSTYLE_SOLID));
    dc.DrawLines(static_cast<int>(px.size()), px.data());
    OdPos head;
    const size_t n = points.GetCount();
    // The circle marks where the last segment meets the edge of the end item, not the last point,
    // which may lie hidden under the box. The check on entry guarantees that index n - 2 exists.
    if (end && end->GetRect().EdgeIntersection(*points[n - 2], *points[n - 1], head) && end->IsAliveAt(version)) {
        dc.SetBrush(wxBrush(lineColor, wxBRUSHSTYLE_SOLID));
        dc.DrawCircle(ToPixel(head), GripRadius);
    }
}

void OdTagItemConnect::DrawHandles(wxDC& dc)
{
    for (size_t i = 0; i < points.GetCount(); ++i)
        DrawGrip(dc, *points[i]);
}

bool OdTagItemConnect::HitTest(const OdTagRect& query)
{
    // Only small queries can hit a line, so dragging out a larger selection rectangle does not
    // pick up connectors. The distance limit below is in logical units: 4.9 from a segment hits, 5
    // does not.
    if (!IsAlive() || query.w > 3 || query.h > 3)
        return false;
    const OdPos centre = query.GetCentre();
    for (size_t i = 1; i < points.GetCount(); ++i) {
        OdPos nearest;
        if (OdPos::NearestPointOnSegment(centre, *points[i - 1], *points[i], nearest)
            && OdPos::Distance(centre, nearest) < 5)
            return true;
    }
    return false;
}

void OdTagItemConnect::CollectHandles(OdPosArray& list, std::vector<int>& numbers)
{
    for (size_t i = 0; i < points.GetCount(); ++i) {
        list.AddCopy(*points[i]);
        // Numbers 0 to 8 belong to the grips of a box, so point 0 has handle 9 and point 2 has
        // handle 11. ResizeByHandle subtracts the 9 again.
        numbers.push_back(9 + static_cast<int>(i));
    }
}

// ---------------------------------------------------------------------------------------------------
// Geometry

void OdTagItemConnect::UpdateBounds()
{
    if (points.GetCount() == 0)
        return;
    OdPos lo = *points[0], hi = *points[0];
    for (size_t i = 1; i < points.GetCount(); ++i) {
        lo.x = std::min(lo.x, points[i]->x);
        lo.y = std::min(lo.y, points[i]->y);
        hi.x = std::max(hi.x, points[i]->x);
        hi.y = std::max(hi.y, points[i]->y);
    }
    rect = OdTagRect::FromCorners(lo, hi);
}

void OdTagItemConnect::ResizeByHandle(int handle, const OdPos& delta)
{
    const int index = handle - 9;
    if (index < 0 || static_cast<size_t>(index) >= points.GetCount())
        return;
    OdPos& p = *points[static_cast<size_t>(index)];
    p = p + delta;
    // An attached end may slide within its item's rectangle but not leave it. p is a reference, so
    // the clamped position goes straight into the list; inner points and free ends move without
    // limit.
    if (index == 0 && start && start->IsAlive())
        p = start->GetRect().ClampPoint(p);
    if (static_cast<size_t>(index) == points.GetCount() - 1 && end && end->IsAlive())
        p = end->GetRect().ClampPoint(p);
    UpdateBounds();
}

void OdTagItemConnect::AddVertexAt(const OdPos& p)
{
    double best = 1e10;
    // Segments are counted from 1, by the index of their second point, so 0 can stand for no
    // segment found.
    size_t bestIndex = 0;
    OdPos bestPoint;
    for (size_t i = 1; i < points.GetCount(); ++i) {
        OdPos nearest;
        if (!OdPos::NearestPointOnSegment(p, *points[i - 1], *points[i], nearest))
            continue;
        double d = OdPos::Distance(p, nearest);
        if (d < best) {
            best = d;
            bestIndex = i;
            bestPoint = nearest;
        }
    }
    if (bestIndex == 0)
        return;
    // Inserting at the index of the segment's second point puts the vertex between its two ends.
    // With three points and the second segment nearest, the new one takes index 2 and the old last
    // point moves to 3, so its handle number rises by one.
    points.InsertCopy(bestPoint, bestIndex);
    UpdateBounds();
}

void OdTagItemConnect::Reverse()
{
    const size_t n = points.GetCount();
    // Swaps pairs from the outside in: five points exchange 0 with 4 and 1 with 3, and the middle
    // one stays.
    for (size_t i = 0; i < n / 2; ++i)
        std::swap(*points[i], *points[n - 1 - i]);
    std::swap(start, end);
    // Unresolved ends are swapped too, so a connector reversed before Link still gets its items at
    // the right ends.
    std::swap(pendingStart, pendingEnd);
}

void OdTagItemConnect::AttachFreeEnds(OdTagItemArray& container)
{
    if (points.GetCount() < 2)
        return;
    // The rectangles of the ends attached before this step; only they take vertices away.
    std::vector<OdTagRect> before;
    if (start && start->GetRect().HasPositiveSize())
        before.push_back(start->GetRect());
    if (end && end->GetRect().HasPositiveSize())
        before.push_back(end->GetRect());

    OdTagItemArray hit(nullptr);
    // Connectors are excluded, so an end attaches only to a box. Results come topmost first, which
    // makes hit[0] the box seen at that point.
    if (!start && container.SelectAt(*points[0], OdTagKindConnect, hit)) {
        start = hit[0];
        start->AttachConnector(this);
    }
    hit.Clear();
    if (!end && container.SelectAt(*points[points.GetCount() - 1], OdTagKindConnect, hit)) {
        end = hit[0];
        end->AttachConnector(this);
    }
    hit.Clear();

    // Visits inner points only, from the last but one down to 1, so both end points survive and a
    // deletion does not shift indexes still to come. Five points give 3, 2, 1; two points give no
    // pass.
    for (size_t i = points.GetCount() - 1; i-- > 1;) {
        const OdPos& p = *points[i];
        if (std::any_of(before.begin(), before.end(), [&](const OdTagRect& r) { return r.ContainsStrict(p); }))
            points.DeleteAt(i);
    }
    UpdateBounds();
}

void OdTagItemConnect::FollowItem(OdTagItem* item, const OdTagRect& oldRect, const OdTagRect& newRect)
{
    const size_t n = points.GetCount();
    // Both are false for an item that is no end of this connector, and then no point moves.
    const bool isStart = item && item == start, isEnd = item && item == end;
    if (n >= 2 && isStart && isEnd) {
        // Both ends on one item: the whole connector keeps its place relative to it.
        for (size_t i = 0; i < n; ++i)
            *points[i] = OdTagRect::MapBetweenRects(*points[i], oldRect, newRect);
    } else if (n >= 2 && (isStart || isEnd)) {
        const size_t moving = isStart ? 0 : n - 1;
        OdTagItem* other = isStart ? end : start;
        OdTagRect a, b;
        if (other) {
            // Inner vertices are mapped between the frames spanning both items before and after
            // the change. If the other box covers x 0 to 10 and this one goes from 20-30 to 40-50,
            // the frame grows from 0-30 to 0-50 and the vertices spread with it.
            a = other->GetRect().Union(oldRect);
            b = other->GetRect().Union(newRect);
        } else {
            // Without a second item there is no frame to stretch, so source and target are the
            // same rectangle.
            a = b = OdTagRect::PointRect(*points[moving]);
        }
        *points[moving] = OdTagRect::MapBetweenRects(*points[moving], oldRect, newRect);
        for (size_t i = 1; i + 1 < n; ++i)
            *points[i] = OdTagRect::MapBetweenRects(*points[i], a, b);
    }
    UpdateBounds();
}
