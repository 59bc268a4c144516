#pragma once
#include <wx/event.h>
#include <wx/string.h>

class wxWindow;

// The fields of the status line that windows below the frame write.
enum class OdStatusField {
    Message = 0,    // messages and notices
    ReadOnly = 1,   // the read-only mark of the selected item
};

// A status text climbing from the window that tells it to the frame: the text is the event's
// string, the field its int, the duration (milliseconds; 0: the text stays until replaced) its
// extra long. Where no frame holds the window (a dialog, a window on its own) it goes nowhere.
wxDECLARE_EVENT(OdEVT_STATUS_TEXT, wxCommandEvent);

// A message on the status line that clears itself after `durationMs`.
void OdTellStatus(wxWindow* from, const wxString& text, int durationMs = 1000);
// A text that stays in `field` until the next one.
void OdTellStatusField(wxWindow* from, OdStatusField field, const wxString& text);
