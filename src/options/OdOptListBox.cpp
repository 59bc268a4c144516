/*
 * Shows the entries of a list model in a wxListBox and passes the user's commands on to it. The
 * model owns the entries and holds the selected row; the box is only a view, refilled by
 * RebuildRows after a command and given its highlight by ShowSelection. The insert-string list
 * adds just the creation and the prompt of an entry.
 */
#include "options/OdOptListBox.h"

#include "options/OdOptRowEditors.h"

namespace {
constexpr int idOptionList = 17;
}

// clang-format off
wxBEGIN_EVENT_TABLE(OdOptListBox, wxListBox)
    EVT_LISTBOX_DCLICK(idOptionList, OdOptListBox::OnDoubleClick)
    EVT_LISTBOX(idOptionList, OdOptListBox::OnSelect)
    EVT_KEY_DOWN(OdOptListBox::OnKeyDown)
wxEND_EVENT_TABLE()
// clang-format on

OdOptListBox::OdOptListBox(wxWindow* parent, const wxSize& size)
    : wxListBox(parent, idOptionList, wxDefaultPosition, size, 0, nullptr, wxLB_SINGLE | wxWANTS_CHARS),
      model([this] { return CreateItem(); },
            [this](OdOptListItem& item, OdOptEditMode mode) { return EditItem(item, mode); },
            Model::AfterDelete::SelectNone)
{
}

void OdOptListBox::RebuildRows()
{
    Clear();
    for (size_t i = 0; i < model.GetCount(); ++i)
        Append(*model.Get(i));
    // Clear has dropped the box's own selection, so it is set again from the model.
    ShowSelection();
}

void OdOptListBox::ShowSelection()
{
    const int row = model.GetSelection();
    if (row >= 0)
        SetSelection(row);
    else
        SetSelection(wxNOT_FOUND);
}

void OdOptListBox::SelectItemRow(int row)
{
    model.Select(row);
    ShowSelection();
}

wxString OdOptListBox::GetItemText(size_t index) const
{
    const OdOptListItem* item = model.Get(index);
    return item ? wxString(*item) : wxString();
}

void OdOptListBox::New()
{
    if (model.New())
        RebuildRows();
}

void OdOptListBox::Edit()
{
    if (model.Edit())
        RebuildRows();
}

void OdOptListBox::Up()
{
    // The refill also runs when nothing moved, for instance with row 0 selected, and then shows
    // the same list.
    model.Up();
    RebuildRows();
}

void OdOptListBox::Down()
{
    model.Down();
    RebuildRows();
}

void OdOptListBox::Delete()
{
    if (model.Delete())
        RebuildRows();
}

void OdOptListBox::OnDoubleClick(wxCommandEvent& event)
{
    // Edit works on the model's row, so the clicked row has to be selected there first.
    model.Select(event.GetSelection());
    Edit();
}

void OdOptListBox::OnSelect(wxCommandEvent& event)
{
    model.Select(event.GetSelection());
    event.Skip();
}

void OdOptListBox::OnKeyDown(wxKeyEvent& event)
{
    // Only the arrows act, wrapping around; every other key is swallowed, but TAB still leaves the
    // list so that the keyboard can reach the dialog's other controls.
    if (event.GetKeyCode() == WXK_TAB) {
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    bool moved = false;
    if (event.GetKeyCode() == WXK_UP)
        moved = model.SelectPrevious();
    else if (event.GetKeyCode() == WXK_DOWN)
        moved = model.SelectNext();
    // SetSelection sends no event in wxWidgets, so the model has to be moved before the box, not
    // through OnSelect.
    if (moved)
        ShowSelection();
}

OdOptInstListBox::OdOptInstListBox(wxWindow* parent) : OdOptListBox(parent, wxSize(-1, 124)) {}

std::unique_ptr<OdOptListItem> OdOptInstListBox::CreateItem() const
{
    return std::make_unique<OdOptListItem>();
}

OdRet OdOptInstListBox::EditItem(OdOptListItem& item, OdOptEditMode mode) const
{
    return OdOptEditInsertString(item, mode);
}
