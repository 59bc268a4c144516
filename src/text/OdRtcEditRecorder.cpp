/*
 * Turns observed buffer changes into undo records and replays those records on the same buffer.
 * BeginEdit stores what a key is expected to do, the insert and delete callbacks merge the actual
 * changes into one group, and FinishChange compares the two and has CommitEdit push either the
 * announced kind or a trimmed comparison. Undo and Redo flush that path first, check that the
 * buffer still holds the text the record describes, then replay under a guard. While a guard is
 * set the callbacks collect nothing, so ReplaceBlock and MoveText push their records themselves.
 */
#include "text/OdRtcEditRecorder.h"

#include <wx/defs.h>

#include <algorithm>

OdRtcEditRecorder::OdRtcEditRecorder(OdRtcTextBuffer& buffer) : buffer(buffer) {}

// Must run before the buffer changes, since the selected text or the character to be removed is
// copied from it here. Backspace at position 0 and Delete at the end leave the kind at KindNone,
// which MatchesAnnouncement never accepts.
void OdRtcEditRecorder::BeginEdit(int key)
{
    long from = 0, to = 0;
    buffer.GetSelection(&from, &to);
    editPending = true;
    pendingKind = OdRtcEditHistory::KindNone;
    pendingKey = key;
    if (from != to) {
        selectionReplaced = true;
        oldText = buffer.GetRange(from, to);
        pendingPos = from;
        pendingKind = (key == WXK_BACK || key == WXK_DELETE) ? OdRtcEditHistory::KindDeleteSelection
                                                             : OdRtcEditHistory::KindReplaceSelection;
        return;
    }
    selectionReplaced = false;
    pendingPos = buffer.GetInsertionPoint();
    if (key == WXK_BACK) {
        if (pendingPos > 0) {
            pendingKind = OdRtcEditHistory::KindDeleteChar;
            deletedChar = buffer.GetRange(pendingPos - 1, pendingPos);
        }
    } else if (key == WXK_DELETE) {
        if (pendingPos < buffer.GetLastPosition()) {
            pendingKind = OdRtcEditHistory::KindDeleteChar;
            deletedChar = buffer.GetRange(pendingPos, pendingPos + 1);
        }
    } else {
        pendingKind = OdRtcEditHistory::KindInsert;
    }
}

// Needs the buffer to hold the finished change, because inserted text is read back from
// pendingPos..c. A record with both texts empty is dropped, so a change that cancels itself out
// adds no undo step.
void OdRtcEditRecorder::CommitEdit(long c)
{
    std::unique_ptr<OdRtcEditHistory> record;
    if (pendingKind == OdRtcEditHistory::KindCompared) {
        record = std::make_unique<OdRtcEditHistory>(pendingPos, c, newText, oldText, pendingKind);
    } else if (selectionReplaced) {
        if (pendingKind == OdRtcEditHistory::KindReplaceSelection)
            record = std::make_unique<OdRtcEditHistory>(pendingPos, c, buffer.GetRange(pendingPos, c), oldText,
                                                        pendingKind);
        else if (pendingKind == OdRtcEditHistory::KindDeleteSelection)
            record = std::make_unique<OdRtcEditHistory>(pendingPos, c, wxString(), oldText, pendingKind);
    } else {
        if (pendingKind == OdRtcEditHistory::KindInsert)
            record = std::make_unique<OdRtcEditHistory>(pendingPos, c, buffer.GetRange(pendingPos, c), pendingKind);
        else if (pendingKind == OdRtcEditHistory::KindDeleteChar)
            record = std::make_unique<OdRtcEditHistory>(pendingPos, c, deletedChar, pendingKind);
    }
    if (record && (!record->text1.empty() || !record->text2.empty()))
        history.Push(std::move(record));
    pendingKind = OdRtcEditHistory::KindNone;
}

void OdRtcEditRecorder::CompareTexts(const wxString& oldT, const wxString& newT)
{
    size_t oldLen = oldT.length(), newLen = newT.length();
    size_t i = 0;
    while (i < oldLen && i < newLen && oldT[i] == newT[i])
        ++i;
    // The suffix scan stops where the prefix ended, so the two cannot claim the same character.
    // For "aaa" to "aa" the prefix takes 2 and the suffix 0, leaving old part "a", an empty new
    // part and position 2.
    size_t j = 0;
    while (j < oldLen - i && j < newLen - i && oldT[oldLen - 1 - j] == newT[newLen - 1 - j])
        ++j;
    oldText = oldT.substr(i, oldLen - i - j);
    newText = newT.substr(i, newLen - i - j);
    pendingPos = static_cast<long>(i);
    selectionReplaced = false;
    pendingKind = OdRtcEditHistory::KindCompared;
}

