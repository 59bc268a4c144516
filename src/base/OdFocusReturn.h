#pragma once
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <utility>
#include <vector>

// While one lives, every modal dialog gives the keyboard focus back when it closes: to the control
// that had it when the dialog opened, in its window made the active one again. Neither the toolkit
// nor every window manager does this on its own, and keys typed next would otherwise go nowhere.
class OdFocusReturn : public wxModalDialogHook {
public:
    OdFocusReturn();
    ~OdFocusReturn() override;
    OdFocusReturn(const OdFocusReturn&) = delete;
    OdFocusReturn& operator=(const OdFocusReturn&) = delete;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    // Each open dialog with the control that had the focus when it opened. A dialog another hook
    // answers without showing never exits: its entry goes once the dialog is gone.
    std::vector<std::pair<wxWeakRef<wxDialog>, wxWeakRef<wxWindow>>> open;
};
