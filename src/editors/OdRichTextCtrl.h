#pragma once
#include "editors/wxMoreRichTextCtrlColor.h"
#include "platform/OdGtkTextView.h"
#include "settings/OdColorStrEntry.h"
#include "text/OdPatternColourer.h"
#include "text/OdRtcEditRecorder.h"
#include "text/OdRtcRepaintTracker.h"
#include "text/OdRtcUnderLine.h"
#include "text/OdTextSearch.h"

#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class OdGtkTextPaint;

// The clipboard's text (plain, whatever else it is offered with); false when it holds none.
bool OdReadClipboardText(wxString& text);

// The multi-line edit control every plain-text note is typed into: one font and two colours for the
// whole text, margins, line spacing and tab stops; coloured patterns and ranges painted over the
// lines on screen at idle time; a line under the caret's line and under the last line; its own undo
// history; and its own keyboard and mouse handling (selection keys with a remembered active end, TAB
// block indentation, paging, plain-text paste, whole-line selection in the left margin, dragging the
// selection).
//
// On GTK it sits on the GtkTextView of a wxTextCtrl; everything GTK-specific goes through
// OdGtkTextView. Never Freeze() it or a parent of it: the text view then swaps its buffer and jumps
// to the top when thawed.
class OdRichTextCtrl : public wxTextCtrl, private OdGtkTextViewListener {
public:
    // Commands of the control's key table.
    enum Command {
        CmdSwallow = 10000,
        CmdIndent = 0,
        CmdUnindent = 1,
        CmdSelectUp = 2,
        CmdSelectDown = 3,
        CmdSelectLeft = 4,
        CmdSelectRight = 5,
        CmdSelectLineEnd = 7,
        CmdSelectToStart = 8,
        CmdSelectToEnd = 9,
        CmdParagraphUp = 20,
        CmdParagraphDown = 21,
        CmdWordStartForward = 23,
        CmdPageUp = 24,
        CmdPageDown = 25,
        CmdNone = -1,
    };