void OdRtcEditRecorder::ForgetPending()
{
    editPending = false;
    pendingKind = OdRtcEditHistory::KindNone;
}

void OdRtcEditRecorder::SetGuard(Guard guard, bool on)
{
    if (on)
        guards |= guard;
    else
        guards &= ~static_cast<unsigned>(guard);
}

// ---------------------------------------------------------------------------------------------
// Observing the buffer

void OdRtcEditRecorder::OnBufferInsert(long pos, const wxString& text)
{
    // Works on the buffer as it is before the insertion, which is when OdRtcStringBuffer calls it.
    // newPart mirrors what the buffer holds from group.start on, oldPart what stood there before
    // the group began.
    if (guards || text.empty())
        return;
    if (!group.active) {
        group.active = true;
        group.start = pos;
        group.oldPart.clear();
        group.newPart = text;
        return;
    }
    long groupEnd = group.start + static_cast<long>(group.newPart.length());
    if (pos < group.start) {
        // The text between lies outside the group, so it is the same in the old and the new text.
        wxString gap = buffer.GetRange(pos, group.start);
        // With newPart "ab" at 5, inserting "X" at 3 in front of an untouched "cd" gives start 3,
        // newPart "Xcdab" and "cd" at the head of oldPart.
        group.oldPart.insert(0, gap);
        group.newPart.insert(0, text + gap);
        group.start = pos;
    } else if (pos > groupEnd) {
        wxString gap = buffer.GetRange(groupEnd, pos);
        group.oldPart += gap;
        group.newPart += gap + text;
    } else {
        group.newPart.insert(static_cast<size_t>(pos - group.start), text);
    }
}

void OdRtcEditRecorder::OnBufferDelete(long from, long to, const wxString& removed)
{
    if (guards || from >= to)
        return;
    if (!group.active) {
        group.active = true;
        group.start = from;
        group.oldPart = removed;
        group.newPart.clear();
        return;
    }
    // The group is first widened with untouched text until from..to lies inside newPart; the erase
    // then removes it there while oldPart keeps it. After "ab" was inserted at 5, deleting 4..6
    // with "x" at 4 leaves start 4, oldPart "x" and newPart "b".
    if (from < group.start) {
        wxString gap = buffer.GetRange(from, group.start);
        group.oldPart.insert(0, gap);
        group.newPart.insert(0, gap);
        group.start = from;
    }
    long groupEnd = group.start + static_cast<long>(group.newPart.length());
    if (to > groupEnd) {
        wxString gap = buffer.GetRange(groupEnd, to);
        group.oldPart += gap;
        group.newPart += gap;
    }
    group.newPart.erase(static_cast<size_t>(from - group.start), static_cast<size_t>(to - from));
}

void OdRtcEditRecorder::OnBufferChanged()
{
    // A Replace on OdRtcStringBuffer that both removes and inserts notifies twice, so it needs a
    // group scope or key press around it to become one record instead of two.
    if (groupDepth == 0 && !inKeyPress)
        FinishChange();
}

void OdRtcEditRecorder::EndGroup()
{
    // Settle may have reset the depth while a scope was still open, so the count must not drop
    // below 0.
    if (groupDepth > 0)
        --groupDepth;
    if (groupDepth == 0 && !inKeyPress)
        FinishChange();
}

void OdRtcEditRecorder::BeginKeyPress()
{
    // Leftovers are recorded now so that they do not merge with this key's changes; inside an open
    // group they stay collected.
    if (groupDepth == 0)
        FinishChange();
    inKeyPress = true;
}

void OdRtcEditRecorder::EndKeyPress()
{
    inKeyPress = false;
    if (groupDepth == 0)
        FinishChange();
}

void OdRtcEditRecorder::Flush()
{
    FinishChange();
}

void OdRtcEditRecorder::Settle()
{
    inKeyPress = false;
    groupDepth = 0;
    FinishChange();
}

bool OdRtcEditRecorder::MatchesAnnouncement(const Group& g, long* end) const
{
    // Backspace removes the character before the caret: announced at 5, its group starts at 4.
    if (!editPending || g.start != (pendingKind == OdRtcEditHistory::KindDeleteChar && pendingKey == WXK_BACK
                                        ? pendingPos - 1
                                        : pendingPos))
        return false;
    // *end becomes the record's end. Backspace at 5 thus stores start 5 and end 4, while Delete at
    // 5 stores 5 and 5, which is how Replay tells them apart.
    switch (pendingKind) {
    case OdRtcEditHistory::KindInsert:
        *end = g.start + static_cast<long>(g.newPart.length());
        return !selectionReplaced && g.oldPart.empty();
    case OdRtcEditHistory::KindDeleteChar:
        *end = g.start;
        return !selectionReplaced && g.newPart.empty() && g.oldPart == deletedChar;
    case OdRtcEditHistory::KindReplaceSelection:
        *end = g.start + static_cast<long>(g.newPart.length());
        return selectionReplaced && g.oldPart == oldText;
    case OdRtcEditHistory::KindDeleteSelection:
        *end = g.start;
        return selectionReplaced && g.newPart.empty() && g.oldPart == oldText;
    default:
        return false;
    }
}

