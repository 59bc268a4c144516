#pragma once
#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/propdlg.h>

#include <map>

class OdSettings;
class OdOptColorStrGrid;
class OdOptExecListBox;
class OdOptInstListBox;
class OdOptRootRowGrid;
class wxCheckBox;
class wxComboBox;
class wxRadioBox;
class wxSpinCtrl;
class wxTextCtrl;

// The options: five pages (General, Root, Execute, Color, Com) filled from the settings when built;
// StoreSettings copies them back, and only then do the settings change.
class OdOptDlg : public wxPropertySheetDialog {
public:
    enum Page { PageGeneral = 0, PageRoot = 1, PageExecute = 2, PageColor = 3, PageCommon = 4 };
    // Control ids (buttons of the lists, the font, the colour check boxes).
    enum {
        IdFontFace = 19, IdFont = 20, IdTabWidth = 21, IdMargin = 22, IdExtensions = 23, IdLineSpace = 24,
        IdSaveType = 25, IdInsertNew = 26, IdInsertEdit = 27, IdInsertUp = 28, IdInsertDown = 29,
        IdInsertDelete = 30, IdUnderColour = 31, IdBackColour = 32, IdFindBackColour = 33,
        IdRootNew = 36, IdRootDelete = 40, IdExecNew = 42, IdExecDelete = 46, IdColorNew = 49, IdColorDelete = 53,
    };

    OdOptDlg(OdSettings* settings, wxWindow* parent, int page);

    // Copies every control into the settings; call only after the dialog returned wxID_OK.
    void StoreSettings();
    // After StoreSettings: how many leading roots kept both tree name and path.
    int UnchangedRoots() const { return unchangedRoots; }

    // The number of leading entries that are equal in both lists.
    static int CountUnchanged(const wxArrayString& before, const wxArrayString& after);

    OdOptRootRowGrid* GetRootGrid() const { return rootGrid; }
    OdOptExecListBox* GetExecGrid() const { return execGrid; }
    OdOptColorStrGrid* GetColorStrGrid() const { return colorGrid; }
    OdOptInstListBox* GetInsertList() const { return insertList; }
    const wxFont& GetPendingFont() const { return pendingFont; }
    // The colour chosen with a colour check box (IdUnderColour, IdBackColour, IdFindBackColour);
    // invalid when none.
    wxColour GetChosenColour(int id) const;

private:
    wxPanel* BuildGeneralPage();
    wxPanel* BuildListPage(int pageId, int firstButton, wxWindow*& list, Page kind);
    wxPanel* BuildCommonPage();
    void Fill();
    void ShowChosenColour(int id, const wxColour& colour);
    wxCheckBox* ColourBox(int id) const;

    void OnFont(wxCommandEvent& event);
    void OnInsertButton(wxCommandEvent& event);
    void OnListButton(wxCommandEvent& event);
    void OnColourBox(wxCommandEvent& event);

    OdSettings* settings;
    wxFont pendingFont;
    wxArrayString openingRoots;   // name + path of each root when the dialog opened
    int unchangedRoots = 0;
    std::map<int, wxColour> chosenColours;

    wxTextCtrl* fontFace = nullptr;
    wxSpinCtrl* tabWidth = nullptr;
    wxSpinCtrl* margin = nullptr;
    wxComboBox* lineSpace = nullptr;
    wxRadioBox* saveType = nullptr;
    wxTextCtrl* extensions = nullptr;
    OdOptInstListBox* insertList = nullptr;
    wxCheckBox* insTimeSec = nullptr;
    wxCheckBox* insColStr = nullptr;
    wxCheckBox* hideUnder = nullptr;
    wxCheckBox* underColour = nullptr;
    wxCheckBox* findBackColour = nullptr;
    wxCheckBox* autoIndent = nullptr;
    OdOptRootRowGrid* rootGrid = nullptr;
    OdOptExecListBox* execGrid = nullptr;
    OdOptColorStrGrid* colorGrid = nullptr;
    wxCheckBox* newTextAutoName = nullptr;
    wxCheckBox* backColour = nullptr;
    wxCheckBox* imageResize = nullptr;
    wxCheckBox* dispNoTask = nullptr;
    wxCheckBox* doubleExec = nullptr;
    wxCheckBox* odzEnable = nullptr;

    wxDECLARE_EVENT_TABLE();
};
