#include "pages/OdPanel.h"
#include "platform/OdSafeWrite.h"
#include "util/OdShownName.h"

#include "base/OdMenus.h"
#include "base/OdMessages.h"
#include "base/OdShell.h"
#include "base/OdStatusLine.h"
#include "base/OdTemplate.h"
#include "options/OdOptColorStrGridItem.h"
#include "options/OdOptRowEditors.h"
#include "pages/OdI_DirCtrl.h"
#include "pages/OdI_Tags.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdI_TextCtrlImage.h"
#include "pages/OdI_TextCtrlRich.h"
#include "pages/OdPropertiesDlg.h"
#include "pages/OdSplitWin.h"
#include "settings/OdSettings.h"
#include "text/OdTextFileToStr.h"
#include "tree/OdTreeCtrl.h"
#include "tree/OdTreeFileOps.h"

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace {

const int defaultSplit = 200;

// Nested saves (an event arriving while the save question is on screen) do nothing.
bool saveInProgress = false;

class SaveInProgress {
public:
    SaveInProgress() { saveInProgress = true; }
    ~SaveInProgress() { saveInProgress = false; }
    SaveInProgress(const SaveInProgress&) = delete;
    SaveInProgress& operator=(const SaveInProgress&) = delete;
};


// `candidate` is `path` itself or lies below it.
bool IsAtOrBelow(const wxString& candidate, const wxString& path)
{
    return !path.empty() && (candidate == path || candidate.StartsWith(path.EndsWith("/") ? path : path + "/"));
}

// Edits reach the recovery folder this long after the first change not kept yet, and while typing
// goes on at least once every recoveryIntervalMs (a pause is not waited for).
const int recoveryDelayMs = 2000;
const int recoveryIntervalMs = 5000;

// Why a document just opened is held read-only: an error in a box, anything else on the status line
// long enough to be read.
void TellLoadNotice(wxWindow* within, const OdLoadNotice& notice)
{
    if (notice.id == 0)
        return;
    if (notice.isError)
        OdMessageBoxText(notice.id, notice.text, wxOK);
    else
        OdTellStatus(within, notice.text, 5000);
}

// The list of a choice dialog grows until every choice shows whole: as tall as all its rows and as
// wide as its longest one (the toolkit's list shows about two rows and cuts off the rest).
void ShowEveryChoiceWhole(wxSingleChoiceDialog& dialog)
{
    for (wxWindow* child : dialog.GetChildren()) {
        auto* list = dynamic_cast<wxListBox*>(child);
        if (!list)
            continue;
        wxSize needed(0, 0);
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            const wxSize text = list->GetTextExtent(list->GetString(i));
            needed.x = std::max(needed.x, text.x);
            needed.y += text.y + list->FromDIP(10);   // a row: the text and the row's padding
        }
        needed.x += list->FromDIP(24);
        list->SetMinClientSize(needed);
    }
    if (dialog.GetSizer())
        dialog.GetSizer()->SetSizeHints(&dialog);
    dialog.CentreOnParent();
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(OdPanel, wxPanel)
    EVT_SIZE(OdPanel::OnSize)
    EVT_TEXT(wxID_ANY, OdPanel::OnEditorText)
    EVT_TIMER(wxID_ANY, OdPanel::OnRecoveryTimer)
    EVT_IDLE(OdPanel::OnIdle)
wxEND_EVENT_TABLE()
// clang-format on

wxDEFINE_EVENT(OdEVT_UNSAVED_MARK, wxCommandEvent);

OdPanel::OdPanel(wxWindow* parent, OdSettings* settings, size_t root)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel"),
      settings(settings),
      root(root),
      recovery(settings->path),
      recoveryTimer(this)
{
    wxString name, path;
    settings->GetRoot(root, name, path);

    splitter = new OdSplitWin(this, settings, root);
    pathLine = new wxTextCtrl(this, wxID_ANY, path, wxDefaultPosition, wxDefaultSize,
                              wxTE_READONLY | wxBORDER_STATIC, wxDefaultValidator, "text");
    tree = new OdTreeCtrl(splitter, this, settings, pathLine);

    editors.Add(new OdI_TextCtrl(splitter, settings));
    editors.Add(new OdI_TextCtrlImage(splitter, settings));
    editors.Add(new OdI_TextCtrlRich(splitter, settings));
    editors.Add(new OdI_Tags(splitter, settings, static_cast<int>(root)));
    auto* folderPane = new OdI_DirCtrl(splitter, tree, settings, static_cast<int>(root));
    editors.Add(folderPane);
    folderWindow = folderPane->GetWindow();

    OdRootEntry* entry = settings->GetRootEntry(root);
    int split = entry && entry->split >= 0 ? entry->split : defaultSplit;
    wxWindow* first = editors.Get(0)->GetWindow();
    first->Show();
    splitter->SplitVertically(tree, first, split);

    editors.Get(0)->SetEditable(false);
    editors.ApplySettingsAll(false);
    LayOut();
}

OdPanel::~OdPanel()
{
    // Find dialogs still open (or closed and waiting to be deleted) point at this page's find data:
    // they go now, before it does.
    std::vector<wxFindReplaceDialog*> dialogs;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxFindReplaceDialog*>(window); dialog && OwnsFindDialog(dialog))
            dialogs.push_back(dialog);
    for (wxFindReplaceDialog* dialog : dialogs) {
        wxPendingDelete.DeleteObject(dialog);
        delete dialog;
    }
    findDialog = nullptr;
    // The tree is destroyed with the splitter after this; it must not report to a half-gone page.
    currentItem = nullptr;
    for (size_t i = 0; i < editors.GetCount(); ++i)
        delete editors.Get(i);
}

