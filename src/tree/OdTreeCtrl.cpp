#include "tree/OdTreeCtrl.h"
#include "platform/OdSafeWrite.h"

#include "base/OdBitmaps.h"
#include "base/OdMenus.h"
#include "base/OdMessages.h"
#include "base/OdStatusLine.h"
#include "files/OdFileKind.h"
#include "files/OdTreeEntries.h"
#include "platform/OdClipboardFiles.h"
#include "settings/OdSettings.h"
#include "tree/OdMissingRootDlg.h"
#include "tree/OdTreeDropTarget.h"
#include "tree/OdTreeFileOps.h"

#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdlib>

// Selection changes made by the program itself run no selection handling.
class OdTreeSelectionGuard {
public:
    explicit OdTreeSelectionGuard(OdTreeCtrl* tree) : tree(tree) { ++tree->selectionEventsOff; }
    ~OdTreeSelectionGuard() { --tree->selectionEventsOff; }
    OdTreeSelectionGuard(const OdTreeSelectionGuard&) = delete;
    OdTreeSelectionGuard& operator=(const OdTreeSelectionGuard&) = delete;

private:
    OdTreeCtrl* tree;
};

namespace {

const int treeId = 1000;

const char* const iconFiles[IconCount] = {
    "foulder_close_16x16.bmp", "foulder_open_16x16.bmp", "text_file_16x16.bmp",
    "text_read_16x16.bmp",     "image_16x16.bmp",        "rtf_file_16x16.bmp",
    "rtf_read_16x16.bmp",      "odz_file_16x16.bmp",     "odz_read_16x16.bmp",
};

// The nine icons in their fixed order; a missing bitmap becomes a blank one so that the indices
// still hold.
wxImageList* LoadTreeIcons()
{
    wxBusyCursor busy;
    auto* icons = new wxImageList(16, 16, true, IconCount);
    for (const char* file : iconFiles) {
        wxBitmap bmp = OdLoadFilesBitmap(file);
        if (!bmp.IsOk()) {
            wxImage blank(16, 16);
            blank.SetAlpha();
            memset(blank.GetAlpha(), 0, 16 * 16);
            bmp = wxBitmap(blank);
        } else if (bmp.GetWidth() != 16 || bmp.GetHeight() != 16) {
            bmp = wxBitmap(bmp.ConvertToImage().Scale(16, 16, wxIMAGE_QUALITY_HIGH));
        }
        icons->Add(bmp);
    }
    return icons;
}

wxString ParentFolder(const wxString& folder)
{
    wxString trimmed = folder;
    while (trimmed.length() > 1 && trimmed.EndsWith("/"))
        trimmed.RemoveLast();
    size_t slash = trimmed.find_last_of('/');
    if (slash == wxString::npos)
        return trimmed;
    return slash == 0 ? wxString("/") : trimmed.substr(0, slash);
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(OdTreeCtrl, wxTreeCtrl)
    EVT_TREE_ITEM_EXPANDING(treeId, OdTreeCtrl::OnItemExpanding)
    EVT_TREE_ITEM_COLLAPSING(treeId, OdTreeCtrl::OnItemCollapsing)
    EVT_TREE_SEL_CHANGING(treeId, OdTreeCtrl::OnSelChanging)
    EVT_TREE_SEL_CHANGED(treeId, OdTreeCtrl::OnSelChanged)
    EVT_TREE_DELETE_ITEM(treeId, OdTreeCtrl::OnItemDeleted)
    EVT_TREE_ITEM_ACTIVATED(treeId, OdTreeCtrl::OnItemActivated)
    EVT_RIGHT_DOWN(OdTreeCtrl::OnRightDown)
    EVT_RIGHT_UP(OdTreeCtrl::OnRightUp)
    EVT_ENTER_WINDOW(OdTreeCtrl::OnMouseEnter)
    EVT_TREE_BEGIN_DRAG(treeId, OdTreeCtrl::OnBeginDrag)
    EVT_TREE_BEGIN_LABEL_EDIT(treeId, OdTreeCtrl::OnBeginLabelEdit)
    EVT_TREE_END_LABEL_EDIT(treeId, OdTreeCtrl::OnEndLabelEdit)
    EVT_TREE_KEY_DOWN(treeId, OdTreeCtrl::OnTreeKeyDown)
wxEND_EVENT_TABLE()
// clang-format on

OdTreeCtrl::OdTreeCtrl(wxWindow* parent, OdTreeIntents* intents, OdSettings* settings, wxTextCtrl* pathLine)
    : wxTreeCtrl(parent, treeId, wxDefaultPosition, wxDefaultSize,
                 wxBORDER_STATIC | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_MULTIPLE,
                 wxDefaultValidator, "treeCtrl"),
      intents(intents),
      settings(settings),
      pathLine(pathLine)
{
    AssignImageList(LoadTreeIcons());
    fileOps = std::make_unique<OdTreeFileOps>(this);
    // Files dragged from a file manager; the tree reads their list itself.
    SetDropTarget(new OdTreeDropTarget(this));
    SetUpRoot();
}

OdTreeCtrl::~OdTreeCtrl()
{
    // Deleting the items would report each one to a page that is being destroyed.
    intents = nullptr;
}

wxString OdTreeCtrl::ResolveRootPath(const wxString& configured, const wxString& currentDir)
{
    auto startsWithPart = [&](const wxString& part) {
        return configured == part || configured.StartsWith(part + "/");
    };
    wxString path;
    if (startsWithPart(".."))
        path = OdJoinPath(ParentFolder(currentDir), configured.substr(2));
    else if (startsWithPart("."))
        path = OdJoinPath(currentDir, configured.substr(1));
    else if (!configured.StartsWith("/"))
        path = OdJoinPath(currentDir, configured);
    else
        path = configured;
    while (path.length() > 1 && path.EndsWith("/"))
        path.RemoveLast();
    while (path.Replace("//", "/"))
        ;
    return path;
}

bool OdTreeCtrl::AskForMissingRoot(wxString& rootPath)
{
    while (!wxDirExists(rootPath)) {
        // Before the main window is shown, the question stands on its own in the middle of the screen.
        wxWindow* top = wxGetTopLevelParent(this);
        const bool atStart = !top || !top->IsShown();
        OdMissingRootDlg dialog(atStart ? nullptr : top, rootPath);
        if (dialog.ShowModal() != wxID_OK)
            continue;
        switch (dialog.GetChoice()) {
        case OdMissingRootDlg::Retry:
            break;
        case OdMissingRootDlg::ExitProgram:
            if (atStart)
                std::_Exit(0);   // nothing is open yet, and the settings stay as they are
            // Later notes may be open: the close sequence runs as for any exit, once this event is over.
            top->CallAfter([top] { top->Close(); });
            return false;
        case OdMissingRootDlg::UseCurrentFolder:
            rootPath = wxGetCwd();
            break;
        default:
            break;
        }
    }
    return true;
}

void OdTreeCtrl::SetUpRoot()
{
    wxString rootPath = ResolveRootPath(pathLine->GetValue(), wxGetCwd());
    AskForMissingRoot(rootPath);
    pathLine->SetValue(rootPath);

    wxTreeItemId rootItem = AddRoot(OdMsg(5), IconFolder, -1, new OdTreeItemData(rootPath));
    SetItemImage(rootItem, IconFolderOpen, wxTreeItemIcon_Expanded);
    Populate(rootItem, rootPath, 2);
}

void OdTreeCtrl::Populate(const wxTreeItemId& parent, const wxString& folder, int depth)
{
    if (depth < 0)
        return;
    std::vector<OdDirEntry> entries;
    std::vector<wxString> temporaries;
    const bool read = OdListTreeEntries(folder, *settings, entries, temporaries);
    const int readError = errno;
    MarkReadable(parent, read ? wxString() : wxSysErrorMsgStr(readError));
    if (!read)
        return;
    // The tree never shows them, so a save killed half-way would leave them here unseen for good.
    if (!temporaries.empty())
        OdRemoveStaleTemporaries(folder, temporaries);
    for (const OdDirEntry& entry : entries) {
        wxString full = OdJoinPath(folder, entry.name);
        if (entry.isFolder) {
            auto* data = new OdTreeItemData(depth - 1 >= 0, full, entry.name, true, OriginFolder);
            wxTreeItemId child = AppendItem(parent, entry.name, IconFolder, -1, data);
            SetItemImage(child, IconFolderOpen, wxTreeItemIcon_Expanded);
            Populate(child, full, depth - 1);
        } else {
            auto* data = new OdTreeItemData(true, full, entry.name, false, OriginFile);
            AppendItem(parent, entry.name, GetItemIcon(entry.name, entry.readOnly, settings->check_extodz_enable),
                       -1, data);
        }
    }
    SortChildren(parent);
}

void OdTreeCtrl::RefreshItem(const wxTreeItemId& item)
{
    OdTreeItemData* data = GetItemDataOf(item);
    if (!data || !data->isFolder)
        return;
    OdTreeSelectionGuard guard(this);
    DeleteChildren(item);
    Populate(item, data->path, 2);
    data->listed = true;
}

void OdTreeCtrl::MarkReadable(const wxTreeItemId& item, const wxString& whyNot)
{
    OdTreeItemData* data = GetItemDataOf(item);
    if (!data || data->unreadable == whyNot)
        return;
    data->unreadable = whyNot;
    // Its label is greyed, so that it does not pass for an empty folder.
    SetItemTextColour(item, whyNot.empty() ? wxNullColour : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
}

OdTreeItemData* OdTreeCtrl::GetItemDataOf(const wxTreeItemId& item) const
{
    return item.IsOk() ? static_cast<OdTreeItemData*>(GetItemData(item)) : nullptr;
}

int OdTreeCtrl::IconOf(const OdTreeItemData& data) const
{
    return GetItemIcon(data.name, data, settings->check_extodz_enable);
}

int OdTreeCtrl::OnCompareItems(const wxTreeItemId& item1, const wxTreeItemId& item2)
{
    OdTreeItemData* a = GetItemDataOf(item1);
    OdTreeItemData* b = GetItemDataOf(item2);
    if (!a || !b)
        return 0;
    return OdCompareItems(*a, *b);
}

void OdTreeCtrl::SetReadOnlyIndicator(const wxString& text)
{
    OdTellStatusField(this, OdStatusField::ReadOnly, text);
}

bool OdTreeCtrl::OpenItem(const wxTreeItemId& item)
{
    OdTreeItemData* data = GetItemDataOf(item);
    if (!data || !intents)
        return true;
    auto* noNameData = dynamic_cast<OdTreeItemDataNoName*>(data);
    bool noName = noNameData && noNameData->path.empty();
    bool readOnly = data->IsReadOnly();
    if (readOnly)
        SetReadOnlyIndicator(OdMsg(79));

    if (data->isFolder) {
        if (item == GetRootItem() && !wxDirExists(data->path))
            return OpenVanishedRoot();
        if (!wxDirExists(data->path)) {
            OdMessageBox(107, wxOK);
            RemoveAndSelectParent(item);
            return false;
        }
        pathLine->SetValue(data->path);
        intents->OpenFolder(item, data->path);
        if (!data->unreadable.empty()) {
            // Not merely empty, and not merely read-only: its notes cannot be seen at all.
            SetReadOnlyIndicator(OdMsg(321));
            OdTellStatusField(this, OdStatusField::Message, wxString::Format(OdMsg(320), data->unreadable));
        }
        return true;
    }

    if (noName) {
        wxString shownPath = OdJoinPath(noNameData->folder, OdNoNameLabel);
        pathLine->SetValue(shownPath);
        intents->OpenNewText(data, shownPath);
        return true;
    }

    // A kind no editor opens (yet) is not opened: the editor would keep showing the previous
    // document under this file's path, and a later save would write it there.
    if (!settings->IsFileExt(data->name).Ok() || !intents->CanOpen(data->path))
        return true;
    if (!wxFileExists(data->path)) {
        OdMessageBox(106, wxOK);
        RemoveAndSelectParent(item);
        return false;
    }
    pathLine->SetValue(data->path);
    intents->OpenDocument(data, readOnly);
    return true;
}

bool OdTreeCtrl::OpenVanishedRoot()
{
    const wxTreeItemId root = GetRootItem();
    OdTreeItemData* data = GetItemDataOf(root);
    wxString rootPath = data->path;
    if (!AskForMissingRoot(rootPath))
        return true;
    const bool moved = rootPath != data->path;
    data->path = rootPath;
    data->name = rootPath;
    // The items are read again only when there are none to keep (a refresh ran while the folder was
    // gone) or they name another folder now; otherwise what they hold stays, a kept text included.
    if (moved || !ItemHasChildren(root))
        RefreshItem(root);
    pathLine->SetValue(rootPath);
    intents->OpenFolder(root, rootPath);
    return true;
}

void OdTreeCtrl::RemoveAndSelectParent(const wxTreeItemId& item)
{
    if (item == GetRootItem())
        return;   // the root stays; opening it asks for its folder
    if (toolkitSelectionDepth > 0) {
        // The control still holds the item while it reports the selection; remove it afterwards.
        pendingRemoval = item;
        CallAfter([this] {
            wxTreeItemId gone = pendingRemoval;
            pendingRemoval = wxTreeItemId();
            if (gone.IsOk())
                RemoveAndSelectParent(gone);
        });
        return;
    }
    wxTreeItemId parent = GetItemParent(item);
    {
        OdTreeSelectionGuard guard(this);
        Delete(item);
    }
    if (parent.IsOk())
        SelectOnly(parent, true, true);
}

void OdTreeCtrl::CollectExpanded(const wxTreeItemId& item, wxArrayString& expanded) const
{
    OdTreeItemData* data = GetItemDataOf(item);
    if (!data || !data->isFolder)
        return;
    if (IsExpanded(item))
        expanded.Add(data->path);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie))
        CollectExpanded(child, expanded);
}

void OdTreeCtrl::RestoreState(const wxTreeItemId& item, wxArrayString& expanded, wxArrayString& lastEdited)
{
    bool top = item == GetRootItem();
    if (top)
        Freeze();   // one repaint after all the expanding
    OdTreeItemData* data = GetItemDataOf(item);
    if (data && data->isFolder) {
        int at = expanded.Index(data->path, true);
        if (at != wxNOT_FOUND) {
            expanded.RemoveAt(at);
            Expand(item);
        }
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie))
            RestoreState(child, expanded, lastEdited);
    } else if (data) {
        int at = lastEdited.Index(data->path, true);
        if (at != wxNOT_FOUND) {
            lastEdited.RemoveAt(at);
            SelectOnly(item, true, true);
        }
    }
    if (top) {
        Thaw();
        // Without a last edited note the root is current: the keys of the tree start from it.
        if (!GetCurrentItem().IsOk())
            SelectOnly(item, true, true);
        Scroll(0, 0);
        SetFocus();
    }
}

