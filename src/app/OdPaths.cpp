#include "app/OdPaths.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

wxString OdFilesPath(const wxString& relative) { return "Files/" + relative; }

wxString OdExecutableFilesPath(const wxString& relative)
{
    wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    return exe.GetPath() + "/Files/" + relative;
}
