#pragma once
#include "util/OdRtcTextBuffer.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class wxTextCtrl;
struct _GtkTextView;
struct _GtkTextBuffer;
struct _GtkAdjustment;

// A one-pixel line drawn over the text view, full width, at y in text-window coordinates.
struct OdOverlayLine {
    int y = 0;
    wxColour colour;
};

// What the text view reports to the edit control.
class OdGtkTextViewListener {
public:
    virtual ~OdGtkTextViewListener() = default;
    // Changes of the text, in order (see OdRtcBufferObserver); asked first whether they are wanted.
    virtual bool WantsBufferChanges() const = 0;
    virtual void OnBufferInsert(long pos, const wxString& text) = 0;
    virtual void OnBufferDelete(long from, long to, const wxString& removed) = 0;
    virtual void OnBufferChanged() = 0;
    // Every change, wanted or not: from..oldEnd becomes from..newEnd (positions before the change).
    virtual void OnTextRangeChanged(long from, long oldEnd, long newEnd) = 0;
    // The text view groups the pieces of one user action (typing over a selection, a paste, a drop).
    virtual void OnUserActionBegin() = 0;
    virtual void OnUserActionEnd() = 0;
    // The text view finished handling a key press.
    virtual void OnKeyPressDone() = 0;
    virtual void OnPreeditChanged(bool open) = 0;
    virtual void OnScrolled() = 0;
    virtual void OnCaretMoved() = 0;
    // Lines to draw over the text after the text view has drawn.
    virtual void CollectOverlayLines(std::vector<OdOverlayLine>& lines) = 0;
};

// The GTK side of the edit control: the GtkTextView under a multi-line wxTextCtrl. Every GTK call
// of the edit control is made here. Positions count characters; points are in the coordinates of
// the text window (the ones of wx mouse events and HitTest).
class OdGtkTextView : public OdRtcTextBuffer {
public:
    OdGtkTextView(wxTextCtrl* ctrl, OdGtkTextViewListener* listener);
    ~OdGtkTextView() override;
    OdGtkTextView(const OdGtkTextView&) = delete;
    OdGtkTextView& operator=(const OdGtkTextView&) = delete;

    // Stops all notifications; called before the control goes away.
    void Disconnect();

    // OdRtcTextBuffer; none of these scrolls.
    long GetLastPosition() const override;
    wxString GetRange(long from, long to) const override;
    void GetSelection(long* from, long* to) const override;
    long GetInsertionPoint() const override;
    void SetInsertionPoint(long pos) override;
    void SetSelection(long from, long to) override;
    void Replace(long from, long to, const wxString& text) override;
    long GetLineStart(long pos) const override;
    long GetLineEnd(long pos) const override;
    // Replaces the whole text (UTF-8) at once, without a CR (the view would change it).
    void SetText(const char* utf8, size_t bytes);
    // The same in pieces that end at line breaks, telling after each how many bytes the view holds,
    // so that the caller can let them go while the rest goes in.
    void SetText(const char* utf8, size_t bytes, const std::function<void(size_t taken)>& progress);
    // A digest of the whole text (SHA-256 of its UTF-8), read in pieces: no copy of the text is made.
    std::string TextDigest() const;
    // The same digest of a text in UTF-8 outside the view; safe on any thread. `progress` (optional)
    // follows how many bytes were read.
    static std::string DigestOf(const char* utf8, size_t bytes, std::atomic<size_t>* progress = nullptr);

    // Selects anchor..caret with the caret (the moving end) at `caret`.
    void SelectWithCaret(long anchor, long caret);
    void ScrollCaretIntoView();

    // Format.
    void SetMargins(int left, int right);
    void SetPixelsBelowLines(int pixels);
    // Room below the last line.
    void SetBottomMargin(int pixels);
    // Height of one displayed line of text and the spacing below a line: a line no taller than one
    // row (and a half, for taller glyphs) is taken as unwrapped without laying it out.
    void SetRowHeight(int textHeight, int below) { rowHeightLimit = textHeight + below + textHeight / 2; }
    // Tab stops every `pixels` across the whole text; 0 or less restores the default stops.
    void SetTabInterval(int pixels);
    // Pixels per point of the screen the view is on.
    double PixelsPerPoint() const;

    // Vertical scrolling, in pixels of the text.
    int GetScrollY() const;
    void SetScrollY(int y);
    int GetPageHeight() const;
    int GetMaxScrollY() const;
    // One displayed line up (dir < 0) or down; false when the view could not move.
    bool ScrollOneRow(int dir);
    // Start of the displayed line at the top of the view.
    long GetTopPosition() const;
    // Puts the displayed line holding pos at the top of the view; the text view does it once the
    // lines there are laid out (pixel offsets of lines not yet laid out are only estimates).
    void ScrollToTop(long pos);
    // Makes a change and, when it says it changed something, puts the text that was at the top of
    // the view back there. The text view measures new lines only after drawing, and draws unmeasured
    // lines as if they had no height (all of them, after a whole note came in at once); a scroll it
    // has to put off makes it measure the lines on screen first.
    void KeepTopLine(const std::function<bool()>& change);

    // Displayed (wrapped) lines. A row is start..next (next = start of the following row, or the
    // last position); its text ends before a line break that ends it.
    struct Row {
        long start = 0;
        long textEnd = 0;
        long next = 0;
    };
    Row RowAt(long pos) const;
    // The rows that intersect the visible area, top to bottom.
    std::vector<Row> VisibleRows() const;
    // The position one displayed line above (dir < 0) or below the caret's row at pixel column x;
    // the first or the last position when there is no such row.
    long PositionOnNextRow(long pos, int dir, int x) const;

    // Point <-> position, in text-window coordinates.
    long PositionAtPoint(const wxPoint& pt) const;    // the character under the point
    // Start of the logical line at a height, found without laying anything out.
    long LineStartAtY(int y) const;
    long NearestPositionAtPoint(const wxPoint& pt) const;  // the nearest character boundary
    // Top-left and height of the character cell at pos; false when pos is out of the text.
    bool CellAt(long pos, wxRect* rect) const;
    wxSize GetTextWindowSize() const;
    // Where the mouse pointer is now, in text-window coordinates.
    wxPoint PointerPosition() const;
    // A text-window point on the screen.
    wxPoint ToScreen(const wxPoint& pt) const;

    bool IsPreeditOpen() const { return preeditOpen; }
    void QueueRedraw();

    // Signal trampolines (GTK C callbacks).
    void HandleInsert(void* iter, const char* text, int len);
    void HandleDelete(void* start, void* end);
    void HandleChanged();
    void HandleUserAction(bool begin);
    void HandleEventAfter(int eventType);
    void HandlePreedit(const char* preedit);
    void HandleScrolled();
    void HandleMarkSet(void* mark);
    void HandleDraw(void* cairo);

private:
    void IterAt(long pos, void* iter) const;
    // Top of the character cell at pos, in text coordinates.
    int RowTop(long pos) const;
    bool IsLastRow(const Row& row) const;

    _GtkTextView* view;
    _GtkTextBuffer* buffer;
    _GtkAdjustment* vadjust;
    OdGtkTextViewListener* listener;
    bool preeditOpen = false;
    bool connected = false;
    int rowHeightLimit = 0;
};