wxTreeItemId OdTreeCtrl::GetCurrentItem() const
{
    wxArrayTreeItemIds selected;
    if (GetSelections(selected) == 0)
        return wxTreeItemId();
    return GetFocusedItem();
}

wxTreeItemId OdTreeCtrl::GetCommandItem() const
{
    return contextItem.IsOk() ? contextItem : GetCurrentItem();
}

size_t OdTreeCtrl::GetCommandSelection(wxArrayTreeItemIds& items) const
{
    items.clear();
    // A right click on a selected item acts on the whole selection, on another item on that item.
    if (contextItem.IsOk() && !IsSelected(contextItem)) {
        items.Add(contextItem);
        return 1;
    }
    return GetSelections(items);
}

void OdTreeCtrl::SelectOnly(const wxTreeItemId& item, bool select, bool unselectOthers)
{
    if (!item.IsOk())
        return;
    wxTreeItemId oldItem = GetFocusedItem();
    if (oldItem != item) {
        if (!SelectionChanging(oldItem, item))
            return;
        {
            OdTreeSelectionGuard guard(this);
            if (IsSelected(item))
                SelectItem(item, false);
            SelectItem(item, true);   // the caret follows the selection in this control
        }
        if (!SelectionChanged(oldItem, item))
            return;
    }
    MarkSelection(item, select, unselectOthers);
}

