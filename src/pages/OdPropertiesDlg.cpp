/*
 * Gathers facts about one path as ordered label and value pairs and lays them out in a two-column
 * dialog. The gathering needs no window, so the rows can be had without the dialog. The
 * constructor asks for them once, so an open dialog doesn't follow later changes on disk.
 */
#include "pages/OdPropertiesDlg.h"

#include "base/OdMessages.h"
#include "files/OdFileKind.h"
#include "platform/OdFileMode.h"
#include "platform/OdSafeWrite.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString KindName(const wxString& path, bool odzEnabled)
{
    // Tested before the file kind, so a folder called "a.png" is still shown as "Folder".
    if (wxDirExists(path))
        return "Folder";
    switch (GetFileKind(path, odzEnabled)) {
    case KindBmp: return "Image (BMP)";
    case KindPng: return "Image (PNG)";
    case KindRtf: return "Rich text";
    case KindOdz: return "Tag file";
    // Any kind without a case above lands here, so a newly added kind reads as plain text until it
    // gets its own.
    default: return "Plain text";
    }
}

}  // namespace

std::vector<std::pair<wxString, wxString>> OdFileProperties(const wxString& path, bool odzEnabled)
{
    std::vector<std::pair<wxString, wxString>> rows;
    wxFileName name(path);
    rows.emplace_back("Path", path);
    rows.emplace_back("Kind", KindName(path, odzEnabled));
    if (!wxDirExists(path)) {
        wxULongLong size = name.GetSize();
        // An unreadable size keeps its row with an empty value; a 1536-byte file gives "1536
        // bytes".
        rows.emplace_back("Size", size == wxInvalidSize ? wxString() : size.ToString() + " bytes");
    }
    wxDateTime accessed, modified, created;
    {
        // Silences wxWidgets' log messages for a failed time query, only until this block ends; on
        // failure both time rows are left out.
        wxLogNull quiet;
        if (name.GetTimes(&accessed, &modified, &created)) {
            rows.emplace_back("Modified", modified.FormatISOCombined(' '));
            rows.emplace_back("Accessed", accessed.FormatISOCombined(' '));
        }
    }
    rows.emplace_back("Permissions", OdPermissionText(path));
    rows.emplace_back("Read-only", OdIsReadOnlyFile(path) ? "yes" : "no");
    return rows;
}

OdPropertiesDlg::OdPropertiesDlg(wxWindow* parent, const wxString& path, bool odzEnabled)
    : wxDialog(parent, wxID_ANY, OdMsg(75), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* grid = new wxFlexGridSizer(2, 6, 12);
    // Column 1 holds the values, so widening the dialog gives the extra room to long paths.
    grid->AddGrowableCol(1);
    for (const auto& row : OdFileProperties(path, odzEnabled)) {
        grid->Add(new wxStaticText(this, wxID_ANY, row.first), 0, wxALIGN_CENTER_VERTICAL);
        // Read-only text boxes so that a path can be selected and copied.
        auto* value = new wxTextCtrl(this, wxID_ANY, row.second, wxDefaultPosition, wxSize(360, -1),
                                     wxTE_READONLY | wxBORDER_NONE);
        grid->Add(value, 1, wxEXPAND);
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 12);
    top->Add(CreateButtonSizer(wxOK), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizerAndFit(top);
    CentreOnParent();
}
