/*
 * Shows a diagram in a scrolled window and turns mouse, key, menu and search commands into changes
 * of the items held by `canvas`, while `view` converts between logical units and pixels. A left
 * press picks a grip or a selection, motion applies small steps, and the release creates an item
 * or records the whole gesture as one version. Scrolling is derived from `viewCentre`:
 * RecomputeArea goes back to the origin, so its callers centre again afterwards. `activeGrip`,
 * `gripItem`, `editedItem` and `searchItem` refer to items owned elsewhere and are reset before a
 * document is replaced.
 */
#include "canvas/OdTags.h"

#include "base/OdMenus.h"
#include "base/OdMessages.h"
#include "canvas/OdTagTextEditor.h"
#include "platform/OdClipboardBitmap.h"
#include "platform/OdClipboardFiles.h"
#include "tags/OdTagItemConnect.h"
#include "tags/OdTagItemImage.h"
#include "tags/OdTagItemText.h"

#include <wx/colordlg.h>
#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

namespace {

// Units around an item's rectangle that its drawing may reach: grips, the selection frame, arrow heads.
constexpr int DrawMargin = 20;
// A grip is taken within this many units of the mouse.
constexpr double GripReach = 5.0;
// A text box made from the context menu, in logical units.
constexpr double NewTextBoxWidth = 100;
constexpr double NewTextBoxHeight = 50;

wxColour InverseOf(const wxColour& c) { return wxColour(255 - c.Red(), 255 - c.Green(), 255 - c.Blue()); }

// Opposite grips add up to 8 and share a cursor, such as 0 and 8 on one diagonal or 3 and 5
// sideways. Grip 4 and numbers above 8 get the general sizing cursor.
wxStockCursor GripCursor(int grip)
{
    switch (grip) {
    case 0: case 8: return wxCURSOR_SIZENWSE;
    case 1: case 7: return wxCURSOR_SIZENS;
    case 2: case 6: return wxCURSOR_SIZENESW;
    case 3: case 5: return wxCURSOR_SIZEWE;
    default: return wxCURSOR_SIZING;
    }
}

// Joins the rectangles of the selected items and of the connectors attached to them, because those
// lines must be redrawn with their items. The first rectangle replaces the default one instead of
// being joined to it; when `any` comes back false the result has no meaning.
OdTagRect BoundsWithConnectors(OdTagItemArray& selection, bool& any)
{
    OdTagRect r;
    any = false;
    auto add = [&](const OdTagItem* item) {
        r = any ? r.Union(item->GetRect()) : item->GetRect();
        any = true;
    };
    for (size_t i = 0; i < selection.GetCount(); ++i) {
        OdTagItem* item = selection[i];
        add(item);
        if (OdTagItemArray* attached = item->GetConnectors())
            for (size_t k = 0; k < attached->GetCount(); ++k)
                add((*attached)[k]);
    }
    return r;
}

}  // namespace

// CopySelection writes under this name and HasItemCopyOnClipboard recognises a copy by it, so both
// must use the same constant.
const wxString OdTags::ItemCopyName = "__ItemCopy__.odz";

OdTags::OdTags(wxWindow* parent, int canvasIndex)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxWANTS_CHARS | wxBORDER_NONE),
      canvas(canvasIndex)
{
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    wxRect work = wxDisplay(0u).GetClientArea();
    view.SetBase(OdTagView::BaseFromWorkArea(wxRect(0, 0, work.width, work.height)));
    // One scroll unit is one pixel, which lets the rest of the code pass pixel positions straight
    // to Scroll.
    SetScrollRate(1, 1);
    RecomputeArea();

    Bind(wxEVT_PAINT, &OdTags::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &OdTags::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &OdTags::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &OdTags::OnLeftDouble, this);
    Bind(wxEVT_RIGHT_DOWN, &OdTags::OnRightDown, this);
    Bind(wxEVT_RIGHT_UP, &OdTags::OnRightUp, this);
    Bind(wxEVT_MOTION, &OdTags::OnMotion, this);
    Bind(wxEVT_KEY_DOWN, &OdTags::OnKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &OdTags::OnCaptureLost, this);
    for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &OdTags::OnScrollWin, this);
    // Skipping lets the toolkit do the scrolling; the centre is read afterwards, when the new
    // position is in place.
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
        e.Skip();
        CallAfter([this] { UpdateViewCentre(); });
    });
    // The commands are bound as two ranges of ids, so a new menu id is heard only if its value
    // lies within one of them.
    Bind(wxEVT_MENU, &OdTags::OnMenu, this, MenuAddVertex, MenuReverse);
    Bind(wxEVT_MENU, &OdTags::OnMenu, this, MenuCopy, MenuNewText);
    // The toolkit sets the scroll range for a new size after this event: centre once it has.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        centrePending = true;
        CallAfter([this] { CentreOn(viewCentre); });
    });
    menuShower = [this](wxMenu& menu, const wxPoint& at) { PopupMenu(&menu, at); };
}

OdTags::~OdTags()
{
    // wxWidgets does not allow a window to be destroyed while it still holds the mouse capture.
    if (HasCapture())
        ReleaseMouse();
}

// ---------------------------------------------------------------------------------------------------
// View

wxPoint OdTags::GetScrollPixels() const { return CalcUnscrolledPosition(wxPoint(0, 0)); }

wxPoint OdTags::ToWindow(const OdPos& p) const { return view.ToAreaPixel(p) - GetScrollPixels(); }

