// The edit history without a window: records, announcing and recording, replay of every kind, and a
// seeded random run of thousands of edits undone and redone.
#include "TestHarness.h"

#include "text/OdBlockIndent.h"
#include "text/OdRtcEditRecorder.h"
#include "text/OdRtcStringBuffer.h"

#include <random>

namespace {

using H = OdRtcEditHistory;

// A text buffer with its recorder, driven the way the control drives them.
struct Editor {
    // The buffer stands before the recorder on purpose: members are built in the order they are
    // declared, and the recorder is handed a reference to the buffer as it is built.
    OdRtcStringBuffer buffer;
    OdRtcEditRecorder recorder{buffer};

    // The observer is set in the body, when both members exist and the starting text is already in
    // the buffer, so a new editor begins with an empty history.
    explicit Editor(const wxString& text = wxString()) : buffer(text) { buffer.SetObserver(&recorder); }

    const wxString& Text() const { return buffer.GetText(); }
    // Counts the undone records too, as long as they can still be redone; the number of records
    // applied is the history's position.
    size_t Count() const { return recorder.GetHistory().GetCount(); }
    // Follows the pointer unchecked, so i has to be below Count(); the tests assert the count
    // first.
    const H& Record(size_t i) const { return *recorder.GetHistory().Get(i); }
    void Caret(long pos) { buffer.SetInsertionPoint(pos); }
    void Select(long from, long to) { buffer.SetSelection(from, to); }
    // The two ends are equal when there is only a caret.
    std::pair<long, long> Selection() const
    {
        long f, t;
        buffer.GetSelection(&f, &t);
        return {f, t};
    }

    // One key press handled by the text view: announce, change, end of the key press.
    void Key(int key, const std::function<void()>& change)
    {
        // The announcement has to come before the change: BeginEdit derives kind and position from
        // the selection as it stands, and the change moves or removes that selection.
        recorder.BeginKeyPress();
        recorder.BeginEdit(key);
        change();
        recorder.EndKeyPress();
    }
    // A printable key: replaces the selection with the character.
    void Type(const wxString& chars)
    {
        // Each character is a key press of its own, so "abc" gives three records. The selection is
        // read inside the press: only the first character can replace a selection, and the
        // following ones go in at the caret left behind it.
        for (wxUniChar c : chars) {
            Key(static_cast<int>(c.GetValue()), [&] {
                auto [f, t] = Selection();
                buffer.Replace(f, t, wxString(c));
            });
        }
    }
    void Backspace()
    {
        // With the caret at 0 and nothing selected the key is announced but nothing is replaced;
        // such a press must leave no record.
        Key(WXK_BACK, [&] {
            auto [f, t] = Selection();
            if (f != t)
                buffer.Replace(f, t, wxString());
            else if (f > 0)
                buffer.Replace(f - 1, f, wxString());
        });
    }
    void Delete()
    {
        // The counterpart of Backspace: it takes the character after the caret, and at the end of
        // the text it changes nothing.
        Key(WXK_DELETE, [&] {
            auto [f, t] = Selection();
            if (f != t)
                buffer.Replace(f, t, wxString());
            else if (f < buffer.GetLastPosition())
                buffer.Replace(f, f + 1, wxString());
        });
    }
    // The control's own WriteText: one scope, announced with WXK_SPACE.
    void Write(const wxString& text)
    {
        // The scope is open before the announcement and closes when the function returns, after
        // the change. However long the text, it becomes one record, where Type would make one for
        // each character.
        OdRtcGroupScope scope(recorder);
        recorder.BeginEdit(WXK_SPACE);
        auto [f, t] = Selection();
        buffer.Replace(f, t, text);
    }
};

// For an insertion or replacement text1 is the new text, text2 the text it replaced, and end is
// start plus the length of text1. For a deleted character text1 is the character removed and text2
// stays empty; start and end are then the caret before and after the key, so a backspace at 2
// gives 2 and 1.
void ExpectRecord(const H& r, long start, long end, const wxString& t1, const wxString& t2, int kind)
{
    EXPECT_EQ(r.start, start);
    EXPECT_EQ(r.end, end);
    EXPECT_EQ(r.text1, t1);
    EXPECT_EQ(r.text2, t2);
    EXPECT_EQ(r.kind, kind);
}

}  // namespace

