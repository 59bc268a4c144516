/*
 * Edits a root folder's name and path through a modal dialog and stores them only when the path is
 * an existing folder.
 */
#include "options/OdOptRootItem.h"

#include "base/OdMessages.h"
#include "options/OdOptDlgRoot.h"

#include <wx/filefn.h>
#include <wx/textctrl.h>

OdOptRootItem::OdOptRootItem(const wxString& name, const wxString& path)
{
    SetCell(0, name);
    SetCell(1, path);
}

OdRet OdOptRootItem::Edit(OdOptEditMode mode)
{
    const bool change = mode == OdOptEditMode::Change;
    OdOptDlgRoot dialog(OdOptEntryParent(), change ? Cell(0) : wxString(), change ? Cell(1) : wxString());
    if (dialog.ShowModal() != wxID_OK)
        return OdRet::Failure();
    const wxString path = dialog.GetPathBox()->GetValue();
    // A refused path ends the edit after the message; both cells keep their old values.
    if (path.empty() || !wxDirExists(path)) {
        OdMessageBox(157);
        return OdRet::Failure();
    }
    SetCell(0, dialog.GetNameBox()->GetValue());
    SetCell(1, path);
    return OdRet::Success();
}
