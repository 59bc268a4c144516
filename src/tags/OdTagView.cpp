/*
 * Converts between logical coordinates, with y up, and pixels of the scrollable area, with y down.
 * ComputeArea fixes the area and where logical (0, 0) lies in it, SetZoom rescales that origin,
 * and the conversions use the origin and zoom current at the time.
 */
#include "tags/OdTagView.h"

#include <algorithm>
#include <cmath>

OdTagRect OdTagView::BaseFromWorkArea(const wxRect& workArea)
{
    // Centres the base on the work area's position: 0, 0, 1920, 1080 gives x -960, y 540.
    return OdTagRect(workArea.x - workArea.width / 2, workArea.y + workArea.height / 2, workArea.width,
                     workArea.height);
}

void OdTagView::SetZoom(double z)
{
    // Zero, negative, infinite and NaN values fall back to 1, since ToLogical divides by the zoom.
    zoom = z > 0 && std::isfinite(z) ? z : 1.0;
    origin = OdPos(scrollOrigin.x * zoom, scrollOrigin.y * zoom);
}

void OdTagView::ComputeArea(const OdTagRect& itemsRect, bool hasItems)
{
    OdTagRect r = base;
    // Half a base on each side doubles it: 1920 wide becomes 3840.
    r.Inflate(base.w / 2, base.h / 2);
    if (hasItems) {
        OdTagRect grown = itemsRect;
        grown.ScaleAboutCentre(4.0);
        r = r.Union(grown);
    }
    area = r;
    scrollOrigin = OdPos(-static_cast<double>(r.x), r.y);
    origin = OdPos(scrollOrigin.x * zoom, scrollOrigin.y * zoom);
}

wxSize OdTagView::GetVirtualSize() const
{
    return wxSize(OdTruncInt(area.w * zoom), OdTruncInt(area.h * zoom));
}

wxPoint OdTagView::ToAreaPixel(const OdPos& p) const
{
    const double px = OdTruncInt(OdTruncInt(p.x) * zoom) + origin.x;
    // Subtracting flips the y axis. With zoom 1.5 and origin.y 1620, y = 10 lands on 1605.
    const double py = origin.y - OdTruncInt(zoom * OdTruncInt(p.y));
    return wxPoint(OdTruncInt(px), OdTruncInt(py));
}

OdPos OdTagView::ToLogical(const wxPoint& areaPixel) const
{
    const double x = OdTruncInt(OdTruncInt(areaPixel.x - origin.x) / zoom);
    const double y = OdTruncInt(-OdTruncInt(areaPixel.y - origin.y) / zoom);
    return OdPos(x, y);
}

OdTagRect OdTagView::ToLogicalRect(const wxRect& areaPixels, int margin) const
{
    OdPos a = ToLogical(areaPixels.GetTopLeft());
    // GetRight and GetBottom name the last pixel inside, so 1 is added to reach the outer edge.
    OdPos b = ToLogical(wxPoint(areaPixels.GetRight() + 1, areaPixels.GetBottom() + 1));
    OdTagRect r = OdTagRect::FromCorners(a, b);
    // Truncation towards zero may lose up to a unit on either side.
    r.Inflate(margin + 1, margin + 1);
    return r;
}

wxRect OdTagView::ToAreaRect(const OdTagRect& r, int margin) const
{
    OdTagRect wide = r;
    // The margin is in logical units and therefore grows with the zoom, unlike the single pixel
    // added below.
    wide.Inflate(margin, margin);
    wxPoint tl = ToAreaPixel(wide.GetTopLeft());
    wxPoint br = ToAreaPixel(OdPos(wide.Right(), wide.Bottom()));
    return wxRect(wxPoint(std::min(tl.x, br.x) - 1, std::min(tl.y, br.y) - 1),
                  wxPoint(std::max(tl.x, br.x) + 1, std::max(tl.y, br.y) + 1));
}

bool OdTagRectsMeet(const OdTagRect& a, const OdTagRect& b)
{
    // Touching edges count as meeting.
    return a.x <= b.Right() && b.x <= a.Right() && a.Bottom() <= b.y && b.Bottom() <= a.y;
}
