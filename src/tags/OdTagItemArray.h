#pragma once
#include "tags/OdTagItem.h"
#include "util/OdPtrArray.h"
#include "util/OdRet.h"

#include <wx/pen.h>

// A list of items that is itself an item: the canvas's list of all items (which owns them: the canvas
// calls DeleteAll), the selection, an item's attached connectors and temporary results (these do not
// own). Its rectangle is the union of the rectangles its items had when they were added.
class OdTagItemArray : public OdTagItem {
public:
    explicit OdTagItemArray(OdTagCanvas* canvas = nullptr);
    ~OdTagItemArray() override;

    int GetKind() const override { return OdTagKindArray; }
    // Writes every item alive at the current version, then the container's own Base.
    bool WriteXml(wxXmlNode* parent, bool withFiles) override;
    void ResetId() override;
    // Connectors first, then the other items, so boxes cover lines.
    void Draw(wxDC& dc, uint32_t version) override;
    // True when one of the non-connector items is hit.
    bool HitTest(const OdTagRect& query) override;
    // Resizes every box by the same grip.
    void ResizeByHandle(int handle, const OdPos& delta) override;
    // Records every item, then the connectors attached to them that are not in the container.
    bool RecordSnapshots() override;
    void RestoreVersion(uint32_t v) override;

    // Reads the item elements of a root into new items added at the end: Text, Image and Connect;
    // anything else is skipped, connectors with fewer than two points are dropped. A version other
    // than 0 becomes the new items' alive-from version. On a refused element nothing is added.
    OdRet ReadChildren(const wxXmlNode* root, bool withFiles, uint32_t version, const OdPos& offset);
    void DrawAllHandles(wxDC& dc);
    void DrawSelectionFrame(wxPenStyle penStyle, const wxColour& colour, wxDC& dc);
    void MoveAll(const OdPos& delta);
    void AppendAllHandlePoints(OdPosArray nine[9], std::vector<int>& numbers);
    void CollectAllHandles(OdPosArray& list, std::vector<int>& numbers);

    size_t GetCount() const { return items.GetCount(); }
    OdTagItem* Get(size_t index) const { return items.Get(index); }
    OdTagItem* operator[](size_t index) const { return items.Get(index); }
    long Find(const OdTagItem* item) const { return items.Find(item); }
    bool Contains(const OdTagItem* item) const { return items.Find(item) >= 0; }

    OdRet Add(OdTagItem* item);
    // Removes one occurrence.
    OdRet Remove(OdTagItem* item);
    // Empties without deleting.
    void Clear();
    // Destroys all connectors, then the other items, then empties.
    void DeleteAll();
    // The rectangle becomes the union of the items' present rectangles, keeping their order.
    void RecomputeRect();
    // Union of the rectangles of the items whose kind is not excludedKind; (-1, -1, 0, 0) when none.
    OdTagRect GetBounds(int excludedKind) const;
    // Adds the items meeting rect to target, topmost first, boxes before connectors. A point query
    // (width <= 1, height < 2) stops at the first hit and tells whether one was found.
    bool SelectIn(const OdTagRect& query, int excludedMask, OdTagItemArray& target);
    bool SelectAt(const OdPos& p, int excludedMask, OdTagItemArray& target);
    // After a read: turns the connectors' StartID/EndID into items of this container (the first
    // non-connector with that ID), attaching them; a connector with neither end found is destroyed.
    void LinkConnectors();
    // Destroys the items created at or after v and cuts the history of the others back to before v.
    void PruneFrom(uint32_t v);
    void PruneRedo();

private:
    class ItemList : public OdPtrArray {
    public:
        OdTagItem* Get(size_t index) const { return static_cast<OdTagItem*>(OdPtrArray::Get(index)); }
        OdTagItem* operator[](size_t index) const { return Get(index); }
    };
    ItemList items;
};
