#include "tree/OdTreeFileOps.h"

#include "base/OdMessages.h"
#include "base/OdStatusLine.h"
#include "files/OdFileBatch.h"
#include "files/OdFileNames.h"
#include "platform/OdClipboardBitmap.h"
#include "platform/OdClipboardFiles.h"
#include "platform/OdFileMode.h"
#include "platform/OdFileTransfer.h"
#include "platform/OdTrash.h"
#include "settings/OdSettings.h"
#include "tree/OdTreeCtrl.h"
#include "tree/OdTreeItemData.h"
#include "util/OdImageDecode.h"
#include "util/OdPtrArray.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <cerrno>
#include <set>

namespace {

wxString Join(const wxString& folder, const wxString& name)
{
    return folder.EndsWith("/") ? folder + name : folder + "/" + name;
}

wxString FolderPartOf(const wxString& path)
{
    const size_t slash = path.rfind('/');
    if (slash == wxString::npos)
        return wxString();
    return slash == 0 ? wxString("/") : path.substr(0, slash);
}

// `path` itself or anything below it.
bool IsAtOrBelow(const wxString& candidate, const wxString& path)
{
    return !path.empty() && (candidate == path || candidate.StartsWith(path.EndsWith("/") ? path : path + "/"));
}

bool ExistsAt(const wxString& path) { return OdPathExists(path); }

// Every item under and including `from`, parents before their children.
void CollectItems(const wxTreeCtrl* tree, const wxTreeItemId& from, std::vector<wxTreeItemId>& items)
{
    if (!from.IsOk())
        return;
    items.push_back(from);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(from, cookie); child.IsOk(); child = tree->GetNextChild(from, cookie))
        CollectItems(tree, child, items);
}

}  // namespace

OdTreeFileOps::OdTreeFileOps(OdTreeCtrl* tree) : tree(tree), intents(tree->GetIntents()), settings(*tree->GetSettings()) {}

wxTreeItemId OdTreeFileOps::FolderItemOf(const wxTreeItemId& item) const
{
    OdTreeItemData* data = tree->GetItemDataOf(item);
    if (!data)
        return wxTreeItemId();
    return data->isFolder ? item : tree->GetItemParent(item);
}

std::vector<wxTreeItemId> OdTreeFileOps::SelectedTopItems() const
{
    wxArrayTreeItemIds selected;
    tree->GetCommandSelection(selected);
    // The root never takes its selected children along: it is neither erased nor moved.
    std::set<void*> chosen;
    for (const wxTreeItemId item : selected)
        if (item != tree->GetRootItem())
            chosen.insert(item.GetID());
    std::vector<wxTreeItemId> top;
    for (const wxTreeItemId item : selected) {
        bool below = false;
        for (wxTreeItemId up = tree->GetItemParent(item); up.IsOk() && !below; up = tree->GetItemParent(up))
            below = chosen.count(up.GetID()) > 0;
        if (!below)
            top.push_back(item);
    }
    return top;
}

wxArrayString OdTreeFileOps::PathsOf(const std::vector<wxTreeItemId>& items) const
{
    wxArrayString paths;
    for (const wxTreeItemId& item : items)
        if (OdTreeItemData* data = tree->GetItemDataOf(item); data && !data->path.empty())
            paths.Add(data->path);
    return paths;
}

wxTreeItemId OdTreeFileOps::AppendFileItem(const wxTreeItemId& parent, const wxString& path, const wxString& name,
                                           int origin)
{
    auto* data = new OdTreeItemData(true, path, name, false, origin);
    return tree->AppendItem(parent, name, tree->IconOf(*data), -1, data);
}

wxTreeItemId OdTreeFileOps::AppendFolderItem(const wxTreeItemId& parent, const wxString& path, const wxString& name,
                                             int origin)
{
    wxTreeItemId item = tree->AppendItem(parent, name, IconFolder, -1, new OdTreeItemData(true, path, name, true, origin));
    tree->SetItemImage(item, IconFolderOpen, wxTreeItemIcon_Expanded);
    return item;
}

