#pragma once
#include "tree/OdTreeIntents.h"
#include "tree/OdTreeItemData.h"
#include "util/OdRet.h"

#include <wx/treectrl.h>

#include <memory>

class OdTreeFileOps;
class OdSettings;
class wxTextCtrl;

// The folder tree of one root page. It reads the disk three levels ahead of what the user opened,
// lists only files whose extension is registered, and reports every selection to its page as an
// item to open (after the page saved the one being left).
class OdTreeCtrl : public wxTreeCtrl {
public:
    // Resolves the root path held by `pathLine` (asking the user while the folder is missing),
    // writes the final path back into it and lists the root three levels deep.
    // `intents` (the page; nullptr for a tree on its own) hears what the user chose.
    OdTreeCtrl(wxWindow* parent, OdTreeIntents* intents, OdSettings* settings, wxTextCtrl* pathLine);
    ~OdTreeCtrl() override;

    // A configured root as a folder path: "." and ".." (alone or followed by "/") stand for the
    // current directory and its parent, other relative paths are taken from the current directory.
    static wxString ResolveRootPath(const wxString& configured, const wxString& currentDir);

    // Adds the entries of `folder` below `parent`, `depth` + 1 levels deep, and sorts them.
    void Populate(const wxTreeItemId& parent, const wxString& folder, int depth);
    // Reads a folder item's children again from disk.
    void RefreshItem(const wxTreeItemId& item);
    // Asks the page to open what the item stands for. False when the item turned out to be gone from
    // disk and was removed from the tree.
    bool OpenItem(const wxTreeItemId& item);
    // Appends the path of every expanded folder under and including `item`, depth first.
    void CollectExpanded(const wxTreeItemId& item, wxArrayString& expanded) const;
    // Expands the listed folders and opens the listed files, removing what it used from both lists.
    void RestoreState(const wxTreeItemId& item, wxArrayString& expanded, wxArrayString& lastEdited);
    // The caret item, while at least one item is selected.
    wxTreeItemId GetCurrentItem() const;
    // What a command acts on: the right-clicked item while its context menu runs a command,
    // otherwise the current item / the selection.
    wxTreeItemId GetCommandItem() const;
    size_t GetCommandSelection(wxArrayTreeItemIds& items) const;
    // Runs a command of the context menu on `item` (what the menu does once a command is chosen).
    void RunContextCommand(const wxTreeItemId& item, int command);
    // A file the open new text was first saved as: its folder is read again to list it.
    void ShowNewFile(const wxString& path);
    // Opens the folders down to the item of `path` and makes it current (which opens it); false when
    // the tree does not list it.
    bool SelectPath(const wxString& path);
    // Moves the caret to the item (running the selection handling when it really moves, which opens
    // the item), then optionally unselects every item, then optionally selects the item.
    void SelectOnly(const wxTreeItemId& item, bool select, bool unselectOthers);
    // Gives the item a new path and name (after a first save, rename or drop) and re-sorts it.
    void RenameOpenedItem(const wxTreeItemId& item, OdTreeItemData* data, const wxString& newPath,
                          const wxString& newName);
    // Command 16: saves, re-reads the current folder from disk, and opens the current item again.
    void UpdateCurrentItem();

    OdTreeItemData* GetItemDataOf(const wxTreeItemId& item) const;
    // The icon of a file item with the current settings.
    int IconOf(const OdTreeItemData& data) const;
    OdTreeIntents* GetIntents() const { return intents; }
    OdSettings* GetSettings() const { return settings; }
    // The line above the tree that shows the opened path.
    wxTextCtrl* GetPathLine() const { return pathLine; }
    // True unless a label is being edited.
    bool IsLabelIdle() const { return GetEditControl() == nullptr; }
    // Writes status field 1 of the main window (the read-only indicator).
    void SetReadOnlyIndicator(const wxString& text);

    // The file operations (new, rename, erase, read-only, cut/copy/paste, drag and drop).
    OdTreeFileOps& FileOps() { return *fileOps; }
    // Deletes an item (and its children) without running any selection handling; never the root.
    void RemoveItem(const wxTreeItemId& item);
    // Runs the selection handling for the item with no item being left: the current document is
    // saved and the item opened again, and it becomes the only selection.
    void ReopenItem(const wxTreeItemId& item);

protected:
    int OnCompareItems(const wxTreeItemId& item1, const wxTreeItemId& item2) override;

private:
    void SetUpRoot();
    // Records whether a folder item's entries could be read (`whyNot` empty) and shows it.
    void MarkReadable(const wxTreeItemId& item, const wxString& whyNot);
    // Asks for a root folder while `rootPath` names none: looks again, leaves, or takes the current
    // folder. Before the main window is shown the program ends at once when the user leaves; later
    // the main window is asked to close (its close sequence runs) and false is returned.
    bool AskForMissingRoot(wxString& rootPath);
    // Opening the root whose folder has gone: the root item stays and the user is asked as at start.
    bool OpenVanishedRoot();
    bool SelectionChanging(const wxTreeItemId& oldItem, const wxTreeItemId& newItem);
    // False when the new item was removed while opening.
    bool SelectionChanged(const wxTreeItemId& oldItem, const wxTreeItemId& newItem);
    void RemoveAndSelectParent(const wxTreeItemId& item);
    // Every selection the program makes ends here: the item marked, alone when asked.
    void MarkSelection(const wxTreeItemId& item, bool select, bool unselectOthers);
    void ShowContextMenu(const wxPoint& at);
    // Sends a menu command up the frame's road, as if chosen from the menu.
    void SendCommand(int command);

    void OnItemExpanding(wxTreeEvent& event);
    void OnItemCollapsing(wxTreeEvent& event);
    void OnSelChanging(wxTreeEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    void OnItemDeleted(wxTreeEvent& event);
    void OnItemActivated(wxTreeEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMouseEnter(wxMouseEvent& event);
    void OnBeginDrag(wxTreeEvent& event);
    void OnBeginLabelEdit(wxTreeEvent& event);
    void OnEndLabelEdit(wxTreeEvent& event);
    void OnTreeKeyDown(wxTreeEvent& event);

    OdTreeIntents* intents;
    OdSettings* settings;
    wxTextCtrl* pathLine;
    // The right-clicked item, from the click until its context menu closes.
    wxTreeItemId contextItem;
    // While set, selection events come from the program itself and are not handled.
    int selectionEventsOff = 0;
    // Inside the control's own selection report, items are removed only after it returns.
    int toolkitSelectionDepth = 0;
    wxTreeItemId pendingRemoval;
    std::unique_ptr<OdTreeFileOps> fileOps;

    friend class OdTreeSelectionGuard;
    wxDECLARE_EVENT_TABLE();
};
