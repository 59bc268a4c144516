#pragma once
#include "util/OdRet.h"

#include <wx/string.h>

// Where the program finds what it ships and keeps what the user changes.
// A portable folder (Files/ beside the executable: the build folder, scripts/run.sh's folder, or an
// executable with nothing installed around it) resolves everything against the working folder, with
// Od.ini there. An installed program (<prefix>/bin/ondrel with <prefix>/share/ondrel/Files) reads its
// data from share/ondrel and keeps the user's files in the user's own folders, never under the prefix.
struct OdLocations {
    bool installed = false;
    // Bitmaps and manual; relative to the working folder when portable.
    wxString filesFolder = "Files";
    // Installed: the shipped data (Files/, the demo notes, the settings template).
    wxString dataFolder;
    // Default folder of Od.ini (-i overrides it); empty: the working folder.
    wxString settingsFolder;
    wxString shortcutFile = "Files/Menu/ShortCut.csv";
    // The folder that holds the tag canvas's Files/ODZ; empty: the canvas picks the executable's folder
    // or the cache.
    wxString scratchBase;
};

// What the decision reads from the process's surroundings.
struct OdEnvironment {
    wxString executableFolder;
    wxString home;
    wxString xdgConfigHome;   // as set; a relative value is ignored, as the XDG rules ask
    wxString xdgCacheHome;

    static OdEnvironment Current();
};

// The share/ondrel folder that belongs to an executable in <prefix>/bin.
wxString OdInstalledDataFolder(const wxString& executableFolder);
// Portable when Files/ is beside the executable; installed when the data folder holds Files/;
// portable otherwise (today's layout, whatever is or is not in the working folder).
OdLocations OdDecideLocations(const OdEnvironment& env);

// The process-wide locations: portable until start-up sets them.
const OdLocations& OdGetLocations();
void OdSetLocations(const OdLocations& locations);

// A path under the Files folder (bitmaps, manual).
wxString OdFilesPath(const wxString& relative);
// A reference written as "./Files/..." or "Files/..." (the manual's message) resolved through the
// Files folder; any other text is returned as it is.
wxString OdResolveFilesReference(const wxString& reference);

// The folder in the home folder the demo notes are copied to: the first of "Ondrel demo notes",
// "Ondrel demo notes 2", ... that does not exist; empty when all of the first hundred do.
wxString OdFreeDemoFolder(const wxString& home);

// First start of an installed program: makes the settings folder (private to the user) and, unless
// it holds Od.ini already, copies the shipped demo notes to a new folder in the home folder and
// writes Od.ini from the shipped template naming that folder. Writes nothing under the data folder;
// on failure leaves no Od.ini, so the program starts with the defaults.
OdRet OdSeedUserSettings(const OdLocations& locations, const wxString& home);
