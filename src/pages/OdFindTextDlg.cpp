/*
 * Searches the tree below a start folder for a keyword, lists the hits and previews the selected
 * one read-only. SetStartFolder only stores the folder; ShowFolderContents lists its direct
 * children, while Search gathers items with Collect, tests them and keeps the hits. Both put tree
 * items into results, which FillResultList draws and Preview reads by list row. Preview notes the
 * row in highlighted, and SelectResult uses it to select the item in the tree. Preview leaves at
 * most one viewer shown, and Highlight and FindNext look for that one.
 */
#include "pages/OdFindTextDlg.h"

#include "base/OdMessages.h"
#include "pages/OdFindListCtrl.h"
#include "pages/OdFindTextCtrl.h"
#include "pages/OdI_Tags.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdI_TextCtrlImage.h"
#include "pages/OdI_TextCtrlRich.h"
#include "settings/OdSettings.h"
#include "tree/OdTreeCtrl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fdrepdlg.h>
#include <wx/progdlg.h>
#include <wx/settings.h>
#include <wx/statbox.h>

#include <algorithm>

namespace {

// Where the preview viewers start below the search controls.
const int previewTop = 350;

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(OdFindTextDlg, wxPanel)
    EVT_BUTTON(OdFindTextDlg::StartId, OdFindTextDlg::OnStart)
    EVT_BUTTON(OdFindTextDlg::SelectId, OdFindTextDlg::OnSelect)
    EVT_BUTTON(OdFindTextDlg::NextId, OdFindTextDlg::OnNext)
    EVT_SIZE(OdFindTextDlg::OnSize)
wxEND_EVENT_TABLE()
// clang-format on

OdFindTextDlg::OdFindTextDlg(wxWindow* parent, OdTreeCtrl* tree, OdSettings* settings, int canvasIndex)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL),
      tree(tree),
      settings(settings)
{
    keywordGroup = new wxStaticBox(this, wxID_ANY, OdMsg(177), wxPoint(5, 5), wxSize(600, 70));
    keywordText = new OdFindTextCtrl(this, wxPoint(15, 25), wxSize(240, 23));
    startButton = new wxButton(this, StartId, OdMsg(183), wxPoint(265, 25));
    textCheck = new wxCheckBox(this, wxID_ANY, OdMsg(179), wxPoint(15, 55));
    nameCheck = new wxCheckBox(this, wxID_ANY, OdMsg(178), wxPoint(155, 55));
    focusCheck = new wxCheckBox(this, wxID_ANY, OdMsg(181), wxPoint(295, 55));
    subfolderCheck = new wxCheckBox(this, wxID_ANY, OdMsg(182), wxPoint(435, 55));
    findGroup = new wxStaticBox(this, wxID_ANY, OdMsg(180), wxPoint(5, 80), wxSize(600, 260));
    resultList = new OdFindListCtrl(this, wxPoint(15, 100), wxSize(500, 235));
    selectButton = new wxButton(this, SelectId, OdMsg(184), wxPoint(35, 100));
    nextButton = new wxButton(this, NextId, OdMsg(185), wxPoint(35, 130));
    textCheck->SetValue(true);
    subfolderCheck->SetValue(true);
    // The boxes are drawn behind the controls they frame.
    keywordGroup->Lower();
    findGroup->Lower();

    viewers.Add(new OdI_TextCtrl(this, settings));
    viewers.Add(new OdI_TextCtrlImage(this, settings));
    viewers.Add(new OdI_TextCtrlRich(this, settings));
    viewers.Add(new OdI_Tags(this, settings, canvasIndex));
    for (size_t i = 0; i < viewers.GetCount(); ++i)
        viewers.Get(i)->Hide();
    LayOut();
}

OdFindTextDlg::~OdFindTextDlg()
{
    // The viewers were created with new in the constructor and are deleted here, before the base
    // destructor destroys the child windows still left.
    for (size_t i = 0; i < viewers.GetCount(); ++i)
        delete viewers.Get(i);
}

void OdFindTextDlg::SetStartFolder(const wxTreeItemId& folder) { startFolder = folder; }

void OdFindTextDlg::ShowFolderContents()
{
    results.Clear();
    // The old number pointed into the results just cleared.
    highlighted = -1;
    if (startFolder.IsOk()) {
        OdTreeItemData* data = tree->GetItemDataOf(startFolder);
        // The folder is read into the tree on first use; the listed mark keeps a later visit from
        // reading it again.
        if (data && data->isFolder && !data->listed) {
            tree->Populate(startFolder, data->path, 2);
            data->listed = true;
        }
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(startFolder, cookie); child.IsOk();
             child = tree->GetNextChild(startFolder, cookie))
            if (tree->GetItemDataOf(child))
                results.Add(child);
    }
    FillResultList();
    viewers.ClearHighlightsAll();
}

