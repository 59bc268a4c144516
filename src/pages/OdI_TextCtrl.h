#pragma once
#include "pages/OdInterFace_Edit.h"

class OdSettings;
class OdTextCtrl;

// The plain-text editor behind the editor interface: loads with character-code detection, saves in
// the code, line ends and byte-order mark it loaded, holds read-only what it could not load
// losslessly, and tells changes by comparing with the text last loaded or saved.
class OdI_TextCtrl : public OdInterFace_Edit {
public:
    OdI_TextCtrl(wxWindow* parent, OdSettings* settings);

    OdTextCtrl* GetControl() const { return control; }

    OdRet Open(const wxString& path) override;
    OdRet SaveTo(const wxString& path) override;
    // The name is the first shown line that keeps characters once those a file name may not hold are
    // removed; message 118 when there is none, 119 when the file exists.
    OdRet SaveNew(const wxString& folder, const wxString& extension, wxString& file) override;
    bool IsEditable() const override;
    // Messages 200 to 202 for the status line; 203, a file that could not be read, as an error.
    OdLoadNotice GetLoadNotice() const override;
    bool Accepts(const wxString& path) const override;
    bool HasChanges() const override;
    long GetCaretPos() const override;
    // The scroll position is the first character on screen: pixel offsets of a text laid out anew
    // are estimates until the lines above are measured, and before layout there is no scroll bar.
    int GetScrollY() const override;
    void SetScrollY(int pos) override;
    wxString GetText() const override;
    void SetText(const wxString& text) override;
    wxString GetSelectedText() const override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Undo() override;
    void Redo() override;
    void JumpToLine(long line) override;
    bool FileContains(const wxString& path, const wxString& keyword) const override;
    void GetSelection(long& from, long& to) const override;
    void SetSelection(long from, long to) override;
    void SetEditable(bool editable) override;
    void SetCaretPos(long pos) override;
    void SetCharCode(int code) override;
    void ClearUndo() override;
    void MarkSaved() override;
    void MarkModified() override;
    void Clear() override;
    void TakeSavedSnapshot() override;
    void MakeRecolourDue() override;
    void ApplySettings(bool reset) override;
    void AddHighlight(const wxString& text, const wxColour& textColour, const wxColour& backColour) override;
    void ClearHighlights() override;
    void InsertText(const wxString& text) override;
    bool GetFileLine(const wxString& path, int index, wxString& text) const override;
    void Refresh() override;

private:
    OdSettings* settings;
    OdTextCtrl* control;
};
