/*
 * Copies a bitmap out between the clipboard's Open and Close; resetting the result first makes
 * each failure read as invalid.
 */
#include "platform/OdClipboardBitmap.h"

#include <wx/clipbrd.h>

bool GetClipboardBitmap(wxBitmap& bitmap)
{
    bitmap = wxBitmap();
    if (!wxTheClipboard->Open())
        return false;
    if (wxTheClipboard->IsSupported(wxDF_BITMAP)) {
        wxBitmapDataObject data;
        if (wxTheClipboard->GetData(data))
            bitmap = data.GetBitmap();
    }
    wxTheClipboard->Close();
    return bitmap.IsOk();
}
