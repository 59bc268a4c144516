#pragma once
#include "options/OdOptEntryDlg.h"

#include <wx/colour.h>

class wxTextCtrl;

// The entry dialog of one coloured string: the keyword, drawn in the chosen text and background
// colours, "-" to clear both and "+" "+" to choose them. A colour not chosen is none.
class OdOptDlgColStr : public OdOptEntryDlg {
public:
    // Invalid colours mean none.
    OdOptDlgColStr(wxWindow* parent, const wxString& keyword, const wxColour& foreground, const wxColour& background);

    wxTextCtrl* GetKeywordBox() const { return keywordBox; }
    // The chosen colours; invalid when none was chosen.
    wxColour GetForeground() const;
    wxColour GetBackground() const;

private:
    void OnClearColours(wxCommandEvent& event);
    void OnChooseForeground(wxCommandEvent& event);
    void OnChooseBackground(wxCommandEvent& event);
    // The colour chooser starting at `initial` (none when invalid); false when cancelled.
    bool ChooseColour(const wxColour& initial, wxColour& chosen);
    void ShowColours();

    wxTextCtrl* keywordBox = nullptr;
    wxColour foreground;
    wxColour background;
    bool noTextColour = true;
    bool noBackgroundColour = true;

    wxDECLARE_EVENT_TABLE();
};
