#pragma once
#include <wx/gdicmn.h>

#include <functional>

class wxTopLevelWindow;

// Prepares the first show of a top-level window on an X11 desktop with a window manager:
// - the window is put at `position` once it is on screen: window managers place a new window by a
//   policy of their own and ignore the position it asked for, but follow a move asked for once the
//   window is mapped;
// - its contents are laid out at `clientSize` until the window manager gives the real size: wx
//   shows such a window only once the manager has told the size of its frame, and in between GTK
//   lays the contents out at 2 x 1 pixels, which every control reports as a negative size.
void OdPrepareFirstShow(wxTopLevelWindow* window, const wxPoint& position, const wxSize& clientSize);

// Runs `then` once, right after the window's first drawing: before any input that came in meanwhile
// is handled (it waits and then reaches what `then` set up), and before the next drawing. A window
// that is not drawn within `fallbackMs` of the call (hidden, iconized) gets `then` run anyway; one
// destroyed first never does.
void OdAfterFirstDraw(wxTopLevelWindow* window, std::function<void()> then, int fallbackMs = 3000);
