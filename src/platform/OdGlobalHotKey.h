#pragma once
#include <functional>
#include <memory>
#include <vector>

// Keys that reach this program from anywhere on the desktop: a grab of the key on the X11 root
// window. Each registration adds one key; all of them end with the object.
class OdGlobalHotKeys {
public:
    OdGlobalHotKeys();
    ~OdGlobalHotKeys();
    OdGlobalHotKeys(const OdGlobalHotKeys&) = delete;
    OdGlobalHotKeys& operator=(const OdGlobalHotKeys&) = delete;

    // `modifiers`: wxMOD_SHIFT | wxMOD_CONTROL | wxMOD_ALT; `keyCode`: a virtual-key code (37..40
    // the arrows, otherwise the character). False when the key is taken by another program, cannot
    // be typed on this keyboard, or there is no X11 display; nothing stays grabbed then.
    // `pressed` runs on the user-interface thread after the key went down; it learns whether the
    // keyboard focus was in a window of this program at that moment (the grab itself takes the
    // window's activation away before the call).
    bool Add(int modifiers, int keyCode, std::function<void(bool focusWasHere)> pressed);

    struct Grab;

private:
    std::vector<std::unique_ptr<Grab>> grabs;
};

// The X11 key symbol for a virtual-key code; 0 when there is none.
unsigned long OdKeySymForKeyCode(int keyCode);
