#include "base/OdFocusReturn.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <iterator>

OdFocusReturn::OdFocusReturn() { Register(); }

OdFocusReturn::~OdFocusReturn() { Unregister(); }

int OdFocusReturn::Enter(wxDialog* dialog)
{
    open.erase(std::remove_if(open.begin(), open.end(), [](const auto& entry) { return !entry.first; }), open.end());
    open.emplace_back(dialog, wxWindow::FindFocus());
    return wxID_NONE;
}

void OdFocusReturn::Exit(wxDialog* dialog)
{
    auto entry = std::find_if(open.rbegin(), open.rend(), [dialog](const auto& e) { return e.first == dialog; });
    if (entry == open.rend())
        return;
    wxWindow* focused = entry->second;
    open.erase(std::next(entry).base());
    // The dialog has hidden and the other windows take input again; a control that went meanwhile,
    // or one inside the closing dialog, gets nothing.
    if (!focused || focused->IsBeingDeleted() || wxGetTopLevelParent(focused) == dialog || !focused->IsShownOnScreen())
        return;
    if (auto* top = wxDynamicCast(wxGetTopLevelParent(focused), wxTopLevelWindow)) {
        if (!top->IsActive())
            top->Raise();
    }
    focused->SetFocus();
}