// ---- new texts and folders ----

void OdTreeFileOps::NewTextFile()
{
    const wxTreeItemId folderItem = FolderItemOf(tree->GetCommandItem());
    OdTreeItemData* folderData = tree->GetItemDataOf(folderItem);
    if (!folderData)
        return;
    const wxString folder = folderData->path;
    const wxString extension = settings.file_ext.empty() ? wxString() : settings.file_ext[0];
    for (;;) {
        const wxString proposal = OdProposeNewName(folder, wxDateTime::Today(), extension, ExistsAt);
        wxString name;
        if (!settings.new_text_auto_name) {
            wxTextEntryDialog dialog(tree, OdMsg(89), OdMsg(88), proposal, wxOK | wxCANCEL | wxCENTRE);
            if (dialog.ShowModal() != wxID_OK)
                return;
            name = dialog.GetValue();
        }
        if (name.empty()) {
            AddNoNameItem(folderItem, folder);
            break;
        }
        const NewFileOutcome outcome = MakeNamedFile(folderItem, folder, name);
        if (outcome == NewFileOutcome::Made)
            break;
        // Another name cannot mend a folder that refuses every new file: the question is not asked again.
        if (outcome == NewFileOutcome::FolderRefuses)
            return;
    }
    tree->SortChildren(folderItem);
}

void OdTreeFileOps::AddNoNameItem(const wxTreeItemId& folderItem, const wxString& folder)
{
    auto* data = new OdTreeItemDataNoName(folder);
    wxTreeItemId item = tree->AppendItem(folderItem, OdNoNameLabel, tree->IconOf(*data), -1, data);
    tree->SelectOnly(item, true, true);
}

OdTreeFileOps::NewFileOutcome OdTreeFileOps::MakeNamedFile(const wxTreeItemId& folderItem, const wxString& folder,
                                                           const wxString& name)
{
    const OdNewTextName checked = OdCheckNewTextName(name, settings);
    if (checked.empty) {
        OdMessageBox(118);
        return NewFileOutcome::NameRefused;
    }
    const wxString path = Join(folder, checked.name);
    if (OdPathExists(path)) {
        OdMessageBox(119);
        return NewFileOutcome::NameRefused;
    }
    const int error = OdIsPlainName(checked.name) ? OdCreateNewFile(path) : EINVAL;
    if (error == EEXIST) {   // something appeared there meanwhile
        OdMessageBox(119);
        return NewFileOutcome::NameRefused;
    }
    if (error == ENAMETOOLONG || error == EINVAL || error == EILSEQ) {
        OdMessageBoxText(121, OdMsg(121) + "\n" + wxString::Format(OdMsg(323), wxSysErrorMsgStr(error)));
        return NewFileOutcome::NameRefused;
    }
    if (error != 0) {
        OdMessageBoxText(121, OdMsg(121) + "\n" + wxString::Format(OdMsg(322), wxSysErrorMsgStr(error)) + "\n" + folder);
        return NewFileOutcome::FolderRefuses;
    }
    tree->SelectOnly(AppendFileItem(folderItem, path, checked.name, OriginNewText), true, true);
    // Said where it does not stop the user, once the new note is open.
    if (checked.extensionAdded)
        OdTellStatus(tree, wxString::Format(OdMsg(331), checked.name, OdExtensionOf(checked.name)), 8000);
    return NewFileOutcome::Made;
}

