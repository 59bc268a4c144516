#pragma once
#include <wx/propdlg.h>

class wxBoxSizer;
class wxPanel;

// The frame every entry dialog of the option lists shares: a property sheet captioned "Ondrel
// Dialog" with one page, no tab strip, and OK and Cancel. A subclass fills GetPage() through
// GetPageSizer() and then calls Finish().
class OdOptEntryDlg : public wxPropertySheetDialog {
public:
    explicit OdOptEntryDlg(wxWindow* parent);

    wxPanel* GetPage() const { return page; }

protected:
    // One page needs no tab strip: the page is shown in a book without tabs.
    wxBookCtrlBase* CreateBookCtrl() override;
    wxBoxSizer* GetPageSizer() const { return pageSizer; }
    // Adds the buttons, fits the dialog to its page and centres it.
    void Finish();

private:
    wxPanel* page = nullptr;
    wxBoxSizer* pageSizer = nullptr;
};

// The parent of an entry dialog: the window the dialog that opened it belongs to, else the
// application's top window.
wxWindow* OdOptEntryParent();
