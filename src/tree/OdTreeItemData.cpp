/*
 * Fills in the tree's item records, orders them and picks their icons. Whether an item is
 * read-only is not stored in it but asked by path at each call, so an icon is only as fresh as its
 * last computation. That is why ChangeReadOnly sets the icon again after touching the attribute.
 */
#include "tree/OdTreeItemData.h"

#include "files/OdFileKind.h"
#include "files/OdNameOrder.h"
#include "platform/OdFileMode.h"
#include "platform/OdSafeWrite.h"
#include "tree/OdTreeCtrl.h"

const char* const OdNoNameLabel = "<Nothing>";

OdTreeItemData::OdTreeItemData(bool listed, const wxString& path, const wxString& name, bool isFolder,
                               int32_t origin)
    : path(path), name(name), listed(listed), isFolder(isFolder), origin(origin)
{
}

OdTreeItemData::OdTreeItemData(const wxString& rootPath)
    : path(rootPath), name(rootPath), listed(true), isFolder(true), origin(OriginFolder)
{
}

bool OdTreeItemData::IsReadOnly() const { return OdIsReadOnlyFile(path); }

OdTreeItemDataNoName::OdTreeItemDataNoName(const wxString& folder)
    : OdTreeItemData(true, wxString(), wxString(), false, OriginNewText), folder(folder)
{
}

// The path stays empty while the text has no file; the check then answers "writable" without
// asking about an empty path.
bool OdTreeItemDataNoName::IsReadOnly() const { return !path.empty() && OdTreeItemData::IsReadOnly(); }

int OdCompareItems(const OdTreeItemData& a, const OdTreeItemData& b)
{
    if (a.isFolder != b.isFolder)
        return a.isFolder ? -1 : 1;
    return OdCompareNames(a.name, b.name);
}

int GetItemIcon(const wxString& name, const OdTreeItemData& data, bool odzEnabled)
{
    // For an image the read-only query is skipped, as its result could not alter the icon.
    return GetItemIcon(name, !IsImageFile(name) && data.IsReadOnly(), odzEnabled);
}

int GetItemIcon(const wxString& name, bool isReadOnly, bool odzEnabled)
{
    if (IsImageFile(name))
        return IconImage;
    FileKind kind = GetFileKind(name, odzEnabled);
    // Relies on each read-only icon following its writable one in OdTreeIcon: IconRtf 5 + 1 is
    // IconRtfReadOnly 6.
    int readOnly = isReadOnly ? 1 : 0;
    if (kind == KindRtf)
        return IconRtf + readOnly;
    if (kind == KindOdz)
        return IconOdz + readOnly;
    return IconText + readOnly;
}

namespace {

OdRet ChangeReadOnly(OdTreeItemData* data, OdTreeCtrl* tree, bool readOnly)
{
    if (IsImageFile(data->name))
        return OdRet::Success();
    OdRet ret = OdSetReadOnly(data->path, readOnly);
    // Runs even when the change failed; an item not yet in a tree has no valid id and is passed
    // over.
    if (!data->isFolder && tree && data->GetId().IsOk())
        tree->SetItemImage(data->GetId(), tree->IconOf(*data));
    return ret;
}

}  // namespace

OdRet SetItemReadOnly(OdTreeItemData* data, OdTreeCtrl* tree) { return ChangeReadOnly(data, tree, true); }

OdRet SetItemWritable(OdTreeItemData* data, OdTreeCtrl* tree) { return ChangeReadOnly(data, tree, false); }
