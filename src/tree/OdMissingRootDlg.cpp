/*
 * Builds a small dialog of radio buttons and reads back which one is set. The choice's number ties
 * the parts together: it indexes the button array and the message list, and the scan for the set
 * button returns it.
 */
#include "tree/OdMissingRootDlg.h"

#include "base/OdMessages.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

OdMissingRootDlg::OdMissingRootDlg(wxWindow* parent, const wxString& rootPath)
    : wxDialog(parent, wxID_ANY, OdMsg(85), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, OdMsg(6) + "\n" + rootPath), wxSizerFlags().Border(wxALL, 12));
    const int messages[ChoiceCount] = {7, 8, 9};
    for (int choice = 0; choice < ChoiceCount; ++choice) {
        // Only the first button opens a group; the others join it, so setting one clears the rest.
        buttons[choice] = new wxRadioButton(this, wxID_ANY, OdMsg(messages[choice]), wxDefaultPosition,
                                            wxDefaultSize, choice == 0 ? wxRB_GROUP : 0);
        column->Add(buttons[choice], wxSizerFlags().Border(wxLEFT | wxRIGHT, 24).Border(wxBOTTOM, 6));
    }
    buttons[Retry]->SetValue(true);
    column->Add(CreateSeparatedButtonSizer(wxOK), wxSizerFlags().Expand().Border(wxALL, 12));
    SetSizerAndFit(column);
    // Escape chooses nothing; the close box ends the dialog without a choice (the question comes again).
    SetEscapeId(wxID_CANCEL);
    // Centring needs the final size, so it follows the fit above.
    if (parent && parent->IsShownOnScreen())
        CentreOnParent();
    else
        CentreOnScreen();
    buttons[Retry]->SetFocus();
}

OdMissingRootDlg::Choice OdMissingRootDlg::GetChoice() const
{
    for (int choice = 0; choice < ChoiceCount; ++choice)
        if (buttons[choice]->GetValue())
            return static_cast<Choice>(choice);
    return Retry;
}

// Takes one of the three real choices; ChoiceCount would index past the array.
void OdMissingRootDlg::SetChoice(Choice choice) { buttons[choice]->SetValue(true); }
