#pragma once
#include <wx/string.h>

#include <unordered_map>

// Which displayed lines need their colouring painted again. Painting styles makes the text view
// lay the lines out again, so a recolouring after a keystroke should touch only the lines the
// keystroke changed: a line keeps its colours while its text is what was painted and no change has
// touched it since. Text changes are reported with their positions; everything else that changes the
// colours (patterns, colours, font, size, foreign painting) invalidates all.
class OdRtcRepaintTracker {
public:
    // A change of from..oldEnd into from..newEnd, in positions before the change.
    void Changed(long from, long oldEnd, long newEnd);
    void InvalidateAll();

    // Whether the row start..next (current positions) holding `text` must be painted.
    bool NeedsPaint(long start, long next, const wxString& text) const;
    // A recolouring starts / the row was painted or found in order / the recolouring is over.
    void BeginPass();
    void RowDone(long start, const wxString& text);
    void EndPass();

private:
    bool allInvalid = true;
    bool changed = false;
    long dirtyStart = 0;  // changed span in current positions
    long dirtyEnd = 0;
    long shift = 0;       // length change since the last pass, for positions after the span
    std::unordered_map<long, wxString> painted;  // row start -> text, at the last pass
    std::unordered_map<long, wxString> passing;
};
