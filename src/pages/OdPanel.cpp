#include "pages/OdPanel.h"

#include "app/OdMessages.h"
#include "frame/OdTemplate.h"
#include "frame/OdMenus.h"
#include "frame/OdShell.h"
#include "frame/OndrelFrame.h"
#include "pages/OdI_DirCtrl.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdPropertiesDlg.h"
#include "pages/OdSplitWin.h"
#include "settings/OdSettings.h"
#include "text/OdTextFileToStr.h"
#include "tree/OdTreeCtrl.h"
#include "tree/OdTreeFileOps.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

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

void ShowStatus(wxWindow* within, int message)
{
    if (auto* frame = dynamic_cast<OndrelFrame*>(wxGetTopLevelParent(within)))
        frame->ShowStatusMessage(OdMsg(message), 1000);
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(OdPanel, wxPanel)
    EVT_SIZE(OdPanel::OnSize)
wxEND_EVENT_TABLE()
// clang-format on

OdPanel::OdPanel(wxWindow* parent, OdSettings* settings, size_t root)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel"),
      settings(settings),
      root(root)
{
    wxString name, path;
    settings->GetRoot(root, name, path);

    splitter = new OdSplitWin(this, settings, root);
    pathLine = new wxTextCtrl(this, wxID_ANY, path, wxDefaultPosition, wxDefaultSize,
                              wxTE_READONLY | wxBORDER_STATIC, wxDefaultValidator, "text");
    tree = new OdTreeCtrl(splitter, this, settings, pathLine);

    editors.Add(new OdI_TextCtrl(splitter, settings));
    auto* folderPane = new OdI_DirCtrl(splitter, tree, settings);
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

void OdPanel::ForgetItem(const OdTreeItemData* item)
{
    if (item && item == currentItem)
        currentItem = nullptr;
}

OdRet OdPanel::OpenPath(const wxString& path, bool isFolder, const wxTreeItemId& item)
{
    wxWindow* right = splitter->GetWindow2();
    OdRet ret = OdRet::Success();
    wxWindow* shown = right;
    if (isFolder) {
        shown = folderWindow;
        static_cast<OdI_DirCtrl*>(editors.Get(editors.GetCount() - 1))->ShowFolder(item);
    } else if (OdInterFace_Edit* editor = editors.FindEditorFor(path)) {
        editor->Show();
        ret = editor->Open(path);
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
    return ret;
}

OdRet OdPanel::SaveDocument(bool withStatusMessage, bool fromSelection)
{
    OdTreeItemData* treeItem = tree->GetItemDataOf(tree->GetCurrentItem());
    if (!fromSelection && (!treeItem || treeItem->isFolder))
        return OdRet::Success();

    bool autoSave = settings->auto_save;
    OdInterFace_Edit* editor = GetCurrentEditor();
    bool changed = editor && editor->HasChanges();
    if (saveInProgress)
        return OdRet::Success();
    bool failed = false;
    bool wrote = false;
    {
        SaveInProgress guard;
        wxString shownPath = pathLine->GetValue();
        // A new text is known by its item, not by the "<Nothing>" in the path line, which a real
        // file name may also hold.
        auto* noName = dynamic_cast<OdTreeItemDataNoName*>(currentItem);
        bool isNew = noName && noName->path.empty();

        if (changed && editor->IsEditable()) {
            bool save = autoSave || OdMessageBox(86, wxYES_NO) == wxYES;
            if (save && withStatusMessage)
                ShowStatus(this, 80);
            if (!save) {
                // Not saving: the edits are dropped from the saved state below.
            } else if (isNew) {
                wxString extension = settings->file_ext.IsEmpty() ? wxString() : settings->file_ext[0];
                wxString file;
                failed = !editor->SaveNew(noName->folder, extension, file).Ok();
                if (!failed) {
                    wrote = true;
                    tree->RenameOpenedItem(noName->GetId(), noName, file, file.AfterLast('/'));
                }
            } else if (!shownPath.empty()) {
                failed = !editor->SaveTo(shownPath).Ok();
                wrote = !failed;
            } else {
                failed = true;
            }
            if (!failed)
                editor->MarkSaved();
        }
        if (failed) {
            if (currentItem)
                currentItem->unsavedText = editor->GetText();
            OdMessageBox(110, wxOK);
        } else if (wrote && currentItem) {
            currentItem->unsavedText.clear();
        }
        if (editor)
            editor->TakeSavedSnapshot();
        Refresh();
    }
    if (!fromSelection && !failed) {
        if (OdTreeItemData* item = tree->GetItemDataOf(tree->GetCurrentItem()))
            item->origin = OriginFile;
    }
    return failed ? OdRet::Failure() : OdRet::Success();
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
    settings->AddColorStr(text, wxColour(), wxColour());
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
    line = value;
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
