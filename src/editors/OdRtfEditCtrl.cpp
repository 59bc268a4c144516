/*
 * Keeps a formatted note in a GtkTextView and moves it between three forms: the view's text with
 * its GTK formats, a list of RTF runs, and the file. GetRuns reads the view into runs and SetRuns
 * writes them back; loading, saving, undo and redo go through these two. History steps are whole
 * copies of the document with its selection. Typing only sets historyDue and is recorded at the
 * next idle time, so an operation that records a step of its own must first record what is still
 * waiting. A document that lost content on loading stays read-only until the user accepts the
 * loss.
 */
#include "editors/OdRtfEditCtrl.h"

#include "base/OdMenus.h"
#include "base/OdMessages.h"
#include "base/OdStatusLine.h"
#include "editors/OdEditingKey.h"
#include "editors/OdEditorMenu.h"
#include "editors/OdParagraphJump.h"
#include "editors/OdRichTextCtrl.h"
#include "editors/OdTextDropTarget.h"
#include "platform/OdSafeWrite.h"
#include "settings/OdSettings.h"
#include "text/OdBlockIndent.h"
#include "text/OdRtfFile.h"
#include "text/OdWordExtent.h"
#include "util/OdLimits.h"

#include <wx/clipbrd.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

// "pictures, tables and headers or footers".
wxString UnkeptNames(unsigned unkept)
{
    // Bit n of the mask has its name in message 220 + n. Message 229 goes before the last name and
    // 228 before the others in between, so three names are joined by 228 and then 229, two names
    // by 229 alone, and a single name stands by itself.
    wxArrayString names;
    for (int kind = 0; kind < OdRtfUnkeptKinds; ++kind)
        if (unkept & (1u << kind))
            names.Add(OdMsg(220 + kind));
    wxString joined;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            joined += OdMsg(i + 1 == names.size() ? 229 : 228);
        joined += names[i];
    }
    return joined;
}

// An invalid wxColour stands for the automatic colour on the GTK side, so callers must not read
// its components. FromWx does the reverse and turns an invalid colour into a default OdRtfColour.
wxColour ToWx(const OdRtfColour& c) { return c.automatic ? wxColour() : wxColour(c.Red(), c.Green(), c.Blue()); }

OdRtfColour FromWx(const wxColour& c)
{
    return c.IsOk() ? OdRtfColour::Rgb(c.Red(), c.Green(), c.Blue()) : OdRtfColour{};
}

}  // namespace

// Automatic link detection is left out: it breaks pasting over a selection on GTK.
OdRtfEditCtrl::OdRtfEditCtrl(wxWindow* parent, OdSettings* settings)
    : wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                 wxTE_MULTILINE | wxTE_RICH2 | wxTE_NOHIDESEL | wxTE_PROCESS_TAB | wxVSCROLL | wxALWAYS_SHOW_SB |
                     wxBORDER_STATIC | wxTE_CHARWRAP,
                 wxDefaultValidator, "text"),
      settings(settings)
{
    // The view reports buffer changes back to this control through the listener interface, which
    // is why the destructor disconnects it.
    view = std::make_unique<OdGtkTextView>(this, static_cast<OdGtkTextViewListener*>(this));
    formats = std::make_unique<OdGtkTextFormat>(this);
    SetDropTarget(new OdTextDropTarget(this, *view,
                                       [this](const wxArrayString& paths, const wxPoint& at) { DropFiles(paths, at); }));
    Bind(wxEVT_KEY_DOWN, &OdRtfEditCtrl::OnKeyDown, this);
    Bind(wxEVT_IDLE, &OdRtfEditCtrl::OnIdle, this);
    Bind(wxEVT_MOTION, &OdRtfEditCtrl::OnMotion, this);
    Bind(wxEVT_LEFT_DCLICK, &OdRtfEditCtrl::OnLeftDClick, this);
    Bind(wxEVT_CONTEXT_MENU, &OdRtfEditCtrl::OnContextMenu, this);
    Bind(wxEVT_MENU, &OdRtfEditCtrl::OnMenuCommand, this);
    // The middle button would paste the primary selection with its formatting tags.
    Bind(wxEVT_MIDDLE_DOWN, [](wxMouseEvent&) {});
}

