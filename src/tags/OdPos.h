#pragma once
#include <cstdint>

// A point of the tag plane in logical units; the y axis points up.
class OdPos {
public:
    double x = 0;
    double y = 0;

    OdPos() = default;
    OdPos(double px, double py) : x(px), y(py) {}
    OdPos(const OdPos&) = default;
    OdPos& operator=(const OdPos&) = default;
    virtual ~OdPos() = default;

    OdPos operator+(const OdPos& o) const { return OdPos(x + o.x, y + o.y); }
    OdPos operator-(const OdPos& o) const { return OdPos(x - o.x, y - o.y); }
    bool operator==(const OdPos& o) const { return x == o.x && y == o.y; }
    bool operator!=(const OdPos& o) const { return !(*this == o); }
    double Length() const;

    // Tolerance of every point comparison on the plane.
    static constexpr double Tolerance = 0.001;

    static double Distance(const OdPos& a, const OdPos& b);
    // True when p lies on the segment a-b: at an end, or seen from p the two ends lie in opposite
    // directions.
    static bool OnSegmentBetween(const OdPos& p, const OdPos& a, const OdPos& b);
    // Crossing point of the segments a-b and c-d; false for parallel lines or a crossing outside either.
    static bool SegmentIntersection(const OdPos& a, const OdPos& b, const OdPos& c, const OdPos& d,
                                    OdPos& hit);
    // The point of the segment a-b nearest to p; false for a segment of zero length.
    static bool NearestPointOnSegment(const OdPos& p, const OdPos& a, const OdPos& b, OdPos& nearest);
};

// Truncates toward zero into the 32-bit range; NaN gives 0. Geometry never overflows through it.
int32_t OdTruncInt(double v);
