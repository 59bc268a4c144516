/*
 * Plane geometry for points and segments, plus a clamped conversion to 32-bit integers. A crossing
 * is first computed for the endless lines and then accepted only when OnSegmentBetween finds it on
 * both segments.
 */
#include "tags/OdPos.h"

#include <cmath>
#include <limits>

int32_t OdTruncInt(double v)
{
    if (std::isnan(v))
        return 0;
    // Both limits are tested before the cast, since converting a double outside the target range
    // is undefined behaviour.
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

double OdPos::Length() const { return std::hypot(x, y); }

double OdPos::Distance(const OdPos& a, const OdPos& b) { return (a - b).Length(); }

bool OdPos::OnSegmentBetween(const OdPos& p, const OdPos& a, const OdPos& b)
{
    if (Distance(a, p) < Tolerance || Distance(b, p) < Tolerance)
        return true;
    OdPos u = a - p, v = b - p;
    // The angle at p between the directions to a and b: for p (1,0) between (0,0) and (2,0) the
    // cross product is 0 and the dot product -1, which gives pi.
    double angle = std::atan2(std::fabs(u.x * v.y - u.y * v.x), u.x * v.x + u.y * v.y);
    return std::fabs(angle - M_PI) < Tolerance;
}

bool OdPos::SegmentIntersection(const OdPos& a, const OdPos& b, const OdPos& c, const OdPos& d, OdPos& hit)
{
    OdPos r = b - a, s = d - c;
    double det = r.x * s.y - r.y * s.x;
    if (std::fabs(det) < Tolerance)
        return false;
    OdPos ac = c - a;
    double t = (ac.x * s.y - ac.y * s.x) / det;
    OdPos p(a.x + r.x * t, a.y + r.y * t);
    if (!OnSegmentBetween(p, a, b) || !OnSegmentBetween(p, c, d))
        return false;
    hit = p;
    return true;
}

bool OdPos::NearestPointOnSegment(const OdPos& p, const OdPos& a, const OdPos& b, OdPos& nearest)
{
    double len = Distance(a, b);
    if (!(len > 0) || !std::isfinite(len))
        return false;
    // With a (0,0), b (10,0) and p (3,4), t is (25 - 65 + 100) / 20 = 3.
    double da = Distance(p, a), db = Distance(p, b);
    // Distance of the foot of the perpendicular from a, along a->b, from the three side lengths.
    double t = (da * da - db * db + len * len) / (2 * len);
    if (t < 0 || t > len) {
        // The foot lies outside the segment: the nearer end stands in for it.
        nearest = da <= db ? a : b;
        return true;
    }
    nearest = OdPos(a.x + (b.x - a.x) * t / len, a.y + (b.y - a.y) * t / len);
    return true;
}