// Disconnected while the members that the listener methods use still exist; they are destroyed
// right after this body.
OdRtfEditCtrl::~OdRtfEditCtrl() { view->Disconnect(); }

// ---------------------------------------------------------------------------------------------
// Document

OdRtfFormat OdRtfEditCtrl::ToRtf(const OdGtkCharFormat& format) const
{
    // Fills the gaps of a GTK format from the control's font, so that a run always names a face
    // and a size. Sizes are in half points: a 10.5 point font gives 21, and the result is never
    // below 1.
    OdRtfFormat out;
    const wxFont font = GetFont();
    out.face = format.face.empty() ? font.GetFaceName() : format.face;
    out.halfPoints = format.halfPoints > 0 ? format.halfPoints
                                           : std::max(1, static_cast<int>(std::lround(font.GetFractionalPointSize() * 2)));
    out.bold = format.bold;
    out.italic = format.italic;
    out.underline = format.underline;
    out.text = FromWx(format.text);
    out.back = FromWx(format.back);
    return out;
}

OdGtkCharFormat OdRtfEditCtrl::ToGtk(const OdRtfFormat& format) const
{
    OdGtkCharFormat out;
    out.face = format.face;
    out.halfPoints = format.halfPoints;
    out.bold = format.bold;
    out.italic = format.italic;
    out.underline = format.underline;
    out.text = ToWx(format.text);
    out.back = ToWx(format.back);
    return out;
}

// A negative end means the end of the text. The text is read once and cut along the format spans,
// whose positions count from the start of the document and not from the range: with from = 10, a
// span 12 to 15 takes three characters at offset 2.
OdRtfRuns OdRtfEditCtrl::GetRuns(long from, long to) const
{
    if (to < 0)
        to = view->GetLastPosition();
    OdRtfRuns runs;
    if (from >= to)
        return runs;
    const wxString text = view->GetRange(from, to);
    for (const OdGtkFormatSpan& span : formats->Read(from, to)) {
        const size_t start = static_cast<size_t>(span.from - from);
        OdAppendRun(runs, text.Mid(start, static_cast<size_t>(span.to - span.from)), ToRtf(span.format));
    }
    return runs;
}

void OdRtfEditCtrl::SetRuns(const OdRtfRuns& runs, bool resetHistory)
{
    // While this is set, OnBufferInsert and OnBufferChanged ignore what the view reports.
    // Otherwise the replacement would count as typing, take over a neighbour's format and become
    // due for the history.
    restoring = true;
    view->Replace(0, view->GetLastPosition(), OdRunsText(runs));
    // The runs carry no positions; each begins where the one before ended, which holds because the
    // text just put in is these same runs joined.
    long pos = 0;
    for (const OdRtfRun& run : runs) {
        const long end = pos + static_cast<long>(run.text.length());
        formats->Apply(pos, end, ToGtk(run.format));
        pos = end;
    }
    restoring = false;
    // Whatever was still waiting belonged to the old text and is dropped here, so a caller that
    // wants it in the history has to record it before calling.
    insertAt = -1;
    historyDue = false;
    view->SetInsertionPoint(0);
    if (resetHistory)
        history.Reset(CurrentState());
    view->QueueRedraw();
}

// Replaces the whole document as one step that can be undone, unlike LoadFile, which starts the
// history afresh. Only a missing face is filled in; the rest of each run's format stays as given.
void OdRtfEditCtrl::SetDocument(const OdRtfRuns& runs)
{
    if (historyDue)
        RecordHistory();
    OdRtfRuns document = runs;
    for (OdRtfRun& run : document)
        if (run.format.face.empty())
            run.format.face = GetFont().GetFaceName();
    SetRuns(document, false);
    RecordHistory();
}

void OdRtfEditCtrl::SetPlainText(const wxString& text)
{
    OdRtfRuns runs;
    OdAppendRun(runs, text, ToRtf(OdGtkCharFormat()));
    SetDocument(runs);
}

