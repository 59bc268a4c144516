/*
 * Adds plain-text loading, saving, link and key handling to the rich text control. A load fills
 * loadFacts, which then decides whether the document is held read-only, which notice says why, and
 * in which format SaveTextFile writes. The control is editable when the caller asked for it and no
 * hold applies, so a change to either must be followed by ApplyEditable. Links are searched for on
 * demand in the text around a position, for painting rows and for double clicks alike.
 */
#include "editors/OdTextCtrl.h"

#include "base/OdMenus.h"
#include "base/OdMessages.h"
#include "base/OdShell.h"
#include "base/OdStatusLine.h"
#include "editors/OdEditingKey.h"
#include "editors/OdEditorMenu.h"
#include "editors/OdFocusFollow.h"
#include "editors/OdParagraphJump.h"
#include "editors/OdTextDropTarget.h"
#include "files/OdFileKind.h"
#include "settings/OdSettings.h"
#include "text/OdLineScan.h"
#include "text/OdTextFile.h"
#include "text/OdTextLink.h"
#include "util/OdLimits.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <utility>

namespace {

// The configured colour counts only when it is switched on and valid; the constructor and
// ApplySettings share this rule, so both fall back to the same grey.
wxColour UnderlineColourOf(const OdSettings& s)
{
    return s.check_edit_under_color && s.under_color.IsOk() ? s.under_color : wxColour(205, 205, 205);
}

bool ExistsOnDisk(const wxString& path) { return wxFileExists(path) || wxDirExists(path); }

// A row that ends in a line break is not final even when it reaches the end: for "ab" and a line
// feed, last is 3, textEnd 2 and next 3, so the empty row at 3 is still visited. The first test
// stops the walk at a row that does not advance, which would otherwise repeat forever.
bool IsFinalRow(const OdGtkTextView::Row& row, long last)
{
    return row.next <= row.start || (row.next >= last && row.textEnd >= row.next);
}

}  // namespace

wxBEGIN_EVENT_TABLE(OdTextCtrl, OdRichTextCtrl)
    EVT_TEXT_URL(wxID_ANY, OdTextCtrl::OnUrl)
    EVT_CONTEXT_MENU(OdTextCtrl::OnContextMenu)
    EVT_MENU(CMD_UNDO, OdTextCtrl::OnMenuCommand)
    EVT_MENU(CMD_REDO, OdTextCtrl::OnMenuCommand)
    EVT_MENU(CMD_SELECT_ALL, OdTextCtrl::OnMenuCommand)
wxEND_EVENT_TABLE()

// Automatic link detection is left out: it breaks pasting over a selection on GTK, and the
// double-click handling finds links anyway.
OdTextCtrl::OdTextCtrl(wxWindow* parent, OdSettings* settings)
    : OdRichTextCtrl(parent, wxID_ANY, wxColour(0, 0, 127), *wxWHITE, UnderlineColourOf(*settings),
                     wxTE_MULTILINE | wxTE_RICH2 | wxTE_NOHIDESEL | wxTE_PROCESS_TAB | wxVSCROLL |
                         wxALWAYS_SHOW_SB | wxBORDER_STATIC),
      settings(settings)
{
    // A wxWidgets window owns its drop target, so the target goes with the control and the
    // captured this stays valid while it exists.
    SetDropTarget(new OdTextDropTarget(this, GetView(),
                                       [this](const wxArrayString& paths, const wxPoint& at) { DropFiles(paths, at); }));
    // Before the control's own key handling, which would act on a held document's keys.
    Bind(wxEVT_KEY_DOWN, &OdTextCtrl::OnKeyWhileHeld, this);
}

OdTextCtrl::~OdTextCtrl() = default;

const OdSettings& OdTextCtrl::Settings() const { return *settings; }

// ---------------------------------------------------------------------------------------------
// Files

OdRet OdTextCtrl::OpenFile(const wxString& path)
{
    noteFolder = wxPathOnly(path);
    switch (GetFileKind(path, Settings().check_extodz_enable)) {
    case KindBmp:
    case KindPng:
        NewDocument();
        return OdRet::Success();
    case KindText:
        return LoadText(path);
    default:
        return OdRet::Failure();
    }
}

OdRet OdTextCtrl::LoadText(const wxString& path)
{
    OdLoadedText loaded;
    OdLoadTextFile(path, static_cast<CharCode>(Settings().char_code), loaded, OdTextForm::Utf8);
    loadFacts = loaded.facts;
    // Consent belongs to one document: without this reset, a loss accepted for the previous file
    // would release this one too.
    lossAccepted = false;
    lossQuestionAsked = false;
    // A setting that names neither code decides nothing: the control keeps what it shows. A file
    // that could not be read shows nothing of an earlier document.
    if (loadFacts.format.code != CharCode::Undetermined || loadFacts.loss != OdLoadLoss::None)
        LoadValue(std::move(loaded.utf8));
    ApplyEditable();
    TakeSavedSnapshot();
    return OdRet::Success();
}

