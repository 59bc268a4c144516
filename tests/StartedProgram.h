#pragma once
// The built program run as its own process and driven through its windows with xdotool.

#include "TestHarness.h"

#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <chrono>
#include <string>
#include <vector>

namespace startedtest {

// The built program started in this folder (where its Files folder is) as a user would start it,
// driven through its windows with xdotool. Only this process is ever ended by the test.
class StartedProgram {
public:
    // With `captureOutput`, what it writes on its standard output and error is kept for Output().
    explicit StartedProgram(const wxString& arguments, bool captureOutput = false)
    {
        wxExecuteEnv env;
        wxGetEnvMap(&env.env);
        env.cwd = wxGetCwd();
        // Leak reports of the toolkit would fail a sanitizer build's run at exit.
        if (!env.env.count("ASAN_OPTIONS"))
            env.env["ASAN_OPTIONS"] = "detect_leaks=0";
        process = new wxProcess;
        process->Bind(wxEVT_END_PROCESS, [this](wxProcessEvent& event) {
            ended = true;
            exitCode = event.GetExitCode();
        });
        if (captureOutput)
            process->Redirect();
        pid = wxExecute("./ondrel " + arguments, wxEXEC_ASYNC, process, &env);
    }
    ~StartedProgram()
    {
        if (pid > 0 && !ended) {
            wxKill(pid, wxSIGKILL);
            testutil::YieldUntil([this] { return ended; }, 10000);
        }
        if (ended)
            delete process;
        else
            process->Detach();   // deletes itself when the end is reported
    }

    bool Started() const { return pid > 0; }
    long Pid() const { return pid; }
    // Waits for the program's end; its exit code, -1 while it runs.
    int WaitForEnd(int timeoutMs = 20000)
    {
        testutil::YieldUntil([this] { DrainOutput(); return ended; }, timeoutMs);
        DrainOutput();
        return ended ? exitCode : -1;
    }
    // Ends the program by its process id with the signal a desktop session sends; its exit code.
    int Terminate()
    {
        if (pid > 0 && !ended)
            wxKill(pid, wxSIGTERM);
        return WaitForEnd();
    }
    // What the program wrote so far (with captureOutput), both streams together.
    const wxString& Output()
    {
        DrainOutput();
        return output;
    }
    bool HasEnded() const { return ended; }

    // The id of a visible window of this program whose title matches `titlePattern`, waited for;
    // `other` is not taken (a window that was closed and comes again); 0 when none comes.
    unsigned long WaitForWindow(const wxString& titlePattern, unsigned long other = 0, int timeoutSeconds = 30)
    {
        return WaitFor(titlePattern, other, 0, timeoutSeconds);
    }
    // The main window: the splash before it carries the same title but is narrower.
    unsigned long WaitForMainWindow(int timeoutSeconds = 30) { return WaitFor(mainTitle, 0, 600, timeoutSeconds); }
    // The visible windows of this program.
    std::vector<unsigned long> VisibleWindows() const
    {
        return Windows(wxString::Format("xdotool search --all --onlyvisible --pid %ld", pid));
    }
    // Keys sent to a window after giving it the focus.
    bool Keys(unsigned long window, const wxString& keys) const
    {
        return wxExecute(wxString::Format("xdotool windowfocus --sync %lu key --delay 60 %s", window, keys), wxEXEC_SYNC) == 0;
    }

    // A note with unsaved edits puts "*name - " before the program's name.
    static constexpr const char* mainTitle = "Ondrel 1\\.3d$";

private:
    unsigned long WaitFor(const wxString& titlePattern, unsigned long other, int minWidth, int timeoutSeconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        while (std::chrono::steady_clock::now() < end && !ended) {
            // --sync waits inside xdotool until a match is there; the time limit ends a wait for nothing.
            for (unsigned long id : Windows(wxString::Format(
                     "timeout 3 xdotool search --sync --all --onlyvisible --pid %ld --name \"%s\"", pid, titlePattern)))
                if (id != other && (minWidth == 0 || Width(id) >= minWidth))
                    return id;
            DrainOutput();
            wxYield();
        }
        return 0;
    }
    static int Width(unsigned long window)
    {
        wxArrayString out, errors;
        wxExecute(wxString::Format("xdotool getwindowgeometry --shell %lu", window), out, errors, wxEXEC_SYNC);
        long width = 0;
        for (const wxString& line : out)
            if (line.StartsWith("WIDTH=", nullptr))
                line.Mid(6).ToLong(&width);
        return static_cast<int>(width);
    }
    static std::vector<unsigned long> Windows(const wxString& command)
    {
        wxArrayString out, errors;
        wxExecute(command, out, errors, wxEXEC_SYNC);
        std::vector<unsigned long> ids;
        for (const wxString& line : out) {
            unsigned long id = 0;
            if (line.ToULong(&id))
                ids.push_back(id);
        }
        return ids;
    }

    // A child writing into a full pipe would stop: the pipes are emptied while the test waits.
    void DrainOutput()
    {
        if (!process || !process->IsRedirected())
            return;
        for (wxInputStream* stream : {process->GetInputStream(), process->GetErrorStream()}) {
            char buffer[4096];
            while (stream && stream->CanRead()) {
                stream->Read(buffer, sizeof buffer);
                if (stream->LastRead() == 0)
                    break;
                output += wxString::FromUTF8(buffer, stream->LastRead());
            }
        }
    }

    wxProcess* process = nullptr;
    wxString output;
    long pid = 0;
    bool ended = false;
    int exitCode = -1;
};

inline bool CanDriveTheProgram()
{
    return wxFileExists("./ondrel") && wxExecute("which xdotool", wxEXEC_SYNC) == 0;
}

constexpr const char* dialogTitle = "^Ondrel Dialog$";

inline std::string SettingsWithRoot(const wxString& rootPath)
{
    return ("<ver0_3>\n<root00>\n<root_name>notes</root_name>\n<root_path>" + rootPath.utf8_string()
            + "</root_path>\n<split>-1</split>\n</root00>\n</ver0_3>\n<ver0_5>\n<tab_width>4</tab_width>\n</ver0_5>\n");
}

}  // namespace startedtest
