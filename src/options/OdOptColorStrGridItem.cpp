/*
 * A list entry made of a keyword, kept as the text of cell 0, and two colours kept beside it. Edit
 * runs the dialog for a new or an existing entry and takes over its values only once they are
 * accepted.
 */
#include "options/OdOptColorStrGridItem.h"

#include "options/OdOptDlgColStr.h"

#include <wx/textctrl.h>

OdOptColorStrGridItem::OdOptColorStrGridItem(const wxString& keyword, const wxColour& fore, const wxColour& back)
    : foreground(fore), background(back)
{
    SetCell(0, keyword);
}

OdRet OdOptColorStrGridItem::Edit(OdOptEditMode mode)
{
    const bool change = mode == OdOptEditMode::Change;
    OdOptDlgColStr dialog(OdOptEntryParent(), change ? Cell(0) : wxString(), change ? foreground : wxColour(),
                          change ? background : wxColour());
    if (dialog.ShowModal() != wxID_OK)
        return OdRet::Failure();
    const wxString keyword = dialog.GetKeywordBox()->GetValue();
    // An empty keyword counts as a cancelled dialog: the entry is still untouched here, so it
    // keeps its old text and colours.
    if (keyword.empty())
        return OdRet::Failure();
    foreground = dialog.GetForeground();
    background = dialog.GetBackground();
    Clear();
    SetCell(0, keyword);
    return OdRet::Success();
}

void OdOptColorStrGridItem::SetColours(const wxColour& fore, const wxColour& back)
{
    foreground = fore;
    background = back;
}

void OdOptColorStrGridItem::GetColours(wxColour& fore, wxColour& back) const
{
    fore = foreground;
    back = background;
}