void OdTextCtrl::NewDocument()
{
    loadFacts = OdLoadFacts();
    lossAccepted = false;
    lossQuestionAsked = false;
    ChangeValue(wxString());
    ApplyEditable();
    TakeSavedSnapshot();
}

// A loss holds the document unless it is both of an acceptable kind and accepted by the user;
// consent alone does not release the other kinds.
bool OdTextCtrl::IsHeldByLoad() const
{
    return loadFacts.loss != OdLoadLoss::None && !(loadFacts.IsAcceptableLoss() && lossAccepted);
}

// The wish is stored even while a document is held, so it takes effect when ApplyEditable runs
// after the hold ends.
void OdTextCtrl::SetEditable(bool editable)
{
    editableAsked = editable;
    ApplyEditable();
}

// The qualified call is needed: this class's own SetEditable would overwrite the stored wish and
// call ApplyEditable again without end.
void OdTextCtrl::ApplyEditable() { wxTextCtrl::SetEditable(editableAsked && !IsHeldByLoad()); }

namespace {

const char* CodeName(CharCode code) { return code == CharCode::ShiftJis ? "Shift-JIS" : "UTF-8"; }

}  // namespace

// The ids returned here are also the case labels in GetLoadNoticeText, so a new kind of loss whose
// message takes arguments needs an entry in both. An accepted loss gives 0.
int OdTextCtrl::GetLoadNoticeId() const
{
    if (!IsHeldByLoad())
        return 0;
    switch (loadFacts.loss) {
    case OdLoadLoss::Undecodable: return 200;
    case OdLoadLoss::ZeroBytes: return 201;
    case OdLoadLoss::WideText: return 202;
    case OdLoadLoss::Unreadable: return 203;
    case OdLoadLoss::TooLarge: return 260;
    case OdLoadLoss::LongLines: return 261;
    case OdLoadLoss::None: break;
    }
    return 0;
}

wxString OdTextCtrl::GetLoadNoticeText() const
{
    const int id = GetLoadNoticeId();
    switch (id) {
    case 200:
        return wxString::Format(OdMsg(id), static_cast<unsigned long>(loadFacts.lostBytes),
                                CodeName(loadFacts.format.code));
    case 202: return wxString::Format(OdMsg(id), OdWideCodeName(loadFacts.wideCode));
    case 203: return wxString::Format(OdMsg(id), wxSysErrorMsgStr(loadFacts.readError));
    // Shifting by 20 turns bytes into mebibytes: 3145728 would read as 3.
    case 260: return wxString::Format(OdMsg(id), static_cast<unsigned long>(OdLimits::NoteBytes >> 20));
    case 261: return wxString::Format(OdMsg(id), static_cast<unsigned long>(OdLimits::ShownLineChars));
    case 0: return wxString();
    default: return OdMsg(id);
    }
}

bool OdTextCtrl::AskToSaveAsUtf8(const OdUnsavableChar& unsavable) const
{
    const wxString text = wxString::Format(OdMsg(205), unsavable.line, wxString(unsavable.character),
                                           static_cast<unsigned>(unsavable.character.GetValue()));
    return OdMessageBoxText(205, text, wxYES_NO) == wxYES;
}

OdRet OdTextCtrl::SaveTextFile(const wxString& path)
{
    // Never over bytes the document could not show as they are, unless the user accepted that.
    if (IsHeldByLoad())
        return OdRet::Failure();
    // A copy, so a failed save leaves the loaded format unchanged for the next attempt.
    OdTextFormat format = loadFacts.format;
    if (format.code == CharCode::Undetermined)
        format.code = static_cast<CharCode>(Settings().char_code);
    const wxString text = GetValue();
    OdUnsavableChar unsavable;
    OdRet ret = OdSaveTextFile(path, text, format, &unsavable);
    bool nowUtf8 = false;
    // The question is asked only when a Shift-JIS save names a character it could not store. Any
    // other failure, or a refusal by the user, returns the first result.
    if (!ret.Ok() && format.code == CharCode::ShiftJis && unsavable.position != wxString::npos &&
        AskToSaveAsUtf8(unsavable)) {
        format.code = CharCode::Utf8;
        format.byteOrderMark = true;
        ret = OdSaveTextFile(path, text, format);
        nowUtf8 = true;
    }
    if (ret.Ok()) {
        // The file now holds what is shown. An undecided code stays undecided (the setting goes on
        // deciding) unless the user chose UTF-8.
        const CharCode loadedCode = loadFacts.format.code;
        // The accepted loss ends here and only the format is carried on. A file loaded as
        // Undetermined and written as Shift-JIS by the setting returns to Undetermined, so a later
        // change of the setting still affects the next save.
        loadFacts = OdLoadFacts();
        loadFacts.format = format;
        if (!nowUtf8)
            loadFacts.format.code = loadedCode;
        TakeSavedSnapshot();
    }
    return ret;
}