void OdTreeFileOps::CreateImageFileFromClipboard()
{
    // Every way out but success ends with message 97.
    const auto cannot = [](int first = 0) {
        if (first != 0)
            OdMessageBox(first);
        OdMessageBox(97);
    };
    wxBitmap bitmap;
    if (!GetClipboardBitmap(bitmap))
        return cannot();
    const wxString name = OdTextPrompt(95);
    if (name.empty())
        return cannot();
    wxString extension;
    settings.GetImageExt(extension);
    if (extension.empty()) {
        OdMessageBox(96);
        return;
    }
    const wxTreeItemId folderItem = FolderItemOf(tree->GetCommandItem());
    OdTreeItemData* folderData = tree->GetItemDataOf(folderItem);
    if (!folderData)
        return cannot();
    // The name is one file name in that folder, never a way out of it.
    const wxString fileName = name + "." + extension;
    if (!OdIsPlainName(fileName))
        return cannot(206);
    const wxString path = Join(folderData->path, fileName);
    if (OdPathExists(path))
        return cannot(98);

    const wxBitmapType type = extension.CmpNoCase("png") == 0 ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_BMP;
    OdEnsurePngHandler();
    wxMemoryOutputStream encoded;
    bool written = false;
    {
        wxLogNull quiet;   // the failure is message 97
        wxFile file;
        if (bitmap.ConvertToImage().SaveFile(encoded, type) && file.Create(path, false)) {
            // Created only now, and only when nothing is there (never over a file that appeared meanwhile).
            const size_t size = encoded.GetSize();
            std::vector<char> bytes(size);
            encoded.CopyTo(bytes.data(), size);
            written = file.Write(bytes.data(), size) == size && file.Close();
            if (!written)
                wxRemoveFile(path);
        }
    }
    if (!written)
        return cannot();
    tree->RefreshItem(folderItem);
    tree->SelectPath(path);
}

void OdTreeFileOps::NewFolder()
{
    const wxTreeItemId folderItem = FolderItemOf(tree->GetCommandItem());
    OdTreeItemData* folderData = tree->GetItemDataOf(folderItem);
    if (!folderData)
        return;
    const wxString folder = folderData->path;
    wxString name, path;
    for (;;) {
        const wxString proposal = OdProposeNewName(folder, wxDateTime::Today(), wxString(), ExistsAt);
        wxTextEntryDialog dialog(tree, OdMsg(89), OdMsg(88), proposal, wxOK | wxCANCEL | wxCENTRE);
        if (dialog.ShowModal() != wxID_OK)
            return;
        name = dialog.GetValue();
        // An empty answer names the folder itself, which exists.
        path = name.empty() ? folder : Join(folder, name);
        if (!OdIsFolder(path))
            break;
        OdMessageBox(120);
    }
    bool created = false;
    if (OdIsPlainName(name)) {   // never a folder outside this one
        wxLogNull quiet;
        created = wxFileName::Mkdir(path, 0777);
    }
    if (!created) {
        OdMessageBox(122);
        return;
    }
    // The new folder alone is selected: a folder left selected beside it would go along with the
    // next command (an erase would take the folder the new one was made in).
    tree->SelectOnly(AppendFolderItem(folderItem, path, name, OriginNewFolder), true, true);
    tree->SortChildren(folderItem);
}

// ---- erase ----

