/*
 * Loads a BMP by name, testing that it exists first and muting wxWidgets' log while decoding.
 */
#include "base/OdBitmaps.h"

#include "base/OdPaths.h"

#include <wx/filefn.h>
#include <wx/log.h>

wxBitmap OdLoadFilesBitmap(const wxString& name)
{
    wxString path = OdFilesPath("Bmp/" + name);
    if (!wxFileExists(path))
        return wxBitmap();
    wxLogNull quiet;
    return wxBitmap(path, wxBITMAP_TYPE_BMP);
}
