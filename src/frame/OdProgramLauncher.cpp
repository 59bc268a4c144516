/*
 * Starts an external program and later deals with its window. RunProgram expands the placeholders,
 * builds an argument list and starts it; if that fails, the desktop is asked to open the line as a
 * file or folder. A successful start leaves a pending record, which AfterDeactivation takes to
 * find the window, move it and wait for the program's end. The process object reports that end
 * through a shared flag, which the waiting loops read.
 */
#include "frame/OdProgramLauncher.h"

#include "app/OdMessages.h"
#include "frame/OdProgramLine.h"
#include "frame/OdTemplate.h"
#include "platform/OdDesktop.h"
#include "settings/OdSettings.h"

#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// Shared between a started program and whoever waits for it; outlives both.
struct ProcessState {
    bool ended = false;
};

class LaunchedProcess : public wxProcess {
public:
    explicit LaunchedProcess(std::shared_ptr<ProcessState> state) : state(std::move(state)) {}
    void OnTerminate(int /*pid*/, int /*status*/) override
    {
        state->ended = true;
        // The object is created with new and not kept by RunProgram, so it deletes itself here;
        // the shared state lives on while a Pending record holds it.
        delete this;
    }

private:
    std::shared_ptr<ProcessState> state;
};

long StartArgv(const std::vector<wxString>& args, wxProcess* process)
{
    // The pointers borrow the buffers of args, so args must stay alive and unchanged until
    // wxExecute returns; the final null ends the list.
    std::vector<const wchar_t*> argv;
    for (const wxString& a : args)
        argv.push_back(a.wc_str());
    argv.push_back(nullptr);
    return wxExecute(argv.data(), wxEXEC_ASYNC | wxEXEC_SHOW_CONSOLE, process);
}

void ShowFailure() { OdMessageBox(4, wxOK); }

}  // namespace

struct OdProgramLauncher::Pending {
    long pid = 0;
    bool windMove = false;
    bool waitExit = false;
    std::shared_ptr<ProcessState> state;
};

OdProgramLauncher::OdProgramLauncher(OdSettings* settings) : settings(settings) {}

// Defined here, where Pending is a complete type, as the unique_ptr needs to delete it.
OdProgramLauncher::~OdProgramLauncher() = default;

void OdProgramLauncher::RunProgram(int index, const wxString& commandLine, const OdPageContext& context)
{
    if (commandLine.empty())
        return;
    bool windMove = false, waitExit = false;
    // A negative index means no stored program, so both flags stay false.
    if (index >= 0)
        settings->GetExecFlags(static_cast<size_t>(index), windMove, waitExit);

    wxString expanded = commandLine;
    ExpandTemplate(context.selectedPath, context.shownPath, context.selectedText, expanded);
    OdProgramLine line = OdSplitProgramLine(expanded);
    if (!line.valid) {
        ShowFailure();
        return;
    }

    // Programs start without a shell: wx splits the line into arguments itself, so names in the
    // placeholders cannot add commands. Shell scripts run through sh with the same arguments.
    std::vector<wxString> args;
    if (line.isShellScript) {
        args.push_back("/bin/sh");
        args.push_back(line.program);
    }
    // "/x/run.sh a b" becomes "/bin/sh", "/x/run.sh", "a", "b"; another program takes its name
    // from the whole expanded line.
    for (const wxString& a : wxCmdLineParser::ConvertStringToArgs(line.isShellScript ? line.arguments : expanded))
        args.push_back(a);
    // Without this, sh itself would start and count as a success; an empty list goes on to the
    // fallback below.
    if (line.isShellScript && !wxFileExists(line.program))
        args.clear();

    auto state = std::make_shared<ProcessState>();
    long pid = args.empty() ? 0 : StartArgv(args, new LaunchedProcess(state));
    if (pid > 0) {
        // A newer start replaces an unclaimed record; the earlier process still owns its own
        // state.
        pending = std::make_unique<Pending>();
        pending->pid = pid;
        pending->windMove = windMove;
        pending->waitExit = waitExit;
        pending->state = state;
        return;
    }
    // Not startable as a program: a file or folder is opened by the desktop instead.
    if (wxFileExists(expanded) || wxDirExists(expanded)) {
        if (!OdDesktopOpen(expanded, ShowFailure))
            ShowFailure();
        return;
    }
    ShowFailure();
}

unsigned long OdProgramLauncher::AfterDeactivation(const wxRect& editorRect)
{
    if (!pending)
        return 0;
    // Taking the record first makes a nested call, possible through wxYield below, return 0 at
    // once.
    std::unique_ptr<Pending> launch = std::move(pending);

    // The user asked for this wait: input to our windows is blocked, painting goes on.
    wxWindowDisabler blockInput;
    unsigned long window = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(windowWaitMs);
    while (!launch->state->ended && std::chrono::steady_clock::now() < deadline) {
        window = OdForeignWindows::FindByPid(launch->pid);
        if (window)
            break;
        // The end of the process is reported through the event loop; without yielding, ended would
        // stay false.
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Without a window there is no moving and no waiting for the end, even when waitExit is set.
    if (!window)
        return 0;
    if (launch->windMove && !editorRect.IsEmpty())
        OdForeignWindows::MoveResize(window, wxRect(editorRect.x - 3, editorRect.y - 3, editorRect.width,
                                                    editorRect.height));
    if (launch->waitExit) {
        while (!launch->state->ended) {
            wxYield();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return window;
}
