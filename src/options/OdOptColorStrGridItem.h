#pragma once
#include "options/OdOptRowGridItem.h"

// A coloured string in the options: the keyword (cell 0) and its text and background colours, each
// possibly none (invalid).
class OdOptColorStrGridItem : public OdOptRowGridItem {
public:
    OdOptColorStrGridItem() = default;
    OdOptColorStrGridItem(const wxString& keyword, const wxColour& foreground, const wxColour& background);

    // Through OdOptDlgColStr; an empty keyword changes nothing.
    OdRet Edit(OdOptEditMode mode) override;
    void SetColours(const wxColour& foreground, const wxColour& background) override;
    void GetColours(wxColour& foreground, wxColour& background) const override;

private:
    wxColour foreground;
    wxColour background;
};
