// The edit control on a real GTK text view under Xvfb, driven through real input where the behaviour
// depends on real events.
#include "TestHarness.h"

#include "editors/OdRichTextCtrl.h"

#include <wx/clipbrd.h>
#include <wx/uiaction.h>

#include <gdk/gdk.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <utility>

namespace {

using H = OdRtcEditHistory;

// Events the control has received, counted before the control handles them.
struct SeenEvents {
    std::vector<int> keyUps;
    int leftDowns = 0;
    int leftUps = 0;
    int doubleClicks = 0;
    int middleUps = 0;
    wxPoint motion = wxDefaultPosition;

    void Watch(wxWindow* window)
    {
        window->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) { keyUps.push_back(e.GetKeyCode()); e.Skip(); });
        window->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { ++leftDowns; e.Skip(); });
        window->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { ++leftUps; e.Skip(); });
        window->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) { ++doubleClicks; e.Skip(); });
        window->Bind(wxEVT_MIDDLE_UP, [this](wxMouseEvent& e) { ++middleUps; e.Skip(); });
        window->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { motion = e.GetPosition(); e.Skip(); });
    }
};

class RichTextCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "edit", wxPoint(40, 40), wxSize(480, 360));
        ctrl = new OdRichTextCtrl(frame, wxID_ANY, wxColour(0, 0, 127), *wxWHITE, wxColour(205, 0, 0));
        seen.Watch(ctrl);
        frame->Show();
        frame->Raise();
        ctrl->SetFocus();
        ASSERT_TRUE(testutil::YieldUntil([&] { return ctrl->IsShownOnScreen() && ctrl->HasFocus(); }));
        // A newly mapped window needs a moment before simulated input reaches it (desktop-notes.md).
        const auto mapped = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        testutil::YieldUntil([&] { return std::chrono::steady_clock::now() >= mapped; });
    }
    void TearDown() override
    {
        frame->Destroy();
        wxYield();
    }

    size_t Records() const { return ctrl->GetRecorder().GetHistory().GetCount(); }
    const H& Record(size_t i) const { return *ctrl->GetRecorder().GetHistory().Get(i); }
    std::pair<long, long> Selection() const
    {
        long f = 0, t = 0;
        ctrl->GetSelection(&f, &t);
        return {f, t};
    }
    // Runs events until the control's idle work (colouring, underlines) is done.
    void Settle(OdRichTextCtrl* which = nullptr)
    {
        which = which ? which : ctrl;
        ASSERT_TRUE(testutil::YieldUntil([&] { return !which->HasIdleWorkPending(); }));
    }

    // Types each character and waits until the text has changed.
    void TypeText(const char* text)
    {
        for (const char* c = text; *c; ++c) {
            const wxString before = ctrl->GetValue();
            sim.Char(*c);
            ASSERT_TRUE(testutil::YieldUntil([&] { return ctrl->GetValue() != before; })) << "typing " << *c;
        }
        wxYield();
    }
    // One key press; waits until its release has arrived, when everything the key does is done.
    void Key(int key, int modifiers = wxMOD_NONE)
    {
        const size_t before = seen.keyUps.size();
        sim.Char(key, modifiers);
        const int code = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
        ASSERT_TRUE(testutil::YieldUntil([&] {
            return std::find(seen.keyUps.begin() + before, seen.keyUps.end(), code) != seen.keyUps.end();
        })) << "key " << key;
        wxYield();
    }

    // Just inside the left edge of the character cell at pos, half-way down, in text-window coordinates.
    wxPoint CellMiddle(long pos)
    {
        wxRect cell;
        EXPECT_TRUE(ctrl->GetView().CellAt(pos, &cell));
        return wxPoint(cell.x + 1, cell.y + cell.height / 2);
    }
    void MoveTo(const wxPoint& textPoint)
    {
        if (ctrl->GetView().PointerPosition() == textPoint && seen.motion == textPoint)
            return;
        sim.MouseMove(ctrl->GetView().ToScreen(textPoint));
        ASSERT_TRUE(testutil::YieldUntil([&] { return seen.motion == textPoint; })) << "pointer to " << textPoint.y;
    }
    void Press()
    {
        const int before = seen.leftDowns;
        sim.MouseDown();
        ASSERT_TRUE(testutil::YieldUntil([&] { return seen.leftDowns > before; }));
    }
    void Release()
    {
        const int before = seen.leftUps;
        sim.MouseUp();
        ASSERT_TRUE(testutil::YieldUntil([&] { return seen.leftUps > before; }));
    }
    void Click(const wxPoint& textPoint, int modifiers = wxMOD_NONE)
    {
        MoveTo(textPoint);
        if (modifiers & wxMOD_SHIFT)
            sim.KeyDown(WXK_SHIFT);
        Press();
        Release();
        if (modifiers & wxMOD_SHIFT)
            sim.KeyUp(WXK_SHIFT);
    }
    // Presses at `from`, moves through the points, releases at the last.
    void Drag(const wxPoint& from, std::initializer_list<wxPoint> through)
    {
        MoveTo(from);
        Press();
        for (const wxPoint& p : through)
            MoveTo(p);
        Release();
    }
    wxColour TextColourAt(long pos)
    {
        wxTextAttr style;
        ctrl->GetStyle(pos, style);
        return style.GetTextColour();
    }
    long FirstVisible() { return ctrl->GetView().PositionAtPoint(wxPoint(1, 0)); }
    // The caret's character cell in text-window coordinates.
    wxRect CaretCell()
    {
        wxRect cell;
        ctrl->GetView().CellAt(ctrl->GetInsertionPoint(), &cell);
        return cell;
    }
    // A page scrolls by the view's height in pixels, which need not be whole lines: the caret's line
    // is the one under the point it was at, so its top is less than a line away from where it was.
    bool KeptItsPlaceOnScreen(const wxRect& before)
    {
        return testutil::YieldUntil([&] {
            const wxRect now = CaretCell();
            return now.height > 0 && std::abs(now.y - before.y) < before.height && now.x == before.x;
        });
    }
    long LineOf(long pos)
    {
        long x = 0, y = 0;
        ctrl->PositionToXY(pos, &x, &y);
        return y;
    }
    static wxString Lines(int count, const char* pattern)
    {
        wxString text;
        for (int i = 0; i < count; ++i)
            text += wxString::Format(pattern, i) + (i + 1 < count ? "\n" : "");
        return text;
    }

    wxFrame* frame = nullptr;
    OdRichTextCtrl* ctrl = nullptr;
    wxUIActionSimulator sim;
    SeenEvents seen;
};

}  // namespace

TEST_F(RichTextCtrlTest, TypingThreeLettersUndoRemovesThemOneByOne)
{
    TypeText("abc");
    EXPECT_EQ(ctrl->GetValue(), "abc");
    ASSERT_EQ(Records(), 3u);
    EXPECT_EQ(Record(0).kind, H::KindInsert);
    EXPECT_EQ(Record(1).text1, "b");
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "ab");
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "a");
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "");
    ctrl->Redo();
    EXPECT_EQ(ctrl->GetValue(), "a");
    ctrl->Redo();
    ctrl->Redo();
    EXPECT_EQ(ctrl->GetValue(), "abc");
}

