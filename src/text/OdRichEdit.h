#pragma once
#include "text/OdRtf.h"

#include <cstddef>
#include <deque>

// The rich-text editor's rules that need no window: toggling an effect over a range, choosing the
// colour a range gets, and the undo history that brings back text and formatting together.

enum class OdRichEffect { Bold, Italic, Underline };

bool OdHasEffect(const OdRtfFormat& format, OdRichEffect effect);
void OdSetEffect(OdRtfFormat& format, OdRichEffect effect, bool on);

// The effect goes on when at least one character of the range lacks it, off when all have it.
bool OdEffectTurnsOn(const OdRtfRuns& range, OdRichEffect effect);

// The colour a range gets from the colour buttons: the chosen one, or automatic again when every
// character already has exactly the chosen colour (choosing a word's own colour removes it).
OdRtfColour OdColourToApply(const OdRtfRuns& range, const OdRtfColour& chosen, bool background);

// The runs from..to of runs (character positions), split where the range cuts a run.
OdRtfRuns OdRunsBetween(const OdRtfRuns& runs, long from, long to);

// The document and its selection, as the history restores them.
struct OdRichState {
    OdRtfRuns runs;
    long from = 0;
    long to = 0;
};

// Undo and redo over whole states: each edit or format change records the state after it. Kept to a
// number of states, the oldest going first.
class OdRichHistory {
public:
    explicit OdRichHistory(size_t limit = 200) : limit(limit < 2 ? 2 : limit) {}

    // Starts anew from a loaded document: nothing to undo or redo.
    void Reset(const OdRichState& state);
    // The state after a change; does nothing when text and formats are those of the current state
    // (only the selection is updated then). Whatever could be redone is dropped.
    void Record(const OdRichState& state);
    bool CanUndo() const { return current > 0; }
    bool CanRedo() const { return current + 1 < states.size(); }
    // Steps back or forward; the state to show, or nullptr when there is none.
    const OdRichState* Undo();
    const OdRichState* Redo();
    const OdRichState& Current() const { return states[current]; }
    size_t Size() const { return states.size(); }

private:
    size_t limit;
    std::deque<OdRichState> states{OdRichState()};
    size_t current = 0;
};
