#include "pages/OdNotebook.h"

#include "frame/OdMenus.h"

OdNotebook::OdNotebook(wxWindow* parent, OdSettings* settings)
    : wxNotebook(parent, CMD_NOTEBOOK, wxDefaultPosition, wxDefaultSize, wxNB_MULTILINE | wxNB_NOPAGETHEME,
                 "notebook"),
      settings(settings)
{
    SetPadding(wxSize(5, 3));
    DragAcceptFiles(true);
}

// Root pages are added by the folder-tree pages; until a page exists every operation below has
// nothing to act on.
void OdNotebook::BuildPages(size_t /*start*/) {}

OdRet OdNotebook::SaveCurrent(bool /*withStatusMessage*/) { return OdRet::Success(); }

bool OdNotebook::ExecuteCommand(int /*command*/) { return false; }

void OdNotebook::RestoreAll() {}

void OdNotebook::CollectState(wxArrayString& /*expanded*/, wxArrayString& /*lastEdited*/) {}

void OdNotebook::ApplySettingsAll() {}

void OdNotebook::SetBackgroundAll(const wxColour& /*colour*/) {}

void OdNotebook::FocusTree() {}

void OdNotebook::FocusEditor() {}

bool OdNotebook::IsTreeLabelIdle() const { return true; }

OdPageContext OdNotebook::GetPageContext() const { return OdPageContext(); }