void OdPanel::OnSize(wxSizeEvent& event)
{
    LayOut();
    event.Skip();
}

void OdPanel::LayOut()
{
    wxSize size = GetClientSize();
    // The path line is one text row high; GTK entries need more than a fixed 16 pixels.
    int lineHeight = std::max(16, pathLine->GetBestSize().y);
    // Before the notebook gives the page its size, squeezing the scroll bars below their minimum
    // only makes GTK complain.
    if (size.x < 60 || size.y < lineHeight + 60)
        return;
    pathLine->SetSize(0, 0, size.x, lineHeight);
    splitter->SetSize(0, lineHeight + 2, size.x, std::max(size.y - lineHeight - 2, 1));
}

OdInterFace_Edit* OdPanel::GetCurrentEditor() const
{
    wxWindow* right = splitter->GetWindow2();
    for (size_t i = 0; i < editors.GetCount(); ++i)
        if (editors.Get(i)->GetWindow() == right)
            return editors.Get(i);
    return nullptr;
}

void OdPanel::ItemDeleted(const OdTreeItemData* item)
{
    if (!item)
        return;
    // The document stays open under its path; only the pointer to the tree's record goes.
    if (item == currentItem)
        currentItem = nullptr;
    places.erase(item->path);
}

bool OdPanel::HasUnsavedEdits() const
{
    OdInterFace_Edit* editor = GetCurrentEditor();
    return editor && editor->HasChanges();
}

bool OdPanel::CanOpen(const wxString& path) const { return editors.FindEditorFor(path) != nullptr; }

void OdPanel::OpenFolder(const wxTreeItemId& item, const wxString& path) { OpenPath(path, true, item); }

void OdPanel::OpenDocument(OdTreeItemData* item, bool readOnly)
{
    // The file is loaded even when a kept text replaces it, so that the right editor shows it and the
    // file's character code and saved state are the ones the kept text is compared and saved with.
    OpenPath(item->path, false, item->GetId());
    OdInterFace_Edit* editor = GetCurrentEditor();
    if (!editor)
        return;
    if (item->origin == OriginNewText)
        editor->SetCharCode(settings->char_code);
    editor->SetEditable(!readOnly);
    editor->ClearUndo();
    editor->MarkSaved();
    const auto place = places.find(item->path);
    const DocumentPlace where = place == places.end() ? DocumentPlace() : place->second;
    editor->SetCaretPos(where.caret);
    editor->SetScrollY(where.scrollY);
    editor->SetScrollX(where.scrollX);
    DocumentOpened(item);
}

void OdPanel::OpenNewText(OdTreeItemData* item, const wxString& shownPath)
{
    if (OdInterFace_Edit* editor = GetCurrentEditor()) {
        editor->Clear();
        editor->SetCharCode(settings->char_code);
        editor->SetEditable(true);
        editor->TakeSavedSnapshot();
        editor->ClearUndo();
        editor->MarkSaved();
    }
    OpenPath(shownPath, false, item->GetId());
    DocumentOpened(item);
}

void OdPanel::LeaveItem(const OdTreeItemData* item)
{
    OdInterFace_Edit* editor = GetCurrentEditor();
    if (item && item == currentItem && !item->isFolder && !item->path.empty() && editor)
        places[item->path] = DocumentPlace{editor->GetCaretPos(), editor->GetScrollY(), editor->GetScrollX()};
}

