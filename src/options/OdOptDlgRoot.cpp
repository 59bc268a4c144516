/*
 * Lets the user edit the name and path of one root. The path can be typed or taken from a folder
 * chooser, which ChooserStart opens at the typed folder where possible; the caller reads both
 * texts from the boxes.
 */
#include "options/OdOptDlgRoot.h"

#include "base/OdMessages.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
constexpr int idChooseFolder = 41;
}

// clang-format off
wxBEGIN_EVENT_TABLE(OdOptDlgRoot, OdOptEntryDlg)
    EVT_BUTTON(idChooseFolder, OdOptDlgRoot::OnChooseFolder)
wxEND_EVENT_TABLE()
// clang-format on

OdOptDlgRoot::OdOptDlgRoot(wxWindow* parent, const wxString& name, const wxString& path) : OdOptEntryDlg(parent)
{
    wxPanel* page = GetPage();
    GetPageSizer()->Add(new wxStaticText(page, wxID_ANY, OdMsg(161)), 0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    nameBox = new wxTextCtrl(page, wxID_ANY, name, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "root_name");
    pathBox = new wxTextCtrl(page, wxID_ANY, path, wxDefaultPosition, wxSize(365, -1), 0, wxDefaultValidator, "root_path");
    row->Add(nameBox, 0, wxRIGHT, 3);
    row->Add(pathBox, 1, wxRIGHT, 3);
    row->Add(new wxButton(page, idChooseFolder, "+", wxDefaultPosition, wxSize(18, 22), wxBU_EXACTFIT));
    GetPageSizer()->Add(row, 0, wxALL | wxEXPAND, 5);
    // Called once the row is in the sizer, since the dialog is fitted to its contents here.
    Finish();
    nameBox->SetFocus();
}

wxString OdOptDlgRoot::ChooserStart(const wxString& typedPath)
{
    // A relative path is tested against the working folder. An existing "docs" is returned as
    // typed, while "", "." and a folder that does not exist all give the full path of the working
    // folder.
    if (typedPath != "." && !typedPath.empty() && wxDirExists(typedPath))
        return typedPath;
    return wxGetCwd();
}

void OdOptDlgRoot::OnChooseFolder(wxCommandEvent&)
{
    // This prompt is the same in both languages.
    wxDirDialog chooser(this, wxString::FromUTF8("Rootとなるフォルダを選択してください。"),
                        ChooserStart(pathBox->GetValue()));
    // Cancel leaves the typed path as it is.
    if (chooser.ShowModal() == wxID_OK)
        pathBox->SetValue(chooser.GetPath());
}
