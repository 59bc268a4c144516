#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class OdSettings;

// The folder panel's search from the command line:
//   ondrel --find-in-files FOLDER [--name] [--no-text] [--no-subfolders] KEYWORD...
// The keyword words are joined by spaces and searched as the panel searches its keyword text.
struct OdFindInFilesRequest {
    wxString folder;
    wxString keyword;
    bool byName = false;
    bool byText = true;
    bool subfolders = true;
};

// The arguments (after the program's path) start with --find-in-files.
bool OdIsFindInFilesCommand(const wxArrayString& args);

// Reads the arguments of the command; an argument that starts with "--" is an option until "--"
// alone, after which every argument is a keyword word. False with `error` set when the folder or the
// keyword is missing or an option is unknown. A relative folder is taken from `currentDir`.
bool OdParseFindInFiles(const wxArrayString& args, const wxString& currentDir, OdFindInFilesRequest& request,
                        wxString& error);

// Exit codes: something found, nothing found, the search could not run.
enum OdFindInFilesExit { FindInFilesFound = 0, FindInFilesNone = 1, FindInFilesError = 2 };

// Runs the search as the panel runs it over a folder the tree has not read yet; `hits` receives the
// paths found, in the panel's order. FindInFilesError with `error` set when the folder cannot be read
// or the keyword holds no word the options search for.
int OdRunFindInFiles(const OdFindInFilesRequest& request, const OdSettings& settings, std::vector<wxString>& hits,
                     wxString& error);

// The whole command for main(): parses, reads the settings as the program would, prints the hits one
// a line on standard output (errors on standard error) and returns the exit code. Needs no display.
int OdFindInFilesMain(const wxArrayString& args);