void OdTreeFileOps::EraseSelected()
{
    std::vector<wxTreeItemId> items;
    std::vector<OdEraseEntry> named;
    bool rootChosen = false;
    for (const wxTreeItemId& item : SelectedTopItems()) {
        OdTreeItemData* data = tree->GetItemDataOf(item);
        if (item == tree->GetRootItem())
            rootChosen = true;
        else if (data) {
            items.push_back(item);
            named.push_back(OdEraseEntry{tree->GetItemText(item), data->isFolder});
        }
    }
    if (items.empty()) {
        if (rootChosen)
            OdMessageBox(124);
        return;
    }
    // The question names what goes, so that nothing is erased that the user did not see chosen.
    if (OdMessageBoxText(87, OdEraseQuestion(named), wxYES_NO) != wxYES)
        return;
    if (rootChosen)
        OdMessageBox(124);
    // The open document is saved first when it goes too: its latest text is what goes to the trash,
    // and nothing is left to be written back to its old place afterwards.
    if (!intents->SaveBeforeTouching(PathsOf(items)))
        return;
    wxTreeItemId afterShownGone;
    bool openGone = false;
    for (const wxTreeItemId& item : items) {
        // Asked anew for each item: the page forgets its document when the document's item goes.
        OdTreeItemData* open = intents->GetOpenItem();
        OdTreeItemData* data = tree->GetItemDataOf(item);
        if (!data)
            continue;
        bool holdsOpen = false;
        if (open) {
            for (wxTreeItemId up = open->GetId(); up.IsOk() && !holdsOpen; up = tree->GetItemParent(up))
                holdsOpen = up == item;
        }
        // A new text without a file has nothing on disk: its item simply goes.
        if (!data->path.empty()) {
            wxString reason;
            if (!OdTrash::Current().MoveToTrash(data->path, reason).Ok()) {
                ReportTrashFailure(data->path, reason);
                continue;
            }
        }
        // The path line and the folder pane must not go on showing what went to the trash.
        if (holdsOpen || IsAtOrBelow(tree->GetPathLine()->GetValue(), data->path))
            afterShownGone = tree->GetItemParent(item);
        openGone = openGone || holdsOpen;
        tree->RemoveItem(item);
    }
    // Nothing of the erased document may be saved again: the page shows its folder instead.
    if (openGone)
        intents->DocumentGone();
    if (afterShownGone.IsOk())
        tree->SelectOnly(afterShownGone, true, true);
}

void OdTreeFileOps::ReportTrashFailure(const wxString& path, const wxString& reason)
{
    OdMessageBoxText(104, OdMsg(104) + "\n" + path + (reason.empty() ? wxString() : "\n" + reason));
}

// ---- rename ----

void OdTreeFileOps::StartRename()
{
    const wxTreeItemId item = tree->GetCommandItem();
    if (!item.IsOk()) {
        OdMessageBox(105);
        return;
    }
    renameAsked = true;
    tree->EditLabel(item);
    renameAsked = false;
}

bool OdTreeFileOps::BeginLabelEdit(const wxTreeItemId& item)
{
    OdTreeItemData* data = tree->GetItemDataOf(item);
    // The root's label is not its name, and a new text has no file to rename yet. The control also
    // starts an edit by itself a moment after a click on the label of the selected item: that one is
    // refused without a word, as the user never asked to rename anything.
    if (!data || item == tree->GetRootItem() || data->path.empty()) {
        if (renameAsked)
            OdMessageBoxText(108, OdMsg(108) + "\n" + OdMsg(item == tree->GetRootItem() ? 329 : 330));
        return false;
    }
    return OdMayGoOn(intents->SaveDocument(true));
}

bool OdTreeFileOps::RenameItem(const wxTreeItemId& item, const wxString& label)
{
    OdTreeItemData* data = tree->GetItemDataOf(item);
    if (!data || item == tree->GetRootItem() || data->path.empty())
        return false;
    // Nothing typed, or the name as it was: nothing to rename and nothing to tell.
    if (label.empty() || label == data->name)
        return label == data->name;
    const auto refuse = [](const wxString& why) {
        OdMessageBoxText(108, OdMsg(108) + "\n" + why);
        return false;
    };
    const wxString refusal = OdLabelRefusal(label, data->isFolder, settings);
    if (!refusal.empty())
        return refuse(refusal);
    const wxString oldPath = data->path;
    const wxString newPath = Join(FolderPartOf(oldPath), label);
    // The move never replaces.
    if (OdPathExists(newPath) && !OdSameItem(oldPath, newPath))
        return refuse(OdMsg(324));
    const bool extensionChanged = !data->isFolder && !OdRenameKeepsExtension(data->name, label);
    // A read-only file keeps its protection against a change of kind.
    if (extensionChanged && data->IsReadOnly())
        return refuse(OdMsg(328));
    if (!intents->SaveBeforeTouching(wxArrayString(1, &oldPath)))
        return false;
    const int error = OdMovePathWhy(oldPath, newPath, false);
    if (error == EEXIST)
        return refuse(OdMsg(324));
    if (error != 0)
        return refuse(wxString::Format(OdMsg(290), wxSysErrorMsgStr(error)));
    wxTextCtrl* pathLine = tree->GetPathLine();
    const wxString shownBefore = pathLine->GetValue();
    const bool isOpen = data == intents->GetOpenItem();
    if (isOpen && extensionChanged)
        intents->DocumentChangesKind(item, newPath);
    tree->RenameOpenedItem(item, data, newPath, label);
    if (!data->isFolder)
        tree->SetItemImage(item, tree->IconOf(*data));   // a new extension may be a new kind
    if (isOpen)
        intents->PathMoved(oldPath, newPath);
    else
        FollowOpenDocument(shownBefore, oldPath, newPath);
    return true;
}

