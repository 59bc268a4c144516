/*
 * Grabs keys on the X11 root window and reports each press to a callback. Add turns wx modifiers
 * and a virtual-key code into an X11 keycode and mask, grabs the key once per lock-key state, then
 * installs Grab::Filter as a GDK filter on the root window. The filter swallows a matching press
 * and queues the callback through wxTheApp. Each Grab owns its registration, and its destructor
 * takes back the filter and the key grabs, so a failed Add cleans up simply by dropping it.
 */
#include "platform/OdGlobalHotKey.h"

#include <wx/app.h>
#include <wx/defs.h>

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// The modifier bit that NumLock sets on this display (0 when no modifier carries it).
unsigned NumLockMask(Display* display)
{
    unsigned mask = 0;
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map)
        return 0;
    // The map has 8 rows of max_keypermod keycodes, and the row number is the modifier's bit:
    // NumLock found in row 4 gives 1 << 4 = 16. Unused slots hold keycode 0, so a keyboard without
    // NumLock (numLock 0) must not be searched for, or it would match them.
    for (int modifier = 0; modifier < 8 && numLock != 0; ++modifier)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[modifier * map->max_keypermod + k] == numLock)
                mask = 1u << modifier;
    XFreeModifiermap(map);
    return mask;
}

unsigned X11Modifiers(int modifiers)
{
    unsigned mask = 0;
    if (modifiers & wxMOD_SHIFT)
        mask |= ShiftMask;
    if (modifiers & wxMOD_CONTROL)
        mask |= ControlMask;
    if (modifiers & wxMOD_ALT)
        mask |= Mod1Mask;
    return mask;
}

}  // namespace

struct OdGlobalHotKeys::Grab {
    Display* display = nullptr;
    GdkDisplay* gdkDisplay = nullptr;
    Window root = 0;
    KeyCode keyCode = 0;
    unsigned modifiers = 0;
    std::vector<unsigned> variants;   // the modifier sets grabbed: with and without the lock keys
    std::function<void(bool)> pressed;
    bool filtering = false;

    static GdkFilterReturn Filter(GdkXEvent* xevent, GdkEvent*, gpointer data)
    {
        auto* grab = static_cast<Grab*>(data);
        auto* event = static_cast<XEvent*>(xevent);
        if (event->type != KeyPress || event->xkey.keycode != grab->keyCode)
            return GDK_FILTER_CONTINUE;
        // Lock keys are left out of the comparison: Ctrl+Alt with NumLock on still equals
        // Ctrl+Alt. Mod4 is in it, so the same keys with Mod4 held as well do not match.
        const unsigned relevant = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
        if ((event->xkey.state & relevant) != grab->modifiers)
            return GDK_FILTER_CONTINUE;
        // Not from inside the filter: the handler shows and hides windows.
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(grab->display, &focus, &revert);
        // Focus values 0 (None) and 1 (PointerRoot) are not windows, hence the test before the
        // lookup. The lookup finds only windows that GDK knows in this process.
        const bool focusWasHere =
            focus > PointerRoot && gdk_x11_window_lookup_for_display(grab->gdkDisplay, focus) != nullptr;
        if (wxTheApp) {
            // The queued call carries its own copy of the callback, since the Grab may be gone by
            // the time it runs.
            auto pressed = grab->pressed;
            wxTheApp->CallAfter([pressed, focusWasHere] { pressed(focusWasHere); });
        }
        return GDK_FILTER_REMOVE;
    }

    void Ungrab()
    {
        gdk_x11_display_error_trap_push(gdkDisplay);
        for (unsigned v : variants)
            XUngrabKey(display, keyCode, modifiers | v, root);
        gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
        variants.clear();
    }

    ~Grab()
    {
        // The filter holds a plain pointer to this object, so it must go before the object does.
        // After a failed Add, filtering is still false and only the grabs are released.
        if (filtering)
            gdk_window_remove_filter(gdk_get_default_root_window(), Filter, this);
        if (!variants.empty())
            Ungrab();
    }
};

unsigned long OdKeySymForKeyCode(int keyCode)
{
    switch (keyCode) {
    case 37: return XK_Left;
    case 38: return XK_Up;
    case 39: return XK_Right;
    case 40: return XK_Down;
    default: break;
    }
    // Codes 37 to 40 have already been taken as arrows, so the characters with those codes cannot
    // be asked for. 'A' (65) gives XK_a (97).
    if (keyCode >= 'A' && keyCode <= 'Z')
        return XK_a + (keyCode - 'A');   // the key's own symbol is the lower-case letter
    if (keyCode > 0x20 && keyCode <= 0xff && keyCode != 0x7f)
        return static_cast<unsigned long>(keyCode);   // Latin-1 symbols equal their character codes
    // Symbols beyond Latin-1 are the Unicode code point plus 0x01000000: 0x416 gives 0x01000416.
    if (keyCode > 0xff && keyCode <= 0x10ffff)
        return 0x01000000ul | static_cast<unsigned long>(keyCode);
    return 0;
}

OdGlobalHotKeys::OdGlobalHotKeys() = default;
OdGlobalHotKeys::~OdGlobalHotKeys() = default;

bool OdGlobalHotKeys::Add(int modifiers, int keyCode, std::function<void(bool)> pressed)
{
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    if (!gdkDisplay || !GDK_IS_X11_DISPLAY(gdkDisplay))
        return false;   // Wayland has no global grabs
    const unsigned long keySym = OdKeySymForKeyCode(keyCode);
    const unsigned x11Modifiers = X11Modifiers(modifiers);
    // A key without a modifier is refused, as grabbing it would take it from every other program.
    if (keySym == 0 || x11Modifiers == 0)
        return false;

    auto grab = std::make_unique<Grab>();
    grab->gdkDisplay = gdkDisplay;
    grab->display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    grab->root = DefaultRootWindow(grab->display);
    grab->keyCode = XKeysymToKeycode(grab->display, keySym);
    grab->modifiers = x11Modifiers;
    grab->pressed = std::move(pressed);
    if (grab->keyCode == 0)
        return false;

    const unsigned numLock = NumLockMask(grab->display);
    gdk_x11_display_error_trap_push(gdkDisplay);
    // X matches a grab's modifiers exactly, so each lock state needs its own grab. With NumLock on
    // bit 16 the extra sets are 0, 2, 16 and 18; with no NumLock bit they are 0, 2, 0, 2, and the
    // check for duplicates leaves two.
    for (unsigned v : {0u, static_cast<unsigned>(LockMask), numLock, LockMask | numLock}) {
        bool seen = false;
        for (unsigned done : grab->variants)
            seen = seen || done == v;
        if (seen)
            continue;
        XGrabKey(grab->display, grab->keyCode, x11Modifiers | v, grab->root, False, GrabModeAsync, GrabModeAsync);
        grab->variants.push_back(v);
    }
    // Waits for the server's answer: another client holding the key refuses the grab (BadAccess).
    if (gdk_x11_display_error_trap_pop(gdkDisplay) != 0)
        return false;   // the destructor releases the variants that were granted

    // The filter is given the Grab's address, which stays the same when the unique_ptr moves into
    // the vector and when the vector grows.
    gdk_window_add_filter(gdk_get_default_root_window(), Grab::Filter, grab.get());
    grab->filtering = true;
    grabs.push_back(std::move(grab));
    return true;
}
