#pragma once
#include <wx/taskbar.h>
#include <wx/timer.h>

class wxFrame;

// The icon in the desktop's tray that hides and restores the main window. Its picture is
// Files/Bmp/od_icon_16x16.bmp; without it no icon is installed.
class OdTaskBarIcon : public wxTaskBarIcon {
public:
    explicit OdTaskBarIcon(wxFrame* frame);
    ~OdTaskBarIcon() override;

    // Installs the icon when it is not installed (the clock calls this: a tray that restarted
    // lost it).
    void RefreshTrayIcon();
    // A tray host is running now, so a window hidden into the tray can be brought back.
    bool CanHoldWindow() const { return IsAvailable(); }

    // Tries after a failed installation, each 2 seconds after the one before.
    static constexpr int retriesAfterFailure = 10;
    static constexpr int retryDelayMs = 2000;

private:
    // One try; a failure schedules the next one while tries remain.
    void Install(int retriesLeft);
    void OnRetry(wxTimerEvent& event);
    void Restore(wxTaskBarIconEvent& event);
    void HideFrame(wxTaskBarIconEvent& event);

    wxFrame* frame;
    wxTimer retryTimer;
    int retriesLeft = 0;
};
