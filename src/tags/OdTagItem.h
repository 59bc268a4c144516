#pragma once
#include "tags/OdPos.h"
#include "tags/OdTagRect.h"
#include "tags/OdXmlNode.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

class OdTagCanvas;
class OdTagItemArray;
class OdPosArray;
class wxDC;
class wxXmlNode;

// Kind codes, also bit masks for excluding kinds from a search.
enum OdTagKind : int {
    OdTagKindText = 1,
    OdTagKindArray = 2,
    OdTagKindConnect = 4,
    OdTagKindImage = 8,
};

// What reading an item element gave: the item, nothing usable (the element is dropped), or an element
// that must be refused as a whole (a file name that would leave the scratch folder).
enum class OdTagRead { Ok, Dropped, Refused };

// An item of a tag canvas: a box (text, image), a connector, or a container of items.
// Geometry is in logical units with the y axis up. Every item keeps its own history as XML snapshots,
// each valid for a range of canvas versions; undo and redo restore the snapshot valid at a version.
class OdTagItem {
public:
    static constexpr uint32_t AliveForever = 0xFFFFFFFFu;
    // Radius of a grip circle, in pixels (a 10x10 circle).
    static constexpr int GripRadius = 5;

    // An empty item, for reading: no outline, default colours, alive from version 0.
    explicit OdTagItem(OdTagCanvas* canvas);
    // A new item spanning two corners, made by the user at the given version.
    OdTagItem(OdTagCanvas* canvas, const OdPos& a, const OdPos& b, uint32_t version);
    OdTagItem(const OdTagItem&) = delete;
    OdTagItem& operator=(const OdTagItem&) = delete;
    virtual ~OdTagItem();

    virtual int GetKind() const = 0;
    // Appends this item's element to parent; with withFiles also writes companion files into the
    // canvas's scratch folder. The base appends the Base element of the shared fields. An item not
    // alive at the current version writes nothing and succeeds.
    virtual bool WriteXml(wxXmlNode* parent, bool withFiles);
    // Reads this item from its element (the base: from a Base element, which may be null), then moves
    // it by offset when that is longer than the tolerance.
    virtual OdTagRead ReadXml(const wxXmlNode* element, bool withFiles, const OdPos& offset);
    virtual void ResetId();
    // Draws the item if alive at the version (the base draws the box: fill, border, extra outlines).
    virtual void Draw(wxDC& dc, uint32_t version);
    virtual void DrawHandles(wxDC& dc);
    virtual bool HitTestPoint(const OdPos& p);
    virtual bool HitTest(const OdTagRect& query);
    virtual void MoveBy(const OdPos& delta);
    // Grip 0 to 8 of a box (nine-point order); connectors use 9 + point index.
    virtual void ResizeByHandle(int handle, const OdPos& delta);
    virtual void GetHandlePoints(OdPos nine[9]);
    virtual void AppendHandlePoints(OdPosArray nine[9], std::vector<int>& numbers);
    virtual void CollectHandles(OdPosArray& list, std::vector<int>& numbers);
    virtual OdPos GetCentre();
    // Records a snapshot at the current version (only when alive then) and appends the attached
    // connectors alive at that version to out. False when the item could not be written.
    virtual bool RecordSnapshot(OdTagItemArray* out);
    virtual bool RecordSnapshots();
    virtual void RestoreVersion(uint32_t v);
    virtual bool IsCreatedFrom(uint32_t v);
    // Moves a box with the selection; a connector follows its items instead.
    virtual void Offset(const OdPos& delta);

    bool IsAliveAt(uint32_t v) const { return aliveFrom <= v && v <= aliveTo; }
    bool IsAlive() const;
    void AttachConnector(OdTagItem* connector);
    void DetachConnector(OdTagItem* connector);
    void UpdateConnectors(const OdTagRect& oldRect, const OdTagRect& newRect);
    OdTagItemArray* GetConnectors() const { return connectors; }

    const OdTagRect& GetRect() const { return rect; }
    void SetRect(const OdTagRect& r) { rect = r; }
    wxColour GetLineColor() const { return lineColor; }
    wxColour GetBackColor() const { return backColor; }
    wxColour GetTextColor() const { return textColor; }
    // Sets each colour that is valid and leaves the others.
    void SetColors(const wxColour& line, const wxColour& back, const wxColour& text);
    int GetOutlineCount() const { return outlineCount; }
    void SetOutlineCount(int n) { outlineCount = n; }

    // ID as used in files and snapshots; a read replaces it until ResetId.
    uint32_t GetId() const { return id; }
    // The item's own identity: unique among the live items of the process, constant for its life.
    uint32_t GetIdentity() const { return identity; }
    // The live item with that identity, or null.
    static OdTagItem* FindByIdentity(uint32_t identity);

    uint32_t GetAliveFrom() const { return aliveFrom; }
    uint32_t GetAliveTo() const { return aliveTo; }
    void SetAliveFrom(uint32_t v) { aliveFrom = v; }
    const OdXmlNodeArray& GetHistory() const { return history; }
    void DropSnapshotsFrom(uint32_t v);
    void ReopenLastSnapshot();
    void MarkDeletedAt(uint32_t v);

    OdTagCanvas* GetCanvas() const { return canvas; }
    // The canvas's current version (0 without a canvas).
    uint32_t CurrentVersion() const;

protected:
    // Canvas pixels at zoom 1.
    wxPoint ToPixel(const OdPos& p) const;
    wxRect ToPixels(const OdTagRect& r) const;
    void DrawGrip(wxDC& dc, const OdPos& p) const;
    // The folder companion files are read from and written to; empty when none is set.
    wxString CompanionFolder() const;

    // Reading helpers: the number the leading characters of a value form (0 when none).
    static int32_t ParseLeadingInt(const wxString& s);
    static uint32_t ParseLeadingUnsigned(const wxString& s);
    // False when the leading characters form no finite number.
    static bool ParseLeadingDouble(const wxString& s, double& v);
    static bool ParseColour(const wxString& s, wxColour& c);
    static wxString ColourToHtml(const wxColour& c);
    static const wxXmlNode* FindChildElement(const wxXmlNode* parent, const wxString& name);

    OdTagCanvas* canvas;
    OdTagRect rect;
    int outlineCount;
    OdTagItemArray* connectors = nullptr;
    wxColour lineColor;
    wxColour backColor;
    wxColour textColor;
    uint32_t id;
    uint32_t aliveFrom;
    uint32_t aliveTo = AliveForever;
    OdXmlNodeArray history;

private:
    friend class OdTagItemArray;
    friend class OdTagItemConnect;
    friend class OdTagCanvas;
    uint32_t identity;
};