// Window pixels start at the visible corner and area pixels at the corner of the whole scrolled
// area. With a scroll of (200, 100), window pixel (10, 10) is area pixel (210, 110), and that is
// what `view` converts.
OdPos OdTags::ToLogical(const wxPoint& windowPixel) const { return view.ToLogical(windowPixel + GetScrollPixels()); }

// Fits the scrollable area to the live items at the present zoom. It leaves the window scrolled to
// (0, 0) and `viewCentre` untouched, so a caller that wants the same place in view must call
// CentreOn(viewCentre) next.
void OdTags::RecomputeArea()
{
    OdTagItemArray& items = canvas.GetItems();
    bool any = false;
    OdTagRect bounds;
    for (size_t i = 0; i < items.GetCount(); ++i) {
        if (!items[i]->IsAlive())
            continue;
        bounds = any ? bounds.Union(items[i]->GetRect()) : items[i]->GetRect();
        any = true;
    }
    view.ComputeArea(bounds, any);
    canvas.SetScrollOrigin(view.GetScrollOrigin());
    SetVirtualSize(view.GetVirtualSize());
    ScrollQuietly(0, 0);
}

// Scrolls so that `p` lies in the middle, as far as the area allows: with a client width of 800, a
// point at area pixel 1000 gives scroll 600, and one at 300 is held at 0. Returns false when the
// window is too small to have a middle. It does not store `p` in `viewCentre`.
bool OdTags::CentreOn(const OdPos& p)
{
    const wxSize client = GetClientSize();
    if (client.x < 2 || client.y < 2)
        return false;
    const wxPoint at = view.ToAreaPixel(p);
    ScrollQuietly(std::max(0, at.x - client.x / 2), std::max(0, at.y - client.y / 2));
    return true;
}

// The reverse of CentreOn: it reads the logical point now in the middle, so it has to run after a
// scroll has taken effect.
void OdTags::UpdateViewCentre()
{
    const wxSize client = GetClientSize();
    viewCentre = ToLogical(wxPoint(client.x / 2, client.y / 2));
}

// A new zoom changes the pixel size of the area, so the area is computed again and the old logical
// centre restored. Freezing hides the jump to the origin that RecomputeArea makes in between.
void OdTags::SetZoom(double zoom)
{
    Freeze();
    view.SetZoom(zoom);
    RecomputeArea();
    CentreOn(viewCentre);
    Refresh();
    Thaw();
}

void OdTags::ScrollToX(int x)
{
    // The value -1 tells Scroll to leave the other axis where it is.
    Scroll(std::max(0, x), -1);
    UpdateViewCentre();
    Refresh();
}

void OdTags::ScrollToY(int y)
{
    Scroll(-1, std::max(0, y));
    UpdateViewCentre();
    Refresh();
}

void OdTags::ScrollQuietly(int x, int y)
{
    // A counter and not a flag, so that nested calls stay quiet until the outermost one returns.
    ++quietScrolls;
    Scroll(x, y);
    --quietScrolls;
}

void OdTags::OnScrollWin(wxScrollWinEvent& event)
{
    event.Skip();
    // Scrolls of our own already know the centre; and a window not laid out yet has none to take.
    if (quietScrolls > 0 || !IsShownOnScreen() || centrePending)
        return;
    // Taken once the scroll is done, so the centre never lags behind the view.
    CallAfter([this] {
        UpdateViewCentre();
        Refresh();
    });
}

// Moves the content along with the mouse. The signs differ because logical y grows upwards and
// pixels grow downwards: at zoom 1, a drag of 30 pixels right and 30 down gives a.x - b.x = -30
// and a.y - b.y = 30, so both scroll positions fall by 30.
void OdTags::Pan(const OdPos& a, const OdPos& b)
{
    const wxPoint at = GetScrollPixels();
    Scroll(std::max(0, at.x + OdTruncInt(a.x - b.x)), std::max(0, at.y - OdTruncInt(a.y - b.y)));
    UpdateViewCentre();
}

// ---------------------------------------------------------------------------------------------------
// Painting

void OdTags::OnPaint(wxPaintEvent&)
{
    // The first paint after an open or a new size comes once the toolkit has laid the window out,
    // with the scroll range of that size: the view centre is put in the middle then.
    if (centrePending) {
        // Cleared before the refresh below, or every repaint would centre and ask for another one.
        centrePending = false;
        if (CentreOn(viewCentre))
            Refresh();
    }
    wxAutoBufferedPaintDC dc(this);
    wxRect damaged = GetUpdateRegion().GetBox();
    if (damaged.IsEmpty())
        damaged = wxRect(GetClientSize());
    PaintTo(dc, damaged);
}

wxRect OdTags::BandRect() const
{
    // wxRect accepts the two corners in either order, so the band can be drawn in any direction
    // from the press.
    return wxRect(leftDownPos, currentPos);
}

