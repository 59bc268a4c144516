#pragma once
#include "options/OdOptRowGridItem.h"

// A root folder in the options: cells tree name (0) and path (1).
class OdOptRootItem : public OdOptRowGridItem {
public:
    OdOptRootItem() = default;
    OdOptRootItem(const wxString& name, const wxString& path);

    // Through OdOptDlgRoot; a path that is not an existing folder shows message 157 and changes nothing.
    OdRet Edit(OdOptEditMode mode) override;
};
