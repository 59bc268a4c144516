/*
 * Decides row by row whether colouring must be redone, by merging text changes into one dirty span
 * and matching rows outside it against the texts recorded at the last pass.
 */
#include "text/OdRtcRepaintTracker.h"

#include <algorithm>

void OdRtcRepaintTracker::Changed(long from, long oldEnd, long newEnd)
{
    const long delta = newEnd - oldEnd;
    if (!changed) {
        changed = true;
        dirtyStart = from;
        dirtyEnd = newEnd;
        shift = delta;
        return;
    }
    auto moved = [&](long pos) { return pos < from ? pos : pos >= oldEnd ? pos + delta : newEnd; };
    // The old end is moved first: 8 becomes 11 when three characters go in at 2.
    dirtyEnd = std::max(moved(dirtyEnd), newEnd);
    dirtyStart = std::min(dirtyStart, from);
    shift += delta;
}

void OdRtcRepaintTracker::InvalidateAll() { allInvalid = true; }

bool OdRtcRepaintTracker::NeedsPaint(long start, long next, const wxString& text) const
{
    if (allInvalid)
        return true;
    long before = start;
    if (changed) {
        // A row touching the changed span, or one that ends right where it starts, may have changed.
        if (next >= dirtyStart && start <= dirtyEnd)
            return true;
        // Rows after the span are stored under their old start: with shift 3, row 20 is looked up
        // at 17.
        if (start > dirtyEnd)
            before = start - shift;
    }
    auto it = painted.find(before);
    return it == painted.end() || it->second != text;
}

void OdRtcRepaintTracker::BeginPass() { passing.clear(); }

void OdRtcRepaintTracker::RowDone(long start, const wxString& text) { passing[start] = text; }

void OdRtcRepaintTracker::EndPass()
{
    // Rows not reported in this pass are forgotten and need painting next time.
    painted.swap(passing);
    passing.clear();
    allInvalid = false;
    changed = false;
    shift = 0;
}
