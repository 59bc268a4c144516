/*
 * Implements the common behaviour of a canvas item: identity, XML form, drawing, hit testing,
 * moving and resizing, links to connectors, and a history of snapshots. The XML form serves two
 * paths, since a snapshot is the item written by WriteXml and RestoreVersion reads it back through
 * ReadXml. Changes of geometry made through MoveBy and ResizeByHandle are passed on to the
 * attached connectors with the old and new rectangle. Versions come from the canvas, so a snapshot
 * must be recorded after the canvas has advanced to the version it stands for.
 */
#include "tags/OdTagItem.h"

#include "tags/OdTagCanvas.h"
#include "tags/OdTagItemArray.h"
#include "tags/OdTagItemConnect.h"

#include <wx/dc.h>
#include <wx/xml/xml.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace {

// Identities of the live items. Items are made and destroyed on the user-interface thread only.
std::unordered_map<uint32_t, OdTagItem*>& IdentityTable()
{
    static std::unordered_map<uint32_t, OdTagItem*> table;
    return table;
}

// Registers the item under the first number no live item holds; emplace tests and inserts in one
// step. A number can be issued again after the counter wraps, but only once its former holder is
// gone.
uint32_t NewIdentity(OdTagItem* item)
{
    static uint32_t next = 1;
    auto& table = IdentityTable();
    for (;;) {
        uint32_t candidate = next++;
        // After 4294967295 the counter wraps to 0 and is put back to 1, so 0 is never an identity.
        if (next == 0)
            next = 1;
        if (candidate != 0 && table.emplace(candidate, item).second)
            return candidate;
    }
}

}  // namespace

OdTagItem::OdTagItem(OdTagCanvas* c)
    : canvas(c), rect(), outlineCount(0), lineColor(*wxBLACK), backColor(*wxWHITE), textColor(*wxBLACK),
      aliveFrom(0)
{
    identity = NewIdentity(this);
    // Both numbers start equal. ReadXml may replace id with the one stored in a file, while
    // identity stays fixed for the object's life.
    id = identity;
}

OdTagItem::OdTagItem(OdTagCanvas* c, const OdPos& a, const OdPos& b, uint32_t version) : OdTagItem(c)
{
    rect = OdTagRect::FromCorners(a, b);
    outlineCount = 1;
    aliveFrom = version;
}

OdTagItem::~OdTagItem()
{
    // The connectors refer back to this item, so each is told to let go before the memory goes.
    // The loop indexes the live list, so ForgetItem must not remove entries from it.
    if (connectors) {
        for (size_t i = 0; i < connectors->GetCount(); ++i)
            static_cast<OdTagItemConnect*>(connectors->Get(i))->ForgetItem(this);
        connectors->Clear();
        delete connectors;
    }
    IdentityTable().erase(identity);
}

// Gives nullptr once the item is destroyed, so a kept identity can be checked where a kept pointer
// could not.
OdTagItem* OdTagItem::FindByIdentity(uint32_t ident)
{
    auto& table = IdentityTable();
    auto it = table.find(ident);
    return it == table.end() ? nullptr : it->second;
}

// An item without a canvas lives at version 0.
uint32_t OdTagItem::CurrentVersion() const { return canvas ? canvas->GetVersion() : 0; }

bool OdTagItem::IsAlive() const { return IsAliveAt(CurrentVersion()); }

// ---------------------------------------------------------------------------------------------------
// XML

namespace {

wxString Int(long v) { return wxString::Format("%ld", v); }

}  // namespace

// Adds one "Base" element, which the parent then owns. The lifetime and the snapshots are not
// written, so RestoreVersion takes the lifetime from the snapshot's own range.
bool OdTagItem::WriteXml(wxXmlNode* parent, bool)
{
    auto* base = new wxXmlNode(wxXML_ELEMENT_NODE, "Base");
    base->AddAttribute("X", Int(rect.x));
    base->AddAttribute("Y", Int(rect.y));
    base->AddAttribute("W", Int(rect.w));
    base->AddAttribute("H", Int(rect.h));
    base->AddAttribute("LineColor", ColourToHtml(lineColor));
    base->AddAttribute("BackColor", ColourToHtml(backColor));
    base->AddAttribute("TextColor", ColourToHtml(textColor));
    // An id above 2147483647 is written as a negative number, for example 4294967295 as -1;
    // ParseLeadingUnsigned wraps it back when reading.
    base->AddAttribute("ID", Int(static_cast<int32_t>(id)));
    parent->AddChild(base);
    return true;
}

