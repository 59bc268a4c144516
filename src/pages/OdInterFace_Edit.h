#pragma once
#include "util/OdPtrArray.h"
#include "util/OdRet.h"

#include <wx/colour.h>
#include <wx/string.h>

class wxFindDialogEvent;
class wxWindow;

// What the page tells the user after a load that left the document read-only whatever its file's
// mode (bytes the editor could not show as they are, a file it could not read): message `id` of the
// table with its text completed, in a message box when `isError`, otherwise on the status line.
struct OdLoadNotice {
    int id = 0;   // 0: nothing to tell
    wxString text;
    bool isError = false;
};

// What the root page, the tree and the folder pane may ask of an editor. Every kind of editor wraps
// its window in an implementer; what an editor cannot do keeps the harmless default here, so any
// command can go to whichever editor is on show.
class OdInterFace_Edit {
public:
    explicit OdInterFace_Edit(wxWindow* window = nullptr) : window(window) {}
    virtual ~OdInterFace_Edit() = default;
    OdInterFace_Edit(const OdInterFace_Edit&) = delete;
    OdInterFace_Edit& operator=(const OdInterFace_Edit&) = delete;

    // Loads the file into the editor.
    virtual OdRet Open(const wxString& path);
    // Writes the document to the path.
    virtual OdRet SaveTo(const wxString& path);
    // Saves a new unnamed text in `folder` under a name the editor chooses, with `extension`;
    // `file` receives the path written.
    virtual OdRet SaveNew(const wxString& folder, const wxString& extension, wxString& file);
    virtual bool IsEditable() const;
    // Why the document last opened is held read-only by its load; nothing to tell by default.
    virtual OdLoadNotice GetLoadNotice() const;
    // The editor opens files of the path's kind.
    virtual bool Accepts(const wxString& path) const;
    // The document differs from what was loaded or saved.
    virtual bool HasChanges() const;
    virtual long GetCaretPos() const;
    virtual int GetScrollY() const;
    virtual int GetScrollX() const;
    virtual wxString GetText() const;
    virtual void SetText(const wxString& text);
    // The whole document as a text the page can keep while its edits are not on disk (the kept
    // texts, the recovery folder): the editor's text by default.
    virtual wxString KeptForm() const;
    // Puts back a form KeptForm gave, marked modified; false when the form cannot be read.
    virtual bool RestoreKeptForm(const wxString& form);
    virtual wxString GetSelectedText() const;
    virtual void Cut();
    virtual void Copy();
    virtual void Paste();
    virtual void Undo();
    virtual void Redo();
    // Puts the caret at the start of line `line` (from 0).
    virtual void JumpToLine(long line);
    // The file at `path` contains `keyword`.
    virtual bool FileContains(const wxString& path, const wxString& keyword) const;
    virtual void GetSelection(long& from, long& to) const;
    // -1, -1 selects everything.
    virtual void SetSelection(long from, long to);
    virtual void SetEditable(bool editable);
    virtual void SetCaretPos(long pos);
    virtual void SetScrollY(int pos);
    virtual void SetScrollX(int pos);
    // Character code for the next save of a new text (0 UTF-8, 1 Shift-JIS).
    virtual void SetCharCode(int code);
    virtual void ClearUndo();
    // The document now counts as saved.
    virtual void MarkSaved();
    // The document now counts as changed (a kept or recovered text put back).
    virtual void MarkModified();
    virtual void Clear();
    // Remembers the current text as the saved text.
    virtual void TakeSavedSnapshot();
    virtual void MakeRecolourDue();
    // Applies the editor settings (font, margins, tabs, colours, coloured strings); `reset` also
    // rebuilds a default character format where the editor has one.
    virtual void ApplySettings(bool reset) = 0;
    virtual void InsertText(const wxString& text);
    // The find or replace dialog has just opened.
    virtual void BeginFind();
    // A find, find-next or close event; true when the dialog closed.
    virtual bool OnFind(wxFindDialogEvent& event);
    virtual void OnReplace(wxFindDialogEvent& event);
    virtual void AddHighlight(const wxString& text, const wxColour& textColour, const wxColour& backColour);
    virtual void ClearHighlights();
    // GetFileLine with index 0.
    virtual bool GetFirstLine(const wxString& path, wxString& text) const;
    // The index-th non-empty line of the file (a title in file lists); false when there is none.
    virtual bool GetFileLine(const wxString& path, int index, wxString& text) const;
    virtual void Hide();
    virtual void Show();
    virtual bool IsShown() const;
    virtual void SetFocus();
    virtual void Refresh();

    wxWindow* GetWindow() const { return window; }

protected:
    wxWindow* window;   // child of the page's splitter; destroyed with it
};

// The editors of one root page, in the order they are asked which one opens a file. Does not own
// them. Its Clear empties every editor instead of the array.
class OdInterFace_EditArray : public OdTypedPtrArray<OdInterFace_Edit> {
public:
    void Clear() override;

    // The first editor that accepts the path, or nullptr.
    OdInterFace_Edit* FindEditorFor(const wxString& path) const;
    // The first accepting editor opens the path and is shown, every other one hidden. Failure when
    // no editor accepts it.
    OdRet OpenPath(const wxString& path);
    void SetEditableAll(bool editable);
    void ApplySettingsAll(bool reset);
    void AddHighlightAll(const wxString& text, const wxColour& textColour, const wxColour& backColour);
    void ClearHighlightsAll();
    // The first non-blank line (trimmed) that an accepting editor gives for the file; empty when
    // none. An editor may leave a text of its own while answering false ("Img", "Dir").
    wxString GetFileTitle(const wxString& path) const;
    // Asked of the first editor that accepts the path.
    bool FileContains(const wxString& path, const wxString& keyword) const;
};
