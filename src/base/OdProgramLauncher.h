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

    // Starts program `index` of the settings with its command line. A program that cannot start
    // (not found, not executable, or its start fails in the child) gives message 4, or, when the
    // whole line names a file or folder, has the desktop open that instead. A failure in the child
    // is known only when it ends, so that part of the report comes a moment later.
    void RunProgram(int index, const wxString& commandLine, const OdPageContext& context);
    // Runs when the main window loses activation: when the last program started asked for its
    // window to be moved or waited for, finds its window (up to `windowWaitMs`), moves it over the
    // editor and waits for the program's end as asked. Forgets the record. Returns the program's
    // window, 0 when none was found or nothing was asked.
    unsigned long AfterDeactivation(const wxRect& editorRect);
    bool HasPending() const { return pending != nullptr; }
    // The process id of the last program started, 0 before any.
    long LastStartedPid() const { return lastStartedPid; }

    // How long to wait for the program's window (tests shorten it).
    int windowWaitMs = 30000;

private:
    struct Pending;
    struct Alive {};
    // The line could not be started as a program: open what it names, or report the failure.
    void OpenInstead(const wxString& wholeText);
    void OnStartFailedInChild(long pid, const wxString& wholeText);

    OdSettings* settings;
    std::unique_ptr<Pending> pending;
    long lastStartedPid = 0;
    // Reports from ended children reach this launcher only while it exists.
    std::shared_ptr<Alive> alive = std::make_shared<Alive>();
};
