#pragma once
#include "tags/OdPos.h"

#include <cstdint>

// An integer rectangle of the tag plane: (x, y) is the top-left corner, the rectangle covers x to x+w
// horizontally and y-h to y vertically (the y axis points up). Arithmetic saturates at the 32-bit range,
// so values read from a file can never overflow.
class OdTagRect {
public:
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;

    OdTagRect() = default;
    OdTagRect(int32_t rx, int32_t ry, int32_t rw, int32_t rh) : x(rx), y(ry), w(rw), h(rh) {}
    OdTagRect(const OdTagRect&) = default;
    OdTagRect& operator=(const OdTagRect&) = default;
    virtual ~OdTagRect() = default;

    bool operator==(const OdTagRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    bool operator!=(const OdTagRect& o) const { return !(*this == o); }

    // Top-left, top-centre, top-right, middle-left, centre, middle-right, bottom-left, bottom-centre,
    // bottom-right: also the grip numbers 0 to 8 of a box item.
    virtual void GetNinePoints(OdPos nine[9]) const;
    virtual OdPos GetTopLeft() const;
    virtual OdPos GetCentre() const;
    virtual OdPos GetTopRight() const;
    virtual OdPos GetBottomLeft() const;

    double Right() const { return static_cast<double>(x) + w; }
    double Bottom() const { return static_cast<double>(y) - h; }
    bool HasPositiveSize() const { return w > 0 && h > 0; }

    static OdTagRect FromCorners(const OdPos& a, const OdPos& b);
    // The 1x1 rectangle used for point hit tests.
    static OdTagRect PointRect(const OdPos& p);
    void Inflate(int32_t dx, int32_t dy);
    void ScaleAboutCentre(double s);
    // A point on the border is outside.
    bool ContainsStrict(const OdPos& p) const;
    OdPos ClampPoint(const OdPos& p) const;
    OdTagRect Union(const OdTagRect& r) const;
    // Where the segment a->b crosses the border, trying top, right, bottom, left; the first hit wins.
    bool EdgeIntersection(const OdPos& a, const OdPos& b, OdPos& hit) const;

    // Moves p from rectangle a to the same relative place in rectangle b. A side of zero length in a
    // maps by translation, so the result stays finite.
    static OdPos MapBetweenRects(const OdPos& p, const OdTagRect& a, const OdTagRect& b);
};