void OdTreeFileOps::FollowOpenDocument(const wxString& shownBefore, const wxString& oldPath, const wxString& newPath)
{
    intents->PathMoved(oldPath, newPath);
    wxTextCtrl* pathLine = tree->GetPathLine();
    if (!IsAtOrBelow(shownBefore, oldPath)) {
        pathLine->SetValue(shownBefore);   // another document: the path line goes on showing it
        return;
    }
    const wxString moved = newPath + shownBefore.substr(oldPath.length());
    pathLine->SetValue(moved);
    OdTreeItemData* open = intents->GetOpenItem();
    if (open && open->path == moved)
        return;   // its item moved along with it
    // Its item was rebuilt under the new place: open it there (it was saved before the move, and
    // the page keeps where the user was in it).
    const wxTreeItemId found = FindByPath(tree->GetRootItem(), moved);
    if (!tree->GetItemDataOf(found))
        return;
    tree->SelectOnly(found, true, true);
}

wxTreeItemId OdTreeFileOps::FindByPath(const wxTreeItemId& from, const wxString& path) const
{
    OdTreeItemData* data = tree->GetItemDataOf(from);
    if (!data)
        return wxTreeItemId();
    if (data->path == path)
        return from;
    if (from != tree->GetRootItem() && !IsAtOrBelow(path, data->path))
        return wxTreeItemId();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(from, cookie); child.IsOk(); child = tree->GetNextChild(from, cookie)) {
        const wxTreeItemId found = FindByPath(child, path);
        if (found.IsOk())
            return found;
    }
    return wxTreeItemId();
}

// ---- read-only ----

void OdTreeFileOps::SetReadOnly() { ChangeReadOnly(true); }

void OdTreeFileOps::SetWritable() { ChangeReadOnly(false); }

void OdTreeFileOps::ChangeReadOnly(bool readOnly)
{
    if (readOnly && !OdMayGoOn(intents->SaveDocument(true)))
        return;
    for (const wxTreeItemId& item : SelectedTopItems())
        ApplyReadOnly(item, readOnly, true);
    // The editor and the indicator follow the open document's own state, which the selection may
    // not have included.
    intents->ReadOnlyChanged(readOnly);
    const OdTreeItemData* open = intents->GetOpenItem();
    const bool shownReadOnly = open && !open->isFolder ? open->IsReadOnly() : readOnly;
    tree->SetReadOnlyIndicator(OdMsg(shownReadOnly ? 79 : 1));
}

void OdTreeFileOps::ApplyReadOnly(const wxTreeItemId& item, bool readOnly, bool chosen)
{
    OdTreeItemData* data = tree->GetItemDataOf(item);
    if (!data || data->path.empty())
        return;
    // A link met on the way down may lead anywhere, out of the root too: it is left alone. A link the
    // user chose changes what it points at, and the way down stops there.
    const bool link = OdIsSymbolicLink(data->path);
    if (link && !chosen)
        return;
    if (readOnly)
        SetItemReadOnly(data, tree);
    else
        SetItemWritable(data, tree);
    if (!data->isFolder || link)
        return;
    if (!data->listed) {
        tree->Populate(item, data->path, 0);
        data->listed = true;
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie))
        ApplyReadOnly(child, readOnly, false);
}

