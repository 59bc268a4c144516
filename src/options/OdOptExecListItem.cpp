/*
 * Keeps one external program as a row, with the title in cell 0, the path in cell 1 and two flags
 * beside the cells, and lets the user edit it through a modal dialog.
 */
#include "options/OdOptExecListItem.h"

#include "options/OdOptDlgExec.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

OdOptExecListItem::OdOptExecListItem()
{
    SetCell(1, wxString());
}

OdOptExecListItem::OdOptExecListItem(const wxString& title, const wxString& path, bool windMove,
                                     bool waitExit)
    : wind_move(windMove), wait_exit(waitExit)
{
    SetCell(0, title);
    SetCell(1, path);
}

void OdOptExecListItem::Copy(const OdOptExecListItem& other)
{
    OdOptRowGridItem::operator=(other);
    wind_move = other.wind_move;
    wait_exit = other.wait_exit;
}

OdRet OdOptExecListItem::Edit(OdOptEditMode mode)
{
    const bool change = mode == OdOptEditMode::Change;
    // In mode New the dialog opens empty with both flags off, whatever the row holds.
    OdOptDlgExec dialog(OdOptEntryParent(), change ? GetTitle() : wxString(), change ? GetPath() : wxString(),
                        change && wind_move, change && wait_exit);
    if (dialog.ShowModal() != wxID_OK)
        return OdRet::Failure();
    const wxString path = dialog.GetPathBox()->GetValue();
    // Nothing has been written yet, so the row stays as it was.
    if (path.empty())
        return OdRet::Failure();
    SetCell(0, dialog.GetTitleBox()->GetValue());
    SetCell(1, path);
    wind_move = dialog.GetWindMoveBox()->GetValue();
    wait_exit = dialog.GetWaitExitBox()->GetValue();
    return OdRet::Success();
}
