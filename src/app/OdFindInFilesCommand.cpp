/*
 * Runs a folder search from the command line and reports the outcome as an exit code. The main
 * function parses the arguments into a request, works out the settings, hands both to the search
 * and prints the paths that come back. Parsing and searching write to no stream themselves: they
 * return their failure text in a string, which the main function prints before it ends with code
 * 2.
 */
#include "app/OdFindInFilesCommand.h"

#include "base/OdMessages.h"
#include "base/OdPaths.h"
#include "find/OdFindEngine.h"
#include "settings/OdSettings.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdio>
#include <memory>

namespace {

const char* const CommandName = "--find-in-files";

wxString Usage()
{
    return "Usage: ondrel --find-in-files FOLDER [--name] [--no-text] [--no-subfolders] KEYWORD...";
}

}  // namespace

// Looks at the first argument alone; further back the same word does not select the command.
bool OdIsFindInFilesCommand(const wxArrayString& args) { return !args.empty() && args[0] == CommandName; }

bool OdParseFindInFiles(const wxArrayString& args, const wxString& currentDir, OdFindInFilesRequest& request,
                        wxString& error)
{
    // Clears values left from an earlier use, so the defaults hold for options not given.
    request = OdFindInFilesRequest();
    bool haveFolder = false;
    bool optionsEnded = false;
    wxArrayString words;
    for (size_t i = 1; i < args.size(); ++i) {
        const wxString& arg = args[i];
        // Just the first "--" is swallowed; a second one becomes the folder or a keyword word, as
        // does "-x" with its single dash.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.StartsWith("--")) {
            if (arg == "--name")
                request.byName = true;
            else if (arg == "--no-text")
                request.byText = false;
            else if (arg == "--no-subfolders")
                request.subfolders = false;
            else {
                error = "unknown option " + arg + "\n" + Usage();
                return false;
            }
        } else if (!haveFolder) {
            // DirName takes the whole argument as a folder, so "notes" with currentDir /home/a
            // gives /home/a/notes, its last part not split off as a file name.
            wxFileName name = wxFileName::DirName(arg);
            name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE, currentDir);
            request.folder = name.GetPath();
            haveFolder = true;
        } else {
            words.Add(arg);
        }
    }
    if (!haveFolder || words.empty()) {
        error = Usage();
        return false;
    }
    // Escape character 0 keeps wxJoin from putting a backslash before spaces inside a word: "a b"
    // and "c" give "a b c".
    request.keyword = wxJoin(words, ' ', 0);
    return true;
}

int OdRunFindInFiles(const OdFindInFilesRequest& request, const OdSettings& settings, std::vector<wxString>& hits,
                     wxString& error)
{
    hits.clear();
    const std::vector<OdFindPass> passes = OdMakeFindPasses(request.keyword, request.byName, request.byText);
    if (passes.empty()) {
        // What the panel says when there is no keyword to search.
        error = OdMsg(127);
        return FindInFilesError;
    }
    if (!wxDirExists(request.folder)) {
        error = "not a folder: " + request.folder;
        return FindInFilesError;
    }
    std::vector<OdFindItem> items;
    const std::vector<size_t> found = OdFindOnDisk(request.folder, request.subfolders, settings, passes, items);
    // The result holds indexes into items; following them in turn keeps the search's order.
    for (size_t index : found)
        hits.push_back(items[index].path);
    return hits.empty() ? FindInFilesNone : FindInFilesFound;
}

int OdFindInFilesMain(const wxArrayString& args)
{
    OdFindInFilesRequest request;
    wxString error;
    if (!OdParseFindInFiles(args, wxGetCwd(), request, error)) {
        std::fprintf(stderr, "%s\n", error.utf8_str().data());
        return FindInFilesError;
    }
    // The settings the program would start with: they name the registered extensions and whether
    // tag files are on.
    // The program's own folder is asked of the application object's traits; a console application
    // object gives them without a display.
    OdLocations locations;
    if (wxAppConsole::GetInstance()) {
        locations = OdDecideLocations(OdEnvironment::Current());
    } else {
        auto console = std::make_unique<wxAppConsole>();
        wxAppConsole::SetInstance(console.get());
        locations = OdDecideLocations(OdEnvironment::Current());
        // Unregistered while the object still lives, which leaves the instance null as it was
        // found.
        wxAppConsole::SetInstance(nullptr);
    }
    const OdSettings settings(locations.installed ? locations.settingsFolder : wxString());

    std::vector<wxString> hits;
    const int code = OdRunFindInFiles(request, settings, hits, error);
    if (code == FindInFilesError) {
        std::fprintf(stderr, "%s\n", error.utf8_str().data());
        return code;
    }
    for (const wxString& hit : hits) {
        // Paths go out in the file-name encoding, not always UTF-8 as the error texts do.
        const wxCharBuffer bytes = hit.fn_str();
        std::fwrite(bytes.data(), 1, bytes.length(), stdout);
        std::fputc('\n', stdout);
    }
    // Buffered output may fail as late as here, for example on a full disk; the code then becomes
    // 2 even with hits.
    return std::fflush(stdout) == 0 ? code : FindInFilesError;
}