TEST_F(RichTextCtrlTest, WordReplacedByTypingIsOneRecordAndUndoSelectsIt)
{
    ctrl->ChangeValue("say hello now");
    ctrl->SetSelection(4, 9);
    EXPECT_EQ(ctrl->GetStringSelection(), "hello");
    EXPECT_EQ(ctrl->GetRange(10, 13), "now");
    EXPECT_EQ(ctrl->GetRange(10, 14), "");  // beyond the end, as wxTextCtrl
    TypeText("x");
    EXPECT_EQ(ctrl->GetValue(), "say x now");
    ASSERT_EQ(Records(), 1u);
    EXPECT_EQ(Record(0).kind, H::KindReplaceSelection);
    EXPECT_EQ(Record(0).text2, "hello");
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "say hello now");
    EXPECT_EQ(Selection(), std::make_pair(4L, 9L));
    ctrl->Redo();
    EXPECT_EQ(ctrl->GetValue(), "say x now");
}

TEST_F(RichTextCtrlTest, BackspaceAtStartAndDeleteAtEndRecordNothing)
{
    ctrl->ChangeValue("abc");
    ctrl->SetInsertionPoint(0);
    Key(WXK_BACK);
    ctrl->SetInsertionPoint(3);
    Key(WXK_DELETE);
    EXPECT_EQ(ctrl->GetValue(), "abc");
    EXPECT_EQ(Records(), 0u);
    // And a real deletion after them is recorded as what it is.
    Key(WXK_BACK);
    EXPECT_EQ(ctrl->GetValue(), "ab");
    ASSERT_EQ(Records(), 1u);
    EXPECT_EQ(Record(0).kind, H::KindDeleteChar);
    EXPECT_EQ(Record(0).text1, "c");
}

TEST_F(RichTextCtrlTest, TypingAfterTwoUndosDiscardsTheRedoRecords)
{
    TypeText("abc");
    ctrl->Undo();
    ctrl->Undo();
    EXPECT_TRUE(ctrl->CanRedo());
    TypeText("z");
    EXPECT_EQ(ctrl->GetValue(), "az");
    EXPECT_FALSE(ctrl->CanRedo());
    ctrl->Redo();
    EXPECT_EQ(ctrl->GetValue(), "az");
}

TEST_F(RichTextCtrlTest, EnterOverSelectionIsOneRecord)
{
    ctrl->ChangeValue("one two");
    ctrl->SetSelection(3, 4);
    Key(WXK_RETURN);
    EXPECT_EQ(ctrl->GetValue(), "one\ntwo");
    ASSERT_EQ(Records(), 1u);
    EXPECT_EQ(Record(0).kind, H::KindReplaceSelection);
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "one two");
}

TEST_F(RichTextCtrlTest, TabIndentsThreeSelectedLinesAsOneRecord)
{
    ctrl->ChangeValue("one\ntwo\nthree\nfour");
    ctrl->SetSelection(0, 14);  // three whole lines, their line breaks included
    Key(WXK_TAB);
    EXPECT_EQ(ctrl->GetValue(), "\tone\n\ttwo\n\tthree\nfour");
    EXPECT_EQ(Selection(), std::make_pair(0L, 17L));
    ASSERT_EQ(Records(), 1u);
    EXPECT_EQ(Record(0).kind, H::KindBlock);
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "one\ntwo\nthree\nfour");
    EXPECT_EQ(Selection(), std::make_pair(0L, 14L));
    // Without a block, TAB is a character.
    ctrl->SetInsertionPoint(1);
    Key(WXK_TAB);
    EXPECT_EQ(ctrl->GetValue(), "o\tne\ntwo\nthree\nfour");
}

TEST_F(RichTextCtrlTest, ShiftTabRemovesUpToTabWidthSpacesOrOneTab)
{
    ctrl->SetTabWidth(8, true);
    ctrl->ChangeValue("          ten\n\t\ttabs\n   three\nrest");
    ctrl->SetSelection(2, 20);  // from inside the first line into the second
    Key(WXK_TAB, wxMOD_SHIFT);
    EXPECT_EQ(ctrl->GetValue(), "  ten\n\ttabs\n   three\nrest");
    ASSERT_EQ(Records(), 1u);
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "          ten\n\t\ttabs\n   three\nrest");
    // Inside one line Shift+Tab does nothing.
    ctrl->SetSelection(0, 3);
    Key(WXK_TAB, wxMOD_SHIFT);
    EXPECT_EQ(ctrl->GetValue(), "          ten\n\t\ttabs\n   three\nrest");
}