void OdPanel::DocumentChangesKind(const wxTreeItemId& item, const wxString& newPath)
{
    // The editor of the new kind writes the text in its own format. A note held read-only (unreadable,
    // too large, or holding what its editor cannot keep) shows less than its file holds: it is only
    // opened at its new name, never written from what was shown.
    OdInterFace_Edit* before = GetCurrentEditor();
    const bool carriesText = before && before->IsEditable();
    const wxString text = carriesText ? before->GetText() : wxString();
    if (!OpenPath(newPath, false, item).Ok() || !carriesText)
        return;
    if (OdInterFace_Edit* after = GetCurrentEditor()) {
        after->SetText(text);
        if (after->SaveTo(newPath).Ok())
            after->MarkSaved();
    }
}

void OdPanel::DocumentGone()
{
    if (OdInterFace_Edit* editor = GetCurrentEditor())
        editor->MarkSaved();
}

void OdPanel::ReadOnlyChanged(bool madeReadOnly)
{
    OdInterFace_Edit* editor = GetCurrentEditor();
    if (!editor)
        return;
    if (currentItem && !currentItem->isFolder)
        editor->SetEditable(!currentItem->IsReadOnly());
    else if (madeReadOnly)
        editor->SetEditable(false);
}

OdRet OdPanel::OpenPath(const wxString& path, bool isFolder, const wxTreeItemId& item)
{
    wxWindow* right = splitter->GetWindow2();
    OdRet ret = OdRet::Success();
    wxWindow* shown = right;
    OdLoadNotice notice;
    if (isFolder) {
        shown = folderWindow;
        static_cast<OdI_DirCtrl*>(editors.Get(editors.GetCount() - 1))->ShowFolder(item);
    } else if (OdInterFace_Edit* editor = editors.FindEditorFor(path)) {
        editor->Show();
        ret = editor->Open(path);
        notice = editor->GetLoadNotice();
        shown = editor->GetWindow();
    } else {
        ret = OdRet::Failure();
    }
    if (shown != right) {
        right->Hide();
        splitter->ReplaceWindow(right, shown);
    }
    shown->Show();
    shown->Refresh();
    if (isFolder) {
        // The folder pane shows no document; the last one's item stays the page's current item.
        documentPath.clear();
        newTextFolder.clear();
    }
    // The notice of a note shown before does not stay on a note it is not about.
    if (notice.id == 0 && loadNoticeShown)
        OdTellStatusField(this, OdStatusField::Message, wxString());
    loadNoticeShown = notice.id != 0 && !notice.isError;
    TellLoadNotice(this, notice);
    return ret;
}

wxString OdPanel::GetRootPath() const
{
    OdTreeItemData* rootData = tree->GetItemDataOf(tree->GetRootItem());
    return rootData ? rootData->path : wxString();
}

wxString OdPanel::DocumentKey() const
{
    if (!newTextFolder.empty())
        return newTextFolder + "/" + OdNoNameLabel;
    return documentPath;
}

void OdPanel::DocumentOpened(OdTreeItemData* item)
{
    StopRecoveryTimer();
    currentItem = item;
    documentPath.clear();
    newTextFolder.clear();
    documentStamp = OdFileStamp();
    if (!item || item->isFolder)
        return;
    if (auto* noName = dynamic_cast<OdTreeItemDataNoName*>(item); noName && noName->path.empty())
        newTextFolder = noName->folder;
    else
        documentPath = item->path;
    documentStamp = OdStampOf(documentPath);
    auto kept = keptTexts.find(DocumentKey());
    OdInterFace_Edit* editor = GetCurrentEditor();
    if (kept != keptTexts.end() && editor) {
        OdMessageBox(111, wxOK);
        editor->RestoreKeptForm(kept->second);
    }
}

