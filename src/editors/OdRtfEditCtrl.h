#pragma once
#include "editors/OdFocusFollow.h"
#include "platform/OdGtkTextFormat.h"
#include "platform/OdGtkTextView.h"
#include "text/OdRichEdit.h"
#include "text/OdRtcUnderLine.h"
#include "text/OdRtf.h"
#include "text/OdTextSearch.h"
#include "util/OdRet.h"

#include <wx/textctrl.h>

#include <memory>

class OdSettings;
class wxMenu;

// The rich-text editor's control: an RTF document shown with its fonts, sizes, effects and colours.
// Typed and pasted text takes the format of the character before it (pasting brings characters only,
// never another program's formatting); bold, italic and underline toggle over the selection, the
// colour commands set or, when the selection already has exactly that colour, remove a colour. Its
// own history undoes and redoes text and formatting together (the GTK text view has no undo).
class OdRtfEditCtrl : public wxTextCtrl, private OdGtkTextViewListener {
public:
    OdRtfEditCtrl(wxWindow* parent, OdSettings* settings);
    ~OdRtfEditCtrl() override;

    // Reads an RTF file (a file that is not RTF shows as its text); error 1 when it cannot be read.
    // A document holding what the editor cannot keep (pictures, tables, ...) is held read-only,
    // whatever SetEditable asks, until the user agrees to lose it: its first editing key asks.
    OdRet LoadFile(const wxString& path);
    // Writes the document as RTF through a safe replacement; error 1 when nothing was written.
    // Refused for a held document.
    OdRet SaveFile(const wxString& path);
    // Editable as asked, as far as the loaded document allows.
    void SetEditable(bool editable) override;
    // The OdRtfUnkept kinds the document last loaded holds.
    unsigned GetUnkept() const { return unkept; }
    bool IsHeldByLoad() const { return readError != 0 || (unkept != 0 && !lossAccepted); }
    // The message id of why the document is held (0: it is not).
    int GetLoadNoticeId() const;
    // Why the document is held, for the status line; empty when it is not.
    wxString GetLoadNoticeText() const;

    // The document (from..to, to < 0 for the end) as runs; text without a format of its own is in
    // the editor font.
    OdRtfRuns GetRuns(long from = 0, long to = -1) const;
    // Replaces the whole document; nothing to undo afterwards when `resetHistory`.
    void SetRuns(const OdRtfRuns& runs, bool resetHistory);
    // Replaces the document as an edit the history can undo.
    void SetDocument(const OdRtfRuns& runs);
    void SetPlainText(const wxString& text);

    // The format commands, over the selection; nothing happens without one.
    void ToggleEffect(OdRichEffect effect);
    // Text colour (or background): the chosen one, or automatic when it is already all of it.
    // Afterwards the caret stands where the selection started.
    void ApplyColour(const wxColour& colour, bool background);

    // Editing commands, recorded in the history.
    void WriteText(const wxString& text) override;
    void Replace(long from, long to, const wxString& value) override;
    // Replaces each range (in order, not overlapping, positions before any replacement) as one step
    // of the history.
    void ReplaceEach(const std::vector<OdReplaceString>& ranges, const wxString& value);
    // The clipboard's characters only, in the format at the caret.
    void Paste() override;
    void Undo() override;
    void Redo() override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    // The document now counts as saved (or, with MarkDirty, as changed).
    bool IsModified() const override { return modified; }
    void DiscardEdits() override { modified = false; }
    void MarkDirty() override { modified = true; }

    // Editor settings: underline colour, margins, background, the default font, line spacing and
    // tab stops; `reformat` also gives every character the editor font (colours are kept).
    void ApplySettings(bool reformat);

    // Tab and Shift+Tab: block indentation, or a TAB character.
    void Indent();
    void Unindent();
    void ParagraphUp();
    void ParagraphDown();
    // Writes each path and a line feed at the text position under `at` (client coordinates).
    void DropFiles(const wxArrayString& paths, const wxPoint& at);

    wxMenu* GetContextMenu();
    OdGtkTextView& GetView() { return *view; }
    const OdRtcUnderLine& GetCursorLineUnderline() const { return cursorLine; }
    const OdRtcUnderLine& GetLastLineUnderline() const { return lastLine; }
    // Places the underlines for the current caret and scroll position.
    void UpdateUnderlines();

private:
    // OdGtkTextViewListener
    bool WantsBufferChanges() const override { return true; }
    void OnBufferInsert(long pos, const wxString& text) override;
    void OnBufferDelete(long, long, const wxString&) override {}
    void OnBufferChanged() override;
    void OnTextRangeChanged(long, long, long) override {}
    void OnUserActionBegin() override {}
    void OnUserActionEnd() override {}
    void OnKeyPressDone() override {}
    void OnPreeditChanged(bool) override {}
    void OnScrolled() override { view->QueueRedraw(); }
    void OnCaretMoved() override { view->QueueRedraw(); }
    void CollectOverlayLines(std::vector<OdOverlayLine>& lines) override;

    OdRtfFormat ToRtf(const OdGtkCharFormat& format) const;
    OdGtkCharFormat ToGtk(const OdRtfFormat& format) const;
    OdRichState CurrentState() const;
    // Records the document in the history when it changed since the last record.
    void RecordHistory();
    void Restore(const OdRichState& state);
    // Tells wxEVT_TEXT listeners that formats changed.
    void NotifyFormatChange();
    void ReplaceKeepingFormat(long from, long to, const wxString& value);
    void OnKeyDown(wxKeyEvent& event);
    // The first editing key on a held document asks whether to edit anyway; later ones say why not.
    void OnKeyWhileHeld();
    void ApplyEditable();
    void OnIdle(wxIdleEvent& event);
    void OnMotion(wxMouseEvent& event);
    // Selects the word at the point (OdWordExtent).
    void OnLeftDClick(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMenuCommand(wxCommandEvent& event);

    OdSettings* settings;
    std::unique_ptr<OdGtkTextView> view;
    std::unique_ptr<OdGtkTextFormat> formats;
    OdRichHistory history;
    OdRtcUnderLine cursorLine;
    OdRtcUnderLine lastLine;
    bool modified = false;
    // What the last load found that a save would drop, and whether the user agreed to that.
    unsigned unkept = 0;
    bool lossAccepted = false;
    // The system's error number when the last load could not read the file: it is shown empty and
    // never written, or the earlier document would be saved under this file's name.
    int readError = 0;
    bool lossQuestionAsked = false;
    // What SetEditable last asked (the file's mode).
    bool editableAsked = true;
    // While the document is replaced as a whole: no format inheritance, no history.
    bool restoring = false;
    bool historyDue = false;
    long insertAt = -1;
    long insertLength = 0;
    OdFocusFollow focusFollow;
    std::unique_ptr<wxMenu> contextMenu;
};
