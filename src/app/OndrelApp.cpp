#include "app/OndrelApp.h"

#include "base/OdBitmaps.h"
#include "base/OdMessages.h"
#include "base/OdPaths.h"
#include "frame/OndrelFrame.h"
#include "pages/OdNotebook.h"
#include "platform/OdFirstShow.h"
#include "platform/OdInstanceChannel.h"
#include "platform/OdSignals.h"
#include "settings/OdSettings.h"
#include "tags/OdTagCanvas.h"
#include "util/OdImageDecode.h"

#include <wx/filefn.h>
#include <wx/modalhook.h>
#include <wx/splash.h>
#include <wx/weakref.h>

#include <clocale>

namespace {

// While the splash window shows, a question asked during start-up (a missing root, damaged settings)
// takes its place: the splash stays on top of everything and would hide the question, leaving a
// program that looks frozen.
class SplashGivesWay : public wxModalDialogHook {
public:
    explicit SplashGivesWay(wxSplashScreen* splash) : splash(splash) { Register(); }
    ~SplashGivesWay() override { Unregister(); }

protected:
    int Enter(wxDialog*) override
    {
        if (splash) {
            splash->Hide();   // at once: destroying waits for the next idle time
            splash->Destroy();
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    // The splash also closes itself at the first click or key anywhere in the program.
    wxWeakRef<wxSplashScreen> splash;
};

// Shown parts of a damaged settings file: enough to find them, not a page of junk.
constexpr size_t MaxUnreadPartsShown = 8;

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(OndrelApp, wxApp)
    EVT_QUERY_END_SESSION(OndrelApp::OnQueryEndSession)
    EVT_END_SESSION(OndrelApp::OnEndSession)
wxEND_EVENT_TABLE()
// clang-format on

OndrelApp::OndrelApp() = default;

OndrelApp::~OndrelApp() = default;

wxString OndrelApp::InstanceName() { return OdMsg(14) + " " + OdMsg(15); }

bool OndrelApp::OnInit()
{
    // Day names of the status clock are English whatever the desktop's language.
    setlocale(LC_TIME, "C");
    OdEnsurePngHandler();

    wxArrayString args;
    for (int i = 1; i < argc; ++i)
        args.Add(argv[i]);
    commandLine = OdParseCommandLine(args, wxGetCwd());
    if (!commandLine.workFolder.empty())
        wxSetWorkingDirectory(commandLine.workFolder);

    const OdEnvironment environment = OdEnvironment::Current();
    const OdLocations locations = OdDecideLocations(environment);
    OdSetLocations(locations);
    if (!locations.scratchBase.empty())
        OdTagCanvas::SetScratchBase(locations.scratchBase);
    wxString settingsFolder = commandLine.settingsFolder;
    if (settingsFolder.empty() && locations.installed) {
        // A failed first-start seeding leaves no Od.ini: the program then starts with the defaults.
        OdSeedUserSettings(locations, environment.home);
        settingsFolder = locations.settingsFolder;
    }
    settings = std::make_unique<OdSettings>(settingsFolder);

    if (settings->check_double_exec) {
        instance = std::make_unique<OdInstanceChannel>(InstanceName());
        if (instance->IsAnotherRunning()) {
            // The running window comes forward with what this start was given: no question to answer.
            instance->AskRunningToRestore(commandLine.paths);
            instance.reset();
            return false;
        }
    }

    if (!settings->GetUnreadParts().empty())
        OdMessageBoxText(192, UnreadSettingsText(*settings), wxOK);

    wxWeakRef<wxSplashScreen> splash;
    wxBitmap splashBitmap = OdLoadFilesBitmap("splash.bmp");
    if (splashBitmap.IsOk()) {
        splash = new wxSplashScreen(splashBitmap, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_NO_TIMEOUT, 0, nullptr,
                                    wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxSIMPLE_BORDER | wxSTAY_ON_TOP);
        wxYield();
    }
    SplashGivesWay splashGivesWay(splash);

    // A size never stored (0) lets the window fit the screen.
    wxSize size(settings->width, settings->height);
    wxPoint pos(settings->win_pos_x, settings->win_pos_y);
    if (pos.x < 1 || pos.y < 1)
        pos = wxPoint(50, 50);
    long style = wxDEFAULT_FRAME_STYLE;
    if (settings->disp_no_task)
        style |= wxFRAME_NO_TASKBAR;

    frame = new OndrelFrame(InstanceName(), settings.get(), pos, size, style);
    frame->RegisterHotKeys(commandLine.hotKeys);
    frame->Show();
    SetTopWindow(frame);
    if (instance) {
        instance->Listen([this](const wxArrayString& paths) {
            if (!frame)
                return;
            if (frame->IsIconized())
                frame->Iconize(false);
            frame->Show();
            frame->Raise();
            // Shown now, they would give way to the note the restore opens next.
            if (frame->GetNotebook()->IsRestorePending())
                WX_APPEND_ARRAY(pathsAfterRestore, paths);
            else
                frame->GetNotebook()->ShowPaths(paths);
        });
    }
    // The window shows before the notes last open are read (a big one takes a while): they come in
    // right after its first drawing, ahead of any key typed meanwhile. The splash has done its part.
    if (splash) {
        splash->Hide();
        splash->Destroy();
    }
    frame->GetNotebook()->AwaitRestore();
    wxWeakRef<OndrelFrame> shownFrame(frame);
    OdAfterFirstDraw(frame, [this, shownFrame, paths = commandLine.paths] {
        if (!shownFrame)
            return;
        shownFrame->GetNotebook()->RestoreAll();
        wxArrayString shown = paths;
        WX_APPEND_ARRAY(shown, pathsAfterRestore);
        pathsAfterRestore.Clear();
        shownFrame->GetNotebook()->ShowPaths(shown);
        shownFrame->GetNotebook()->OfferRecoveries();
    });
    // Log-off, shutdown, kill or a closed terminal: the close sequence runs without questions.
    wxWeakRef<OndrelFrame> mainFrame(frame);
    OdOnEndRequest([mainFrame](int) {
        if (mainFrame)
            mainFrame->EndWithoutQuestions();
    });
    return true;
}

wxString OndrelApp::UnreadSettingsText(const OdSettings& settings)
{
    wxString text = OdMsg(192) + "\n" + settings.path + "\n";
    const std::vector<OdUnreadPart>& parts = settings.GetUnreadParts();
    for (size_t n = 0; n < parts.size() && n < MaxUnreadPartsShown; ++n) {
        const OdUnreadPart& part = parts[n];
        if (part.kind == OdUnreadPart::WholeFile) {
            text += OdMsg(195) + "\n";
            continue;
        }
        const wxString what = part.kind == OdUnreadPart::OutsideSections ? OdMsg(194) : part.element;
        text += wxString::Format(OdMsg(193), static_cast<unsigned long>(part.line), what) + "\n";
    }
    if (parts.size() > MaxUnreadPartsShown)
        text += wxString::Format(OdMsg(199), static_cast<unsigned long>(parts.size() - MaxUnreadPartsShown)) + "\n";
    return text + "\n" + wxString::Format(OdMsg(196), settings.path + ".bak-YYYYMMDD-HHMMSS");
}

int OndrelApp::OnExit()
{
    OdOnEndRequest({});
    instance.reset();
    frame = nullptr;
    return wxApp::OnExit();
}

void OndrelApp::OnQueryEndSession(wxCloseEvent& event)
{
    if (!frame)
        return;
    bool closed = frame->CloseAndSave(false);
    if (!closed && frame->IsShown() && event.CanVeto())
        event.Veto();
}

void OndrelApp::OnEndSession(wxCloseEvent&) {}
