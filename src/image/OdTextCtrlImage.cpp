/*
 * Decodes a picture file once into memory and paints either a bitmap made from it or a text saying
 * why there is none. OpenFile replaces the decoded image and the notice, then has Fit build the
 * bitmap for the present client size. A size event runs Fit again without reading the file.
 * OnPaint only draws what those two left behind.
 */
#include "image/OdTextCtrlImage.h"

#include "base/OdMessages.h"
#include "image/OdImageFit.h"
#include "platform/OdFileRead.h"
#include "util/OdImageDecode.h"
#include "util/OdLimits.h"

#include <wx/dcbuffer.h>

#include <cerrno>

OdTextCtrlImage::OdTextCtrlImage(wxWindow* parent, std::function<bool()> fitToPane)
    : wxScrolledWindow(parent, wxID_ANY, wxPoint(2, 2), wxDefaultSize, wxBORDER_SIMPLE | wxHSCROLL | wxVSCROLL),
      fitToPane(std::move(fitToPane))
{
    // wxAutoBufferedPaintDC in OnPaint requires this style, which leaves the whole background to
    // the paint handler.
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
    noticeId = 0;
    notice.clear();
    OdFileBytes bytes;
    int failure = 0;
    // Stays in force when reading fails for a reason other than EFBIG, so such a file ends in the
    // default notice below.
    OdImageRefusal why = OdImageRefusal::Damaged;
    if (OdReadWholeFile(filePath, bytes, &failure, OdLimits::ImageFileBytes).Ok())
        loaded = OdDecodeImage(bytes.Data(), bytes.Size(), type, &why);
    else if (failure == EFBIG)
        why = OdImageRefusal::FileTooLarge;
    if (!loaded.IsOk()) {
        uint64_t width = 0, height = 0;
        switch (why) {
        case OdImageRefusal::TooManyPixels:
            // No decoded image exists here, so the dimensions for the message come from the header
            // bytes.
            OdImageHeaderSize(bytes.Data(), bytes.Size(), type, width, height);
            noticeId = 263;
            notice = wxString::Format(OdMsg(noticeId), static_cast<unsigned long>(width),
                                      static_cast<unsigned long>(height),
                                      static_cast<unsigned long>(OdLimits::ImagePixels / 1000000));
            break;
        case OdImageRefusal::FileTooLarge:
            noticeId = 264;
            notice = wxString::Format(OdMsg(noticeId), static_cast<unsigned long>(OdLimits::ImageFileBytes >> 20));
            break;
        default:
            noticeId = 262;
            notice = OdMsg(noticeId);
            break;
        }
    }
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
    // An empty callback counts as fitting off. With fitting on, a 400 by 300 picture in a 200 by
    // 200 pane gets the factor 0.5 and is shown at 200 by 150.
    const OdImageFit fit = OdFitImage(GetClientSize(), picture, fitToPane && fitToPane());
    if (fit.shown == picture)
        shown = wxBitmap(loaded);
    else
        shown = wxBitmap(loaded.Scale(fit.shown.x, fit.shown.y, wxIMAGE_QUALITY_NORMAL));
    Scroll(0, 0);
    const wxScrollbarVisibility bars = fit.scrollBars ? wxSHOW_SB_ALWAYS : wxSHOW_SB_NEVER;
    ShowScrollbars(bars, bars);
    // A rate of 1 makes a scroll unit one pixel, matching the virtual size below; 0 turns
    // scrolling off.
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
    // Shifts the origin by the scroll position, so the fixed coordinates below are picture
    // coordinates.
    DoPrepareDC(dc);
    if (shown.IsOk()) {
        dc.DrawBitmap(shown, 0, 0, false);
    } else if (!notice.empty()) {
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(notice, 10, 10);
    }
}
