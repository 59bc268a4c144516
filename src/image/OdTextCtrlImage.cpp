#include "image/OdTextCtrlImage.h"

#include "image/OdImageFit.h"
#include "platform/OdFileRead.h"
#include "util/OdImageDecode.h"

#include <wx/dcbuffer.h>

OdTextCtrlImage::OdTextCtrlImage(wxWindow* parent, std::function<bool()> fitToPane)
    : wxScrolledWindow(parent, wxID_ANY, wxPoint(2, 2), wxDefaultSize, wxBORDER_SIMPLE | wxHSCROLL | wxVSCROLL),
      fitToPane(std::move(fitToPane))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxBLACK);
    Bind(wxEVT_PAINT, &OdTextCtrlImage::OnPaint, this);
    Bind(wxEVT_SIZE, &OdTextCtrlImage::OnSize, this);
}

OdRet OdTextCtrlImage::OpenFile(const wxString& filePath)
{
    path = filePath;
    loaded = wxImage();
    shown = wxBitmap();
    const wxBitmapType type = filePath.Lower().EndsWith(".png") ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_BMP;
    OdFileBytes bytes;
    if (OdReadWholeFile(filePath, bytes).Ok())
        loaded = OdDecodeImage(bytes.Data(), bytes.Size(), type);
    Fit();
    Refresh();
    return loaded.IsOk() ? OdRet::Success() : OdRet::Failure();
}

void OdTextCtrlImage::Fit()
{
    if (!loaded.IsOk()) {
        shown = wxBitmap();
        ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
        SetScrollRate(0, 0);
        SetVirtualSize(0, 0);
        return;
    }
    const wxSize picture(loaded.GetWidth(), loaded.GetHeight());
    const OdImageFit fit = OdFitImage(GetClientSize(), picture, fitToPane && fitToPane());
    if (fit.shown == picture)
        shown = wxBitmap(loaded);
    else
        shown = wxBitmap(loaded.Scale(fit.shown.x, fit.shown.y, wxIMAGE_QUALITY_NORMAL));
    Scroll(0, 0);
    const wxScrollbarVisibility bars = fit.scrollBars ? wxSHOW_SB_ALWAYS : wxSHOW_SB_NEVER;
    ShowScrollbars(bars, bars);
    SetScrollRate(fit.scrollBars ? 1 : 0, fit.scrollBars ? 1 : 0);
    SetVirtualSize(fit.scrollBars ? fit.shown : wxSize(0, 0));
}

void OdTextCtrlImage::OnSize(wxSizeEvent& event)
{
    Fit();
    Refresh();
    event.Skip();
}

void OdTextCtrlImage::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    DoPrepareDC(dc);
    if (shown.IsOk())
        dc.DrawBitmap(shown, 0, 0, false);
}