TEST_F(RichTextCtrlTest, ShiftArrowsKeepTheActiveEnd)
{
    ctrl->ChangeValue("abcdefgh");
    ctrl->SetInsertionPoint(3);
    Key(WXK_RIGHT, wxMOD_SHIFT);
    Key(WXK_RIGHT, wxMOD_SHIFT);
    Key(WXK_LEFT, wxMOD_SHIFT);
    EXPECT_EQ(Selection(), std::make_pair(3L, 4L));
    ctrl->SetInsertionPoint(5);
    Key(WXK_LEFT, wxMOD_SHIFT);
    Key(WXK_RIGHT, wxMOD_SHIFT);
    EXPECT_EQ(Selection(), std::make_pair(5L, 5L));
    EXPECT_EQ(ctrl->GetActiveEnd(), 0);
    // Ctrl+Shift+End selects to the end, Ctrl+Shift+Home from the start.
    ctrl->SetInsertionPoint(2);
    Key(WXK_END, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(Selection(), std::make_pair(2L, 8L));
    ctrl->SetInsertionPoint(6);
    Key(WXK_HOME, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(Selection(), std::make_pair(0L, 6L));
}

TEST_F(RichTextCtrlTest, InsertNeverSwitchesToOverwrite)
{
    ctrl->ChangeValue("abc");
    ctrl->SetInsertionPoint(1);
    Key(WXK_INSERT);
    TypeText("xy");
    EXPECT_EQ(ctrl->GetValue(), "axybc");  // overwrite would have given "axy"
}

TEST(RichTextKeyTable, KeypadKeysTakeTheirMainBlockTwinsEntries)
{
    using C = OdRichTextCtrl;
    struct Row {
        int key;
        int modifiers;
        C::Command command;
    };
    const Row rows[] = {
        {WXK_NUMPAD_INSERT, wxMOD_NONE, C::CmdSwallow},   // never overwrite mode
        {WXK_NUMPAD_INSERT, wxMOD_CONTROL, C::CmdSwallow},
        {WXK_NUMPAD_DELETE, wxMOD_CONTROL, C::CmdSwallow},
        {WXK_NUMPAD_PAGEUP, wxMOD_NONE, C::CmdPageUp},
        {WXK_NUMPAD_PAGEDOWN, wxMOD_NONE, C::CmdPageDown},
        {WXK_NUMPAD_LEFT, wxMOD_SHIFT, C::CmdSelectLeft},
        {WXK_NUMPAD_RIGHT, wxMOD_SHIFT | wxMOD_CONTROL, C::CmdSelectRight},
        {WXK_NUMPAD_UP, wxMOD_SHIFT, C::CmdSelectUp},
        {WXK_NUMPAD_DOWN, wxMOD_SHIFT, C::CmdSelectDown},
        {WXK_NUMPAD_UP, wxMOD_CONTROL, C::CmdParagraphUp},
        {WXK_NUMPAD_RIGHT, wxMOD_CONTROL, C::CmdWordStartForward},
        {WXK_NUMPAD_HOME, wxMOD_CONTROL | wxMOD_SHIFT, C::CmdSelectToStart},
        {WXK_NUMPAD_END, wxMOD_SHIFT, C::CmdSelectLineEnd},   // the keypad's own entry
        {WXK_END, wxMOD_SHIFT, C::CmdNone},                   // the main block's End keeps the text view's
        {WXK_NUMPAD_HOME, wxMOD_SHIFT, C::CmdNone},
        {WXK_NUMPAD_LEFT, wxMOD_NONE, C::CmdNone},            // plain arrows move the caret as usual
        {WXK_NUMPAD0, wxMOD_NONE, C::CmdNone},                // NumLock on: a digit to type
        {WXK_NUMPAD9, wxMOD_SHIFT, C::CmdNone},
    };
    for (const Row& row : rows)
        EXPECT_EQ(C::LookupCommand(row.key, row.modifiers), row.command) << row.key << " mods " << row.modifiers;
}

namespace {

// Sets the NumLock state through the keyboard, and sets it back at the end.
class ScopedNumLock {
public:
    explicit ScopedNumLock(bool on) { Set(on); }
    ~ScopedNumLock() { Set(false); }
    static bool IsOn() { return gdk_keymap_get_num_lock_state(gdk_keymap_get_for_display(gdk_display_get_default())); }

private:
    static void Set(bool on)
    {
        if (IsOn() == on)
            return;
        wxUIActionSimulator sim;
        sim.Char(WXK_NUMLOCK);
        testutil::YieldUntil([&] { return IsOn() == on; });
    }
};

}  // namespace

TEST_F(RichTextCtrlTest, KeypadInsertNeverSwitchesToOverwrite)
{
    ASSERT_FALSE(ScopedNumLock::IsOn());
    ctrl->ChangeValue("abc");
    ctrl->SetInsertionPoint(1);
    Key(WXK_NUMPAD_INSERT);
    TypeText("xy");
    EXPECT_EQ(ctrl->GetValue(), "axybc");   // overwrite would have given "axy"
}

TEST_F(RichTextCtrlTest, KeypadPagingAndShiftArrowsGoThroughTheKeyTable)
{
    ctrl->ChangeValue(Lines(200, "row %d"));
    ctrl->SetInsertionPoint(ctrl->XYToPosition(2, 1));
    Settle();
    const wxRect before = CaretCell();
    Key(WXK_NUMPAD_PAGEDOWN);
    EXPECT_TRUE(testutil::YieldUntil([&] { return LineOf(FirstVisible()) > 5; }));
    EXPECT_TRUE(KeptItsPlaceOnScreen(before)) << "the caret keeps its place on screen";
    Key(WXK_NUMPAD_PAGEUP);
    EXPECT_TRUE(testutil::YieldUntil([&] { return LineOf(FirstVisible()) == 0; }));
    EXPECT_EQ(LineOf(ctrl->GetInsertionPoint()), 1);

    // The keypad's arrows give arrows with NumLock on and Shift held (the keypad's digits without
    // Shift): two right and one left leave one character selected, the active end remembered.
    ScopedNumLock numLock(true);
    ASSERT_TRUE(ScopedNumLock::IsOn());
    ctrl->ChangeValue("abcdefgh");
    ctrl->SetInsertionPoint(3);
    Key(WXK_NUMPAD_RIGHT, wxMOD_SHIFT);
    Key(WXK_NUMPAD_RIGHT, wxMOD_SHIFT);
    Key(WXK_NUMPAD_LEFT, wxMOD_SHIFT);
    EXPECT_EQ(Selection(), std::make_pair(3L, 4L));
    EXPECT_EQ(ctrl->GetActiveEnd(), 2);
    EXPECT_EQ(ctrl->GetValue(), "abcdefgh");
}

TEST_F(RichTextCtrlTest, WithNumLockOnTheKeypadTypesDigits)
{
    ScopedNumLock numLock(true);
    ASSERT_TRUE(ScopedNumLock::IsOn());
    ctrl->ChangeValue("ab");
    ctrl->SetInsertionPoint(1);
    // The key that is Insert with NumLock off.
    sim.Char(WXK_NUMPAD_INSERT);
    ASSERT_TRUE(testutil::YieldUntil([&] { return ctrl->GetValue() == "a0b"; })) << ctrl->GetValue();
    ASSERT_EQ(Records(), 1u);
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "ab");
}

TEST_F(RichTextCtrlTest, PasteInsertsThePlainTextOfFormattedData)
{
    {
        wxClipboardLocker lock;
        ASSERT_TRUE(!!lock);
        auto* data = new wxDataObjectComposite;
        data->Add(new wxHTMLDataObject("<b>bold</b> words"), true);
        data->Add(new wxTextDataObject("bold words\r\nnext"));
        wxTheClipboard->SetData(data);
    }
    ctrl->ChangeValue("[]");
    ctrl->SetInsertionPoint(1);
    Key('V', wxMOD_CONTROL);
    ASSERT_TRUE(testutil::YieldUntil([&] { return ctrl->GetValue().length() > 2; }));
    EXPECT_EQ(ctrl->GetValue(), "[bold words\nnext]");
    ASSERT_EQ(Records(), 1u);
    EXPECT_EQ(Record(0).kind, H::KindInsert);
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "[]");
    wxTheClipboard->Clear();
}

TEST_F(RichTextCtrlTest, CutIsRecordedAsSelectionRemoval)
{
    ctrl->ChangeValue("keep cut keep");
    ctrl->SetSelection(5, 9);
    Key('X', wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetValue(), "keep keep");
    ASSERT_EQ(Records(), 1u);
    EXPECT_EQ(Record(0).kind, H::KindDeleteSelection);
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "keep cut keep");
    EXPECT_EQ(Selection(), std::make_pair(5L, 9L));
    wxTheClipboard->Clear();
}

TEST_F(RichTextCtrlTest, TextViewsOwnPasteIsOneRecordWithLineFeeds)
{
    {
        wxClipboardLocker lock;
        wxTheClipboard->SetData(new wxTextDataObject("p\r\nq"));
    }
    ctrl->ChangeValue("a-b");
    ctrl->SetSelection(1, 2);
    Key(WXK_INSERT, wxMOD_SHIFT);  // handed to the text view, which pastes by itself
    ASSERT_TRUE(testutil::YieldUntil([&] { return ctrl->GetValue() != "a-b"; }));
    EXPECT_EQ(ctrl->GetValue(), "ap\nqb");
    EXPECT_EQ(ctrl->GetLastPosition(), 5);
    ASSERT_TRUE(testutil::YieldUntil([&] { return Records() == 1u; }));
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "a-b");
    wxTheClipboard->Clear();
}

