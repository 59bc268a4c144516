/*
 * Lets an entry change its own text through a one-line prompt, while the plain entry has no prompt
 * and reports failure.
 */
#include "options/OdOptListItem.h"

#include "base/OdMessages.h"
#include "options/OdOptEntryDlg.h"

#include <wx/textdlg.h>

OdRet OdOptListItem::Edit(OdOptEditMode)
{
    return OdRet::Failure();
}

OdRet OdOptInstListItem::Edit(OdOptEditMode mode)
{
    wxTextEntryDialog prompt(OdOptEntryParent(), OdMsg(93), OdMsg(85),
                             mode == OdOptEditMode::Change ? wxString(*this) : wxString(),
                             wxTextEntryDialogStyle | wxCENTRE);
    // Cancel and an empty answer both keep the old text.
    if (prompt.ShowModal() != wxID_OK || prompt.GetValue().empty())
        return OdRet::Failure();
    assign(prompt.GetValue());
    return OdRet::Success();
}
