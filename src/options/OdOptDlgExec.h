#pragma once
#include "options/OdOptEntryDlg.h"

class wxCheckBox;
class wxTextCtrl;

// The entry dialog of one external program: title, program path ("+" for a file chooser) and how
// the program is started.
class OdOptDlgExec : public OdOptEntryDlg {
public:
    OdOptDlgExec(wxWindow* parent, const wxString& title, const wxString& path, bool windMove, bool waitExit);

    wxTextCtrl* GetTitleBox() const { return titleBox; }
    wxTextCtrl* GetPathBox() const { return pathBox; }
    wxCheckBox* GetWindMoveBox() const { return windMoveBox; }
    wxCheckBox* GetWaitExitBox() const { return waitExitBox; }

private:
    void OnChooseFile(wxCommandEvent& event);

    wxTextCtrl* titleBox = nullptr;
    wxTextCtrl* pathBox = nullptr;
    wxCheckBox* windMoveBox = nullptr;
    wxCheckBox* waitExitBox = nullptr;

    wxDECLARE_EVENT_TABLE();
};
