#pragma once
#include "settings/OdOptRowGridItem.h"

// An external program: cells title (0) and program path (1), and how it is started.
class OdOptExecListItem : public OdOptRowGridItem {
public:
    OdOptExecListItem();
    OdOptExecListItem(const wxString& title, const wxString& path, bool windMove, bool waitExit);

    // Takes the cells and both flags of another item.
    void Copy(const OdOptExecListItem& other);

    wxString GetTitle() const { return Cell(0); }
    wxString GetPath() const { return Cell(1); }

    // Move the started program's window over the edit area.
    bool wind_move = false;
    // Wait until the program ends.
    bool wait_exit = false;
};