// Colours fall back to the defaults when missing or unreadable, whereas a missing position, size
// or ID keeps the value the item already has. A null base therefore resets the colours only, and
// the offset still applies.
OdTagRead OdTagItem::ReadXml(const wxXmlNode* base, bool, const OdPos& offset)
{
    lineColor = *wxBLACK;
    backColor = *wxWHITE;
    textColor = *wxBLACK;
    if (base) {
        // Values from a file are kept within a billion units, so that sums of two never overflow.
        constexpr int32_t limit = 1000000000;
        // A width of -5 becomes 0, and an X of 2000000000 becomes 1000000000.
        auto clamp = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; };
        wxString v;
        if (base->GetAttribute("X", &v))
            rect.x = clamp(ParseLeadingInt(v), -limit, limit);
        if (base->GetAttribute("Y", &v))
            rect.y = clamp(ParseLeadingInt(v), -limit, limit);
        if (base->GetAttribute("W", &v))
            rect.w = clamp(ParseLeadingInt(v), 0, limit);
        if (base->GetAttribute("H", &v))
            rect.h = clamp(ParseLeadingInt(v), 0, limit);
        wxColour c;
        if (base->GetAttribute("LineColor", &v) && ParseColour(v, c))
            lineColor = c;
        if (base->GetAttribute("BackColor", &v) && ParseColour(v, c))
            backColor = c;
        if (base->GetAttribute("TextColor", &v) && ParseColour(v, c))
            textColor = c;
        if (base->GetAttribute("ID", &v))
            id = ParseLeadingUnsigned(v);
    }
    // Going through MoveBy lets attached connectors follow the offset; the coordinates read above
    // are set without telling them.
    if (offset.Length() > OdPos::Tolerance)
        MoveBy(offset);
    return OdTagRead::Ok;
}

// Drops an id read from a file in favour of the number that is unique among live items.
void OdTagItem::ResetId() { id = identity; }

int32_t OdTagItem::ParseLeadingInt(const wxString& s)
{
    std::string u = s.utf8_string();
    errno = 0;
    long long v = std::strtoll(u.c_str(), nullptr, 10);
    return OdTruncInt(static_cast<double>(v));
}

uint32_t OdTagItem::ParseLeadingUnsigned(const wxString& s)
{
    // Like strtoul: optional blanks and sign, then digits; a minus wraps, the value is taken modulo 2^32.
    std::string u = s.utf8_string();
    size_t i = 0;
    while (i < u.size() && std::isspace(static_cast<unsigned char>(u[i])))
        ++i;
    bool negative = false;
    if (i < u.size() && (u[i] == '+' || u[i] == '-'))
        negative = u[i++] == '-';
    // Unsigned arithmetic makes the overflow well defined: 4294967297 yields 1, and text without
    // digits yields 0.
    uint32_t v = 0;
    for (; i < u.size() && u[i] >= '0' && u[i] <= '9'; ++i)
        v = v * 10u + static_cast<uint32_t>(u[i] - '0');
    return negative ? 0u - v : v;
}

// Text that does not start with a number counts as 0 and succeeds. A value out of range, infinite
// or not a number returns false and leaves v untouched. Unlike strtod, from_chars ignores the
// locale, so the decimal separator is always a point.
bool OdTagItem::ParseLeadingDouble(const wxString& s, double& v)
{
    std::string u = s.utf8_string();
    size_t i = 0;
    while (i < u.size() && std::isspace(static_cast<unsigned char>(u[i])))
        ++i;
    // from_chars rejects a leading plus, so it is skipped here. In "+-5" it is left in place, so
    // the text counts as no number instead of being read as -5.
    if (i < u.size() && u[i] == '+' && i + 1 < u.size() && u[i + 1] != '-')
        ++i;
    double parsed = 0;
    auto res = std::from_chars(u.data() + i, u.data() + u.size(), parsed, std::chars_format::general);
    if (res.ec == std::errc::invalid_argument) {
        v = 0;
        return true;
    }
    if (res.ec != std::errc() || !std::isfinite(parsed))
        return false;
    v = parsed;
    return true;
}

