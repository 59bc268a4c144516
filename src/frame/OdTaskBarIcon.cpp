#include "frame/OdTaskBarIcon.h"

#include "base/OdBitmaps.h"

#include <wx/frame.h>
#include <wx/icon.h>

OdTaskBarIcon::OdTaskBarIcon(wxFrame* frame) : frame(frame), retryTimer(this)
{
    Bind(wxEVT_TIMER, &OdTaskBarIcon::OnRetry, this, retryTimer.GetId());
    // GTK reports a left click on the icon as its activation (a button down); other trays report
    // the release.
    Bind(wxEVT_TASKBAR_LEFT_DOWN, &OdTaskBarIcon::Restore, this);
    Bind(wxEVT_TASKBAR_LEFT_UP, &OdTaskBarIcon::Restore, this);
    // Likewise GTK reports the right button as the icon's menu request, a button down.
    Bind(wxEVT_TASKBAR_RIGHT_DOWN, &OdTaskBarIcon::HideFrame, this);
    Bind(wxEVT_TASKBAR_RIGHT_UP, &OdTaskBarIcon::HideFrame, this);
    Install(retriesAfterFailure);
}

OdTaskBarIcon::~OdTaskBarIcon()
{
    retryTimer.Stop();
    RemoveIcon();
}

void OdTaskBarIcon::RefreshTrayIcon()
{
    // A pending retry already takes care of it.
    if (!IsIconInstalled() && !retryTimer.IsRunning())
        Install(retriesAfterFailure);
}

void OdTaskBarIcon::Install(int retries)
{
    wxBitmap bitmap = OdLoadFilesBitmap("od_icon_16x16.bmp");
    if (!bitmap.IsOk())
        return;   // no picture, no icon: the hot key still brings the window back
    wxIcon icon;
    icon.CopyFromBitmap(bitmap);
    if (SetIcon(wxBitmapBundle(icon), wxString()))
        return;
    // Waiting on a timer keeps the window working while the desktop's tray gets ready.
    retriesLeft = retries;
    if (retriesLeft > 0)
        retryTimer.StartOnce(retryDelayMs);
}

void OdTaskBarIcon::OnRetry(wxTimerEvent&)
{
    Install(retriesLeft - 1);
}

void OdTaskBarIcon::Restore(wxTaskBarIconEvent&)
{
    frame->Iconize(false);
    frame->Show();
    frame->Raise();
}

void OdTaskBarIcon::HideFrame(wxTaskBarIconEvent&)
{
    if (frame->IsShown())
        frame->Hide();
}
