#include "frame/OndrelFrame.h"

#include "base/OdBitmaps.h"
#include "base/OdMessages.h"
#include "base/OdPaths.h"
#include "base/OdProgramLauncher.h"
#include "base/OdShell.h"
#include "base/OdStatusLine.h"
#include "frame/OdHotKey.h"
#include "frame/OdStatusThreads.h"
#include "frame/OdTaskBarIcon.h"
#include "frame/OdTextPrintout.h"
#include "frame/OdToolBarExecComboBox.h"
#include "frame/OdWindowPlacement.h"
#include "options/OdOptDlg.h"
#include "pages/OdInterFace_Edit.h"
#include "pages/OdNotebook.h"
#include "pages/OdPanel.h"
#include "pages/OdRecovery.h"
#include "platform/OdFirstShow.h"
#include "platform/OdGlobalHotKey.h"
#include "platform/OdProcessAlive.h"
#include "platform/OdSafeWrite.h"
#include "settings/OdSettings.h"
#include "tags/OdTagCanvas.h"
#include "tree/OdTreeCtrl.h"
#include "tree/OdTreeItemData.h"
#include "util/OdShownName.h"

#include <wx/aboutdlg.h>
#include <wx/choicdlg.h>
#include <wx/cmndata.h>
#include <wx/dir.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/process.h>
#include <wx/settings.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <algorithm>

