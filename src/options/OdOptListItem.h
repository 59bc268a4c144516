#pragma once
#include <wx/string.h>

// One entry of an option list box: its text (the item is itself the string).
class OdOptListItem : public wxString {
public:
    OdOptListItem() = default;
    explicit OdOptListItem(const wxString& text) : wxString(text) {}
};
