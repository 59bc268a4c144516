/*
 * Shows the title, path and start options of one program for editing. The constructor puts the
 * given values into the controls, and the getters hand out the controls themselves, so the caller
 * reads the edited values from them while the dialog still exists. The file button only replaces
 * the path text.
 */
#include "options/OdOptDlgExec.h"

#include "base/OdMessages.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
constexpr int idChooseFile = 47;
}

// clang-format off
wxBEGIN_EVENT_TABLE(OdOptDlgExec, OdOptEntryDlg)
    EVT_BUTTON(idChooseFile, OdOptDlgExec::OnChooseFile)
wxEND_EVENT_TABLE()
// clang-format on

OdOptDlgExec::OdOptDlgExec(wxWindow* parent, const wxString& title, const wxString& path, bool windMove,
                           bool waitExit)
    : OdOptEntryDlg(parent)
{
    // The page and its sizer were made by the OdOptEntryDlg constructor, so they are ready here.
    wxPanel* page = GetPage();
    GetPageSizer()->Add(new wxStaticText(page, wxID_ANY, OdMsg(166)), 0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    titleBox = new wxTextCtrl(page, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "exec_title");
    pathBox = new wxTextCtrl(page, wxID_ANY, path, wxDefaultPosition, wxSize(365, -1), 0, wxDefaultValidator, "exec_path");
    row->Add(titleBox, 0, wxRIGHT, 3);
    row->Add(pathBox, 1, wxRIGHT, 3);
    row->Add(new wxButton(page, idChooseFile, "+", wxDefaultPosition, wxSize(18, 22), wxBU_EXACTFIT));
    GetPageSizer()->Add(row, 0, wxALL | wxEXPAND, 5);
    windMoveBox = new wxCheckBox(page, wxID_ANY, OdMsg(167));
    windMoveBox->SetValue(windMove);
    waitExitBox = new wxCheckBox(page, wxID_ANY, OdMsg(168));
    waitExitBox->SetValue(waitExit);
    GetPageSizer()->Add(windMoveBox, 0, wxALL, 5);
    GetPageSizer()->Add(waitExitBox, 0, wxALL, 5);
    // Must follow the last Add: it creates OK and Cancel and fits the dialog to what the sizer
    // holds by then.
    Finish();
    titleBox->SetFocus();
}

void OdOptDlgExec::OnChooseFile(wxCommandEvent&)
{
    // The working folder stays: relative roots, the settings folder and the Files folder are
    // resolved against it, and a page rebuilt after a move would show another folder.
    wxFileDialog chooser(this, OdMsg(85), wxString(), wxString(), OdMsg(164), wxFD_OPEN);
    // Leaving the chooser by Cancel keeps the path that was typed.
    if (chooser.ShowModal() != wxID_OK)
        return;
    const wxString chosen = chooser.GetPath();
    if (chosen.empty())
        return;
    // Replaces the whole text of the box, not just the selected part.
    pathBox->SetValue(chosen);
}
