#pragma once
#include "options/OdOptListModel.h"
#include "settings/OdOptRowGridItem.h"

#include <wx/grid.h>

#include <memory>

// The base of the option grids (roots, external programs, coloured strings): whole rows, no cell
// editing; rows change only through the entry dialog of the grid's row kind. The rows live in a list
// model (which owns them); the grid draws them and routes the commands, the double click and the
// arrow keys.
class OdOptRowGrid : public wxGrid {
public:
    using Model = OdOptListModel<OdOptRowGridItem, OdOptRowGridArray>;

    explicit OdOptRowGrid(wxWindow* parent);

    // Takes ownership and appends without redrawing (call RebuildRows when done).
    void AppendItem(OdOptRowGridItem* item) { model.Append(item); }
    // Draws every row from the items.
    void RebuildRows();

    void New();
    void Edit();
    void Up();
    void Down();
    void Delete();

    size_t GetRowCount() const { return model.GetCount(); }
    // Appends the text of every column of the row.
    void GetRowTexts(size_t row, wxArrayString& texts) const;
    OdOptRowGridItem* GetItem(size_t row) const { return model.Get(row); }
    // The selected row, -1 for none.
    int GetSelectedRow() const { return model.GetSelection(); }
    // Selects a row (-1: none) as a click would.
    void SelectItemRow(int row);

protected:
    // Sets up the columns: header message and width of each.
    void SetColumns(std::initializer_list<std::pair<int, int>> headerAndWidth);
    virtual std::unique_ptr<OdOptRowGridItem> CreateItem() const = 0;
    // Opens the entry dialog of the grid's row kind on a row of this grid.
    virtual OdRet EditItem(OdOptRowGridItem& item, OdOptEditMode mode) const = 0;

private:
    // Makes the model's selection the grid's cursor and selected row.
    void ShowSelection();
    void OnCellDoubleClick(wxGridEvent& event);
    void OnSelectCell(wxGridEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    Model model;
    bool showingSelection = false;

    wxDECLARE_EVENT_TABLE();
};

// The roots: tree name and path, edited through OdOptDlgRoot.
class OdOptRootRowGrid : public OdOptRowGrid {
public:
    explicit OdOptRootRowGrid(wxWindow* parent);

protected:
    std::unique_ptr<OdOptRowGridItem> CreateItem() const override;
    OdRet EditItem(OdOptRowGridItem& item, OdOptEditMode mode) const override;
};

// The external programs: title and program path, edited through OdOptDlgExec.
class OdOptExecListBox : public OdOptRowGrid {
public:
    explicit OdOptExecListBox(wxWindow* parent);

protected:
    std::unique_ptr<OdOptRowGridItem> CreateItem() const override;
    OdRet EditItem(OdOptRowGridItem& item, OdOptEditMode mode) const override;
};

// The coloured strings, each row drawn in its colours; edited through OdOptDlgColStr.
class OdOptColorStrGrid : public OdOptRowGrid {
public:
    explicit OdOptColorStrGrid(wxWindow* parent);

protected:
    std::unique_ptr<OdOptRowGridItem> CreateItem() const override;
    OdRet EditItem(OdOptRowGridItem& item, OdOptEditMode mode) const override;
};