// ChangeValue, unlike SetValue, sends no wxEVT_TEXT. The load facts stay, so a later save still
// uses the loaded format.
void OdTextCtrl::SetText(const wxString& text) { ChangeValue(text); }

bool OdTextCtrl::FindDisplayedLine(const std::function<bool(const wxString&)>& take) const
{
    // A control that is not on screen has no rows yet: its lines count whole.
    if (!IsShownOnScreen()) {
        for (long line = 0; line < GetNumberOfLines(); ++line) {
            if (take(GetLineText(line)))
                return true;
        }
        return false;
    }
    auto& view = const_cast<OdTextCtrl*>(this)->GetView();
    const long last = GetLastPosition();
    long pos = 0;
    for (;;) {
        // Rows chain through next, so a logical line wrapped over three rows gives take three
        // texts.
        const OdGtkTextView::Row row = view.RowAt(pos);
        if (take(GetRange(row.start, row.textEnd)))
            return true;
        if (IsFinalRow(row, last))
            return false;
        pos = row.next;
    }
}

void OdTextCtrl::ApplySettings()
{
    const OdSettings& s = Settings();
    // Tab width, margin and line spacing go in with the font, so without a valid font none of them
    // is applied.
    if (s.font.IsOk())
        SetEditorFormat(s.tab_width, s.edit_margin, s.font, s.line_space);
    SetShowUnderlines(!s.hide_under);
    SetBackgroundColour(s.set_back_color_chk && s.back_color.IsOk() ? s.back_color
                                                                    : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    SetUnderlineColour(UnderlineColourOf(s));
    // The old highlights go first, or each run would add the same strings again.
    ClearPatternHighlights();
    for (size_t i = 0; i < s.GetColorStrCount(); ++i) {
        wxString text;
        wxColour foreground, background;
        if (s.GetColorStr(i, text, foreground, background))
            AddPatternHighlight(new OdColorStrEntry(text, foreground, background));
    }
    MarkDirty();
}

// ---------------------------------------------------------------------------------------------
// Keys


// A held document takes no edits: the first editing key asks whether to accept a loss that can be
// accepted; after that, and for a document that is never saved, it says again why.
void OdTextCtrl::OnKeyWhileHeld(wxKeyEvent& event)
{
    // The key also passes when the caller asked for read-only, since accepting the loss would not
    // make such a document editable.
    if (!editableAsked || !IsHeldByLoad() || !OdIsEditingKey(event)) {
        event.Skip();
        return;
    }
    if (loadFacts.IsAcceptableLoss() && !lossQuestionAsked) {
        // Set before the dialog opens, so the question comes once per load whatever the answer.
        // The key that raised it is swallowed even after a Yes; typing starts with the next one.
        lossQuestionAsked = true;
        const wxString question = wxString::Format(OdMsg(204), static_cast<unsigned long>(loadFacts.lostBytes),
                                                   CodeName(loadFacts.format.code));
        if (OdMessageBoxText(204, question, wxYES_NO) == wxYES) {
            lossAccepted = true;
            ApplyEditable();
        }
        return;
    }
    OdTellStatus(this, GetLoadNoticeText());
}

void OdTextCtrl::MoveCaretToRow(long rowStart)
{
    GetView().SetInsertionPoint(rowStart);
    GetView().ScrollCaretIntoView();
    MarkDirty();
}

void OdTextCtrl::OnParagraphDown() { MoveCaretToRow(OdParagraphDownTarget(GetView())); }

void OdTextCtrl::OnParagraphUp() { MoveCaretToRow(OdParagraphUpTarget(GetView())); }

void OdTextCtrl::OnWordStartForward()
{
    const long caret = GetView().GetInsertionPoint();
    long column = 0, line = 0;
    if (!PositionToXY(caret, &column, &line))
        return;
    // The word start is a column, so the line's first position is added: a line starting at 120
    // with the next word at column 9 puts the caret at 129.
    const long target = XYToPosition(0, line) + OdNextWordStart(GetLineText(line), column);
    GetView().SetInsertionPoint(target);
    GetView().ScrollCaretIntoView();
    MarkDirty();
}

void OdTextCtrl::OnTextEnter()
{
    if (!Settings().check_auto_indent)
        return;
    long column = 0, line = 0;
    if (!PositionToXY(GetInsertionPoint(), &column, &line) || line == 0)
        return;
    // Written on its own, so undo takes the indentation back before the line break.
    const wxString indent = OdLeadingBlanks(GetLineText(line - 1));
    if (!indent.empty())
        WriteText(indent);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void OdTextCtrl::OnMotion(wxMouseEvent& event)
{
    focusFollow.OnMotion(this, event.GetPosition());
    OdRichTextCtrl::OnMotion(event);
}

// The event is neither skipped nor passed to the base class, because DoubleClickAt does its own
// word selection.
void OdTextCtrl::OnLeftDClick(wxMouseEvent& event) { DoubleClickAt(event.GetPosition()); }

std::vector<OdLinkRange> OdTextCtrl::LinksAround(long from, long to) const
{
    // A token longer than this is not followed further: a line of one huge word stays quick.
    constexpr long MaxReach = 4096;
    auto& view = const_cast<OdTextCtrl*>(this)->GetView();
    // The logical line is cut to the reach on both sides: with the line starting at 2000 and from
    // at 10000, reading starts at 5904. Links found are relative to that start and are shifted
    // back below.
    const long start = std::max(view.GetLineStart(from), from - MaxReach);
    const long end = std::min(view.GetLineEnd(to), to + MaxReach);
    std::vector<OdLinkRange> links = OdFindLinks(GetRange(start, end), noteFolder, ExistsOnDisk);
    for (OdLinkRange& link : links) {
        link.start += start;
        link.end += start;
    }
    return links;
}

std::vector<OdColourRange> OdTextCtrl::ColourLinks(const OdGtkTextView::Row& row)
{
    std::vector<OdColourRange> colours;
    if (row.textEnd <= row.start)
        return colours;
    const wxColour linkColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HOTLIGHT);
    for (const OdLinkRange& link : LinksAround(row.start, row.textEnd)) {
        // Each row paints its own share of a link, as offsets from the row start. For a row
        // 100..150 and a link 140..170 that is 40..50, and a following row starting at 150 gets
        // 0..20. An empty share is dropped.
        const long start = std::max(link.start, row.start), end = std::min(link.end, row.textEnd);
        if (start < end)
            colours.push_back({start - row.start, end - row.start, linkColour, wxColour(), false, true});
    }
    return colours;
}

void OdTextCtrl::DoubleClickAt(const wxPoint& point)
{
    OdGtkTextView& view = GetView();
    const long pos = view.PositionAtPoint(point);
    long column = 0, line = 0;
    if (!PositionToXY(pos, &column, &line))
        return;
    const wxString lineText = GetLineText(line);
    bool missingPath = false;
    // The whole trimmed line is tested as one path, but the result is only noted: a link under the
    // pointer comes first, and the message waits until none was found.
    if (OdLooksLikePath(lineText)) {
        wxString trimmed = lineText;
        trimmed.Trim(true).Trim(false);
        const wxString path = OdPathOfToken(trimmed, noteFolder);
        missingPath = path.empty() || !ExistsOnDisk(path);
    }

    for (const OdLinkRange& link : LinksAround(pos, pos + 1)) {
        // The end is exclusive, so a position just past the link does not open it.
        if (pos >= link.start && pos < link.end) {
            OpenLink(this, link.target);
            return;
        }
    }
    if (missingPath) {
        OdMessageBox(113, wxOK);
        return;
    }
    long start = 0, end = 0;
    WordExtent(line, column, &start, &end);
    view.SelectWithCaret(start, end);
    SetFocus();
}

void OdTextCtrl::DropFiles(const wxArrayString& paths, const wxPoint& at)
{
    // The caret moves even in a read-only editor, where nothing is written. Otherwise all paths go
    // in with one WriteText call.
    GetView().SetInsertionPoint(GetView().NearestPositionAtPoint(at));
    if (IsEditable()) {
        wxString text;
        for (const wxString& path : paths)
            text += path + "\n";
        if (!text.empty())
            WriteText(text);
    }
    SetFocus();
}

void OdTextCtrl::OnUrl(wxTextUrlEvent& event)
{
    // Consumed: the editor opens links itself on a double click.
    if (event.GetMouseEvent().RightUp())
        ShowContextMenu();
}

// ---------------------------------------------------------------------------------------------
// Context menu

wxMenu* OdTextCtrl::GetContextMenu()
{
    // The control keeps ownership and shows the same menu each time, so callers must not delete
    // it.
    if (!contextMenu)
        contextMenu = OdMakeEditorMenu(true);
    return contextMenu.get();
}

void OdTextCtrl::ShowContextMenu() { PopupMenu(GetContextMenu()); }

void OdTextCtrl::OnContextMenu(wxContextMenuEvent&) { ShowContextMenu(); }

// Undo, redo and select all act here; the other items go on to the frame as its menu commands.
void OdTextCtrl::OnMenuCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case CMD_UNDO: Undo(); break;
    case CMD_REDO: Redo(); break;
    // In wxWidgets a selection from -1 to -1 means the whole text.
    case CMD_SELECT_ALL: SetFocus(); SetSelection(-1, -1); break;
    default: event.Skip(); break;
    }
}
