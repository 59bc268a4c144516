/*
 * Drives the GtkTextView inside a wxTextCtrl directly, with positions counted in characters. The
 * constructor connects to the signals of the buffer, the view and the vertical adjustment; small C
 * callbacks pass these to the Handle methods, which report to the listener. Text, row and scroll
 * methods go the other way and ask GTK, with IterAt bringing positions into range first. RowAt is
 * the base of the row methods: it finds one display row of a wrapped line. Two Pango functions are
 * also replaced for the whole process, to keep hyphens out of lines wrapped at any character.
 */
#include "platform/OdGtkTextView.h"

#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

extern "C" {

// Connected without "after", so this and the delete handler run before the buffer changes: the
// iterators still describe the old text.
void OnInsertText(GtkTextBuffer*, GtkTextIter* location, gchar* text, gint len, gpointer self)
{
    static_cast<OdGtkTextView*>(self)->HandleInsert(location, text, len);
}

void OnDeleteRange(GtkTextBuffer*, GtkTextIter* start, GtkTextIter* end, gpointer self)
{
    static_cast<OdGtkTextView*>(self)->HandleDelete(start, end);
}

void OnChanged(GtkTextBuffer*, gpointer self) { static_cast<OdGtkTextView*>(self)->HandleChanged(); }

void OnBeginUserAction(GtkTextBuffer*, gpointer self) { static_cast<OdGtkTextView*>(self)->HandleUserAction(true); }

void OnEndUserAction(GtkTextBuffer*, gpointer self) { static_cast<OdGtkTextView*>(self)->HandleUserAction(false); }

void OnEventAfter(GtkWidget*, GdkEvent* event, gpointer self)
{
    static_cast<OdGtkTextView*>(self)->HandleEventAfter(event->type);
}

void OnPreeditChanged(GtkTextView*, gchar* preedit, gpointer self)
{
    static_cast<OdGtkTextView*>(self)->HandlePreedit(preedit);
}

void OnValueChanged(GtkAdjustment*, gpointer self) { static_cast<OdGtkTextView*>(self)->HandleScrolled(); }

void OnMarkSet(GtkTextBuffer*, GtkTextIter*, GtkTextMark* mark, gpointer self)
{
    static_cast<OdGtkTextView*>(self)->HandleMarkSet(mark);
}

// FALSE lets the drawing go on to other handlers.
gboolean OnDrawAfter(GtkWidget*, cairo_t* cr, gpointer self)
{
    static_cast<OdGtkTextView*>(self)->HandleDraw(cr);
    return FALSE;
}

}  // extern "C"

using SetAttributesFunction = void (*)(PangoLayout*, PangoAttrList*);

// RTLD_NEXT finds Pango's own function behind the replacement defined below. Calling it by name
// would reach the replacement again and never end. The lookup is done once and kept, and it may
// give null.
SetAttributesFunction PangoSetAttributes()
{
    static const auto next = reinterpret_cast<SetAttributesFunction>(dlsym(RTLD_NEXT, "pango_layout_set_attributes"));
    return next;
}

// Character offsets, not bytes: "é" counts as one.
long Offset(const GtkTextIter& it) { return gtk_text_iter_get_offset(&it); }

