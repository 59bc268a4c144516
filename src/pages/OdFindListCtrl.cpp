/*
 * Lists the hits in report columns and hands each selected row to the panel for preview.
 */
#include "pages/OdFindListCtrl.h"

#include "base/OdMessages.h"
#include "pages/OdFindTextDlg.h"

// clang-format off
wxBEGIN_EVENT_TABLE(OdFindListCtrl, wxListCtrl)
    EVT_LIST_ITEM_SELECTED(OdFindListCtrl::ControlId, OdFindListCtrl::OnItemSelected)
wxEND_EVENT_TABLE()
// clang-format on

OdFindListCtrl::OdFindListCtrl(OdFindTextDlg* panel, const wxPoint& pos, const wxSize& size)
    : wxListCtrl(panel, ControlId, pos, size, wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES), panel(panel)
{
    // The columns must be added in the order of the Column enum, whose values the panel uses as
    // column indexes.
    AppendColumn(OdMsg(188), wxLIST_FORMAT_LEFT, 20);
    AppendColumn(OdMsg(189), wxLIST_FORMAT_LEFT, 145);
    AppendColumn(OdMsg(350), wxLIST_FORMAT_LEFT, 120);
    AppendColumn(OdMsg(190), wxLIST_FORMAT_LEFT, 400);
}

void OdFindListCtrl::OnItemSelected(wxListEvent& event)
{
    panel->Preview(event.GetIndex());
    event.Skip();
}