namespace {

const char* const supportMail = "mailto:support@ondrel.org";
const char* const downloadPage = "https://ondrel.org/download";
const int clockPeriodMs = 5000;
const int hotKeyConfirmationMs = 5000;
// A status field's text is drawn inside a margin on either side of a border of its own.
const int statusFieldPadding = 24;

// The settings' geometry kept on the work area of the screen it falls on (the first screen when it
// falls on none). wx measures in the desktop's logical pixels, whatever its scale.
wxRect PlaceOnScreen(const wxPoint& pos, const wxSize& size)
{
    if (size.x <= 0 || size.y <= 0) {
        // Nothing stored yet: a size that fits the screen rather than the toolkit's small default.
        const wxRect area = wxDisplay(0u).GetClientArea();
        return area.IsEmpty() ? wxRect(pos, wxSize(640, 480)) : OdFirstPlacement(area);
    }
    int index = wxDisplay::GetFromPoint(pos);
    wxDisplay screen(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index));
    return OdFitOnWorkArea(wxRect(pos, size), screen.GetClientArea());
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(OndrelFrame, wxFrame)
    EVT_MENU(CMD_SAVE, OndrelFrame::OnSave)
    EVT_MENU(CMD_AUTO_SAVE, OndrelFrame::OnAutoSave)
    EVT_MENU(CMD_TOOLBAR, OndrelFrame::OnToolBar)
    EVT_MENU(CMD_EXIT, OndrelFrame::OnExit)
    EVT_MENU(CMD_PRINT, OndrelFrame::OnPrint)
    EVT_MENU(CMD_HELP, OndrelFrame::OnHelp)
    EVT_MENU(CMD_MAIL, OndrelFrame::OnMail)
    EVT_MENU(CMD_DOWNLOAD, OndrelFrame::OnDownload)
    EVT_MENU(CMD_ABOUT, OndrelFrame::OnAbout)
    EVT_MENU(CMD_FOCUS_TREE, OndrelFrame::OnFocusTree)
    EVT_MENU(CMD_FOCUS_EDITOR, OndrelFrame::OnFocusEditor)
    EVT_MENU(CMD_EXECUTE, OndrelFrame::OnExecute)
    EVT_MENU(CMD_OPTIONS, OndrelFrame::OnOptions)
    EVT_COMBOBOX(CMD_EXEC_COMBO, OndrelFrame::OnExecCombo)
    EVT_MENU_RANGE(CMD_NEW_TEXT, CMD_PROPERTIES, OndrelFrame::OnCommand)
    EVT_FIND(wxID_ANY, OndrelFrame::OnFindEvent)
    EVT_FIND_NEXT(wxID_ANY, OndrelFrame::OnFindEvent)
    EVT_FIND_CLOSE(wxID_ANY, OndrelFrame::OnFindEvent)
    EVT_FIND_REPLACE(wxID_ANY, OndrelFrame::OnReplaceEvent)
    EVT_FIND_REPLACE_ALL(wxID_ANY, OndrelFrame::OnReplaceEvent)
    EVT_SIZE(OndrelFrame::OnSize)
    EVT_ACTIVATE(OndrelFrame::OnActivate)
    EVT_ICONIZE(OndrelFrame::OnIconize)
    EVT_CLOSE(OndrelFrame::OnClose)
    EVT_SYS_COLOUR_CHANGED(OndrelFrame::OnSysColourChanged)
    EVT_CHAR_HOOK(OndrelFrame::OnCharHook)
    EVT_NOTEBOOK_PAGE_CHANGING(CMD_NOTEBOOK, OndrelFrame::OnPageChanging)
wxEND_EVENT_TABLE()
// clang-format on

OndrelFrame::OndrelFrame(const wxString& title, OdSettings* settings, const wxPoint& pos, const wxSize& size,
                         long style)
    : OndrelFrame(title, settings, PlaceOnScreen(pos, size), style)
{
}

OndrelFrame::OndrelFrame(const wxString& title, OdSettings* settings, const wxRect& placed, long style)
    : wxFrame(nullptr, wxID_ANY, title, placed.GetPosition(), placed.GetSize(), style),
      settings(settings),
      plainTitle(title)
{
    OdSetMessageParent(this);

    wxBitmap icon = OdLoadFilesBitmap("od_icon_16x16.bmp");
    if (icon.IsOk()) {
        wxIcon frameIcon;
        frameIcon.CopyFromBitmap(icon);
        SetIcon(frameIcon);
    }

    wxStatusBar* statusLine =
        CreateStatusBar(4, wxSTB_DEFAULT_STYLE | wxFULL_REPAINT_ON_RESIZE, wxID_ANY, "status_line");
    // Fields 1 to 3 have their usual widths, or more where the longest text they show needs it in
    // the status line's font.
    auto fieldWidth = [statusLine](int usual, const wxString& longest) {
        return std::max(usual, statusLine->GetTextExtent(longest).GetWidth() + statusFieldPadding);
    };
    const int widths[] = {-1, std::max(fieldWidth(60, OdMsg(79)), fieldWidth(60, OdMsg(321))), fieldWidth(80, OdMsg(78)),
                          fieldWidth(150, "0000-00-00[W] 00:00")};
    SetStatusWidths(4, widths);
    SetStatusText(OdMsg(1), 0);
    if (settings->auto_save)
        SetStatusText(OdMsg(78), 2);

    statusSink = std::make_shared<OdStatusSink>(
        [this](std::function<void()> fn) { CallAfter(std::move(fn)); },
        [this](int field, const wxString& text) { SetStatusText(text, field); });
    Bind(OdEVT_STATUS_TEXT, &OndrelFrame::OnStatusText, this);
    if (settings->disp_no_task)
        trayIcon = new OdTaskBarIcon(this);
    // The clock also gives the icon back to a tray that lost it (a restarted desktop panel).
    timeThread = std::make_unique<OdThreadTime>(statusSink, clockPeriodMs, [this] {
        statusSink->Post([this] {
            if (trayIcon)
                trayIcon->RefreshTrayIcon();
        });
    });
    timeThread->Start();
    launcher = std::make_unique<OdProgramLauncher>(settings);
    printDialogData = std::make_unique<wxPrintDialogData>();

    RemoveScratchFolders();
    // Saves killed half-way left their temporaries beside the settings and the kept texts; those
    // beside notes go when the tree lists their folder.
    const wxString settingsFolder = wxFileName(settings->path).GetPath();
    OdRemoveStaleTemporaries(settingsFolder.empty() ? wxString(".") : settingsFolder);
    OdRemoveStaleTemporaries(OdRecovery(settings->path).Folder());

    notebook = new OdNotebook(this, settings);
    notebook->BuildPages(0);
    // Back on the tab the user left.
    if (settings->active_tab > 0 && static_cast<size_t>(settings->active_tab) < notebook->GetPageCount())
        notebook->SetSelection(static_cast<size_t>(settings->active_tab));
    Bind(OdEVT_UNSAVED_MARK, [this](wxCommandEvent&) { ShowUnsavedInTitle(); });
    notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        event.Skip();
        ShowUnsavedInTitle();
    });

    OdMenuChecks checks;
    checks.autoSave = settings->auto_save;
    checks.toolBar = settings->show_toolbar;
    SetMenuBar(OdBuildMenuBar([this](int id) { return GetMenuLabel(id); }, checks));
    OdSetMenuLabels(this, [this](int id) { return GetMenuLabel(id); });
    wxAcceleratorEntry keys[2];
    keys[0].Set(wxACCEL_CTRL, WXK_LEFT, CMD_FOCUS_TREE);
    keys[1].Set(wxACCEL_CTRL, WXK_RIGHT, CMD_FOCUS_EDITOR);
    SetAcceleratorTable(wxAcceleratorTable(2, keys));

    ApplyBackground();
    BuildToolBar();
    toolBar->Show(settings->show_toolbar);
    Layout();
    // The window reopens where it was left, also under a window manager that places new windows by
    // a policy of its own, and its controls are never laid out smaller than they can be.
    OdPrepareFirstShow(this, placed.GetPosition(), GetClientSize());
}

