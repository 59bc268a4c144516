#include "platform/OdProgramPath.h"

#include <wx/tokenzr.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsExecutableFile(const wxString& path)
{
    struct stat st;
    const std::string bytes = path.utf8_string();
    return stat(bytes.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(bytes.c_str(), X_OK) == 0;
}

}  // namespace

wxString OdFindProgram(const wxString& name)
{
    if (name.empty())
        return wxString();
    if (name.Find('/') != wxNOT_FOUND)
        return IsExecutableFile(name) ? name : wxString();

    // execvp's own default when PATH is unset; an empty entry means the working folder.
    const char* path = std::getenv("PATH");
    wxString folders = path ? wxString::FromUTF8(path) : wxString("/bin:/usr/bin");
    wxStringTokenizer entries(folders, ":", wxTOKEN_RET_EMPTY_ALL);
    while (entries.HasMoreTokens()) {
        wxString folder = entries.GetNextToken();
        wxString candidate = (folder.empty() ? wxString(".") : folder) + "/" + name;
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return wxString();
}