void OdPanel::PathMoved(const wxString& oldPath, const wxString& newPath)
{
    auto moved = [&](const wxString& path) { return newPath + path.substr(oldPath.length()); };
    std::map<wxString, DocumentPlace> replaced;
    for (const auto& [path, place] : places)
        replaced[IsAtOrBelow(path, oldPath) ? moved(path) : path] = place;
    places.swap(replaced);
    std::map<wxString, wxString> rekeyed;
    for (auto& [path, text] : keptTexts) {
        if (IsAtOrBelow(path, oldPath)) {
            recovery.Drop(path);
            recovery.Keep(moved(path), text);
            rekeyed[moved(path)] = text;
        } else {
            rekeyed[path] = text;
        }
    }
    keptTexts.swap(rekeyed);
    if (IsAtOrBelow(newTextFolder, oldPath))
        newTextFolder = moved(newTextFolder);
    if (IsAtOrBelow(documentPath, oldPath)) {
        if (recovery.Has(documentPath)) {
            recovery.Drop(documentPath);
            if (OdInterFace_Edit* editor = GetCurrentEditor(); editor && editor->HasChanges())
                recovery.Keep(moved(documentPath), editor->KeptForm());
        }
        documentPath = moved(documentPath);
        documentStamp = OdStampOf(documentPath);
        pathLine->SetValue(documentPath);
        // Its item may be built anew at the new place: it opens there where the user is now.
        if (OdInterFace_Edit* editor = GetCurrentEditor())
            places[documentPath] = DocumentPlace{editor->GetCaretPos(), editor->GetScrollY(), editor->GetScrollX()};
    }
}

void OdPanel::AdoptRecoveredText(const wxString& notePath, const wxString& text)
{
    // Restored text is shown where the user can see and save it: its note is opened with it. A note
    // the tree cannot show keeps it until it is opened.
    if (notePath != DocumentKey())
        tree->SelectPath(notePath);
    OdInterFace_Edit* editor = GetCurrentEditor();
    if (editor && notePath == DocumentKey()) {
        editor->RestoreKeptForm(text);
    } else {
        keptTexts[notePath] = text;
    }
}

void OdPanel::RevertToDisk()
{
    OdInterFace_Edit* editor = GetCurrentEditor();
    if (!editor)
        return;
    recovery.Drop(DocumentKey());
    keptTexts.erase(DocumentKey());
    if (documentPath.empty()) {
        // A new text has nothing on disk to go back to: it starts empty again.
        editor->Clear();
    } else {
        long caret = editor->GetCaretPos();
        int scrollY = editor->GetScrollY();
        bool editable = editor->IsEditable();
        editor->Open(documentPath);
        editor->SetEditable(editable);
        editor->SetCaretPos(caret);
        editor->SetScrollY(scrollY);
        documentStamp = OdStampOf(documentPath);
    }
    editor->ClearUndo();
    editor->TakeSavedSnapshot();
    editor->MarkSaved();
}

void OdPanel::ReloadIfChangedOnDisk()
{
    OdInterFace_Edit* editor = GetCurrentEditor();
    if (documentPath.empty() || !editor || editor->HasChanges() || saveInProgress)
        return;
    OdFileStamp now = OdStampOf(documentPath);
    if (now.exists && now != documentStamp)
        RevertToDisk();
}

void OdPanel::KeepUnsaved(OdInterFace_Edit* editor)
{
    const wxString key = DocumentKey();
    const wxString text = editor->KeptForm();
    keptTexts[key] = text;
    recovery.Keep(key, text);
}

OdRet OdPanel::WriteSiblingCopy(OdInterFace_Edit* editor, wxString& copyPath)
{
    wxFileName name(documentPath);
    const wxString stamp = wxDateTime::Now().Format("%Y%m%d-%H%M%S");
    for (int n = 0; n < 100; ++n) {
        wxString candidate = name.GetPathWithSep() + name.GetName() + "_conflict_" + stamp
                             + (n ? wxString::Format("_%d", n) : wxString())
                             + (name.HasExt() ? "." + name.GetExt() : wxString());
        if (!OdStampOf(candidate).exists && !wxDirExists(candidate)) {
            copyPath = candidate;
            return editor->SaveTo(candidate);
        }
    }
    return OdRet::Failure();
}

