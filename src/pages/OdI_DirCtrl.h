#pragma once
#include "pages/OdInterFace_Edit.h"

#include <wx/treebase.h>

class OdFindTextDlg;
class OdSettings;
class OdTreeCtrl;

// The folder pane behind the editor interface: it opens no file and holds no text.
class OdI_DirCtrl : public OdInterFace_Edit {
public:
    OdI_DirCtrl(wxWindow* parent, OdTreeCtrl* tree, OdSettings* settings, int canvasIndex = 0);

    OdFindTextDlg* GetPane() const { return pane; }
    // Shows the folder's contents.
    void ShowFolder(const wxTreeItemId& folder);

    bool FileContains(const wxString& path, const wxString& keyword) const override;
    // Answers false with the text "Dir".
    bool GetFileLine(const wxString& path, int index, wxString& text) const override;
    void ApplySettings(bool reset) override;

private:
    OdFindTextDlg* pane;
};