// A failed read does not show in the return value. The error is kept in readError, from which
// GetLoadNoticeId chooses the notice to show.
OdRet OdRtfEditCtrl::LoadFile(const wxString& path)
{
    OdRtfRuns runs;
    unsigned found = 0;
    OdReadRtfFile(path, runs, &found, &readError);
    unkept = found;
    // The answer about losing content holds for one loaded document only, so both flags start
    // again before the editable state is worked out anew.
    lossAccepted = false;
    lossQuestionAsked = false;
    ApplyEditable();
    // Text without a font of its own (a note that was not RTF) is in the editor font.
    for (OdRtfRun& run : runs)
        if (run.format.face.empty())
            run.format = ToRtf(OdGtkCharFormat());
    // The history restarts with the loaded text as its first state, so Undo cannot lead back into
    // the document shown before.
    SetRuns(runs, true);
    modified = false;
    return OdRet::Success();
}

OdRet OdRtfEditCtrl::SaveFile(const wxString& path)
{
    // Never over content the document could not carry, unless the user agreed to lose it.
    if (IsHeldByLoad())
        return OdRet::Failure();
    return OdSafeWriteFile(path, OdWriteRtf(GetRuns()));
}

void OdRtfEditCtrl::SetEditable(bool editable)
{
    // The caller's wish is remembered apart from the actual state, so that it can take effect
    // later, once the user accepts the loss.
    editableAsked = editable;
    ApplyEditable();
}

// Calls the base class because this class's own SetEditable would overwrite editableAsked and come
// back here. Asking for an editable control does not lift the hold of a load.
void OdRtfEditCtrl::ApplyEditable() { wxTextCtrl::SetEditable(editableAsked && !IsHeldByLoad()); }

wxString OdRtfEditCtrl::GetLoadNoticeText() const
{
    switch (GetLoadNoticeId()) {
    case 203: return wxString::Format(OdMsg(203), wxSysErrorMsgStr(readError));
    // The shift turns bytes into mebibytes: a limit of 16777216 bytes would be shown as 16.
    case 260: return wxString::Format(OdMsg(260), static_cast<unsigned long>(OdLimits::RichNoteBytes >> 20));
    case 207: return wxString::Format(OdMsg(207), UnkeptNames(unkept));
    default: return wxString();
    }
}

int OdRtfEditCtrl::GetLoadNoticeId() const
{
    // EFBIG is a read error too, so it has to be tested before the general case to get its own
    // notice.
    if (readError == EFBIG)
        return 260;
    if (readError != 0)
        return 203;
    return IsHeldByLoad() ? 207 : 0;
}

void OdRtfEditCtrl::OnKeyWhileHeld()
{
    // An unreadable file has nothing to edit anyway.
    if (readError == 0 && !lossQuestionAsked) {
        // The question comes once per loaded document. After a No, further editing keys only
        // repeat the notice in the status line. The key that brought up the question is used up
        // either way, so after a Yes it has to be pressed again.
        lossQuestionAsked = true;
        if (OdMessageBoxText(208, wxString::Format(OdMsg(208), UnkeptNames(unkept)), wxYES_NO) == wxYES) {
            lossAccepted = true;
            ApplyEditable();
        }
        return;
    }
    OdTellStatus(this, GetLoadNoticeText());
}

// ---------------------------------------------------------------------------------------------
// History

OdRichState OdRtfEditCtrl::CurrentState() const
{
    // Takes a full copy of the document, not a difference, so Restore can rebuild any step without
    // the ones around it. The cost of a step therefore grows with the length of the note.
    OdRichState state;
    state.runs = GetRuns();
    view->GetSelection(&state.from, &state.to);
    return state;
}

void OdRtfEditCtrl::RecordHistory()
{
    // Cleared here so that the next idle time does not record the same change a second time.
    historyDue = false;
    history.Record(CurrentState());
}

void OdRtfEditCtrl::Restore(const OdRichState& state)
{
    SetRuns(state.runs, false);
    // Must follow SetRuns, which leaves the caret at position 0.
    view->SetSelection(state.from, state.to);
    view->ScrollCaretIntoView();
    // Set on every undo and redo, even when the step leads back to the text as it was loaded;
    // modified is a flag and compares nothing.
    modified = true;
}