OdSaveOutcome OdPanel::ResolveConflict(OdInterFace_Edit* editor, OdSaveAsk ask, bool& overwrite)
{
    overwrite = false;
    int choice = 0;   // 0 copy, 1 overwrite, 2 reopen from disk
    if (ask == OdSaveAsk::Quiet)
        return OdSaveOutcome::Cancelled;   // asked at the next moment someone can answer
    if (ask == OdSaveAsk::User) {
        wxArrayString choices;
        choices.Add(OdMsg(211));
        choices.Add(OdMsg(212));
        choices.Add(OdMsg(213));
        wxSingleChoiceDialog dialog(wxGetTopLevelParent(this), wxString::Format(OdMsg(210), OdShownName(documentPath)), OdMsg(85),
                                    choices);
        dialog.SetSelection(0);
        ShowEveryChoiceWhole(dialog);
        if (dialog.ShowModal() != wxID_OK)
            return OdSaveOutcome::Cancelled;
        choice = dialog.GetSelection();
    }
    if (choice == 1) {
        overwrite = true;
        return OdSaveOutcome::Saved;
    }
    if (choice == 2) {
        RevertToDisk();
        return OdSaveOutcome::Declined;
    }
    wxString copyPath;
    if (!WriteSiblingCopy(editor, copyPath).Ok())
        return OdSaveOutcome::Failed;
    const wxString notice = wxString::Format(OdMsg(214), OdShownName(copyPath));
    if (ask == OdSaveAsk::Nobody)
        recovery.LeaveNotice(notice);
    else
        OdTellStatus(this, notice, 5000);
    RevertToDisk();
    return OdSaveOutcome::Saved;
}

OdSaveOutcome OdPanel::SaveDocument(bool withStatusMessage, OdSaveAsk ask)
{
    OdInterFace_Edit* editor = GetCurrentEditor();
    if (saveInProgress || DocumentKey().empty() || !editor || !editor->HasChanges() || !editor->IsEditable()) {
        // Edits taken back since the last look (the window may close before the next idle time).
        if (!saveInProgress)
            UpdateUnsavedMark();
        return OdSaveOutcome::Unchanged;
    }
    SaveInProgress guard;
    StopRecoveryTimer();

    if (ask == OdSaveAsk::Nobody && !settings->auto_save) {
        recovery.Keep(DocumentKey(), editor->KeptForm());
        return OdSaveOutcome::Kept;
    }
    if (!settings->auto_save) {
        if (ask == OdSaveAsk::Quiet)
            return OdSaveOutcome::Cancelled;
        // Escape and the close box mean "not now": nothing is discarded.
        int answer = OdMessageBox(86, wxYES_NO | wxCANCEL);
        if (answer == wxCANCEL)
            return OdSaveOutcome::Cancelled;
        if (answer != wxYES) {
            RevertToDisk();
            return OdSaveOutcome::Declined;
        }
    }

    bool written = false;
    OdSaveReport report;
    if (!newTextFolder.empty()) {
        wxString extension = settings->file_ext.IsEmpty() ? wxString() : settings->file_ext[0];
        wxString file;
        const wxString key = DocumentKey();
        OdTakeSaveReport();
        written = editor->SaveNew(newTextFolder, extension, file).Ok();
        report = OdTakeSaveReport();
        if (written) {
            recovery.Drop(key);
            keptTexts.erase(key);
            newTextFolder.clear();
            documentPath = file;
            auto* noName = dynamic_cast<OdTreeItemDataNoName*>(currentItem);
            if (noName && noName->path.empty())
                tree->RenameOpenedItem(noName->GetId(), noName, file, file.AfterLast('/'));
            else
                tree->ShowNewFile(file);
        }
    } else {
        OdFileStamp now = OdStampOf(documentPath);
        if (now != documentStamp && (now.exists || documentStamp.exists)) {
            bool overwrite = false;
            OdSaveOutcome resolved = ResolveConflict(editor, ask, overwrite);
            if (!overwrite) {
                if (resolved == OdSaveOutcome::Failed) {
                    KeepUnsaved(editor);
                    if (ask == OdSaveAsk::User)
                        OdMessageBoxText(110, OdMsg(110) + "\n" + OdShownName(documentPath), wxOK);
                }
                return resolved;
            }
        }
        OdTakeSaveReport();
        written = editor->SaveTo(documentPath).Ok();
        report = OdTakeSaveReport();
    }
    if (!written) {
        KeepUnsaved(editor);
        // The system's words say what stood in the way (a full disk, a read-only folder, ...).
        const wxString reason = report.error != 0 ? wxString::Format(OdMsg(290), OdSystemErrorText(report.error)) : wxString();
        // Where nobody was asked (deactivation, ending) a box would only pile up; the text is kept and
        // the next save moment with the user tells.
        if (ask == OdSaveAsk::User)
            OdMessageBoxText(110, OdMsg(110) + "\n" + OdShownName(DocumentKey()) + (reason.empty() ? "" : "\n" + reason), wxOK);
        else if (ask == OdSaveAsk::Quiet)
            OdTellStatus(this, OdMsg(110) + " " + OdShownName(DocumentKey()) + (reason.empty() ? "" : " " + reason), 5000);
        return OdSaveOutcome::Failed;
    }
    documentStamp = OdStampOf(documentPath);
    recovery.Drop(documentPath);
    keptTexts.erase(documentPath);
    editor->MarkSaved();
    editor->TakeSavedSnapshot();
    // A save that could not go through a temporary file says so, even when nobody asked for a word.
    if (report.inPlace)
        OdTellStatus(this, wxString::Format(OdMsg(289), OdShownName(documentPath)), 5000);
    else if (withStatusMessage)
        OdTellStatus(this, OdMsg(80));
    if (currentItem && currentItem->origin == OriginNewText)
        currentItem->origin = OriginFile;
    UpdateUnsavedMark();
    Refresh();
    return OdSaveOutcome::Saved;
}