// CR LF and lone CR become LF: the text view counts CR LF as two positions.
std::string WithLineFeeds(const char* text, int len)
{
    std::string out;
    out.reserve(static_cast<size_t>(len));
    for (int i = 0; i < len; ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // A line feed right after the CR is swallowed with it: "a\r\nb\rc" becomes "a\nb\nc".
            if (i + 1 < len && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

OdGtkTextView::OdGtkTextView(wxTextCtrl* ctrl, OdGtkTextViewListener* listener)
    : listener(listener)
{
    view = GTK_TEXT_VIEW(ctrl->GetConnectWidget());
    buffer = gtk_text_view_get_buffer(view);
    vadjust = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view));
    g_signal_connect(buffer, "insert-text", G_CALLBACK(OnInsertText), this);
    g_signal_connect(buffer, "delete-range", G_CALLBACK(OnDeleteRange), this);
    g_signal_connect(buffer, "changed", G_CALLBACK(OnChanged), this);
    g_signal_connect(buffer, "begin-user-action", G_CALLBACK(OnBeginUserAction), this);
    g_signal_connect(buffer, "end-user-action", G_CALLBACK(OnEndUserAction), this);
    g_signal_connect(buffer, "mark-set", G_CALLBACK(OnMarkSet), this);
    g_signal_connect(view, "event-after", G_CALLBACK(OnEventAfter), this);
    g_signal_connect(view, "preedit-changed", G_CALLBACK(OnPreeditChanged), this);
    // Connected after the view's own drawing, so the overlay lines land on top of the text.
    g_signal_connect_after(view, "draw", G_CALLBACK(OnDrawAfter), this);
    g_signal_connect(vadjust, "value-changed", G_CALLBACK(OnValueChanged), this);
    connected = true;
}

OdGtkTextView::~OdGtkTextView() { Disconnect(); }

// May be called more than once; the destructor calls it too. The three GTK objects are held
// without a reference, so the first call has to come while they still exist.
void OdGtkTextView::Disconnect()
{
    if (!connected)
        return;
    connected = false;
    g_signal_handlers_disconnect_by_data(buffer, this);
    g_signal_handlers_disconnect_by_data(view, this);
    g_signal_handlers_disconnect_by_data(vadjust, this);
}

void OdGtkTextView::IterAt(long pos, void* iter) const
{
    // Clamping also keeps negative positions away from GTK, which takes offset -1 to mean the end
    // of the text: here -1 gives the start.
    gtk_text_buffer_get_iter_at_offset(buffer, static_cast<GtkTextIter*>(iter),
                                       static_cast<gint>(std::clamp(pos, 0L, GetLastPosition())));
}

// Pango (1.44 on) draws a hyphen where it breaks a line inside a word, and the editor wraps at any
// character: "with" became "wit-" and "h". GTK 3 offers no tag property for Pango's insert-hyphens
// attribute, but the text view gives every line it lays out its text and attributes (after its wrap
// mode and width), then asks for the line's extents, all through these two functions. The attribute
// costs Pango work on every piece of every line, and only matters where a line wraps, which few do:
// so a line is laid out as it is, and only one that wrapped at characters is laid out again with
// hyphens turned off, before the text view reads its size.
namespace {

using GetExtentsFunction = void (*)(PangoLayout*, PangoRectangle*, PangoRectangle*);

GetExtentsFunction PangoGetExtents()
{
    static const auto next = reinterpret_cast<GetExtentsFunction>(dlsym(RTLD_NEXT, "pango_layout_get_extents"));
    return next;
}

// The layout whose attributes were just set, until its extents are asked for: GTK's main loop is
// single-threaded, but a layout may be used on another thread, which then has its own.
thread_local PangoLayout* freshlySet = nullptr;

}  // namespace

extern "C" void pango_layout_set_attributes(PangoLayout* layout, PangoAttrList* attrs)
{
    const SetAttributesFunction setAttributes = PangoSetAttributes();
    if (!setAttributes)
        return;
    setAttributes(layout, attrs);
    // Only layouts wrapping at characters are remembered. Setting any other layout's attributes
    // clears the mark, so a stale pointer is not kept for a layout that was never measured.
    freshlySet = layout && pango_layout_get_wrap(layout) == PANGO_WRAP_CHAR ? layout : nullptr;
}

extern "C" void pango_layout_get_extents(PangoLayout* layout, PangoRectangle* ink, PangoRectangle* logical)
{
    const GetExtentsFunction getExtents = PangoGetExtents();
    const SetAttributesFunction setAttributes = PangoSetAttributes();
    if (!getExtents || !setAttributes)
        return;
    // The mark is used up by the first measurement, so asking for the extents again does not add
    // the attribute again.
    const bool fresh = layout && layout == freshlySet;
    if (fresh)
        freshlySet = nullptr;
    getExtents(layout, ink, logical);
    // The layout has to be measured first: whether it wrapped is known only once it is laid out.
    // Lines that fit on one row leave here at the cost of a few checks.
    if (!fresh || pango_layout_get_wrap(layout) != PANGO_WRAP_CHAR || !pango_layout_is_wrapped(layout))
        return;
    PangoAttrList* attrs = pango_layout_get_attributes(layout);
    // The list returned belongs to the layout, so a copy is changed. A layout without attributes
    // starts from an empty list.
    PangoAttrList* withoutHyphens = attrs ? pango_attr_list_copy(attrs) : pango_attr_list_new();
    // A new attribute covers the whole text unless given a range, so hyphens go off for the entire
    // line.
    pango_attr_list_insert_before(withoutHyphens, pango_attr_insert_hyphens_new(FALSE));
    // Goes straight to Pango's function; the replacement above would mark the layout as fresh
    // again.
    setAttributes(layout, withoutHyphens);
    pango_attr_list_unref(withoutHyphens);
    // The first extents were those of the hyphenated layout, so the caller's rectangles are filled
    // again.
    getExtents(layout, ink, logical);
}

// ---------------------------------------------------------------------------------------------
// Text

long OdGtkTextView::GetLastPosition() const { return gtk_text_buffer_get_char_count(buffer); }

// Hidden characters are included (TRUE), so the result matches the positions. Positions outside
// the text are clamped, and an empty or reversed range gives an empty string.
wxString OdGtkTextView::GetRange(long from, long to) const
{
    if (from >= to)
        return wxString();
    GtkTextIter s, e;
    IterAt(from, &s);
    IterAt(to, &e);
    gchar* text = gtk_text_buffer_get_text(buffer, &s, &e, TRUE);
    wxString out = wxString::FromUTF8(text);
    g_free(text);
    return out;
}

void OdGtkTextView::GetSelection(long* from, long* to) const
{
    GtkTextIter s, e;
    // Without a selection both bounds are the caret's position.
    gtk_text_buffer_get_selection_bounds(buffer, &s, &e);
    *from = Offset(s);
    *to = Offset(e);
    if (*from > *to)
        std::swap(*from, *to);
}

long OdGtkTextView::GetInsertionPoint() const
{
    GtkTextIter it;
    gtk_text_buffer_get_iter_at_mark(buffer, &it, gtk_text_buffer_get_insert(buffer));
    return Offset(it);
}

void OdGtkTextView::SetInsertionPoint(long pos)
{
    GtkTextIter it;
    IterAt(pos, &it);
    gtk_text_buffer_place_cursor(buffer, &it);
}

void OdGtkTextView::SetSelection(long from, long to) { SelectWithCaret(from, to); }

// GTK takes the caret first and the anchor second. Both marks move in one call, so there is no
// moment with a selection from the old anchor to the new caret. The caret may lie before the
// anchor.
void OdGtkTextView::SelectWithCaret(long anchor, long caret)
{
    GtkTextIter a, c;
    IterAt(anchor, &a);
    IterAt(caret, &c);
    gtk_text_buffer_select_range(buffer, &c, &a);
}

// The deletion leaves s valid at the gap and the insertion moves it behind the new text, which is
// where the caret ends up: replacing 2..5 with "xy" puts it at 4. Bounds in the wrong order are
// swapped, and an empty text only deletes.
void OdGtkTextView::Replace(long from, long to, const wxString& text)
{
    if (from > to)
        std::swap(from, to);
    GtkTextIter s, e;
    IterAt(from, &s);
    IterAt(to, &e);
    if (Offset(s) != Offset(e))
        gtk_text_buffer_delete(buffer, &s, &e);
    if (!text.empty()) {
        const wxScopedCharBuffer utf8 = text.utf8_str();
        gtk_text_buffer_insert(buffer, &s, utf8.data(), static_cast<gint>(utf8.length()));
    }
    gtk_text_buffer_place_cursor(buffer, &s);
}

// A line here runs between line breaks, however many rows it wraps into.
long OdGtkTextView::GetLineStart(long pos) const
{
    GtkTextIter it;
    IterAt(pos, &it);
    gtk_text_iter_set_line_offset(&it, 0);
    return Offset(it);
}

long OdGtkTextView::GetLineEnd(long pos) const
{
    GtkTextIter it;
    IterAt(pos, &it);
    // From a position already at its line's end, GTK would go on to the end of the next line: in
    // "ab\ncd", position 2 would give 5 instead of 2.
    if (!gtk_text_iter_ends_line(&it))
        gtk_text_iter_forward_to_line_end(&it);
    return Offset(it);
}

void OdGtkTextView::SetText(const char* utf8, size_t bytes)
{
    gtk_text_buffer_set_text(buffer, utf8, static_cast<gint>(bytes));
}

// Loads the text in pieces of at most 1 MiB and calls progress after each with the bytes taken so
// far, so the caller can act in between. Empty input clears the buffer and never calls progress.
void OdGtkTextView::SetText(const char* utf8, size_t bytes, const std::function<void(size_t taken)>& progress)
{
    constexpr size_t PieceBytes = size_t(1) << 20;
    gtk_text_buffer_set_text(buffer, "", 0);
    for (size_t done = 0; done < bytes;) {
        size_t end = bytes;
        if (bytes - done > PieceBytes) {
            // After the last line break in the piece, or else at the start of a character.
            const char* start = utf8 + done;
            const void* lineBreak = memrchr(start, '\n', PieceBytes);
            end = lineBreak ? static_cast<size_t>(static_cast<const char*>(lineBreak) - utf8) + 1 : done + PieceBytes;
            // Bytes 0x80 to 0xBF continue a UTF-8 character, and a piece must not begin with one.
            // If the cut falls between the two bytes of "é" (C3 A9), end steps back from A9 to C3.
            // Stopping at done + 1 makes every round take at least one byte.
            while (!lineBreak && end > done + 1 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
                --end;
        }
        GtkTextIter last;
        gtk_text_buffer_get_end_iter(buffer, &last);
        gtk_text_buffer_insert(buffer, &last, utf8 + done, static_cast<gint>(end - done));
        done = end;
        progress(done);
    }
}

// Hashes the buffer's UTF-8 piece by piece, 262144 characters at a time, so a big text is not
// copied whole. The result is the same as hashing it in one go.
std::string OdGtkTextView::TextDigest() const
{
    constexpr gint PieceChars = 1 << 18;
    GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
    GtkTextIter from, to;
    gtk_text_buffer_get_start_iter(buffer, &from);
    for (bool more = true; more;) {
        to = from;
        // False means the end was reached, but the piece up to there still has to be hashed, so
        // the loop ends only after this round.
        more = gtk_text_iter_forward_chars(&to, PieceChars);
        gchar* piece = gtk_text_buffer_get_text(buffer, &from, &to, TRUE);
        g_checksum_update(sum, reinterpret_cast<const guchar*>(piece), static_cast<gssize>(std::strlen(piece)));
        g_free(piece);
        from = to;
    }
    std::string digest = g_checksum_get_string(sum);
    g_checksum_free(sum);
    return digest;
}

// Uses nothing but its arguments. It equals TextDigest for the same bytes; input with CR LF
// differs from the buffer it was loaded into, where HandleInsert has left line feeds.
std::string OdGtkTextView::DigestOf(const char* utf8, size_t bytes, std::atomic<size_t>* progress)
{
    GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
    constexpr size_t Piece = size_t(1) << 18;
    for (size_t done = 0; done < bytes;) {
        const size_t n = std::min(Piece, bytes - done);
        g_checksum_update(sum, reinterpret_cast<const guchar*>(utf8 + done), static_cast<gssize>(n));
        done += n;
        if (progress)
            progress->store(done, std::memory_order_release);
    }
    std::string digest = g_checksum_get_string(sum);
    g_checksum_free(sum);
    return digest;
}

void OdGtkTextView::ScrollCaretIntoView()
{
    gtk_text_view_scroll_mark_onscreen(view, gtk_text_buffer_get_insert(buffer));
}

// ---------------------------------------------------------------------------------------------
// Format

void OdGtkTextView::SetMargins(int left, int right)
{
    gtk_text_view_set_left_margin(view, left);
    gtk_text_view_set_right_margin(view, right);
}

void OdGtkTextView::SetPixelsBelowLines(int pixels) { gtk_text_view_set_pixels_below_lines(view, pixels); }

void OdGtkTextView::SetBottomMargin(int pixels) { gtk_text_view_set_bottom_margin(view, pixels); }

void OdGtkTextView::SetTabInterval(int pixels)
{
    // Zero or less goes back to the view's default tabs.
    if (pixels <= 0) {
        gtk_text_view_set_tabs(view, nullptr);
        return;
    }
    // One stop is enough, as Pango repeats the last interval: 40 pixels gives stops at 40, 80, 120
    // and so on.
    PangoTabArray* tabs = pango_tab_array_new_with_positions(1, TRUE, PANGO_TAB_LEFT, pixels);
    gtk_text_view_set_tabs(view, tabs);
    pango_tab_array_free(tabs);
}

double OdGtkTextView::PixelsPerPoint() const
{
    double dpi = gdk_screen_get_resolution(gtk_widget_get_screen(GTK_WIDGET(view)));
    // GTK gives a negative resolution when none is set; 96 dpi then makes 96 / 72 = 1.33 pixels a
    // point.
    return (dpi > 0 ? dpi : 96.0) / 72.0;
}

// ---------------------------------------------------------------------------------------------
// Scrolling

int OdGtkTextView::GetScrollY() const { return static_cast<int>(gtk_adjustment_get_value(vadjust)); }

int OdGtkTextView::GetPageHeight() const { return static_cast<int>(gtk_adjustment_get_page_size(vadjust)); }

int OdGtkTextView::GetMaxScrollY() const
{
    // Content of 1000 pixels in a page of 300 can scroll to 700; content shorter than the page
    // gives 0, not a negative limit.
    return static_cast<int>(std::max(0.0, gtk_adjustment_get_upper(vadjust) - gtk_adjustment_get_page_size(vadjust)));
}

void OdGtkTextView::SetScrollY(int y)
{
    gtk_adjustment_set_value(vadjust, std::clamp(y, 0, GetMaxScrollY()));
}

// Going up from the middle of a row first lines that row up with the top. With rows at 0, 20 and
// 40 and the view at 30, up goes to 20 and down to 40.
bool OdGtkTextView::ScrollOneRow(int dir)
{
    const int top = GetScrollY();
    GtkTextIter at;
    gtk_text_view_get_iter_at_location(view, &at, 0, top);
    const Row row = RowAt(Offset(at));
    const int rowTop = RowTop(row.start);
    int target = top;
    if (dir > 0) {
        if (IsLastRow(row))
            return false;
        target = RowTop(row.next);
    } else if (top > rowTop) {
        target = rowTop;
    } else {
        if (rowTop <= 0)
            return false;
        GtkTextIter prev;
        gtk_text_view_get_iter_at_location(view, &prev, 0, rowTop - 1);
        target = RowTop(RowAt(Offset(prev)).start);
    }
    SetScrollY(target);
    // SetScrollY limits the target, so near the end of the text the view may not move even though
    // another row exists; the caller then gets false.
    return GetScrollY() != top;
}

long OdGtkTextView::GetTopPosition() const { return RowAt(PositionAtPoint(wxPoint(0, 0))).start; }

void OdGtkTextView::ScrollToTop(long pos)
{
    GtkTextIter it;
    // The scroll below aligns the position with the top edge (alignment 0, 0) and not merely into
    // view.
    IterAt(pos, &it);
    // The text view keeps a mark of its own for a scroll it has to put off.
    GtkTextMark* mark = gtk_text_buffer_create_mark(buffer, nullptr, &it, TRUE);
    gtk_text_view_scroll_to_mark(view, mark, 0, TRUE, 0, 0);
    gtk_text_buffer_delete_mark(buffer, mark);
}

void OdGtkTextView::KeepTopLine(const std::function<bool()>& change)
{
    GtkTextIter it;
    IterAt(GetTopPosition(), &it);
    // Left gravity: text put in right at the top goes below the mark, so the old top stays on top.
    GtkTextMark* top = gtk_text_buffer_create_mark(buffer, nullptr, &it, TRUE);
    // When change returns false the view is left where it is, but the mark is deleted either way.
    if (change())
        gtk_text_view_scroll_to_mark(view, top, 0, TRUE, 0, 0);
    gtk_text_buffer_delete_mark(buffer, top);
}

// ---------------------------------------------------------------------------------------------
// Rows and points

int OdGtkTextView::RowTop(long pos) const
{
    GtkTextIter it;
    IterAt(pos, &it);
    GdkRectangle cell;
    gtk_text_view_get_iter_location(view, &it, &cell);
    // In buffer coordinates, which do not change with scrolling, so the value can be compared with
    // GetScrollY.
    return cell.y;
}

bool OdGtkTextView::IsLastRow(const Row& row) const
{
    const long last = GetLastPosition();
    // A row reaching the end is last only if no line break closes it. In "ab\n" (3 characters) the
    // first row has textEnd 2 and next 3, so it is not the last; the empty row at 3 has next equal
    // to start and is. In "ab" textEnd and next are both 2, so its only row is the last.
    return row.next <= row.start || row.next > last || (row.next == last && row.textEnd == last);
}

// Gives the row's start, the end of its text without the line break, and the start of the next
// row. For a row that wraps, textEnd equals next, as no character lies between the two.
OdGtkTextView::Row OdGtkTextView::RowAt(long pos) const
{
    Row row;
    GtkTextIter s;
    IterAt(pos, &s);
    if (!gtk_text_view_starts_display_line(view, &s))
        gtk_text_view_backward_display_line_start(view, &s);
    row.start = Offset(s);
    GtkTextIter n = s;
    gtk_text_view_forward_display_line(view, &n);
    const long last = GetLastPosition();
    // On the last row there may be nothing to move forward to; the row then runs to the end of the
    // text.
    row.next = Offset(n) > row.start ? Offset(n) : last;
    row.textEnd = row.next;
    if (row.next > row.start) {
        GtkTextIter before;
        IterAt(row.next - 1, &before);
        if (gtk_text_iter_get_char(&before) == '\n')
            row.textEnd = row.next - 1;
    }
    return row;
}

std::vector<OdGtkTextView::Row> OdGtkTextView::VisibleRows() const
{
    // Laying a line out costs far more than reading its height, so lines are taken by their height
    // and only wrapped ones are split into rows.
    std::vector<Row> rows;
    GdkRectangle visible;
    gtk_text_view_get_visible_rect(view, &visible);
    const int bottom = visible.y + visible.height;
    const long last = GetLastPosition();
    GtkTextIter line;
    gint lineTop = 0;
    gtk_text_view_get_line_at_y(view, &line, visible.y, &lineTop);
    for (;;) {
        gint y = 0, height = 0;
        gtk_text_view_get_line_yrange(view, &line, &y, &height);
        // The first line is taken in any case, so the result has at least one row even in a view
        // with no height.
        if (!rows.empty() && y >= bottom)
            break;
        const long start = Offset(line);
        GtkTextIter next = line;
        const bool more = gtk_text_iter_forward_line(&next) && Offset(next) > start;
        const long nextStart = more ? Offset(next) : last;
        // A line lower than rowHeightLimit is taken as a single row without calling RowAt. With
        // the limit at 0 every line goes the longer way.
        if (rowHeightLimit > 0 && height < rowHeightLimit) {
            GtkTextIter end = line;
            if (!gtk_text_iter_ends_line(&end))
                gtk_text_iter_forward_to_line_end(&end);
            rows.push_back(Row{start, Offset(end), nextStart});
        } else {
            long pos = start;
            // A long wrapped line may begin far above the view. Starting at the row on the top
            // edge saves laying out the hidden rows before it.
            if (y < visible.y) {
                GtkTextIter at;
                gtk_text_view_get_iter_at_location(view, &at, visible.x, visible.y);
                pos = RowAt(Offset(at)).start;
            }
            for (;;) {
                const Row row = RowAt(pos);
                if (!rows.empty() && RowTop(row.start) >= bottom)
                    break;
                rows.push_back(row);
                if (IsLastRow(row) || row.next >= nextStart)
                    break;
                pos = row.next;
            }
        }
        if (!more) {
            // Text ending in a line break has an empty last line after it.
            if (nextStart == last && last > start && !rows.empty() && rows.back().textEnd < last) {
                GtkTextIter end;
                gtk_text_buffer_get_end_iter(buffer, &end);
                gtk_text_view_get_line_yrange(view, &end, &y, &height);
                if (y < bottom)
                    rows.push_back(Row{last, last, last});
            }
            break;
        }
        line = next;
    }
    return rows;
}

// x is in window coordinates, so a caller passing the same x each time keeps the caret in its
// column across short rows. From the first row up gives 0, from the last row down gives the end of
// the text.
long OdGtkTextView::PositionOnNextRow(long pos, int dir, int x) const
{
    const Row row = RowAt(pos);
    int bx = 0, by = 0;
    gtk_text_view_window_to_buffer_coords(view, GTK_TEXT_WINDOW_TEXT, x, 0, &bx, &by);
    GtkTextIter target;
    if (dir < 0) {
        const int top = RowTop(row.start);
        if (row.start == 0 || top <= 0)
            return 0;
        // One pixel above this row's top lies in the row before: a row at 40 asks at 39. This
        // works whatever the heights of the rows are.
        gtk_text_view_get_iter_at_location(view, &target, bx, top - 1);
    } else {
        if (IsLastRow(row))
            return GetLastPosition();
        gtk_text_view_get_iter_at_location(view, &target, bx, RowTop(row.next));
    }
    return Offset(target);
}

// Gives the character under the point, while NearestPositionAtPoint gives the closer gap between
// characters.
long OdGtkTextView::PositionAtPoint(const wxPoint& pt) const
{
    int bx = 0, by = 0;
    gtk_text_view_window_to_buffer_coords(view, GTK_TEXT_WINDOW_TEXT, pt.x, pt.y, &bx, &by);
    GtkTextIter it;
    gtk_text_view_get_iter_at_location(view, &it, bx, by);
    return Offset(it);
}

// Gives the start of the line, not of the wrapped row, at a height in window coordinates.
long OdGtkTextView::LineStartAtY(int y) const
{
    int bx = 0, by = 0;
    gtk_text_view_window_to_buffer_coords(view, GTK_TEXT_WINDOW_TEXT, 0, y, &bx, &by);
    GtkTextIter it;
    gint top = 0;
    gtk_text_view_get_line_at_y(view, &it, by, &top);
    return Offset(it);
}

long OdGtkTextView::NearestPositionAtPoint(const wxPoint& pt) const
{
    int bx = 0, by = 0;
    gtk_text_view_window_to_buffer_coords(view, GTK_TEXT_WINDOW_TEXT, pt.x, pt.y, &bx, &by);
    GtkTextIter it;
    gint trailing = 0;
    gtk_text_view_get_iter_at_position(view, &it, &trailing, bx, by);
    // trailing is above 0 when the point is in the far half of the character: there, character 4
    // gives position 5. At the end of a line it stays put, since a step would cross the line break
    // onto the next line.
    if (trailing > 0 && !gtk_text_iter_ends_line(&it))
        gtk_text_iter_forward_chars(&it, trailing);
    return Offset(it);
}

bool OdGtkTextView::CellAt(long pos, wxRect* rect) const
{
    // The end of the text is a valid position, as the caret can stand there. For any other
    // position outside the text rect stays untouched.
    if (pos < 0 || pos > GetLastPosition())
        return false;
    GtkTextIter it;
    IterAt(pos, &it);
    GdkRectangle cell;
    gtk_text_view_get_iter_location(view, &it, &cell);
    int wx = 0, wy = 0;
    gtk_text_view_buffer_to_window_coords(view, GTK_TEXT_WINDOW_TEXT, cell.x, cell.y, &wx, &wy);
    *rect = wxRect(wx, wy, cell.width, cell.height);
    return true;
}

wxSize OdGtkTextView::GetTextWindowSize() const
{
    GdkRectangle visible;
    gtk_text_view_get_visible_rect(view, &visible);
    return wxSize(visible.width, visible.height);
}

wxPoint OdGtkTextView::PointerPosition() const
{
    GdkWindow* win = gtk_text_view_get_window(view, GTK_TEXT_WINDOW_TEXT);
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(win));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    // A seat may have no pointer; wxDefaultPosition tells the caller so.
    if (!pointer)
        return wxDefaultPosition;
    int x = 0, y = 0;
    gdk_window_get_device_position(win, pointer, &x, &y, nullptr);
    return wxPoint(x, y);
}

wxPoint OdGtkTextView::ToScreen(const wxPoint& pt) const
{
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_text_view_get_window(view, GTK_TEXT_WINDOW_TEXT), &x, &y);
    // The point is relative to the text window, so that window's origin on the screen is added.
    return wxPoint(x + pt.x, y + pt.y);
}