TEST_F(RichTextCtrlTest, SetValueNormalisesLineEndsAndForgetsTheHistory)
{
    TypeText("ab");
    ASSERT_EQ(Records(), 2u);
    ctrl->SetValue("one\r\ntwo\rthree\n");
    EXPECT_EQ(ctrl->GetValue(), "one\ntwo\nthree\n");
    EXPECT_EQ(ctrl->GetLastPosition(), 14);
    EXPECT_EQ(Records(), 0u);
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "one\ntwo\nthree\n");
    // Modified means different from the text last loaded or saved.
    ctrl->TakeSavedSnapshot();
    EXPECT_FALSE(ctrl->IsModified());
    TypeText("x");
    EXPECT_TRUE(ctrl->IsModified());
    ctrl->Undo();
    EXPECT_FALSE(ctrl->IsModified());
}

// Modified means different from the text last loaded or saved, however the text got there: typed
// keys, programmatic edits, undo and redo.
TEST_F(RichTextCtrlTest, ModifiedComparesTheTextWithTheSnapshot)
{
    struct Case {
        const char* name;
        std::function<void(OdRichTextCtrl*)> edit;
        bool modified;
    };
    const Case cases[] = {
        {"nothing done", [](OdRichTextCtrl*) {}, false},
        {"one letter for another, same length", [](OdRichTextCtrl* c) { c->Replace(1, 2, "X"); }, true},
        {"two letters swapped", [](OdRichTextCtrl* c) { c->Replace(0, 2, "ba"); }, true},
        {"a letter put in and taken out",
         [](OdRichTextCtrl* c) {
             c->Replace(3, 3, "z");
             c->Replace(3, 4, "");
         },
         false},
        {"the same text written over itself", [](OdRichTextCtrl* c) { c->Replace(0, 3, "abc"); }, false},
        {"a change undone", [](OdRichTextCtrl* c) { c->Replace(0, 1, "Q"); c->Undo(); }, false},
        {"a change undone and redone",
         [](OdRichTextCtrl* c) {
             c->Replace(0, 1, "Q");
             c->Undo();
             c->Redo();
         },
         true},
        {"a line break added at the end", [](OdRichTextCtrl* c) { c->Replace(c->GetLastPosition(), c->GetLastPosition(), "\n"); }, true},
        {"the whole text replaced by the same", [](OdRichTextCtrl* c) { c->ChangeValue("abc\ndef"); }, false},
        {"the whole text emptied", [](OdRichTextCtrl* c) { c->ChangeValue(""); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl->ChangeValue("abc\ndef");
        ctrl->TakeSavedSnapshot();
        ASSERT_FALSE(ctrl->IsModified());
        c.edit(ctrl);
        EXPECT_EQ(ctrl->IsModified(), c.modified);
        // Asked again, the answer stands; a new snapshot makes the text the saved one.
        EXPECT_EQ(ctrl->IsModified(), c.modified);
        ctrl->TakeSavedSnapshot();
        EXPECT_FALSE(ctrl->IsModified());
    }
    // Typed keys count like any other change.
    ctrl->ChangeValue("abc");
    ctrl->SetInsertionPoint(3);
    ctrl->TakeSavedSnapshot();
    TypeText("d");
    EXPECT_TRUE(ctrl->IsModified());
    Key(WXK_BACK);
    EXPECT_EQ(ctrl->GetValue(), "abc");
    EXPECT_FALSE(ctrl->IsModified());
}

// A loaded text goes in like ChangeValue: line ends made line feeds, no text event, no history, the
// caller's copy let go.
TEST_F(RichTextCtrlTest, LoadValueReplacesTheTextWithoutEventOrHistory)
{
    int textEvents = 0;
    ctrl->Bind(wxEVT_TEXT, [&](wxCommandEvent& e) { ++textEvents; e.Skip(); });
    TypeText("ab");
    ASSERT_EQ(Records(), 2u);
    textEvents = 0;
    wxString loaded = wxString::FromUTF8("one\r\n\xe6\x97\xa5\xe6\x9c\xac\rthree\n");
    ctrl->LoadValue(std::move(loaded));
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(ctrl->GetValue(), wxString::FromUTF8("one\n\xe6\x97\xa5\xe6\x9c\xac\nthree\n"));
    EXPECT_EQ(ctrl->GetLastPosition(), 13);
    EXPECT_EQ(Records(), 0u);
    EXPECT_FALSE(ctrl->CanUndo());
    wxYield();
    EXPECT_EQ(textEvents, 0);
    ctrl->TakeSavedSnapshot();
    EXPECT_FALSE(ctrl->IsModified());
    ctrl->LoadValue(wxString());
    EXPECT_EQ(ctrl->GetLastPosition(), 0);
    EXPECT_TRUE(ctrl->IsModified());
}

// A text loaded in UTF-8 has its digest taken from its bytes (beside the fill, for a big one): the
// modified check must find it the same as the text view's own reading, whatever the way in.
TEST_F(RichTextCtrlTest, LoadedUtf8TextIsUnmodifiedExactlyWhileItIsTheSame)
{
    std::string big;
    for (int line = 0; big.size() < (size_t(3) << 19); ++line)
        big += std::to_string(line) + " \xE6\x97\xA5\xE6\x9C\xAC line\n";
    // No line break to cut the pieces at: they end between characters (two, three and four bytes).
    std::string oneLine;
    while (oneLine.size() < (size_t(9) << 17))
        oneLine += "\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80z";
    const auto lengthOf = [](const std::string& utf8) {
        return static_cast<long>(wxString::FromUTF8(utf8.data(), utf8.size()).length());
    };
    // (Editing a line this long makes the text view lay all of it out again: the one-line text is
    // only loaded and compared.)
    struct Row { const char* name; std::string bytes; long length; bool edited; };
    const Row rows[] = {
        {"small", "abc \xE3\x81\x82\n", 6, true},
        {"big, digested beside the fill", big, lengthOf(big), true},
        {"big, one line", oneLine, lengthOf(oneLine), false},
        {"line ends the view changes", "a\r\nb\rc", 5, true},
    };
    for (const Row& r : rows) {
        ctrl->LoadValue(std::string(r.bytes));
        ASSERT_EQ(ctrl->GetLastPosition(), r.length) << r.name;
        if (r.bytes.find('\r') == std::string::npos) {
            const wxString value = ctrl->GetValue();
            const wxScopedCharBuffer shown = value.utf8_str();
            EXPECT_TRUE(std::string(shown.data(), shown.length()) == r.bytes) << r.name;
        }
        EXPECT_EQ(ctrl->GetValue().Find('\r'), wxNOT_FOUND) << r.name;
        EXPECT_EQ(Records(), 0u) << r.name;
        ctrl->TakeSavedSnapshot();
        EXPECT_FALSE(ctrl->IsModified()) << r.name;
        if (!r.edited)
            continue;
        // The same length, another text.
        ctrl->Replace(0, 1, "Z");
        EXPECT_TRUE(ctrl->IsModified()) << r.name;
        ctrl->Undo();
        EXPECT_FALSE(ctrl->IsModified()) << r.name;
        ctrl->WriteText("x");
        EXPECT_TRUE(ctrl->IsModified()) << r.name;
        ctrl->Undo();
        EXPECT_FALSE(ctrl->IsModified()) << r.name;
    }
    // A snapshot taken before the load: the loaded text differs from it.
    ctrl->LoadValue(std::string("one"));
    ctrl->TakeSavedSnapshot();
    ctrl->LoadValue(std::string("two"));
    EXPECT_TRUE(ctrl->IsModified());
    ctrl->LoadValue(std::string("one"));
    EXPECT_FALSE(ctrl->IsModified());
}

TEST_F(RichTextCtrlTest, InputMethodCompositionIsOneRecordAndColouringWaits)
{
    ctrl->AddPatternHighlight(new OdColorStrEntry("b", *wxRED, wxColour()));
    ctrl->ChangeValue("ab");
    ctrl->SetInsertionPoint(1);
    Settle();
    // GTK's own input method: Ctrl+Shift+U, a code point, Space commits it.
    Key('U', wxMOD_CONTROL | wxMOD_SHIFT);
    for (char digit : {'3', '0', '4', '2'})
        Key(digit);
    ASSERT_TRUE(ctrl->GetView().IsPreeditOpen());
    ctrl->MarkDirty();
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(ctrl->NeedsRecolour());  // colouring waits while the composition is open
    EXPECT_EQ(ctrl->GetValue(), "ab");
    Key(' ');
    ASSERT_TRUE(testutil::YieldUntil([&] { return ctrl->GetValue() == wxString::FromUTF8("a\xe3\x81\x82" "b"); }));
    EXPECT_FALSE(ctrl->GetView().IsPreeditOpen());
    ASSERT_TRUE(testutil::YieldUntil([&] { return Records() == 1u && !ctrl->NeedsRecolour(); }));
    EXPECT_EQ(Record(0).text1, wxString::FromUTF8("\xe3\x81\x82"));
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "ab");
}

TEST_F(RichTextCtrlTest, MarginClickAndDragSelectWholeLines)
{
    ctrl->SetMargin(10, true);
    ctrl->ChangeValue("first line\nsecond line\nthird line\nlast");
    Settle();
    const wxPoint second = CellMiddle(13);
    Click(wxPoint(5, second.y));
    EXPECT_EQ(Selection(), std::make_pair(11L, 23L));
    // Dragging down the margin takes whole lines.
    Drag(wxPoint(5, CellMiddle(2).y), {wxPoint(5, second.y), wxPoint(5, CellMiddle(25).y)});
    EXPECT_EQ(Selection(), std::make_pair(0L, 34L));
    // The last line has no line break to take.
    Click(wxPoint(5, CellMiddle(36).y));
    EXPECT_EQ(Selection(), std::make_pair(34L, 38L));
}

TEST_F(RichTextCtrlTest, ClickShiftClickAndDoubleClick)
{
    ctrl->ChangeValue("alpha beta gamma");
    Settle();
    Click(CellMiddle(2));
    EXPECT_EQ(Selection().first, Selection().second);
    Click(CellMiddle(8), wxMOD_SHIFT);
    long from = 0, to = 0;
    ctrl->GetSelection(&from, &to);
    EXPECT_GE(from, 2);
    EXPECT_LE(from, 3);
    EXPECT_GE(to, 8);
    EXPECT_LE(to, 9);
    MoveTo(CellMiddle(12));
    const int clicks = seen.doubleClicks;
    sim.MouseDblClick();
    ASSERT_TRUE(testutil::YieldUntil([&] { return seen.doubleClicks > clicks; }));
    EXPECT_EQ(Selection(), std::make_pair(11L, 16L));
}

TEST_F(RichTextCtrlTest, DraggingAWordToTheLineStartMovesItAndUndoMovesItBack)
{
    ctrl->ChangeValue("alpha beta gamma\nnext");
    ctrl->SetSelection(11, 16);
    Settle();
    wxRect start;
    ctrl->GetView().CellAt(0, &start);
    Drag(CellMiddle(13), {CellMiddle(8), CellMiddle(3), wxPoint(start.x + 1, start.y + start.height / 2)});
    EXPECT_FALSE(ctrl->IsDragging());
    EXPECT_EQ(ctrl->GetValue(), "gammaalpha beta \nnext");
    ASSERT_EQ(Records(), 1u);
    EXPECT_EQ(Record(0).kind, H::KindDragBackward);
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "alpha beta gamma\nnext");
    EXPECT_EQ(Selection(), std::make_pair(11L, 16L));
    ctrl->Redo();
    EXPECT_EQ(ctrl->GetValue(), "gammaalpha beta \nnext");
}

