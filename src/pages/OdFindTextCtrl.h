#pragma once
#include <wx/textctrl.h>

class OdFindTextDlg;

// The keyword box of the folder panel: one line; Enter searches, and emptying it shows the folder's
// contents again.
class OdFindTextCtrl : public wxTextCtrl {
public:
    OdFindTextCtrl(OdFindTextDlg* panel, const wxPoint& pos, const wxSize& size);

private:
    void OnEnter(wxCommandEvent& event);
    void OnText(wxCommandEvent& event);

    OdFindTextDlg* panel;

    wxDECLARE_EVENT_TABLE();
};
