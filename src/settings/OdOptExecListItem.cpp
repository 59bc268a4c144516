#include "settings/OdOptExecListItem.h"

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