TEST_F(RichTextCtrlTest, DropInsideTheSelectionChangesNothing)
{
    ctrl->ChangeValue("alpha beta gamma");
    ctrl->SetSelection(6, 10);
    Settle();
    Drag(CellMiddle(7), {CellMiddle(8)});
    EXPECT_FALSE(ctrl->IsDragging());
    EXPECT_EQ(ctrl->GetValue(), "alpha beta gamma");
    EXPECT_EQ(Records(), 0u);
    // The dragged colours are gone again.
    EXPECT_NE(TextColourAt(7), *wxWHITE);
}

TEST_F(RichTextCtrlTest, MiddleButtonDoesNotPasteThePrimarySelection)
{
    ctrl->ChangeValue("abc");
    {
        wxTheClipboard->UsePrimarySelection(true);
        wxClipboardLocker lock;
        wxTheClipboard->SetData(new wxTextDataObject("PRIMARY"));
        wxTheClipboard->UsePrimarySelection(false);
    }
    MoveTo(CellMiddle(1));
    sim.MouseClick(wxMOUSE_BTN_MIDDLE);
    ASSERT_TRUE(testutil::YieldUntil([&] { return seen.middleUps == 1; }));
    // A paste of the primary selection arrives asynchronously. Selection requests are answered in
    // the order they were made, so once our own request has its answer, one the text view made on
    // the click has had its answer too.
    {
        wxTheClipboard->UsePrimarySelection(true);
        wxClipboardLocker lock;
        wxTextDataObject primary;
        EXPECT_TRUE(wxTheClipboard->GetData(primary));
        EXPECT_EQ(primary.GetText(), "PRIMARY");
        wxTheClipboard->UsePrimarySelection(false);
    }
    wxYield();
    EXPECT_EQ(ctrl->GetValue(), "abc");
}

TEST_F(RichTextCtrlTest, PatternColoursVisibleLinesAndScrolledInTextAfterScrollingStops)
{
    const wxColour red(200, 0, 0);
    ctrl->ChangeValue(Lines(400, "line %d has a cat and a dog"));
    ctrl->AddPatternHighlight(new OdColorStrEntry("cat", red, wxColour()));
    ctrl->AddPatternHighlight(new OdColorStrEntry("[", red, wxColour()));  // does not compile: ignored
    ASSERT_TRUE(testutil::YieldUntil([&] { return !ctrl->NeedsRecolour() && TextColourAt(14) == red; }));
    const long catOnLine3 = ctrl->XYToPosition(0, 3) + ctrl->GetLineText(3).Find("cat");
    EXPECT_EQ(TextColourAt(catOnLine3), red);
    EXPECT_EQ(TextColourAt(catOnLine3 + 2), red);
    EXPECT_NE(TextColourAt(catOnLine3 + 3), red);
    EXPECT_NE(TextColourAt(catOnLine3 - 1), red);
    // Far below the visible lines nothing is coloured yet.
    const long far = ctrl->XYToPosition(0, 300) + ctrl->GetLineText(300).Find("cat");
    EXPECT_NE(TextColourAt(far), red);
    // Scroll there: once scrolling has stopped for a quarter second, it is coloured.
    ctrl->ScrollLines(290);
    ASSERT_TRUE(testutil::YieldUntil([&] { return LineOf(FirstVisible()) >= 280; }));
    ASSERT_TRUE(testutil::YieldUntil([&] { return TextColourAt(far) == red; }, 3000));
}

