#pragma once
// Driving the options dialog and its entry dialogs: real clicks and keys, and expectations for the
// nested dialogs they open.
#include "ColourChooserAnswer.h"
#include "TestHarness.h"

#include <wx/grid.h>
#include <wx/uiaction.h>

#include <functional>

namespace optionstest {

// A real click at a point of a window (client coordinates); waits for the events it caused.
inline void ClickAt(wxWindow* window, const wxPoint& point, int button = wxMOUSE_BTN_LEFT, bool twice = false)
{
    testutil::SettleDisplay();
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(point));
    wxYield();
    if (twice)
        sim.MouseDblClick(button);
    else
        sim.MouseClick(button);
    testutil::SettleDisplay();
    wxYield();
}

// A real click in the middle of a window (a button, a check box).
inline void Click(wxWindow* window)
{
    const wxSize size = window->GetClientSize();
    ClickAt(window, wxPoint(std::min(size.x / 2, 8), size.y / 2));
}

// A real click on a grid cell.
inline void ClickCell(wxGrid* grid, int row, int col = 0, bool twice = false)
{
    const wxRect rect = grid->CellToRect(row, col);
    const wxPoint at(rect.x + std::min(rect.width / 2, 20), rect.y + rect.height / 2);
    testutil::SettleDisplay();
    wxUIActionSimulator sim;
    sim.MouseMove(grid->GetGridWindow()->ClientToScreen(at));
    wxYield();
    if (twice)
        sim.MouseDblClick();
    else
        sim.MouseClick();
    testutil::SettleDisplay();
    wxYield();
}

// A real key press on the window that has the focus.
inline void PressKey(int key)
{
    wxUIActionSimulator sim;
    sim.Char(key);
    testutil::SettleDisplay();
    wxYield();
}

// Any modal dialog of type T: runs `drive` on it instead of the modal loop and returns its answer.
template <class T>
class Drive : public wxExpectModalBase<T> {
public:
    explicit Drive(std::function<int(T*)> drive, const char* what = "dialog") : drive(std::move(drive)), what(what) {}

protected:
    int OnInvoked(T* dialog) const override { return drive(dialog); }
    wxString GetDefaultDescription() const override { return what; }

private:
    std::function<int(T*)> drive;
    const char* what;
};

// Drives a dialog on screen: shows it modeless while `drive` runs real input on it, then hides it
// and answers `answer`.
template <class T>
Drive<T> DriveShown(std::function<void(T*)> drive, int answer = wxID_OK)
{
    return Drive<T>([drive, answer](T* dialog) {
        dialog->Show();
        testutil::YieldUntil([&] { return dialog->IsShownOnScreen(); });
        testutil::SettleDisplay();
        drive(dialog);
        dialog->Hide();
        return answer;
    });
}

using testutil::ChooseColour;

}  // namespace optionstest
