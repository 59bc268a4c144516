/*
 * Moves one end of a selection per key while the other stays as anchor. An empty selection picks
 * its moving end from the key's direction, and later keys follow activeEnd until the ends meet.
 */
#include "text/OdSelectionKeys.h"

#include <algorithm>

void OdSelectionKeys::Right(long last)
{
    if (Empty()) {
        to = std::min(to + 1, last);
        activeEnd = End;
    } else if (activeEnd == End) {
        to = std::min(to + 1, last);
    } else {
        // The start moves towards the anchor: 4..5 becomes 5..5, and the next key chooses a
        // direction afresh.
        from = from + 1;
        if (from >= to) {
            from = to;
            activeEnd = None;
        }
    }
}

void OdSelectionKeys::Left()
{
    if (Empty()) {
        from = std::max(from - 1, 0L);
        activeEnd = Start;
    } else if (activeEnd == Start) {
        from = std::max(from - 1, 0L);
    } else {
        to = to - 1;
        if (to <= from) {
            to = from;
            activeEnd = None;
        }
    }
}

void OdSelectionKeys::LineEnd(const std::function<long(long)>& lineEnd)
{
    if (Empty()) {
        to = lineEnd(to);
        activeEnd = End;
    } else if (activeEnd == Start) {
        long newStart = lineEnd(from);
        // The start jumped past the anchor, so the ends swap roles: 2..5 with a line end at 9
        // becomes 5..9.
        if (newStart > to) {
            from = to;
            to = newStart;
            activeEnd = End;
        } else {
            from = newStart;
            if (from == to)
                activeEnd = None;
        }
    } else {
        to = lineEnd(to);
        if (from == to)
            activeEnd = None;
    }
}

void OdSelectionKeys::ToStart()
{
    // The anchor is the old start here: 4..7 with its end active becomes 0..4.
    if (!Empty() && activeEnd != Start)
        to = from;
    from = 0;
    activeEnd = Empty() ? None : Start;
}

void OdSelectionKeys::ToEnd(long last)
{
    if (!Empty() && activeEnd != End)
        from = to;
    to = last;
    activeEnd = Empty() ? None : End;
}