bool OdTagItem::ParseColour(const wxString& s, wxColour& c)
{
    // Colour names need the toolkit's colour database, which exists once the GUI is initialised.
    if (!s.StartsWith("#") && !s.StartsWith("rgb") && !wxTheColourDatabase)
        return false;
    wxColour parsed;
    if (!parsed.Set(s) || !parsed.IsOk())
        return false;
    // Rebuilding from the three channels drops any alpha. The caller's colour is written only at
    // this point, so a failed parse leaves it as it was.
    c = wxColour(parsed.Red(), parsed.Green(), parsed.Blue());
    return true;
}

wxString OdTagItem::ColourToHtml(const wxColour& c)
{
    return wxString::Format("#%02X%02X%02X", c.Red(), c.Green(), c.Blue());
}

// Looks at direct children only and returns the first match; a null parent gives nullptr.
const wxXmlNode* OdTagItem::FindChildElement(const wxXmlNode* parent, const wxString& name)
{
    for (const wxXmlNode* n = parent ? parent->GetChildren() : nullptr; n; n = n->GetNext())
        if (n->GetType() == wxXML_ELEMENT_NODE && n->GetName() == name)
            return n;
    return nullptr;
}

wxString OdTagItem::CompanionFolder() const { return canvas ? canvas->GetCompanionFolder() : wxString(); }

// ---------------------------------------------------------------------------------------------------
// Drawing

wxPoint OdTagItem::ToPixel(const OdPos& p) const
{
    if (canvas)
        return canvas->ToPixel(p);
    // The sign is changed in double because negating the smallest int would overflow.
    return wxPoint(OdTruncInt(p.x), OdTruncInt(-static_cast<double>(OdTruncInt(p.y))));
}

wxRect OdTagItem::ToPixels(const OdTagRect& r) const
{
    if (canvas)
        return canvas->ToPixels(r);
    wxPoint tl = ToPixel(r.GetTopLeft());
    return wxRect(tl.x, tl.y, r.w, r.h);
}

void OdTagItem::DrawGrip(wxDC& dc, const OdPos& p) const
{
    // The pen and brush stay set in the DC afterwards; Draw compares them with its own colours
    // before relying on them.
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawCircle(ToPixel(p), GripRadius);
}

