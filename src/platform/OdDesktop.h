#pragma once
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>

// The desktop's opener (xdg-open) and browser. Targets are passed as one argument, never through a
// shell. The opener runs in the background; when it ends with an error, `onFailure` runs on the
// user-interface thread (xdg-open exits 0 at once for most types, or becomes the opened program).
bool OdDesktopOpen(const wxString& target, std::function<void()> onFailure = {});
// Opens an address in the default browser; false when no browser could be started. When the address
// goes to the desktop's opener, `onFailure` runs as for OdDesktopOpen once it ends with an error.
bool OdDesktopBrowse(const wxString& address, std::function<void()> onFailure = {});

// Top-level X11 windows of other programs (external programs placed over the editor).
namespace OdForeignWindows {
// The first viewable top-level window owned by the process, or 0.
unsigned long FindByPid(long pid);
// Moves and sizes the window, in screen pixels; false when it could not be done.
bool MoveResize(unsigned long window, const wxRect& rect);
// The window's outer geometry in screen pixels (empty when unknown).
wxRect GetGeometry(unsigned long window);
}  // namespace OdForeignWindows