    OdRichTextCtrl(wxWindow* parent, wxWindowID id, const wxColour& dragBackground, const wxColour& dragText,
                   const wxColour& underlineColour, long style = wxTE_MULTILINE,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~OdRichTextCtrl() override;

    // ---- Format
    // Stores the four values, applies them once, empties the history.
    void SetEditorFormat(double tabWidth, int margin, const wxFont& font, const wxString& lineSpacing);
    void SetTabWidth(double tabWidth, bool apply);
    void SetMargin(int margin, bool apply);
    void SetTextFont(const wxFont& font, bool apply);
    // "1", "1.5" or "2"; anything else is single spacing.
    void SetLineSpacing(const wxString& spacing, bool apply);
    void ApplyFormat();
    double GetTabWidth() const { return tabWidth; }
    int GetMargin() const { return margin; }
    const wxString& GetLineSpacing() const { return lineSpacing; }
    const wxTextAttr& GetEditorStyle() const { return defaultStyle; }
    // The font and colours of the whole text; the text itself is left alone.
    bool SetFont(const wxFont& font) override;
    bool SetForegroundColour(const wxColour& colour) override;
    bool SetBackgroundColour(const wxColour& colour) override;

    // ---- History
    void ClearHistory();
    void Undo() override;
    void Redo() override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    OdRtcEditRecorder& GetRecorder() { return *recorder; }

    // ---- Colouring
    // The lists own what is added; removing hands the entry back to the caller.
    void AddPatternHighlight(OdColorStrEntry* entry);
    void RemovePatternHighlight(OdColorStrEntry* entry);
    void ClearPatternHighlights();
    void AddRangeHighlight(OdColorStrEntry* entry);
    void RemoveRangeHighlight(OdColorStrEntry* entry);
    // Recolour and re-place the underlines at the next idle time.
    void MarkDirty() override;
    // A recolouring waiting for the last scroll or change runs at the next idle time.
    void MakeRecolourDue();
    void RecolourVisibleLines();
    // The next recolouring paints every displayed line, not only the ones changed since the last.
    void InvalidateColouring() { repaint.InvalidateAll(); }
    // Paints a range over whatever colouring it has; the next recolouring paints every line again.
    void PaintRange(long start, long end, const wxTextAttr& attr, bool bold, bool underline);
    bool NeedsRecolour() const { return needsRecolour; }
    // Colouring or underlines still wait for an idle time (or for scrolling to settle).
    bool HasIdleWorkPending() const { return needsRecolour || needsUnderlineUpdate || stampPending; }

    // ---- Underlines
    void SetUnderlineColour(const wxColour& colour);
    void SetShowUnderlines(bool show);
    bool GetShowUnderlines() const { return showUnderlines; }
    // Places (or hides) both underlines where they belong now.
    void UpdateUnderlines();
    const OdRtcUnderLine& GetCursorLineUnderline() const { return cursorLineUnderline; }
    const OdRtcUnderLine& GetLastLineUnderline() const { return lastLineUnderline; }

    // Start and end positions of the word at a column of a (logical) line.
    void WordExtent(long line, long column, long* start, long* end) const;

    // ---- Modified state: the text against the text last loaded or saved. Only the snapshot's length
    // and digest are kept, and the text is compared only after it changed.
    bool IsModified() const override;
    void TakeSavedSnapshot();

    // Scrolls |lines| displayed lines, one at a time; whether the view moved.
    bool ScrollLines(int lines) override;
    // The start of the displayed line at the top of the view, or the one a ScrollToTop still waits
    // to put there.
    long GetTopPosition() const;
    // Scrolls the displayed line holding pos to the top, once the control is on screen and laid out.
    void ScrollToTop(long pos);

    // ---- Editing, each recorded as one edit.
    void WriteText(const wxString& text) override;
    void Replace(long from, long to, const wxString& value) override;
    // Replaces each range (positions before any of them is replaced; in order, not overlapping) by
    // `value`, one edit each; empty ranges are left out. The view follows the caret once, after the
    // last.
    void ReplaceEach(const std::vector<OdReplaceString>& ranges, const wxString& value);
    void Cut() override;
    // The clipboard's plain text only.
    void Paste() override;
    // Like SetValue(""): the whole text goes, and the history with it.
    void Clear() override;
    // Reads only the range (the base reads the whole text first).
    wxString GetRange(long from, long to) const override;
    // ChangeValue for a loaded text, which it takes: the text is let go as soon as it is in UTF-8,
    // before the text view fills, so that a big note is not held twice over.
    void LoadValue(wxString&& value);
    // The same for a text already in UTF-8, let go piece by piece as the text view takes it in. Its
    // digest is taken from these bytes meanwhile.
    void LoadValue(std::string&& utf8);

    // ---- Keyboard
    // The key table's command for a key; a keypad key without an entry of its own takes its
    // main-block twin's (keypad Page Up is Page Up).
    static Command LookupCommand(int keyCode, int modifiers);
    void RunCommand(Command command);
    int GetActiveEnd() const { return activeEnd; }
    bool IsDragging() const { return dragging; }
    bool IsAutoScrolling() const { return autoScrollTimer.IsRunning(); }
    // Text-window coordinates of the last mouse motion over the control.
    wxPoint GetLastMotionPoint() const { return lastMotion; }
    OdGtkTextView& GetView() { return *view; }

    // Overridable behaviour; the event table routes to these.
    virtual void OnParagraphUp() {}
    virtual void OnParagraphDown() {}
    virtual void OnWordStartForward() {}
    virtual void OnSelectToStart();
    virtual void OnSelectToEnd();
    virtual void OnSizeChanged(wxSizeEvent& event);
    virtual void OnIdleTime(wxIdleEvent& event);
    virtual void OnMiddleDown(wxMouseEvent& event);
    virtual void OnMiddleUp(wxMouseEvent& event);
    virtual void OnLeftDown(wxMouseEvent& event);
    virtual void OnMotion(wxMouseEvent& event);
    virtual void OnLeftUp(wxMouseEvent& event);
    // Selects the word at the point (WordExtent).
    virtual void OnLeftDClick(wxMouseEvent& event);
    // After Enter has put its line break into the text (and it was recorded).
    virtual void OnTextEnter() {}

protected:
    // SetValue and ChangeValue: not recorded; the history no longer fits the text and is emptied.
    void DoSetValue(const wxString& value, int flags) override;
    // Colours painted on a displayed row under the pattern colours (columns of the row); none here.
    virtual std::vector<OdColourRange> ColourLinks(const OdGtkTextView::Row&) { return {}; }

private:
    // After the whole text was replaced: the history and the selection keys start again.
    void WholeTextReplaced();
    // The digest of the text as it is now, read from the text view only when not known since the
    // last change.
    const std::string& CurrentDigest() const;
    void OnKeyDown(wxKeyEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnStampTimer(wxTimerEvent& event);
    void OnAutoScrollTimer(wxTimerEvent& event);

    void TakeScrollStamp();
    void IndentSelection();
    void UnindentSelection();
    void SelectByRow(int dir);
    void PageMove(int dir);
    void ApplyKeySelection(int command);
    void SelectToPointer(const wxPoint& pt);
    bool IsLastLineOnScreen(int* top) const;
    int UnderlineOffset() const { return textHeight + 2; }
    void Paint(long start, long end, const wxTextAttr& attr, bool bold, bool underline);
    void ColoursChanged();
    void EndDrag(const wxPoint& pt, bool move);

    // OdGtkTextViewListener
    bool WantsBufferChanges() const override;
    void OnBufferInsert(long pos, const wxString& text) override;
    void OnBufferDelete(long from, long to, const wxString& removed) override;
    void OnBufferChanged() override;
    void OnTextRangeChanged(long from, long oldEnd, long newEnd) override;
    void OnUserActionBegin() override;
    void OnUserActionEnd() override;
    void OnKeyPressDone() override;
    void OnPreeditChanged(bool open) override;
    void OnScrolled() override;
    void OnCaretMoved() override;
    void CollectOverlayLines(std::vector<OdOverlayLine>& lines) override;

    std::unique_ptr<OdGtkTextView> view;
    std::unique_ptr<OdRtcEditRecorder> recorder;
    std::unique_ptr<OdGtkTextPaint> paint;

    // Mouse state: the last point seen in motion, and the selection anchor of the last press.
    wxPoint lastMotion;
    long anchor = 0;

    bool needsUnderlineUpdate = false;
    bool needsRecolour = true;
    bool stampPending = false;
    std::chrono::steady_clock::time_point scrollStamp;
    wxTimer stampTimer;
    wxTimer autoScrollTimer;

    wxTextAttr defaultStyle;
    double tabWidth = 8.0;
    int margin = 0;
    bool showUnderlines = true;
    wxString lineSpacing;
    int textHeight = 0;
    int pixelsBelow = 0;

    std::vector<std::unique_ptr<OdColorStrEntry>> patternHighlights;
    std::vector<std::unique_ptr<OdColorStrEntry>> rangeHighlights;
    OdPatternColourer colourer;
    OdRtcRepaintTracker repaint;

    OdRtcUnderLine cursorLineUnderline;
    OdRtcUnderLine lastLineUnderline;

    bool dragging = false;
    std::unique_ptr<wxMoreRichTextCtrlColor> dragColour;
    wxColour dragBackground;
    wxColour dragText;

    // The digest of the text as it is now, once known; empty after a change.
    mutable std::string currentDigest;
    // The text last loaded or saved, and whether the text now is the same (unknown after a change).
    struct SavedSnapshot {
        long length = 0;
        std::string digest;
    };
    enum class SnapshotMatch { Same, Different, Unknown };
    SavedSnapshot saved;
    mutable SnapshotMatch snapshotMatch = SnapshotMatch::Same;
    int activeEnd = 0;
    long pendingTop = -1;
    long firstVisible = -1;
    long lastVisible = -1;
    bool enterPending = false;
    bool destroying = false;

    wxDECLARE_EVENT_TABLE();
};
