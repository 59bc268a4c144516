/*
 * Each function opens a modal dialog for one kind of row, checks the answer and only then writes
 * it back. In mode Change the dialog starts with the row's values, in mode New with empty ones.
 * Because writing comes last, a Failure leaves the row untouched, and the list model relies on
 * that result to keep or drop a new item.
 */
#include "options/OdOptRowEditors.h"

#include "base/OdMessages.h"
#include "options/OdOptDlgColStr.h"
#include "options/OdOptDlgExec.h"
#include "options/OdOptDlgRoot.h"

#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

OdRet OdOptEditRootRow(OdOptRowGridItem& row, OdOptEditMode mode)
{
    const bool change = mode == OdOptEditMode::Change;
    OdOptDlgRoot dialog(OdOptEntryParent(), change ? row.Cell(0) : wxString(), change ? row.Cell(1) : wxString());
    wxString path;
    // The dialog object lives outside the loop, so its boxes keep their text from one ShowModal to
    // the next.
    for (;;) {
        if (dialog.ShowModal() != wxID_OK)
            return OdRet::Failure();
        path = dialog.GetPathBox()->GetValue();
        if (!path.empty() && wxDirExists(path))
            break;
        // The same dialog comes back with what was typed, to be mended rather than typed again.
        OdMessageBoxText(157, OdMsg(157) + "\n" + (path.empty() ? OdMsg(333) : wxString::Format(OdMsg(332), path)));
        dialog.GetPathBox()->SetFocus();
    }
    row.SetCell(0, dialog.GetNameBox()->GetValue());
    row.SetCell(1, path);
    return OdRet::Success();
}

OdRet OdOptEditExecRow(OdOptExecListItem& row, OdOptEditMode mode)
{
    const bool change = mode == OdOptEditMode::Change;
    OdOptDlgExec dialog(OdOptEntryParent(), change ? row.GetTitle() : wxString(), change ? row.GetPath() : wxString(),
                        change && row.wind_move, change && row.wait_exit);
    if (dialog.ShowModal() != wxID_OK)
        return OdRet::Failure();
    const wxString path = dialog.GetPathBox()->GetValue();
    // An empty path ends the edit like Cancel, with no message and no second try.
    if (path.empty())
        return OdRet::Failure();
    row.SetCell(0, dialog.GetTitleBox()->GetValue());
    row.SetCell(1, path);
    row.wind_move = dialog.GetWindMoveBox()->GetValue();
    row.wait_exit = dialog.GetWaitExitBox()->GetValue();
    return OdRet::Success();
}

OdRet OdOptEditColorStrRow(OdOptRowGridItem& row, OdOptEditMode mode)
{
    const bool change = mode == OdOptEditMode::Change;
    // In mode New these stay as constructed, so the dialog gets two colours whose IsOk is false.
    wxColour foreground, background;
    if (change)
        row.GetColours(foreground, background);
    OdOptDlgColStr dialog(OdOptEntryParent(), change ? row.Cell(0) : wxString(), foreground, background);
    if (dialog.ShowModal() != wxID_OK)
        return OdRet::Failure();
    const wxString keyword = dialog.GetKeywordBox()->GetValue();
    if (keyword.empty())
        return OdRet::Failure();
    row.SetColours(dialog.GetForeground(), dialog.GetBackground());
    // The keyword is to be the only cell, so whatever cells the row had go first.
    row.Clear();
    row.SetCell(0, keyword);
    return OdRet::Success();
}

OdRet OdOptEditInsertString(OdOptListItem& item, OdOptEditMode mode)
{
    wxTextEntryDialog prompt(OdOptEntryParent(), OdMsg(93), OdMsg(85),
                             mode == OdOptEditMode::Change ? wxString(item) : wxString(),
                             wxTextEntryDialogStyle | wxCENTRE);
    // The text is looked at only after OK; an empty string counts as Cancel.
    if (prompt.ShowModal() != wxID_OK || prompt.GetValue().empty())
        return OdRet::Failure();
    item.assign(prompt.GetValue());
    return OdRet::Success();
}
