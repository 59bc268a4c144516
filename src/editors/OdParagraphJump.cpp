/*
 * Finds paragraph starts by walking the view's displayed lines, and returns a position without
 * moving the caret.
 */
#include "editors/OdParagraphJump.h"

namespace {

// The last row either does not advance or reaches the end of the text with no line break behind
// it. Without this test the walk down might never end.
bool IsFinalRow(const OdGtkTextView::Row& row, long last)
{
    return row.next <= row.start || (row.next >= last && row.textEnd >= row.next);
}

}  // namespace

long OdParagraphDownTarget(const OdGtkTextView& view)
{
    const long last = view.GetLastPosition();
    OdGtkTextView::Row row = view.RowAt(view.GetInsertionPoint());
    while (!IsFinalRow(row, last)) {
        const OdGtkTextView::Row next = view.RowAt(row.next);
        row = next;
        if (IsFinalRow(row, last))
            break;
        const OdGtkTextView::Row after = view.RowAt(row.next);
        // For a line "a", an empty line and "b", starting in "a", row is now the empty line at 2
        // and the result is 3, where "b" starts.
        if (row.start == row.textEnd && after.start != after.textEnd) {
            row = after;
            break;
        }
    }
    return row.start;
}

long OdParagraphUpTarget(const OdGtkTextView& view)
{
    auto previous = [&view](const OdGtkTextView::Row& row, OdGtkTextView::Row* out) {
        if (row.start <= 0)
            return false;
        *out = view.RowAt(row.start - 1);
        return true;
    };
    OdGtkTextView::Row row = view.RowAt(view.GetInsertionPoint());
    // The search starts two displayed lines above the caret's.
    if (previous(row, &row) && previous(row, &row)) {
        for (;;) {
            const OdGtkTextView::Row after = view.RowAt(row.next);
            if (row.start == row.textEnd && after.start != after.textEnd)
                return after.start;
            if (!previous(row, &row))
                break;
        }
    }
    return 0;
}
