/*
 * Passes targets to the desktop's opener, choosing the way by the link's prefix. Failure can show
 * at two moments: a start that fails is reported here at once, a later failure through the
 * callback given to the opener.
 */
#include "base/OdShell.h"

#include "base/OdMessages.h"
#include "platform/OdDesktop.h"

namespace {

void ReportFailure() { OdMessageBox(4, wxOK); }

void ReportNoBrowser(const wxString& address)
{
    OdMessageBoxText(352, wxString::Format(OdMsg(352), address), wxOK);
}

}  // namespace

bool RunWithShell(const wxString& target, bool reportFailure)
{
    bool started = OdDesktopOpen(target, reportFailure ? ReportFailure : std::function<void()>());
    if (!started && reportFailure)
        ReportFailure();
    return started;
}

bool OpenWithShell(wxWindow* /*parent*/, const wxString& target, bool reportFailure)
{
    return RunWithShell(target, reportFailure);
}

bool OpenInBrowser(const wxString& address)
{
    const bool started = OdDesktopBrowse(address, [address] { ReportNoBrowser(address); });
    if (!started)
        ReportNoBrowser(address);
    return started;
}

bool OpenLink(wxWindow* parent, const wxString& link)
{
    if (link.StartsWith("http")) {
        // The result is dropped because OpenInBrowser shows its own message, so the caller gets
        // true even when no browser started.
        OpenInBrowser(link);
        return true;
    }
    if (link.StartsWith("\\\\")) {
        // A Windows network path: the file browser opens it as an SMB address.
        wxString address = link;
        address.Replace("\\", "/");
        return RunWithShell("smb:" + address, true);
    }
    return OpenWithShell(parent, link, true);
}
