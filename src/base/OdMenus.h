#pragma once
#include <wx/string.h>

#include <functional>

class wxMenu;
class wxMenuBar;

// Command identifiers of menu items, tools and accelerators.
enum OdCommand {
    CMD_NEW_TEXT = 1, CMD_NEW_FOLDER = 2, CMD_OPEN_SELECTED = 3, CMD_PRINT = 4, CMD_ERASE = 5,
    CMD_EXIT = 6, CMD_SAVE = 8, CMD_AUTO_SAVE = 9, CMD_READ_ONLY = 10, CMD_WRITABLE = 11,
    CMD_CUT_FILE = 12, CMD_COPY_FILE = 13, CMD_PASTE_FILE = 14, CMD_RENAME = 15, CMD_UPDATE = 16,
    CMD_CUT = 17, CMD_COPY = 18, CMD_PASTE = 19, CMD_PASTE_IMAGE = 20, CMD_FIND = 21, CMD_REPLACE = 22,
    CMD_UNDO = 23, CMD_REDO = 24, CMD_SELECT_ALL = 25, CMD_JUMP = 26, CMD_INSERT_DATE = 27,
    CMD_INSERT_TIME = 28, CMD_INSERT_RIGHT_ARROW = 31, CMD_INSERT_LEFT_ARROW = 32,
    CMD_INSERT_STRING = 33, CMD_INSERT_FILE = 34, CMD_TOOLBAR = 35, CMD_OPTIONS = 36, CMD_EXECUTE = 37,
    CMD_HELP = 38, CMD_MAIL = 39, CMD_DOWNLOAD = 41, CMD_ABOUT = 44, CMD_FOCUS_TREE = 49,
    CMD_FOCUS_EDITOR = 50, CMD_ADD_COLOR_STRING = 54, CMD_PROPERTIES = 55, CMD_NOTEBOOK = 57,
    CMD_EXEC_COMBO = 58,
};

// Gives the label to use for a message (through the shortcut table where the menus say so).
using OdLabelLookup = std::function<wxString(int messageId)>;

// The labels menus show outside the menu bar (the editors' context menus): the holder's lookup
// while one is set (the frame's, through the shortcut table), else the message table's. The holder
// clears its lookup before it goes.
void OdSetMenuLabels(const void* holder, OdLabelLookup lookUp);
void OdClearMenuLabels(const void* holder);
wxString OdMenuLabel(int messageId);

struct OdMenuChecks {
    bool autoSave = false;
    bool toolBar = true;
};

// Builds File, Edit, Insert, Option and Support as the program shows them.
wxMenuBar* OdBuildMenuBar(const OdLabelLookup& lookUp, const OdMenuChecks& checks);

// The File Operation submenu (the File menu's, also in the trees' context menu).
wxMenu* OdBuildFileOperationMenu();

// Appends the Insert menu's items (editors' context menus carry them too).
void OdAppendInsertItems(wxMenu* menu, const OdLabelLookup& lookUp);

// The command of the first menu item (submenus included) whose accelerator is exactly the key with
// these modifiers (wxACCEL_ALT, wxACCEL_CTRL, wxACCEL_SHIFT); wxID_NONE when none has it.
int OdFindAcceleratorCommand(const wxMenuBar* bar, int modifiers, int keyCode);