// Works in two coordinate systems. The white ground and the rubber band are in window pixels and
// come first; then the scroll offset and zoom are set on the DC, and the frame, items and handles
// are drawn under them.
void OdTags::PaintTo(wxDC& dc, const wxRect& damaged)
{
    dc.SetClippingRegion(damaged);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(damaged);
    const wxColour inverse = InverseOf(GetBackgroundColour());
    OdTagItemArray& selection = canvas.GetSelection();
    // A held button with nothing selected is what defines a rubber band; with a selection the same
    // drag moves or resizes items.
    if (leftDown && selection.GetCount() == 0) {
        dc.SetPen(wxPen(inverse, 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(BandRect());
    }

    const wxPoint scroll = GetScrollPixels();
    const double zoom = view.GetZoom();
    dc.SetDeviceOrigin(-scroll.x, -scroll.y);
    dc.SetUserScale(zoom, zoom);
    selection.DrawSelectionFrame(wxPENSTYLE_DOT, inverse, dc);

    // The damaged area is shifted into area pixels before conversion. The margin brings in items
    // whose rectangle lies just outside but whose grips or arrow heads reach into it.
    const OdTagRect shown = view.ToLogicalRect(wxRect(damaged.GetTopLeft() + scroll, damaged.GetSize()), DrawMargin);
    OdTagItemArray& items = canvas.GetItems();
    const uint32_t version = canvas.GetVersion();
    // The first pass draws the connectors and the second everything else, so boxes cover the lines
    // that run beneath them.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < items.GetCount(); ++i) {
            OdTagItem* item = items[i];
            if ((item->GetKind() == OdTagKindConnect) == (pass == 0) && OdTagRectsMeet(item->GetRect(), shown))
                item->Draw(dc, version);
        }
    }
    selection.DrawAllHandles(dc);
    // The DC belongs to the caller, so scale, origin and clipping are put back before returning.
    dc.SetUserScale(1, 1);
    dc.SetDeviceOrigin(0, 0);
    dc.DestroyClippingRegion();
}

// Gives the window pixels that the selection and its connectors may cover, or an empty rectangle
// when nothing is selected. The cast is there only to reach the selection, which is read and not
// changed.
wxRect OdTags::SelectionDamage() const
{
    bool any = false;
    OdTagRect r = BoundsWithConnectors(const_cast<OdTagCanvas&>(canvas).GetSelection(), any);
    if (!any)
        return wxRect();
    wxRect area = view.ToAreaRect(r, DrawMargin);
    area.Offset(-GetScrollPixels());
    return area;
}

void OdTags::RefreshWindowRect(const wxRect& r)
{
    if (!r.IsEmpty())
        RefreshRect(r, false);
}

// ---------------------------------------------------------------------------------------------------
// Mouse and keys

bool OdTags::SelectAt(const OdPos& p, bool extend, int excludedMask)
{
    // With a grip under the mouse the selection must stay as it is, since the drag that follows
    // resizes it.
    if (activeGrip >= 0)
        return true;
    OdTagItemArray& selection = canvas.GetSelection();
    // Pressing an item that is already selected keeps the whole selection, so several items can be
    // dragged together.
    if (selection.HitTest(OdTagRect::PointRect(p)))
        return true;
    if (!extend)
        selection.Clear();
    OdTagItemArray hit(nullptr);
    if (!canvas.GetItems().SelectIn(OdTagRect::PointRect(p), excludedMask, hit))
        return false;
    for (size_t i = 0; i < hit.GetCount(); ++i)
        if (!selection.Contains(hit[i]))
            selection.Add(hit[i]);
    return true;
}

void OdTags::OnLeftDown(wxMouseEvent& event)
{
    EndTextEditing(true);
    // These totals tell the release whether the gesture moved anything, so they start again at
    // zero with each press.
    dragX = dragY = 0;
    lastGripMove = 0;
    leftDown = true;
    leftDownPos = lastLeftPos = currentPos = event.GetPosition();
    const OdPos p = ToLogical(event.GetPosition());
    // The grip under the press decides, not the one under the last motion seen: a motion followed
    // at once by the press may never be delivered.
    GripHover(p);
    // The connect tool always extends the selection, so successive clicks collect the two ends of
    // a line; connectors themselves are excluded as ends. A press on an empty place starts the
    // collection again.
    if (tool == ToolConnect) {
        if (!SelectAt(p, true, OdTagKindConnect))
            canvas.GetSelection().Clear();
    } else {
        // The key's own state as well: the button event may carry the modifiers as they were before.
        SelectAt(p, event.ShiftDown() || wxGetKeyState(WXK_SHIFT), 0);
    }
    // Capture makes sure the release arrives here even when the button goes up outside the window.
    if (!HasCapture())
        CaptureMouse();
    Refresh();
    SetFocus();
}

// Applies one step of a left drag, from the previous mouse position to the present one, both in
// window pixels. Without a grip it stretches the band or moves the selection; with one it resizes.
void OdTags::DragStep(const wxPoint& from, const wxPoint& to)
{
    const OdPos a = ToLogical(from), b = ToLogical(to);
    const OdPos delta = b - a;
    OdTagItemArray& selection = canvas.GetSelection();
    // Measured before the move and joined with the area afterwards, so the old place is erased as
    // well as the new one painted.
    const wxRect before = SelectionDamage();
    if (activeGrip < 0) {
        if (selection.GetCount() == 0) {
            // The rubber band: its old and new outlines.
            RefreshWindowRect(wxRect(leftDownPos, from).Inflate(2));
            RefreshWindowRect(wxRect(leftDownPos, to).Inflate(2));
            return;
        }
        // Once two ends are collected, a small movement before the release must not shift the
        // boxes being connected.
        if (tool == ToolConnect && selection.GetCount() > 1)
            return;
        selection.MoveAll(delta);
        // Absolute steps are summed, so a drag of 7 right and 7 back counts 14 and is still
        // recorded as a movement.
        dragX += OdTruncInt(std::fabs(delta.x));
        dragY += OdTruncInt(std::fabs(delta.y));
    } else {
        // A connector's grip changes that connector alone, while a grip of any other item resizes
        // the whole selection.
        if (gripItem && gripItem->GetKind() == OdTagKindConnect)
            gripItem->ResizeByHandle(activeGrip, delta);
        else
            selection.ResizeByHandle(activeGrip, delta);
        lastGripMove = delta.Length();
    }
    RefreshWindowRect(before.Union(SelectionDamage()));
}