void OdGtkTextView::QueueRedraw() { gtk_widget_queue_draw(GTK_WIDGET(view)); }

// ---------------------------------------------------------------------------------------------
// Signals

void OdGtkTextView::HandleInsert(void* iter, const char* text, int len)
{
    GtkTextIter* location = static_cast<GtkTextIter*>(iter);
    // GTK passes -1 for text that ends with a null byte.
    if (len < 0)
        len = static_cast<int>(std::strlen(text));
    if (std::memchr(text, '\r', static_cast<size_t>(len))) {
        // Insert the text with line feeds instead; the nested insert is reported on its own.
        const std::string lf = WithLineFeeds(text, len);
        // The nested insert runs this handler again, now without a CR, and that run reports it. It
        // also moves location behind the new text, which keeps the iterator valid for the outer
        // insert's caller. Stopping the outer signal then keeps the original text from going in as
        // well.
        gtk_text_buffer_insert(buffer, location, lf.data(), static_cast<gint>(lf.size()));
        g_signal_stop_emission_by_name(buffer, "insert-text");
        return;
    }
    if (len == 0)
        return;
    const long pos = Offset(*location);
    // Tells the start, the old end and the new end, in characters: "añb" at 10 is 4 bytes but
    // reports 10, 10, 13. The buffer does not hold the text yet when the listener hears of it.
    listener->OnTextRangeChanged(pos, pos, pos + g_utf8_strlen(text, len));
    if (listener->WantsBufferChanges())
        listener->OnBufferInsert(pos, wxString::FromUTF8(text, static_cast<size_t>(len)));
}

