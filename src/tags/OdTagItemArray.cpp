/*
 * Keeps an ordered list of item pointers and runs whole-list work over it: XML, drawing, hit
 * testing, moving and history. Index order is stacking order, so drawing goes up from index 0
 * while selection comes down from the end. Many passes treat connectors apart from boxes, because
 * a connector and the items it joins refer to each other. A read takes two steps: ReadChildren
 * builds the items, then LinkConnectors turns stored end IDs into pointers. Remove and Clear leave
 * items alive, while DeleteAll, PruneFrom and LinkConnectors can destroy them.
 */
#include "tags/OdTagItemArray.h"

#include "tags/OdTagCanvas.h"
#include "tags/OdTagItemConnect.h"
#include "tags/OdTagItemImage.h"
#include "tags/OdTagItemText.h"

#include <wx/dc.h>
#include <wx/xml/xml.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>

OdTagItemArray::OdTagItemArray(OdTagCanvas* c) : OdTagItem(c) { rect = OdTagRect(-1, -1, 0, 0); }

OdTagItemArray::~OdTagItemArray() = default;

OdRet OdTagItemArray::Add(OdTagItem* item)
{
    if (!item)
        return OdRet::Failure();
    // The first item replaces the placeholder rectangle instead of joining it, since a union with
    // (-1, -1, 0, 0) would stretch the result to that corner.
    rect = items.GetCount() == 0 ? item->GetRect() : rect.Union(item->GetRect());
    items.Add(item);
    return OdRet::Success();
}

OdRet OdTagItemArray::Remove(OdTagItem* item)
{
    long at = items.Find(item);
    if (at < 0)
        return OdRet::Failure();
    // The rectangle is not reduced here, so it can be larger than the remaining items need until
    // RecomputeRect runs.
    items.EraseAt(static_cast<size_t>(at));
    return OdRet::Success();
}

void OdTagItemArray::Clear()
{
    items.Clear();
    rect = OdTagRect(-1, -1, 0, 0);
}

void OdTagItemArray::DeleteAll()
{
    // A connector's destructor reaches into the connector lists of its items, so those items must
    // still exist during the first pass. Boxes are set aside in their own vector because items
    // holds dangling connector pointers from then on and must not be read again before Clear.
    std::vector<OdTagItem*> boxes;
    for (size_t i = 0; i < items.GetCount(); ++i) {
        if (items[i]->GetKind() == OdTagKindConnect)
            delete items[i];
        else
            boxes.push_back(items[i]);
    }
    for (OdTagItem* item : boxes)
        delete item;
    Clear();
}

void OdTagItemArray::RecomputeRect()
{
    rect = OdTagRect(-1, -1, 0, 0);
    for (size_t i = 0; i < items.GetCount(); ++i)
        rect = i == 0 ? items[i]->GetRect() : rect.Union(items[i]->GetRect());
}

OdTagRect OdTagItemArray::GetBounds(int excludedKind) const
{
    OdTagRect bounds(-1, -1, 0, 0);
    bool first = true;
    for (size_t i = 0; i < items.GetCount(); ++i) {
        OdTagItem* item = items[i];
        // An equality test, so excludedKind is a single kind here and not a mask as in SelectIn; 0
        // excludes nothing.
        if (item->GetKind() == excludedKind)
            continue;
        bounds = first ? item->GetRect() : bounds.Union(item->GetRect());
        first = false;
    }
    return bounds;
}

// ---------------------------------------------------------------------------------------------------
// XML

bool OdTagItemArray::WriteXml(wxXmlNode* parent, bool withFiles)
{
    // Each item writes into an empty holder and its element is moved behind the last one, so a
    // document of many items is built in linear time.
    wxXmlNode holder(wxXML_ELEMENT_NODE, "Holder");
    wxXmlNode* last = parent->GetChildren();
    while (last && last->GetNext())
        last = last->GetNext();
    bool ok = true;
    for (size_t i = 0; i < items.GetCount() && ok; ++i) {
        ok = items[i]->WriteXml(&holder, withFiles);
        // An item that is not alive leaves the holder empty and the loop does not run. A child
        // must leave the holder before it joins parent, as the holder deletes the children it
        // still has when it goes out of scope.
        while (wxXmlNode* child = holder.GetChildren()) {
            holder.RemoveChild(child);
            if (last)
                parent->InsertChildAfter(child, last);
            else
                parent->AddChild(child);
            last = child;
        }
    }
    // On failure parent may already hold the elements of earlier items, and the container's own
    // Base is not written.
    if (!ok)
        return false;
    return OdTagItem::WriteXml(parent, withFiles);
}

