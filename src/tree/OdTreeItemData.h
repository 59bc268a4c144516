#pragma once
#include "util/OdRet.h"

#include <wx/string.h>
#include <wx/treebase.h>

#include <cstdint>

class OdTreeCtrl;

// Where an item came from; only a text created during this run (OriginNewText) changes behaviour:
// it is saved in the settings' character code rather than a detected one.
enum OdItemOrigin : int32_t {
    OriginFile = 0,
    OriginFolder = 1,
    OriginNewText = 2,
    OriginNewFolder = 3,
};

// The nine tree icons, by index in the tree's image list.
enum OdTreeIcon {
    IconFolder = 0,
    IconFolderOpen = 1,
    IconText = 2,
    IconTextReadOnly = 3,
    IconImage = 4,
    IconRtf = 5,
    IconRtfReadOnly = 6,
    IconOdz = 7,
    IconOdzReadOnly = 8,
    IconCount = 9,
};

// The label of a new text that has no file yet.
extern const char* const OdNoNameLabel;

// What one tree item stands for: its file or folder and whether its children were read. Owned by the
// tree.
class OdTreeItemData : public wxTreeItemData {
public:
    OdTreeItemData(bool listed, const wxString& path, const wxString& name, bool isFolder, int32_t origin);
    // The root item: its full path is both path and name.
    explicit OdTreeItemData(const wxString& rootPath);
    ~OdTreeItemData() override = default;

    virtual wxString GetPath() const { return path; }
    // The owner-write bit of `path` is clear; a path that cannot be read is not read-only.
    virtual bool IsReadOnly() const;

    wxString path;              // empty for a new unnamed text
    wxString name;              // shown, sorted and classified by; the root holds its full path
    bool listed = true;         // a folder's children have been read from disk
    bool isFolder = false;
    OdTreeCtrl* cutFrom = nullptr;  // tree that Cut File took the item from
    wxString unreadable;        // a folder whose entries could not be read: why ("" when they could)
    int32_t origin = OriginFile;
};

// A new text without a file yet; it gets one when it is first saved in `folder`.
class OdTreeItemDataNoName : public OdTreeItemData {
public:
    explicit OdTreeItemDataNoName(const wxString& folder);

    bool IsReadOnly() const override;

    wxString folder;
};

// Tree order of two items: folders before files, then names (OdCompareNames). Negative, 0 or positive.
int OdCompareItems(const OdTreeItemData& a, const OdTreeItemData& b);

// The icon of a file item by its name's kind and the item's read-only state (images have no
// read-only icon). Folders use IconFolder / IconFolderOpen instead.
int GetItemIcon(const wxString& name, const OdTreeItemData& data, bool odzEnabled);
// The same with the read-only state already known.
int GetItemIcon(const wxString& name, bool readOnly, bool odzEnabled);

// Set or clear the read-only attribute of the item's file or folder; a file item's icon follows.
// Image files are left as they are. Error 1 when the attribute could not be changed.
OdRet SetItemReadOnly(OdTreeItemData* data, OdTreeCtrl* tree);
OdRet SetItemWritable(OdTreeItemData* data, OdTreeCtrl* tree);
