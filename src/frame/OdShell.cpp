/*
 * Passes targets to the desktop's opener, and web addresses to the default browser.
 */
#include "frame/OdShell.h"

#include "app/OdMessages.h"

#include <wx/utils.h>

bool StartFileBrowser(const wxString& argument)
{
    const wxString program = OdMsg(2);
    const wxString arg = argument;
    const wchar_t* argv[] = {program.wc_str(), arg.wc_str(), nullptr};
    // An asynchronous start returns 0 on failure; what the opener does afterwards is not reported
    // here.
    return wxExecute(argv, wxEXEC_ASYNC) != 0;
}

bool RunWithShell(const wxString& target) { return StartFileBrowser(target); }

bool OpenWithShell(wxWindow* /*parent*/, const wxString& target) { return RunWithShell(target); }

bool OpenInBrowser(const wxString& address) { return wxLaunchDefaultBrowser(address); }
