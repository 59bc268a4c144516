/*
 * Adapts a picture control to the editor interface: the path's file kind decides what it accepts,
 * the control loads and fits the picture, and whatever is not overridden keeps the base class's
 * default.
 */
#include "pages/OdI_TextCtrlImage.h"

#include "files/OdFileKind.h"
#include "image/OdTextCtrlImage.h"
#include "settings/OdSettings.h"

// The function reads the setting anew at each call, so `settings` must outlive the control.
OdI_TextCtrlImage::OdI_TextCtrlImage(wxWindow* parent, OdSettings* settings)
    : settings(settings), control(new OdTextCtrlImage(parent, [settings] { return settings->check_image_resize; }))
{
    window = control;
    control->Hide();
}

OdRet OdI_TextCtrlImage::Open(const wxString& path) { return control->OpenFile(path); }

OdLoadNotice OdI_TextCtrlImage::GetLoadNotice() const
{
    OdLoadNotice notice;
    notice.id = control->GetNoticeId();
    notice.text = control->GetNotice();
    return notice;
}

bool OdI_TextCtrlImage::Accepts(const wxString& path) const
{
    const FileKind kind = GetFileKind(path, settings->check_extodz_enable);
    return kind == KindBmp || kind == KindPng;
}

void OdI_TextCtrlImage::ApplySettings(bool)
{
    control->Fit();
    control->Refresh();
}

bool OdI_TextCtrlImage::GetFileLine(const wxString&, int, wxString& text) const
{
    // The text is set despite the false answer because GetFileTitle keeps it as the title.
    text = "Img";
    return false;
}