void OdRtfEditCtrl::Undo()
{
    if (!IsEditable())
        return;
    // Typing that has not reached an idle time becomes a step first. Without this, Undo would
    // start from the state before that typing, and Redo could not bring it back.
    if (historyDue)
        RecordHistory();
    if (const OdRichState* state = history.Undo())
        Restore(*state);
}

void OdRtfEditCtrl::Redo()
{
    if (!IsEditable())
        return;
    if (historyDue)
        RecordHistory();
    if (const OdRichState* state = history.Redo())
        Restore(*state);
}

// A change still waiting already counts as something to undo, since Undo records it before
// stepping back. For the same reason CanRedo answers no until it is recorded.
bool OdRtfEditCtrl::CanUndo() const { return IsEditable() && (historyDue || history.CanUndo()); }

bool OdRtfEditCtrl::CanRedo() const { return IsEditable() && !historyDue && history.CanRedo(); }

void OdRtfEditCtrl::OnBufferInsert(long pos, const wxString& text)
{
    if (restoring)
        return;
    // Only the place is noted here; the format is applied in OnBufferChanged. A change that
    // inserts nothing leaves insertAt at -1 and so touches no formats.
    insertAt = pos;
    insertLength = static_cast<long>(text.length());
}

void OdRtfEditCtrl::OnBufferChanged()
{
    if (restoring)
        return;
    if (insertAt >= 0) {
        // New text takes the format of the character before it (after it, at the start).
        const long at = insertAt, length = insertLength;
        insertAt = -1;
        // Three characters inserted at 5 take the format at 4, applied to 5 up to 8. Inserted at 0
        // they have nothing before them, so the format is read at 3, the first character after
        // them.
        const long source = at > 0 ? at - 1 : at + length;
        formats->Apply(at, at + length, formats->FormatAt(source));
    }
    modified = true;
    historyDue = true;
    view->QueueRedraw();
}

// While an input method is still composing, historyDue stays set and nothing is recorded, so the
// composed text enters the history once it is finished rather than piece by piece.
void OdRtfEditCtrl::OnIdle(wxIdleEvent& event)
{
    // Changes between two idle times (a key press, a paste) are one step of the history.
    if (historyDue && !view->IsPreeditOpen())
        RecordHistory();
    event.Skip();
}

// ---------------------------------------------------------------------------------------------
// Format commands

void OdRtfEditCtrl::NotifyFormatChange()
{
    // A change of formats is a change of the document for whoever follows the text (the page keeps
    // unsaved documents in the recovery folder), though the text view reports none.
    wxCommandEvent changed(wxEVT_TEXT, GetId());
    changed.SetEventObject(this);
    changed.SetString(wxString());
    ProcessWindowEvent(changed);
}

void OdRtfEditCtrl::ToggleEffect(OdRichEffect effect)
{
    long from = 0, to = 0;
    view->GetSelection(&from, &to);
    if (from >= to || !IsEditable())
        return;
    if (historyDue)
        RecordHistory();
    // Decided once for the whole selection, so that a partly bold selection ends up uniform
    // instead of having each part flipped. The change is then made span by span, which keeps the
    // faces, sizes and colours that differ between the spans.
    const bool on = OdEffectTurnsOn(GetRuns(from, to), effect);
    for (const OdGtkFormatSpan& span : formats->Read(from, to)) {
        OdRtfFormat format = ToRtf(span.format);
        OdSetEffect(format, effect, on);
        formats->Apply(span.from, span.to, ToGtk(format));
    }
    modified = true;
    // Recorded at once, as the view reports no change that would set historyDue, and before the
    // event, so that handlers already find the step in the history.
    RecordHistory();
    NotifyFormatChange();
    view->QueueRedraw();
}

