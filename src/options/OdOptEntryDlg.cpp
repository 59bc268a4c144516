#include "options/OdOptEntryDlg.h"

#include "base/OdMessages.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/panel.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>

OdOptEntryDlg::OdOptEntryDlg(wxWindow* parent)
{
    Create(parent, wxID_ANY, OdMsg(85), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    page = new wxPanel(GetBookCtrl());
    pageSizer = new wxBoxSizer(wxVERTICAL);
    page->SetSizer(pageSizer);
    GetBookCtrl()->AddPage(page, wxString());
}

wxBookCtrlBase* OdOptEntryDlg::CreateBookCtrl() { return new wxSimplebook(this, wxID_ANY); }

void OdOptEntryDlg::Finish()
{
    CreateButtons(wxOK | wxCANCEL);
    LayoutDialog(wxBOTH);
}

wxWindow* OdOptEntryParent()
{
    // An entry dialog opened from the options dialog belongs to it; the options dialog is modal and
    // the focus is inside it.
    if (wxWindow* focused = wxWindow::FindFocus())
        if (wxWindow* top = wxGetTopLevelParent(focused))
            return top;
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}