// ---- clipboard ----

void OdTreeFileOps::CopyFiles()
{
    wxArrayString paths;
    for (const wxTreeItemId& item : SelectedTopItems())
        if (OdTreeItemData* data = tree->GetItemDataOf(item); data && !data->path.empty())
            paths.Add(data->path);
    // Whoever pastes reads the files: the open document's edits must be in them.
    if (!paths.empty() && intents->SaveBeforeTouching(paths))
        PutFilesOnClipboard(paths, false);
}

void OdTreeFileOps::CutFiles(OdPtrArray& cutItems)
{
    cutItems.Clear();
    wxArrayString paths;
    std::vector<OdTreeItemData*> cut;
    for (const wxTreeItemId& item : SelectedTopItems()) {
        OdTreeItemData* data = tree->GetItemDataOf(item);
        // The root is never moved away, as it is never erased.
        if (!data || data->path.empty() || item == tree->GetRootItem())
            continue;
        paths.Add(data->path);
        cut.push_back(data);
    }
    if (paths.empty() || !intents->SaveBeforeTouching(paths) || !PutFilesOnClipboard(paths, true).Ok())
        return;
    for (OdTreeItemData* data : cut) {
        data->cutFrom = tree;
        cutItems.Add(data);
    }
}

void OdTreeFileOps::PasteFiles()
{
    const wxTreeItemId folderItem = FolderItemOf(tree->GetCommandItem());
    OdTreeItemData* folderData = tree->GetItemDataOf(folderItem);
    if (!folderData)
        return;
    wxArrayString sources;
    bool move = false;
    if (!GetFilesFromClipboard(sources, move).Ok()) {
        OdMessageBox(250);
        return;
    }
    // The copies are made from what is on disk: the open document's edits go there first.
    if (!intents->SaveBeforeTouching(sources))
        return;
    const std::vector<OdBatchItem> done = OdPasteInto(sources, folderData->path, settings);
    wxString failedNames;
    for (const OdBatchItem& item : done)
        if (item.outcome == OdBatchOutcome::Failed)
            failedNames += "\n" + item.source;
    if (!failedNames.empty())
        OdMessageBoxText(117, OdMsg(117) + failedNames);
    if (OdCountOutcome(done, OdBatchOutcome::Skipped) > 0)
        OdMessageBox(116);
    tree->RefreshItem(folderItem);
    tree->ReopenItem(folderItem);
    tree->Expand(folderItem);
    // A move goes item by item: what was copied leaves its old place, what failed stays there.
    if (!move)
        return;
    wxArrayString copied, trashed;
    for (const OdBatchItem& item : done)
        if (item.outcome == OdBatchOutcome::Done)
            copied.Add(item.source);
    wxString failedPath, reason;
    const bool allTrashed = DeleteToRecycleBin(copied, &failedPath, &reason).Ok();
    for (const wxString& source : copied) {
        if (!allTrashed && source == failedPath)
            break;
        trashed.Add(source);
    }
    RemoveItemsOf(trashed);
    // A moved open document goes on at its new place.
    for (const OdBatchItem& item : done)
        if (item.outcome == OdBatchOutcome::Done && trashed.Index(item.source) != wxNOT_FOUND)
            intents->PathMoved(item.source, item.target);
    if (!allTrashed)
        ReportTrashFailure(failedPath, reason);
}

void OdTreeFileOps::RemoveItemsOf(const wxArrayString& paths)
{
    if (paths.empty())
        return;
    std::set<wxString> gone(paths.begin(), paths.end());
    std::vector<wxTreeItemId> all;
    CollectItems(tree, tree->GetRootItem(), all);
    // Children first, so that no item is used after its parent took it along.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        OdTreeItemData* data = tree->GetItemDataOf(*it);
        if (data && *it != tree->GetRootItem() && gone.count(data->path))
            tree->RemoveItem(*it);
    }
}

