#pragma once
#include "settings/OdOptRowGridItem.h"

// A root folder in the options: cells tree name (0) and path (1).
class OdOptRootItem : public OdOptRowGridItem {
public:
    OdOptRootItem() = default;
    OdOptRootItem(const wxString& name, const wxString& path)
    {
        SetCell(0, name);
        SetCell(1, path);
    }
};
