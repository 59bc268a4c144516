/*
 * Puts the folder search panel behind the editor interface: a shown folder is listed in the panel,
 * and settings reach the panel's preview viewers.
 */
#include "pages/OdI_DirCtrl.h"

#include "pages/OdFindTextDlg.h"

#include <wx/intl.h>

OdI_DirCtrl::OdI_DirCtrl(wxWindow* parent, OdTreeCtrl* tree, OdSettings* settings, int canvasIndex)
    : pane(new OdFindTextDlg(parent, tree, settings, canvasIndex))
{
    window = pane;
    pane->Hide();
}

void OdI_DirCtrl::ShowFolder(const wxTreeItemId& folder)
{
    // The folder comes first, because the listing is built from the panel's start folder.
    pane->SetStartFolder(folder);
    pane->ShowFolderContents();
}

bool OdI_DirCtrl::FileContains(const wxString&, const wxString&) const { return false; }

bool OdI_DirCtrl::GetFileLine(const wxString&, int, wxString& text) const
{
    text = _("Dir");
    return false;
}

void OdI_DirCtrl::ApplySettings(bool reset) { pane->GetViewers().ApplySettingsAll(reset); }
