/*
 * Does the geometry of integer rectangles whose y axis points up, so the top edge is the larger y
 * and the bottom is y - h. Intermediate values are computed as doubles and go through OdTruncInt
 * only when stored, which keeps sums and differences from overflowing 32 bits on the way.
 */
#include "tags/OdTagRect.h"

#include <algorithm>
#include <cmath>

void OdTagRect::GetNinePoints(OdPos nine[9]) const
{
    const double left = x, top = y, right = Right(), bottom = Bottom();
    // Centres are not rounded: a width of 5 from x = 0 puts the centre at 2.5.
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    nine[0] = OdPos(left, top);
    nine[1] = OdPos(cx, top);
    nine[2] = OdPos(right, top);
    nine[3] = OdPos(left, cy);
    nine[4] = OdPos(cx, cy);
    nine[5] = OdPos(right, cy);
    nine[6] = OdPos(left, bottom);
    nine[7] = OdPos(cx, bottom);
    nine[8] = OdPos(right, bottom);
}

OdPos OdTagRect::GetTopLeft() const { return OdPos(x, y); }
OdPos OdTagRect::GetCentre() const { return OdPos((x + Right()) / 2, (y + Bottom()) / 2); }
OdPos OdTagRect::GetTopRight() const { return OdPos(Right(), y); }
OdPos OdTagRect::GetBottomLeft() const { return OdPos(x, Bottom()); }

OdTagRect OdTagRect::FromCorners(const OdPos& a, const OdPos& b)
{
    // Corners may come in any order. Position and size are truncated separately: (1.9, 5.5) and
    // (4, 2) give x 1, y 5, w 2, h 3.
    return OdTagRect(OdTruncInt(std::min(a.x, b.x)), OdTruncInt(std::max(a.y, b.y)),
                     OdTruncInt(std::fabs(a.x - b.x)), OdTruncInt(std::fabs(a.y - b.y)));
}

OdTagRect OdTagRect::PointRect(const OdPos& p) { return FromCorners(p, p + OdPos(1, 1)); }

void OdTagRect::Inflate(int32_t dx, int32_t dy)
{
    x = OdTruncInt(static_cast<double>(x) - dx);
    // The top moves up, hence the plus; the size grows by twice the amount to cover both sides.
    // Negative amounts shrink, and nothing stops the size from going below zero.
    y = OdTruncInt(static_cast<double>(y) + dy);
    w = OdTruncInt(static_cast<double>(w) + 2.0 * dx);
    h = OdTruncInt(static_cast<double>(h) + 2.0 * dy);
}

void OdTagRect::ScaleAboutCentre(double s)
{
    int32_t nw = OdTruncInt(w * s), nh = OdTruncInt(h * s);
    // Half of the growth goes to each side: x = 0, w = 10 scaled by 4 becomes x = -15, w = 40,
    // with the centre still at 5.
    x = OdTruncInt(x - (static_cast<double>(nw) - w) / 2);
    y = OdTruncInt(y + (static_cast<double>(nh) - h) / 2);
    w = nw;
    h = nh;
}

bool OdTagRect::ContainsStrict(const OdPos& p) const
{
    return x < p.x && p.x < Right() && Bottom() < p.y && p.y < y;
}

OdPos OdTagRect::ClampPoint(const OdPos& p) const
{
    return OdPos(std::min(std::max(p.x, static_cast<double>(x)), Right()),
                 std::min(std::max(p.y, Bottom()), static_cast<double>(y)));
}

OdTagRect OdTagRect::Union(const OdTagRect& r) const
{
    // An empty rectangle is not ignored: uniting with a default one draws the origin into the
    // result.
    double right = std::max(Right(), r.Right()), top = std::max<double>(y, r.y);
    double left = std::min<double>(x, r.x), bottom = std::min(Bottom(), r.Bottom());
    return OdTagRect(OdTruncInt(left), OdTruncInt(top), OdTruncInt(right - left), OdTruncInt(top - bottom));
}

bool OdTagRect::EdgeIntersection(const OdPos& a, const OdPos& b, OdPos& hit) const
{
    OdPos nine[9];
    GetNinePoints(nine);
    const OdPos& tl = nine[0];
    const OdPos& tr = nine[2];
    const OdPos& bl = nine[6];
    const OdPos& br = nine[8];
    return OdPos::SegmentIntersection(a, b, tl, tr, hit) || OdPos::SegmentIntersection(a, b, tr, br, hit)
           || OdPos::SegmentIntersection(a, b, br, bl, hit) || OdPos::SegmentIntersection(a, b, bl, tl, hit);
}

OdPos OdTagRect::MapBetweenRects(const OdPos& p, const OdTagRect& a, const OdTagRect& b)
{
    OdPos ca = a.GetCentre(), cb = b.GetCentre();
    OdPos d = p - ca;
    // Offsets are scaled from centre to centre. From x 0 to 10 onto x 20 to 40, the point 10 lies
    // 5 right of the centre 5, is doubled to 10, and lands on 40, again the right edge.
    double sx = a.w != 0 ? static_cast<double>(b.w) / a.w : 1.0;
    double sy = a.h != 0 ? static_cast<double>(b.h) / a.h : 1.0;
    return OdPos(cb.x + d.x * sx, cb.y + d.y * sy);
}
