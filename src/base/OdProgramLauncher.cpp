#include "base/OdProgramLauncher.h"

#include "base/OdMessages.h"
#include "base/OdProgramLine.h"
#include "base/OdTemplate.h"
#include "platform/OdDesktop.h"
#include "platform/OdProgramPath.h"
#include "settings/OdSettings.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// A child whose program could not be started ends at once with one of these: 127 is the shells'
// and env's "not found or not startable"; wxExecute's own child gives up after execvp with
// _exit(-1), which wx reports as -1. An end with either within this moment after the start is a
// failure to start, not the program's own result.
const int notFoundStatus = 127;
const int execFailedStatus = -1;
const std::chrono::milliseconds startMoment(2000);

// Shared between a started program and whoever waits for it; outlives both.
struct ProcessState {
    bool ended = false;
};

class LaunchedProcess : public wxProcess {
public:
    LaunchedProcess(std::shared_ptr<ProcessState> state, std::function<void()> onStartFailed)
        : state(std::move(state)), onStartFailed(std::move(onStartFailed)),
          started(std::chrono::steady_clock::now())
    {
    }
    void OnTerminate(int /*pid*/, int status) override
    {
        state->ended = true;
        bool early = std::chrono::steady_clock::now() - started < startMoment;
        // wxExecute may end a child that died at once before it returns: report afterwards.
        if (early && (status == notFoundStatus || status == execFailedStatus) && onStartFailed && wxTheApp)
            wxTheApp->CallAfter(onStartFailed);
        delete this;
    }

private:
    std::shared_ptr<ProcessState> state;
    std::function<void()> onStartFailed;
    std::chrono::steady_clock::time_point started;
};

long StartArgv(const std::vector<wxString>& args, wxProcess* process)
{
    std::vector<const wchar_t*> argv;
    for (const wxString& a : args)
        argv.push_back(a.wc_str());
    argv.push_back(nullptr);
    return wxExecute(argv.data(), wxEXEC_ASYNC | wxEXEC_SHOW_CONSOLE, process);
}

void ShowFailure() { OdMessageBox(4, wxOK); }

// The program and arguments to start, or nothing when the program is not there to start. Programs
// start without a shell, so names in the placeholders cannot add commands; shell scripts run
// through sh with the same arguments.
std::vector<wxString> StartableArgv(const OdProgramCommand& command)
{
    std::vector<wxString> args;
    if (command.isShellScript) {
        if (!wxFileExists(command.program))
            return args;
        args.push_back("/bin/sh");
        args.push_back(command.program);
    } else {
        wxString program = OdFindProgram(command.program);
        if (program.empty())
            return args;
        args.push_back(program);
    }
    args.insert(args.end(), command.arguments.begin(), command.arguments.end());
    return args;
}

}  // namespace

struct OdProgramLauncher::Pending {
    long pid = 0;
    bool windMove = false;
    bool waitExit = false;
    std::shared_ptr<ProcessState> state;
};

OdProgramLauncher::OdProgramLauncher(OdSettings* settings) : settings(settings) {}

OdProgramLauncher::~OdProgramLauncher() = default;

void OdProgramLauncher::RunProgram(int index, const wxString& commandLine, const OdPageContext& context)
{
    if (commandLine.empty())
        return;
    bool windMove = false, waitExit = false;
    if (index >= 0)
        settings->GetExecFlags(static_cast<size_t>(index), windMove, waitExit);

    // One moment for every placeholder of the line.
    const wxDateTime now = wxDateTime::Now();
    OdProgramCommand command = OdBuildProgramCommand(commandLine, [&](wxString& text) {
        ExpandTemplate(context.selectedPath, context.shownPath, context.selectedText, text, now, OdStartTime());
    });
    if (!command.valid) {
        ShowFailure();
        return;
    }

    std::vector<wxString> args = StartableArgv(command);
    if (args.empty()) {
        OpenInstead(command.wholeText);
        return;
    }
    auto state = std::make_shared<ProcessState>();
    // The child's id is known only once wxExecute returns; the report reads it then.
    auto startedPid = std::make_shared<long>(0);
    std::weak_ptr<Alive> launcherAlive = alive;
    wxString wholeText = command.wholeText;
    auto onStartFailed = [this, launcherAlive, startedPid, wholeText] {
        if (launcherAlive.lock())
            OnStartFailedInChild(*startedPid, wholeText);
    };
    auto* process = new LaunchedProcess(state, onStartFailed);
    long pid = StartArgv(args, process);
    if (pid <= 0) {
        delete process;   // never started, so wx never ends it
        OpenInstead(command.wholeText);
        return;
    }
    *startedPid = pid;
    lastStartedPid = pid;
    // A later start replaces the record; only placing or waiting needs one.
    pending.reset();
    if (windMove || waitExit) {
        pending = std::make_unique<Pending>();
        pending->pid = pid;
        pending->windMove = windMove;
        pending->waitExit = waitExit;
        pending->state = state;
    }
}

void OdProgramLauncher::OpenInstead(const wxString& wholeText)
{
    if (wxFileExists(wholeText) || wxDirExists(wholeText)) {
        if (!OdDesktopOpen(wholeText, ShowFailure))
            ShowFailure();
        return;
    }
    ShowFailure();
}

void OdProgramLauncher::OnStartFailedInChild(long pid, const wxString& wholeText)
{
    if (pending && pending->pid == pid)
        pending.reset();
    OpenInstead(wholeText);
}

unsigned long OdProgramLauncher::AfterDeactivation(const wxRect& editorRect)
{
    if (!pending)
        return 0;
    std::unique_ptr<Pending> launch = std::move(pending);

    // The user asked for this wait: input to our windows is blocked, painting goes on.
    wxWindowDisabler blockInput;
    unsigned long window = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(windowWaitMs);
    while (!launch->state->ended && std::chrono::steady_clock::now() < deadline) {
        window = OdForeignWindows::FindByPid(launch->pid);
        if (window)
            break;
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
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