void OdTreeCtrl::MarkSelection(const wxTreeItemId& item, bool select, bool unselectOthers)
{
    OdTreeSelectionGuard guard(this);
    if (unselectOthers)
        UnselectAll();
    if (select && !IsSelected(item))
        SelectItem(item, true);
}

bool OdTreeCtrl::SelectionChanging(const wxTreeItemId& oldItem, const wxTreeItemId& newItem)
{
    if (!intents || oldItem == newItem)
        return true;
    // The open document is saved before anything else is opened; "not now" keeps it selected, and a
    // new text without a file whose save failed stays selected too.
    OdSaveOutcome outcome = intents->SaveDocument(true);
    if (outcome == OdSaveOutcome::Cancelled)
        return false;
    OdTreeItemData* leaving = GetItemDataOf(oldItem);
    if (outcome == OdSaveOutcome::Failed && leaving && !leaving->isFolder && leaving->path.empty()
        && leaving == intents->GetOpenItem())
        return false;
    return true;
}

bool OdTreeCtrl::SelectionChanged(const wxTreeItemId& oldItem, const wxTreeItemId& newItem)
{
    contextItem = wxTreeItemId();
    if (!intents)
        return true;
    if (const OdTreeItemData* leaving = GetItemDataOf(oldItem)) {
        if (!leaving->unreadable.empty())
            OdTellStatusField(this, OdStatusField::Message, OdMsg(1));   // it spoke of that folder only
        intents->LeaveItem(leaving);
    }
    if (!newItem.IsOk())
        return true;
    SetReadOnlyIndicator(OdMsg(1));
    if (!OpenItem(newItem))
        return false;
    if (!IsSelected(newItem)) {
        OdTreeSelectionGuard guard(this);
        SelectItem(newItem, true);
    }
    return true;
}

