#include "image/OdImageFit.h"

#include <algorithm>

OdImageFit OdFitImage(const wxSize& client, const wxSize& picture, bool fitToPane)
{
    OdImageFit fit;
    fit.shown = picture;
    if (picture.x <= 0 || picture.y <= 0)
        return fit;
    if (!fitToPane) {
        // A picture exactly as wide (or tall) as the pane already gets its scroll bars.
        fit.scrollBars = picture.x >= client.x || picture.y >= client.y;
        return fit;
    }
    const double fx = static_cast<double>(client.x) / picture.x;
    const double fy = static_cast<double>(client.y) / picture.y;
    if (fx > 1 && fy > 1)
        return fit;   // never enlarged
    const double scale = std::max(0.0, std::min(fx, fy));
    fit.shown = wxSize(std::max(1, static_cast<int>(picture.x * scale)), std::max(1, static_cast<int>(picture.y * scale)));
    return fit;
}
