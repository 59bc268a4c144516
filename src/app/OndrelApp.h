#pragma once
#include "app/OdCommandLine.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/intl.h>

#include <map>
#include <memory>

class OdSettings;
class OndrelFrame;
class OdInstanceChannel;
class wxMenu;

// The application object: command line, settings, shared bitmaps, single instance, the main frame;
// and the services through which editors reach the settings and the frame.
class OndrelApp : public wxApp {
public:
    OndrelApp();
    ~OndrelApp() override;

    bool OnInit() override;
    int OnExit() override;

    OdSettings* GetSettings() const { return settings.get(); }
    OndrelFrame* GetFrame() const { return frame; }
    // A bitmap shared by several tool bars ("rich_bold.bmp"); invalid when its file is missing.
    const wxBitmap& GetSharedBitmap(const wxString& name) const;
    // The window's title and the single-instance name: "Ondrel 1.3d".
    static wxString InstanceName();
    // What the start tells the user about a settings file of which parts could not be read.
    static wxString UnreadSettingsText(const OdSettings& settings);

    // Services for the other parts of the program.
    wxFont GetEditorFont() const;
    int GetTabWidth() const;
    int GetEditMargin() const;
    wxString GetLineSpace() const;
    bool IsBackColorSet() const;
    wxColour GetBackColor() const;
    wxColour GetUnderColor() const;
    bool IsAutoIndent() const;
    bool IsImageResize() const;
    bool IsOdzEnabled() const;
    void ShowStatusMessage(const wxString& text);
    bool IsFrameActive() const;
    void AppendInsertMenu(wxMenu* menu);
    bool IsTreeLabelIdle() const;

private:
    void LoadSharedBitmaps();
    void OnQueryEndSession(wxCloseEvent& event);
    void OnEndSession(wxCloseEvent& event);

    wxLocale locale;
    std::unique_ptr<OdSettings> settings;
    OndrelFrame* frame = nullptr;
    std::unique_ptr<OdInstanceChannel> instance;
    std::map<wxString, wxBitmap> sharedBitmaps;
    OdCommandLine commandLine;

    wxDECLARE_EVENT_TABLE();
};

// The running application object; nullptr where another wxApp runs (tests).
OndrelApp* OdGetApp();