OndrelFrame::~OndrelFrame()
{
    statusSink->Detach();
    if (timeThread)
        timeThread->Stop();
    RemoveTrayIcon();
    OdClearMenuLabels(this);
    if (OdGetMessageParent() == this)
        OdSetMessageParent(nullptr);
}

wxString OndrelFrame::GetMenuLabel(int messageId)
{
    return OdLookupLabel(shortcuts, messageId);
}

void OndrelFrame::ShowStatusMessage(const wxString& text, int durationMs)
{
    OdStartStatusMessage(statusSink, text, durationMs);
}

void OndrelFrame::ShowUnsavedInTitle()
{
    const OdPanel* page = notebook ? notebook->GetCurrentPanel() : nullptr;
    const wxString title = page && page->ShowsUnsaved() ? "*" + page->DocumentName() + " - " + plainTitle : plainTitle;
    if (GetTitle() != title)
        SetTitle(title);
}

void OndrelFrame::OnStatusText(wxCommandEvent& event)
{
    const int field = event.GetInt();
    if (event.GetExtraLong() > 0)
        ShowStatusMessage(event.GetString(), static_cast<int>(event.GetExtraLong()));
    else if (GetStatusBar() && field >= 0 && field < GetStatusBar()->GetFieldsCount())
        SetStatusText(event.GetString(), field);
}

bool OndrelFrame::IsToolBarShown() const { return toolBar && toolBar->IsShown(); }

void OndrelFrame::BuildToolBar()
{
    toolBar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxNO_BORDER, wxID_ANY, "toolbar");
    toolBar->SetToolBitmapSize(wxSize(20, 16));
    // A tool whose bitmap is missing is left out.
    auto addTool = [this](int command, const char* file) {
        wxBitmap bmp = OdLoadFilesBitmap(file);
        if (bmp.IsOk())
            toolBar->AddTool(command, OdMsg(1), bmp);
    };
    addTool(CMD_NEW_TEXT, "ToolBarNewTxt.bmp");
    addTool(CMD_NEW_FOLDER, "ToolBarNewDir.bmp");
    addTool(CMD_SAVE, "ToolBarSave.bmp");
    toolBar->AddSeparator();
    addTool(CMD_READ_ONLY, "text_read_16x16.bmp");
    addTool(CMD_WRITABLE, "ToolBarWrite.bmp");
    addTool(CMD_PASTE_IMAGE, "ToolBarImage.bmp");
    toolBar->AddSeparator();
    toolBar->AddSeparator();
    addTool(CMD_ERASE, "ToolBarTrash.bmp");
    toolBar->AddSeparator();
    execBox = new OdToolBarExecComboBox(toolBar, settings);
    toolBar->AddControl(execBox);
    execBox->RefillExecList();
    toolBar->Realize();
}

void OndrelFrame::ApplyBackground()
{
    wxColour colour = settings->set_back_color_chk && settings->back_color.IsOk()
                          ? settings->back_color
                          : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    notebook->SetBackgroundAll(colour);
}

