#include "pages/OdSplitWin.h"

#include "settings/OdSettings.h"

// clang-format off
wxBEGIN_EVENT_TABLE(OdSplitWin, wxSplitterWindow)
    EVT_SPLITTER_SASH_POS_CHANGED(wxID_ANY, OdSplitWin::OnSashPosChanged)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// Until its page lays it out, the splitter is given room for both panes at the root's sash
// position: a pane squeezed below the size of its scroll bars makes GTK report negative sizes.
wxSize RoomBeforeLayout(OdSettings* settings, size_t root)
{
    const OdRootEntry* entry = settings->GetRootEntry(root);
    int split = entry && entry->split > 0 ? entry->split : 200;
    return wxSize(split + 400, 400);
}

}  // namespace

OdSplitWin::OdSplitWin(wxWindow* parent, OdSettings* settings, size_t root)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, RoomBeforeLayout(settings, root), wxSP_3D, "splitter"),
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