void OdTreeCtrl::UpdateCurrentItem()
{
    wxTreeItemId item = GetCurrentItem();
    OdTreeItemData* data = GetItemDataOf(item);
    if (!data || !intents)
        return;
    // Saved before the folder is read again and the item reopened from disk.
    if (!OdMayGoOn(intents->SaveDocument(true)))
        return;
    if (data->isFolder)
        RefreshItem(item);
    SelectionChanged(wxTreeItemId(), item);
}

void OdTreeCtrl::ShowNewFile(const wxString& path)
{
    const wxString folder = path.BeforeLast('/');
    std::vector<wxTreeItemId> stack{GetRootItem()};
    while (!stack.empty()) {
        wxTreeItemId item = stack.back();
        stack.pop_back();
        OdTreeItemData* data = GetItemDataOf(item);
        if (!data || !data->isFolder)
            continue;
        if (data->path == folder) {
            RefreshItem(item);
            return;
        }
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie))
            stack.push_back(child);
    }
}

bool OdTreeCtrl::SelectPath(const wxString& path)
{
    wxTreeItemId item = GetRootItem();
    OdTreeItemData* data = GetItemDataOf(item);
    if (!data || !path.StartsWith(data->path + "/"))
        return false;
    while (data->path != path) {
        if (!data->isFolder)
            return false;
        Expand(item);   // lists the folders below it
        wxTreeItemId next;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk() && !next.IsOk();
             child = GetNextChild(item, cookie)) {
            OdTreeItemData* childData = GetItemDataOf(child);
            if (childData && (childData->path == path || path.StartsWith(childData->path + "/")))
                next = child;
        }
        if (!next.IsOk())
            return false;
        item = next;
        data = GetItemDataOf(item);
    }
    SelectOnly(item, true, true);
    return GetCurrentItem() == item;
}