// Folders left in the scratch folder are those of earlier runs' tag canvases; its files stay. A folder
// named "<index>_<pid>" of another Ondrel still running is in use and stays too, and so does any
// folder of another user.
void OndrelFrame::RemoveScratchFolders()
{
    wxString base;
    if (!OdTagCanvas::GetScratchFolder(-1, base).Ok() || !wxDirExists(base))
        return;
    wxDir dir(base);
    if (!dir.IsOpened())
        return;
    wxArrayString folders;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_DIRS | wxDIR_HIDDEN); more; more = dir.GetNext(&name)) {
        long pid = 0;
        if (name.AfterLast('_').ToLong(&pid) && pid > 0 && pid != static_cast<long>(wxGetProcessId())
            && OdIsProcessAlive(pid))
            continue;
        // Where the scratch folder is shared (beside a program installed for everybody), another
        // user's folders are theirs to remove.
        if (!OdIsOwnedByUser(base + "/" + name))
            continue;
        folders.Add(base + "/" + name);
    }
    wxLogNull quiet;
    for (const wxString& folder : folders)
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

void OndrelFrame::OnCommand(wxCommandEvent& event)
{
    if (event.GetId() == CMD_CUT_FILE)
        notebook->CutFiles(cutItems);
    else
        notebook->ExecuteCommand(event.GetId());
}

void OndrelFrame::OnFindEvent(wxFindDialogEvent& event) { notebook->OnFindEvent(event); }

void OndrelFrame::OnReplaceEvent(wxFindDialogEvent& event) { notebook->OnReplaceEvent(event); }

void OndrelFrame::OnSave(wxCommandEvent&)
{
    // Saving asks unless auto-save is checked: check it for this one save.
    wxMenuBar* bar = GetMenuBar();
    bool wasChecked = bar->IsChecked(CMD_AUTO_SAVE);
    bool wasAutoSave = settings->auto_save;
    bar->Check(CMD_AUTO_SAVE, true);
    settings->auto_save = true;
    // The page says "saved" only for a note it wrote; a failure shows its own message.
    notebook->SaveCurrent(true);
    bar->Check(CMD_AUTO_SAVE, wasChecked);
    settings->auto_save = wasAutoSave;
}

void OndrelFrame::OnAutoSave(wxCommandEvent&)
{
    settings->auto_save = GetMenuBar()->IsChecked(CMD_AUTO_SAVE);
    SetStatusText(settings->auto_save ? OdMsg(78) : OdMsg(1), 2);
}

void OndrelFrame::OnToolBar(wxCommandEvent&)
{
    bool show = GetMenuBar()->IsChecked(CMD_TOOLBAR);
    settings->show_toolbar = show;
    toolBar->Show(show);
    SendSizeEvent();
}

void OndrelFrame::OnExit(wxCommandEvent&) { Close(true); }

void OndrelFrame::OnPrint(wxCommandEvent&) { PrintShownNote(); }

bool OndrelFrame::PrintShownNote()
{
    OdPanel* page = notebook->GetCurrentPanel();
    OdInterFace_Edit* editor = page ? page->GetCurrentEditor() : nullptr;
    // The tree's selection says what is on show: a folder shows its pane, not a note.
    OdTreeItemData* item = page ? page->GetTree()->GetItemDataOf(page->GetTree()->GetCurrentItem()) : nullptr;
    if (!editor || !item || item->isFolder)
        return false;
    wxString title = page->GetPathLine()->GetValue().AfterLast('/');
    return OdPrintText(this, *printDialogData, title, editor->GetText(), settings->font, settings->tab_width);
}

void OndrelFrame::OnHelp(wxCommandEvent&)
{
    // The opener runs in a folder of its own choosing: it gets the manual's absolute path, and a
    // manual it cannot open (or a missing opener) is reported.
    wxString manual = OdResolveFilesReference(OdMsg(3));
    if (!manual.Contains("://")) {
        wxFileName path(manual);
        path.MakeAbsolute();
        manual = path.GetFullPath();
    }
    RunWithShell(manual, true);
}

void OndrelFrame::OnMail(wxCommandEvent&) { OpenWithShell(this, supportMail); }

void OndrelFrame::OnDownload(wxCommandEvent&) { OpenInBrowser(downloadPage); }

void OndrelFrame::OnAbout(wxCommandEvent&)
{
    wxAboutDialogInfo info;
    info.SetVersion(OdMsg(15));
    info.SetCopyright(OdMsg(16));
    info.SetWebSite(downloadPage, downloadPage);
    if (GetIcon().IsOk())
        info.SetIcon(GetIcon());
    wxAboutBox(info, this);
}

void OndrelFrame::OnFocusTree(wxCommandEvent&) { notebook->FocusTree(); }

