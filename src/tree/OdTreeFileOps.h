#pragma once
#include "util/OdRet.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/treebase.h>

#include <vector>

class OdPtrArray;
class OdSettings;
class OdTreeCtrl;
class OdTreeIntents;
class OdTreeItemData;

// The file operations of one folder tree, which is the user's file manager for the notes: new texts
// and folders, renaming by label editing, erasing to the trash, read-only and writable, cut, copy and
// paste of files through the clipboard (shared with the desktop's file managers), moving and copying
// by dragging, and files dropped from a file manager. Each works on disk first and then brings the
// tree up to date; none replaces an existing file or folder.
class OdTreeFileOps {
public:
    explicit OdTreeFileOps(OdTreeCtrl* tree);

    // Command 1: asks for a name (proposed from today's date) and creates the file in the current
    // folder, or adds a new unnamed text when the name is empty or the settings want no question.
    void NewTextFile();
    // Command 2.
    void NewFolder();
    // Command 20: asks for a name and writes the clipboard's bitmap as a new image in the current
    // folder, with the first image extension of the settings always appended (PNG or BMP by that
    // extension); the folder is read again and the new file opened. Messages 95 to 98 and 206.
    void CreateImageFileFromClipboard();
    // Command 5: after message 87, every selected item but the root goes to the trash.
    void EraseSelected();
    // Command 15: starts label editing on the current item (message 105 without one).
    void StartRename();
    // A label edit is about to start: false refuses it (the root and a new text without a file; message
    // 108 with the reason when the user asked for the rename).
    bool BeginLabelEdit(const wxTreeItemId& item);
    // A label edit ended with `label`: renames on disk; false refuses the edit (message 108 and why). An
    // empty or unchanged label renames nothing and says nothing.
    bool RenameItem(const wxTreeItemId& item, const wxString& label);
    // Commands 10 and 11, recursively through selected folders, never through a symbolic link.
    void SetReadOnly();
    void SetWritable();
    // Command 13: the selected items' paths on the clipboard as a file list.
    void CopyFiles();
    // Command 12: the same marked as cut; `cutItems` (the frame's list) then holds their records.
    void CutFiles(OdPtrArray& cutItems);
    // Command 14: copies (or, for a cut list, moves) the clipboard's files into the current folder.
    void PasteFiles();
    // A drag begins on `item`: false refuses it (the root, or a drag already running). The dragged
    // items are the selection then.
    bool BeginDrag(const wxTreeItemId& item, bool ctrlDown);
    bool IsDragging() const { return !dragEnabled; }
    wxArrayString DraggedPaths() const;
    // The running drag was dropped on `target` of this tree; the items move (or, with `copy`, are
    // copied) there when the drag ends.
    void DroppedOnTree(const wxTreeItemId& target, bool copy);
    // The drag ended: moves or copies the items when they were dropped on this tree, and does nothing
    // when they went to another window or nowhere.
    void EndDrag();
    // Moves, or copies with `copy`, the items into the target's folder (messages 101, 103, 104).
    void MoveByDrag(const std::vector<wxTreeItemId>& items, const wxTreeItemId& target, bool copy);
    // Files dropped from a file manager at a point of the tree (client coordinates).
    void DropFiles(const wxPoint& at, const wxArrayString& paths);
    // The same onto an item (its folder when it is a file): messages 106, 104, 116.
    void DropFilesOn(const wxTreeItemId& item, const wxArrayString& paths);

    // The recorded cut items whose files have gone elsewhere (pasted by a file manager, or moved by
    // a paste here) are removed from their trees; records no tree holds any more are forgotten.
    // Only the given trees are touched, and a record is used only when one of them still holds it.
    static void RemoveCutItems(OdPtrArray& cutItems, const std::vector<OdTreeCtrl*>& trees);

private:
    // What became of a named new file: made, refused for its name (another may do), or refused by
    // the folder whatever the name.
    enum class NewFileOutcome { Made, NameRefused, FolderRefuses };
    // Creates an empty file `name` (made fit first: a registered extension appended, said on the status
    // line; message 118) in the folder and selects it; messages 119 and 121, with the reason, when it
    // cannot be made.
    NewFileOutcome MakeNamedFile(const wxTreeItemId& folderItem, const wxString& folder, const wxString& name);
    wxTreeItemId FolderItemOf(const wxTreeItemId& item) const;
    // The selected items without those below another selected item (they go with it); the root
    // counts as no such item.
    std::vector<wxTreeItemId> SelectedTopItems() const;
    wxArrayString PathsOf(const std::vector<wxTreeItemId>& items) const;
    void AddNoNameItem(const wxTreeItemId& folderItem, const wxString& folder);
    wxTreeItemId AppendFileItem(const wxTreeItemId& parent, const wxString& path, const wxString& name, int origin);
    wxTreeItemId AppendFolderItem(const wxTreeItemId& parent, const wxString& path, const wxString& name, int origin);
    void ChangeReadOnly(bool readOnly);
    // `chosen`: the item is one of the selection, not one met inside a chosen folder.
    void ApplyReadOnly(const wxTreeItemId& item, bool readOnly, bool chosen);
    // After the open document (or a folder holding it) moved from `oldPath` to `newPath`: the page
    // opens it at its new place, so that nothing is ever saved to the old one.
    void FollowOpenDocument(const wxString& shownBefore, const wxString& oldPath, const wxString& newPath);
    wxTreeItemId FindByPath(const wxTreeItemId& from, const wxString& path) const;
    // The items whose paths were sent to the trash leave the tree.
    void RemoveItemsOf(const wxArrayString& paths);
    void ReportTrashFailure(const wxString& path, const wxString& reason);

    OdTreeCtrl* tree;
    OdTreeIntents* intents;
    OdSettings& settings;
    // Set while command 15 starts an edit; edits the control starts by itself are not the user's ask.
    bool renameAsked = false;
    bool dragEnabled = true;
    std::vector<wxTreeItemId> dragged;
    wxTreeItemId dropTarget;
    bool dropCopies = false;
};
