/*
 * Lets the user edit a keyword and its two colours, showing the result directly in the keyword
 * box. Each colour is held as a value and a "none" flag, and the flag decides: the getters and
 * ShowColours look at it first. Each button handler changes value and flag together and then calls
 * ShowColours.
 */
#include "options/OdOptDlgColStr.h"

#include "base/OdMessages.h"

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
// The ids continue after the last button id of the options dialog, IdColorDelete, which is 53.
constexpr int idClearColours = 54;
constexpr int idChooseForeground = 55;
constexpr int idChooseBackground = 56;
}

// clang-format off
wxBEGIN_EVENT_TABLE(OdOptDlgColStr, OdOptEntryDlg)
    EVT_BUTTON(idClearColours, OdOptDlgColStr::OnClearColours)
    EVT_BUTTON(idChooseForeground, OdOptDlgColStr::OnChooseForeground)
    EVT_BUTTON(idChooseBackground, OdOptDlgColStr::OnChooseBackground)
wxEND_EVENT_TABLE()
// clang-format on

OdOptDlgColStr::OdOptDlgColStr(wxWindow* parent, const wxString& keyword, const wxColour& fore,
                               const wxColour& back)
    : OdOptEntryDlg(parent), foreground(fore), background(back), noTextColour(!fore.IsOk()),
      noBackgroundColour(!back.IsOk())
{
    wxPanel* page = GetPage();
    GetPageSizer()->Add(new wxStaticText(page, wxID_ANY, OdMsg(170)), 0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    keywordBox = new wxTextCtrl(page, wxID_ANY, keyword, wxDefaultPosition, wxSize(300, -1), 0, wxDefaultValidator,
                                "keyword");
    row->Add(keywordBox, 1, wxRIGHT, 3);
    row->Add(new wxButton(page, idClearColours, "-", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxRIGHT, 3);
    row->Add(new wxButton(page, idChooseForeground, "+", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxRIGHT, 3);
    row->Add(new wxButton(page, idChooseBackground, "+", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    GetPageSizer()->Add(row, 0, wxALL | wxEXPAND, 5);
    // Finish comes after all controls are in the page sizer, because it adds the buttons and fits
    // the dialog to its contents.
    Finish();
    ShowColours();
    keywordBox->SetFocus();
}

wxColour OdOptDlgColStr::GetForeground() const { return noTextColour ? wxColour() : foreground; }
wxColour OdOptDlgColStr::GetBackground() const { return noBackgroundColour ? wxColour() : background; }

void OdOptDlgColStr::ShowColours()
{
    keywordBox->SetForegroundColour(noTextColour ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT) : foreground);
    keywordBox->SetBackgroundColour(noBackgroundColour ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW) : background);
    keywordBox->Refresh();
}

bool OdOptDlgColStr::ChooseColour(const wxColour& initial, wxColour& chosen)
{
    wxColourData data;
    data.SetColour(initial);
    wxColourDialog chooser(this, &data);
    chooser.SetTitle(OdMsg(85));
    // `chosen` is written only on success. After a cancel the caller's colour and flag both stay
    // as they were.
    if (chooser.ShowModal() != wxID_OK || !chooser.GetColourData().GetColour().IsOk())
        return false;
    chosen = chooser.GetColourData().GetColour();
    return true;
}

void OdOptDlgColStr::OnClearColours(wxCommandEvent&)
{
    // Only the colours go; the keyword text is kept.
    foreground = background = wxColour();
    noTextColour = noBackgroundColour = true;
    ShowColours();
}

void OdOptDlgColStr::OnChooseForeground(wxCommandEvent&)
{
    // Starts at the getter's result and not at the member, so the chooser gets no initial colour
    // while the flag says none.
    if (ChooseColour(GetForeground(), foreground)) {
        noTextColour = false;
        ShowColours();
    }
}

void OdOptDlgColStr::OnChooseBackground(wxCommandEvent&)
{
    if (ChooseColour(GetBackground(), background)) {
        noBackgroundColour = false;
        ShowColours();
    }
}