void OndrelFrame::OnFocusEditor(wxCommandEvent&) { notebook->FocusEditor(); }

void OndrelFrame::OnOptions(wxCommandEvent& event)
{
    // The notebook's right click asks for the root page through the event's number.
    ShowOptions(event.GetInt() == OdOptDlg::PageRoot ? OdOptDlg::PageRoot : OdOptDlg::PageGeneral);
}

void OndrelFrame::ShowOptions(int page)
{
    // The pages may be rebuilt: the open note is saved (or deliberately left) first, and "not now"
    // leaves everything as it is.
    if (!OdMayGoOn(notebook->SaveCurrent(true)))
        return;
    const int32_t previousCharCode = settings->char_code;
    int unchangedRoots = 0;
    {
        OdOptDlg dialog(settings, this, page);
        if (dialog.ShowModal() != wxID_OK)
            return;
        dialog.StoreSettings();
        unchangedRoots = dialog.UnchangedRoots();
    }
    if (settings->char_code != previousCharCode && OdMessageBox(125, wxYES_NO) != wxYES)
        settings->char_code = previousCharCode;
    notebook->BuildPages(static_cast<size_t>(unchangedRoots));
    notebook->ApplySettingsAll();
    ApplyBackground();
    execBox->RefillExecList();
    Refresh();
}

void OndrelFrame::OnExecute(wxCommandEvent&)
{
    wxArrayString titles, commandLines;
    settings->GetExecTitles(titles, commandLines);
    if (titles.empty()) {
        OdMessageBox(123, wxOK);
        return;
    }
    wxSingleChoiceDialog dialog(this, OdMsg(91), OdMsg(90), titles);
    dialog.SetSize(650, 400);
    if (dialog.ShowModal() != wxID_OK)
        return;
    int index = dialog.GetSelection();
    launcher->RunProgram(index, commandLines[index], notebook->GetPageContext());
}

void OndrelFrame::OnExecCombo(wxCommandEvent& event)
{
    int index = event.GetSelection();
    // The list forgets the choice, so that choosing the same program again is a new choice (a
    // list only reports a change of its selection).
    execBox->SetSelection(wxNOT_FOUND);
    const wxArrayString& commandLines = execBox->GetCommandLines();
    if (index >= 0 && static_cast<size_t>(index) < commandLines.size())
        launcher->RunProgram(index, commandLines[index], notebook->GetPageContext());
}

void OndrelFrame::OnSize(wxSizeEvent& event)
{
    if (!IsIconized()) {
        wxSize outer = GetSize();
        settings->width = outer.GetWidth();
        settings->height = outer.GetHeight();
    }
    event.Skip();   // the frame lays the notebook over the client area
}

void OndrelFrame::OnActivate(wxActivateEvent& event)
{
    if (closing) {
        event.Skip();
        return;
    }
    if (event.GetActive()) {
        notebook->ReloadChangedDocuments();
        notebook->FocusEditor();
        notebook->RemoveCutItems(cutItems);
    } else {
        if (settings->auto_save)
            notebook->SaveCurrent(true, OdSaveAsk::Quiet);
        launcher->AfterDeactivation(notebook->GetPageContext().editorRect);
    }
    event.Skip();
}

void OndrelFrame::OnIconize(wxIconizeEvent& event)
{
    if (event.IsIconized() && !closing)
        HideIntoTrayIfPossible();
    event.Skip();
}

void OndrelFrame::HideIntoTrayIfPossible()
{
    if (settings->disp_no_task && trayIcon && trayIcon->CanHoldWindow() && IsShown())
        Hide();
}

void OndrelFrame::RegisterHotKeys(const wxArrayString& descriptions)
{
    for (const wxString& description : descriptions) {
        const OdHotKeySpec key = OdParseHotKey(description);
        if (!hotKeys)
            hotKeys = std::make_unique<OdGlobalHotKeys>();
        wxWeakRef<OndrelFrame> self(this);
        const bool registered = key.IsComplete() && hotKeys->Add(key.modifiers, key.keyCode, [self](bool focusWasHere) {
            if (self)
                self->ToggleFromHotKey(focusWasHere);
        });
        if (registered)
            ShowStatusMessage(key.display + OdMsg(84), hotKeyConfirmationMs);
        else
            OdMessageBox(83, wxOK);
    }
}

