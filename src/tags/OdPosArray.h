#pragma once
#include "tags/OdPos.h"
#include "util/OdPtrArray.h"

// The points of a connector. Unlike the other typed arrays it owns its points: adding stores a copy,
// clearing and destruction delete them.
class OdPosArray : public OdPtrArray {
public:
    OdPosArray() = default;
    OdPosArray(const OdPosArray&) = delete;
    OdPosArray& operator=(const OdPosArray&) = delete;
    ~OdPosArray() override { DeleteAll(); }

    OdPos* Get(size_t index) const { return static_cast<OdPos*>(OdPtrArray::Get(index)); }
    OdPos* operator[](size_t index) const { return Get(index); }
    void AddCopy(const OdPos& p) { Add(new OdPos(p)); }
    void InsertCopy(const OdPos& p, size_t index) { Insert(new OdPos(p), index); }
    // Deletes the point at the index; nothing when out of range.
    void DeleteAt(size_t index) { delete static_cast<OdPos*>(RemoveAt(index)); }
    void DeleteAll();
    void Clear() override { DeleteAll(); }
    void CopyFrom(const OdPosArray& other);
};
