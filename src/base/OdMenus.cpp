/*
 * Builds the menu bar, the File Operation submenu and the Insert items from short lists of command
 * and message numbers, taking the item labels from a lookup. The accelerator is the part of a
 * label after its tab, so a lookup that changes labels changes the keys too, and the accelerator
 * search reads the finished items instead of the lists. One shared record, tagged with its holder,
 * keeps the lookup for labels outside the bar.
 */
#include "base/OdMenus.h"

#include "base/OdMessages.h"

#include <wx/menu.h>

#include <memory>

namespace {

// One menu entry: a command with its message, a separator (command 0), or a check item.
struct Entry {
    int command;
    int message;
    bool check = false;
};

struct MenuLabels {
    const void* holder = nullptr;
    OdLabelLookup lookUp;
};

MenuLabels& CurrentMenuLabels()
{
    static MenuLabels labels;
    return labels;
}

// Goes depth first in menu order. Modifiers must be equal, not just contained: with the table's
// own labels, Ctrl with C passes over Copy File (Ctrl-Shift-C) and goes on to Copy in the Edit
// menu.
int FindAcceleratorIn(const wxMenu* menu, int modifiers, int keyCode)
{
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (const wxMenu* sub = item->GetSubMenu()) {
            const int found = FindAcceleratorIn(sub, modifiers, keyCode);
            if (found != wxID_NONE)
                return found;
            continue;
        }
        // GetAccel returns a new object that the caller has to delete, or null for an item without
        // an accelerator.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel && accel->GetKeyCode() == keyCode && accel->GetFlags() == modifiers)
            return item->GetId();
    }
    return wxID_NONE;
}

// Command 0 is reserved for separators, so no real command may have that number.
void AppendEntries(wxMenu* menu, std::initializer_list<Entry> entries, const OdLabelLookup& lookUp)
{
    for (const Entry& e : entries) {
        if (e.command == 0)
            menu->AppendSeparator();
        else
            menu->Append(e.command, lookUp(e.message), wxString(), e.check ? wxITEM_CHECK : wxITEM_NORMAL);
    }
}

}  // namespace

void OdSetMenuLabels(const void* holder, OdLabelLookup lookUp)
{
    CurrentMenuLabels() = MenuLabels{holder, std::move(lookUp)};
}

void OdClearMenuLabels(const void* holder)
{
    // A newer holder may have set its lookup before the older one goes; the comparison keeps the
    // older one's clean-up from removing it.
    if (CurrentMenuLabels().holder == holder)
        CurrentMenuLabels() = MenuLabels{};
}

wxString OdMenuLabel(int messageId)
{
    const MenuLabels& labels = CurrentMenuLabels();
    return labels.lookUp ? labels.lookUp(messageId) : OdMsg(messageId);
}

void OdAppendInsertItems(wxMenu* menu, const OdLabelLookup& lookUp)
{
    AppendEntries(menu,
                  {{CMD_INSERT_DATE, 56}, {CMD_INSERT_TIME, 57}, {0, 0}, {CMD_INSERT_RIGHT_ARROW, 60},
                   {CMD_INSERT_LEFT_ARROW, 61}, {0, 0}, {CMD_INSERT_STRING, 62}, {CMD_INSERT_FILE, 63}},
                  lookUp);
}

wxMenu* OdBuildFileOperationMenu()
{
    // The File Operation submenu's labels are the message table's own, never remapped.
    auto plain = [](int id) { return OdMsg(id); };
    auto* fileOps = new wxMenu;
    AppendEntries(fileOps,
                  {{CMD_READ_ONLY, 33}, {CMD_WRITABLE, 34}, {0, 0}, {CMD_RENAME, 44}, {0, 0},
                   {CMD_CUT_FILE, 40}, {CMD_COPY_FILE, 41}, {CMD_PASTE_FILE, 42}, {0, 0},
                   {CMD_OPEN_SELECTED, 31}, {CMD_ERASE, 37}},
                  plain);
    return fileOps;
}

wxMenuBar* OdBuildMenuBar(const OdLabelLookup& lookUp, const OdMenuChecks& checks)
{
    // Nobody owns this submenu until AppendSubMenu hands it to the File menu below.
    wxMenu* fileOps = OdBuildFileOperationMenu();

    auto* file = new wxMenu;
    AppendEntries(file, {{CMD_NEW_TEXT, 29}, {CMD_NEW_FOLDER, 30}}, lookUp);
    file->AppendSubMenu(fileOps, lookUp(43));
    AppendEntries(file,
                  {{0, 0}, {CMD_SAVE, 35}, {CMD_AUTO_SAVE, 36, true}, {0, 0}, {CMD_UPDATE, 45},
                   {CMD_PRINT, 32}, {0, 0}, {CMD_EXIT, 38}},
                  lookUp);
    // Check needs the item to be in the menu already, as a check item, so it follows the append.
    file->Check(CMD_AUTO_SAVE, checks.autoSave);

    auto* edit = new wxMenu;
    AppendEntries(edit,
                  {{CMD_UNDO, 52}, {CMD_REDO, 53}, {0, 0}, {CMD_CUT, 46}, {CMD_COPY, 47}, {CMD_PASTE, 48},
                   {CMD_PASTE_IMAGE, 49}, {CMD_SELECT_ALL, 54}, {0, 0}, {CMD_JUMP, 55}, {CMD_FIND, 50},
                   {CMD_REPLACE, 51}},
                  lookUp);

    auto* insert = new wxMenu;
    OdAppendInsertItems(insert, lookUp);

    auto* option = new wxMenu;
    AppendEntries(option, {{CMD_TOOLBAR, 64, true}, {CMD_OPTIONS, 65}, {CMD_EXECUTE, 66}}, lookUp);
    option->Check(CMD_TOOLBAR, checks.toolBar);

    auto* support = new wxMenu;
    AppendEntries(support, {{CMD_HELP, 67}, {CMD_MAIL, 69}, {CMD_DOWNLOAD, 70}, {0, 0}, {0, 0}, {CMD_ABOUT, 73}},
                  lookUp);

    auto* bar = new wxMenuBar;
    // The titles come straight from the message table, not through lookUp. The bar owns the menus
    // from here on.
    bar->Append(file, OdMsg(24));
    bar->Append(edit, OdMsg(25));
    bar->Append(insert, OdMsg(26));
    bar->Append(option, OdMsg(28));
    bar->Append(support, OdMsg(27));
    return bar;
}

int OdFindAcceleratorCommand(const wxMenuBar* bar, int modifiers, int keyCode)
{
    if (!bar)
        return wxID_NONE;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        const int found = FindAcceleratorIn(bar->GetMenu(i), modifiers, keyCode);
        if (found != wxID_NONE)
            return found;
    }
    return wxID_NONE;
}
