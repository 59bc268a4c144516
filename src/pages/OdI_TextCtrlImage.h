#pragma once
#include "pages/OdInterFace_Edit.h"

class OdSettings;
class OdTextCtrlImage;

// The image pane behind the editor interface: opens BMP and PNG files read-only; every editing
// command does nothing, and saving succeeds without writing (a picture is never changed here).
class OdI_TextCtrlImage : public OdInterFace_Edit {
public:
    OdI_TextCtrlImage(wxWindow* parent, OdSettings* settings);

    OdTextCtrlImage* GetControl() const { return control; }

    // Fails when the file cannot be decoded as a picture.
    OdRet Open(const wxString& path) override;
    bool Accepts(const wxString& path) const override;
    // Why the picture last opened is not shown, on the status line.
    OdLoadNotice GetLoadNotice() const override;
    // Fits the picture again for the current fitting setting.
    void ApplySettings(bool reset) override;
    // Answers false with the text "Img".
    bool GetFileLine(const wxString& path, int index, wxString& text) const override;

private:
    OdSettings* settings;
    OdTextCtrlImage* control;
};