void OdTreeFileOps::RemoveCutItems(OdPtrArray& cutItems, const std::vector<OdTreeCtrl*>& trees)
{
    if (cutItems.GetCount() == 0)
        return;
    std::set<void*> recorded;
    for (size_t i = 0; i < cutItems.GetCount(); ++i)
        recorded.insert(cutItems.Get(i));
    std::set<void*> kept;
    for (OdTreeCtrl* tree : trees) {
        OdTreeIntents* intents = tree->GetIntents();
        std::vector<wxTreeItemId> all;
        CollectItems(tree, tree->GetRootItem(), all);
        wxString afterOpenGone;
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            OdTreeItemData* data = tree->GetItemDataOf(*it);
            if (!data || !recorded.count(data) || data->cutFrom != tree)
                continue;
            OdTreeItemData* open = intents ? intents->GetOpenItem() : nullptr;
            const bool holdsOpen = open && IsAtOrBelow(open->path, data->path);
            // Still here (not moved yet), or open with edits that must not be dropped silently.
            if (OdPathExists(data->path) || (holdsOpen && intents->HasUnsavedEdits())) {
                kept.insert(data);
                continue;
            }
            if (holdsOpen) {
                // Its file is elsewhere now: nothing may write it back here.
                intents->DocumentGone();
                afterOpenGone = FolderPartOf(data->path);
            }
            tree->RemoveItem(*it);
        }
        if (!afterOpenGone.empty()) {
            std::vector<wxTreeItemId> left;
            CollectItems(tree, tree->GetRootItem(), left);
            for (const wxTreeItemId& item : left)
                if (OdTreeItemData* data = tree->GetItemDataOf(item); data && data->path == afterOpenGone) {
                    tree->SelectOnly(item, true, true);
                    break;
                }
        }
    }
    OdPtrArray still;
    for (size_t i = 0; i < cutItems.GetCount(); ++i)
        if (kept.count(cutItems.Get(i)))
            still.Add(cutItems.Get(i));
    cutItems.Clear();
    for (size_t i = 0; i < still.GetCount(); ++i)
        cutItems.Add(still.Get(i));
}

// ---- dragging ----

bool OdTreeFileOps::BeginDrag(const wxTreeItemId& item, bool ctrlDown)
{
    if (!dragEnabled || !item.IsOk() || item == tree->GetRootItem())
        return false;
    if (ctrlDown && !tree->IsSelected(item))
        tree->SelectItem(item, true);
    dragged = SelectedTopItems();
    dragEnabled = false;
    return true;
}

wxArrayString OdTreeFileOps::DraggedPaths() const
{
    wxArrayString paths;
    for (const wxTreeItemId& item : dragged)
        if (OdTreeItemData* data = tree->GetItemDataOf(item); data && !data->path.empty())
            paths.Add(data->path);
    return paths;
}

void OdTreeFileOps::DroppedOnTree(const wxTreeItemId& target, bool copy)
{
    if (!IsDragging())
        return;
    dropTarget = target;
    dropCopies = copy;
}

void OdTreeFileOps::EndDrag()
{
    dragEnabled = true;
    std::vector<wxTreeItemId> items;
    items.swap(dragged);
    const wxTreeItemId target = dropTarget;
    const bool copy = dropCopies;
    dropTarget = wxTreeItemId();
    dropCopies = false;
    if (!target.IsOk())
        return;
    // Only items the tree still holds: something may have removed one while the drag ran.
    std::vector<wxTreeItemId> all;
    CollectItems(tree, tree->GetRootItem(), all);
    std::set<void*> present;
    for (const wxTreeItemId& item : all)
        present.insert(item.GetID());
    if (!present.count(target.GetID()))
        return;
    std::vector<wxTreeItemId> alive;
    for (const wxTreeItemId& item : items)
        if (present.count(item.GetID()))
            alive.push_back(item);
    MoveByDrag(alive, target, copy);
}

