#pragma once
#include <wx/listctrl.h>

class OdFindTextDlg;

// The result list of the folder panel: one row per hit, a selected row is previewed.
class OdFindListCtrl : public wxListCtrl {
public:
    static const int ControlId = 66;

    OdFindListCtrl(OdFindTextDlg* panel, const wxPoint& pos, const wxSize& size);

private:
    void OnItemSelected(wxListEvent& event);

    OdFindTextDlg* panel;

    wxDECLARE_EVENT_TABLE();
};
