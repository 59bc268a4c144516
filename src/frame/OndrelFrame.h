#pragma once
#include "base/OdMenus.h"
#include "frame/OdCsv.h"
#include "util/OdPtrArray.h"

#include <wx/bookctrl.h>
#include <wx/fdrepdlg.h>
#include <wx/frame.h>

#include <memory>

class OdSettings;
class OdNotebook;
class OdThreadTime;
class OdStatusSink;
class OdToolBarExecComboBox;
class OdProgramLauncher;
class OdTaskBarIcon;
class OdGlobalHotKeys;
class wxToolBar;
class wxPrintDialogData;

// The main window: menus, tool bar, status line and the notebook of root pages. It routes every
// command to the notebook and runs the close sequence that writes the settings.
class OndrelFrame : public wxFrame {
public:
    OndrelFrame(const wxString& title, OdSettings* settings, const wxPoint& pos, const wxSize& size, long style);
    ~OndrelFrame() override;

    // The label of a message as the shortcut table remaps it.
    wxString GetMenuLabel(int messageId);
    // Shows a text in status field 0 for a while (worker thread; never touches a destroyed frame).
    void ShowStatusMessage(const wxString& text, int durationMs);
    OdNotebook* GetNotebook() const { return notebook; }
    OdProgramLauncher* GetLauncher() const { return launcher.get(); }
    bool IsToolBarShown() const;
    // The options dialog on a page (OdOptDlg::Page); on OK the settings take its values, the pages of
    // changed roots are built anew and the editors and the program list follow the settings.
    void ShowOptions(int page);

    // The close sequence; false when the window stays open ("not now", or unsaved text the user
    // does not want to leave to the recovery folder).
    bool CloseAndSave(bool force);
    // Prints the note on show through the print dialog; false when there is no note on show or
    // nothing was printed.
    bool PrintShownNote();
    // The printing choices of this run, kept from one print to the next.
    wxPrintDialogData& GetPrintDialogData() { return *printDialogData; }
    // The close sequence without questions, for an end requested by a signal or the session.
    void EndWithoutQuestions();

    // Registers the global hot keys the command line describes ("ctrl alt t"), each confirmed in
    // the status line or refused with a message.
    void RegisterHotKeys(const wxArrayString& descriptions);
    // The hot key: sends the window away when it is in front (`inFront`: it had the keyboard focus
    // when the key went down), brings it back otherwise.
    void ToggleFromHotKey(bool inFront);
    // The tray icon, present in tray mode only.
    OdTaskBarIcon* GetTrayIcon() const { return trayIcon; }

private:
    OndrelFrame(const wxString& title, OdSettings* settings, const wxRect& placed, long style);
    void OnStatusText(wxCommandEvent& event);
    // The title names the current page's document with a mark while it has unsaved edits.
    void ShowUnsavedInTitle();
    void BuildToolBar();
    void ApplyBackground();
    void RemoveScratchFolders();
    void FinishClosing();

    void OnCommand(wxCommandEvent& event);
    void OnFindEvent(wxFindDialogEvent& event);
    void OnReplaceEvent(wxFindDialogEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnAutoSave(wxCommandEvent& event);
    void OnToolBar(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnMail(wxCommandEvent& event);
    void OnDownload(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnFocusTree(wxCommandEvent& event);
    void OnFocusEditor(wxCommandEvent& event);
    void OnExecute(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    void OnExecCombo(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnIconize(wxIconizeEvent& event);
    // A minimised window goes into the tray, but only while a tray can give it back.
    void HideIntoTrayIfPossible();
    void RemoveTrayIcon();
    void OnClose(wxCloseEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // The keyboard focus is in the current page's editor and that editor takes text.
    bool IsEditableEditorFocused() const;
    void OnPageChanging(wxBookCtrlEvent& event);

    OdSettings* settings;
    wxToolBar* toolBar = nullptr;
    OdToolBarExecComboBox* execBox = nullptr;
    OdNotebook* notebook = nullptr;
    const wxString plainTitle;   // the title while nothing is unsaved
    OdCsv shortcuts;
    std::shared_ptr<OdStatusSink> statusSink;
    std::unique_ptr<OdThreadTime> timeThread;
    std::unique_ptr<OdProgramLauncher> launcher;
    std::unique_ptr<wxPrintDialogData> printDialogData;
    std::unique_ptr<OdGlobalHotKeys> hotKeys;
    OdTaskBarIcon* trayIcon = nullptr;
    OdPtrArray cutItems;
    bool closing = false;

    wxDECLARE_EVENT_TABLE();
};