// Finds the first grip within reach, in selection order, and sets the cursor to match. Reach is in
// logical units, so at zoom 0.5 it covers 2.5 pixels on screen. When read-only the loop does not
// run, `activeGrip` stays -1, and no resize can begin.
void OdTags::GripHover(const OdPos& p)
{
    OdTagItemArray& selection = canvas.GetSelection();
    activeGrip = -1;
    gripItem = nullptr;
    for (size_t i = 0; i < selection.GetCount() && activeGrip < 0 && !readOnly; ++i) {
        OdPosArray points;
        std::vector<int> numbers;
        selection[i]->CollectHandles(points, numbers);
        for (size_t k = 0; k < points.GetCount() && k < numbers.size(); ++k) {
            if (OdPos::Distance(*points[k], p) <= GripReach) {
                activeGrip = numbers[k];
                gripItem = selection[i];
                break;
            }
        }
    }
    SetCursor(activeGrip < 0 ? wxCursor(wxCURSOR_ARROW) : wxCursor(GripCursor(activeGrip)));
}

void OdTags::OnMotion(wxMouseEvent& event)
{
    currentPos = event.GetPosition();
    // The flag and the reported button must both hold, so a button pressed elsewhere and moved
    // over the canvas does not count as a drag.
    if (leftDown && event.LeftIsDown()) {
        LeftDragTo(currentPos);
    } else if (rightDown && event.RightIsDown()) {
        RightDragTo(currentPos);
    } else {
        GripHover(ToLogical(currentPos));
    }
}

void OdTags::LeftDragTo(const wxPoint& to)
{
    // Read-only, a drag only draws the rubber band.
    if (!readOnly || canvas.GetSelection().GetCount() == 0)
        DragStep(lastLeftPos, to);
    if (!readOnly)
        canvas.SetModified(true);
    lastLeftPos = to;
}

void OdTags::RightDragTo(const wxPoint& to)
{
    // Both points are converted under the same scroll position, before Pan changes it. That is why
    // the last position is kept as a window pixel and not as a logical point.
    Pan(ToLogical(lastRightPos), ToLogical(to));
    lastRightPos = to;
    Refresh();
}

void OdTags::OnLeftUp(wxMouseEvent& event)
{
    if (HasCapture())
        ReleaseMouse();
    // A release without a press seen here, or after the capture was lost, must not run the tool.
    if (!leftDown)
        return;
    // The last motion may not have been delivered before the release: the drag ends where the
    // button went up.
    if (event.GetPosition() != lastLeftPos)
        LeftDragTo(event.GetPosition());
    leftDown = false;
    currentPos = event.GetPosition();
    LeftUpByTool(ToLogical(leftDownPos), ToLogical(event.GetPosition()));
    Refresh();
}

// wxWidgets expects a window that captures the mouse to handle this event. Clearing the flags
// removes the band and makes a later release do nothing.
void OdTags::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    leftDown = false;
    rightDown = false;
    Refresh();
}

// Finishes a left gesture that went from `q` to `r` in logical units: it selects, creates an item
// or records what the drag changed. Nothing is recorded during the drag itself, so one gesture
// becomes one version however many motions it had.
void OdTags::LeftUpByTool(const OdPos& q, const OdPos& r)
{
    if (readOnly) {
        // Nothing is made or moved; a drag on empty space still selects what its band meets.
        if (activeGrip < 0 && r != q && dragX == 0 && dragY == 0 && canvas.GetSelection().GetCount() == 0)
            canvas.GetItems().SelectIn(OdTagRect::FromCorners(q, r), 0, canvas.GetSelection());
        return;
    }
    OdTagItemArray& selection = canvas.GetSelection();
    OdTagItemArray& items = canvas.GetItems();
    // Both sides must reach 5 units, which keeps a click with a slight movement from creating an
    // item: 40 by 3 makes nothing, 40 by 5 does.
    const bool bigEnough = std::fabs(r.x - q.x) >= 5 && std::fabs(r.y - q.y) >= 5;
    bool created = false;
    switch (tool) {
    case ToolSelect:
        if (r == q)
            break;
        if (activeGrip >= 0) {
            items.RecomputeRect();
            selection.RecomputeRect();
        } else if (dragX == 0 && dragY == 0) {
            selection.Clear();
            items.SelectIn(OdTagRect::FromCorners(q, r), 0, selection);
        }
        break;
    case ToolText:
        if (selection.GetCount() == 0 && bigEnough)
            created = canvas.AddNewItem(new OdTagItemText(&canvas, q, r, canvas.GetVersion() + 1)).Ok();
        break;
    case ToolImage:
        if (selection.GetCount() == 0 && bigEnough)
            created = CreateImage(q, r);
        break;
    case ToolConnect:
        // The last two selected items are joined, the earlier one as the start. Only the end stays
        // selected, so clicking A, B and C gives a line from A to B and then one from B to C.
        if (selection.GetCount() >= 2) {
            OdTagItem* from = selection[selection.GetCount() - 2];
            OdTagItem* to = selection[selection.GetCount() - 1];
            canvas.PruneRedo();
            created = canvas.AddNewItem(new OdTagItemConnect(&canvas, from, to, canvas.GetVersion() + 1)).Ok();
            selection.Clear();
            selection.Add(to);
        }
        break;
    default: break;
    }
    if (created) {
        // The new item may enlarge the area, which shifts the scroll origin, so the view is
        // centred again on the point it showed before.
        RecomputeArea();
        CentreOn(viewCentre);
        canvas.SetModified(true);
    }
    if (activeGrip >= 0 && gripItem && gripItem->GetKind() == OdTagKindConnect) {
        static_cast<OdTagItemConnect*>(gripItem)->AttachFreeEnds(items);
        canvas.SetModified(true);
    }
    // Reached with a movement only after a real move or resize. The snapshots come after
    // AdvanceVersion so that they belong to the new version.
    if ((lastGripMove != 0 || dragX != 0 || dragY != 0) && selection.GetCount() > 0) {
        canvas.PruneRedo();
        canvas.AdvanceVersion();
        selection.RecordSnapshots();
        canvas.SetModified(true);
    }
}