void OdTreeCtrl::RenameOpenedItem(const wxTreeItemId& item, OdTreeItemData* data, const wxString& newPath,
                                  const wxString& newName)
{
    if (!item.IsOk())
        return;
    if (!data)
        data = GetItemDataOf(item);
    if (!data)
        return;
    data->path = newPath;
    data->name = newName;
    pathLine->SetValue(newPath);
    wxTreeItemId parent = GetItemParent(item);
    if (parent.IsOk())
        SortChildren(parent);
    SetItemText(item, newName);
    if (data->isFolder)
        RefreshItem(item);
}

void OdTreeCtrl::ShowContextMenu(const wxPoint& at)
{
    wxMenu menu;
    menu.AppendSubMenu(OdBuildFileOperationMenu(), OdMsg(43));
    menu.Append(CMD_NEW_TEXT, OdMsg(29));
    menu.Append(CMD_NEW_FOLDER, OdMsg(30));
    menu.AppendSeparator();
    menu.Append(CMD_UPDATE, OdMsg(45));
    menu.Append(CMD_PROPERTIES, OdMsg(75));
    // The clicked item is marked while its menu is open, and only the chosen command acts on it.
    const wxTreeItemId target = contextItem;
    if (target.IsOk())
        SetItemDropHighlight(target, true);
    const int command = GetPopupMenuSelectionFromUser(menu, at);
    if (target.IsOk())
        SetItemDropHighlight(target, false);
    contextItem = wxTreeItemId();
    if (command != wxID_NONE && target.IsOk())
        RunContextCommand(target, command);
}

void OdTreeCtrl::RunContextCommand(const wxTreeItemId& item, int command)
{
    // The command travels the frame's road like a menu command, acting on `item` meanwhile.
    contextItem = item;
    SendCommand(command);
    contextItem = wxTreeItemId();
}

void OdTreeCtrl::SendCommand(int command)
{
    wxCommandEvent chosen(wxEVT_MENU, command);
    chosen.SetEventObject(this);
    ProcessWindowEvent(chosen);
}

