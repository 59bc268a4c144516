#pragma once
#include "text/OdRtcEditHistory.h"
#include "util/OdRtcTextBuffer.h"

// The edit control's own undo history and the state that feeds it, kept apart from any window: it
// works against an OdRtcTextBuffer and is told of the buffer's changes as an OdRtcBufferObserver.
//
// Recording: a key that is about to change the text announces the change (BeginEdit) while the
// selection is still as it was. Every change of the buffer is observed with exact positions and
// collected into one group until the change is over (the key press, the text view's user action or
// the control's own operation ends). The group then becomes one record: of the announced kind when
// it is exactly what the announcement said, otherwise a comparison record (kind 2) holding the
// changed part only. So changes that nobody announced (an input-method commit, a drop from another
// program, the text view's own paste) are recorded too, and a key that changed nothing cannot
// leave a stale announcement that mislabels a later change.
class OdRtcEditRecorder : public OdRtcBufferObserver {
public:
    // Each suppresses recording while it is set.
    enum Guard : unsigned {
        GuardReplaying = 1,       // undo or redo in progress
        GuardInternalChange = 2,  // block indentation
        GuardPainting = 4,        // colouring
        GuardDragging = 8,        // moving the selection by mouse
        GuardLoading = 16,        // the whole text being replaced
    };

    explicit OdRtcEditRecorder(OdRtcTextBuffer& buffer);

    OdRtcEditHistoryArray& GetHistory() { return history; }
    const OdRtcEditHistoryArray& GetHistory() const { return history; }

    // Announces a change about to be made by `key` (a wx key code; WXK_BACK and WXK_DELETE remove,
    // anything else inserts; Cut announces WXK_BACK, WriteText and Replace WXK_SPACE).
    void BeginEdit(int key);
    // Turns the pending state into a record ending at position c and pushes it when it holds text.
    void CommitEdit(long c);
    // Sets the pending state to the replacement that turns `oldText` into `newText`, without their
    // common prefix and suffix (kind 2 at the prefix's end).
    void CompareTexts(const wxString& oldText, const wxString& newText);

    // Replays the record before / after the history position. False when there is none, or when the
    // text no longer holds what the record expects (then nothing is changed and the history, which
    // no longer describes the text, is emptied).
    bool Undo();
    bool Redo();
    void ClearHistory();
    bool CanUndo() const { return history.GetPosition() > 0; }
    bool CanRedo() const { return history.GetPosition() < history.GetCount(); }

    // Replaces from..to by newBlock as one block record (kind 7) and selects the new block.
    void ReplaceBlock(long from, long to, const wxString& newBlock);
    // Moves the text from..to so that it starts at `drop` (drop before the selection) or ends at
    // `drop` (after it); records kind 5 or 6. A drop inside from..to changes nothing (false).
    bool MoveText(long from, long to, long drop);

    // Grouping of observed changes: a group ends when every scope is closed and no key press is
    // being handled.
    void BeginGroup() { ++groupDepth; }
    void EndGroup();
    // A key press that the text view handles: changes until EndKeyPress belong to it. Changes left
    // over from before are recorded first.
    void BeginKeyPress();
    void EndKeyPress();
    // Records whatever is still collected (before replays and guarded changes).
    void Flush();
    // Idle time: no key press or scope can be under way any more; records what is left.
    void Settle();

    void SetGuard(Guard guard, bool on);
    bool IsGuarded() const { return guards != 0; }
    bool HasGuard(Guard guard) const { return (guards & guard) != 0; }
    // Forgets an announcement (an input-method composition started, the text was replaced).
    void ForgetPending();
    bool IsEditPending() const { return editPending; }

    // OdRtcBufferObserver
    bool WantsChanges() const override { return guards == 0; }
    void OnBufferInsert(long pos, const wxString& text) override;
    void OnBufferDelete(long from, long to, const wxString& removed) override;
    void OnBufferChanged() override;

    // Pending state, exposed for tests of the announcing rules.
    int32_t GetPendingKind() const { return pendingKind; }
    long GetPendingPos() const { return pendingPos; }

private:
    struct Group {
        bool active = false;
        long start = 0;
        wxString oldPart;
        wxString newPart;
    };

    void FinishChange();
    bool MatchesAnnouncement(const Group& group, long* end) const;
    bool ExpectedTextPresent(const OdRtcEditHistory& record, bool undo) const;
    void Replay(const OdRtcEditHistory& record, bool undo);

    OdRtcTextBuffer& buffer;
    OdRtcEditHistoryArray history;

    bool editPending = false;
    int32_t pendingKind = OdRtcEditHistory::KindNone;
    int pendingKey = 0;
    long pendingPos = 0;
    bool selectionReplaced = false;
    wxString deletedChar;
    wxString oldText;
    wxString newText;

    unsigned guards = 0;
    int groupDepth = 0;
    bool inKeyPress = false;
    Group group;
};

// Sets a recorder guard for the lifetime of the object, recording what was collected before.
class OdRtcGuardScope {
public:
    OdRtcGuardScope(OdRtcEditRecorder& recorder, OdRtcEditRecorder::Guard guard);
    ~OdRtcGuardScope();
    OdRtcGuardScope(const OdRtcGuardScope&) = delete;
    OdRtcGuardScope& operator=(const OdRtcGuardScope&) = delete;

private:
    OdRtcEditRecorder& recorder;
    OdRtcEditRecorder::Guard guard;
    bool wasSet;
};

// Groups the changes made during the lifetime of the object into one record.
class OdRtcGroupScope {
public:
    explicit OdRtcGroupScope(OdRtcEditRecorder& recorder) : recorder(recorder) { recorder.BeginGroup(); }
    ~OdRtcGroupScope() { recorder.EndGroup(); }
    OdRtcGroupScope(const OdRtcGroupScope&) = delete;
    OdRtcGroupScope& operator=(const OdRtcGroupScope&) = delete;

private:
    OdRtcEditRecorder& recorder;
};
