#include "base/OdFocusReturn.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <iterator>
#include <memory>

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
    auto* top = wxDynamicCast(wxGetTopLevelParent(focused), wxTopLevelWindow);
    if (top && !top->IsActive())
        top->Raise();
    focused->SetFocus();
    // The toolkit drops the focus of a window that was disabled while the dialog was up, and the
    // window manager activates the window again only after the dialog is gone: the control takes the
    // focus once more then, as soon as the window is active.
    wxWeakRef<wxWindow> control(focused);
    wxWeakRef<wxTopLevelWindow> window(top);
    auto giveBack = [control, window]() {
        if (control && !control->IsBeingDeleted() && control->IsShownOnScreen() && wxWindow::FindFocus() != control)
            control->SetFocus();
    };
    wxTheApp->CallAfter(giveBack);
    if (top && !top->IsActive()) {
        auto once = std::make_shared<bool>(false);
        top->Bind(wxEVT_ACTIVATE, [giveBack, once](wxActivateEvent& event) {
            event.Skip();
            if (event.GetActive() && !*once) {
                *once = true;
                wxTheApp->CallAfter(giveBack);
            }
        });
    }
}
