/*
 * Passes Enter and the emptying of the keyword box on to the panel that holds it.
 */
#include "pages/OdFindTextCtrl.h"

#include "pages/OdFindTextDlg.h"

// clang-format off
wxBEGIN_EVENT_TABLE(OdFindTextCtrl, wxTextCtrl)
    EVT_TEXT_ENTER(wxID_ANY, OdFindTextCtrl::OnEnter)
    EVT_TEXT(wxID_ANY, OdFindTextCtrl::OnText)
wxEND_EVENT_TABLE()
// clang-format on

OdFindTextCtrl::OdFindTextCtrl(OdFindTextDlg* panel, const wxPoint& pos, const wxSize& size)
    : wxTextCtrl(panel, wxID_ANY, wxString(), pos, size, wxTE_PROCESS_ENTER), panel(panel)
{
}

// The event comes only because the box is created with wxTE_PROCESS_ENTER.
void OdFindTextCtrl::OnEnter(wxCommandEvent&) { panel->Search(); }

void OdFindTextCtrl::OnText(wxCommandEvent& event)
{
    if (GetValue().empty())
        panel->ShowFolderContents();
    event.Skip();
}
