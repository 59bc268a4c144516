/*
 * Computes window rectangles from plain numbers, without asking for a screen.
 */
#include "frame/OdWindowPlacement.h"

#include <algorithm>

wxRect OdFitOnWorkArea(const wxRect& wanted, const wxRect& workArea)
{
    if (workArea.IsEmpty())
        return wanted;
    wxRect placed = wanted;
    placed.width = std::min(placed.width, workArea.width);
    placed.height = std::min(placed.height, workArea.height);
    // The size was limited first, so the upper bound is not below the lower. On an area from 0 to
    // 1920, x 1800 with width 600 becomes 1320.
    placed.x = std::clamp(placed.x, workArea.x, workArea.GetRight() + 1 - placed.width);
    placed.y = std::clamp(placed.y, workArea.y, workArea.GetBottom() + 1 - placed.height);
    return placed;
}

wxRect OdFirstPlacement(const wxRect& workArea)
{
    wxRect placed(0, 0, workArea.width * 2 / 3, workArea.height * 2 / 3);
    placed.x = workArea.x + (workArea.width - placed.width) / 2;
    placed.y = workArea.y + (workArea.height - placed.height) / 2;
    return placed;
}
