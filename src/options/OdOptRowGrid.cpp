/*
 * Draws the rows of a list model in a wxGrid and passes the user's commands on to it. The model
 * owns the items and holds the selected row; a command changes the model, RebuildRows draws
 * everything anew and ShowSelection moves the grid's cursor to the model's row. Selection events
 * run the other way, from grid to model, unless showingSelection says that the grid is only
 * following. The three grids at the end differ in their columns, the item they create and the
 * editor they open.
 */
#include "options/OdOptRowGrid.h"

#include "base/OdMessages.h"
#include "options/OdOptColorStrGridItem.h"
#include "options/OdOptRootItem.h"
#include "options/OdOptRowEditors.h"
#include "settings/OdOptExecListItem.h"

#include <algorithm>

namespace {
constexpr int idOptionList = 17;
}

// clang-format off
wxBEGIN_EVENT_TABLE(OdOptRowGrid, wxGrid)
    EVT_GRID_CELL_LEFT_DCLICK(OdOptRowGrid::OnCellDoubleClick)
    EVT_GRID_SELECT_CELL(OdOptRowGrid::OnSelectCell)
    EVT_KEY_DOWN(OdOptRowGrid::OnKeyDown)
wxEND_EVENT_TABLE()
// clang-format on

OdOptRowGrid::OdOptRowGrid(wxWindow* parent)
    : wxGrid(parent, idOptionList, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS),
      model([this] { return CreateItem(); },
            [this](OdOptRowGridItem& item, OdOptEditMode mode) { return EditItem(item, mode); },
            Model::AfterDelete::SelectNext)
{
    // The grid starts without rows and columns: SetColumns adds the columns in the subclass
    // constructors, RebuildRows the rows.
    CreateGrid(0, 0, wxGridSelectRows);
    EnableEditing(false);
    SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_TOP);
    // 18 pixels, or taller where the desktop's font needs it.
    SetColLabelSize(std::max(18, GetCharHeight() + 6));
    SetRowLabelSize(20);
}

void OdOptRowGrid::SetColumns(std::initializer_list<std::pair<int, int>> headerAndWidth)
{
    AppendCols(static_cast<int>(headerAndWidth.size()));
    int col = 0;
    for (const auto& [header, width] : headerAndWidth) {
        SetColLabelValue(col, OdMsg(header));
        SetColSize(col, width);
        ++col;
    }
}

void OdOptRowGrid::RebuildRows()
{
    showingSelection = true;   // the grid moves its cursor while rows go; the model keeps its selection
    BeginBatch();
    if (GetNumberRows() > 0)
        DeleteRows(0, GetNumberRows());
    const int cols = GetNumberCols();
    for (size_t i = 0; i < model.GetCount(); ++i) {
        const OdOptRowGridItem* item = model.Get(i);
        const int row = static_cast<int>(i);
        InsertRows(row, 1);
        // An item may hold fewer cells than the grid has columns: with one cell in a two-column
        // grid, column 1 stays blank.
        for (int col = 0; col < cols && static_cast<size_t>(col) < item->GetCount(); ++col)
            SetCellValue(row, col, item->Item(static_cast<size_t>(col)));
        wxColour foreground, background;
        item->GetColours(foreground, background);
        // Without a valid foreground the row keeps the grid's default colours, even if a
        // background is set.
        if (foreground.IsOk()) {
            for (int col = 0; col < cols; ++col) {
                SetCellTextColour(row, col, foreground);
                SetCellBackgroundColour(row, col, background.IsOk() ? background : GetDefaultCellBackgroundColour());
            }
        }
    }
    EndBatch();
    // ShowSelection sets and clears the flag itself, so it runs after this guarded stretch and not
    // inside it.
    showingSelection = false;
    ShowSelection();
    ForceRefresh();
}

void OdOptRowGrid::ShowSelection()
{
    // SetGridCursor sends a select-cell event; without the flag OnSelectCell would write it back
    // into the model.
    showingSelection = true;
    const int row = model.GetSelection();
    if (row >= 0) {
        SetGridCursor(row, 0);
        SelectRow(row);
        MakeCellVisible(row, 0);
    } else {
        ClearSelection();
    }
    showingSelection = false;
}

