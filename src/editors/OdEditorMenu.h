#pragma once
#include <memory>

class wxMenu;

// The text editors' context menu: Undo, Redo | Cut, Copy, Paste, Select All | (the colour-string
// command, where the editor has one) | the Insert submenu. Commands go to the frame as its menu
// commands unless the editor handles them.
std::unique_ptr<wxMenu> OdMakeEditorMenu(bool withColourString);