bool OdPanel::SaveBeforeTouching(const wxArrayString& paths)
{
    const wxString key = DocumentKey();
    if (key.empty())
        return true;
    for (const wxString& path : paths) {
        if (IsAtOrBelow(key, path))
            return SaveDocument(true) != OdSaveOutcome::Cancelled;
    }
    return true;
}

void OdPanel::OnEditorText(wxCommandEvent& event)
{
    event.Skip();
    OdInterFace_Edit* editor = GetCurrentEditor();
    // The editor's window, or a control inside it (the rich-text editor's panel holds its control).
    wxWindow* from = wxDynamicCast(event.GetEventObject(), wxWindow);
    while (editor && from && from != editor->GetWindow())
        from = from->GetParent();
    // A write already due is not put off by more typing; the next one comes no sooner than the
    // interval after the last.
    if (editor && from && !DocumentKey().empty() && !recoveryTimer.IsRunning()) {
        long delay = recoveryDelayMs;
        if (lastRecoveryWrite.IsValid()) {
            const long since = (wxDateTime::UNow() - lastRecoveryWrite).GetMilliseconds().ToLong();
            delay = std::max<long>(delay, recoveryIntervalMs - since);
        }
        recoveryTimer.StartOnce(static_cast<int>(std::min<long>(delay, recoveryIntervalMs)));
    }
}

void OdPanel::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    UpdateUnsavedMark();
}

void OdPanel::UpdateUnsavedMark()
{
    const wxString key = DocumentKey();
    const bool unsaved = !key.empty() && HasUnsavedEdits();
    if (unsaved == shownUnsaved && key == shownKey)
        return;
    if (shownUnsaved && !unsaved && key == shownKey)
        ForgetKeptWhenClean();
    shownUnsaved = unsaved;
    shownKey = key;
    wxCommandEvent told(OdEVT_UNSAVED_MARK);
    told.SetEventObject(this);
    told.SetInt(unsaved ? 1 : 0);
    ProcessWindowEvent(told);
}

void OdPanel::ForgetKeptWhenClean()
{
    const wxString key = DocumentKey();
    OdInterFace_Edit* editor = GetCurrentEditor();
    if (key.empty() || !editor || editor->HasChanges())
        return;
    keptTexts.erase(key);
    recovery.Drop(key);
}

wxString OdPanel::DocumentName() const { return DocumentKey().AfterLast('/'); }

void OdPanel::StopRecoveryTimer()
{
    recoveryTimer.Stop();
    lastRecoveryWrite = wxDateTime();
}

void OdPanel::OnRecoveryTimer(wxTimerEvent&)
{
    OdInterFace_Edit* editor = GetCurrentEditor();
    if (editor && editor->HasChanges() && !DocumentKey().empty()) {
        recovery.Keep(DocumentKey(), editor->KeptForm());
        lastRecoveryWrite = wxDateTime::UNow();
    }
    UpdateUnsavedMark();
}

