/*
 * Shows the stored programs' titles in a read-only list and keeps their command lines in a second
 * array, filled by the same call for lookup by selection index.
 */
#include "frame/OdToolBarExecComboBox.h"

#include "base/OdMenus.h"
#include "settings/OdSettings.h"

OdToolBarExecComboBox::OdToolBarExecComboBox(wxWindow* parent, OdSettings* settings)
    : wxComboBox(parent, CMD_EXEC_COMBO, wxString(), wxDefaultPosition, wxSize(150, -1), 0, nullptr,
                 wxCB_READONLY | wxCB_DROPDOWN),
      settings(settings)
{
}

void OdToolBarExecComboBox::RefillExecList()
{
    titles.Clear();
    commandLines.Clear();
    settings->GetExecTitles(titles, commandLines);
    Set(titles);
    SetSelection(wxNOT_FOUND);
}