void OdRtcEditRecorder::FinishChange()
{
    if (!group.active)
        return;
    Group g = std::move(group);
    // Moving leaves the bool active set, so without this reset the next change would be merged
    // into a group already recorded.
    group = Group();
    long end = 0;
    if (MatchesAnnouncement(g, &end)) {
        CommitEdit(end);
    } else {
        CompareTexts(g.oldPart, g.newPart);
        // CompareTexts counts from the group's start. For a group at 10 turning "abc" into "abd",
        // pendingPos goes from 2 to 12 and the record ends at 13.
        pendingPos += g.start;
        CommitEdit(pendingPos + static_cast<long>(newText.length()));
    }
    editPending = false;
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

namespace {
long Len(const wxString& s) { return static_cast<long>(s.length()); }
}  // namespace

bool OdRtcEditRecorder::ExpectedTextPresent(const OdRtcEditHistory& r, bool undo) const
{
    // Undo needs the text the change left behind, redo the text it found. Where that state holds
    // no text of its own, as when undoing a deletion, only the position can be checked.
    const long a = r.start, b = r.end, last = buffer.GetLastPosition();
    auto holds = [&](long from, const wxString& text) {
        return from >= 0 && from + Len(text) <= last && buffer.GetRange(from, from + Len(text)) == text;
    };
    switch (r.kind) {
    case OdRtcEditHistory::KindInsert:
        return undo ? b - a == Len(r.text1) && holds(a, r.text1) : a >= 0 && a <= last;
    case OdRtcEditHistory::KindDeleteChar:
        if (undo)
            return b >= 0 && b <= last;
        return holds(a == b ? a : b, r.text1);
    case OdRtcEditHistory::KindCompared:
        return holds(a, undo ? r.text1 : r.text2);
    case OdRtcEditHistory::KindReplaceSelection:
        return undo ? b - a == Len(r.text1) && holds(a, r.text1) : holds(a, r.text2);
    case OdRtcEditHistory::KindDeleteSelection:
        return undo ? a >= 0 && a <= last : holds(a, r.text2);
    case OdRtcEditHistory::KindDragBackward:
    case OdRtcEditHistory::KindDragForward:
        // Both drag kinds store the original order as text1 + text2 and the moved order as text2 +
        // text1.
        return holds(a, undo ? r.text2 + r.text1 : r.text1 + r.text2);
    case OdRtcEditHistory::KindBlock:
        return holds(a, undo ? r.text1 : r.text2);
    default:
        return false;
    }
}

void OdRtcEditRecorder::Replay(const OdRtcEditHistory& r, bool undo)
{
    const long a = r.start, b = r.end;
    const long n1 = Len(r.text1), n2 = Len(r.text2);
    switch (r.kind) {
    case OdRtcEditHistory::KindInsert:
        if (undo) {
            buffer.Replace(a, b, wxString());
        } else {
            buffer.SetInsertionPoint(a);
            buffer.Replace(a, a, r.text1);
        }
        break;
    case OdRtcEditHistory::KindDeleteChar:
        if (undo) {
            buffer.SetInsertionPoint(b);
            buffer.Replace(b, b, r.text1);
        } else {
            // Equal ends mean Delete: a = b = 5 removes 5..6. Backspace with a = 5 and b = 4
            // removes 4..5.
            long x = a == b ? a + 1 : a;
            buffer.Replace(std::min(x, b), std::max(x, b), wxString());
        }
        break;
    case OdRtcEditHistory::KindCompared:
        if (undo) {
            buffer.Replace(a, a + n1, r.text2);
            buffer.SetInsertionPoint(a + n2);
        } else {
            buffer.Replace(a, a + n2, r.text1);
            buffer.SetInsertionPoint(a + n1);
        }
        break;
    case OdRtcEditHistory::KindReplaceSelection:
        if (undo) {
            buffer.Replace(a, b, r.text2);
            buffer.SetSelection(a, a + n2);
        } else {
            buffer.Replace(a, a + n2, r.text1);
        }
        break;
    case OdRtcEditHistory::KindDeleteSelection:
        if (undo) {
            buffer.SetInsertionPoint(a);
            buffer.Replace(a, a, r.text2);
            buffer.SetSelection(a, a + n2);
        } else {
            buffer.Replace(a, a + n2, wxString());
        }
        break;
    case OdRtcEditHistory::KindDragBackward:
        buffer.Replace(a, a + n1 + n2, undo ? r.text1 + r.text2 : r.text2 + r.text1);
        // Dragging "cd" of "abcd" to 0 stores a = 0 and b = 2; undo selects 2..4 and redo 0..2,
        // the moved text each time.
        if (undo)
            buffer.SetSelection(b, b + n2);
        else
            buffer.SetSelection(a, a + n2);
        break;
    case OdRtcEditHistory::KindDragForward:
        buffer.Replace(a, a + n1 + n2, undo ? r.text1 + r.text2 : r.text2 + r.text1);
        if (undo)
            buffer.SetSelection(b, b + n1);
        else
            buffer.SetSelection(a + n2, a + n2 + n1);
        break;
    case OdRtcEditHistory::KindBlock:
        if (undo) {
            buffer.Replace(a, a + n1, r.text2);
            buffer.SetSelection(a, a + n2);
        } else {
            buffer.Replace(a, a + n2, r.text1);
            buffer.SetSelection(a, a + n1);
        }
        break;
    default:
        break;
    }
}

bool OdRtcEditRecorder::Undo()
{
    // A change still being collected becomes the newest record here, so it is the one undone.
    Flush();
    OdRtcEditHistory* record = history.Back();
    if (!record)
        return false;
    // Back has already moved the position by now. Emptying the history destroys the record too, so
    // it must not be used afterwards.
    if (!ExpectedTextPresent(*record, true)) {
        ClearHistory();
        return false;
    }
    {
        OdRtcGuardScope replaying(*this, GuardReplaying);
        Replay(*record, true);
    }
    ForgetPending();
    return true;
}

bool OdRtcEditRecorder::Redo()
{
    // Flushing may push a record, which drops everything redoable; Forward then returns nullptr.
    Flush();
    OdRtcEditHistory* record = history.Forward();
    if (!record)
        return false;
    if (!ExpectedTextPresent(*record, false)) {
        ClearHistory();
        return false;
    }
    {
        OdRtcGuardScope replaying(*this, GuardReplaying);
        Replay(*record, false);
    }
    ForgetPending();
    return true;
}

void OdRtcEditRecorder::ClearHistory()
{
    group = Group();
    history.Truncate(0);
    ForgetPending();
}

// ---------------------------------------------------------------------------------------------
// Changes the control makes and records itself

void OdRtcEditRecorder::ReplaceBlock(long from, long to, const wxString& newBlock)
{
    wxString oldBlock = buffer.GetRange(from, to);
    if (oldBlock != newBlock) {
        // The scope flushes earlier changes before it sets the guard, so their record lands ahead
        // of the block's. An unchanged block adds no record but is still selected.
        OdRtcGuardScope internal(*this, GuardInternalChange);
        buffer.Replace(from, to, newBlock);
        history.Push(std::make_unique<OdRtcEditHistory>(from, from, newBlock, oldBlock, OdRtcEditHistory::KindBlock));
    }
    buffer.SetSelection(from, from + Len(newBlock));
}

bool OdRtcEditRecorder::MoveText(long from, long to, long drop)
{
    if (from > to)
        std::swap(from, to);
    if (from == to || (drop >= from && drop <= to) || drop < 0 || drop > buffer.GetLastPosition())
        return false;
    OdRtcGuardScope dragging(*this, GuardDragging);
    wxString moved = buffer.GetRange(from, to);
    if (drop < from) {
        wxString between = buffer.GetRange(drop, from);
        buffer.Replace(drop, to, moved + between);
        history.Push(
            std::make_unique<OdRtcEditHistory>(drop, from, between, moved, OdRtcEditHistory::KindDragBackward));
    } else {
        // Moving 0..2 of "abcd" to 4 replaces 0..4 by "cdab", so the moved text ends at drop.
        wxString between = buffer.GetRange(to, drop);
        buffer.Replace(from, drop, between + moved);
        history.Push(
            std::make_unique<OdRtcEditHistory>(from, from, moved, between, OdRtcEditHistory::KindDragForward));
    }
    buffer.SetInsertionPoint(drop);
    return true;
}

// ---------------------------------------------------------------------------------------------

OdRtcGuardScope::OdRtcGuardScope(OdRtcEditRecorder& recorder, OdRtcEditRecorder::Guard guard)
    : recorder(recorder), guard(guard), wasSet(recorder.HasGuard(guard))
{
    if (!recorder.IsGuarded())
        recorder.Flush();
    recorder.SetGuard(guard, true);
}

OdRtcGuardScope::~OdRtcGuardScope()
{
    // A guard that was already set on entry belongs to whoever set it, so it stays on.
    if (!wasSet)
        recorder.SetGuard(guard, false);
}
