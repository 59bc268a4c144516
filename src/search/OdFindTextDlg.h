#pragma once
#include "pages/OdInterFace_Edit.h"

#include <wx/panel.h>
#include <wx/treebase.h>

class OdSettings;
class OdTreeCtrl;
class wxListCtrl;

// The folder pane of a root page: lists what lies directly inside the opened folder, each file with
// its first non-blank line as title.
class OdFindTextDlg : public wxPanel {
public:
    OdFindTextDlg(wxWindow* parent, OdTreeCtrl* tree, OdSettings* settings);
    ~OdFindTextDlg() override;

    // The folder the pane shows.
    void SetStartFolder(const wxTreeItemId& folder);
    // The result list becomes the items directly inside the start folder, in tree order.
    void ShowFolderContents();

    wxListCtrl* GetResultList() const { return resultList; }
    const wxArrayTreeItemIds& GetResults() const { return results; }
    OdInterFace_EditArray& GetViewers() { return viewers; }

private:
    void FillResultList();
    void OnSize(wxSizeEvent& event);

    OdTreeCtrl* tree;
    OdSettings* settings;
    wxTreeItemId startFolder;
    wxListCtrl* resultList;
    wxArrayTreeItemIds results;
    // One viewer per file kind; they answer the titles and (later) preview a result. Owned.
    OdInterFace_EditArray viewers;

    wxDECLARE_EVENT_TABLE();
};
