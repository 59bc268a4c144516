#pragma once
#include "pages/OdInterFace_Edit.h"

class OdPanelRich;
class OdSettings;
class OdRtfEditCtrl;

// The rich-text editor behind the editor interface: opens and saves RTF notes with their formats,
// searches with the find dialog's text (wrapping with the status-line message), and answers file
// queries of find-in-files from the file's text without showing it.
class OdI_TextCtrlRich : public OdInterFace_Edit {
public:
    OdI_TextCtrlRich(wxWindow* parent, OdSettings* settings);

    OdPanelRich* GetPanel() const { return panel; }
    OdRtfEditCtrl* GetControl() const { return control; }

    OdRet Open(const wxString& path) override;
    OdRet SaveTo(const wxString& path) override;
    // A new text is never an RTF note: nothing is written, success.
    OdRet SaveNew(const wxString& folder, const wxString& extension, wxString& file) override;
    bool IsEditable() const override;
    // A note holding what the editor cannot keep is read-only, told on the status line.
    OdLoadNotice GetLoadNotice() const override;
    bool Accepts(const wxString& path) const override;
    bool HasChanges() const override;
    long GetCaretPos() const override;
    int GetScrollY() const override;
    wxString GetText() const override;
    void SetText(const wxString& text) override;
    // The whole RTF document, so that a kept or recovered note keeps its formats.
    wxString KeptForm() const override;
    // An RTF document as KeptForm gave it, or a plain text; marked modified.
    bool RestoreKeptForm(const wxString& form) override;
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
    void SetScrollY(int pos) override;
    void MarkSaved() override;
    void MarkModified() override;
    void Clear() override;
    void ApplySettings(bool reset) override;
    void InsertText(const wxString& text) override;
    bool OnFind(wxFindDialogEvent& event) override;
    void OnReplace(wxFindDialogEvent& event) override;
    bool GetFileLine(const wxString& path, int index, wxString& text) const override;
    void SetFocus() override;

    // Finds the dialog's text from the selection on, wrapping once; the match is selected.
    bool FindNext(const wxString& text, bool down, bool matchCase);

private:
    OdSettings* settings;
    OdPanelRich* panel;
    OdRtfEditCtrl* control;
};