void OdOptRowGrid::SelectItemRow(int row)
{
    model.Select(row);
    ShowSelection();
}

void OdOptRowGrid::New()
{
    if (model.New())
        RebuildRows();
}

void OdOptRowGrid::Edit()
{
    if (model.Edit())
        RebuildRows();
}

void OdOptRowGrid::Up()
{
    // The rows are drawn again even when the item could not move, as at the top row.
    model.Up();
    RebuildRows();
}

void OdOptRowGrid::Down()
{
    model.Down();
    RebuildRows();
}

void OdOptRowGrid::Delete()
{
    if (model.Delete())
        RebuildRows();
}

void OdOptRowGrid::GetRowTexts(size_t row, wxArrayString& texts) const
{
    const OdOptRowGridItem* item = model.Get(row);
    // A row without an item adds nothing to texts.
    for (int col = 0; item && col < GetNumberCols(); ++col)
        texts.Add(item->Cell(static_cast<size_t>(col)));
}

void OdOptRowGrid::OnCellDoubleClick(wxGridEvent& event)
{
    // Edit takes the row from the model, so the double-clicked one is selected there first.
    model.Select(event.GetRow());
    Edit();
}

void OdOptRowGrid::OnSelectCell(wxGridEvent& event)
{
    if (!showingSelection)
        model.Select(event.GetRow());
    event.Skip();
}

void OdOptRowGrid::OnKeyDown(wxKeyEvent& event)
{
    // Only the arrows act, wrapping around; every other key is swallowed, but TAB still leaves the
    // grid so that the keyboard can reach the dialog's other controls.
    if (event.GetKeyCode() == WXK_TAB) {
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    bool moved = false;
    if (event.GetKeyCode() == WXK_UP)
        moved = model.SelectPrevious();
    else if (event.GetKeyCode() == WXK_DOWN)
        moved = model.SelectNext();
    // The model has already wrapped the row: with three rows, Down from row 2 gives (2 + 1 + 3) %
    // 3 = 0.
    if (moved)
        ShowSelection();
}

OdOptRootRowGrid::OdOptRootRowGrid(wxWindow* parent) : OdOptRowGrid(parent)
{
    // Each pair is a message number for the header and a width in pixels; cell 0 goes under the
    // first pair, cell 1 under the second.
    SetColumns({{154, 150}, {155, 449}});
}

std::unique_ptr<OdOptRowGridItem> OdOptRootRowGrid::CreateItem() const
{
    return std::make_unique<OdOptRootItem>();
}

OdRet OdOptRootRowGrid::EditItem(OdOptRowGridItem& item, OdOptEditMode mode) const
{
    return OdOptEditRootRow(item, mode);
}

OdOptExecListBox::OdOptExecListBox(wxWindow* parent) : OdOptRowGrid(parent)
{
    SetColumns({{162, 150}, {163, 449}});
}

std::unique_ptr<OdOptRowGridItem> OdOptExecListBox::CreateItem() const
{
    return std::make_unique<OdOptExecListItem>();
}

OdRet OdOptExecListBox::EditItem(OdOptRowGridItem& item, OdOptEditMode mode) const
{
    // Every row of this grid is an external program: CreateItem and the options dialog add only those.
    return OdOptEditExecRow(static_cast<OdOptExecListItem&>(item), mode);
}

OdOptColorStrGrid::OdOptColorStrGrid(wxWindow* parent) : OdOptRowGrid(parent)
{
    SetColumns({{169, 600}});
}

std::unique_ptr<OdOptRowGridItem> OdOptColorStrGrid::CreateItem() const
{
    return std::make_unique<OdOptColorStrGridItem>();
}

OdRet OdOptColorStrGrid::EditItem(OdOptRowGridItem& item, OdOptEditMode mode) const
{
    return OdOptEditColorStrRow(item, mode);
}