bool OdPanel::ExecuteCommand(int command)
{
    OdInterFace_Edit* editor = GetCurrentEditor();
    switch (command) {
    case CMD_UPDATE: tree->UpdateCurrentItem(); return true;
    case CMD_NEW_TEXT:
        tree->FileOps().NewTextFile();
        editors.ApplySettingsAll(true);   // a new text starts from the settings, not the last file's state
        return true;
    case CMD_NEW_FOLDER: tree->FileOps().NewFolder(); return true;
    case CMD_PASTE_IMAGE: tree->FileOps().CreateImageFileFromClipboard(); return true;
    case CMD_ERASE: tree->FileOps().EraseSelected(); return true;
    case CMD_READ_ONLY: tree->FileOps().SetReadOnly(); return true;
    case CMD_WRITABLE: tree->FileOps().SetWritable(); return true;
    case CMD_COPY_FILE: tree->FileOps().CopyFiles(); return true;
    case CMD_PASTE_FILE: tree->FileOps().PasteFiles(); return true;
    case CMD_RENAME: tree->FileOps().StartRename(); return true;
    case CMD_OPEN_SELECTED: OpenSelected(true); return true;
    case CMD_CUT: if (editor) editor->Cut(); return true;
    case CMD_COPY: if (editor) editor->Copy(); return true;
    case CMD_PASTE: if (editor) editor->Paste(); return true;
    case CMD_UNDO: if (editor) editor->Undo(); return true;
    case CMD_REDO: if (editor) editor->Redo(); return true;
    case CMD_SELECT_ALL: SelectAll(); return true;
    case CMD_JUMP: JumpToLine(); return true;
    case CMD_FIND: OpenFindDialog(wxFR_NOWHOLEWORD); return true;
    // Whole words are not searched for, so the replace dialog does not offer them either.
    case CMD_REPLACE: OpenFindDialog(wxFR_REPLACEDIALOG | wxFR_NOWHOLEWORD); return true;
    case CMD_INSERT_DATE: InsertDate(); return true;
    case CMD_INSERT_TIME: InsertTime(); return true;
    case CMD_INSERT_RIGHT_ARROW: InsertText("->"); return true;
    case CMD_INSERT_LEFT_ARROW: InsertText("<-"); return true;
    case CMD_INSERT_STRING: InsertString(); return true;
    case CMD_INSERT_FILE: InsertFile(); return true;
    case CMD_ADD_COLOR_STRING: AddColorString(); return true;
    case CMD_PROPERTIES: ShowProperties(); return true;
    default: return false;
    }
}

void OdPanel::OpenSelected(bool foldersToo)
{
    wxArrayTreeItemIds selected;
    tree->GetSelections(selected);
    for (const wxTreeItemId item : selected) {
        OdTreeItemData* data = tree->GetItemDataOf(item);
        if (!data || data->path.empty())
            continue;
        if (!data->isFolder)
            RunWithShell(data->path);
        else if (foldersToo)
            RunWithShell(data->path);   // the desktop opener shows a folder in the file browser
    }
}

void OdPanel::AddColorString()
{
    OdInterFace_Edit* editor = GetCurrentEditor();
    if (!editor)
        return;
    const wxString text = editor->GetSelectedText();
    if (text.empty())
        return;
    // The entry dialog opens on the selection with no colours chosen yet.
    OdOptColorStrGridItem entry(text, wxColour(), wxColour());
    if (!OdOptEditColorStrRow(entry, OdOptEditMode::Change).Ok())
        return;
    wxColour foreground, background;
    entry.GetColours(foreground, background);
    settings->AddColorStr(entry.Cell(0), foreground, background);
    editor->ApplySettings(false);
    editor->Refresh();
}

void OdPanel::SelectAll()
{
    if (OdInterFace_Edit* editor = GetCurrentEditor()) {
        editor->SetFocus();
        editor->SetSelection(-1, -1);
    }
}

void OdPanel::InsertText(const wxString& text)
{
    OdInterFace_Edit* editor = GetCurrentEditor();
    if (editor && editor->IsEditable())
        editor->InsertText(text);
}

wxString OdPanel::DateText(const wxDateTime& when) { return when.Format("%Y-%m-%d"); }

wxString OdPanel::TimeText(const wxDateTime& when, bool withoutSeconds)
{
    wxString text = when.Format("%H:%M:%S");
    return withoutSeconds ? text.BeforeLast(':') : text;
}

void OdPanel::InsertDate() { InsertText(DateText(wxDateTime::Now())); }

void OdPanel::InsertTime() { InsertText(TimeText(wxDateTime::Now(), settings->ins_time_sec)); }

