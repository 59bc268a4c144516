#pragma once
#include "tags/OdPos.h"
#include "tags/OdTagRect.h"

#include <wx/gdicmn.h>

// Where the tag plane lands in a scrolled window: the scroll area (a rectangle of the plane, y up), the
// zoom, and the mapping between logical units and pixels of the scroll area. No window here: the canvas
// window adds its scroll position, tests check the arithmetic directly.
class OdTagView {
public:
    // base: the minimum scroll area, centred on the logical origin for a work area at (0, 0).
    static OdTagRect BaseFromWorkArea(const wxRect& workArea);

    void SetBase(const OdTagRect& r) { base = r; }
    const OdTagRect& GetBase() const { return base; }
    double GetZoom() const { return zoom; }
    void SetZoom(double z);

    // The base inflated by half its size on each side, united with the items' rectangle scaled by 4
    // about its centre when there are items. Sets the scroll origin and the pixel origin.
    void ComputeArea(const OdTagRect& itemsRect, bool hasItems);
    const OdTagRect& GetArea() const { return area; }
    // (-left, top) of the area: the pixel of logical (0, 0) at zoom 1.
    const OdPos& GetScrollOrigin() const { return scrollOrigin; }
    // The scroll origin times the zoom.
    const OdPos& GetOrigin() const { return origin; }
    // The size of the scrolled area in pixels at the zoom.
    wxSize GetVirtualSize() const;

    wxPoint ToAreaPixel(const OdPos& p) const;
    // Whole logical units.
    OdPos ToLogical(const wxPoint& areaPixel) const;
    // The logical rectangle that covers a rectangle of area pixels, widened by `margin` units.
    OdTagRect ToLogicalRect(const wxRect& areaPixels, int margin) const;
    // The area pixels of a logical rectangle, widened by `margin` units.
    wxRect ToAreaRect(const OdTagRect& r, int margin) const;

private:
    OdTagRect base{-640, 512, 1280, 1024};
    OdTagRect area;
    OdPos scrollOrigin;
    OdPos origin;
    double zoom = 1.0;
};

// Two rectangles of the plane share at least one point (their borders included).
bool OdTagRectsMeet(const OdTagRect& a, const OdTagRect& b);