TEST_F(RichTextCtrlTest, ScrollLinesMovesByDisplayedLines)
{
    ctrl->ChangeValue(Lines(200, "row %d"));
    Settle();
    EXPECT_TRUE(ctrl->ScrollLines(0));
    EXPECT_FALSE(ctrl->ScrollLines(-1));  // already at the top
    EXPECT_TRUE(ctrl->ScrollLines(3));
    EXPECT_EQ(LineOf(FirstVisible()), 3);
    EXPECT_TRUE(ctrl->ScrollLines(-2));
    EXPECT_EQ(LineOf(FirstVisible()), 1);
    EXPECT_TRUE(ctrl->ScrollLines(-5));  // moves one and stops
    EXPECT_EQ(LineOf(FirstVisible()), 0);
}

TEST_F(RichTextCtrlTest, PageDownAndUpMoveTheCaretWithThePage)
{
    ctrl->ChangeValue(Lines(200, "row %d"));
    ctrl->SetInsertionPoint(ctrl->XYToPosition(2, 1));
    Settle();
    const long caretLine = LineOf(ctrl->GetInsertionPoint());
    const wxRect before = CaretCell();
    Key(WXK_PAGEDOWN);
    EXPECT_TRUE(testutil::YieldUntil([&] { return LineOf(FirstVisible()) > 5; }));
    EXPECT_TRUE(KeptItsPlaceOnScreen(before)) << "the caret keeps its place on screen";
    Key(WXK_PAGEUP);
    EXPECT_TRUE(testutil::YieldUntil([&] { return LineOf(FirstVisible()) == 0; }));
    EXPECT_EQ(LineOf(ctrl->GetInsertionPoint()), caretLine);
    // With the last line on screen, Page Down takes the caret to the bottom without scrolling.
    ctrl->ChangeValue("one\ntwo\nthree");
    ctrl->SetInsertionPoint(1);
    Settle();
    Key(WXK_PAGEDOWN);
    EXPECT_EQ(LineOf(ctrl->GetInsertionPoint()), 2);
}

TEST_F(RichTextCtrlTest, ShiftDownMovesByDisplayedLineOfAWrappedLine)
{
    wxString longLine;
    for (int i = 0; i < 60; ++i)
        longLine += "word ";
    ctrl->ChangeValue(longLine + "\nnext");
    ctrl->SetInsertionPoint(0);
    Settle();
    const OdGtkTextView::Row first = ctrl->GetView().RowAt(0);
    ASSERT_LT(first.next, 300);  // the line wraps
    Key(WXK_DOWN, wxMOD_SHIFT);
    long from = 0, to = 0;
    ctrl->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_GE(to, first.next);
    EXPECT_LT(to, ctrl->GetView().RowAt(first.next).next);
    EXPECT_EQ(ctrl->GetActiveEnd(), 2);
    Key(WXK_UP, wxMOD_SHIFT);
    EXPECT_EQ(Selection(), std::make_pair(0L, 0L));
}

TEST_F(RichTextCtrlTest, FormatSetsMarginsSpacingAndTabStops)
{
    wxFont font(12, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    TypeText("ab");
    ctrl->SetEditorFormat(8, 10, font, "1");
    EXPECT_EQ(Records(), 0u);  // applying a format forgets the history
    ctrl->ChangeValue("\tx\nsecond\nthird");
    Settle();
    wxRect a, b, x8;
    ctrl->GetView().CellAt(0, &a);
    EXPECT_EQ(a.x, 10);
    ctrl->GetView().CellAt(1, &x8);
    ctrl->GetView().CellAt(3, &b);
    const int pitch1 = b.y - a.y;
    ctrl->SetTabWidth(4, true);
    ctrl->SetLineSpacing("2", true);
    Settle();
    wxRect x4, b2;
    ctrl->GetView().CellAt(1, &x4);
    ctrl->GetView().CellAt(3, &b2);
    EXPECT_NEAR(x8.x - 10, 2 * (x4.x - 10), 2);
    EXPECT_NEAR(b2.y - a.y, 2 * pitch1, 2);
    EXPECT_GT(x4.x - 10, 0);
}

namespace {

// The pixel rows of a screenshot of the text window that are `colour` across the whole width.
std::vector<int> FullWidthRows(OdRichTextCtrl* ctrl, const wxColour& colour)
{
    const wxSize size = ctrl->GetView().GetTextWindowSize();
    const wxPoint origin = ctrl->GetView().ToScreen(wxPoint(0, 0));
    // What the X server shows now (wxScreenDC kept returning its first picture).
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), origin.x, origin.y, size.x, size.y);
    if (!shot)
        return {};
    const wxImage image = wxBitmap(shot).ConvertToImage();
    std::vector<int> rows;
    for (int y = 0; y < size.y; ++y) {
        bool full = true;
        for (int x : {0, 3, size.x / 3, size.x / 2, size.x - 4, size.x - 1}) {
            full = full && image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                   image.GetBlue(x, y) == colour.Blue();
        }
        if (full)
            rows.push_back(y);
    }
    return rows;
}

}  // namespace

TEST_F(RichTextCtrlTest, UnderlinesDrawnUnderTheCaretLineAndTheLastLine)
{
    const wxColour magenta(255, 0, 255);
    ctrl->SetUnderlineColour(magenta);
    ctrl->ChangeValue("first\nsecond\nthird");
    ctrl->SetInsertionPoint(2);
    Settle();
    const int offset = ctrl->GetTextExtent("a").y + 2;
    wxRect caretCell, lastCell;
    ctrl->GetView().CellAt(2, &caretCell);
    ctrl->GetView().CellAt(ctrl->GetLastPosition(), &lastCell);
    const std::vector<int> expected{caretCell.y + offset, lastCell.y + offset};
    EXPECT_TRUE(testutil::YieldUntil([&] { return FullWidthRows(ctrl, magenta) == expected; }))
        << "rows found: " << ::testing::PrintToString(FullWidthRows(ctrl, magenta)) << " expected "
        << ::testing::PrintToString(expected);
    EXPECT_EQ(ctrl->GetCursorLineUnderline().GetY(), expected[0]);
    EXPECT_EQ(ctrl->GetLastLineUnderline().GetY(), expected[1]);

    // The caret's underline follows the caret.
    ctrl->SetInsertionPoint(8);
    ctrl->GetView().CellAt(8, &caretCell);
    const std::vector<int> moved{caretCell.y + offset, lastCell.y + offset};
    EXPECT_TRUE(testutil::YieldUntil([&] { return FullWidthRows(ctrl, magenta) == moved; }))
        << "rows found: " << ::testing::PrintToString(FullWidthRows(ctrl, magenta));

    ctrl->SetShowUnderlines(false);
    EXPECT_TRUE(testutil::YieldUntil([&] { return FullWidthRows(ctrl, magenta).empty(); }));
    EXPECT_FALSE(ctrl->GetCursorLineUnderline().IsShown());
}

