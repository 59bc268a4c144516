/*
 * Hands targets to the desktop's opener or browser, and finds, moves and measures X11 windows of
 * other programs. OdDesktopBrowse uses the toolkit's launch when the address's scheme has a
 * handler and otherwise goes through OdDesktopOpen, whose child process is watched by an
 * OpenerProcess. The window functions first ask XDisplayOrNull for a display and give up without
 * one, then hold an XErrorTrap until they return. FindByPid supplies the window number that
 * MoveResize and GetGeometry take.
 */
#include "platform/OdDesktop.h"

#include <wx/app.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <gdk/gdk.h>
#include <gio/gio.h>
#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>

namespace {

// Reports a failed opener once it ends; deletes itself (wxProcess contract for async children).
class OpenerProcess : public wxProcess {
public:
    explicit OpenerProcess(std::function<void()> onFailure) : onFailure(std::move(onFailure)) {}
    void OnTerminate(int /*pid*/, int status) override
    {
        // CallAfter queues its own copy of the callback for the event loop, so it can run after
        // this object is gone.
        if (status != 0 && onFailure && wxTheApp)
            wxTheApp->CallAfter(onFailure);
        delete this;
    }

private:
    std::function<void()> onFailure;
};

// Foreign windows can vanish at any moment; X errors about them must not end this program.
class XErrorTrap {
public:
    // Needs an X11 display, so the window functions create the trap only after XDisplayOrNull has
    // given one.
    XErrorTrap() : display(gdk_display_get_default()) { gdk_x11_display_error_trap_push(display); }
    ~XErrorTrap() { gdk_x11_display_error_trap_pop_ignored(display); }

private:
    GdkDisplay* display;
};

// Null when GDK runs on another backend, such as Wayland.
Display* XDisplayOrNull()
{
    GdkDisplay* gd = gdk_display_get_default();
    if (!gd || !GDK_IS_X11_DISPLAY(gd))
        return nullptr;
    return GDK_DISPLAY_XDISPLAY(gd);
}

long PidFromNetWmPid(Display* dpy, Window w)
{
    // True asks for an existing atom only; None means no window can carry the property.
    Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", True);
    if (pidAtom == None)
        return 0;
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    // Xlib delivers 32-bit property items as unsigned longs, 8 bytes each on 64-bit systems, hence
    // the cast below.
    if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && data && count == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// Asks the X server which process owns the window's connection, which also works for programs that
// set no _NET_WM_PID. Gives 0 when the server cannot tell.
long PidFromXRes(Display* dpy, Window w)
{
    int event, error;
    if (!XResQueryExtension(dpy, &event, &error))
        return 0;
    XResClientIdSpec clientSpec{w, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    long pid = 0;
    if (XResQueryClientIds(dpy, 1, &clientSpec, &count, &values) == Success) {
        for (long i = 0; i < count; ++i)
            if (XResGetClientIdType(&values[i]) == XRES_CLIENT_ID_PID)
                pid = XResGetClientPid(&values[i]);
        XResClientIdsDestroy(count, values);
    }
    return pid;
}

// Override-redirect windows, such as menus and tooltips, are refused. A direct child of the root
// passes at once; a deeper one must carry WM_STATE, which window managers put on the client
// windows inside their frames.
bool IsCandidate(Display* dpy, Window w, Window root, Window parent)
{
    XWindowAttributes attr;
    if (!XGetWindowAttributes(dpy, w, &attr) || attr.map_state != IsViewable || attr.override_redirect)
        return false;
    if (parent == root)
        return true;
    Atom wmState = XInternAtom(dpy, "WM_STATE", True);
    if (wmState == None)
        return false;
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The call succeeds for an absent property too and then reports the type None, so both are
    // tested.
    bool has = XGetWindowProperty(dpy, w, wmState, 0, 2, False, AnyPropertyType, &type, &format, &count, &after,
                                  &data) == Success
               && type != None;
    if (data)
        XFree(data);
    return has;
}

// Goes depth first and tests a window before its children. The root has depth 0, so windows down
// to depth 3 are tested but those at depth 3 are not opened further.
Window Search(Display* dpy, Window w, Window root, Window parent, long pid, int depth)
{
    if (w != root && IsCandidate(dpy, w, root, parent)
        && (PidFromNetWmPid(dpy, w) == pid || PidFromXRes(dpy, w) == pid))
        return w;
    if (depth >= 3)
        return 0;
    Window rootRet, parentRet, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(dpy, w, &rootRet, &parentRet, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i)
            found = Search(dpy, children[i], root, w, pid, depth + 1);
        if (children)
            XFree(children);
    }
    return found;
}

}  // namespace

bool OdDesktopOpen(const wxString& target, std::function<void()> onFailure)
{
    const wxString program = "xdg-open";
    const wxString arg = target;
    const wchar_t* argv[] = {program.wc_str(), arg.wc_str(), nullptr};
    auto* process = new OpenerProcess(std::move(onFailure));
    // A result of 0 means no child was started, so OnTerminate will not come to delete the object.
    if (wxExecute(argv, wxEXEC_ASYNC, process) == 0) {
        delete process;
        return false;
    }
    return true;
}

bool OdDesktopBrowse(const wxString& address, std::function<void()> onFailure)
{
    // The toolkit's browser launch gives the address to the desktop's handler for its scheme when
    // there is one; otherwise it falls back to xdg-open without waiting for its answer, so a missing
    // browser would go unnoticed: then the opener is run here, where its failure is seen.
    const wxScopedCharBuffer uri = address.utf8_str();
    char* scheme = g_uri_parse_scheme(uri.data());
    // Only the handler's existence matters here, so its reference is given back at once. Text
    // without a scheme has no handler and goes to the opener.
    GAppInfo* handler = scheme ? g_app_info_get_default_for_uri_scheme(scheme) : nullptr;
    g_free(scheme);
    if (handler) {
        g_object_unref(handler);
        return wxLaunchDefaultBrowser(address);
    }
    return OdDesktopOpen(address, std::move(onFailure));
}

namespace OdForeignWindows {

unsigned long FindByPid(long pid)
{
    Display* dpy = XDisplayOrNull();
    // Both pid lookups return 0 for "unknown", so a search for 0 would match windows whose owner
    // cannot be told.
    if (!dpy || pid <= 0)
        return 0;
    XErrorTrap trap;
    Window root = DefaultRootWindow(dpy);
    return Search(dpy, root, root, 0, pid, 0);
}

bool MoveResize(unsigned long window, const wxRect& rect)
{
    Display* dpy = XDisplayOrNull();
    if (!dpy || !window || rect.width <= 0 || rect.height <= 0)
        return false;
    XErrorTrap trap;
    Atom moveResize = XInternAtom(dpy, "_NET_MOVERESIZE_WINDOW", True);
    Atom supported = XInternAtom(dpy, "_NET_SUPPORTED", True);
    bool managed = false;
    if (moveResize != None && supported != None) {
        // A window manager that announces _NET_MOVERESIZE_WINDOW places the window itself.
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), supported, 0, 1024, False, XA_ATOM, &type, &format,
                               &count, &after, &data) == Success && data) {
            Atom* atoms = reinterpret_cast<Atom*>(data);
            for (unsigned long i = 0; i < count; ++i)
                managed = managed || atoms[i] == moveResize;
        }
        if (data)
            XFree(data);
    }
    if (managed) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = window;
        ev.xclient.message_type = moveResize;
        // With format 32 the message carries five longs. The first comes to 0x2F0A: gravity 10,
        // bits 8 to 11 for the four given values, and source 2 in bits 12 and up.
        ev.xclient.format = 32;
        // static gravity (10) with x, y, width and height given
        ev.xclient.data.l[0] = 10 | (1 << 8) | (1 << 9) | (1 << 10) | (1 << 11) | (2 << 12);
        ev.xclient.data.l[1] = rect.x;
        ev.xclient.data.l[2] = rect.y;
        ev.xclient.data.l[3] = rect.width;
        ev.xclient.data.l[4] = rect.height;
        // The message goes to the root window with the substructure masks, because that is where
        // the window manager listens.
        XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    } else {
        XMoveResizeWindow(dpy, window, rect.x, rect.y, static_cast<unsigned>(rect.width),
                          static_cast<unsigned>(rect.height));
    }
    // Xlib buffers requests; the flush sends them now. True means the request was sent, and the
    // window manager may still decide otherwise.
    XFlush(dpy);
    return true;
}

wxRect GetGeometry(unsigned long window)
{
    Display* dpy = XDisplayOrNull();
    if (!dpy || !window)
        return wxRect();
    XErrorTrap trap;
    XWindowAttributes attr;
    if (!XGetWindowAttributes(dpy, window, &attr))
        return wxRect();
    // The attributes give a position relative to the parent, often a frame, so the window's origin
    // is translated to the root. An origin at (105, 45) with a border of 5 gives (100, 40).
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    // A window's position is that of its border's outer corner.
    return wxRect(x - attr.border_width, y - attr.border_width, attr.width, attr.height);
}

}  // namespace OdForeignWindows