// Walks the tree depth first and fills ids and items side by side, so that one index names the
// same entry in both. A start folder holding note a and then folder B, with note c inside B, gives
// a, B, c. The caller passes in way the folders from the start down to this one; it comes back
// unchanged.
void OdFindTextDlg::Collect(const wxTreeItemId& folder, bool subfolders, std::vector<OdFolderId>& way,
                            std::vector<wxTreeItemId>& ids, std::vector<OdFindItem>& items)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(folder, cookie); child.IsOk();
         child = tree->GetNextChild(folder, cookie)) {
        OdTreeItemData* data = tree->GetItemDataOf(child);
        if (!data)
            continue;
        ids.push_back(child);
        OdFindItem item;
        item.path = data->path;
        item.name = data->name;
        item.isFolder = data->isFolder;
        items.push_back(item);
        if (!data->isFolder)
            continue;
        // Done before the subfolders test, so a folder that is only listed is read into the tree
        // as well.
        if (!data->listed) {
            tree->Populate(child, data->path, 2);
            data->listed = true;
        }
        // A link back to a folder above would lead down for ever.
        OdFolderId id;
        // The folder itself is already in the lists; only the descent is left out, also when no id
        // can be had for its path. Just the folders on the current way count, so one reached by
        // two separate ways is collected twice.
        if (!subfolders || !OdFolderIdOf(data->path, id) || std::find(way.begin(), way.end(), id) != way.end())
            continue;
        way.push_back(id);
        Collect(child, subfolders, way, ids, items);
        way.pop_back();
    }
}

void OdFindTextDlg::Search()
{
    const wxString keyword = keywordText->GetValue();
    // An empty keyword turns both kinds off, so it ends in the message below.
    const bool byName = nameCheck->GetValue() && !keyword.empty();
    const bool byText = textCheck->GetValue() && !keyword.empty();
    if (!byName && !byText) {
        OdMessageBox(127, wxOK);
        return;
    }
    // The -1 lets the test after SetItemState see whether the selection event has come.
    highlighted = -1;
    viewers.Clear();

    const std::vector<OdFindPass> passes = OdMakeFindPasses(keyword, byName, byText);
    std::vector<wxString> highlightWords;
    if (!passes.empty() && startFolder.IsOk()) {
        // Cleared only when a search really runs; otherwise the earlier results are listed again.
        results.Clear();
        std::vector<wxTreeItemId> ids;
        std::vector<OdFindItem> items;
        std::vector<OdFolderId> way;
        OdFolderId id;
        // The start folder opens the way, so that a link back to it is not followed either.
        if (OdTreeItemData* data = tree->GetItemDataOf(startFolder); data && OdFolderIdOf(data->path, id))
            way.push_back(id);
        Collect(startFolder, subfolderCheck->GetValue(), way, ids, items);

        std::vector<size_t> found;
        {
            // The range is at least 1 even when nothing was collected, and the inner block closes
            // the modal dialog before the list is filled.
            wxProgressDialog progress(OdMsg(176), OdMsg(187), std::max<int>(1, static_cast<int>(items.size())), this,
                                      wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_SMOOTH | wxPD_CAN_SKIP);
            found = OdRunFindPasses(
                items, passes, settings->check_extodz_enable, {},
                [&](size_t tested) {
                    bool skip = false;
                    // Update sets skip when the user presses Skip, and the callback then returns
                    // false.
                    progress.Update(static_cast<int>(tested), wxEmptyString, &skip);
                    return !skip;
                },
                0, itemTest);
        }
        for (size_t index : found)
            results.Add(ids[index]);
        for (const OdFindPass& pass : passes)
            if (!pass.textWord.empty())
                highlightWords.push_back(pass.textWord);
    }
    FillResultList();
    // Has to follow FillResultList, which deletes all rows.
    if (!passes.empty() && results.empty())
        ShowNoHits();
    if (!results.empty()) {
        resultList->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        // The selection event previews it; a row that was selected already gives none.
        if (highlighted != 0)
            Preview(0);
    }
    // Comes after the preview, because the text colour is taken from the viewer on show.
    Highlight(highlightWords);
}

void OdFindTextDlg::Highlight(const std::vector<wxString>& words)
{
    viewers.ClearHighlightsAll();
    wxColour textColour = *wxBLACK;
    // The marked text keeps the colour of the shown viewer; black stands in when none is shown.
    for (size_t i = 0; i < viewers.GetCount(); ++i) {
        if (viewers.Get(i)->IsShown() && viewers.Get(i)->GetWindow()) {
            textColour = viewers.Get(i)->GetWindow()->GetForegroundColour();
            break;
        }
    }
    const wxColour backColour = settings->set_find_back_color_chk && settings->find_back_color.IsOk()
                                    ? settings->find_back_color
                                    : wxColour(192, 192, 192);
    for (const wxString& word : words)
        viewers.AddHighlightAll(word, textColour, backColour);
}

