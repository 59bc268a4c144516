/*
 * Wraps a status text in a command event and processes it at once, starting at the telling window
 * and climbing through its parents. A null window makes the call do nothing; texts for a chosen
 * field carry duration 0.
 */
#include "base/OdStatusLine.h"

#include <wx/window.h>

wxDEFINE_EVENT(OdEVT_STATUS_TEXT, wxCommandEvent);

namespace {

void Tell(wxWindow* from, OdStatusField field, const wxString& text, int durationMs)
{
    if (!from)
        return;
    wxCommandEvent event(OdEVT_STATUS_TEXT, from->GetId());
    event.SetEventObject(from);
    event.SetString(text);
    event.SetInt(static_cast<int>(field));
    event.SetExtraLong(durationMs);
    from->HandleWindowEvent(event);
}

}  // namespace

void OdTellStatus(wxWindow* from, const wxString& text, int durationMs)
{
    Tell(from, OdStatusField::Message, text, durationMs);
}

void OdTellStatusField(wxWindow* from, OdStatusField field, const wxString& text) { Tell(from, field, text, 0); }