void OdGtkTextView::HandleDelete(void* start, void* end)
{
    GtkTextIter* s = static_cast<GtkTextIter*>(start);
    GtkTextIter* e = static_cast<GtkTextIter*>(end);
    long from = std::min(Offset(*s), Offset(*e)), to = std::max(Offset(*s), Offset(*e));
    if (from == to)
        return;
    // Removing 4..9 reports 4, 9, 4. The text is still in the buffer at this point, which is why
    // it can be read below; the copy is made only for a listener that wants it.
    listener->OnTextRangeChanged(from, to, from);
    if (!listener->WantsBufferChanges())
        return;
    gchar* text = gtk_text_iter_get_text(s, e);
    wxString removed = wxString::FromUTF8(text);
    g_free(text);
    listener->OnBufferDelete(from, to, removed);
}

void OdGtkTextView::HandleChanged() { listener->OnBufferChanged(); }

void OdGtkTextView::HandleUserAction(bool begin)
{
    if (begin)
        listener->OnUserActionBegin();
    else
        listener->OnUserActionEnd();
}

void OdGtkTextView::HandleEventAfter(int eventType)
{
    // GTK sends event-after once the key press has been handled, so the listener sees its effects.
    if (eventType == GDK_KEY_PRESS)
        listener->OnKeyPressDone();
}