void OdFindTextDlg::FillResultList()
{
    const OdTreeItemData* start = startFolder.IsOk() ? tree->GetItemDataOf(startFolder) : nullptr;
    resultList->Freeze();
    resultList->DeleteAllItems();
    for (size_t i = 0; i < results.size(); ++i) {
        OdTreeItemData* data = tree->GetItemDataOf(results[i]);
        if (!data)
            continue;
        long row = resultList->InsertItem(static_cast<long>(i), data->isFolder ? "" : "*");
        resultList->SetItem(row, OdFindListCtrl::NameColumn, data->name);
        // Notes of the same name in different folders are told apart by where they are.
        if (start)
            resultList->SetItem(row, OdFindListCtrl::FolderColumn, OdFindRelativeFolder(start->path, data->path));
        if (!data->isFolder)
            resultList->SetItem(row, OdFindListCtrl::LineColumn, viewers.GetFileTitle(data->path));
    }
    resultList->Thaw();
}

void OdFindTextDlg::ShowNoHits()
{
    // A row of its own, greyed, where the hits would be: it stands for no result and previews nothing.
    const long row = resultList->InsertItem(0, wxString());
    resultList->SetItem(row, OdFindListCtrl::NameColumn, OdMsg(351));
    resultList->SetItemTextColour(row, wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
}

void OdFindTextDlg::Preview(long row)
{
    // This also turns away the row of ShowNoHits: results is empty then, and row 0 is not below
    // size 0.
    if (row < 0 || static_cast<size_t>(row) >= results.size())
        return;
    viewers.SetEditableAll(false);
    OdTreeItemData* data = tree->GetItemDataOf(results[row]);
    if (data && data->isFolder) {
        viewers.Clear();
    } else if (data) {
        OdInterFace_Edit* viewer = viewers.FindEditorFor(data->path);
        if (viewer)
            viewer->Open(data->path);
        // All are hidden before one is shown, because LayOut gives them the same area.
        for (size_t i = 0; i < viewers.GetCount(); ++i)
            viewers.Get(i)->Hide();
        if (viewer) {
            // Opening decides editability by the file; a preview is never edited.
            viewer->SetEditable(false);
            viewer->Show();
        }
        LayOut();
    }
    // Set for folders too, so that SelectResult can go to them in the tree.
    highlighted = row;
}

void OdFindTextDlg::SelectResult()
{
    if (highlighted < 0 || static_cast<size_t>(highlighted) >= results.size())
        return;
    // A copy of the id, so nothing here depends on results while the tree changes its selection.
    const wxTreeItemId item = results[highlighted];
    tree->UnselectAll();
    tree->EnsureVisible(item);
    tree->SelectOnly(item, true, true);
}

void OdFindTextDlg::FindNext()
{
    const wxString keyword = keywordText->GetValue();
    if (keyword.empty())
        return;
    for (size_t i = 0; i < viewers.GetCount(); ++i) {
        OdInterFace_Edit* viewer = viewers.Get(i);
        if (!viewer->IsShown())
            continue;
        // The viewer gets the same kind of event a wxFindReplaceDialog sends, here with the whole
        // keyword box as one string and only the downward flag.
        wxFindDialogEvent event(wxEVT_FIND_NEXT);
        event.SetFindString(keyword);
        event.SetFlags(wxFR_DOWN);
        viewer->OnFind(event);
        return;
    }
}

// Places everything by hand from the client size. At 800 by 600 the list is 690 wide, the buttons
// stand at x 710 and the viewers get 800 by 250 from y 350. The lower bound of 1 keeps sizes
// positive in a tiny window, where a width of 100 would give the list 100 - 110 = -10.
void OdFindTextDlg::LayOut()
{
    const wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    keywordGroup->SetSize(5, 5, std::max(w - 10, 1), 70);
    keywordText->SetSize(15, 25, std::max(w - 110, 1), 23);
    startButton->Move(w - 90, 25);
    findGroup->SetSize(5, 80, std::max(w - 10, 1), 260);
    resultList->SetSize(15, 100, std::max(w - 110, 1), 235);
    selectButton->Move(w - 90, 100);
    nextButton->Move(w - 90, 130);
    for (size_t i = 0; i < viewers.GetCount(); ++i)
        if (wxWindow* window = viewers.Get(i)->GetWindow())
            window->SetSize(0, previewTop, std::max(w, 1), std::max(h - previewTop, 1));
}

void OdFindTextDlg::OnStart(wxCommandEvent&) { Search(); }

void OdFindTextDlg::OnSelect(wxCommandEvent&) { SelectResult(); }

void OdFindTextDlg::OnNext(wxCommandEvent&) { FindNext(); }

void OdFindTextDlg::OnSize(wxSizeEvent& event)
{
    LayOut();
    event.Skip();
}