// Takes the picture from the clipboard; `q` and `r` only give the corners of its frame. The file
// name comes from the time of day, so it is checked against both the scratch folder and the live
// images, and a clash or a clipboard without a picture ends in a message and false.
bool OdTags::CreateImage(const OdPos& q, const OdPos& r)
{
    canvas.PruneRedo();
    wxBitmap bitmap;
    if (!GetClipboardBitmap(bitmap) || !bitmap.IsOk()) {
        OdMessageBox(114, wxOK);
        return false;
    }
    const wxString name = OdTagItemImage::MakeFileName(wxDateTime::Now());
    wxString folder;
    bool taken = OdTagCanvas::GetScratchFolder(canvas.GetCanvasIndex(), folder).Ok() &&
                 wxFileExists(folder + "/" + name);
    // A picture made earlier in the same second is written only at the next save: its name is
    // taken too, or one file would hold two pictures.
    OdTagItemArray& items = canvas.GetItems();
    for (size_t i = 0; i < items.GetCount() && !taken; ++i)
        if (auto* image = dynamic_cast<OdTagItemImage*>(items[i]); image && image->IsAlive())
            taken = image->GetFileName() == name;
    if (taken) {
        OdMessageBox(98, wxOK);
        return false;
    }
    return canvas
        .AddNewItem(new OdTagItemImage(&canvas, q, r, canvas.GetVersion() + 1, name, bitmap.ConvertToImage()))
        .Ok();
}

void OdTags::OnLeftDouble(wxMouseEvent& event)
{
    if (tool == ToolConnect || readOnly)
        return;
    OdTagItemArray& selection = canvas.GetSelection();
    selection.Clear();
    // SelectAt returns at once while a grip is active, so the grip is dropped first to get a fresh
    // hit test under the mouse.
    activeGrip = -1;
    gripItem = nullptr;
    SelectAt(ToLogical(event.GetPosition()), false, 0);
    if (selection.GetCount() == 1 && selection[0]->GetKind() == OdTagKindText) {
        StartTextEditing(static_cast<OdTagItemText*>(selection[0]));
        canvas.SetModified(true);
    }
    Refresh();
}

// The press position is kept beyond the click, because the menu commands place a new vertex or
// text box there.
void OdTags::OnRightDown(wxMouseEvent& event)
{
    rightDown = true;
    rightDownPos = lastRightPos = event.GetPosition();
}

void OdTags::OnRightUp(wxMouseEvent& event)
{
    if (!rightDown)
        return;
    rightDown = false;
    // As with the left button, the toolkit may drop the last motion when the release follows it at
    // once: the pan ends where the button went up.
    if (event.GetPosition() != lastRightPos)
        RightDragTo(event.GetPosition());
    // Read-only, nothing the menus do applies.
    if (event.GetPosition() != rightDownPos || readOnly)
        return;
    wxMenu menu;
    BuildContextMenu(menu, rightDownPos);
    if (menu.GetMenuItemCount() > 0)
        menuShower(menu, event.GetPosition());
}

// Fills the menu for the place `at`: new text and paste on empty ground, vertex and reverse on a
// connector, copy and delete on other items. The menu stays empty in no case here.
void OdTags::BuildContextMenu(wxMenu& menu, const wxPoint& at)
{
    EndTextEditing(true);
    OdTagItemArray& selection = canvas.GetSelection();
    OdTagItemArray hit(nullptr);
    OdTagItem* item = canvas.GetItems().SelectIn(OdTagRect::PointRect(ToLogical(at)), 0, hit) ? hit[0] : nullptr;
    // A right click inside a multiple selection keeps it, so copy and delete apply to all of it;
    // on another item, that item becomes the only one selected.
    if (item && !selection.Contains(item)) {
        selection.Clear();
        selection.Add(item);
    }
    activeGrip = -1;
    gripItem = nullptr;
    Refresh();
    if (!item) {
        menu.Append(MenuNewText, OdMsg(301));
        menu.Append(MenuPaste, OdMenuLabel(48));
        menu.Enable(MenuPaste, HasItemCopyOnClipboard());
    } else if (item->GetKind() == OdTagKindConnect) {
        menu.Append(MenuAddVertex, OdMsg(76));
        menu.Append(MenuReverse, OdMsg(77));
    } else {
        menu.Append(MenuCopy, OdMenuLabel(47));
        menu.Append(MenuDelete, OdMsg(300));
    }
}

