#pragma once
#include "settings/OdOptRowGridItem.h"

// A coloured string in the options: the keyword (cell 0) and its text and background colours, each
// possibly none (invalid).
class OdOptColorStrGridItem : public OdOptRowGridItem {
public:
    OdOptColorStrGridItem() = default;
    OdOptColorStrGridItem(const wxString& keyword, const wxColour& foreground, const wxColour& background)
    {
        SetCell(0, keyword);
        SetColours(foreground, background);
    }
};