// The version decides only whether the item is drawn; position and colours are the current ones.
void OdTagItem::Draw(wxDC& dc, uint32_t version)
{
    if (!IsAliveAt(version))
        return;
    wxRect r = ToPixels(rect);
    // Items mostly share their colours: a pen or brush equal to the one set is not made again, which
    // is most of the cost of a full repaint.
    const wxPen& pen = dc.GetPen();
    if (!pen.IsOk() || pen.GetColour() != lineColor || pen.GetWidth() != 1 || pen.GetStyle() != wxPENSTYLE_SOLID)
        dc.SetPen(wxPen(lineColor, 1, wxPENSTYLE_SOLID));
    const wxBrush& brush = dc.GetBrush();
    if (!brush.IsOk() || brush.GetColour() != backColor || brush.GetStyle() != wxBRUSHSTYLE_SOLID)
        dc.SetBrush(wxBrush(backColor, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(r);
    for (int i = 0; i < outlineCount; ++i) {
        wxRect o = r;
        // The first outline lies on the rectangle's own edge and each further one is a pixel
        // outside it: a count of 3 inflates by 0, 1 and 2.
        o.Inflate(i);
        wxPoint border[5] = {o.GetTopLeft(), o.GetTopRight(), o.GetBottomRight(), o.GetBottomLeft(),
                             o.GetTopLeft()};
        dc.DrawLines(5, border);
    }
}

void OdTagItem::DrawHandles(wxDC& dc)
{
    OdPos nine[9];
    GetHandlePoints(nine);
    for (int i = 0; i < 9; ++i)
        if (i != 4)
            DrawGrip(dc, nine[i]);
}

// ---------------------------------------------------------------------------------------------------
// Geometry

bool OdTagItem::HitTestPoint(const OdPos& p)
{
    return HitTest(OdTagRect(OdTruncInt(p.x), OdTruncInt(p.y), 1, 1));
}

bool OdTagItem::HitTest(const OdTagRect& query)
{
    if (!IsAlive())
        return false;
    // Both rectangles in pixels at zoom 1 must share a pixel; the mapping is a translation with the
    // y axis flipped, so the test can be made on the logical spans.
    const double qw = std::max(query.w, 1), qh = std::max(query.h, 1);
    const double ax0 = rect.x, ax1 = rect.Right(), qx0 = query.x, qx1 = query.x + qw;
    const double ay0 = -static_cast<double>(rect.y), ay1 = ay0 + rect.h;
    const double qy0 = -static_cast<double>(query.y), qy1 = qy0 + qh;
    // The spans are half open, so touching edges do not count. An item with y 100 and height 50
    // spans -100 to -50: a point at y 51 hits, one at y 50 misses.
    return ax0 < qx1 && qx0 < ax1 && ay0 < qy1 && qy0 < ay1;
}

// The delta is cut to whole units before it is added, so fractions of successive small moves are
// lost, not accumulated.
void OdTagItem::MoveBy(const OdPos& delta)
{
    OdTagRect old = rect;
    rect.x = OdTruncInt(rect.x + static_cast<double>(OdTruncInt(delta.x)));
    rect.y = OdTruncInt(rect.y + static_cast<double>(OdTruncInt(delta.y)));
    UpdateConnectors(old, rect);
}

void OdTagItem::Offset(const OdPos& delta) { MoveBy(delta); }

void OdTagItem::ResizeByHandle(int handle, const OdPos& delta)
{
    if (handle < 0 || handle > 8)
        return;
    const double dx = OdTruncInt(delta.x), dy = OdTruncInt(delta.y);
    double x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    // Handles run row by row from the top left: 0 to 2 on top, 6 to 8 at the bottom. Handle 5
    // gives column 2 and row 1, so only the right edge moves.
    const int column = handle % 3, row = handle / 3;
    if (column == 0) {
        x += dx;
        w -= dx;
    } else if (column == 2) {
        w += dx;
    }
    // Logical y grows upwards and rect.y is the top edge. With y 100 and height 50, dragging
    // handle 1 by 10 gives y 110 and height 60, while the bottom stays at 50; handle 7 by 10
    // leaves y and gives height 40.
    if (row == 0) {
        y += dy;
        h += dy;
    } else if (row == 2) {
        h -= dy;
    }
    OdTagRect old = rect;
    // Dragging an edge past the opposite one leaves a size of 1 and does not flip the rectangle.
    rect = OdTagRect(OdTruncInt(x), OdTruncInt(y), std::max(OdTruncInt(w), 1), std::max(OdTruncInt(h), 1));
    UpdateConnectors(old, rect);
}

void OdTagItem::GetHandlePoints(OdPos nine[9]) { rect.GetNinePoints(nine); }

// Sorts the points by handle, one array for each of the nine positions, so calls for several items
// line up their equal handles; CollectHandles puts them all in one list.
void OdTagItem::AppendHandlePoints(OdPosArray nine[9], std::vector<int>& numbers)
{
    OdPos pts[9];
    GetHandlePoints(pts);
    for (int i = 0; i < 9; ++i) {
        nine[i].AddCopy(pts[i]);
        numbers.push_back(i);
    }
}

void OdTagItem::CollectHandles(OdPosArray& list, std::vector<int>& numbers)
{
    OdPos pts[9];
    GetHandlePoints(pts);
    for (int i = 0; i < 9; ++i) {
        list.AddCopy(pts[i]);
        numbers.push_back(i);
    }
}

OdPos OdTagItem::GetCentre() { return rect.GetCentre(); }

// An invalid colour means "leave this one as it is".
void OdTagItem::SetColors(const wxColour& line, const wxColour& back, const wxColour& text)
{
    if (line.IsOk())
        lineColor = line;
    if (back.IsOk())
        backColor = back;
    if (text.IsOk())
        textColor = text;
}

// ---------------------------------------------------------------------------------------------------
// Connectors

void OdTagItem::AttachConnector(OdTagItem* connector)
{
    // The kind test is what makes the static casts to OdTagItemConnect elsewhere valid, so
    // connectors must enter the list through here.
    if (!connector || connector->GetKind() != OdTagKindConnect || connector == this)
        return;
    if (!connectors)
        connectors = new OdTagItemArray(nullptr);
    // Listing a connector once keeps it from following the same move twice.
    if (!connectors->Contains(connector)) {
        connectors->Add(connector);
        static_cast<OdTagItemConnect*>(connector)->NoteListedBy(this);
    }
}

void OdTagItem::DetachConnector(OdTagItem* connector)
{
    if (!connectors || !connectors->Contains(connector))
        return;
    // The entry goes first, so a nested detach of the same connector would find nothing and
    // return.
    connectors->Remove(connector);
    static_cast<OdTagItemConnect*>(connector)->ForgetItem(this);
}

void OdTagItem::UpdateConnectors(const OdTagRect& oldRect, const OdTagRect& newRect)
{
    if (!connectors)
        return;
    for (size_t i = 0; i < connectors->GetCount(); ++i)
        static_cast<OdTagItemConnect*>(connectors->Get(i))->FollowItem(this, oldRect, newRect);
}

// ---------------------------------------------------------------------------------------------------
// History

bool OdTagItem::RecordSnapshot(OdTagItemArray* out)
{
    const uint32_t a = CurrentVersion();
    if (!IsAliveAt(a))
        return true;
    auto* fragment = new wxXmlNode(wxXML_ELEMENT_NODE, "Snapshot");
    // The fragment is written before the history is touched, so a failure leaves the history
    // unchanged.
    if (!WriteXml(fragment, false)) {
        delete fragment;
        return false;
    }
    // Snapshots beyond a would be stale redo states; one at a itself is replaced, so that recording
    // twice at a version neither leaves an empty range nor wraps below version 0.
    while (history.Last() && history.Last()->from > a)
        history.DeleteAt(history.GetCount() - 1);
    OdXmlNode* last = history.Last();
    if (last && last->from == a) {
        last->SetFragment(fragment);
        last->to = aliveTo;
    } else {
        // Ends the previous range just before the new one: a snapshot from 0, followed by one at
        // 3, ends at 2. Here a is above last->from, so a - 1 cannot wrap.
        if (last)
            last->to = a - 1;
        history.Add(new OdXmlNode(fragment, a, aliveTo));
    }
    if (out && connectors)
        for (size_t i = 0; i < connectors->GetCount(); ++i)
            if (connectors->Get(i)->IsAliveAt(a))
                out->Add(connectors->Get(i));
    return true;
}

bool OdTagItem::RecordSnapshots() { return RecordSnapshot(nullptr); }

// Reads back the first snapshot covering v. With ranges 0 to 2 and 3 onwards, restoring 1 reads
// the first one and sets aliveFrom to 0. Attached connectors are not told of the change.
void OdTagItem::RestoreVersion(uint32_t v)
{
    for (size_t i = 0; i < history.GetCount(); ++i) {
        OdXmlNode* s = history.Get(i);
        if (s->Covers(v)) {
            ReadXml(s->GetElement(), false, OdPos());
            aliveFrom = s->from;
            // The old end of the range is not taken over, because the restored state has to stay
            // alive at the later version the canvas moves to.
            aliveTo = AliveForever;
            return;
        }
    }
    // No snapshot covers v, so the item keeps its contents and takes over the end of its last
    // range, which restores a deletion.
    if (history.Last())
        aliveTo = history.Last()->to;
}

bool OdTagItem::IsCreatedFrom(uint32_t v)
{
    // The first snapshot decides, since RestoreVersion moves aliveFrom to the start of whichever
    // snapshot it reads. With snapshots at 0 and 3, aliveFrom may be 3 although the item dates
    // from 0.
    return history.GetCount() ? history.Get(0)->from >= v : aliveFrom >= v;
}

void OdTagItem::DropSnapshotsFrom(uint32_t v)
{
    // Runs backwards so that a deletion does not shift the entries still to be visited. The
    // snapshot left at the end keeps its closed range until ReopenLastSnapshot extends it.
    for (size_t i = history.GetCount(); i-- > 0;)
        if (history.Get(i)->from >= v)
            history.DeleteAt(i);
}

void OdTagItem::ReopenLastSnapshot()
{
    // Only the snapshot's range is reopened; the item's own aliveTo stays as it is.
    if (history.Last())
        history.Last()->to = AliveForever;
}

void OdTagItem::MarkDeletedAt(uint32_t v)
{
    // The end is kept in both places: aliveTo serves the current state, and the snapshot's copy
    // lets RestoreVersion find the deletion again.
    aliveTo = v;
    if (history.Last())
        history.Last()->to = v;
}
