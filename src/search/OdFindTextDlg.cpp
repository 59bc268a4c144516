#include "search/OdFindTextDlg.h"

#include "app/OdMessages.h"
#include "pages/OdI_TextCtrl.h"
#include "tree/OdTreeCtrl.h"

#include <wx/listctrl.h>

namespace {

const int resultListId = 66;
const int margin = 5;

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(OdFindTextDlg, wxPanel)
    EVT_SIZE(OdFindTextDlg::OnSize)
wxEND_EVENT_TABLE()
// clang-format on

OdFindTextDlg::OdFindTextDlg(wxWindow* parent, OdTreeCtrl* tree, OdSettings* settings)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL),
      tree(tree),
      settings(settings)
{
    resultList = new wxListCtrl(this, resultListId, wxPoint(margin, margin), wxDefaultSize,
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    resultList->AppendColumn(OdMsg(188), wxLIST_FORMAT_LEFT, 20);
    resultList->AppendColumn(OdMsg(189), wxLIST_FORMAT_LEFT, 145);
    resultList->AppendColumn(OdMsg(190), wxLIST_FORMAT_LEFT, 400);
    viewers.Add(new OdI_TextCtrl(this, settings));
}

OdFindTextDlg::~OdFindTextDlg()
{
    for (size_t i = 0; i < viewers.GetCount(); ++i)
        delete viewers.Get(i);
}

void OdFindTextDlg::SetStartFolder(const wxTreeItemId& folder) { startFolder = folder; }

void OdFindTextDlg::ShowFolderContents()
{
    results.Clear();
    if (startFolder.IsOk()) {
        OdTreeItemData* data = tree->GetItemDataOf(startFolder);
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

void OdFindTextDlg::FillResultList()
{
    resultList->Freeze();
    resultList->DeleteAllItems();
    for (size_t i = 0; i < results.size(); ++i) {
        OdTreeItemData* data = tree->GetItemDataOf(results[i]);
        long row = resultList->InsertItem(static_cast<long>(i), data->isFolder ? "" : "*");
        resultList->SetItem(row, 1, data->name);
        if (!data->isFolder)
            resultList->SetItem(row, 2, viewers.GetFileTitle(data->path));
    }
    resultList->Thaw();
}

void OdFindTextDlg::OnSize(wxSizeEvent& event)
{
    wxSize size = GetClientSize();
    resultList->SetSize(margin, margin, std::max(size.x - 2 * margin, 1), std::max(size.y - 2 * margin, 1));
    event.Skip();
}
