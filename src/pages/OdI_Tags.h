#pragma once
#include "canvas/OdTagTextEditor.h"
#include "pages/OdInterFace_Edit.h"

class OdI_TextCtrl;
class OdPanelTags;
class OdSettings;
class OdTags;

// The diagram editor behind the editor interface: tag files open in the canvas, are saved through the
// page's save road, and the editing commands act on the items (or on the text box being edited in
// place, through a plain-text editor of its own).
class OdI_Tags : public OdInterFace_Edit, private OdTagTextEditor {
public:
    // canvasIndex names the scratch folder: the root page's index.
    OdI_Tags(wxWindow* parent, OdSettings* settings, int canvasIndex);
    ~OdI_Tags() override;

    OdPanelTags* GetPanel() const { return panel; }
    OdTags* GetCanvas() const { return canvas; }
    OdI_TextCtrl* GetTextEditor() const { return textEditor; }

    OdRet Open(const wxString& path) override;
    OdRet SaveTo(const wxString& path) override;
    OdRet SaveNew(const wxString& folder, const wxString& extension, wxString& file) override;
    // False after a failed open: the canvas then shows nothing of the file, and saving it would
    // replace the file with that nothing.
    bool IsEditable() const override;
    // A refused file says why (what the archive holds past which limit, or what is wrong with it).
    OdLoadNotice GetLoadNotice() const override;
    // A read-only diagram (a read-only file, a preview) takes no edits by mouse, key or command.
    void SetEditable(bool editable) override;
    // Tag files only: the page asks its editors in turn, and every other file has its own.
    bool Accepts(const wxString& path) const override;
    bool HasChanges() const override;
    long GetCaretPos() const override { return 0; }
    int GetScrollY() const override;
    int GetScrollX() const override;
    wxString GetText() const override { return wxString(); }
    // The tag file's bytes in base64 after a mark of their own.
    wxString KeptForm() const override;
    bool RestoreKeptForm(const wxString& form) override;
    wxString GetSelectedText() const override { return wxString(); }
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Undo() override;
    void Redo() override;
    void JumpToLine(long line) override;
    bool FileContains(const wxString&, const wxString&) const override { return false; }
    void SetScrollY(int pos) override;
    void SetScrollX(int pos) override;
    void MarkSaved() override;
    void MarkModified() override;
    void ApplySettings(bool reset) override;
    void InsertText(const wxString&) override {}
    void BeginFind() override;
    bool OnFind(wxFindDialogEvent& event) override;
    void OnReplace(wxFindDialogEvent& event) override;
    bool GetFileLine(const wxString&, int, wxString&) const override { return false; }
    void Hide() override;
    void Show() override;

private:
    void BeginEditing(const wxString& text, const wxRect& where) override;
    wxString GetEditedText() const override;
    void EndEditing() override;

    OdSettings* settings;
    OdPanelTags* panel;
    OdTags* canvas;
    OdI_TextCtrl* textEditor;
    bool openSucceeded = true;
    wxString refusal;   // the message of the last open's refusal; empty after a good open
};