TEST(EditHistoryArray, PushBackForwardTruncate)
{
    OdRtcEditHistoryArray a;
    EXPECT_EQ(a.Back(), nullptr);
    EXPECT_EQ(a.Forward(), nullptr);
    for (int i = 0; i < 3; ++i)
        a.Push(std::make_unique<H>(i, i, wxString("x"), H::KindInsert));
    // The position is the number of records applied. Back returns the record just below it and
    // steps down, Forward returns the one at it and steps up; at either end they return nullptr.
    EXPECT_EQ(a.GetPosition(), 3u);
    EXPECT_EQ(a.Forward(), nullptr);
    // From position 3 the first Back gives record 2, the second record 1, which leaves the
    // position at 1; Forward then gives record 1 again and leaves it at 2.
    EXPECT_EQ(a.Back()->start, 2);
    EXPECT_EQ(a.Back()->start, 1);
    EXPECT_EQ(a.GetPosition(), 1u);
    EXPECT_EQ(a.Forward()->start, 1);
    // A new record drops what could have been redone.
    a.Push(std::make_unique<H>(9, 9, wxString("y"), H::KindInsert));
    // The push at position 2 threw out the old record 2 and took its place, so the count is still
    // 3.
    EXPECT_EQ(a.GetCount(), 3u);
    EXPECT_EQ(a.Get(2)->start, 9);
    EXPECT_EQ(a.Forward(), nullptr);
    // Truncating below the position pulls the position down with it, here from 3 to 1.
    a.Truncate(1);
    EXPECT_EQ(a.GetCount(), 1u);
    EXPECT_EQ(a.GetPosition(), 1u);
    a.Truncate(0);
    EXPECT_EQ(a.GetCount(), 0u);
    EXPECT_EQ(a.Back(), nullptr);
}