void OdGtkTextView::HandlePreedit(const char* preedit)
{
    // Null and the empty string both mean that no input method text is being composed.
    preeditOpen = preedit && *preedit;
    listener->OnPreeditChanged(preeditOpen);
}

void OdGtkTextView::HandleScrolled() { listener->OnScrolled(); }

void OdGtkTextView::HandleMarkSet(void* mark)
{
    // The signal comes for every mark, including the selection's other end and the marks made for
    // scrolling; only the caret's own counts.
    if (mark == gtk_text_buffer_get_insert(buffer))
        listener->OnCaretMoved();
}

void OdGtkTextView::HandleDraw(void* cairo)
{
    cairo_t* cr = static_cast<cairo_t*>(cairo);
    GdkWindow* win = gtk_text_view_get_window(view, GTK_TEXT_WINDOW_TEXT);
    // Draw can come for other windows of the view too, such as its borders; the lines belong on
    // the text window alone.
    if (!win || !gtk_cairo_should_draw_window(cr, win))
        return;
    std::vector<OdOverlayLine> lines;
    listener->CollectOverlayLines(lines);
    if (lines.empty())
        return;
    const int width = gdk_window_get_width(win);
    cairo_save(cr);
    // From here on coordinates are those of the text window, so a line's y is counted from its top
    // edge. The save and restore around this keep the shift from affecting what is drawn
    // afterwards.
    gtk_cairo_transform_to_window(cr, GTK_WIDGET(view), win);
    for (const OdOverlayLine& line : lines) {
        cairo_set_source_rgb(cr, line.colour.Red() / 255.0, line.colour.Green() / 255.0, line.colour.Blue() / 255.0);
        // Each line spans the full width of the window and is one pixel high.
        cairo_rectangle(cr, 0, line.y, width, 1);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}
