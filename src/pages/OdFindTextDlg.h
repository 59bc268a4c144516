#pragma once
#include "find/OdFindEngine.h"
#include "pages/OdInterFace_Edit.h"

#include <wx/panel.h>
#include <wx/treebase.h>

class OdFindListCtrl;
class OdFindTextCtrl;
class OdSettings;
class OdTreeCtrl;
class wxButton;
class wxCheckBox;
class wxStaticBox;

// The folder panel of a root page: searches the notes and folders below the opened folder by name,
// by text or both, lists the hits with their first line, previews the highlighted one read-only and
// selects it in the tree. With no keyword it lists what lies directly inside the folder.
class OdFindTextDlg : public wxPanel {
public:
    enum ButtonId { StartId = 61, SelectId = 62, NextId = 63 };

    // canvasIndex: the page's, whose scratch folder the preview of tag files shares.
    OdFindTextDlg(wxWindow* parent, OdTreeCtrl* tree, OdSettings* settings, int canvasIndex = 0);
    ~OdFindTextDlg() override;

    // The folder the panel searches.
    void SetStartFolder(const wxTreeItemId& folder);
    // The result list becomes the items directly inside the start folder, in tree order, and the
    // preview highlights go.
    void ShowFolderContents();
    // Searches with the keyword box and the check boxes (button Start, Enter in the keyword box).
    void Search();
    // Shows the result in the row in its viewer, read-only.
    void Preview(long row);
    // Selects the highlighted result in the tree, which opens it on the page.
    void SelectResult();
    // Finds the keyword onward in the shown preview.
    void FindNext();

    // How each item is tested in a search: the pass's own test unless replaced (tests slow it down to
    // press Skip in the middle of a pass).
    void SetItemTest(const OdFindPassItemTest& test) { itemTest = test; }

    OdFindTextCtrl* GetKeywordText() const { return keywordText; }
    OdFindListCtrl* GetResultList() const { return resultList; }
    wxCheckBox* GetTextCheck() const { return textCheck; }
    wxCheckBox* GetNameCheck() const { return nameCheck; }
    wxCheckBox* GetFocusCheck() const { return focusCheck; }
    wxCheckBox* GetSubfolderCheck() const { return subfolderCheck; }
    wxButton* GetStartButton() const { return startButton; }
    wxButton* GetSelectButton() const { return selectButton; }
    wxButton* GetNextButton() const { return nextButton; }
    const wxArrayTreeItemIds& GetResults() const { return results; }
    long GetHighlightedResult() const { return highlighted; }
    OdInterFace_EditArray& GetViewers() { return viewers; }

private:
    // Appends the items below `folder` in tree order (a folder before its contents), reading folders
    // the tree has not read yet.
    void Collect(const wxTreeItemId& folder, bool subfolders, std::vector<OdFolderId>& way,
                 std::vector<wxTreeItemId>& ids, std::vector<OdFindItem>& items);
    void FillResultList();
    // Says in the result list that a search found nothing.
    void ShowNoHits();
    void Highlight(const std::vector<wxString>& words);
    void LayOut();

    void OnStart(wxCommandEvent& event);
    void OnSelect(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    OdTreeCtrl* tree;
    OdSettings* settings;
    wxTreeItemId startFolder;
    long highlighted = -1;
    wxArrayTreeItemIds results;
    OdFindPassItemTest itemTest;

    wxStaticBox* keywordGroup;
    OdFindTextCtrl* keywordText;
    wxButton* startButton;
    wxCheckBox* textCheck;
    wxCheckBox* nameCheck;
    wxCheckBox* focusCheck;
    wxCheckBox* subfolderCheck;
    wxStaticBox* findGroup;
    OdFindListCtrl* resultList;
    wxButton* selectButton;
    wxButton* nextButton;
    // One viewer per file kind that has one, in the order they are asked. Owned.
    OdInterFace_EditArray viewers;

    wxDECLARE_EVENT_TABLE();
};