void OdTags::OnMenu(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case MenuAddVertex: AddVertexAtRightDown(); break;
    case MenuReverse: ReverseSelected(); break;
    case MenuCopy: CopySelection(); break;
    case MenuDelete: DeleteSelection(); break;
    case MenuPaste: PasteItems(); break;
    case MenuNewText: AddTextBoxAt(ToLogical(rightDownPos)); break;
    default: event.Skip(); break;
    }
}

void OdTags::AddTextBoxAt(const OdPos& topLeft)
{
    if (readOnly)
        return;
    EndTextEditing(true);
    // Logical y grows upwards, so the lower corner has the smaller y: a top left of (10, 200)
    // gives a bottom right of (110, 150).
    const OdPos bottomRight = topLeft + OdPos(NewTextBoxWidth, -NewTextBoxHeight);
    auto* box = new OdTagItemText(&canvas, topLeft, bottomRight, canvas.GetVersion() + 1);
    if (!canvas.AddNewItem(box).Ok())
        return;
    RecomputeArea();
    CentreOn(viewCentre);
    OdTagItemArray& selection = canvas.GetSelection();
    selection.Clear();
    selection.Add(box);
    StartTextEditing(box);
    Refresh();
}

void OdTags::AddVertexAtRightDown()
{
    if (readOnly)
        return;
    // Redo steps are pruned and the version advanced before the change, and each changed connector
    // then records itself under that version. ReverseSelected and ApplyColour keep the same order.
    canvas.PruneRedo();
    canvas.AdvanceVersion();
    const OdPos at = ToLogical(rightDownPos);
    OdTagItemArray& selection = canvas.GetSelection();
    for (size_t i = 0; i < selection.GetCount(); ++i)
        if (auto* connector = dynamic_cast<OdTagItemConnect*>(selection[i])) {
            connector->AddVertexAt(at);
            connector->RecordSnapshots();
        }
    canvas.SetModified(true);
    Refresh();
}

void OdTags::ReverseSelected()
{
    if (readOnly)
        return;
    canvas.PruneRedo();
    canvas.AdvanceVersion();
    OdTagItemArray& selection = canvas.GetSelection();
    for (size_t i = 0; i < selection.GetCount(); ++i)
        if (auto* connector = dynamic_cast<OdTagItemConnect*>(selection[i])) {
            connector->Reverse();
            connector->RecordSnapshots();
        }
    canvas.SetModified(true);
    Refresh();
}

void OdTags::OnKeyDown(wxKeyEvent& event)
{
    // Only the canvas's own keys stop here: the rest (Ctrl+Z, Ctrl+C, ...) go on to the menus'
    // accelerators.
    const bool plain = event.GetModifiers() == wxMOD_NONE;
    if (plain && event.GetKeyCode() == WXK_DELETE)
        DeleteSelection();
    else if (plain && event.GetKeyCode() == WXK_ESCAPE)
        EmptySelection();
    else
        event.Skip();
}

// ---------------------------------------------------------------------------------------------------
// Editing commands

void OdTags::EmptySelection()
{
    canvas.GetSelection().Clear();
    activeGrip = -1;
    gripItem = nullptr;
    Refresh();
}

void OdTags::DeleteSelection()
{
    if (readOnly)
        return;
    activeGrip = -1;
    gripItem = nullptr;
    canvas.DeleteSelection();
    Refresh();
}

void OdTags::Undo()
{
    if (readOnly)
        return;
    // Undo can alter or remove the item whose grip was under the mouse, so the grip is forgotten
    // until the next motion finds one.
    activeGrip = -1;
    gripItem = nullptr;
    canvas.Undo();
    Refresh();
}

void OdTags::Redo()
{
    if (readOnly)
        return;
    activeGrip = -1;
    gripItem = nullptr;
    canvas.Redo();
    Refresh();
}

// Copies by way of a file: the selection is saved to a scratch folder and that file is put on the
// clipboard. The name is fixed, so a new copy replaces the previous one. An empty selection or a
// failed save leaves the clipboard alone.
OdRet OdTags::CopySelection()
{
    OdTagItemArray& selection = canvas.GetSelection();
    if (selection.GetCount() == 0)
        return OdRet::Failure();
    wxString folder;
    if (!OdTagCanvas::GetScratchFolder(-1, folder).Ok())
        return OdRet::Failure();
    const wxString path = folder + "/" + ItemCopyName;
    if (!canvas.SaveTagFile(selection, path).Ok())
        return OdRet::Failure();
    wxArrayString files;
    files.Add(path);
    return PutFilesOnClipboard(files, false);
}

// True only for a single file that bears the copy's name and still exists, so other files on the
// clipboard do not enable Paste.
bool OdTags::HasItemCopyOnClipboard()
{
    wxArrayString files;
    bool move = false;
    return GetFilesFromClipboard(files, move).Ok() && files.GetCount() == 1 &&
           wxFileName(files[0]).GetFullName() == ItemCopyName && wxFileExists(files[0]);
}

bool OdTags::PasteItems()
{
    if (readOnly)
        return false;
    wxArrayString files;
    bool move = false;
    // The check keeps its file list to itself, so the clipboard is read a second time to get the
    // path.
    if (!HasItemCopyOnClipboard() || !GetFilesFromClipboard(files, move).Ok())
        return false;
    activeGrip = -1;
    gripItem = nullptr;
    if (!canvas.ImportTagFile(files[0]).Ok())
        return false;
    RecomputeArea();
    CentreOn(viewCentre);
    Refresh();
    return true;
}