void OdRtfEditCtrl::ApplyColour(const wxColour& colour, bool background)
{
    long from = 0, to = 0;
    view->GetSelection(&from, &to);
    if (from >= to || !colour.IsOk() || !IsEditable())
        return;
    if (historyDue)
        RecordHistory();
    const OdRtfColour applied = OdColourToApply(GetRuns(from, to), FromWx(colour), background);
    for (const OdGtkFormatSpan& span : formats->Read(from, to)) {
        // Only one of the two colours is changed, directly in the GTK format. Going through ToRtf,
        // as ToggleEffect does, would also write the editor's face and size into spans that have
        // none of their own.
        OdGtkCharFormat format = span.format;
        (background ? format.back : format.text) = ToWx(applied);
        formats->Apply(span.from, span.to, format);
    }
    // Drops the selection before the step is recorded, so redoing a colour change brings back a
    // caret at the start of the range, while ToggleEffect keeps its selection.
    view->SetInsertionPoint(from);
    modified = true;
    RecordHistory();
    NotifyFormatChange();
    view->QueueRedraw();
}

// ---------------------------------------------------------------------------------------------
// Editing

void OdRtfEditCtrl::WriteText(const wxString& text)
{
    long from = 0, to = 0;
    view->GetSelection(&from, &to);
    Replace(from, to, text);
}

// A negative end means the end of the text. Recording both before and after makes the replacement
// a step of its own, separate from the typing around it.
void OdRtfEditCtrl::Replace(long from, long to, const wxString& value)
{
    if (to < 0)
        to = view->GetLastPosition();
    if (historyDue)
        RecordHistory();
    ReplaceKeepingFormat(from, to, value);
    view->ScrollCaretIntoView();
    RecordHistory();
}

void OdRtfEditCtrl::ReplaceKeepingFormat(long from, long to, const wxString& value)
{
    // Text written over a range takes the format the range began with.
    const bool over = from < to;
    // Has to be read before the replacement, which removes the character that carries it. Writing
    // "abc" over 4 to 9 gives 4 up to 7 the format character 4 had. A plain insertion has no such
    // format and is left to OnBufferChanged.
    const OdGtkCharFormat kept = over ? formats->FormatAt(from) : OdGtkCharFormat();
    view->Replace(from, to, value);
    if (over)
        formats->Apply(from, from + static_cast<long>(value.length()), kept);
}

// The ranges must be in ascending order and must not overlap. All replacements together make one
// step of the history. With ranges 2 to 4 and 8 to 10 and a value of five characters, replacing
// the first one first would move the second to 11.
void OdRtfEditCtrl::ReplaceEach(const std::vector<OdReplaceString>& ranges, const wxString& value)
{
    if (ranges.empty())
        return;
    if (historyDue)
        RecordHistory();
    // From the last to the first, so that the positions of those still to come hold.
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
        if (it->start < it->end)
            ReplaceKeepingFormat(it->start, it->end, value);
    view->ScrollCaretIntoView();
    RecordHistory();
}

void OdRtfEditCtrl::Paste()
{
    wxString text;
    if (!IsEditable() || !OdReadClipboardText(text))
        return;
    // The pairs go first; if single carriage returns were replaced before them, each "\r\n" would
    // become two line breaks.
    text.Replace("\r\n", "\n");
    text.Replace("\r", "\n");
    if (!text.empty())
        WriteText(text);
}

void OdRtfEditCtrl::Indent()
{
    long from = 0, to = 0;
    view->GetSelection(&from, &to);
    if (!OdBlockIndent::IsIndentSelection(*view, from, to)) {
        WriteText("\t");
        return;
    }
    const wxString block = OdBlockIndent::IndentText(view->GetRange(from, to));
    Replace(from, to, block);
    // The indented block is selected again at its new length, so that pressing TAB repeatedly
    // keeps indenting the same lines.
    view->SetSelection(from, from + static_cast<long>(block.length()));
}

void OdRtfEditCtrl::Unindent()
{
    long from = 0, to = 0, start = 0, end = 0;
    view->GetSelection(&from, &to);
    if (!OdBlockIndent::UnindentRange(*view, from, to, &start, &end))
        return;
    // The number of spaces that may be taken off a line is the tab width without its fraction, 8
    // when there are no settings, and never negative.
    const int maxSpaces = settings ? std::max(0, static_cast<int>(settings->tab_width)) : 8;
    const wxString block = OdBlockIndent::UnindentText(view->GetRange(start, end), maxSpaces);
    Replace(start, end, block);
    view->SetSelection(start, start + static_cast<long>(block.length()));
}

