/*
 * Runs a multi-line text editor with its own undo history, colouring, underlines, key selection
 * and text dragging on top of the GTK text view. Input handlers announce a coming change to the
 * recorder, then change the text or let the view do it; the view reports back through the
 * notification methods, which feed the recorder and the repaint tracking. Colouring is only
 * flagged at that moment and done later in OnIdleTime. Guards on the recorder mark loading and
 * painting, so that neither is handled as an edit by the user.
 */
#include "editors/OdRichTextCtrl.h"

#include "platform/OdGtkTextPaint.h"
#include "platform/OdLargeBuffer.h"
#include "text/OdBlockIndent.h"
#include "text/OdSelectionKeys.h"
#include "text/OdWordExtent.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>

namespace {

constexpr int StampTimerId = 1;
constexpr int AutoScrollTimerId = 2;
// The quiet time TakeScrollStamp asks for before the visible rows are coloured again. A new stamp
// starts the wait over, so steady scrolling is not held up by colouring.
constexpr auto RecolourDelay = std::chrono::milliseconds(250);
// Height in pixels of the bands along the top and bottom edges where selecting with the mouse
// starts to scroll.
constexpr int AutoScrollZone = 20;
// A loaded text this big has its digest taken beside the text view's fill, on a thread of its own.
constexpr size_t DigestAsideBytes = size_t(1) << 20;

// The first entry that matches wins. CmdSwallow eats its key: RunCommand does nothing for it and
// OnKeyDown returns without Skip, so the text view does not act on it.
struct KeyEntry {
    int modifiers;
    int keyCode;
    OdRichTextCtrl::Command command;
};

// The control's own key table, matched on exactly these modifiers.
const KeyEntry keyTable[] = {
    {wxMOD_NONE, WXK_INSERT, OdRichTextCtrl::CmdSwallow},
    {wxMOD_CONTROL, WXK_INSERT, OdRichTextCtrl::CmdSwallow},
    {wxMOD_SHIFT, WXK_INSERT, OdRichTextCtrl::CmdSwallow},
    {wxMOD_CONTROL, WXK_DELETE, OdRichTextCtrl::CmdSwallow},
    {wxMOD_CONTROL | wxMOD_SHIFT, 'Z', OdRichTextCtrl::CmdSwallow},
    {wxMOD_NONE, WXK_TAB, OdRichTextCtrl::CmdIndent},
    {wxMOD_SHIFT, WXK_TAB, OdRichTextCtrl::CmdUnindent},
    {wxMOD_SHIFT, WXK_UP, OdRichTextCtrl::CmdSelectUp},
    {wxMOD_CONTROL | wxMOD_SHIFT, WXK_UP, OdRichTextCtrl::CmdSelectUp},
    {wxMOD_SHIFT, WXK_DOWN, OdRichTextCtrl::CmdSelectDown},
    {wxMOD_CONTROL | wxMOD_SHIFT, WXK_DOWN, OdRichTextCtrl::CmdSelectDown},
    {wxMOD_SHIFT, WXK_LEFT, OdRichTextCtrl::CmdSelectLeft},
    {wxMOD_CONTROL | wxMOD_SHIFT, WXK_LEFT, OdRichTextCtrl::CmdSelectLeft},
    {wxMOD_SHIFT, WXK_RIGHT, OdRichTextCtrl::CmdSelectRight},
    {wxMOD_CONTROL | wxMOD_SHIFT, WXK_RIGHT, OdRichTextCtrl::CmdSelectRight},
    {wxMOD_SHIFT, WXK_NUMPAD_END, OdRichTextCtrl::CmdSelectLineEnd},
    {wxMOD_CONTROL | wxMOD_SHIFT, WXK_HOME, OdRichTextCtrl::CmdSelectToStart},
    {wxMOD_CONTROL | wxMOD_SHIFT, WXK_NUMPAD_HOME, OdRichTextCtrl::CmdSelectToStart},
    {wxMOD_CONTROL | wxMOD_SHIFT, WXK_END, OdRichTextCtrl::CmdSelectToEnd},
    {wxMOD_CONTROL | wxMOD_SHIFT, WXK_NUMPAD_END, OdRichTextCtrl::CmdSelectToEnd},
    {wxMOD_CONTROL, WXK_UP, OdRichTextCtrl::CmdParagraphUp},
    {wxMOD_CONTROL, WXK_DOWN, OdRichTextCtrl::CmdParagraphDown},
    {wxMOD_CONTROL, WXK_RIGHT, OdRichTextCtrl::CmdWordStartForward},
    {wxMOD_NONE, WXK_PAGEUP, OdRichTextCtrl::CmdPageUp},
    {wxMOD_NONE, WXK_PAGEDOWN, OdRichTextCtrl::CmdPageDown},
};

// The main key block's key for a key of the numeric keypad (with NumLock off the keypad gives these;
// with NumLock on it gives digits, which have no twin); any other key is its own twin.
int MainBlockTwin(int keyCode)
{
    switch (keyCode) {
    case WXK_NUMPAD_INSERT: return WXK_INSERT;
    case WXK_NUMPAD_DELETE: return WXK_DELETE;
    case WXK_NUMPAD_HOME: return WXK_HOME;
    case WXK_NUMPAD_END: return WXK_END;
    case WXK_NUMPAD_PAGEUP: return WXK_PAGEUP;
    case WXK_NUMPAD_PAGEDOWN: return WXK_PAGEDOWN;
    case WXK_NUMPAD_LEFT: return WXK_LEFT;
    case WXK_NUMPAD_RIGHT: return WXK_RIGHT;
    case WXK_NUMPAD_UP: return WXK_UP;
    case WXK_NUMPAD_DOWN: return WXK_DOWN;
    case WXK_NUMPAD_ENTER: return WXK_RETURN;
    case WXK_NUMPAD_TAB: return WXK_TAB;
    case WXK_NUMPAD_SPACE: return WXK_SPACE;
    default: return keyCode;
    }
}

// Drops Meta, so that holding it does not spoil the exact comparisons with the key table and in
// OnKeyDown.
int Modifiers(const wxKeyEvent& event)
{
    return event.GetModifiers() & (wxMOD_CONTROL | wxMOD_SHIFT | wxMOD_ALT);
}

// Keys that produce or delete text: their change is announced before the text view makes it.
bool IsTextKey(const wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    switch (key) {
    case WXK_BACK: case WXK_TAB: case WXK_RETURN: case WXK_NUMPAD_ENTER: case WXK_SPACE:
    case WXK_DELETE: case WXK_NUMPAD_DELETE: case WXK_NUMPAD_SPACE: case WXK_NUMPAD_MULTIPLY:
    case WXK_NUMPAD_ADD: case WXK_NUMPAD_SEPARATOR: case WXK_NUMPAD_SUBTRACT: case WXK_NUMPAD_DECIMAL:
    case WXK_NUMPAD_DIVIDE: case WXK_NUMPAD_EQUAL:
        return true;
    default:
        break;
    }
    if (key >= WXK_NUMPAD0 && key <= WXK_NUMPAD9)
        return true;
    if (key > ' ' && key < 127 && !((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')))
        return true;  // punctuation
    // Punctuation has been answered above, with or without Ctrl. From here on Ctrl turns a letter
    // or digit into a command, so Ctrl+B is no text key.
    if (event.ControlDown())
        return false;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return true;
    // Characters beyond ASCII are told by the character, not the key code: one with the code 233
    // counts as text.
    return event.GetUnicodeKey() != WXK_NONE && event.GetUnicodeKey() >= 128;
}

// Expects a code already mapped by MainBlockTwin, which is how the keypad's arrows and End count
// too.
bool IsNavigationKey(int key)
{
    switch (key) {
    case WXK_END: case WXK_LEFT: case WXK_UP: case WXK_RIGHT: case WXK_DOWN:
        return true;
    default:
        return false;
    }
}

long StyleFor(long style)
{
    // Automatic link detection breaks pasting over a selection on GTK; links are found by
    // double-click handling instead.
    style &= ~wxTE_AUTO_URL;
    // Without wxTE_PROCESS_TAB the Tab key would move the focus to another control and never reach
    // the indent commands in the key table.
    style |= wxTE_MULTILINE | wxTE_RICH2 | wxTE_PROCESS_TAB;
    // Long lines wrap at any character.
    if (!(style & (wxHSCROLL | wxTE_DONTWRAP | wxTE_WORDWRAP)))
        style |= wxTE_CHARWRAP;
    return style;
}

}  // namespace

wxBEGIN_EVENT_TABLE(OdRichTextCtrl, wxTextCtrl)
    EVT_KEY_DOWN(OdRichTextCtrl::OnKeyDown)
    EVT_TEXT(wxID_ANY, OdRichTextCtrl::OnTextChanged)
    EVT_IDLE(OdRichTextCtrl::OnIdleTime)
    EVT_SIZE(OdRichTextCtrl::OnSizeChanged)
    EVT_LEFT_DOWN(OdRichTextCtrl::OnLeftDown)
    EVT_LEFT_UP(OdRichTextCtrl::OnLeftUp)
    EVT_LEFT_DCLICK(OdRichTextCtrl::OnLeftDClick)
    EVT_MOTION(OdRichTextCtrl::OnMotion)
    EVT_MIDDLE_DOWN(OdRichTextCtrl::OnMiddleDown)
    EVT_MIDDLE_UP(OdRichTextCtrl::OnMiddleUp)
    EVT_MIDDLE_DCLICK(OdRichTextCtrl::OnMiddleDown)
    EVT_SET_FOCUS(OdRichTextCtrl::OnFocus)
    EVT_KILL_FOCUS(OdRichTextCtrl::OnFocus)
    EVT_TIMER(StampTimerId, OdRichTextCtrl::OnStampTimer)
    EVT_TIMER(AutoScrollTimerId, OdRichTextCtrl::OnAutoScrollTimer)
wxEND_EVENT_TABLE()

OdRichTextCtrl::OdRichTextCtrl(wxWindow* parent, wxWindowID id, const wxColour& dragBackground,
                               const wxColour& dragText, const wxColour& underlineColour, long style,
                               const wxPoint& pos, const wxSize& size)
    : wxTextCtrl(parent, id, wxString(), pos, size, StyleFor(style), wxDefaultValidator, "text"),
      stampTimer(this, StampTimerId),
      autoScrollTimer(this, AutoScrollTimerId),
      cursorLineUnderline(underlineColour),
      lastLineUnderline(underlineColour),
      dragBackground(dragBackground),
      dragText(dragText)
{
    // The order matters: the recorder is built on the view, and ApplyFormat uses the view without
    // a check, so it comes last.
    view = std::make_unique<OdGtkTextView>(this, static_cast<OdGtkTextViewListener*>(this));
    paint = std::make_unique<OdGtkTextPaint>(this);
    recorder = std::make_unique<OdRtcEditRecorder>(*view);
    defaultStyle.SetTextColour(*wxBLACK);
    defaultStyle.SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    ApplyFormat();
}

OdRichTextCtrl::~OdRichTextCtrl()
{
    // Set before anything is taken down, so that a Paint call made on the way returns at once. The
    // view is disconnected next, and the drag colour, which was given a pointer to this control,
    // goes while the control is still whole.
    destroying = true;
    view->Disconnect();
    stampTimer.Stop();
    autoScrollTimer.Stop();
    dragColour.reset();
}

// ---------------------------------------------------------------------------------------------
// Format

void OdRichTextCtrl::SetEditorFormat(double newTabWidth, int newMargin, const wxFont& font,
                                     const wxString& spacing)
{
    // Each setter only stores its value, so the text is laid out once by ApplyFormat instead of
    // four times. The undo history does not survive this call.
    SetTabWidth(newTabWidth, false);
    SetMargin(newMargin, false);
    SetTextFont(font, false);
    SetLineSpacing(spacing, false);
    ApplyFormat();
    ClearHistory();
    DiscardEdits();
}

// With apply false the value is only kept, and takes effect at the next ApplyFormat; the other
// format setters work the same way.
void OdRichTextCtrl::SetTabWidth(double newTabWidth, bool apply)
{
    tabWidth = newTabWidth;
    if (apply)
        ApplyFormat();
}

void OdRichTextCtrl::SetMargin(int newMargin, bool apply)
{
    margin = newMargin;
    if (apply)
        ApplyFormat();
}

void OdRichTextCtrl::SetTextFont(const wxFont& font, bool apply)
{
    defaultStyle.SetFont(font);
    if (apply)
        ApplyFormat();
}

void OdRichTextCtrl::SetLineSpacing(const wxString& spacing, bool apply)
{
    lineSpacing = spacing;
    if (apply)
        ApplyFormat();
}

void OdRichTextCtrl::ApplyFormat()
{
    // The text view keeps its first visible line through the relayout, so the view does not jump.
    if (defaultStyle.HasFont() && defaultStyle.GetFont().IsOk())
        SetFont(defaultStyle.GetFont());
    if (defaultStyle.GetTextColour().IsOk())
        SetForegroundColour(defaultStyle.GetTextColour());
    if (defaultStyle.HasBackgroundColour() && defaultStyle.GetBackgroundColour().IsOk())
        SetBackgroundColour(defaultStyle.GetBackgroundColour());
    view->SetMargins(std::max(margin, 0), std::max(margin, 0));

    // Measured after SetFont above, because the extent depends on the widget's font. With a text
    // height of 17, spacing "1.5" gives 8.5, rounded to 9 extra pixels below each line, and "2"
    // gives 17; any other string counts as single spacing and gives 0.
    textHeight = GetTextExtent("a").y;
    double factor = lineSpacing == "1.5" ? 1.5 : lineSpacing == "2" ? 2.0 : 1.0;
    pixelsBelow = static_cast<int>(std::lround((factor - 1.0) * textHeight));
    view->SetPixelsBelowLines(pixelsBelow);
    view->SetRowHeight(textHeight, pixelsBelow);
    // Room for the last line's underline when the view is scrolled to the end.
    view->SetBottomMargin(std::max(0, UnderlineOffset() + 1 - textHeight - pixelsBelow));

    // A tab stop every tab-width half-width characters, half a point size each.
    const double points = GetFont().GetFractionalPointSize();
    // A 10 point font and a tab width of 8 give 10 * 8 / 2 = 40 points; at 1.5 pixels per point
    // that is 60 pixels. Fractions of a pixel are cut off.
    view->SetTabInterval(static_cast<int>(points * tabWidth / 2.0 * view->PixelsPerPoint()));
    MarkDirty();
    repaint.InvalidateAll();
}

bool OdRichTextCtrl::SetFont(const wxFont& font)
{
    // wxTextCtrl::SetFont rewrites the whole text on GTK; the widget font is all that is needed.
    if (!wxTextCtrlBase::SetFont(font))
        return false;
    // There is no view until the constructor has made it. The extra pixels below a line stay as
    // the last ApplyFormat worked them out, even if the new font's height differs.
    if (view) {
        textHeight = GetTextExtent("a").y;
        view->SetRowHeight(textHeight, pixelsBelow);
        MarkDirty();
        repaint.InvalidateAll();
    }
    return true;
}

bool OdRichTextCtrl::SetForegroundColour(const wxColour& colour)
{
    // The base would also tag every inserted text with the colour.
    if (!wxTextCtrlBase::SetForegroundColour(colour))
        return false;
    // Kept in the default style as well, or the next ApplyFormat would put the earlier colour
    // back.
    defaultStyle.SetTextColour(colour);
    MarkDirty();
    repaint.InvalidateAll();
    return true;
}

bool OdRichTextCtrl::SetBackgroundColour(const wxColour& colour)
{
    if (!wxTextCtrlBase::SetBackgroundColour(colour))
        return false;
    if (colour.IsOk())
        defaultStyle.SetBackgroundColour(colour);
    MarkDirty();
    repaint.InvalidateAll();
    return true;
}

// ---------------------------------------------------------------------------------------------
// History

void OdRichTextCtrl::ClearHistory() { recorder->ClearHistory(); }

void OdRichTextCtrl::Undo()
{
    // A read-only control must not change through its history either; CanUndo and CanRedo apply
    // the same test.
    if (!IsEditable())
        return;
    // Replaying does not scroll; keeping the top line also lets a whole note put back be drawn as
    // quickly as it was deleted.
    view->KeepTopLine([this] { return recorder->Undo(); });
    needsRecolour = true;
}

void OdRichTextCtrl::Redo()
{
    if (!IsEditable())
        return;
    view->KeepTopLine([this] { return recorder->Redo(); });
    needsRecolour = true;
}

bool OdRichTextCtrl::CanUndo() const { return IsEditable() && recorder->CanUndo(); }

bool OdRichTextCtrl::CanRedo() const { return IsEditable() && recorder->CanRedo(); }

void OdRichTextCtrl::DoSetValue(const wxString& value, int flags)
{
    {
        // The guard must end before the history is cleared, hence the inner block. Unlike the
        // painting guard, this one still lets OnTextChanged pass the text event on.
        OdRtcGuardScope loading(*recorder, OdRtcEditRecorder::GuardLoading);
        wxTextCtrl::DoSetValue(value, flags);
    }
    WholeTextReplaced();
}

void OdRichTextCtrl::LoadValue(wxString&& value)
{
    std::string utf8;
    {
        // The string is emptied as soon as its UTF-8 form exists, so that a long text is not held
        // three times over. The caller's string is left empty.
        const wxScopedCharBuffer converted = value.utf8_str();
        wxString().swap(value);
        utf8.assign(converted.data(), converted.length());
    }
    LoadValue(std::move(utf8));
}

// Fills the view from UTF-8 bytes and, where it can, gets the digest from those same bytes instead
// of reading the text back. A text with a CR gets no digest here, and CurrentDigest reads it from
// the view when asked. One without CRs is digested before the fill, or during it on a second
// thread from 1,048,576 bytes up. The caller's string is emptied.
void OdRichTextCtrl::LoadValue(std::string&& utf8)
{
    // The text view changes CRs on the way in; a text without any goes in as its bytes are, and its
    // digest is theirs.
    const bool takenAsIs = !std::memchr(utf8.data(), '\r', utf8.size());
    std::string digest;
    std::atomic<size_t> digested{0};
    std::thread digesting;
    if (takenAsIs && utf8.size() >= DigestAsideBytes) {
        try {
            digesting = std::thread(
                [&digest, &digested, &utf8] { digest = OdGtkTextView::DigestOf(utf8.data(), utf8.size(), &digested); });
        } catch (const std::system_error&) {
            // No thread to be had: the digest is taken here, before the fill.
        }
    }
    // Covers both the small text, for which no thread was tried, and the big one whose thread
    // could not be started.
    if (takenAsIs && !digesting.joinable())
        digest = OdGtkTextView::DigestOf(utf8.data(), utf8.size());
    {
        OdRtcGuardScope loading(*recorder, OdRtcEditRecorder::GuardLoading);
        EventsSuppressor noEvents(this);
        if (takenAsIs) {
            // What the view holds and the digest has read is let go while the rest goes in, so that
            // a big note is not held twice over.
            const bool aside = digesting.joinable();
            view->SetText(utf8.data(), utf8.size(), [&](size_t taken) {
                // Bytes may go only when both readers are past them: with 800,000 taken by the
                // view and 500,000 digested, the first 500,000 are released. Without a second
                // thread the digest is complete already and the view's count alone decides.
                const size_t done = aside ? std::min(taken, digested.load(std::memory_order_acquire)) : taken;
                OdReleaseBufferPages(utf8.data(), done);
            });
        } else {
            view->SetText(utf8.data(), utf8.size());
        }
    }
    // The thread reads utf8 and writes digest, so it has to finish before the buffer is freed and
    // the digest is used.
    if (digesting.joinable())
        digesting.join();
    std::string().swap(utf8);
    OdReturnFreedMemory();
    DiscardEdits();
    WholeTextReplaced();
    // After the fill, which made any earlier digest stale.
    currentDigest = std::move(digest);
}

// Positions kept from the old text mean nothing in the new one, so the undo history, the end moved
// by key selection and a scroll still waiting are all dropped. A pendingTop of -1 means that none
// waits.
void OdRichTextCtrl::WholeTextReplaced()
{
    recorder->ClearHistory();
    activeEnd = OdSelectionKeys::None;
    pendingTop = -1;
    MarkDirty();
}

void OdRichTextCtrl::Clear() { SetValue(wxString()); }

wxString OdRichTextCtrl::GetRange(long from, long to) const
{
    // A range that does not fit gives an empty string rather than being cut to size: in a text of
    // 10 characters, 5 to 12 gives nothing.
    if (from < 0 || from >= to || to > GetLastPosition())
        return wxString();
    return view->GetRange(from, to);
}

// ---------------------------------------------------------------------------------------------
// Editing

void OdRichTextCtrl::WriteText(const wxString& text)
{
    // Under a guard the text goes in without a group or an announcement, as it is not the user's
    // edit.
    if (recorder->IsGuarded()) {
        wxTextCtrl::WriteText(text);
        return;
    }
    // The group joins the removal of a selection and the insertion into one undo step. BeginEdit
    // wants a key code even though none was pressed: WXK_SPACE is passed for text put in, and
    // WXK_BACK in Cut for text taken out.
    OdRtcGroupScope group(*recorder);
    recorder->BeginEdit(WXK_SPACE);
    wxTextCtrl::WriteText(text);
}

void OdRichTextCtrl::Replace(long from, long to, const wxString& value)
{
    // A negative end stands for the end of the text.
    if (to < 0)
        to = GetLastPosition();
    if (recorder->IsGuarded()) {
        view->Replace(from, to, value);
        return;
    }
    OdRtcGroupScope group(*recorder);
    // The range is selected before the edit is announced, so that the state matches that of a user
    // typing over a selection.
    view->SetSelection(from, to);
    recorder->BeginEdit(WXK_SPACE);
    view->Replace(from, to, value);
    view->ScrollCaretIntoView();
}

void OdRichTextCtrl::ReplaceEach(const std::vector<OdReplaceString>& ranges, const wxString& value)
{
    // No selection is made on the way: selecting text claims the primary selection from the X
    // server each time, which made thousands of replacements take minutes. Each change, announced by
    // nobody, is recorded as the replacement it is.
    recorder->ForgetPending();
    // The ranges are positions in the text before the first replacement, so they must come in
    // ascending order without overlap. Replacing 2 to 5 and 10 to 13 by one character makes shift
    // 1 - 3 = -2 after the first, and the second is done at 8 to 11.
    long shift = 0;
    for (const OdReplaceString& range : ranges) {
        if (range.end <= range.start)
            continue;
        OdRtcGroupScope group(*recorder);
        view->Replace(range.start + shift, range.end + shift, value);
        shift += static_cast<long>(value.length()) - (range.end - range.start);
    }
    view->ScrollCaretIntoView();
    MarkDirty();
}

void OdRichTextCtrl::Cut()
{
    long from = 0, to = 0;
    view->GetSelection(&from, &to);
    // Without a selection there is nothing to cut, and no empty group is opened or edit announced.
    if (from == to)
        return;
    OdRtcGroupScope group(*recorder);
    recorder->BeginEdit(WXK_BACK);
    wxTextCtrl::Cut();
    MarkDirty();
}

// Returns false, leaving the caller's text untouched, when the clipboard cannot be opened or holds
// no text. The locker closes the clipboard on every way out.
bool OdReadClipboardText(wxString& text)
{
    wxClipboardLocker lock;
    if (!lock)
        return false;
    if (!wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && !wxTheClipboard->IsSupported(wxDF_TEXT))
        return false;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data))
        return false;
    text = data.GetText();
    return true;
}

void OdRichTextCtrl::Paste()
{
    wxString text;
    if (!IsEditable() || !OdReadClipboardText(text))
        return;
    // Writing an empty string over a selection could delete it, so an empty clipboard text changes
    // nothing.
    if (!text.empty())
        WriteText(text);
}

// ---------------------------------------------------------------------------------------------
// Modified state

bool OdRichTextCtrl::IsModified() const
{
    // Compares the text with the saved snapshot, so typing a letter and deleting it again leaves
    // the text unmodified. The length is compared first and spares the digest when it differs:
    // "abc" grown to "abcd" is 4 against 3. The answer is kept until OnTextRangeChanged makes it
    // unknown again.
    if (snapshotMatch == SnapshotMatch::Unknown) {
        const bool same = GetLastPosition() == saved.length && CurrentDigest() == saved.digest;
        snapshotMatch = same ? SnapshotMatch::Same : SnapshotMatch::Different;
    }
    return snapshotMatch == SnapshotMatch::Different;
}

void OdRichTextCtrl::TakeSavedSnapshot()
{
    // Length and digest must come from the same text, as IsModified needs both to match. The
    // answer is then known without a comparison.
    saved.length = GetLastPosition();
    saved.digest = CurrentDigest();
    snapshotMatch = SnapshotMatch::Same;
}

// An empty string means that the digest has not been read since the last change;
// OnTextRangeChanged empties it.
const std::string& OdRichTextCtrl::CurrentDigest() const
{
    // Read again only after a change: a load, a save and the questions after them share one reading.
    if (currentDigest.empty())
        currentDigest = view->TextDigest();
    return currentDigest;
}

// ---------------------------------------------------------------------------------------------
// Colouring

void OdRichTextCtrl::AddPatternHighlight(OdColorStrEntry* entry)
{
    // The control takes ownership of the entry. The colourer gets plain pointers to the entries,
    // so its list has to be set again after every change to this one.
    patternHighlights.emplace_back(entry);
    std::vector<const OdColorStrEntry*> list;
    for (const auto& e : patternHighlights)
        list.push_back(e.get());
    colourer.SetPatterns(list);
    ColoursChanged();
}

void OdRichTextCtrl::RemovePatternHighlight(OdColorStrEntry* entry)
{
    auto it = std::find_if(patternHighlights.begin(), patternHighlights.end(),
                           [entry](const auto& e) { return e.get() == entry; });
    if (it == patternHighlights.end())
        return;
    // Ownership goes back to the caller; without the release, erase would delete the entry. An
    // entry that is not in the list is left alone.
    it->release();
    patternHighlights.erase(it);
    std::vector<const OdColorStrEntry*> list;
    for (const auto& e : patternHighlights)
        list.push_back(e.get());
    colourer.SetPatterns(list);
    ColoursChanged();
}

void OdRichTextCtrl::ClearPatternHighlights()
{
    // Unlike RemovePatternHighlight this deletes the entries, so pointers to them kept elsewhere
    // are dead. The colourer's list must be emptied before it is used again.
    patternHighlights.clear();
    colourer.SetPatterns({});
    ColoursChanged();
}

void OdRichTextCtrl::AddRangeHighlight(OdColorStrEntry* entry)
{
    // Owned by the control from here on, until RemoveRangeHighlight gives it back. Its start and
    // end are read anew at each recolouring.
    rangeHighlights.emplace_back(entry);
    ColoursChanged();
}

void OdRichTextCtrl::RemoveRangeHighlight(OdColorStrEntry* entry)
{
    auto it = std::find_if(rangeHighlights.begin(), rangeHighlights.end(),
                           [entry](const auto& e) { return e.get() == entry; });
    if (it == rangeHighlights.end())
        return;
    it->release();
    rangeHighlights.erase(it);
    ColoursChanged();
}

// Only sets flags, so it costs little to call on every key; OnIdleTime does the work once for
// however many calls came before.
void OdRichTextCtrl::MarkDirty()
{
    needsRecolour = true;
    needsUnderlineUpdate = true;
}

void OdRichTextCtrl::TakeScrollStamp()
{
    // Each call moves the stamp on and restarts the one-shot timer. The 10 ms on top make it fire
    // at 260 ms, when the 250 ms that OnIdleTime checks have passed; firing a little early, it
    // would bring an idle event that does nothing.
    scrollStamp = std::chrono::steady_clock::now();
    stampPending = true;
    // Idle events stop when nothing happens; the timer brings one after the delay.
    stampTimer.StartOnce(static_cast<int>(RecolourDelay.count()) + 10);
}

void OdRichTextCtrl::MakeRecolourDue()
{
    if (!stampPending)
        return;
    // Moves the stamp 500 ms into the past, so that the next idle event finds the 250 ms over.
    // Nothing happens when no stamp is waiting.
    scrollStamp = std::chrono::steady_clock::now() - 2 * RecolourDelay;
    wxWakeUpIdle();
}

void OdRichTextCtrl::OnStampTimer(wxTimerEvent&) { wxWakeUpIdle(); }

void OdRichTextCtrl::PaintRange(long start, long end, const wxTextAttr& attr, bool bold, bool underline)
{
    Paint(start, end, attr, bold, underline);
    repaint.InvalidateAll();
}

void OdRichTextCtrl::ColoursChanged()
{
    repaint.InvalidateAll();
    needsRecolour = true;
}

// Accepts the ends in either order and cuts them to the text, since highlights may hold positions
// from before an edit. In a text of 50 characters, 60 to 40 becomes 40 to 60 and then 40 to 50; a
// range wholly past the end shrinks to nothing and is dropped.
void OdRichTextCtrl::Paint(long start, long end, const wxTextAttr& attr, bool bold, bool underline)
{
    if (start == end || destroying)
        return;
    if (start > end)
        std::swap(start, end);
    const long last = GetLastPosition();
    start = std::clamp(start, 0L, last);
    end = std::clamp(end, 0L, last);
    if (start == end)
        return;
    // An invalid colour tells the painter that this attribute is not set.
    const wxColour text = attr.HasTextColour() ? attr.GetTextColour() : wxColour();
    const wxColour back = attr.HasBackgroundColour() ? attr.GetBackgroundColour() : wxColour();
    // Under this guard OnTextChanged drops text events, so colouring does not pass for a change of
    // the text.
    OdRtcGuardScope painting(*recorder, OdRtcEditRecorder::GuardPainting);
    paint->Paint(start, end, text, back, bold, underline);
}

// Colours only the rows on screen, and of these only the ones the repaint tracking finds in need.
// Such a row is cleared first, then gets its links, then the pattern colours, and the range
// highlights follow after all the rows. Ranges found in a row count from its start: 4 to 9 in a
// row starting at 120 is painted at 124 to 129.
void OdRichTextCtrl::RecolourVisibleLines()
{
    const int scrollY = view->GetScrollY();
    const wxColour fore = GetForegroundColour();
    const wxColour back = GetBackgroundColour();
    {
        OdRtcGuardScope painting(*recorder, OdRtcEditRecorder::GuardPainting);
        repaint.BeginPass();
        for (const OdGtkTextView::Row& row : view->VisibleRows()) {
            const wxString text = view->GetRange(row.start, row.textEnd);
            if (repaint.NeedsPaint(row.start, row.next, text)) {
                paint->Clear(row.start, row.next);
                for (const OdColourRange& r : ColourLinks(row))
                    Paint(row.start + r.start, row.start + r.end, wxTextAttr(r.foreground, r.background), r.bold,
                          r.underline);
                if (!colourer.IsEmpty() && !text.empty()) {
                    for (const OdColourRange& r : colourer.ColourLine(text, fore, back))
                        Paint(row.start + r.start, row.start + r.end, wxTextAttr(r.foreground, r.background), r.bold,
                              r.underline);
                }
            }
            repaint.RowDone(row.start, text);
        }
        repaint.EndPass();
    }
    // Painting can change the layout and with it the scroll offset; the view is put back so the
    // text does not jump under the reader.
    if (view->GetScrollY() != scrollY) {
        view->SetScrollY(scrollY);
        needsUnderlineUpdate = true;
    }
    // Painted on every pass, whether or not their rows were, because clearing a row above wipes
    // the part of a highlight lying in it.
    for (const auto& entry : rangeHighlights)
        Paint(entry->start, entry->end, wxTextAttr(entry->foreground, entry->background), entry->bold,
              entry->underline);
}

// ---------------------------------------------------------------------------------------------
// Underlines

void OdRichTextCtrl::SetUnderlineColour(const wxColour& colour)
{
    cursorLineUnderline.SetColour(colour);
    lastLineUnderline.SetColour(colour);
    view->QueueRedraw();
}

void OdRichTextCtrl::SetShowUnderlines(bool show)
{
    showUnderlines = show;
    needsUnderlineUpdate = true;
    view->QueueRedraw();
}

// The line must show at least two pixels: in a window 400 high a top of 398 counts and 399 does
// not. The top is stored even when the answer is false, unless the position has no cell.
bool OdRichTextCtrl::IsLastLineOnScreen(int* top) const
{
    wxRect cell;
    if (!view->CellAt(GetLastPosition(), &cell))
        return false;
    *top = cell.y;
    return cell.y <= view->GetTextWindowSize().y - 2;
}

void OdRichTextCtrl::UpdateUnderlines()
{
    if (!showUnderlines) {
        cursorLineUnderline.Hide();
        lastLineUnderline.Hide();
        return;
    }
    wxRect cell;
    // Without a cell for the caret the line stays where it was, while the last line's underline is
    // hidden when off screen.
    if (view->CellAt(view->GetInsertionPoint(), &cell))
        cursorLineUnderline.Place(cell.y + UnderlineOffset());
    int top = 0;
    if (IsLastLineOnScreen(&top))
        lastLineUnderline.Place(top + UnderlineOffset());
    else
        lastLineUnderline.Hide();
}

void OdRichTextCtrl::CollectOverlayLines(std::vector<OdOverlayLine>& lines)
{
    // Worked out again at this point, so that the lines drawn fit the present layout even if no
    // idle event has come since it changed.
    UpdateUnderlines();
    for (const OdRtcUnderLine* line : {&cursorLineUnderline, &lastLineUnderline}) {
        if (line->IsShown())
            lines.push_back({line->GetY(), line->GetColour()});
    }
}

// ---------------------------------------------------------------------------------------------

void OdRichTextCtrl::WordExtent(long line, long column, long* start, long* end) const
{
    const long lineStart = XYToPosition(0, line);
    // A line that does not exist gives an empty extent at the end of the text.
    if (lineStart < 0) {
        *start = *end = GetLastPosition();
        return;
    }
    long s = 0, e = 0;
    OdWordExtent(GetLineText(line), column, &s, &e);
    *start = lineStart + s;
    *end = lineStart + e;
}

// Returns true if at least one row was scrolled, or none was asked for. OnAutoScrollTimer takes
// false as the sign that the end is reached.
bool OdRichTextCtrl::ScrollLines(int lines)
{
    if (lines == 0)
        return true;
    bool moved = false;
    for (int i = 0; i < std::abs(lines); ++i) {
        if (!view->ScrollOneRow(lines > 0 ? 1 : -1))
            break;
        moved = true;
    }
    return moved;
}

// While a scroll waits for the layout, the position asked for is given rather than the view's
// present top, so that saving and restoring it in between loses nothing.
long OdRichTextCtrl::GetTopPosition() const { return pendingTop >= 0 ? pendingTop : view->GetTopPosition(); }

void OdRichTextCtrl::ScrollToTop(long pos)
{
    // Kept as well as tried at once, because a view that is not laid out yet may not get there;
    // OnIdleTime asks again once the window is shown.
    pendingTop = std::clamp(pos, 0L, GetLastPosition());
    view->ScrollToTop(pendingTop);
}

// ---------------------------------------------------------------------------------------------
// Idle time

void OdRichTextCtrl::OnIdleTime(wxIdleEvent& event)
{
    event.Skip();
    recorder->Settle();
    if (pendingTop >= 0 && IsShownOnScreen() && view->GetTextWindowSize().y > 1) {
        // Laid out for its size now: asked again, the text view scrolls at once where it can.
        view->ScrollToTop(pendingTop);
        pendingTop = -1;
    }
    // The stamp only turns into a recolouring here, after the quiet time. The order of the steps
    // below matters, since each may set a flag that the next one reads.
    if (stampPending && std::chrono::steady_clock::now() - scrollStamp >= RecolourDelay) {
        stampPending = false;
        needsRecolour = true;
    }
    // Colouring would disturb text being composed and the colours shown during a drag. The flag
    // stays set in both cases, so the pass is made up for later. It is cleared after the pass, so
    // that painting cannot ask for another one.
    if (needsRecolour && !view->IsPreeditOpen() && !dragging) {
        RecolourVisibleLines();
        needsRecolour = false;
    }
    if (!needsRecolour) {
        // Notices a view that has moved or been laid out anew by comparing its first and last
        // visible lines with those of the previous look, and starts the delay for colouring what
        // came into sight.
        const long first = view->LineStartAtY(0);
        const long last = view->LineStartAtY(std::max(view->GetTextWindowSize().y - 1, 0));
        if (first != firstVisible || last != lastVisible) {
            firstVisible = first;
            lastVisible = last;
            TakeScrollStamp();
            needsUnderlineUpdate = true;
        }
    }
    if (needsUnderlineUpdate) {
        UpdateUnderlines();
        view->QueueRedraw();
        needsUnderlineUpdate = false;
    }
}

void OdRichTextCtrl::OnSizeChanged(wxSizeEvent& event)
{
    MarkDirty();
    event.Skip();
}

void OdRichTextCtrl::OnTextChanged(wxCommandEvent& event)
{
    // Events raised by painting end here without Skip, so the parent hears only of real changes
    // and of loads.
    if (recorder->IsGuarded() && !recorder->HasGuard(OdRtcEditRecorder::GuardLoading))
        return;
    TakeScrollStamp();
    event.Skip();
}

void OdRichTextCtrl::OnFocus(wxFocusEvent&) {}

// ---------------------------------------------------------------------------------------------
// Keyboard

OdRichTextCtrl::Command OdRichTextCtrl::LookupCommand(int keyCode, int modifiers)
{
    // A keypad key's own entry first (Shift+End of the keypad selects to the line end, the main
    // one does not), then its main-block twin's.
    for (int code : {keyCode, MainBlockTwin(keyCode)}) {
        // Ctrl with the keypad's Right has no entry of its own, so the second round finds the one
        // for WXK_RIGHT. For a key outside the keypad both rounds look for the same code.
        for (const KeyEntry& entry : keyTable) {
            if (entry.keyCode == code && entry.modifiers == modifiers)
                return entry.command;
        }
    }
    return CmdNone;
}

void OdRichTextCtrl::OnKeyDown(wxKeyEvent& event)
{
    // Keypad keys act as their main-block twins; the text view still gets the key as pressed.
    const int pressed = event.GetKeyCode();
    const int key = MainBlockTwin(pressed);
    const int mods = Modifiers(event);
    // While an input method composes, keys belong to it.
    if (view->IsPreeditOpen() || (key == WXK_BACK && (mods & wxMOD_ALT))) {
        // The key goes to the text view, but the recorder is told first, so that what the view
        // makes of it can still be undone.
        recorder->BeginKeyPress();
        event.Skip();
        return;
    }
    if (IsNavigationKey(key))
        TakeScrollStamp();
    const bool ctrl = mods == wxMOD_CONTROL, shift = mods == wxMOD_SHIFT;
    if ((ctrl && (key == WXK_END || key == WXK_HOME || key == 'C')) ||
        (shift && (key == WXK_INSERT || key == WXK_DELETE))) {
        // The text view moves, copies, pastes and cuts by itself; its changes are still recorded.
        recorder->BeginKeyPress();
        event.Skip();
        return;
    }
    // Pressing Shift or Ctrl by itself changes nothing, so it does not cause a recolouring.
    if (key != WXK_SHIFT && key != WXK_CONTROL)
        MarkDirty();
    // The text view would take these before any menu: paste plain text, cut with a record.
    if (ctrl && key == 'V') {
        Paste();
        return;
    }
    if (ctrl && key == 'X') {
        Cut();
        return;
    }
    // Looked up by the key as pressed, not by its twin, or the keypad's own entries would not be
    // found.
    const Command command = LookupCommand(pressed, mods);
    if (command != CmdNone) {
        RunCommand(command);
        return;
    }
    recorder->BeginKeyPress();
    if (IsTextKey(event))
        recorder->BeginEdit(key);
    // The line break is not in the text yet, so OnTextEnter has to wait for OnKeyPressDone. The
    // keypad's Enter counts too, as key is the twin.
    enterPending = key == WXK_RETURN;
    event.Skip();
}

void OdRichTextCtrl::RunCommand(Command command)
{
    switch (command) {
    case CmdIndent: IndentSelection(); break;
    case CmdUnindent: UnindentSelection(); break;
    case CmdSelectUp: SelectByRow(-1); break;
    case CmdSelectDown: SelectByRow(1); break;
    case CmdSelectLeft:
    case CmdSelectRight:
    case CmdSelectLineEnd: ApplyKeySelection(command); break;
    case CmdSelectToStart: OnSelectToStart(); break;
    case CmdSelectToEnd: OnSelectToEnd(); break;
    case CmdParagraphUp: OnParagraphUp(); break;
    case CmdParagraphDown: OnParagraphDown(); break;
    case CmdWordStartForward: OnWordStartForward(); break;
    case CmdPageUp: PageMove(-1); break;
    case CmdPageDown: PageMove(1); break;
    case CmdSwallow:
    case CmdNone: break;
    }
}

void OdRichTextCtrl::IndentSelection()
{
    if (!IsEditable())
        return;
    long from = 0, to = 0;
    view->GetSelection(&from, &to);
    // A selection that qualifies as a block is indented as one replacement; otherwise Tab is typed
    // like a character and takes the selection's place.
    if (OdBlockIndent::IsIndentSelection(*view, from, to)) {
        recorder->ReplaceBlock(from, to, OdBlockIndent::IndentText(view->GetRange(from, to)));
        MarkDirty();
    } else {
        WriteText("\t");
    }
}

void OdRichTextCtrl::UnindentSelection()
{
    if (!IsEditable())
        return;
    long from = 0, to = 0, start = 0, end = 0;
    view->GetSelection(&from, &to);
    if (!OdBlockIndent::UnindentRange(*view, from, to, &start, &end))
        return;
    // A fractional tab width is rounded down, 4.5 to 4 spaces; zero or less allows no spaces to be
    // removed.
    const int maxSpaces = tabWidth > 0 ? static_cast<int>(std::floor(tabWidth)) : 0;
    recorder->ReplaceBlock(start, end, OdBlockIndent::UnindentText(view->GetRange(start, end), maxSpaces));
    MarkDirty();
}

// Loads the selection and its moving end into OdSelectionKeys, lets that apply the command, and
// writes the result back with the caret at the moving end. With 5 to 9 selected and the caret at
// 5, the anchor passed is 9. The moving end is remembered, so the next Shift+arrow goes on from
// the same side.
void OdRichTextCtrl::ApplyKeySelection(int command)
{
    OdSelectionKeys keys;
    view->GetSelection(&keys.from, &keys.to);
    keys.activeEnd = activeEnd;
    const long last = GetLastPosition();
    switch (command) {
    case CmdSelectLeft: keys.Left(); break;
    case CmdSelectRight: keys.Right(last); break;
    case CmdSelectLineEnd: keys.LineEnd([this](long pos) { return view->RowAt(pos).textEnd; }); break;
    case CmdSelectToStart: keys.ToStart(); break;
    case CmdSelectToEnd: keys.ToEnd(last); break;
    default: return;
    }
    activeEnd = keys.activeEnd;
    const long caret = keys.Caret();
    view->SelectWithCaret(caret == keys.from ? keys.to : keys.from, caret);
    view->ScrollCaretIntoView();
}

void OdRichTextCtrl::OnSelectToStart() { ApplyKeySelection(CmdSelectToStart); }

void OdRichTextCtrl::OnSelectToEnd() { ApplyKeySelection(CmdSelectToEnd); }

void OdRichTextCtrl::SelectByRow(int dir)
{
    long from = 0, to = 0;
    view->GetSelection(&from, &to);
    long anchorEnd = from, moving = from;
    // Finds which end moves: the one the last key selection moved, or the caret's end if none is
    // known. The other end stays fixed. With no selection both start at the caret.
    if (from != to) {
        if (activeEnd == OdSelectionKeys::Start)
            moving = from;
        else if (activeEnd == OdSelectionKeys::End)
            moving = to;
        else
            moving = view->GetInsertionPoint();
        anchorEnd = moving == from ? to : from;
    }
    wxRect cell;
    view->CellAt(moving, &cell);
    // One pixel inside the character's cell, so that the row above or below is met in the same
    // column and not on the border before it.
    const long target = view->PositionOnNextRow(moving, dir, cell.x + 1);
    // The moving end may cross the fixed one: with 20 to 35 selected and 35 moving, a target of 12
    // selects 12 to 20 and the start becomes the moving end.
    activeEnd = target < anchorEnd ? OdSelectionKeys::Start
                : target > anchorEnd ? OdSelectionKeys::End
                                     : OdSelectionKeys::None;
    view->SelectWithCaret(anchorEnd, target);
    view->ScrollCaretIntoView();
    // The colouring follows the scroll stamp the key took.
    needsRecolour = false;
}

// Notes where the caret stands in the window, scrolls by a page, and puts the caret at the text
// now under that point, so it seems to stay in place. With the last line already on screen, page
// down does not scroll but moves the caret to the window's bottom row.
void OdRichTextCtrl::PageMove(int dir)
{
    wxRect cell;
    view->CellAt(view->GetInsertionPoint(), &cell);
    wxPoint point(cell.x + 1, cell.y + cell.height / 2);
    const int top = view->GetScrollY();
    int lastTop = 0;
    if (dir > 0 && IsLastLineOnScreen(&lastTop))
        point.y = view->GetTextWindowSize().y - 1;
    else
        view->SetScrollY(top + dir * view->GetPageHeight());
    view->SetInsertionPoint(view->NearestPositionAtPoint(point));
    MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// Mouse

void OdRichTextCtrl::OnLeftDown(wxMouseEvent& event)
{
    const wxPoint pt = event.GetPosition();
    SetFocus();
    const long pos = view->NearestPositionAtPoint(pt);
    if (event.ShiftDown()) {
        // Selecting may scroll the view to the caret; the offset is put back so that the text
        // stays still under the pointer.
        const int scrollY = view->GetScrollY();
        view->SelectWithCaret(anchor, pos);
        view->SetScrollY(scrollY);
        return;
    }
    anchor = pos;
    // A click in the left margin selects the whole displayed row, its line break included.
    if (pt.x < margin) {
        const OdGtkTextView::Row row = view->RowAt(pos);
        view->SelectWithCaret(row.start, row.next);
        return;
    }
    long from = 0, to = 0;
    view->GetSelection(&from, &to);
    const long under = view->PositionAtPoint(pt);
    // The end is not part of the selection: with 5 to 9 selected, a press on position 8 starts a
    // drag and one on 9 places the caret.
    if (from != to && under >= from && under < to) {
        SetCursor(wxCursor(wxCURSOR_HAND));
        // From now on the caret follows the pointer and the selection is lost, so this object
        // keeps the range for EndDrag and shows it in the drag colours.
        dragColour = std::make_unique<wxMoreRichTextCtrlColor>(this, from, to, dragBackground, dragText);
        dragColour->Paint();
        dragging = true;
        return;
    }
    view->SetInsertionPoint(pos);
}

void OdRichTextCtrl::SelectToPointer(const wxPoint& pt)
{
    const long pos = view->NearestPositionAtPoint(pt);
    if (pt.x >= margin) {
        view->SelectWithCaret(anchor, pos);
        return;
    }
    // In the margin whole rows are selected. On the anchor's row that is the row itself, and below
    // it everything from the anchor to the end of the pointer's row.
    const OdGtkTextView::Row anchorRow = view->RowAt(anchor);
    const OdGtkTextView::Row pointerRow = view->RowAt(pos);
    if (pointerRow.start == anchorRow.start) {
        view->SelectWithCaret(anchorRow.start, anchorRow.next);
    } else if (pointerRow.start > anchorRow.start) {
        view->SelectWithCaret(anchor, pointerRow.next);
    } else {
        // Going up, the later end of the present selection is held fixed, so that a row selected
        // whole at the start stays selected.
        long from = 0, to = 0;
        view->GetSelection(&from, &to);
        view->SelectWithCaret(to, pointerRow.start);
    }
}

void OdRichTextCtrl::OnMotion(wxMouseEvent& event)
{
    const wxPoint pt = event.GetPosition();
    lastMotion = pt;
    if (dragging) {
        // The caret shows where the text would land. Recolouring is held off, since it would wipe
        // the drag colours.
        view->SetInsertionPoint(view->NearestPositionAtPoint(pt));
        needsRecolour = false;
        return;
    }
    if (!event.LeftIsDown()) {
        event.Skip();
        return;
    }
    SelectToPointer(pt);
    const int height = view->GetTextWindowSize().y;
    // A pointer held still sends no motion events, so the timer takes over near the edges: in a
    // window 400 high, above 20 or from 380 down.
    if ((pt.y < AutoScrollZone || pt.y >= height - AutoScrollZone) && !autoScrollTimer.IsRunning())
        autoScrollTimer.Start(20);
}

void OdRichTextCtrl::OnAutoScrollTimer(wxTimerEvent&)
{
    // Scrolls a line every 20 ms while the pointer stays near the top or the bottom edge with the
    // button held, selecting along.
    const wxPoint pt = view->PointerPosition();
    const int height = view->GetTextWindowSize().y;
    bool moved = false;
    if (wxGetMouseState().LeftIsDown() && !dragging && pt != wxDefaultPosition) {
        if (pt.y < AutoScrollZone)
            moved = ScrollLines(-1);
        else if (pt.y >= height - AutoScrollZone)
            moved = ScrollLines(1);
    }
    // Ends when the button is up, the pointer has left the edge bands, or no row is left to
    // scroll. The next motion near an edge starts the timer again.
    if (!moved) {
        autoScrollTimer.Stop();
        return;
    }
    // The pointer may be outside the window: in a height of 400, -30 becomes 0 and 415 becomes
    // 399. The inner max keeps the limits in order for a window without height.
    SelectToPointer(wxPoint(pt.x, std::clamp(pt.y, 0, std::max(height - 1, 0))));
}

void OdRichTextCtrl::EndDrag(const wxPoint& pt, bool move)
{
    // Read before the reset, as no other place holds the range any more. The drag's colours and
    // flag are cleared in any case; the text moves only if asked for and editable.
    const long from = dragColour->GetStart(), to = dragColour->GetEnd();
    dragColour.reset();
    SetCursor(wxNullCursor);
    dragging = false;
    repaint.InvalidateAll();
    if (move && IsEditable())
        recorder->MoveText(from, to, view->NearestPositionAtPoint(pt));
    MarkDirty();
}

void OdRichTextCtrl::OnLeftUp(wxMouseEvent& event)
{
    autoScrollTimer.Stop();
    if (dragging) {
        const wxPoint pt = event.GetPosition();
        // Releasing on one of the underlines ends the drag without moving text.
        const bool onUnderline = cursorLineUnderline.IsHit(pt.y) || lastLineUnderline.IsHit(pt.y);
        EndDrag(pt, !onUnderline);
    }
    // The text view must see every release.
    event.Skip();
}

void OdRichTextCtrl::OnLeftDClick(wxMouseEvent& event)
{
    const long pos = view->PositionAtPoint(event.GetPosition());
    long column = 0, line = 0;
    // A point that gives no valid position leaves the selection as it is.
    if (!PositionToXY(pos, &column, &line))
        return;
    long start = 0, end = 0;
    WordExtent(line, column, &start, &end);
    view->SelectWithCaret(start, end);
    SetFocus();
}

// An event handled without Skip is not passed on, which holds back the text view's usual
// middle-click paste of the primary selection.
void OdRichTextCtrl::OnMiddleDown(wxMouseEvent&) {}

void OdRichTextCtrl::OnMiddleUp(wxMouseEvent&) {}

// ---------------------------------------------------------------------------------------------
// Text view notifications

bool OdRichTextCtrl::WantsBufferChanges() const { return recorder->WantsChanges(); }

void OdRichTextCtrl::OnBufferInsert(long pos, const wxString& text) { recorder->OnBufferInsert(pos, text); }

void OdRichTextCtrl::OnBufferDelete(long from, long to, const wxString& removed)
{
    recorder->OnBufferDelete(from, to, removed);
}

void OdRichTextCtrl::OnBufferChanged()
{
    recorder->OnBufferChanged();
    if (showUnderlines)
        view->QueueRedraw();
}

void OdRichTextCtrl::OnTextRangeChanged(long from, long oldEnd, long newEnd)
{
    // The text from from to oldEnd now ends at newEnd: putting 10 characters in place of 5 to 8
    // gives 5, 8 and 15. Both cached answers must go with it, or IsModified would judge the old
    // text.
    repaint.Changed(from, oldEnd, newEnd);
    snapshotMatch = SnapshotMatch::Unknown;
    currentDigest.clear();
}

// What the text view brackets as one user action becomes one group in the history, so it is undone
// in one step.
void OdRichTextCtrl::OnUserActionBegin() { recorder->BeginGroup(); }

void OdRichTextCtrl::OnUserActionEnd() { recorder->EndGroup(); }

void OdRichTextCtrl::OnKeyPressDone()
{
    // The key's recording is closed before OnTextEnter runs, so what that writes is not taken for
    // part of the key press. The flag is cleared first, so that a key press finishing inside the
    // call does not run it twice.
    recorder->EndKeyPress();
    if (enterPending) {
        enterPending = false;
        if (IsEditable())
            OnTextEnter();
    }
}

void OdRichTextCtrl::OnPreeditChanged(bool open)
{
    // The edit announced for the key is dropped, because composing takes its place. Once composing
    // ends, an idle event is asked for, as OnIdleTime has held the recolouring back until then.
    if (open)
        recorder->ForgetPending();
    else
        wxWakeUpIdle();
}

void OdRichTextCtrl::OnScrolled()
{
    // Colouring waits for the scrolling to rest, but the underlines are placed in window
    // coordinates and have to be drawn again at once.
    TakeScrollStamp();
    if (showUnderlines)
        view->QueueRedraw();
}

void OdRichTextCtrl::OnCaretMoved()
{
    if (showUnderlines)
        view->QueueRedraw();
}
