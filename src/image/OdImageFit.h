#pragma once
#include <wx/gdicmn.h>

// How a picture is shown in a pane of `client` size: at `shown` size (its own, or shrunk keeping its
// aspect ratio when fitting is on; never enlarged), with scroll bars over it or without.
struct OdImageFit {
    wxSize shown;
    bool scrollBars = false;
};

OdImageFit OdFitImage(const wxSize& client, const wxSize& picture, bool fitToPane);
