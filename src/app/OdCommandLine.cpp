/*
 * Sorts the start arguments into a result record and supplies the texts for the information flags.
 * One pass looks at each argument's prefix, checks folders and paths on disk and drops what does
 * not exist without reporting it. The pass carries a base folder that an accepted -d moves, so the
 * order of -d and -i matters. Nothing here changes the process's working directory; the caller
 * does that with the result.
 */
#include "app/OdCommandLine.h"

#include "base/OdMessages.h"

#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

// A leading dot is the sole test: with base /home/a, "./n" gives "/home/a/./n" and ".cfg" gives
// "/home/a/.cfg".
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
        // Two characters decide, so "-data" is a -d with the value "ata".
        if (arg.StartsWith("-d")) {
            wxString folder = MakeAbsolute(arg.Mid(2), base);
            if (!arg.Mid(2).empty() && wxDirExists(folder)) {
                result.workFolder = folder;
                // Later dotted values hang off this folder: after -d/work, -i./cfg means
                // /work/./cfg, but an -i placed before it used currentDir.
                base = folder;
            }
        } else if (arg.StartsWith("-i")) {
            wxString folder = MakeAbsolute(arg.Mid(2), base);
            if (!arg.Mid(2).empty() && wxDirExists(folder))
                result.settingsFolder = folder;
        } else if (arg.StartsWith("-h")) {
            result.hotKeys.Add(arg.Mid(2));
        } else if (!arg.empty() && !arg.StartsWith("-")) {
            // A file whose name starts with a dash gets here as "./-x"; normalizing removes the
            // dot part again.
            wxFileName name(arg);
            name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE, currentDir);
            wxString path = name.GetFullPath();
            if (wxFileExists(path) || wxDirExists(path))
                result.paths.Add(path);
        }
    }
    return result;
}

OdInfoRequest OdFindInfoRequest(const wxArrayString& args)
{
    // Whole arguments are compared, at any position, so "-h--help" does not match.
    for (const wxString& arg : args) {
        if (arg == "--help")
            return OdInfoRequest::Help;
        if (arg == "--version")
            return OdInfoRequest::Version;
    }
    return OdInfoRequest::None;
}

// The application class builds its instance name from the same two messages.
wxString OdVersionText() { return OdMsg(14) + " " + OdMsg(15); }

wxString OdUsageText()
{
    // The second line repeats the usage text of the search command and has to change with it.
    return "Usage: ondrel [-d<folder>] [-i<folder>] [-h<hot key>] [file or folder...]\n"
           "       ondrel --find-in-files FOLDER [--name] [--no-text] [--no-subfolders] KEYWORD...\n"
           "A desktop notebook that keeps every note as an ordinary file.\n"
           "\n"
           "A flag and its value are written together, without a space.\n"
           "  -d<folder>   working folder: relative root folders are resolved against it (and, run from\n"
           "               a portable folder, Files/ and Od.ini are looked up there)\n"
           "  -i<folder>   folder of the settings file Od.ini\n"
           "  -h<keys>     global hot key that brings the window back, e.g. \"-hctrl alt t\"\n"
           "               (SHIFT, CTRL, ALT and a letter, digit, UP, DOWN, LEFT or RIGHT)\n"
           "  file         shown in the tree of the root folder that holds it; a file or folder under no\n"
           "               root folder becomes a root folder of its own\n"
           "  --find-in-files FOLDER KEYWORD...\n"
           "               print the notes and folders below FOLDER that the folder panel's search\n"
           "               finds, one path a line, without a display; by default the text of the\n"
           "               notes is searched (case-sensitive) in every subfolder, every word must\n"
           "               match. --name also searches names (case-insensitive), --no-text not the\n"
           "               text, --no-subfolders only FOLDER itself. Exit status 0 when something\n"
           "               was found, 1 when nothing, 2 on errors\n"
           "  --help       print this text and exit\n"
           "  --version    print the version and exit\n"
           "\n"
           "Installed, Ondrel keeps Od.ini and ShortCut.csv in $XDG_CONFIG_HOME/ondrel\n"
           "(~/.config/ondrel); run from a folder with Files/ beside the program, it keeps them there.\n";
}
