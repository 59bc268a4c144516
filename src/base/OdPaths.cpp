/*
 * Decides where shipped data and the user's own files live, and prepares the user's folders on a
 * first start. The surroundings are read into a plain struct, the decision is worked out from that
 * struct and the disk, and the result is kept in one process-wide object that the path functions
 * read. Store the result before asking for paths; until then they are built on the portable
 * defaults. Seeding takes the locations as an argument and does not consult the stored ones.
 */
#include "base/OdPaths.h"

#include "platform/OdFileTransfer.h"
#include "platform/OdSafeWrite.h"
#include "settings/OdSettings.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <cstdlib>

#ifndef ONDREL_DATA_FROM_BIN
#define ONDREL_DATA_FROM_BIN "../share/ondrel"
#endif

namespace {

const char* const settingsTemplateName = "DemoOd.ini";
const char* const demoNotesName = "DemoNotes";
const char* const rootPlaceholder = "@ROOT@";

OdLocations& ProcessLocations()
{
    static OdLocations locations;
    return locations;
}

wxString EnvValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? wxString(value, wxConvFile) : wxString();
}

wxString Normalized(const wxString& path)
{
    // DirName takes the whole text as a folder, so the last part is not split off as a file name:
    // /usr/bin/../share/ondrel becomes /usr/share/ondrel.
    wxFileName name = wxFileName::DirName(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name.GetPath();
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback under home.
wxString XdgFolder(const wxString& value, const wxString& home, const wxString& fallback)
{
    return value.StartsWith("/") ? value : home + "/" + fallback;
}

std::string ReadWholeFile(const wxString& path, bool& ok)
{
    std::string bytes;
    wxLogNull quiet;
    wxFFile in(path, "rb");
    ok = in.IsOpened();
    char buffer[16384];
    size_t got;
    while (ok && (got = in.Read(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, got);
    // Read gives 0 both at the end and on an error, so the stream's error flag decides whether the
    // bytes are complete.
    ok = ok && !in.Error();
    return bytes;
}

}  // namespace

OdEnvironment OdEnvironment::Current()
{
    OdEnvironment env;
    env.executableFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    env.home = EnvValue("HOME");
    if (env.home.empty())
        env.home = wxGetHomeDir();
    env.xdgConfigHome = EnvValue("XDG_CONFIG_HOME");
    env.xdgCacheHome = EnvValue("XDG_CACHE_HOME");
    return env;
}

wxString OdInstalledDataFolder(const wxString& executableFolder)
{
    return Normalized(executableFolder + "/" + ONDREL_DATA_FROM_BIN);
}

OdLocations OdDecideLocations(const OdEnvironment& env)
{
    OdLocations locations;
    // A Files folder beside the executable wins even when an installed data folder exists too; the
    // untouched defaults are the portable layout.
    if (wxDirExists(env.executableFolder + "/Files"))
        return locations;
    wxString data = OdInstalledDataFolder(env.executableFolder);
    if (!wxDirExists(data + "/Files"))
        return locations;

    locations.installed = true;
    locations.dataFolder = data;
    locations.filesFolder = data + "/Files";
    locations.settingsFolder = XdgFolder(env.xdgConfigHome, env.home, ".config") + "/ondrel";
    locations.shortcutFile = locations.settingsFolder + "/ShortCut.csv";
    locations.scratchBase = XdgFolder(env.xdgCacheHome, env.home, ".cache") + "/ondrel";
    return locations;
}

const OdLocations& OdGetLocations() { return ProcessLocations(); }

void OdSetLocations(const OdLocations& locations) { ProcessLocations() = locations; }

wxString OdFilesPath(const wxString& relative) { return OdGetLocations().filesFolder + "/" + relative; }

wxString OdResolveFilesReference(const wxString& reference)
{
    wxString rest;
    if (reference.StartsWith("./Files/", &rest) || reference.StartsWith("Files/", &rest))
        return OdFilesPath(rest);
    return reference;
}

wxString OdFreeDemoFolder(const wxString& home)
{
    const wxString base = home + "/Ondrel demo notes";
    for (int n = 1; n <= 100; ++n) {
        wxString candidate = n == 1 ? base : wxString::Format("%s %d", base, n);
        if (!OdPathExists(candidate))
            return candidate;
    }
    return wxString();
}

OdRet OdSeedUserSettings(const OdLocations& locations, const wxString& home)
{
    if (!locations.installed || locations.settingsFolder.empty())
        return OdRet::Failure();
    const wxString& folder = locations.settingsFolder;
    {
        wxLogNull quiet;
        // The XDG rules ask for the user's own folders to be private to the user.
        if (!wxDirExists(folder) && !wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL))
            return OdRet::Failure();
    }
    const wxString settingsFile = folder + "/" + OdSettingsFileName;
    // An existing settings file ends the work as a success before demo notes are copied, so later
    // starts add no further copies.
    if (OdPathExists(settingsFile))
        return OdRet::Success();

    // The template is read before anything is copied, so an unreadable one leaves no demo folder
    // behind.
    bool read = false;
    std::string settings = ReadWholeFile(locations.dataFolder + "/" + settingsTemplateName, read);
    if (!read)
        return OdRet::Failure();
    const wxString demo = OdFreeDemoFolder(home);
    if (demo.empty() || !OdCopyFolderTree(locations.dataFolder + "/" + demoNotesName, demo).Ok())
        return OdRet::Failure();

    const std::string root = demo.utf8_string();
    // The search resumes after the inserted path, so a folder name that itself holds the
    // placeholder cannot keep the loop running forever: a match at 10 with a 30-byte path
    // continues at 40.
    for (size_t at = settings.find(rootPlaceholder); at != std::string::npos;
         at = settings.find(rootPlaceholder, at + root.size()))
        settings.replace(at, std::char_traits<char>::length(rootPlaceholder), root);
    return OdSafeWriteFile(settingsFile, settings);
}
