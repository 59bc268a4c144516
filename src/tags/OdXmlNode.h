#pragma once
#include "util/OdPtrArray.h"

#include <cstdint>

class wxXmlNode;

// One history snapshot of an item: its XML element, held in a detached container element, valid
// from one canvas version to another (inclusive; OpenEnd means still valid).
class OdXmlNode {
public:
    static constexpr uint32_t OpenEnd = 0xFFFFFFFFu;

    // Takes ownership of the container.
    OdXmlNode(wxXmlNode* fragment, uint32_t from, uint32_t to);
    OdXmlNode(const OdXmlNode&) = delete;
    OdXmlNode& operator=(const OdXmlNode&) = delete;
    virtual ~OdXmlNode();

    // The item's element: the first element of the fragment, or null.
    const wxXmlNode* GetElement() const;
    wxXmlNode* GetFragment() const { return fragment; }
    void SetFragment(wxXmlNode* newFragment);
    bool Covers(uint32_t v) const { return from <= v && v <= to; }

    uint32_t from;
    uint32_t to;

private:
    wxXmlNode* fragment;
};

// The snapshots of one item, oldest first. Owns them.
class OdXmlNodeArray : public OdPtrArray {
public:
    OdXmlNodeArray() = default;
    OdXmlNodeArray(const OdXmlNodeArray&) = delete;
    OdXmlNodeArray& operator=(const OdXmlNodeArray&) = delete;
    ~OdXmlNodeArray() override { DeleteAll(); }

    OdXmlNode* Get(size_t index) const { return static_cast<OdXmlNode*>(OdPtrArray::Get(index)); }
    OdXmlNode* Last() const { return GetCount() ? Get(GetCount() - 1) : nullptr; }
    void DeleteAt(size_t index) { delete static_cast<OdXmlNode*>(RemoveAt(index)); }
    void DeleteAll();
};
