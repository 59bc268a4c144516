#include "app/OdCommandLine.h"

#include <wx/filefn.h>

namespace {

wxString MakeAbsolute(const wxString& value, const wxString& base)
{
    return value.StartsWith(".") ? base + "/" + value : value;
}

}  // namespace

OdCommandLine OdParseCommandLine(const wxArrayString& args, const wxString& currentDir)
{
    OdCommandLine result;
    wxString base = currentDir;
    for (const wxString& arg : args) {
        if (arg.StartsWith("-d")) {
            wxString folder = MakeAbsolute(arg.Mid(2), base);
            if (!arg.Mid(2).empty() && wxDirExists(folder)) {
                result.workFolder = folder;
                base = folder;
            }
        } else if (arg.StartsWith("-i")) {
            wxString folder = MakeAbsolute(arg.Mid(2), base);
            if (!arg.Mid(2).empty() && wxDirExists(folder))
                result.settingsFolder = folder;
        } else if (arg.StartsWith("-h")) {
            result.hotKeys.Add(arg.Mid(2));
        }
    }
    return result;
}
