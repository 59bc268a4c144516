#pragma once
#include <wx/dialog.h>

#include <utility>
#include <vector>

// Properties of a file or folder: path, kind, size, times and permissions, as label and value rows.
std::vector<std::pair<wxString, wxString>> OdFileProperties(const wxString& path, bool odzEnabled);

// A small modal dialog showing those rows.
class OdPropertiesDlg : public wxDialog {
public:
    OdPropertiesDlg(wxWindow* parent, const wxString& path, bool odzEnabled);
};