void OdRtfEditCtrl::ParagraphUp()
{
    view->SetInsertionPoint(OdParagraphUpTarget(*view));
    view->ScrollCaretIntoView();
}

void OdRtfEditCtrl::ParagraphDown()
{
    view->SetInsertionPoint(OdParagraphDownTarget(*view));
    view->ScrollCaretIntoView();
}

void OdRtfEditCtrl::DropFiles(const wxArrayString& paths, const wxPoint& at)
{
    // Moving the caret also drops the selection, so WriteText inserts the paths at the drop point
    // instead of replacing selected text. The files themselves are not opened.
    view->SetInsertionPoint(view->NearestPositionAtPoint(at));
    if (!IsEditable())
        return;
    wxString text;
    for (const wxString& path : paths)
        text += path + "\n";
    WriteText(text);
    SetFocus();
}

void OdRtfEditCtrl::OnLeftDClick(wxMouseEvent& event)
{
    // The word as the plain-text editor takes it (a run of kanji, of kana, ...), where the text view's
    // own word breaks would take a single Japanese character.
    const long pos = view->PositionAtPoint(event.GetPosition());
    const long lineStart = view->GetLineStart(pos);
    long start = 0, end = 0;
    // The word search works in columns of the line, so the line's start is taken off before and
    // added again after: at position 45 in a line starting at 40 it is asked for column 5, and a
    // word from 3 to 8 is selected as 43 to 48.
    OdWordExtent(view->GetRange(lineStart, view->GetLineEnd(pos)), pos - lineStart, &start, &end);
    view->SelectWithCaret(lineStart + start, lineStart + end);
    SetFocus();
}

void OdRtfEditCtrl::OnMotion(wxMouseEvent& event)
{
    focusFollow.OnMotion(this, event.GetPosition());
    event.Skip();
}

// The order of the tests matters: an open composition gets its keys before any shortcut, and a
// held document stops editing keys before a command can act on them. A key handled here is not
// skipped, so the text view does not act on it a second time; whatever is left over goes on to it.
void OdRtfEditCtrl::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const int mods = event.GetModifiers();
    const bool editable = IsEditable();
    if (view->IsPreeditOpen()) {
        event.Skip();
        return;
    }
    if (editableAsked && IsHeldByLoad() && OdIsEditingKey(event)) {
        OnKeyWhileHeld();
        return;
    }
    // The modifiers must match exactly, so Ctrl+Shift+Z is not taken for Ctrl+Z. Paste, Undo, Redo
    // and ToggleEffect check for themselves whether the control is editable.
    if (mods == wxMOD_CONTROL) {
        switch (key) {
        case 'B': ToggleEffect(OdRichEffect::Bold); Refresh(); return;
        case 'I': ToggleEffect(OdRichEffect::Italic); Refresh(); return;
        case 'U': ToggleEffect(OdRichEffect::Underline); Refresh(); return;
        case WXK_UP: ParagraphUp(); return;
        case WXK_DOWN: ParagraphDown(); return;
        case 'V': Paste(); return;
        case 'Z': Undo(); return;
        case 'Y': Redo(); return;
        default: break;
        }
    }
    if (mods == wxMOD_SHIFT && key == WXK_INSERT) {
        Paste();
        return;
    }
    // TAB is used up even in a read-only control; only the indentation depends on the editable
    // state.
    if (key == WXK_TAB && mods == wxMOD_NONE) {
        if (editable)
            Indent();
        return;
    }
    if (key == WXK_TAB && mods == wxMOD_SHIFT) {
        if (editable)
            Unindent();
        return;
    }
    event.Skip();
}

// ---------------------------------------------------------------------------------------------
// Settings and underlines

