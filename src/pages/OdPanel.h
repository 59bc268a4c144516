#pragma once
#include "pages/OdInterFace_Edit.h"
#include "pages/OdRecovery.h"
#include "platform/OdFileStamp.h"
#include "util/OdRet.h"

#include <wx/datetime.h>
#include <wx/fdrepdlg.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/treebase.h>

#include <map>

class OdSettings;
class OdSplitWin;
class OdTreeCtrl;
class OdTreeItemData;
class wxTextCtrl;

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

// One tab of the notebook: the path line above a splitter holding the root's tree on the left and,
// on the right, the editor of the opened document or the folder pane. It opens documents in the
// editor that accepts them, saves the current document, and runs the editing commands on it.
class OdPanel : public wxPanel {
public:
    // Builds the page of root `root` of the settings (tree, editors, folder pane, splitter).
    OdPanel(wxWindow* parent, OdSettings* settings, size_t root);
    ~OdPanel() override;

    // Shows the folder pane for a folder, or the first editor that accepts the file and loads it.
    OdRet OpenPath(const wxString& path, bool isFolder, const wxTreeItemId& item);
    // The one save routine, for the open document whatever the tree's selection or right click:
    // writes it when it has changes (asking unless AutoSave is on), never over a file that changed on
    // disk since it was read without asking, and keeps the text (in memory and in the recovery
    // folder) when the write fails.
    OdSaveOutcome SaveDocument(bool withStatusMessage, OdSaveAsk ask = OdSaveAsk::User);
    // Runs the save road first when the open document is at or below one of `paths` (an operation is
    // about to read, copy, move, rename or trash them). False when the operation must not go on.
    bool SaveBeforeTouching(const wxArrayString& paths);
    // The tree opened `item` in the current editor: the page now owns it as the open document and
    // puts back a text kept for it. A folder or nothing: no document.
    void DocumentOpened(OdTreeItemData* item);
    // The open document (or a kept text) moved on disk from `oldPath` (or below it) to `newPath`.
    void DocumentMoved(const wxString& oldPath, const wxString& newPath);
    // The open document's file changed on disk while it has no edits: it is shown anew.
    void ReloadIfChangedOnDisk();
    // The path of the open document; empty for none or a new text without a file.
    const wxString& GetDocumentPath() const { return documentPath; }
    // Texts that could not be saved, by note path, still to be saved or discarded.
    const std::map<wxString, wxString>& GetKeptTexts() const { return keptTexts; }
    // A recovered text is opened in its note as unsaved text; when the note cannot be opened it is
    // kept for it instead.
    void AdoptRecoveredText(const wxString& notePath, const wxString& text);
    // The root folder's path as the tree resolved it.
    wxString GetRootPath() const;
    OdRecovery& GetRecovery() { return recovery; }

    // A frame command for this page; false when it is not one of the page's.
    bool ExecuteCommand(int command);
    void InsertText(const wxString& text);
    // The current editor's selection becomes a coloured string with the colours chosen in its entry
    // dialog, and the editor shows it.
    void AddColorString();
    void InsertDate();
    void InsertTime();
    void InsertString();
    void InsertFile();
    void JumpToLine();
    // Opens a modeless find dialog (wxFR_NOWHOLEWORD) or replace dialog (wxFR_REPLACEDIALOG) on the
    // page's find data, starting with the editor's selected text, searching downwards.
    void OpenFindDialog(int style);
    // Events of the page's find dialogs, for the current editor. When a dialog closes, every editor
    // of the page ends its search and the dialog is destroyed.
    void OnFindEvent(wxFindDialogEvent& event);
    void OnReplaceEvent(wxFindDialogEvent& event);
    // The find dialog opened last, while it is open.
    wxFindReplaceDialog* GetFindDialog() const { return findDialog; }
    // The dialog was opened by this page (the toolkit makes the frame its parent).
    bool OwnsFindDialog(const wxFindReplaceDialog* dialog) const { return dialog->GetData() == &findData; }
    void ShowProperties();
    void SelectAll();
    void ApplySettings();
    void SetBackground(const wxColour& colour);
    void FocusTree();
    void FocusEditor();

    // The editor whose window is the splitter's right window.
    OdInterFace_Edit* GetCurrentEditor() const;
    OdTreeItemData* GetCurrentItem() const { return currentItem; }
    // The tree deleted the item: the page forgets it when it was its current item.
    void ForgetItem(const OdTreeItemData* item);

    OdTreeCtrl* GetTree() const { return tree; }
    wxTextCtrl* GetPathLine() const { return pathLine; }
    OdSplitWin* GetSplitter() const { return splitter; }
    const OdInterFace_EditArray& GetEditors() const { return editors; }
    size_t GetRootIndex() const { return root; }

    // The inserted date ("%Y-%m-%d") and time ("%H:%M:%S", or "%H:%M" without seconds).
    static wxString DateText(const wxDateTime& when);
    static wxString TimeText(const wxDateTime& when, bool withoutSeconds);
    // A jump answer: a base-10 integer of 0 or more; false for anything else.
    static bool ParseLineNumber(const wxString& answer, long& line);

private:
    void OnSize(wxSizeEvent& event);
    void OnEditorText(wxCommandEvent& event);
    void OnRecoveryTimer(wxTimerEvent& event);
    void LayOut();
    void OpenSelected(bool foldersToo);
    // The key of the open document's kept text and recovery: its path, or for a new text its folder
    // and the no-name label. Empty when no document is open.
    wxString DocumentKey() const;
    // Shows the open document's file again as it is on disk, keeping the caret.
    void RevertToDisk();
    // A changed-on-disk note at a save moment: Saved (a copy was written or the user chose to
    // overwrite: `overwrite` set), Declined (disk version reopened) or Cancelled.
    OdSaveOutcome ResolveConflict(OdInterFace_Edit* editor, OdSaveAsk ask, bool& overwrite);
    OdRet WriteSiblingCopy(OdInterFace_Edit* editor, wxString& copyPath);
    void KeepUnsaved(OdInterFace_Edit* editor);
    // No recovery write is due, and the next first change is written soon again.
    void StopRecoveryTimer();

    OdSettings* settings;
    size_t root;
    wxTextCtrl* pathLine = nullptr;
    OdTreeCtrl* tree = nullptr;
    OdSplitWin* splitter = nullptr;
    wxWindow* folderWindow = nullptr;
    OdInterFace_EditArray editors;   // owned by the page (deleted with it); windows are the splitter's
    OdTreeItemData* currentItem = nullptr;   // the open document's item while the tree holds it
    wxString documentPath;                   // see GetDocumentPath
    wxString newTextFolder;                  // set while the open document is a new text
    OdFileStamp documentStamp;               // the file as last read or written
    std::map<wxString, wxString> keptTexts;
    OdRecovery recovery;
    wxTimer recoveryTimer;
    wxDateTime lastRecoveryWrite;   // invalid until the open document's first recovery write
    wxFindReplaceData findData;                  // shared by the page's find dialogs
    wxFindReplaceDialog* findDialog = nullptr;

    wxDECLARE_EVENT_TABLE();
};