TEST_F(RichTextCtrlTest, LastLineUnderlineHiddenOnceTheLastLineIsScrolledAway)
{
    const wxColour magenta(255, 0, 255);
    ctrl->SetUnderlineColour(magenta);
    ctrl->ChangeValue(Lines(100, "row %d"));
    ctrl->SetInsertionPoint(0);
    ctrl->ShowPosition(0);
    Settle();
    EXPECT_TRUE(testutil::YieldUntil([&] { return FullWidthRows(ctrl, magenta).size() == 1; }));
    EXPECT_FALSE(ctrl->GetLastLineUnderline().IsShown());
    EXPECT_TRUE(ctrl->GetCursorLineUnderline().IsShown());
    // Scrolled to the end, the last line has its underline.
    ctrl->ScrollLines(200);
    EXPECT_TRUE(testutil::YieldUntil([&] { return ctrl->GetLastLineUnderline().IsShown(); }));
    int lastRow = -1;
    EXPECT_TRUE(testutil::YieldUntil([&] {
        wxRect lastCell;
        ctrl->GetView().CellAt(ctrl->GetLastPosition(), &lastCell);
        lastRow = lastCell.y + ctrl->GetTextExtent("a").y + 2;
        auto rows = FullWidthRows(ctrl, magenta);
        return std::find(rows.begin(), rows.end(), lastRow) != rows.end();
    })) << "last row " << lastRow << ", rows found " << ::testing::PrintToString(FullWidthRows(ctrl, magenta));
}

TEST_F(RichTextCtrlTest, SelectingByDraggingScrollsNearTheBottomEdge)
{
    ctrl->ChangeValue(Lines(300, "row %d"));
    Settle();
    const wxPoint start = CellMiddle(ctrl->XYToPosition(1, 1));
    const int height = ctrl->GetView().GetTextWindowSize().y;
    MoveTo(start);
    Press();
    MoveTo(wxPoint(start.x, height / 2));
    MoveTo(wxPoint(start.x, height - 5));
    EXPECT_TRUE(testutil::YieldUntil([&] { return LineOf(FirstVisible()) >= 15; }, 5000));
    Release();
    long from = 0, to = 0;
    ctrl->GetSelection(&from, &to);
    EXPECT_EQ(from, ctrl->XYToPosition(1, 1));
    EXPECT_GT(LineOf(to), 15);
    EXPECT_FALSE(ctrl->IsAutoScrolling());  // stopped with the button
}

TEST_F(RichTextCtrlTest, RangeHighlightIsPaintedOverItsRange)
{
    const wxColour yellow(255, 255, 0);
    ctrl->ChangeValue("find the needle here");
    auto* match = new OdColorStrEntry(wxString(), wxColour(), yellow);
    match->start = 9;
    match->end = 15;
    ctrl->AddRangeHighlight(match);
    ASSERT_TRUE(testutil::YieldUntil([&] { return !ctrl->NeedsRecolour(); }));
    wxTextAttr style;
    ctrl->GetStyle(10, style);
    EXPECT_EQ(style.GetBackgroundColour(), yellow);
    ctrl->GetStyle(3, style);
    EXPECT_NE(style.GetBackgroundColour(), yellow);
    ctrl->RemoveRangeHighlight(match);
    delete match;
    ASSERT_TRUE(testutil::YieldUntil([&] { return !ctrl->NeedsRecolour(); }));
    ctrl->GetStyle(10, style);
    EXPECT_NE(style.GetBackgroundColour(), yellow);
}

// Pango draws a hyphen where it wraps a line inside a word of letters (not of digits), and makes room
// for it: with hyphens a wrapped row of letters would hold one character less than one of digits.
TEST_F(RichTextCtrlTest, WrappingInsideAWordAddsNoHyphen)
{
    ctrl->SetTextFont(wxFont(wxFontInfo(12).Family(wxFONTFAMILY_TELETYPE)), true);
    const wxString letters(wxUniChar('w'), 300), digits(wxUniChar('0'), 300);
    ctrl->ChangeValue(letters + "\n" + digits + "\nwith with with");
    Settle();
    ASSERT_EQ(ctrl->GetTextExtent("w").x, ctrl->GetTextExtent("0").x) << "not a fixed-width font";
    const OdGtkTextView::Row letterRow = ctrl->GetView().RowAt(0);
    const OdGtkTextView::Row digitRow = ctrl->GetView().RowAt(301);
    ASSERT_LT(letterRow.next, 300) << "the line does not wrap";
    EXPECT_EQ(letterRow.next - letterRow.start, digitRow.next - digitRow.start);
}

TEST_F(RichTextCtrlTest, UndoAndRedoKeepTheFirstVisibleLine)
{
    ctrl->ChangeValue(Lines(300, "row %d"));
    Settle();
    ctrl->ScrollLines(100);
    Settle();
    const wxString topText = ctrl->GetLineText(LineOf(FirstVisible()));
    ASSERT_EQ(topText, "row 100");
    // Lines taken out above the view and put back: the same text stays at the top.
    ctrl->SetSelection(ctrl->XYToPosition(0, 10), ctrl->XYToPosition(0, 20));
    Key(WXK_DELETE);
    Settle();
    ASSERT_EQ(ctrl->GetLineText(LineOf(FirstVisible())), topText);
    ctrl->Undo();
    EXPECT_TRUE(testutil::YieldUntil([&] { return ctrl->GetLineText(LineOf(FirstVisible())) == topText; }));
    ctrl->Redo();
    EXPECT_TRUE(testutil::YieldUntil([&] { return ctrl->GetLineText(LineOf(FirstVisible())) == topText; }));

    // The whole text deleted and put back shows its start, the restored text selected.
    const wxString all = ctrl->GetValue();
    ctrl->SelectAll();
    Key(WXK_DELETE);
    ASSERT_EQ(ctrl->GetValue(), "");
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), all);
    EXPECT_EQ(Selection(), std::make_pair(0L, ctrl->GetLastPosition()));
    EXPECT_TRUE(testutil::YieldUntil([&] { return !ctrl->HasIdleWorkPending() && LineOf(FirstVisible()) == 0; }));
}

TEST_F(RichTextCtrlTest, ApplyingAFormatKeepsTheFirstVisibleLine)
{
    ctrl->ChangeValue(Lines(300, "row %d"));
    Settle();
    ctrl->ScrollLines(120);
    Settle();
    const long line = LineOf(FirstVisible());
    ASSERT_GE(line, 100);
    ctrl->SetTextFont(wxFont(16, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL), true);
    ctrl->SetLineSpacing("1.5", true);
    Settle();
    EXPECT_NEAR(LineOf(FirstVisible()), line, 1);
}