OdRet OdTagItemArray::ReadChildren(const wxXmlNode* root, bool withFiles, uint32_t version, const OdPos& offset)
{
    // New items stay in unique_ptrs until the whole root has been read. A refused element
    // therefore destroys the ones made so far and leaves the container as it was.
    std::vector<std::unique_ptr<OdTagItem>> read;
    for (const wxXmlNode* n = root ? root->GetChildren() : nullptr; n; n = n->GetNext()) {
        if (n->GetType() != wxXML_ELEMENT_NODE)
            continue;
        std::unique_ptr<OdTagItem> item;
        const wxString& name = n->GetName();
        if (name == "Text")
            item = std::make_unique<OdTagItemText>(canvas);
        else if (name == "Image")
            item = std::make_unique<OdTagItemImage>(canvas);
        else if (name == "Connect")
            item = std::make_unique<OdTagItemConnect>(canvas);
        else
            continue;
        OdTagRead r = item->ReadXml(n, withFiles, offset);
        if (r == OdTagRead::Refused)
            return OdRet::Failure();
        if (r == OdTagRead::Dropped)
            continue;
        if (version != 0)
            item->SetAliveFrom(version);
        read.push_back(std::move(item));
    }
    for (auto& item : read)
        Add(item.release());
    return OdRet::Success();
}

void OdTagItemArray::ResetId()
{
    OdTagItem::ResetId();
    for (size_t i = 0; i < items.GetCount(); ++i)
        items[i]->ResetId();
}

void OdTagItemArray::LinkConnectors()
{
    // emplace keeps the first entry for a key, so of two boxes with the same ID the one with the
    // lower index wins. The loop below deletes connectors only, which keeps the pointers in this
    // map valid.
    std::unordered_map<uint32_t, OdTagItem*> byId;
    for (size_t i = 0; i < items.GetCount(); ++i)
        if (items[i]->GetKind() != OdTagKindConnect)
            byId.emplace(items[i]->GetId(), items[i]);
    auto find = [&](uint32_t ident) -> OdTagItem* {
        if (ident == 0)
            return nullptr;  // written for a missing end
        auto it = byId.find(ident);
        return it == byId.end() ? nullptr : it->second;
    };
    // Runs backwards so that erasing index i shifts only entries already visited.
    for (size_t i = items.GetCount(); i-- > 0;) {
        if (items[i]->GetKind() != OdTagKindConnect)
            continue;
        auto* c = static_cast<OdTagItemConnect*>(items[i]);
        // Connectors linked earlier are passed over, so the call can follow a read into a
        // container that already had items.
        if (!c->IsLinkPending())
            continue;
        OdTagItem* s = find(c->GetPendingStartId());
        OdTagItem* e = find(c->GetPendingEndId());
        if (!s && !e) {
            items.EraseAt(i);
            delete c;
            continue;
        }
        // One of the two may be null here; the connector then keeps a free end.
        c->Link(s, e);
    }
}

// ---------------------------------------------------------------------------------------------------
// Drawing and geometry

void OdTagItemArray::Draw(wxDC& dc, uint32_t version)
{
    for (size_t i = 0; i < items.GetCount(); ++i)
        if (items[i]->GetKind() == OdTagKindConnect)
            items[i]->Draw(dc, version);
    for (size_t i = 0; i < items.GetCount(); ++i)
        if (items[i]->GetKind() != OdTagKindConnect)
            items[i]->Draw(dc, version);
}

void OdTagItemArray::DrawAllHandles(wxDC& dc)
{
    for (size_t i = 0; i < items.GetCount(); ++i)
        items[i]->DrawHandles(dc);
}

void OdTagItemArray::DrawSelectionFrame(wxPenStyle penStyle, const wxColour& colour, wxDC& dc)
{
    if (items.GetCount() == 0)
        return;
    // Connectors do not widen the frame, and a selection made of connectors alone gets no frame
    // because its bounds have no size.
    OdTagRect bounds = GetBounds(OdTagKindConnect);
    if (!bounds.HasPositiveSize())
        return;
    wxRect r = ToPixels(bounds);
    // Adds 10 pixels on each side, so an area of 100x40 gets a frame of 120x60.
    r.Inflate(10);
    dc.SetPen(wxPen(colour, 1, penStyle));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRoundedRectangle(r, 5);
}

bool OdTagItemArray::HitTest(const OdTagRect& query)
{
    for (size_t i = 0; i < items.GetCount(); ++i)
        if (items[i]->GetKind() != OdTagKindConnect && items[i]->HitTest(query))
            return true;
    return false;
}

