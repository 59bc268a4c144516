#pragma once
#include "pages/OdInterFace_Edit.h"
#include "pages/OdRecovery.h"
#include "platform/OdFileStamp.h"
#include "tree/OdTreeIntents.h"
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

// Sent up to the notebook and the frame when the page's open document turns unsaved or saved again
// (GetInt: 1 unsaved); the event object is the page.
wxDECLARE_EVENT(OdEVT_UNSAVED_MARK, wxCommandEvent);

// One tab of the notebook: the path line above a splitter holding the root's tree on the left and,
// on the right, the editor of the opened document or the folder pane. It opens documents in the
// editor that accepts them, saves the current document, and runs the editing commands on it. It is
// the one owner of the open document: the tree only reports what the user chose.
class OdPanel : public wxPanel, public OdTreeIntents {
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
    OdSaveOutcome SaveDocument(bool withStatusMessage, OdSaveAsk ask = OdSaveAsk::User) override;
    // Runs the save road first when the open document is at or below one of `paths` (an operation is
    // about to read, copy, move, rename or trash them). False when the operation must not go on.
    bool SaveBeforeTouching(const wxArrayString& paths) override;

    // What the tree reports (see OdTreeIntents).
    OdTreeItemData* GetOpenItem() const override { return currentItem; }
    bool HasUnsavedEdits() const override;
    bool CanOpen(const wxString& path) const override;
    void OpenFolder(const wxTreeItemId& item, const wxString& path) override;
    void OpenDocument(OdTreeItemData* item, bool readOnly) override;
    void OpenNewText(OdTreeItemData* item, const wxString& shownPath) override;
    void LeaveItem(const OdTreeItemData* item) override;
    // The item goes: the page forgets it when it was the open document's item (the document stays
    // open under its path), and where the user was in it.
    void ItemDeleted(const OdTreeItemData* item) override;
    // The open document, kept texts and remembered places follow a move on disk.
    void PathMoved(const wxString& oldPath, const wxString& newPath) override;
    void DocumentChangesKind(const wxTreeItemId& item, const wxString& newPath) override;
    void DocumentGone() override;
    void ReadOnlyChanged(bool madeReadOnly) override;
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
    // The open document has edits that are not on disk, as last told with OdEVT_UNSAVED_MARK.
    bool ShowsUnsaved() const { return shownUnsaved; }
    // The open document's file name (a new text: the no-name label); empty for none.
    wxString DocumentName() const;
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

    OdTreeCtrl* GetTree() const { return tree; }
    wxTextCtrl* GetPathLine() const { return pathLine; }
    OdSplitWin* GetSplitter() const { return splitter; }
    const OdInterFace_EditArray& GetEditors() const { return editors; }
    size_t GetRootIndex() const { return root; }

    // The inserted date ("%Y-%m-%d") and time ("%H:%M:%S", or "%H:%M" without seconds).
    static wxString DateText(const wxDateTime& when);
    static wxString TimeText(const wxDateTime& when, bool withoutSeconds);
    // A jump answer: a base-10 line number counted from 1 (0 taken as 1), given back counted from 0
    // as the editors take it; false for anything else.
    static bool ParseLineNumber(const wxString& answer, long& line);

private:
    void OnSize(wxSizeEvent& event);
    void OnEditorText(wxCommandEvent& event);
    void OnRecoveryTimer(wxTimerEvent& event);
    void OnIdle(wxIdleEvent& event);
    // Tells OdEVT_UNSAVED_MARK when the open document's unsaved state differs from the one last told.
    void UpdateUnsavedMark();
    // The open document is back to what its file holds (saved, reverted, edits undone): a text kept
    // for it and its recovery are stale and go.
    void ForgetKeptWhenClean();
    void LayOut();
    void OpenSelected(bool foldersToo);
    // `item` is now the open document (its file loaded in the current editor): a text kept for it is
    // put back. A folder or nothing: no document.
    void DocumentOpened(OdTreeItemData* item);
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
    bool loadNoticeShown = false;            // the status line holds the open note's load notice
    OdFileStamp documentStamp;               // the file as last read or written
    std::map<wxString, wxString> keptTexts;
    // Where the user left each document, by path, for its next opening.
    struct DocumentPlace {
        long caret = 0;
        int scrollY = 0;
        int scrollX = 0;
    };
    std::map<wxString, DocumentPlace> places;
    OdRecovery recovery;
    wxTimer recoveryTimer;
    wxDateTime lastRecoveryWrite;   // invalid until the open document's first recovery write
    bool shownUnsaved = false;      // what OdEVT_UNSAVED_MARK last told, and of which document
    wxString shownKey;
    wxFindReplaceData findData;                  // shared by the page's find dialogs
    wxFindReplaceDialog* findDialog = nullptr;

    wxDECLARE_EVENT_TABLE();
};