TEST(EditHistoryCompare, CommonPrefixAndSuffixAreLeftOut)
{
    struct Row {
        const char* name;
        const wchar_t* oldText;
        const wchar_t* newText;
        long pos;
        const wchar_t* oldPart;
        const wchar_t* newPart;
    };
    // The common start is taken first, the common end only from what is left. For "aba" to "abba"
    // the start "ab" gives position 2; of the rests "a" and "ba" the end "a" is shared, so "b" is
    // the new part. For "aaa" to "aa" the start takes both letters, and the third "a" is the one
    // removed.
    const Row rows[] = {
        {"inserted letter (aba to abba)", L"aba", L"abba", 2, L"", L"b"},
        {"equal texts", L"same", L"same", 4, L"", L""},
        {"everything removed", L"abc", L"", 0, L"abc", L""},
        {"into empty text", L"", L"xy", 0, L"", L"xy"},
        {"repeated letters shorten at the end", L"aaa", L"aa", 2, L"a", L""},
        {"replacement in the middle", L"one two three", L"one 2 three", 4, L"two", L"2"},
        {"wide characters", L"あいう", L"あえう", 1, L"い", L"え"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The buffer holds the new text, as it would after the change. The recorder is not set as
        // its observer here; the test calls the compare and commit steps itself.
        OdRtcStringBuffer buffer(row.newText);
        OdRtcEditRecorder recorder(buffer);
        recorder.CompareTexts(row.oldText, row.newText);
        EXPECT_EQ(recorder.GetPendingKind(), H::KindCompared);
        EXPECT_EQ(recorder.GetPendingPos(), row.pos);
        // The commit takes the end of the new part, counted in the new text: for "one 2 three"
        // that is 4 + 1 = 5.
        recorder.CommitEdit(row.pos + static_cast<long>(wcslen(row.newPart)));
        if (wcslen(row.oldPart) == 0 && wcslen(row.newPart) == 0) {
            EXPECT_EQ(recorder.GetHistory().GetCount(), 0u);  // nothing changed, nothing recorded
        } else {
            ASSERT_EQ(recorder.GetHistory().GetCount(), 1u);
            EXPECT_EQ(recorder.GetHistory().Get(0)->text1, wxString(row.newPart));
            EXPECT_EQ(recorder.GetHistory().Get(0)->text2, wxString(row.oldPart));
        }
    }
}

TEST(EditHistoryAnnounce, KindAndPositionFromKeyAndSelection)
{
    struct Row {
        const char* name;
        long from, to;
        int key;
        int kind;
        long pos;
    };
    // Text "hello" throughout.
    const Row rows[] = {
        {"letter at caret", 2, 2, 'A', H::KindInsert, 2},
        {"letter over selection", 1, 3, 'A', H::KindReplaceSelection, 1},
        {"enter over selection", 1, 3, WXK_RETURN, H::KindReplaceSelection, 1},
        {"backspace in text", 2, 2, WXK_BACK, H::KindDeleteChar, 2},
        {"backspace at start", 0, 0, WXK_BACK, H::KindNone, 0},
        {"delete in text", 2, 2, WXK_DELETE, H::KindDeleteChar, 2},
        {"delete at end", 5, 5, WXK_DELETE, H::KindNone, 5},
        {"backspace over selection", 1, 4, WXK_BACK, H::KindDeleteSelection, 1},
        {"delete over selection", 0, 5, WXK_DELETE, H::KindDeleteSelection, 0},
    };
    // Only the announcement is made and the text stays as it is. The position is the lower end of
    // the selection, or the caret. A key that can do nothing is pending all the same, with
    // KindNone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Editor ed("hello");
        ed.Select(row.from, row.to);
        ed.recorder.BeginEdit(row.key);
        EXPECT_TRUE(ed.recorder.IsEditPending());
        EXPECT_EQ(ed.recorder.GetPendingKind(), row.kind);
        EXPECT_EQ(ed.recorder.GetPendingPos(), row.pos);
    }
}

TEST(EditHistoryRecord, TypingThreeLettersUndoesOneAtATime)
{
    Editor ed;
    ed.Type("abc");
    ASSERT_EQ(ed.Count(), 3u);
    ExpectRecord(ed.Record(0), 0, 1, "a", "", H::KindInsert);
    ExpectRecord(ed.Record(2), 2, 3, "c", "", H::KindInsert);
    const wchar_t* afterUndo[] = {L"ab", L"a", L""};
    for (const wchar_t* expected : afterUndo) {
        ASSERT_TRUE(ed.recorder.Undo());
        EXPECT_EQ(ed.Text(), wxString(expected));
    }
    EXPECT_FALSE(ed.recorder.Undo());
    const wchar_t* afterRedo[] = {L"a", L"ab", L"abc"};
    for (const wchar_t* expected : afterRedo) {
        ASSERT_TRUE(ed.recorder.Redo());
        EXPECT_EQ(ed.Text(), wxString(expected));
        EXPECT_EQ(ed.buffer.GetInsertionPoint(), ed.buffer.GetLastPosition());
    }
    EXPECT_FALSE(ed.recorder.Redo());
    EXPECT_EQ(ed.Count(), 3u);  // replays record nothing
}

TEST(EditHistoryRecord, KeysThatChangeNothingRecordNothing)
{
    Editor ed("abc");
    ed.Caret(0);
    ed.Backspace();
    ed.Caret(3);
    ed.Delete();
    EXPECT_EQ(ed.Count(), 0u);
    EXPECT_EQ(ed.Text(), "abc");
}

TEST(EditHistoryRecord, WordReplacedByLetterIsOneRecordAndUndoSelectsTheWord)
{
    Editor ed("say hello now");
    ed.Select(4, 9);
    ed.Type("x");
    ASSERT_EQ(ed.Count(), 1u);
    // The word stood at 4 to 9; the record ends at 5, after the single letter that took its place.
    ExpectRecord(ed.Record(0), 4, 5, "x", "hello", H::KindReplaceSelection);
    EXPECT_EQ(ed.Text(), "say x now");
    ASSERT_TRUE(ed.recorder.Undo());
    EXPECT_EQ(ed.Text(), "say hello now");
    EXPECT_EQ(ed.Selection(), std::make_pair(4L, 9L));
    ASSERT_TRUE(ed.recorder.Redo());
    EXPECT_EQ(ed.Text(), "say x now");
}

