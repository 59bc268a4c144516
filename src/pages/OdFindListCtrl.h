#pragma once
#include <wx/listctrl.h>

class OdFindTextDlg;

// The result list of the folder panel: one row per hit, a selected row is previewed.
class OdFindListCtrl : public wxListCtrl {
public:
    static const int ControlId = 66;
    // The columns: "*" for a file, the name, the folder below the search's start that holds the item,
    // and the file's first line.
    enum Column { KindColumn = 0, NameColumn = 1, FolderColumn = 2, LineColumn = 3 };

    OdFindListCtrl(OdFindTextDlg* panel, const wxPoint& pos, const wxSize& size);

private:
    void OnItemSelected(wxListEvent& event);

    OdFindTextDlg* panel;

    wxDECLARE_EVENT_TABLE();
};
