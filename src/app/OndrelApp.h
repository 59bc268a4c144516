#pragma once
#include "app/OdCommandLine.h"

#include <wx/app.h>
#include <wx/intl.h>

#include <memory>

class OdSettings;
class OndrelFrame;
class OdInstanceChannel;

// The application object: command line, settings, single instance, the main frame. What the
// windows below need of it is handed to them when they are built.
class OndrelApp : public wxApp {
public:
    OndrelApp();
    ~OndrelApp() override;

    bool OnInit() override;
    int OnExit() override;

    // The window's title and the single-instance name: "Ondrel 1.3d".
    static wxString InstanceName();
    // What the start tells the user about a settings file of which parts could not be read.
    static wxString UnreadSettingsText(const OdSettings& settings);

private:
    void OnQueryEndSession(wxCloseEvent& event);
    void OnEndSession(wxCloseEvent& event);

    wxLocale locale;
    std::unique_ptr<OdSettings> settings;
    OndrelFrame* frame = nullptr;
    std::unique_ptr<OdInstanceChannel> instance;
    OdCommandLine commandLine;
    // Files a later start handed over before this one had restored its last session: shown after it.
    wxArrayString pathsAfterRestore;

    wxDECLARE_EVENT_TABLE();
};