void OdPanel::InsertString()
{
    OdInterFace_Edit* editor = GetCurrentEditor();
    if (!editor || !editor->IsEditable())
        return;
    wxArrayString choices = settings->ins_string;
    if (settings->ins_col_str) {
        for (size_t i = 0; i < settings->GetColorStrCount(); ++i) {
            wxString text;
            wxColour foreground, background;
            if (settings->GetColorStr(i, text, foreground, background))
                choices.Add(text);
        }
    }
    if (choices.IsEmpty())
        return;
    long from = 0, to = 0;
    editor->GetSelection(from, to);
    wxSingleChoiceDialog dialog(this, OdMsg(92), OdMsg(85), choices, nullptr, wxCHOICEDLG_STYLE | wxRESIZE_BORDER);
    if (dialog.ShowModal() != wxID_OK)
        return;
    editor->SetSelection(from, to);
    int chosen = dialog.GetSelection();
    if (chosen < 0 || static_cast<size_t>(chosen) >= choices.size())
        return;
    wxString text = choices[chosen];
    OdTreeItemData* item = tree->GetItemDataOf(tree->GetCurrentItem());
    ExpandTemplate(item ? item->path : wxString(), pathLine->GetValue(), editor->GetSelectedText(), text);
    editor->InsertText(text);
}

void OdPanel::InsertFile()
{
    OdInterFace_Edit* editor = GetCurrentEditor();
    if (!editor || !editor->IsEditable())
        return;
    wxFileDialog dialog(this, OdMsg(85), wxGetCwd(), wxString(), OdMsg(165), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    OdTextFileToStr file(dialog.GetPath());
    OdUndefinedBytes undefinedBytes;
    if (!file.Load(static_cast<CharCode>(settings->char_code), undefinedBytes).Ok() ||
        file.GetCharCode() == CharCode::Undetermined)
        return;
    editor->InsertText(file.FileText());
}

bool OdPanel::ParseLineNumber(const wxString& answer, long& line)
{
    long value = 0;
    if (!answer.ToLong(&value, 10) || value < 0)
        return false;
    // People count lines from 1, as the messages that name a line do; 0 still means the first.
    line = value > 0 ? value - 1 : 0;
    return true;
}

void OdPanel::JumpToLine()
{
    wxString answer = wxGetTextFromUser(OdMsg(94), OdMsg(85), wxString(), nullptr, wxDefaultCoord,
                                        wxDefaultCoord, true);
    long line = 0;
    if (!ParseLineNumber(answer, line))
        return;
    if (OdInterFace_Edit* editor = GetCurrentEditor())
        editor->JumpToLine(line);
}

void OdPanel::OpenFindDialog(int style)
{
    OdInterFace_Edit* editor = GetCurrentEditor();
    findData.SetFlags(wxFR_DOWN);
    findData.SetFindString(editor ? editor->GetSelectedText() : wxString());
    // A dialog still open stays open; the page now answers to the new one.
    findDialog = new wxFindReplaceDialog(this, &findData, OdMsg(85), style);
    findDialog->Show();
    if (editor)
        editor->BeginFind();
}

void OdPanel::OnFindEvent(wxFindDialogEvent& event)
{
    OdInterFace_Edit* editor = GetCurrentEditor();
    const bool closing = event.GetEventType() == wxEVT_FIND_CLOSE;
    const bool closed = editor ? editor->OnFind(event) : true;
    if (!closing && !closed)
        return;
    // The editor on show may not be the one that searched (another file kind was opened meanwhile):
    // every editor ends its search and drops its highlights.
    wxFindDialogEvent end(wxEVT_FIND_CLOSE, event.GetId());
    end.SetEventObject(event.GetEventObject());
    for (size_t i = 0; i < editors.GetCount(); ++i) {
        if (!(closing && editors.Get(i) == editor))
            editors.Get(i)->OnFind(end);
    }
    wxFindReplaceDialog* dialog = event.GetDialog();
    if (dialog == findDialog)
        findDialog = nullptr;
    if (dialog)
        dialog->Destroy();
}

void OdPanel::OnReplaceEvent(wxFindDialogEvent& event)
{
    if (OdInterFace_Edit* editor = GetCurrentEditor())
        editor->OnReplace(event);
}

void OdPanel::ShowProperties()
{
    wxString path = pathLine->GetValue();
    if (!wxFileExists(path) && !wxDirExists(path))
        return;
    OdPropertiesDlg dialog(this, path, settings->check_extodz_enable);
    dialog.ShowModal();
}

void OdPanel::ApplySettings() { editors.ApplySettingsAll(false); }

void OdPanel::SetBackground(const wxColour& colour)
{
    pathLine->SetBackgroundColour(colour);
    tree->SetBackgroundColour(colour);
    pathLine->Refresh();
}

void OdPanel::FocusTree() { tree->SetFocus(); }

void OdPanel::FocusEditor()
{
    if (wxWindow* right = splitter->GetWindow2())
        right->SetFocus();
}
