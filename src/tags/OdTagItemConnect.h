#pragma once
#include "tags/OdPosArray.h"
#include "tags/OdTagItem.h"

// A polyline connector: point 0 touches the start item, the last point the end item, the others are
// vertices. It always has at least two points once made or read.
class OdTagItemConnect : public OdTagItem {
public:
    // For reading.
    explicit OdTagItemConnect(OdTagCanvas* canvas);
    // From the centre of start to the centre of end; both items attach it.
    OdTagItemConnect(OdTagCanvas* canvas, OdTagItem* start, OdTagItem* end, uint32_t version);
    ~OdTagItemConnect() override;

    int GetKind() const override { return OdTagKindConnect; }
    bool WriteXml(wxXmlNode* parent, bool withFiles) override;
    // Fewer than two valid points drop the element.
    OdTagRead ReadXml(const wxXmlNode* element, bool withFiles, const OdPos& offset) override;
    void Draw(wxDC& dc, uint32_t version) override;
    void DrawHandles(wxDC& dc) override;
    // Only queries of at most 3x3 units hit a connector: within 5 units of one of its segments.
    bool HitTest(const OdTagRect& query) override;
    // Moves point (handle - 9); an end attached to a live item stays inside that item.
    void ResizeByHandle(int handle, const OdPos& delta) override;
    void CollectHandles(OdPosArray& list, std::vector<int>& numbers) override;
    // Restores points and colours, and the ends from the identities in the snapshot.
    void RestoreVersion(uint32_t v) override;
    void Offset(const OdPos&) override {}

    // Inserts p's nearest point on the nearest segment as a new vertex.
    void AddVertexAt(const OdPos& p);
    void Reverse();
    // After a grip drag: a free end over a box attaches to the topmost one; vertices left inside the
    // previously attached end items are removed.
    void AttachFreeEnds(OdTagItemArray& container);
    // After item moved or was resized from oldRect to newRect: its end keeps its relative place on
    // it, the vertices follow the union of both end items.
    void FollowItem(OdTagItem* item, const OdTagRect& oldRect, const OdTagRect& newRect);
    // The rectangle becomes the bounding box of the points.
    void UpdateBounds();

    OdTagItem* GetStart() const { return start; }
    OdTagItem* GetEnd() const { return end; }
    const OdPosArray& GetPoints() const { return points; }
    OdPosArray& GetPoints() { return points; }
    // The StartID/EndID read from a file, until LinkConnectors resolves them.
    bool IsLinkPending() const { return linkPending; }
    uint32_t GetPendingStartId() const { return pendingStart; }
    uint32_t GetPendingEndId() const { return pendingEnd; }
    // Sets the ends found by linking; each found item attaches the connector.
    void Link(OdTagItem* startItem, OdTagItem* endItem);

private:
    friend class OdTagItem;
    // Bookkeeping of the items whose connector lists hold this connector, so that destroying either
    // side never leaves the other with a dangling reference (an undo can take an end away while the
    // item still lists the connector).
    void NoteListedBy(OdTagItem* item);
    void ForgetItem(OdTagItem* item);
    void SetEnds(OdTagItem* startItem, OdTagItem* endItem);

    OdTagItem* start = nullptr;
    OdTagItem* end = nullptr;
    OdPosArray points;
    bool linkPending = false;
    uint32_t pendingStart = 0;
    uint32_t pendingEnd = 0;
    std::vector<OdTagItem*> listedBy;
};
