#pragma once
#include "util/OdRet.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/scrolwin.h>

#include <functional>

// The image pane: shows a BMP or PNG file read-only on black, at its own size with scroll bars or
// shrunk to fit the pane. It never writes the file it shows.
class OdTextCtrlImage : public wxScrolledWindow {
public:
    // `fitToPane` is asked on every fit: the setting may change while the pane lives.
    OdTextCtrlImage(wxWindow* parent, std::function<bool()> fitToPane);

    // Loads the picture (its type from the path's extension); fails, the pane showing why in words,
    // when the file cannot be decoded or is beyond the limits (OdLimits) for pictures.
    OdRet OpenFile(const wxString& path);
    // Shows the loaded picture again for the pane's size and the fitting setting; a shrunk copy is
    // always made from the loaded picture, never from an earlier copy.
    void Fit();

    const wxString& GetPath() const { return path; }
    bool HasPicture() const { return loaded.IsOk(); }
    // The message (of the message table) that says why the file opened last shows no picture; 0
    // and empty while a picture is shown.
    int GetNoticeId() const { return noticeId; }
    const wxString& GetNotice() const { return notice; }
    const wxBitmap& GetShownBitmap() const { return shown; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    std::function<bool()> fitToPane;
    wxImage loaded;
    wxBitmap shown;
    wxString path;
    int noticeId = 0;
    wxString notice;
};
