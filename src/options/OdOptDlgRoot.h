#pragma once
#include "options/OdOptEntryDlg.h"

class wxTextCtrl;

// The entry dialog of one root folder: its tree name and its path, with "+" for a folder chooser.
class OdOptDlgRoot : public OdOptEntryDlg {
public:
    OdOptDlgRoot(wxWindow* parent, const wxString& name, const wxString& path);

    wxTextCtrl* GetNameBox() const { return nameBox; }
    wxTextCtrl* GetPathBox() const { return pathBox; }

    // The folder the chooser starts in: the path typed when it names an existing folder and is not
    // exactly ".", otherwise the working folder.
    static wxString ChooserStart(const wxString& typedPath);

private:
    void OnChooseFolder(wxCommandEvent& event);

    wxTextCtrl* nameBox = nullptr;
    wxTextCtrl* pathBox = nullptr;

    wxDECLARE_EVENT_TABLE();
};
