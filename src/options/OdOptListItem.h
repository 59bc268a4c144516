#pragma once
#include "options/OdOptRowGridItem.h"
#include "util/OdRet.h"

#include <wx/string.h>

// One entry of an option list box: its text (the item is itself the string).
class OdOptListItem : public wxString {
public:
    OdOptListItem() = default;
    explicit OdOptListItem(const wxString& text) : wxString(text) {}
    virtual ~OdOptListItem() = default;

    // Error 0 when the user confirmed and the text changed. The base entry has no prompt of its own.
    virtual OdRet Edit(OdOptEditMode mode);
};

// A stored insert string, edited through a one-line prompt; an empty answer changes nothing.
class OdOptInstListItem : public OdOptListItem {
public:
    using OdOptListItem::OdOptListItem;
    OdRet Edit(OdOptEditMode mode) override;
};
