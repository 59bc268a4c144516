#pragma once
#include <wx/combobox.h>

class OdSettings;

// The tool bar's list of external programs, in the settings' order.
class OdToolBarExecComboBox : public wxComboBox {
public:
    OdToolBarExecComboBox(wxWindow* parent, OdSettings* settings);
    // Refills the shown titles (a program without a title shows its command line); nothing selected.
    void RefillExecList();
    const wxArrayString& GetCommandLines() const { return commandLines; }

private:
    OdSettings* settings;
    wxArrayString titles;
    wxArrayString commandLines;
};