void OdTags::ChooseColour(ColourKind kind)
{
    if (readOnly)
        return;
    OdTagItemArray& selection = canvas.GetSelection();
    if (selection.GetCount() == 0)
        return;
    tool = ToolSelect;
    OdTagItem* first = selection[0];
    wxColourData data;
    // The dialog opens on the colour of the first selected item, even when the others differ.
    data.SetColour(kind == ColourLine ? first->GetLineColor()
                                      : kind == ColourBack ? first->GetBackColor() : first->GetTextColor());
    wxColourDialog dialog(this, &data);
    if (dialog.ShowModal() == wxID_OK)
        ApplyColour(kind, dialog.GetColourData().GetColour());
    canvas.SetModified(true);
    Refresh();
}

void OdTags::ApplyColour(ColourKind kind, const wxColour& colour)
{
    if (readOnly)
        return;
    OdTagItemArray& selection = canvas.GetSelection();
    if (selection.GetCount() == 0)
        return;
    canvas.PruneRedo();
    canvas.AdvanceVersion();
    for (size_t i = 0; i < selection.GetCount(); ++i) {
        // Only the chosen kind carries a colour; wxNullColour stands for the two kinds that are
        // not being set.
        selection[i]->SetColors(kind == ColourLine ? colour : wxNullColour, kind == ColourBack ? colour : wxNullColour,
                                kind == ColourText ? colour : wxNullColour);
        selection[i]->RecordSnapshots();
    }
    canvas.SetModified(true);
    Refresh();
}

// ---------------------------------------------------------------------------------------------------
// In-place text editing

void OdTags::StartTextEditing(OdTagItemText* item)
{
    if (readOnly)
        return;
    if (!textEditor)
        return;
    editedItem = item;
    // The editor is placed in pixels of the canvas's parent, so the canvas's own position is
    // added: a box at window pixel (50, 40) in a canvas at (0, 30) is edited at (50, 70).
    const wxPoint at = ToWindow(item->GetRect().GetTopLeft()) + GetPosition();
    const wxSize size(item->GetRect().w + wxSystemSettings::GetMetric(wxSYS_HTHUMB_X, this),
                      item->GetRect().h + wxSystemSettings::GetMetric(wxSYS_VTHUMB_Y, this));
    // The canvas stays enabled: a disabled window swallows the click that ends the editing.
    textEditor->BeginEditing(item->GetText(), wxRect(at, size));
}

// Ends the editing and, if `take` is true, stores the text in the box; otherwise the typed text is
// dropped. Calling it when nothing is being edited does nothing, so the other commands can call it
// freely first.
void OdTags::EndTextEditing(bool take)
{
    if (!editedItem)
        return;
    OdTagItemText* item = editedItem;
    // Cleared before the editor is touched, so a further call made while the editor hides returns
    // at once.
    editedItem = nullptr;
    if (textEditor) {
        const wxString text = textEditor->GetEditedText();
        // Unchanged text creates no version, so opening and closing the editor does not add an
        // undo step.
        if (take && text != item->GetText()) {
            canvas.PruneRedo();
            item->SetText(text);
            canvas.AdvanceVersion();
            item->RecordSnapshots();
            canvas.SetModified(true);
        }
        textEditor->EndEditing();
    }
    Refresh();
}

void OdTags::SetReadOnly(bool r)
{
    // Ended before the flag is set, so text typed so far is kept and no editor stays open over a
    // canvas that takes no edits.
    if (r)
        EndTextEditing(true);
    readOnly = r;
    activeGrip = -1;
    gripItem = nullptr;
    if (r)
        tool = ToolSelect;
    SetCursor(wxCursor(wxCURSOR_ARROW));
}

bool OdTags::HasUncommittedText() const
{
    return editedItem && textEditor && textEditor->GetEditedText() != editedItem->GetText();
}

// ---------------------------------------------------------------------------------------------------
// Open and save

OdRet OdTags::OpenFile(const wxString& path)
{
    return OpenDocument([&] { return canvas.OpenTagFile(path); });
}

OdRet OdTags::OpenArchive(const std::string& archive)
{
    return OpenDocument([&] { return canvas.OpenTagArchive(archive); });
}

// Shared by both ways of opening. References to old items are dropped before `open` replaces them,
// and text still in the editor is discarded because it belongs to the old document.
OdRet OdTags::OpenDocument(const std::function<OdRet()>& open)
{
    EndTextEditing(false);
    activeGrip = -1;
    gripItem = nullptr;
    searchItem = nullptr;
    leftDown = rightDown = false;
    OdRet ret = open();
    // These resets run whether or not the opening succeeded; the result is only handed back at the
    // end.
    tool = ToolSelect;
    canvas.GetSelection().Clear();
    canvas.SetModified(false);
    RecomputeArea();
    OdTagRect bounds = canvas.GetItems().GetBounds(0);
    viewCentre = canvas.GetItems().GetCount() ? bounds.GetCentre() : OdPos();
    CentreOn(viewCentre);
    // The window may not have its final size yet, so the first paint centres once more.
    centrePending = true;
    Refresh();
    return ret;
}

OdRet OdTags::PackDocument(std::string& archive)
{
    // The text being edited goes in as it stands, and editing goes on undisturbed.
    if (!HasUncommittedText())
        return canvas.PackDocument(archive);
    const wxString committed = editedItem->GetText();
    // The box borrows the typed text with no new version or snapshot, and gets its own text back
    // whatever the result, so packing leaves no undo step.
    editedItem->SetText(textEditor->GetEditedText());
    OdRet ret = canvas.PackDocument(archive);
    editedItem->SetText(committed);
    return ret;
}

