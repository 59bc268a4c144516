/*
 * Decides what toggling an effect or choosing a colour does to a selection, cuts runs out of a
 * document, and keeps a bounded history of whole document states. Undo and Redo only move an index
 * through that history, while Record compares with the state at the index, so one must exist by
 * then; Reset provides it.
 */
#include "text/OdRichEdit.h"

#include <algorithm>

bool OdHasEffect(const OdRtfFormat& format, OdRichEffect effect)
{
    switch (effect) {
    case OdRichEffect::Bold: return format.bold;
    case OdRichEffect::Italic: return format.italic;
    case OdRichEffect::Underline: return format.underline;
    }
    return false;
}

void OdSetEffect(OdRtfFormat& format, OdRichEffect effect, bool on)
{
    switch (effect) {
    case OdRichEffect::Bold: format.bold = on; break;
    case OdRichEffect::Italic: format.italic = on; break;
    case OdRichEffect::Underline: format.underline = on; break;
    }
}

// One non-empty run lacking the effect is enough: bold "ab" followed by plain "c" turns bold on.
// An empty range gives false.
bool OdEffectTurnsOn(const OdRtfRuns& range, OdRichEffect effect)
{
    return std::any_of(range.begin(), range.end(),
                       [effect](const OdRtfRun& run) { return !run.text.empty() && !OdHasEffect(run.format, effect); });
}

OdRtfColour OdColourToApply(const OdRtfRuns& range, const OdRtfColour& chosen, bool background)
{
    // Choosing the colour that all the text already has explicitly returns a default-constructed
    // colour instead, so a repeated choice acts as a toggle.
    bool changes = false;
    for (const OdRtfRun& run : range) {
        if (run.text.empty())
            continue;
        const OdRtfColour& has = background ? run.format.back : run.format.text;
        if (has.automatic || has != chosen)
            changes = true;
    }
    return changes ? chosen : OdRtfColour{};
}

OdRtfRuns OdRunsBetween(const OdRtfRuns& runs, long from, long to)
{
    OdRtfRuns out;
    // Positions count characters across the runs: 2 to 5 over "abc", "def" yields "c" and "de".
    long start = 0;
    for (const OdRtfRun& run : runs) {
        const long end = start + static_cast<long>(run.text.length());
        const long a = std::max(start, from), b = std::min(end, to);
        if (a < b)
            OdAppendRun(out, run.text.Mid(static_cast<size_t>(a - start), static_cast<size_t>(b - a)), run.format);
        start = end;
        if (start >= to)
            break;
    }
    return out;
}

namespace {

bool SameDocument(const OdRtfRuns& a, const OdRtfRuns& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].text != b[i].text || a[i].format != b[i].format)
            return false;
    return true;
}

}  // namespace

void OdRichHistory::Reset(const OdRichState& state)
{
    states.clear();
    states.push_back(state);
    current = 0;
}

void OdRichHistory::Record(const OdRichState& state)
{
    // With text and formats unchanged, only the selection is updated, so no undo step is added and
    // redo states survive.
    if (SameDocument(states[current].runs, state.runs)) {
        states[current].from = state.from;
        states[current].to = state.to;
        return;
    }
    // Recording drops the redo states: with A, B, C and B current, adding D leaves A, B, D.
    states.erase(states.begin() + static_cast<long>(current) + 1, states.end());
    states.push_back(state);
    while (states.size() > limit)
        states.pop_front();
    current = states.size() - 1;
}

const OdRichState* OdRichHistory::Undo()
{
    if (!CanUndo())
        return nullptr;
    // The pointer leads into the history itself, so use it before the next Record or Reset.
    return &states[--current];
}

const OdRichState* OdRichHistory::Redo()
{
    if (!CanRedo())
        return nullptr;
    return &states[++current];
}