TEST(EditHistoryRecord, NewEditAfterUndoDiscardsRedo)
{
    Editor ed;
    ed.Type("abc");
    ed.recorder.Undo();
    ed.recorder.Undo();
    EXPECT_TRUE(ed.recorder.CanRedo());
    ed.Type("z");
    EXPECT_FALSE(ed.recorder.CanRedo());
    EXPECT_FALSE(ed.recorder.Redo());
    // Two undos leave "a" with the caret after it, so the new letter follows it; the records of
    // "b" and "c" are gone and two remain.
    EXPECT_EQ(ed.Text(), "az");
    EXPECT_EQ(ed.Count(), 2u);
}

TEST(EditHistoryRecord, BackspaceAndDeleteRecordTheCharacter)
{
    Editor ed("abcd");
    ed.Caret(2);
    ed.Backspace();  // removes b
    ed.Delete();     // removes c
    ASSERT_EQ(ed.Count(), 2u);
    ExpectRecord(ed.Record(0), 2, 1, "b", "", H::KindDeleteChar);
    ExpectRecord(ed.Record(1), 1, 1, "c", "", H::KindDeleteChar);
    EXPECT_EQ(ed.Text(), "ad");
    ed.recorder.Undo();
    EXPECT_EQ(ed.Text(), "acd");
    EXPECT_EQ(ed.buffer.GetInsertionPoint(), 2);  // written at the caret, which ends after it
    // The caret stands at 2 now, but "b" belongs back at 1, the end of its record. Written at the
    // caret it would give "acbd".
    ed.recorder.Undo();
    EXPECT_EQ(ed.Text(), "abcd");
    ed.recorder.Redo();
    ed.recorder.Redo();
    EXPECT_EQ(ed.Text(), "ad");
}

TEST(EditHistoryRecord, ChangeNobodyAnnouncedIsOneComparedRecord)
{
    // The text view pasting over a selection on its own: delete, then insert, in one user action.
    Editor ed("one two three");
    ed.recorder.BeginGroup();
    ed.buffer.Replace(4, 7, wxString());
    ed.buffer.Replace(4, 4, "2");
    ed.recorder.EndGroup();
    ASSERT_EQ(ed.Count(), 1u);
    // Both changes of the group merge into one record: "2" runs from 4 to 5 and replaces "two".
    // The undo then leaves the caret after the restored word, at 4 + 3 = 7.
    ExpectRecord(ed.Record(0), 4, 5, "2", "two", H::KindCompared);
    ed.recorder.Undo();
    EXPECT_EQ(ed.Text(), "one two three");
    EXPECT_EQ(ed.buffer.GetInsertionPoint(), 7);
}

TEST(EditHistoryRecord, SeparatePlacesInOneGroupKeepTheTextBetween)
{
    Editor ed("0123456789");
    ed.recorder.BeginGroup();
    // Each position counts in the text as the change before it left it: once the "1" is removed,
    // everything behind it stands one place lower, and the "9" is at 8.
    ed.buffer.Replace(7, 8, "X");    // 0123456X89
    ed.buffer.Replace(1, 2, wxString());  // 023456X89
    ed.buffer.Replace(8, 8, "YY");   // 023456X8YY9
    ed.recorder.EndGroup();
    ASSERT_EQ(ed.Count(), 1u);
    EXPECT_EQ(ed.Text(), "023456X8YY9");
    // The record runs from the first changed place to the last. What lies between goes into both
    // texts, so nine new characters, 1 to 10, stand against eight old ones, 1 to 9.
    ExpectRecord(ed.Record(0), 1, 10, "23456X8YY", "12345678", H::KindCompared);
    ed.recorder.Undo();
    EXPECT_EQ(ed.Text(), "0123456789");
    ed.recorder.Redo();
    EXPECT_EQ(ed.Text(), "023456X8YY9");
}