// excludedMask combines kind codes: 12 leaves out connectors (4) and images (8). Both loops run
// from the end of the list, so what is drawn last within its group is found first.
bool OdTagItemArray::SelectIn(const OdTagRect& query, int excludedMask, OdTagItemArray& target)
{
    const bool point = query.w <= 1 && query.h < 2;
    bool found = false;
    bool bottomHit = false;
    for (size_t i = items.GetCount(); i-- > 0;) {
        OdTagItem* item = items[i];
        if (item->GetKind() == OdTagKindConnect)
            continue;
        bottomHit = !(item->GetKind() & excludedMask) && item->HitTest(query);
        if (bottomHit) {
            target.Add(item);
            found = true;
            if (point)
                return true;
        }
    }
    if (bottomHit)
        return found;
    for (size_t i = items.GetCount(); i-- > 0;) {
        OdTagItem* item = items[i];
        if (item->GetKind() != OdTagKindConnect || (item->GetKind() & excludedMask) || !item->HitTest(query))
            continue;
        target.Add(item);
        found = true;
        if (point)
            return true;
    }
    return found;
}

bool OdTagItemArray::SelectAt(const OdPos& p, int excludedMask, OdTagItemArray& target)
{
    return SelectIn(OdTagRect::PointRect(p), excludedMask, target);
}

void OdTagItemArray::ResizeByHandle(int handle, const OdPos& delta)
{
    for (size_t i = 0; i < items.GetCount(); ++i)
        if (items[i]->GetKind() != OdTagKindConnect)
            items[i]->ResizeByHandle(handle, delta);
}

// Goes through Offset rather than MoveBy, since a connector already follows the items it joins and
// would otherwise be shifted a second time.
void OdTagItemArray::MoveAll(const OdPos& delta)
{
    for (size_t i = 0; i < items.GetCount(); ++i)
        items[i]->Offset(delta);
}

void OdTagItemArray::AppendAllHandlePoints(OdPosArray nine[9], std::vector<int>& numbers)
{
    for (size_t i = 0; i < items.GetCount(); ++i)
        items[i]->AppendHandlePoints(nine, numbers);
}

void OdTagItemArray::CollectAllHandles(OdPosArray& list, std::vector<int>& numbers)
{
    for (size_t i = 0; i < items.GetCount(); ++i)
        items[i]->CollectHandles(list, numbers);
}

// ---------------------------------------------------------------------------------------------------
// History

bool OdTagItemArray::RecordSnapshots()
{
    // Borrows the connectors that the recorded items report, so that a moved box and the lines
    // hanging on it get snapshots for the same version.
    OdTagItemArray attached(nullptr);
    for (size_t i = 0; i < items.GetCount(); ++i)
        if (!items[i]->RecordSnapshot(&attached))
            return false;
    std::unordered_set<const OdTagItem*> own(items.GetCount());
    for (size_t i = 0; i < items.GetCount(); ++i)
        own.insert(items[i]);
    std::unordered_set<const OdTagItem*> done;
    for (size_t i = 0; i < attached.GetCount(); ++i) {
        OdTagItem* c = attached[i];
        // A connector in the container was handled by the first loop, and one that joins two
        // recorded boxes is reported by both. The two sets make sure neither is recorded again
        // here.
        if (own.count(c) || !done.insert(c).second)
            continue;
        if (!c->RecordSnapshots())
            return false;
    }
    attached.Clear();
    return true;
}

void OdTagItemArray::RestoreVersion(uint32_t v)
{
    for (size_t i = 0; i < items.GetCount(); ++i)
        items[i]->RestoreVersion(v);
}

void OdTagItemArray::PruneFrom(uint32_t v)
{
    // Connectors go first so that the items they attach to are still there while they detach.
    for (int pass = 0; pass < 2; ++pass) {
        // Backwards again, because EraseAt moves the later entries down.
        for (size_t i = items.GetCount(); i-- > 0;) {
            OdTagItem* item = items[i];
            if ((item->GetKind() == OdTagKindConnect) != (pass == 0))
                continue;
            // An item whose life ended before v matches neither branch and keeps its history, so
            // undo can still bring it back.
            if (item->IsCreatedFrom(v)) {
                items.EraseAt(i);
                delete item;
            } else if (item->IsAliveAt(v)) {
                item->DropSnapshotsFrom(v);
                item->ReopenLastSnapshot();
            }
        }
    }
}

// The current version itself is kept: at version 7, what began at version 8 or later goes.
void OdTagItemArray::PruneRedo() { PruneFrom(CurrentVersion() + 1); }
