#pragma once
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <memory>

class OdSettings;

// What an external program's placeholders and placement need from the current page.
struct OdPageContext {
    wxString selectedPath;   // the item selected in the page's tree
    wxString shownPath;      // the page's path line
    wxString selectedText;   // the current editor's selection
    wxRect editorRect;       // the current editor on screen; empty without one
};

// Starts stored external programs and, for the last one started, places its window over the editor
// and waits for its end, as its flags say.
class OdProgramLauncher {
public:
    explicit OdProgramLauncher(OdSettings* settings);
    ~OdProgramLauncher();

    // Starts program `index` of the settings with its command line; message 4 when it cannot start.
    void RunProgram(int index, const wxString& commandLine, const OdPageContext& context);
    // Runs when the main window loses activation: finds the pending program's window (up to 30 s),
    // moves it over the editor and waits for the program's end when asked to. Forgets the record.
    // Returns the program's window, 0 when none was found.
    unsigned long AfterDeactivation(const wxRect& editorRect);
    bool HasPending() const { return pending != nullptr; }

    // How long to wait for the program's window (tests shorten it).
    int windowWaitMs = 30000;

private:
    struct Pending;
    OdSettings* settings;
    std::unique_ptr<Pending> pending;
};