void OdTreeFileOps::MoveByDrag(const std::vector<wxTreeItemId>& items, const wxTreeItemId& target, bool copy)
{
    bool files = false, folders = false;
    for (const wxTreeItemId& item : items) {
        OdTreeItemData* data = tree->GetItemDataOf(item);
        // Dropped onto one of the dragged items itself: nothing to do.
        if (!data || item == target || item == tree->GetRootItem() || data->path.empty())
            return;
        (data->isFolder ? folders : files) = true;
    }
    if (items.empty())
        return;
    if (files && folders) {
        OdMessageBox(101);
        return;
    }
    if (!intents->SaveBeforeTouching(PathsOf(items)))
        return;
    const wxTreeItemId targetItem = FolderItemOf(target);
    OdTreeItemData* targetData = tree->GetItemDataOf(targetItem);
    if (!targetData)
        return;
    const wxString folder = targetData->path;
    if (!copy) {
        for (const wxTreeItemId& item : items) {
            OdTreeItemData* data = tree->GetItemDataOf(item);
            const wxString newPath = Join(folder, data->name);
            if (newPath != data->path && OdPathExists(newPath)) {
                OdMessageBox(103);
                return;
            }
        }
    }
    bool allDone = true;
    for (const wxTreeItemId& item : items) {
        OdTreeItemData* data = tree->GetItemDataOf(item);
        const wxString oldPath = data->path;
        const bool isFolder = data->isFolder;
        wxString name = data->name;
        if (copy) {
            name = OdFreeCopyName(folder, name, isFolder, ExistsAt);
        } else if (Join(folder, name) == oldPath) {
            continue;
        }
        const wxString newPath = Join(folder, name);
        OdRet ret = copy ? (isFolder ? OdCopyFolderTree(oldPath, newPath) : OdCopyFile(oldPath, newPath))
                         : OdMovePath(oldPath, newPath, false);
        if (!ret.Ok()) {
            OdMessageBox(104);
            allDone = false;
            break;
        }
        const wxString shownBefore = tree->GetPathLine()->GetValue();
        if (!copy)
            tree->RemoveItem(item);
        if (isFolder) {
            const wxTreeItemId added = AppendFolderItem(targetItem, newPath, name, OriginFolder);
            tree->Populate(added, newPath, 2);
        } else {
            AppendFileItem(targetItem, newPath, name, OriginFile);
        }
        tree->SortChildren(targetItem);
        if (!copy)
            FollowOpenDocument(shownBefore, oldPath, newPath);
    }
    if (allDone)
        tree->Expand(targetItem);
}

// ---- files dropped from a file manager ----

void OdTreeFileOps::DropFiles(const wxPoint& at, const wxArrayString& paths)
{
    int flags = 0;
    const wxTreeItemId item = tree->HitTest(at, flags);
    if (item.IsOk())
        DropFilesOn(item, paths);
}

void OdTreeFileOps::DropFilesOn(const wxTreeItemId& item, const wxArrayString& paths)
{
    const wxTreeItemId folderItem = FolderItemOf(item);
    OdTreeItemData* folderData = tree->GetItemDataOf(folderItem);
    if (!folderData || !intents->SaveBeforeTouching(paths))
        return;
    const std::vector<OdBatchItem> done = OdMoveInto(paths, folderData->path, settings);
    for (const OdBatchItem& moved : done)
        if (moved.outcome == OdBatchOutcome::Done)
            intents->PathMoved(moved.source, moved.target);
    for (const OdBatchItem& moved : done) {
        if (moved.outcome == OdBatchOutcome::Missing)
            OdMessageBox(106);
        else if (moved.outcome == OdBatchOutcome::Failed)
            OdMessageBox(104);
    }
    if (OdCountOutcome(done, OdBatchOutcome::Skipped) > 0)
        OdMessageBox(116);
    tree->RefreshItem(folderItem);
    tree->ReopenItem(folderItem);
    tree->Expand(folderItem);
}