OdRet OdTags::SaveFile(const wxString& path)
{
    // Unlike PackDocument, saving commits the typed text and closes the editor.
    EndTextEditing(true);
    return canvas.SaveTagFile(canvas.GetItems(), path);
}

// ---------------------------------------------------------------------------------------------------
// Find and replace

std::vector<OdTagItemText*> OdTags::LiveTextBoxes()
{
    std::vector<OdTagItemText*> boxes;
    OdTagItemArray& items = canvas.GetItems();
    for (size_t i = 0; i < items.GetCount(); ++i)
        if (auto* text = dynamic_cast<OdTagItemText*>(items[i]); text && text->IsAlive())
            boxes.push_back(text);
    return boxes;
}

// Starts a search at the first selected text box, or at the first box of the document when none is
// selected. Without text boxes `searchItem` stays null, which StepFind allows for.
void OdTags::BeginFind()
{
    for (OdTagItemText* box : LiveTextBoxes())
        box->ClearMatches();
    searchItem = nullptr;
    OdTagItemArray& selection = canvas.GetSelection();
    for (size_t i = 0; i < selection.GetCount() && !searchItem; ++i)
        if (auto* text = dynamic_cast<OdTagItemText*>(selection[i]); text && text->IsAlive())
            searchItem = text;
    if (!searchItem) {
        std::vector<OdTagItemText*> boxes = LiveTextBoxes();
        if (!boxes.empty())
            searchItem = boxes.front();
    }
}

// Moves to the next or previous match, going on through the other boxes and round the ends of the
// list. Each box is tried at most once per call, beginning with the one searched last; false means
// no match was reached.
bool OdTags::StepFind(const wxString& word, bool down)
{
    std::vector<OdTagItemText*> boxes = LiveTextBoxes();
    if (word.empty() || boxes.empty())
        return false;
    if (word != findWord) {
        // Match lists of another word must not be stepped through.
        for (OdTagItemText* box : boxes)
            box->ClearMatches();
        findWord = word;
    }
    auto at = std::find(boxes.begin(), boxes.end(), searchItem);
    // The box searched last may have been deleted or never set, so the search falls back to the
    // first live one.
    if (at == boxes.end())
        at = boxes.begin();
    const size_t start = static_cast<size_t>(at - boxes.begin());
    size_t index = start;
    for (size_t n = 0; n < boxes.size(); ++n) {
        OdTagItemText* box = boxes[index];
        const OdTagItemText::Match* current = box->CurrentMatch();
        // The pointer difference is the index of the current match: from the third match, index 2,
        // the step is 3 downwards and 1 upwards.
        const int step = current ? static_cast<int>(current - box->GetMatches().data()) + (down ? 1 : -1)
                                 : (down ? -10 : -20);
        if (box->StepMatch(word, step, down)) {
            searchItem = box;
            return true;
        }
        box->ClearMatches();
        // Adding the size before subtracting keeps the unsigned index from going below zero:
        // upwards from box 0 of 3 gives (0 + 3 - 1) % 3 = 2.
        index = down ? (index + 1) % boxes.size() : (index + boxes.size() - 1) % boxes.size();
    }
    searchItem = boxes[start];
    return false;
}

bool OdTags::FindNext(const wxString& word, bool down, bool quiet)
{
    const bool found = StepFind(word, down);
    if (found)
        CentreOn(searchItem->GetCentre());
    else if (!quiet)
        OdMessageBox(115, wxOK);
    Refresh();
    return found;
}

void OdTags::CloseFind()
{
    // One box is enough, because StepFind clears the matches of each box it leaves.
    if (searchItem)
        searchItem->ClearMatches();
    Refresh();
}

bool OdTags::Replace(const wxString& word, const wxString& replacement, bool down)
{
    // Read-only, replacing turns into plain searching.
    if (readOnly)
        return FindNext(word, down);
    canvas.PruneRedo();
    canvas.AdvanceVersion();
    // When there is nothing to replace at the current place, the document is not marked as
    // modified and the call only moves on to the next match.
    if (searchItem && searchItem->IsAlive() && searchItem->ReplaceCurrent(word, replacement, true))
        canvas.SetModified(true);
    return FindNext(word, down);
}

int OdTags::ReplaceAll(const wxString& word, const wxString& replacement, bool)
{
    if (readOnly)
        return 0;
    canvas.PruneRedo();
    canvas.AdvanceVersion();
    int replaced = 0;
    // Every occurrence there was, once: from the last of each box backwards, so the columns of those
    // still to replace stay valid and a replacement holding the word is never searched again.
    for (OdTagItemText* box : LiveTextBoxes()) {
        box->ClearMatches();
        box->FindMatches(word);
        // The counter is signed because it has to pass below zero to end the loop; a box without
        // matches starts at -1 and is skipped. In "aa bb aa" the match at column 6 goes first, so
        // the one at column 0 keeps its place.
        for (int i = static_cast<int>(box->GetMatches().size()) - 1; i >= 0; --i)
            if (box->StepMatch(word, i, true) && box->ReplaceCurrent(word, replacement, false))
                ++replaced;
        box->ClearMatches();
    }
    // Forgetting the word makes the next StepFind treat its word as new and begin with empty match
    // lists.
    findWord.clear();
    if (replaced == 0)
        OdMessageBox(115, wxOK);
    else
        canvas.SetModified(true);
    Refresh();
    return replaced;
}
