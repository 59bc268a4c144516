#include "frame/OdWindowPlacement.h"

#include <algorithm>

wxRect OdFitOnWorkArea(const wxRect& wanted, const wxRect& workArea)
{
    if (workArea.IsEmpty())
        return wanted;
    wxRect placed = wanted;
    placed.width = std::min(placed.width, workArea.width);
    placed.height = std::min(placed.height, workArea.height);
    placed.x = std::clamp(placed.x, workArea.x, workArea.GetRight() + 1 - placed.width);
    placed.y = std::clamp(placed.y, workArea.y, workArea.GetBottom() + 1 - placed.height);
    return placed;
}
