#include "base/OdShell.h"

#include "base/OdMessages.h"
#include "platform/OdDesktop.h"

namespace {

void ReportFailure() { OdMessageBox(4, wxOK); }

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

bool OpenInBrowser(const wxString& address) { return OdDesktopBrowse(address); }

bool OpenLink(wxWindow* parent, const wxString& link)
{
    if (link.StartsWith("http")) {
        if (!OpenInBrowser(link))
            ReportFailure();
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