void OndrelFrame::ToggleFromHotKey(bool inFront)
{
    if (closing)
        return;
    if (IsShown() && !IsIconized() && (inFront || IsActive())) {
        if (settings->disp_no_task && trayIcon && trayIcon->CanHoldWindow())
            Hide();
        else
            Iconize(true);
        return;
    }
    Iconize(false);
    Show();
    Raise();
}

void OndrelFrame::RemoveTrayIcon()
{
    if (!trayIcon)
        return;
    trayIcon->Destroy();   // deleted once no event of its own is on the way
    trayIcon = nullptr;
}

void OndrelFrame::OnSysColourChanged(wxSysColourChangedEvent& event)
{
    ApplyBackground();
    event.Skip();
}

void OndrelFrame::OnCharHook(wxKeyEvent& event)
{
    // GTK gives Alt+letter to the menu bar's mnemonics (Alt+F opens File) before any accelerator.
    // While an editor that takes text has the focus, the accelerator bound to the key wins; F10
    // and the mouse still open the menus.
    const int modifiers = event.GetModifiers() & (wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT);
    if ((modifiers & wxMOD_ALT) && !(modifiers & wxMOD_CONTROL) && IsEditableEditorFocused()) {
        const int command = OdFindAcceleratorCommand(GetMenuBar(), modifiers, event.GetKeyCode());
        if (command != wxID_NONE && ProcessCommand(command))
            return;
    }
    event.Skip();
}

bool OndrelFrame::IsEditableEditorFocused() const
{
    OdPanel* page = notebook ? notebook->GetCurrentPanel() : nullptr;
    OdInterFace_Edit* editor = page ? page->GetCurrentEditor() : nullptr;
    wxWindow* window = editor ? editor->GetWindow() : nullptr;
    wxWindow* focus = FindFocus();
    return window && focus && (focus == window || window->IsDescendant(focus)) && editor->IsEditable();
}

void OndrelFrame::OnPageChanging(wxBookCtrlEvent& event)
{
    // "Not now" keeps the user on the page with the edits.
    if (!OdMayGoOn(notebook->SaveCurrent(true))) {
        event.Veto();
        return;
    }
    event.Skip();
}

void OndrelFrame::OnClose(wxCloseEvent& event)
{
    if (!CloseAndSave(!event.CanVeto()) && event.CanVeto())
        event.Veto();
}

bool OndrelFrame::CloseAndSave(bool /*force*/)
{
    if (closing)
        return true;
    const OdSaveOutcome saved = notebook->SaveCurrent(false);
    if (saved == OdSaveOutcome::Cancelled)
        return false;   // "not now": the window stays open with the edits
    // Texts that could not be saved are in the recovery folder; quitting leaves them there.
    for (const wxString& path : notebook->KeptTextPaths()) {
        if (OdMessageBoxText(216, wxString::Format(OdMsg(216), OdShownName(path)), wxYES_NO) != wxYES)
            return false;
    }
    FinishClosing();
    return true;
}

void OndrelFrame::EndWithoutQuestions()
{
    if (closing)
        return;
    // Nobody can answer: AutoSave saves (a note changed on disk gets a sibling copy), otherwise the
    // edits go to the recovery folder, offered at the next start. A question deeper down (a character
    // the note's code cannot hold) is not shown either: that save fails and its text is kept.
    OdNobodyToAsk nobody;
    notebook->SaveCurrent(false, OdSaveAsk::Nobody);
    FinishClosing();
}

void OndrelFrame::FinishClosing()
{
    // Closed before the last session's folders and notes came in: what was stored stays.
    if (!notebook->IsRestorePending()) {
        settings->extend_dir.Clear();
        settings->last_edited.Clear();
        notebook->CollectState(settings->extend_dir, settings->last_edited);
    }
    if (notebook->GetSelection() != wxNOT_FOUND)
        settings->active_tab = notebook->GetSelection();
    closing = true;
    statusSink->Detach();
    timeThread->Stop();
    Hide();
    wxPoint pos = GetPosition();
    if (!IsIconized() && pos.x >= 0 && pos.y >= 0) {
        settings->win_pos_x = pos.x;
        settings->win_pos_y = pos.y;
    }
    RemoveTrayIcon();
    hotKeys.reset();
    if (!settings->Save().Ok())
        OdMessageBoxText(110, OdMsg(110) + "\n" + settings->path, wxOK);
    Destroy();
}
