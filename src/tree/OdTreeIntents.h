#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/treebase.h>

class OdTreeItemData;

// What became of the open document's edits at a save moment.
enum class OdSaveOutcome {
    Unchanged,   // nothing to save (no document, no edits, or not editable)
    Saved,       // on disk (or, with nobody to ask, in a sibling copy)
    Declined,    // the user chose not to save: the editor shows the file again
    Cancelled,   // "not now": nothing discarded, the caller must not go on
    Failed,      // not written: the text is kept (and in a recovery file), still modified
    Kept,        // with nobody to ask and no AutoSave: the text went to a recovery file
};

// Who can answer a question at this save moment.
enum class OdSaveAsk {
    User,     // questions as the settings say
    Quiet,    // never a question (deactivation, the mouse entering a tree): a note changed on disk waits
    Nobody,   // the program is ending on a signal: AutoSave saves, a conflict goes to a sibling copy,
              // otherwise the text goes to the recovery folder
};

inline bool OdMayGoOn(OdSaveOutcome outcome) { return outcome != OdSaveOutcome::Cancelled; }

// What a folder tree tells the page that shows its items. The tree reports what the user chose and
// what it did to files on disk; the page alone opens documents, keeps their caret and scroll, and
// changes their saved and editable state.
class OdTreeIntents {
public:
    virtual ~OdTreeIntents() = default;

    // The one save road for the open document.
    virtual OdSaveOutcome SaveDocument(bool withStatusMessage, OdSaveAsk ask = OdSaveAsk::User) = 0;
    // Saves first when the open document is at or below one of `paths` (they are about to be read,
    // copied, moved, renamed or trashed). False when the operation must not go on.
    virtual bool SaveBeforeTouching(const wxArrayString& paths) = 0;
    // The item of the open document while the tree holds it.
    virtual OdTreeItemData* GetOpenItem() const = 0;
    // The open document has edits not saved yet.
    virtual bool HasUnsavedEdits() const = 0;
    // Some editor opens a file of this name.
    virtual bool CanOpen(const wxString& path) const = 0;

    // Show the folder pane for a folder item.
    virtual void OpenFolder(const wxTreeItemId& item, const wxString& path) = 0;
    // Open a file item as the document, editable unless `readOnly`, where the user last left it.
    virtual void OpenDocument(OdTreeItemData* item, bool readOnly) = 0;
    // Open a new text that has no file yet, shown as `shownPath`.
    virtual void OpenNewText(OdTreeItemData* item, const wxString& shownPath) = 0;
    // The selection leaves `item`: where the user was in its document is kept for the next opening.
    virtual void LeaveItem(const OdTreeItemData* item) = 0;
    // The tree deleted the item.
    virtual void ItemDeleted(const OdTreeItemData* item) = 0;

    // A file or folder moved on disk from `oldPath` (or below it) to `newPath`.
    virtual void PathMoved(const wxString& oldPath, const wxString& newPath) = 0;
    // The open document was renamed to another kind (extension): it goes on in the editor of that
    // kind at `newPath`, written in that kind's format.
    virtual void DocumentChangesKind(const wxTreeItemId& item, const wxString& newPath) = 0;
    // The open document's file went (to the trash, or elsewhere by a cut): nothing may write it back.
    virtual void DocumentGone() = 0;
    // Read-only states changed on disk (`madeReadOnly`: the command made files read-only): the open
    // document's editor follows its file's state.
    virtual void ReadOnlyChanged(bool madeReadOnly) = 0;
};