TEST(EditHistoryRecord, StaleAnnouncementDoesNotMislabelALaterChange)
{
    Editor ed("abcdef");
    ed.Caret(5);
    // This leaves an announcement pending at 5. The next change comes at 1, so it must be recorded
    // by what it did, not as the insertion that was announced.
    ed.recorder.BeginEdit('Q');  // a key that then changed nothing
    // An input-method commit elsewhere, with no key announcing it.
    ed.buffer.Replace(1, 1, "ZZ");
    // No group or key press is open, so the record is there as soon as the change is made.
    ASSERT_EQ(ed.Count(), 1u);
    ExpectRecord(ed.Record(0), 1, 3, "ZZ", "", H::KindCompared);
    ed.recorder.Undo();
    EXPECT_EQ(ed.Text(), "abcdef");
}

TEST(EditHistoryRecord, GuardedChangesAreNotRecorded)
{
    Editor ed("abc");
    {
        // The guard holds to the end of this block; the text does change, only the history stays
        // as it was.
        OdRtcGuardScope painting(ed.recorder, OdRtcEditRecorder::GuardPainting);
        ed.buffer.Replace(0, 0, "x");
    }
    EXPECT_EQ(ed.Count(), 0u);
}

TEST(EditHistoryRecord, UndoRefusesWhenTheTextNoLongerMatches)
{
    Editor ed;
    ed.Type("abc");
    {
        // A change the history never saw shifts everything.
        OdRtcGuardScope loading(ed.recorder, OdRtcEditRecorder::GuardLoading);
        ed.buffer.Replace(0, 0, "zz");
    }
    // The last record says that "c" stands at 2 to 3, but "a" is there now. Undo leaves the text
    // alone and drops the whole history, since the earlier records are shifted just the same; the
    // second call fails because nothing is left.
    EXPECT_FALSE(ed.recorder.Undo());
    EXPECT_EQ(ed.Text(), "zzabc");
    EXPECT_EQ(ed.Count(), 0u);
    EXPECT_FALSE(ed.recorder.Undo());
}

