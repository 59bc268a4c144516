#pragma once
#include "base/OdProgramLauncher.h"
#include "pages/OdPanel.h"
#include "util/OdRet.h"

#include <wx/notebook.h>

class OdPanel;
class OdPtrArray;
class OdSettings;

// The frame's client area: one tab per root folder, each an OdPanel. Frame commands that act on a
// document or a tree go to the selected page; with no page they do nothing. Folders dropped on the
// tabs become new roots.
class OdNotebook : public wxNotebook {
public:
    OdNotebook(wxWindow* parent, OdSettings* settings);

    // Builds the root pages from index `start` on, keeping the pages before it.
    void BuildPages(size_t start);
    // Saves the current page's document; Unchanged when there is no page.
    OdSaveOutcome SaveCurrent(bool withStatusMessage, OdSaveAsk ask = OdSaveAsk::User);
    // Every page shows its document anew when the file changed on disk and it has no edits.
    void ReloadChangedDocuments();
    // Texts that could not be saved, of every page, by note path.
    wxArrayString KeptTextPaths() const;
    // Recovered unsaved texts from an earlier run are offered, each to the page whose root holds
    // its note; answered ones leave the recovery folder. The notices of that run go to the status
    // line.
    void OfferRecoveries();
    // Passes a frame command to the current page; false when no page took it.
    bool ExecuteCommand(int command);
    // Events of a find dialog, for the page that opened it (the current page when none did).
    void OnFindEvent(wxFindDialogEvent& event);
    void OnReplaceEvent(wxFindDialogEvent& event);
    // Cut File on the current page's tree; `cutItems` (the frame's) then holds the cut items.
    void CutFiles(OdPtrArray& cutItems);
    // The cut items whose files have gone elsewhere leave their trees (at the frame's activation).
    void RemoveCutItems(OdPtrArray& cutItems);
    // Every tree expands the folders and opens the files it had at the last exit.
    void RestoreAll();
    // RestoreAll is still to come: until then, what the last exit stored is what the next one keeps.
    void AwaitRestore() { restorePending = true; }
    bool IsRestorePending() const { return restorePending; }
    // Expanded folders of every tree, and each page's open file.
    void CollectState(wxArrayString& expanded, wxArrayString& lastEdited);
    void ApplySettingsAll();
    void SetBackgroundAll(const wxColour& colour);
    void FocusTree();
    void FocusEditor();
    // True unless the current page's tree is editing a label.
    bool IsTreeLabelIdle() const;
    // Paths, selection and editor rectangle of the current page, for external programs.
    OdPageContext GetPageContext() const;
    // Adds a root per path (a folder, or the folder holding a file) and builds its page. Returns how
    // many were added.
    size_t AddRoots(const wxArrayString& paths);
    // Shows files and folders named from outside (the command line, a later start): a file under a
    // root is opened in that root's tree with the folders down to it expanded, a folder under a root
    // is expanded; a path under no root becomes a root of its own, as if dropped on the tabs, and a
    // file in it is opened. The page of the last path stays selected.
    void ShowPaths(const wxArrayString& paths);

    OdPanel* GetPanel(size_t index) const;
    OdPanel* GetCurrentPanel() const;

    // A tab's label: the root's name, marked while the page's document has unsaved edits.
    static wxString TabLabel(const wxString& rootName, bool unsaved);

    // The name a dropped path gives its root: the last part without its extension.
    static wxString RootNameFor(const wxString& path);
    // Of the root folders (absolute, as the trees hold them), the index of the deepest one that holds
    // or is `path`; wxNOT_FOUND when none does.
    static int DeepestRootHolding(const wxArrayString& roots, const wxString& path);
    // The folders from `root` down to the one that holds `path` (both ends included), in that order.
    static wxArrayString FoldersDownTo(const wxString& root, const wxString& path);

private:
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnUnsavedMark(wxCommandEvent& event);
    OdPanel* PageOfDialog(const wxFindDialogEvent& event) const;
    void OnRightUp(wxMouseEvent& event);

    OdSettings* settings;
    bool restorePending = false;

    wxDECLARE_EVENT_TABLE();
};
