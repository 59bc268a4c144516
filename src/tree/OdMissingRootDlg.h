#pragma once
#include <wx/dialog.h>

class wxRadioButton;

// The question asked when a root's folder does not exist: look again, leave the program, or take the
// current folder as the root. Every choice is on screen at once (a list would hide the last one), and
// the dialog can only be left through OK with a choice; closing it otherwise returns wxID_CANCEL so
// that the caller asks again.
class OdMissingRootDlg : public wxDialog {
public:
    enum Choice { Retry = 0, ExitProgram = 1, UseCurrentFolder = 2, ChoiceCount = 3 };

    // `parent` may be null (the program's windows are not shown yet).
    OdMissingRootDlg(wxWindow* parent, const wxString& rootPath);

    Choice GetChoice() const;
    void SetChoice(Choice choice);
    // The control of a choice (for tests that check what is shown).
    wxRadioButton* GetChoiceButton(Choice choice) const { return buttons[choice]; }

private:
    wxRadioButton* buttons[ChoiceCount] = {};
};
