#pragma once
#include <wx/splitter.h>

class OdSettings;

// The splitter of a root page: the tree on the left, the current editor on the right. Where the
// user leaves the sash is stored as the root's `split`.
class OdSplitWin : public wxSplitterWindow {
public:
    OdSplitWin(wxWindow* parent, OdSettings* settings, size_t root);

private:
    void OnSashPosChanged(wxSplitterEvent& event);

    OdSettings* settings;
    size_t root;

    wxDECLARE_EVENT_TABLE();
};