void OdTreeCtrl::OnTreeKeyDown(wxTreeEvent& event)
{
    const wxKeyEvent& key = event.GetKeyEvent();
    const int code = key.GetKeyCode();
    // Delete erases the selection as the menu's erase does, its question included. While a label is
    // edited the key belongs to the label's text.
    if ((code == WXK_DELETE || code == WXK_NUMPAD_DELETE) && key.GetModifiers() == wxMOD_NONE && IsLabelIdle()) {
        SendCommand(CMD_ERASE);
        return;
    }
    event.Skip();
}

void OdTreeCtrl::OnItemExpanding(wxTreeEvent& event)
{
    wxTreeItemId item = event.GetItem();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie)) {
        OdTreeItemData* data = GetItemDataOf(child);
        if (data && data->isFolder && !data->listed) {
            Populate(child, data->path, 2);
            data->listed = true;
        }
    }
}

void OdTreeCtrl::OnItemCollapsing(wxTreeEvent& event)
{
    if (event.GetItem() == GetRootItem())
        event.Veto();
}

void OdTreeCtrl::OnSelChanging(wxTreeEvent& event)
{
    if (selectionEventsOff == 0 && !SelectionChanging(event.GetOldItem(), event.GetItem()))
        event.Veto();
}

void OdTreeCtrl::OnSelChanged(wxTreeEvent& event)
{
    if (selectionEventsOff == 0) {
        ++toolkitSelectionDepth;
        SelectionChanged(event.GetOldItem(), event.GetItem());
        --toolkitSelectionDepth;
    }
    event.Skip();
}

void OdTreeCtrl::OnItemDeleted(wxTreeEvent& event)
{
    if (event.GetItem() == contextItem)
        contextItem = wxTreeItemId();
    if (event.GetItem() == pendingRemoval)
        pendingRemoval = wxTreeItemId();
    if (intents)
        intents->ItemDeleted(GetItemDataOf(event.GetItem()));
}

// Double clicks neither open nor fold: a single selection already opened the item.
void OdTreeCtrl::OnItemActivated(wxTreeEvent&) {}

void OdTreeCtrl::OnRightDown(wxMouseEvent& event)
{
    // Only the context menu's commands act on the clicked item; the selection, the open document
    // and what saving acts on stay as they are.
    int flags = 0;
    contextItem = HitTest(event.GetPosition(), flags);
    SetFocus();
}

void OdTreeCtrl::OnRightUp(wxMouseEvent& event)
{
    int flags = 0;
    wxTreeItemId item = HitTest(event.GetPosition(), flags);
    if (item.IsOk() && item == contextItem)
        ShowContextMenu(event.GetPosition());
    else
        contextItem = wxTreeItemId();
}

void OdTreeCtrl::OnMouseEnter(wxMouseEvent& event)
{
    event.Skip();
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
    if (!intents || !top || !top->IsActive() || !IsLabelIdle())
        return;
    if (settings->auto_save)
        intents->SaveDocument(true, OdSaveAsk::Quiet);
    SetFocus();
}

void OdTreeCtrl::RemoveItem(const wxTreeItemId& item)
{
    if (!item.IsOk() || item == GetRootItem())
        return;
    OdTreeSelectionGuard guard(this);
    Delete(item);
}

void OdTreeCtrl::ReopenItem(const wxTreeItemId& item)
{
    // What the program opens after a drop or a paste is what the next command acts on: alone.
    if (item.IsOk() && SelectionChanged(wxTreeItemId(), item))
        MarkSelection(item, true, true);
}

void OdTreeCtrl::OnBeginDrag(wxTreeEvent& event)
{
    // The drag is the desktop's, not the control's own: the items travel as files to whatever window
    // takes them, and only a drop on this tree (OdTreeDropTarget) moves or copies them here. A drag
    // released anywhere else leaves the notes as they are.
    if (!fileOps->BeginDrag(event.GetItem(), wxGetKeyState(WXK_CONTROL)))
        return;
    OdDragFilesOut(this, fileOps->DraggedPaths());
    fileOps->EndDrag();
}

void OdTreeCtrl::OnBeginLabelEdit(wxTreeEvent& event)
{
    if (!fileOps->BeginLabelEdit(event.GetItem()))
        event.Veto();
}

void OdTreeCtrl::OnEndLabelEdit(wxTreeEvent& event)
{
    if (event.IsEditCancelled())
        return;
    if (!fileOps->RenameItem(event.GetItem(), event.GetLabel()))
        event.Veto();
}
