#pragma once
#include "options/OdOptListItem.h"
#include "options/OdOptListModel.h"

#include <wx/listbox.h>

#include <memory>

// The base of the option list boxes: single selection; entries change only through the prompt of
// the list's entry kind. The entries live in a list model (which owns them); the box shows their
// texts and routes the commands, the double click and the arrow keys.
class OdOptListBox : public wxListBox {
public:
    using Model = OdOptListModel<OdOptListItem>;

    OdOptListBox(wxWindow* parent, const wxSize& size);

    // Takes ownership and appends without redrawing (call RebuildRows when done).
    void AppendItem(OdOptListItem* item) { model.Append(item); }
    // Shows the item texts anew, in order.
    void RebuildRows();

    void New();
    void Edit();
    void Up();
    void Down();
    void Delete();

    size_t GetItemCount() const { return model.GetCount(); }
    wxString GetItemText(size_t index) const;
    int GetSelectedRow() const { return model.GetSelection(); }
    // Selects an entry (-1: none) as a click would.
    void SelectItemRow(int row);

protected:
    virtual std::unique_ptr<OdOptListItem> CreateItem() const = 0;
    // Opens the prompt of the list's entry kind on an entry of this list.
    virtual OdRet EditItem(OdOptListItem& item, OdOptEditMode mode) const = 0;

private:
    void ShowSelection();
    void OnDoubleClick(wxCommandEvent& event);
    void OnSelect(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    Model model;

    wxDECLARE_EVENT_TABLE();
};

// The stored insert strings, each edited through a one-line prompt.
class OdOptInstListBox : public OdOptListBox {
public:
    explicit OdOptInstListBox(wxWindow* parent);

protected:
    std::unique_ptr<OdOptListItem> CreateItem() const override;
    OdRet EditItem(OdOptListItem& item, OdOptEditMode mode) const override;
};
