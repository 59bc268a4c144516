#include "pages/OdSplitWin.h"

#include "settings/OdSettings.h"

// clang-format off
wxBEGIN_EVENT_TABLE(OdSplitWin, wxSplitterWindow)
    EVT_SPLITTER_SASH_POS_CHANGED(wxID_ANY, OdSplitWin::OnSashPosChanged)
wxEND_EVENT_TABLE()
// clang-format on

OdSplitWin::OdSplitWin(wxWindow* parent, OdSettings* settings, size_t root)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter"),
      settings(settings),
      root(root)
{
    SetMinimumPaneSize(1);
}

void OdSplitWin::OnSashPosChanged(wxSplitterEvent& event)
{
    // After the options dialog replaced the roots, the page stores into the entry now at its index.
    if (OdRootEntry* entry = settings->GetRootEntry(root))
        entry->split = event.GetSashPosition();
    event.Skip();
}