TEST_F(RichTextCtrlTest, ColouringFollowsTypingAndUndo)
{
    const wxColour red(200, 0, 0);
    ctrl->ChangeValue("cat cat\nthe cat\nend");
    ctrl->AddPatternHighlight(new OdColorStrEntry("cat", red, wxColour()));
    ASSERT_TRUE(testutil::YieldUntil([&] { return !ctrl->NeedsRecolour() && TextColourAt(0) == red; }));
    ctrl->SetInsertionPoint(2);
    TypeText("x");  // "caxt cat"
    ASSERT_TRUE(testutil::YieldUntil([&] { return !ctrl->NeedsRecolour() && TextColourAt(0) != red; }));
    EXPECT_EQ(TextColourAt(5), red);   // the other cat on the line
    EXPECT_EQ(TextColourAt(13), red);  // the cat on the next line, shifted by one
    // A line cut and put back by undo is coloured again.
    ctrl->SetSelection(9, 17);
    Key('X', wxMOD_CONTROL);
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "caxt cat\nthe cat\nend");
    ASSERT_TRUE(testutil::YieldUntil([&] { return !ctrl->NeedsRecolour() && TextColourAt(13) == red; }));
    EXPECT_NE(TextColourAt(9), red);
    wxTheClipboard->Clear();
}

// The rows found from line heights are the rows the text view lays out.
TEST_F(RichTextCtrlTest, VisibleRowsMatchTheDisplayedLines)
{
    wxString text;
    for (int i = 0; i < 60; ++i) {
        text += wxString::Format("line %d", i);
        if (i % 7 == 3)
            text += wxString('w', 150) + " wrapped " + wxString('z', 120);
        if (i % 11 == 5)
            text += wxString::FromUTF8(" \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xf0\x9f\x98\x80");
        text += "\n";
    }
    ctrl->ChangeValue(text);
    OdGtkTextView& view = ctrl->GetView();
    auto reference = [&] {
        std::vector<std::tuple<long, long, long>> rows;
        const int height = view.GetTextWindowSize().y;
        const long last = ctrl->GetLastPosition();
        long pos = view.RowAt(view.PositionAtPoint(wxPoint(1, 0))).start;
        for (;;) {
            const OdGtkTextView::Row r = view.RowAt(pos);
            wxRect cell;
            view.CellAt(r.start, &cell);
            if (!rows.empty() && cell.y >= height)
                break;
            rows.emplace_back(r.start, r.textEnd, r.next);
            if (r.start == last || (r.next == last && r.textEnd == last))
                break;
            pos = r.next;
        }
        return rows;
    };
    auto found = [&] {
        std::vector<std::tuple<long, long, long>> rows;
        for (const OdGtkTextView::Row& r : view.VisibleRows())
            rows.emplace_back(r.start, r.textEnd, r.next);
        return rows;
    };
    for (const char* spacing : {"1", "2"}) {
        ctrl->SetLineSpacing(spacing, true);
        for (int scroll : {0, 7, 23, 1000}) {
            SCOPED_TRACE(::testing::Message() << "spacing " << spacing << " scrolled " << scroll);
            ctrl->ScrollLines(-1000);
            ctrl->ScrollLines(scroll);
            // Layout of newly shown lines finishes in the text view's own idle work.
            EXPECT_TRUE(testutil::YieldUntil([&] { return found() == reference(); }))
                << ::testing::PrintToString(found()) << "\n" << ::testing::PrintToString(reference());
        }
    }
}

namespace {

// An editor built on the control, as the plain-text editor is: it replaces the overridable parts.
class CountingCtrl : public OdRichTextCtrl {
public:
    using OdRichTextCtrl::OdRichTextCtrl;
    void OnParagraphUp() override { ++paragraphUp; }
    void OnParagraphDown() override { ++paragraphDown; }
    void OnWordStartForward() override { ++wordStart; }
    void OnTextEnter() override
    {
        textAtEnter = GetValue();
        recordsAtEnter = GetRecorder().GetHistory().GetCount();
        WriteText("  ");  // as auto indent does: an edit of its own
    }
    int paragraphUp = 0, paragraphDown = 0, wordStart = 0;
    wxString textAtEnter;
    size_t recordsAtEnter = 0;
};

}  // namespace

TEST_F(RichTextCtrlTest, DerivedEditorGetsParagraphWordAndEnterCalls)
{
    auto* derived = new CountingCtrl(frame, wxID_ANY, wxColour(0, 0, 127), *wxWHITE, wxColour(205, 0, 0),
                                     wxTE_MULTILINE | wxTE_AUTO_URL);
    seen.Watch(derived);
    ctrl->Hide();
    derived->SetSize(frame->GetClientSize());
    derived->SetFocus();
    ASSERT_TRUE(testutil::YieldUntil([&] { return derived->HasFocus(); }));
    EXPECT_FALSE(derived->HasFlag(wxTE_AUTO_URL));  // it breaks pasting over a selection on GTK
    derived->ChangeValue("ab");
    derived->SetInsertionPoint(1);
    Key(WXK_UP, wxMOD_CONTROL);
    Key(WXK_DOWN, wxMOD_CONTROL);
    Key(WXK_RIGHT, wxMOD_CONTROL);
    EXPECT_EQ(derived->paragraphUp, 1);
    EXPECT_EQ(derived->paragraphDown, 1);
    EXPECT_EQ(derived->wordStart, 1);
    EXPECT_EQ(derived->GetInsertionPoint(), 1);  // the text view did not move the caret itself
    Key(WXK_RETURN);
    ASSERT_TRUE(testutil::YieldUntil([&] { return derived->GetValue() == "a\n  b"; }));
    EXPECT_EQ(derived->textAtEnter, "a\nb");
    EXPECT_EQ(derived->recordsAtEnter, 1u);  // the line break was recorded before
    EXPECT_EQ(derived->GetRecorder().GetHistory().GetCount(), 2u);
    derived->Undo();
    EXPECT_EQ(derived->GetValue(), "a\nb");
}

TEST_F(RichTextCtrlTest, ReadOnlyControlIgnoresEditingKeysAndUndo)
{
    TypeText("ab");
    ctrl->SetEditable(false);
    ctrl->SetSelection(0, 2);
    Key(WXK_TAB);
    Key(WXK_TAB, wxMOD_SHIFT);
    {
        wxClipboardLocker lock;
        wxTheClipboard->SetData(new wxTextDataObject("pasted"));
    }
    Key('V', wxMOD_CONTROL);
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "ab");
    EXPECT_FALSE(ctrl->CanUndo());
    ctrl->SetEditable(true);
    EXPECT_TRUE(ctrl->CanUndo());
    wxTheClipboard->Clear();
}

TEST_F(RichTextCtrlTest, DraggedTextShowsTheDragColoursAndADropOnAnUnderlineMovesNothing)
{
    ctrl->ChangeValue("alpha beta\nsecond\nthird");
    ctrl->SetSelection(6, 10);
    Settle();
    MoveTo(CellMiddle(7));
    Press();
    MoveTo(CellMiddle(2));
    EXPECT_TRUE(ctrl->IsDragging());
    EXPECT_EQ(TextColourAt(7), *wxWHITE);
    // Released on the last line's underline: the drag ends, nothing moves.
    ASSERT_TRUE(ctrl->GetLastLineUnderline().IsShown());
    MoveTo(wxPoint(CellMiddle(2).x, ctrl->GetLastLineUnderline().GetY()));
    Release();
    EXPECT_FALSE(ctrl->IsDragging());
    EXPECT_EQ(ctrl->GetValue(), "alpha beta\nsecond\nthird");
    EXPECT_EQ(Records(), 0u);
    EXPECT_NE(TextColourAt(7), *wxWHITE);
}
