/*
 * Builds a fresh context menu on each call and hands its ownership to the caller.
 */
#include "editors/OdEditorMenu.h"

#include "base/OdMenus.h"
#include "base/OdMessages.h"

#include <wx/menu.h>

std::unique_ptr<wxMenu> OdMakeEditorMenu(bool withColourString)
{
    auto menu = std::make_unique<wxMenu>();
    menu->Append(CMD_UNDO, OdMsg(52));
    menu->Append(CMD_REDO, OdMsg(53));
    menu->AppendSeparator();
    menu->Append(CMD_CUT, OdMsg(46));
    menu->Append(CMD_COPY, OdMsg(47));
    menu->Append(CMD_PASTE, OdMsg(48));
    menu->Append(CMD_SELECT_ALL, OdMsg(54));
    menu->AppendSeparator();
    if (withColourString)
        menu->Append(CMD_ADD_COLOR_STRING, OdMsg(74));
    // AppendSubMenu passes the submenu to its parent menu, which deletes it, so no smart pointer
    // may hold it too.
    auto* insert = new wxMenu;
    OdAppendInsertItems(insert, OdMenuLabel);
    menu->AppendSubMenu(insert, OdMsg(26));
    return menu;
}