void OdRtfEditCtrl::ApplySettings(bool reformat)
{
    if (!settings)
        return;
    const OdSettings& s = *settings;
    const wxColour under = s.check_edit_under_color ? s.under_color : wxColour();
    cursorLine.SetColour(under);
    lastLine.SetColour(under);
    view->SetMargins(std::max(0, static_cast<int>(s.edit_margin)), std::max(0, static_cast<int>(s.edit_margin)));
    // The base class versions: wxTextCtrl's own would rewrite the text and lose its formats.
    wxTextCtrlBase::SetBackgroundColour(s.set_back_color_chk && s.back_color.IsOk()
                                            ? s.back_color
                                            : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    if (s.font.IsOk())
        wxTextCtrlBase::SetFont(s.font);
    // Measured after the font is set, because the line spacing and the tab stops below are derived
    // from it. With a height of 18, a spacing of 1.5 adds 9 pixels below each line, 2 adds 18, and
    // any other value adds none.
    const int textHeight = GetTextExtent("a").y;
    const double factor = s.line_space == "1.5" ? 1.5 : s.line_space == "2" ? 2.0 : 1.0;
    const int below = static_cast<int>(std::lround((factor - 1.0) * textHeight));
    view->SetPixelsBelowLines(below);
    view->SetRowHeight(textHeight, below);
    // A unit of tab width counts as half the font size: 10 points and a width of 8 give 40 points,
    // which is 60 pixels at 1.5 pixels per point.
    view->SetTabInterval(static_cast<int>(GetFont().GetFractionalPointSize() * s.tab_width / 2.0 * view->PixelsPerPoint()));
    if (reformat && s.font.IsOk() && view->GetLastPosition() > 0) {
        if (historyDue)
            RecordHistory();
        // The editor font replaces face, size, bold, italic and underline throughout the text. The
        // text and background colours of each span are kept, which is why the spans are changed
        // one at a time.
        const OdRtfFormat editor = ToRtf(OdGtkCharFormat());
        for (const OdGtkFormatSpan& span : formats->Read(0, -1)) {
            OdRtfFormat format = ToRtf(span.format);
            format.face = editor.face;
            format.halfPoints = editor.halfPoints;
            format.bold = s.font.GetWeight() >= wxFONTWEIGHT_BOLD;
            format.italic = s.font.GetStyle() != wxFONTSTYLE_NORMAL;
            format.underline = s.font.GetUnderlined();
            formats->Apply(span.from, span.to, ToGtk(format));
        }
        modified = true;
        RecordHistory();
    }
    view->QueueRedraw();
}

void OdRtfEditCtrl::UpdateUnderlines()
{
    if (!settings || !settings->check_edit_under_color) {
        cursorLine.Hide();
        lastLine.Hide();
        return;
    }
    wxRect cell;
    if (view->CellAt(view->GetInsertionPoint(), &cell))
        cursorLine.Place(cell.y + cell.height - 1);
    else
        cursorLine.Hide();
    const long last = view->GetLastPosition();
    // Shown only when the last line fits completely into the window. The line sits on the bottom
    // pixel row of the cell: a cell at 40 with a height of 20 puts it at 59.
    if (view->CellAt(last, &cell) && cell.y + cell.height <= view->GetTextWindowSize().y)
        lastLine.Place(cell.y + cell.height - 1);
    else
        lastLine.Hide();
}

void OdRtfEditCtrl::CollectOverlayLines(std::vector<OdOverlayLine>& lines)
{
    // The positions are worked out anew each time the lines are collected, so they fit the present
    // caret, scroll position and text.
    UpdateUnderlines();
    for (const OdRtcUnderLine* line : {&cursorLine, &lastLine})
        if (line->IsShown())
            lines.push_back(OdOverlayLine{line->GetY(), line->GetColour()});
}

// ---------------------------------------------------------------------------------------------
// Context menu

wxMenu* OdRtfEditCtrl::GetContextMenu()
{
    // Built on first use and kept by the control; callers get a plain pointer and must not delete
    // it.
    if (!contextMenu)
        contextMenu = OdMakeEditorMenu(false);
    return contextMenu.get();
}

void OdRtfEditCtrl::OnContextMenu(wxContextMenuEvent&) { PopupMenu(GetContextMenu()); }

// Undo, redo and select all act here; the other items go on to the frame as its menu commands.
void OdRtfEditCtrl::OnMenuCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case CMD_UNDO: Undo(); break;
    case CMD_REDO: Redo(); break;
    // wxWidgets takes the pair -1, -1 as the whole text.
    case CMD_SELECT_ALL: SetFocus(); SetSelection(-1, -1); break;
    default: event.Skip(); break;
    }
}