// Every kind, made the way the control makes it, undone and redone.
TEST(EditHistoryReplay, EveryKind)
{
    // Each edit has to produce exactly one record, as a single Undo and a single Redo are expected
    // to cover it. The pairs are selection ends, equal for a caret.
    struct Row {
        const char* name;
        const wchar_t* text;
        std::function<void(Editor&)> edit;
        int kind;
        const wchar_t* edited;
        std::pair<long, long> selectionAfterUndo;
        std::pair<long, long> selectionAfterRedo;
    };
    // In the forward drag the drop position 7 counts in the old text: with three letters taken out
    // in front of it, the moved word lands at 4 to 7. In the block row two tabs make the four
    // characters six, so redo selects 0 to 6.
    const Row rows[] = {
        {"0 insert", L"ac", [](Editor& e) { e.Caret(1); e.Type("b"); }, H::KindInsert, L"abc", {1, 1}, {2, 2}},
        {"1 backspace", L"abc", [](Editor& e) { e.Caret(2); e.Backspace(); }, H::KindDeleteChar, L"ac", {2, 2}, {1, 1}},
        {"1 delete", L"abc", [](Editor& e) { e.Caret(1); e.Delete(); }, H::KindDeleteChar, L"ac", {2, 2}, {1, 1}},
        {"2 compared", L"abc",
         [](Editor& e) { OdRtcGroupScope s(e.recorder); e.buffer.Replace(1, 2, "XY"); }, H::KindCompared, L"aXYc",
         {2, 2}, {3, 3}},
        {"3 replace selection", L"abcd", [](Editor& e) { e.Select(1, 3); e.Write("Z"); }, H::KindReplaceSelection,
         L"aZd", {1, 3}, {2, 2}},
        {"4 delete selection", L"abcd", [](Editor& e) { e.Select(1, 3); e.Delete(); }, H::KindDeleteSelection,
         L"ad", {1, 3}, {1, 1}},
        {"5 drag backwards", L"one two", [](Editor& e) { e.recorder.MoveText(4, 7, 0); }, H::KindDragBackward,
         L"twoone ", {4, 7}, {0, 3}},
        {"6 drag forwards", L"one two", [](Editor& e) { e.recorder.MoveText(0, 3, 7); }, H::KindDragForward,
         L" twoone", {0, 3}, {4, 7}},
        {"7 block", L"a\nb\nc", [](Editor& e) { e.recorder.ReplaceBlock(0, 4, OdBlockIndent::IndentText("a\nb\n")); },
         H::KindBlock, L"\ta\n\tb\nc", {0, 4}, {0, 6}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Editor ed(row.text);
        row.edit(ed);
        ASSERT_EQ(ed.Count(), 1u);
        EXPECT_EQ(ed.Record(0).kind, row.kind);
        EXPECT_EQ(ed.Text(), wxString(row.edited));
        ASSERT_TRUE(ed.recorder.Undo());
        EXPECT_EQ(ed.Text(), wxString(row.text));
        EXPECT_EQ(ed.Selection(), row.selectionAfterUndo);
        ASSERT_TRUE(ed.recorder.Redo());
        EXPECT_EQ(ed.Text(), wxString(row.edited));
        EXPECT_EQ(ed.Selection(), row.selectionAfterRedo);
    }
}

TEST(EditHistoryReplay, DropInsideTheSelectionChangesNothing)
{
    Editor ed("one two");
    // The start, a place inside and the end of the selection: both edges count as inside, since a
    // move there would give the same text.
    for (long drop : {4L, 5L, 7L}) {
        EXPECT_FALSE(ed.recorder.MoveText(4, 7, drop));
    }
    EXPECT_EQ(ed.Text(), "one two");
    EXPECT_EQ(ed.Count(), 0u);
}

// Thousands of random edits of every sort, with undo and redo mixed in; every step back and forward
// must give exactly the text that stood at that point of the history.
TEST(EditHistoryRandom, ThousandsOfEditsUndoAndRedoExactly)
{
    // A fixed seed repeats the same run, so a step number in a failure message can be found again.
    std::mt19937 rng(20240611);
    // Both bounds are included, hence the - 1 where an index is picked.
    auto pick = [&](long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); };
    const wchar_t alphabet[] = L"ab \n\tあ😀xyz";
    // Gives at least one character, never an empty string; randomText(1) is exactly one.
    auto randomText = [&](long maxLen) {
        wxString s;
        for (long n = pick(1, maxLen); n > 0; --n)
            s += alphabet[pick(0, static_cast<long>(wcslen(alphabet)) - 1)];
        return s;
    };

    const wxString original = "The quick brown fox\n  jumps over\n\tthe lazy dog.\n";
    Editor ed(original);
    // The entry at the history's position always equals the editor's text. Entries above it stay
    // after an undo, so that a redo can be checked against them, and go when a new edit is
    // recorded.
    std::vector<wxString> states{original};  // states[i]: the text with i records applied

    for (int step = 0; step < 4000; ++step) {
        const long last = ed.buffer.GetLastPosition();
        const long a = pick(0, last), b = pick(0, last);
        const long from = std::min(a, b), to = std::max(a, b);
        const int op = static_cast<int>(pick(0, 12));
        const size_t before = ed.recorder.GetHistory().GetPosition();
        const wxString textBefore = ed.Text();
        switch (op) {
        case 0: ed.Caret(a); ed.Type(randomText(1)); break;
        case 1: ed.Caret(a); ed.Backspace(); break;
        case 2: ed.Caret(a); ed.Delete(); break;
        case 3: ed.Select(from, to); ed.Type(randomText(1)); break;
        case 4: ed.Select(from, to); ed.Delete(); break;
        case 5: ed.Select(from, to); ed.Write(randomText(6)); break;
        case 6: {  // a change no key announced, in pieces at separate places
            OdRtcGroupScope group(ed.recorder);
            ed.buffer.Replace(from, to, randomText(4));
            // Drawn only now because the first replacement may have changed the length; the end
            // below is clamped for the same reason.
            long p = pick(0, ed.buffer.GetLastPosition());
            ed.buffer.Replace(p, std::min(p + pick(0, 3), ed.buffer.GetLastPosition()), randomText(2));
            break;
        }
        case 7: {
            long start = ed.buffer.GetLineStart(from);
            if (OdBlockIndent::IsIndentSelection(ed.buffer, start, to))
                ed.recorder.ReplaceBlock(start, to, OdBlockIndent::IndentText(ed.buffer.GetRange(start, to)));
            break;
        }
        case 11: {
            long s, e;
            // The two ends are filled in by the call and used only if it returns true.
            if (OdBlockIndent::UnindentRange(ed.buffer, from, to, &s, &e))
                ed.recorder.ReplaceBlock(s, e, OdBlockIndent::UnindentText(ed.buffer.GetRange(s, e), 4));
            break;
        }
        case 8: ed.recorder.MoveText(from, to, pick(0, last)); break;
        case 9:
        case 10: {  // step back, and sometimes forward again
            for (long n = pick(1, 3); n > 0; --n) {
                // Read before the call, which moves the position. Undo succeeds only with a record
                // to take back, so pos - 1 cannot go below 0 where it is used.
                size_t pos = ed.recorder.GetHistory().GetPosition();
                if (ed.recorder.Undo()) {
                    ASSERT_EQ(ed.Text(), states[pos - 1]) << "undo at step " << step;
                }
            }
            if (pick(0, 1)) {
                size_t pos = ed.recorder.GetHistory().GetPosition();
                if (ed.recorder.Redo()) {
                    ASSERT_EQ(ed.Text(), states[pos + 1]) << "redo at step " << step;
                }
            }
            // Stepping makes no new record, so the bookkeeping below is skipped; truncating the
            // states here would lose those a later redo needs.
            continue;
        }
        // The announcement stays pending into the next step, whatever that is, and must not spoil
        // its record.
        default: ed.Caret(a); ed.recorder.BeginEdit('K'); break;  // a key that changed nothing
        }
        const size_t after = ed.recorder.GetHistory().GetPosition();
        // The position is compared too: a record whose edit left the text the same still needs its
        // own entry in states.
        if (ed.Text() == textBefore && after == before)
            continue;
        ASSERT_EQ(after, before + 1) << "one record per edit, step " << step << " op " << op;
        // Keeps the entries 0 to before and drops the undone ones, as the history does with its
        // records; the new text then lands at index after.
        states.resize(before + 1);
        states.push_back(ed.Text());
    }

    const wxString finalText = ed.Text();
    // The run may end with some records undone. Redoing everything then goes past finalText, which
    // is why that comparison below depends on top.
    const size_t top = ed.recorder.GetHistory().GetPosition();
    ASSERT_GT(ed.Count(), 1000u);
    // The kind is used as an index, so recorded kinds have to lie between 0 and 7.
    int kinds[8] = {};
    for (size_t i = 0; i < ed.Count(); ++i)
        ++kinds[ed.Record(i).kind];
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_GT(kinds[kind], 10) << "kind " << kind << " barely exercised";
    // Undo also returns false when the text does not match, and then empties the history. The loop
    // ending proves little by itself; the comparison with the original text is what shows that
    // every step went back.
    while (ed.recorder.Undo()) {
    }
    EXPECT_EQ(ed.recorder.GetHistory().GetPosition(), 0u);
    EXPECT_EQ(ed.Text(), original);
    while (ed.recorder.Redo()) {
    }
    EXPECT_EQ(ed.recorder.GetHistory().GetPosition(), ed.Count());
    if (top == ed.Count()) {
        EXPECT_EQ(ed.Text(), finalText);
    }
    // Holds wherever the run stopped: the last state is the text with all records applied.
    EXPECT_EQ(ed.Text(), states.back());
}
