// Find and replace in the plain-text editor inside the main window: the editor's answers to the
// dialog's events as tables, then the real find and replace dialogs driven with real keys.
#include "PagesTestUtil.h"
#include "TestHarness.h"

#include "base/OdMenus.h"
#include "frame/OndrelFrame.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdNotebook.h"
#include "pages/OdPanel.h"
#include "settings/OdSettings.h"
#include "editors/OdTextCtrl.h"
#include "tree/OdTreeCtrl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fdrepdlg.h>
#include <wx/radiobox.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

using namespace pagestest;

namespace {

// The expected paint, kept here as fixed values so that a changed default shows up as a failure.
// White on dark blue marks the current match. Grey is the background of the other exact
// occurrences while the user's own find colour is switched off or is not a valid colour.
const wxColour matchText(255, 255, 255);
const wxColour matchBack(0, 0, 127);
const wxColour grey(192, 192, 192);

// Builds the event a find dialog would send, so that a test can hand it straight to the editor
// with no dialog open. The default flags mean downwards and without match case; flags of 0 mean
// upwards, since the direction is the presence or absence of wxFR_DOWN.
wxFindDialogEvent DialogEvent(wxEventType type, const wxString& find, const wxString& replace = wxString(),
                              int flags = wxFR_DOWN)
{
    wxFindDialogEvent event(type, wxID_ANY);
    event.SetFindString(find);
    event.SetReplaceString(replace);
    event.SetFlags(flags);
    return event;
}

// The main window over one root holding notes/note.txt, which is open.
class FindReplaceTest : public ::testing::Test {
protected:
    // Declared before the settings, whose initializer asks it for the ini path; members are built
    // in this order and destroyed in reverse, so the folder also outlives the settings object.
    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
    // A plain pointer, because wxWidgets deletes top-level windows itself after Destroy; TearDown
    // starts that and waits for it.
    OndrelFrame* frame = nullptr;
    wxString notes;
    wxUIActionSimulator sim;

    // The root goes into the settings before the frame is built from them, and the helpers then
    // rely on it being panel 0. If the final wait fails, gtest skips the test body but still runs
    // TearDown.
    void SetUp() override
    {
        notes = dir.File("notes");
        MakeFolder(notes);
        testutil::WriteBytes(notes + "/note.txt", "cat and cat and cat\r\n");
        settings->ClearRoots();
        settings->AddRoot("notes", notes);
        frame = new OndrelFrame("Ondrel 1.3d", settings.get(), wxPoint(40, 40), wxSize(800, 560),
                                wxDEFAULT_FRAME_STYLE);
        frame->Show();
        frame->Raise();
        WaitShown(frame);
        Tree()->SelectOnly(FindItem(Tree(), notes + "/note.txt"), true, true);
        ASSERT_TRUE(testutil::YieldUntil([&] { return Page()->GetPathLine()->GetValue() == notes + "/note.txt"; }));
    }

    // Destroy only schedules the deletion of a top-level window, so the events are run until the
    // window is gone. The id is copied first because the frame pointer dangles from then on, and
    // the frame must go while the settings it was given still exist.
    void TearDown() override
    {
        wxWindowID id = frame->GetId();
        frame->Destroy();
        testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; });
    }

    OdPanel* Page() const { return frame->GetNotebook()->GetPanel(0); }
    OdTreeCtrl* Tree() const { return Page()->GetTree(); }
    // Relies on the plain-text editor being the first in the page's list. The cast gives null
    // otherwise, and Editor() dereferences the result unchecked.
    OdI_TextCtrl* Text() const { return dynamic_cast<OdI_TextCtrl*>(Page()->GetEditors().Get(0)); }
    OdTextCtrl* Editor() const { return Text()->GetControl(); }
    wxString StatusField(int field) const { return frame->GetStatusBar()->GetStatusText(field); }

    // The note shows `text` (line ends as the editor holds them), editable or not, with the caret at
    // `caret` and no edit history.
    void OpenNote(const wxString& text, long caret, bool readOnly = false)
    {
        // Fills the control directly and leaves the file on disk as it was. The history is cleared
        // after the text is set, so the tests can compare the number of undo steps exactly,
        // starting from 0.
        Editor()->ChangeValue(text);
        Editor()->SetEditable(!readOnly);
        ASSERT_EQ(Editor()->IsEditable(), !readOnly);
        Editor()->SetInsertionPoint(caret);
        Text()->ClearUndo();
        Text()->TakeSavedSnapshot();   // nothing to save when the page is left
    }
    // Painting is brought up to date in idle work, so this must run between a search or a close
    // and a check of colours. The assertion leaves only this helper on a time-out: the failure is
    // recorded and the calling test goes on.
    void Settle() { ASSERT_TRUE(testutil::YieldUntil([&] { return !Editor()->HasIdleWorkPending(); })); }
    wxTextAttr StyleAt(long pos) const
    {
        wxTextAttr style;
        Editor()->GetStyle(pos, style);
        return style;
    }
    bool IsMatchPainted(long pos) const
    {
        const wxTextAttr style = StyleAt(pos);
        return style.GetTextColour() == matchText && style.GetBackgroundColour() == matchBack;
    }
    // The background the character shows on: its painted one, or else the editor's.
    wxColour BackAt(long pos) const
    {
        const wxColour painted = StyleAt(pos).GetBackgroundColour();
        return painted.IsOk() ? painted : Editor()->GetBackgroundColour();
    }
    // The current match as a half-open range, with {0, 0} for none. In \"one word\" the match of
    // \"word\" is {4, 8}; a match at the very start, such as {0, 3}, still differs from none
    // because its end is not 0.
    std::pair<long, long> Match() const { return {Text()->GetMatchStart(), Text()->GetMatchEnd()}; }
    // Hands a search straight to the editor. OnFind answers false to a search and true to a close,
    // which Close() checks; the two helpers together pin down that return value.
    void Find(const wxString& keyword, int flags = wxFR_DOWN)
    {
        wxFindDialogEvent event = DialogEvent(wxEVT_FIND_NEXT, keyword, wxString(), flags);
        EXPECT_FALSE(Text()->OnFind(event));
    }
    void Replace(wxEventType type, const wxString& find, const wxString& replace, int flags = wxFR_DOWN)
    {
        wxFindDialogEvent event = DialogEvent(type, find, replace, flags);
        Text()->OnReplace(event);
    }
    void Close()
    {
        wxFindDialogEvent event = DialogEvent(wxEVT_FIND_CLOSE, wxString());
        EXPECT_TRUE(Text()->OnFind(event));
    }

    // ---- Real input

    wxFindReplaceDialog* Dialog() const { return Page()->GetFindDialog(); }
    // Collects the descendants of type T depth first, a parent before its children and siblings in
    // creation order. Field() depends on this order to tell the find text from the replace text.
    // The window must not be null.
    template <class T>
    static std::vector<T*> ChildrenOf(wxWindow* window)
    {
        std::vector<T*> found;
        for (wxWindow* child : window->GetChildren()) {
            if (auto* typed = dynamic_cast<T*>(child))
                found.push_back(typed);
            for (T* below : ChildrenOf<T>(child))
                found.push_back(below);
        }
        return found;
    }
    // The find text and, in a replace dialog, the replace text.
    wxTextCtrl* Field(size_t index) const
    {
        const std::vector<wxTextCtrl*> fields = ChildrenOf<wxTextCtrl>(Dialog());
        return index < fields.size() ? fields[index] : nullptr;
    }
    // Events are run after the move and again after the click, so that the window has seen the
    // pointer arrive before the button goes down. The point is in the window's client coordinates.
    void ClickAt(wxWindow* window, const wxPoint& point)
    {
        sim.MouseMove(window->ClientToScreen(point));
        wxYield();
        sim.MouseClick();
        wxYield();
    }
    // Without a window manager under Xvfb nobody moves the keyboard focus between the frame and the
    // dialog when one is clicked: the test does what the window manager would.
    void Activate(wxTopLevelWindow* window)
    {
        window->Raise();
        ASSERT_TRUE(testutil::YieldUntil([&] { return window->IsActive(); })) << "not activated";
    }
    // Puts the caret before the character at `pos` and the keyboard focus into the note. The click
    // lands one pixel inside the left edge of the cell, because a click in its right half could
    // put the caret after the character. The frame is activated first since a dialog may hold the
    // focus.
    void ClickText(long pos)
    {
        Activate(frame);
        wxRect cell;
        ASSERT_TRUE(Editor()->GetView().CellAt(pos, &cell));
        sim.MouseMove(Editor()->GetView().ToScreen(wxPoint(cell.x + 1, cell.y + cell.height / 2)));
        wxYield();
        sim.MouseClick();
        ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->HasFocus() && Editor()->GetInsertionPoint() == pos; }));
    }
    // A key pressed in the editor that opens a dialog; waits until it is on screen.
    void OpenDialogWith(int key)
    {
        // The key goes to whatever has the focus, so the note needs it first; the tests call
        // ClickText for that. 'F' opens the find dialog and 'R' the replace dialog. The dialog
        // ends up active, so the keys that follow reach it.
        sim.Char(key, wxMOD_CONTROL);
        ASSERT_TRUE(testutil::YieldUntil([&] { return Dialog() && Dialog()->IsShownOnScreen(); })) << "no dialog";
        WaitShown(Dialog());
        Activate(Dialog());
    }
    void FocusField(wxTextCtrl* field)
    {
        ASSERT_TRUE(field);
        const wxSize size = field->GetClientSize();
        ClickAt(field, wxPoint(size.x / 2, size.y / 2));
        ASSERT_TRUE(testutil::YieldUntil([&] { return field->HasFocus(); })) << "the field took no focus";
    }
    // Clicks into a field of the dialog and types.
    void TypeInto(wxTextCtrl* field, const wxString& text)
    {
        // Selecting all makes the typing replace what the field holds, such as a keyword taken
        // from the selection. The wait on the exact value also makes sure that the last key has
        // arrived before a button is pressed.
        FocusField(field);
        field->SelectAll();
        sim.Text(text.utf8_str());
        ASSERT_TRUE(testutil::YieldUntil([&] { return field->GetValue() == text; })) << field->GetValue();
    }
    // The underlined letter of a button's label, upper case; 0 for none.
    static wxChar Mnemonic(const wxString& label)
    {
        // For \"Find &Next\" the result is 'N'. A label without '&', or with '&' as its last
        // character, gives 0. Upper case lets letters be compared whatever the case in the label,
        // and it serves as the key code for the simulator.
        const int at = label.Find('&');
        return at != wxNOT_FOUND && static_cast<size_t>(at) + 1 < label.length() ? static_cast<wxChar>(wxToupper(label[at + 1])) : wxChar(0);
    }
    wxChar MnemonicOf(wxWindowID id) const
    {
        for (wxButton* button : ChildrenOf<wxButton>(Dialog()))
            if (button->GetId() == id)
                return Mnemonic(button->GetLabel());
        return 0;
    }
    // Alt and the mnemonic of the dialog's button `id`.
    void PressButton(wxWindowID id)
    {
        // Only the key press is simulated here, with one round of events; the effect may come
        // later, so callers wait for it themselves. The dialog that is to react must be the active
        // window.
        const wxChar letter = MnemonicOf(id);
        ASSERT_NE(letter, 0) << "button " << id << " has no mnemonic";
        sim.Char(letter, wxMOD_ALT);
        wxYield();
    }
};

// ---- The editor's answers to the dialog's events

TEST_F(FindReplaceTest, TheMatchIsWhiteOnDarkBlueAndEveryExactOccurrenceHasTheFindColour)
{
    // Each row runs one full round with its own colour setting: two searches, each with a check of
    // the paint, then a close that must leave the note plain for the next row.
    struct Row {
        bool useFindColour;
        wxColour findColour;
        wxColour expected;
    };
    // The last row switches the user's colour on but leaves it invalid, and the grey has to step
    // in.
    const Row rows[] = {
        {false, wxColour(255, 200, 0), grey},
        {true, wxColour(255, 200, 0), wxColour(255, 200, 0)},
        {true, wxColour(), grey},
    };
    // The occurrences start at 4 (\"word\"), 13 (\"WORD\") and 24 (\"word\"); the positions below
    // refer to these.
    const wxString text = "one word two WORD three word";
    OpenNote(text, 0);
    const wxColour editorBack = Editor()->GetBackgroundColour();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected.GetAsString(wxC2S_HTML_SYNTAX).utf8_string());
        settings->set_find_back_color_chk = row.useFindColour;
        settings->find_back_color = row.findColour;
        // The searches of the previous round moved the caret past the first occurrence. It has to
        // be back at 0 before BeginFind, or the first search would not find 4 to 8.
        Editor()->SetInsertionPoint(0);
        Text()->BeginFind();

        // Without match case the capitals find the small letters; the painting of every occurrence
        // follows the keyword's exact case.
        Find("WORD");
        // The first hit is the small \"word\" at 4. Of the other two, only the \"WORD\" at 13
        // equals the keyword exactly and gets the find colour, while the \"word\" at 24 keeps the
        // editor's background.
        EXPECT_EQ(Match(), std::make_pair(4L, 8L));
        EXPECT_EQ(Editor()->GetInsertionPoint(), 8);
        Settle();
        EXPECT_TRUE(IsMatchPainted(4));
        EXPECT_TRUE(IsMatchPainted(7));
        EXPECT_FALSE(IsMatchPainted(8));
        EXPECT_EQ(BackAt(13), row.expected);
        EXPECT_EQ(StyleAt(13).GetTextColour(), Editor()->GetForegroundColour());
        EXPECT_EQ(BackAt(24), editorBack);

        Find("WORD");
        EXPECT_EQ(Match(), std::make_pair(13L, 17L));
        Settle();
        EXPECT_TRUE(IsMatchPainted(13));
        // Once the match has moved on to 13, the word at 4 has no paint at all: it was painted
        // only as the current match, and its case differs from the keyword.
        EXPECT_EQ(BackAt(4), editorBack);

        // Closing takes both away.
        Close();
        Settle();
        EXPECT_EQ(BackAt(13), editorBack);
        EXPECT_FALSE(IsMatchPainted(13));
        EXPECT_EQ(Text()->GetSearchKeyword(), "");
        EXPECT_EQ(Match(), std::make_pair(0L, 0L));
    }
    EXPECT_EQ(Editor()->GetValue(), text);
}

TEST_F(FindReplaceTest, FindNextWrapsWithTheMessageAndFindsTheFirstAgain)
{
    // Search is called directly here, as this shows its `wrapped` result. In this text \"word\"
    // stands at 6 and 16, so the third step has to go past the end and come back to 6. The loop
    // itself never sets `position`.
    OpenNote("alpha word beta word gamma", 0);
    Text()->BeginFind();
    const OdSearchQuery query{"word", true, false};
    const struct {
        long start;
        bool wrapped;
    } steps[] = {{6, false}, {16, false}, {6, true}};
    long position = Text()->GetSearchPosition();
    for (const auto& step : steps) {
        // Starts as the opposite of the expected value, so the check fails if Search leaves the
        // variable untouched.
        bool wrapped = !step.wrapped;
        EXPECT_TRUE(Text()->Search(query, position, wrapped));
        EXPECT_EQ(wrapped, step.wrapped);
        EXPECT_EQ(Match(), std::make_pair(step.start, step.start + 4));
        EXPECT_EQ(Editor()->GetInsertionPoint(), step.start + 4);
    }
    EXPECT_TRUE(testutil::YieldUntil([&] { return StatusField(0) == OdMsg(81); })) << "no wrap message";

    // Nothing found: no current match, the last one stays painted.
    Settle();
    bool wrapped = false;
    EXPECT_FALSE(Text()->Search({"zebra", true, false}, position, wrapped));
    // A search without a hit reports the wrap too, as it went past the end and through the rest of
    // the text before giving up.
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(Match(), std::make_pair(0L, 0L));
    Settle();
    EXPECT_TRUE(IsMatchPainted(6));
}

TEST_F(FindReplaceTest, ReplaceReplacesTheCurrentMatchAndFindsTheNext)
{
    // Each scenario is a new find session in which every step is checked for the text and the
    // match it leaves. A Replace does two things: it replaces the current match if that still fits
    // the find text, and then it searches on.
    enum Kind { FindNext, ReplaceOne, TypeAtStart };
    struct Step {
        Kind kind;
        const char* find;
        const char* replace;   // what TypeAtStart types
        const char* text;      // afterwards
        long matchStart, matchEnd;
    };
    // `flags` holds for all steps of the scenario, and `caret` is where the first search begins.
    struct Scenario {
        const char* name;
        const char* text;
        long caret;
        bool readOnly;
        int flags;
        std::vector<Step> steps;
    };
    // Typing \"x\" before \"cat and cat\" leaves the remembered match at 0 to 3, which now holds
    // \"xca\"; so Replace changes nothing and finds 1 to 4. Upwards in \"a a\", the hit at 2
    // becomes \"aa\" and the search goes on at 0; after that replacement it wraps to the last
    // \"a\" of \"aa aa\", at 4 to 5, and not to the text just written at 0.
    const Scenario scenarios[] = {
        {"the first Replace of a new dialog only finds; each next replaces and finds",
         "cat and cat and cat\n", 0, false, wxFR_DOWN,
         {{ReplaceOne, "cat", "dog", "cat and cat and cat\n", 0, 3},
          {ReplaceOne, "cat", "dog", "dog and cat and cat\n", 8, 11},
          {ReplaceOne, "cat", "dog", "dog and dog and cat\n", 16, 19},
          {ReplaceOne, "cat", "dog", "dog and dog and dog\n", 0, 0}}},
        {"the first Replace finds the first match at or after the caret", "cat and cat and cat\n", 2, false,
         wxFR_DOWN,
         {{ReplaceOne, "cat", "dog", "cat and cat and cat\n", 8, 11},
          {ReplaceOne, "cat", "dog", "cat and dog and cat\n", 16, 19}}},
        {"a find text equal to the replacement only moves on", "cat and cat\n", 0, false, wxFR_DOWN,
         {{ReplaceOne, "cat", "cat", "cat and cat\n", 0, 3},
          {ReplaceOne, "cat", "cat", "cat and cat\n", 8, 11},
          {ReplaceOne, "cat", "cat", "cat and cat\n", 0, 3}}},
        {"after a search that found nothing nothing is replaced", "cat and cat\n", 0, false, wxFR_DOWN,
         {{FindNext, "cat", "", "cat and cat\n", 0, 3},
          {FindNext, "cow", "", "cat and cat\n", 0, 0},
          {ReplaceOne, "cat", "dog", "cat and cat\n", 8, 11}}},
        {"a match the text has moved away from is not replaced", "cat and cat\n", 0, false, wxFR_DOWN,
         {{FindNext, "cat", "", "cat and cat\n", 0, 3},
          {TypeAtStart, "", "x", "xcat and cat\n", 0, 3},
          {ReplaceOne, "cat", "dog", "xcat and cat\n", 1, 4},
          {ReplaceOne, "cat", "dog", "xdog and cat\n", 9, 12}}},
        {"a match of another find text is not replaced", "cat and dog\n", 0, false, wxFR_DOWN,
         {{FindNext, "cat", "", "cat and dog\n", 0, 3},
          {ReplaceOne, "dog", "cow", "cat and dog\n", 8, 11},
          {ReplaceOne, "dog", "cow", "cat and cow\n", 0, 0}}},
        {"without match case any case is replaced", "Cat and CAT\n", 0, false, wxFR_DOWN,
         {{ReplaceOne, "cat", "dog", "Cat and CAT\n", 0, 3},
          {ReplaceOne, "cat", "dog", "dog and CAT\n", 8, 11},
          {ReplaceOne, "cat", "dog", "dog and dog\n", 0, 0}}},
        {"with match case only the same case", "Cat and cat\n", 0, false, wxFR_DOWN | wxFR_MATCHCASE,
         {{ReplaceOne, "cat", "dog", "Cat and cat\n", 8, 11},
          {ReplaceOne, "cat", "dog", "Cat and dog\n", 0, 0}}},
        {"upwards the search goes on before what was written", "a a", 3, false, 0,
         {{ReplaceOne, "a", "aa", "a a", 2, 3},
          {ReplaceOne, "a", "aa", "a aa", 0, 1},
          {ReplaceOne, "a", "aa", "aa aa", 4, 5}}},
        {"a read-only note is not changed", "cat cat\n", 0, true, wxFR_DOWN,
         {{ReplaceOne, "cat", "dog", "cat cat\n", 0, 3},
          {ReplaceOne, "cat", "dog", "cat cat\n", 4, 7}}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        OpenNote(scenario.text, scenario.caret, scenario.readOnly);
        Text()->BeginFind();
        // Counts the steps that changed the text, to be compared with the editor's history. The
        // typed \"x\" counts as well, so that scenario ends with two edits: the typing and one
        // replacement. Replacing \"cat\" by \"cat\" must add none.
        size_t edits = 0;
        for (size_t i = 0; i < scenario.steps.size(); ++i) {
            const Step& step = scenario.steps[i];
            SCOPED_TRACE(i);
            const wxString before = Editor()->GetValue();
            switch (step.kind) {
            case FindNext: Find(step.find, scenario.flags); break;
            case ReplaceOne: Replace(wxEVT_FIND_REPLACE, step.find, step.replace, scenario.flags); break;
            case TypeAtStart: Editor()->Replace(0, 0, step.replace); break;
            }
            EXPECT_EQ(Editor()->GetValue(), step.text);
            EXPECT_EQ(Match(), std::make_pair(step.matchStart, step.matchEnd));
            if (Editor()->GetValue() != before)
                ++edits;
        }
        // Every replacement is one edit of its own.
        EXPECT_EQ(Editor()->GetRecorder().GetHistory().GetCount(), edits);
        // Ends the session, so that the next scenario starts without a keyword or a match left
        // over from this one.
        wxFindDialogEvent close = DialogEvent(wxEVT_FIND_CLOSE, wxString());
        Text()->OnFind(close);
    }
}

TEST_F(FindReplaceTest, ReplaceAllReplacesEachMatchOnceAsOneEditEach)
{
    // Each row presses Replace All once in a fresh session and then undoes everything; `replaced`
    // is both the number of replacements and the number of undo steps expected.
    struct Row {
        const char* name;
        const char* text;
        long caret;
        int flags;
        const char* find;
        const char* replace;
        bool readOnly;
        const char* expected;
        size_t replaced;
    };
    // Replace All runs from the caret to one end of the text and does not go round. With \"cat\"
    // at 0, 8 and 16, a caret at 5 going down replaces those at 8 and 16, and a caret at 11 going
    // up those at 8 and 0. In \"aaa\" the hit for \"aa\" at 0 to 2 uses up the middle letter,
    // which leaves \"ba\".
    const Row rows[] = {
        {"from the start, a longer word", "cat and cat and cat\n", 0, wxFR_DOWN, "cat", "tiger", false,
         "tiger and tiger and tiger\n", 3},
        {"started later, the text before stays", "cat and cat and cat\n", 5, wxFR_DOWN, "cat", "tiger", false,
         "cat and tiger and tiger\n", 2},
        {"a shorter word", "tiger x tiger\n", 0, wxFR_DOWN, "tiger", "cat", false, "cat x cat\n", 2},
        {"an empty replacement deletes", "a-b-c\n", 0, wxFR_DOWN, "-", "", false, "abc\n", 2},
        {"overlapping matches: the second is left out", "aaa\n", 0, wxFR_DOWN, "aa", "b", false, "ba\n", 1},
        {"matches that touch", "aaaa\n", 0, wxFR_DOWN, "aa", "b", false, "bb\n", 2},
        {"upwards from the caret back to the start", "cat and cat and cat\n", 11, 0, "cat", "tiger", false,
         "tiger and tiger and cat\n", 2},
        {"without match case", "Cat cAT cat\n", 0, wxFR_DOWN, "cat", "dog", false, "dog dog dog\n", 3},
        {"with match case", "Cat cAT cat\n", 0, wxFR_DOWN | wxFR_MATCHCASE, "cat", "dog", false, "Cat cAT dog\n", 1},
        {"a keyword that is not a regular expression", "f(x) = f(y\n", 0, wxFR_DOWN, "f(", "g(", false,
         "g(x) = g(y\n", 2},
        {"the find text equal to the replacement", "cat cat\n", 0, wxFR_DOWN, "cat", "cat", false, "cat cat\n", 0},
        {"nothing to replace", "dog\n", 0, wxFR_DOWN, "cat", "cow", false, "dog\n", 0},
        {"a read-only note", "cat cat\n", 0, wxFR_DOWN, "cat", "dog", true, "cat cat\n", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenNote(row.text, row.caret, row.readOnly);
        Text()->BeginFind();
        Replace(wxEVT_FIND_REPLACE_ALL, row.find, row.replace, row.flags);
        EXPECT_EQ(Editor()->GetValue(), row.expected);
        EXPECT_EQ(Match(), std::make_pair(0L, 0L));
        EXPECT_EQ(Editor()->GetRecorder().GetHistory().GetCount(), row.replaced);
        // One undo step per replacement, the last one first.
        for (size_t i = 0; i < row.replaced; ++i) {
            // The text must still differ before each undo. Together with the check for no further
            // undo after the loop, this proves that the history holds exactly `replaced` steps,
            // with no empty one among them.
            EXPECT_NE(Editor()->GetValue(), row.text);
            Text()->Undo();
        }
        EXPECT_EQ(Editor()->GetValue(), row.text);
        EXPECT_FALSE(Editor()->CanUndo());
        wxFindDialogEvent close = DialogEvent(wxEVT_FIND_CLOSE, wxString());
        Text()->OnFind(close);
    }
}

TEST_F(FindReplaceTest, ReplaceAllStartsAtTheMatchOnShow)
{
    // The match painted when Replace All is pressed is replaced too, not only the ones after it.
    OpenNote("cat and cat and cat\n", 0);
    // The second Find leaves the match at 8 to 11 with the caret behind it, at 11. Starting from
    // the caret would replace only the word at 16; the expected text has the one at 8 replaced as
    // well, while the one at 0 stays.
    Text()->BeginFind();
    Find("cat");
    Find("cat");
    ASSERT_EQ(Match(), std::make_pair(8L, 11L));
    Replace(wxEVT_FIND_REPLACE_ALL, "cat", "dog");
    EXPECT_EQ(Editor()->GetValue(), "cat and dog and dog\n");
}

TEST_F(FindReplaceTest, ApplyingTheSettingsDropsTheKeywordPaintingUntilTheNextSearch)
{
    // The current match is 0 to 3, so position 8, in the second \"cat\", shows the grey of the
    // other occurrences. After the next Find the roles are swapped: 8 is the match and 0 turns
    // grey.
    OpenNote("cat and cat\n", 0);
    Text()->BeginFind();
    Find("cat");
    Settle();
    ASSERT_EQ(BackAt(8), grey);
    Page()->ApplySettings();
    Settle();
    EXPECT_NE(BackAt(8), grey);
    Find("cat");
    Settle();
    EXPECT_EQ(BackAt(0), grey);
    EXPECT_TRUE(IsMatchPainted(8));
}

// ---- The real dialogs, from the keyboard

TEST_F(FindReplaceTest, EveryButtonOfTheDialogsHasItsOwnMnemonic)
{
    // PressButton needs this: two buttons with one letter would leave it open which of them Alt
    // and the letter press. The loop goes through both dialogs and gives the note the focus again
    // after each close, so that the next shortcut reaches it.
    OpenNote("cat\n", 0);
    ClickText(0);
    for (int key : {'F', 'R'}) {
        SCOPED_TRACE(key == 'F' ? "find" : "replace");
        OpenDialogWith(key);
        std::vector<wxChar> letters;
        for (wxButton* button : ChildrenOf<wxButton>(Dialog())) {
            if (!button->IsShown())
                continue;
            const wxChar letter = Mnemonic(button->GetLabel());
            EXPECT_NE(letter, 0) << button->GetLabel() << " has no mnemonic";
            EXPECT_EQ(std::count(letters.begin(), letters.end(), letter), 0) << button->GetLabel();
            letters.push_back(letter);
        }
        // The counts guard the loop itself: if no button were found, the checks inside it would
        // pass without testing anything.
        EXPECT_EQ(letters.size(), key == 'F' ? 2u : 4u);
        PressButton(wxID_CANCEL);
        ASSERT_TRUE(testutil::YieldUntil([&] { return Dialog() == nullptr; })) << "Cancel did not close";
        ClickText(0);
    }
}

TEST_F(FindReplaceTest, ReplaceFirstFindsThenReplacesAndClosingTakesThePaintingAway)
{
    // Takes the same path as the first Replace scenario, but through the real fields, mnemonics
    // and event loop. Key presses take effect later, so each one is followed by a wait on its
    // result before the next.
    OpenNote("cat and cat and cat\n", 0);
    ClickText(0);
    OpenDialogWith('R');
    ASSERT_TRUE(Field(1)) << "not a replace dialog";
    EXPECT_EQ(Field(0)->GetValue(), "");
    TypeInto(Field(0), "cat");
    TypeInto(Field(1), "dog");

    // A new dialog's first Replace only finds.
    PressButton(wxID_REPLACE);
    ASSERT_TRUE(testutil::YieldUntil([&] { return Match() == std::make_pair(0L, 3L); })) << "nothing found";
    EXPECT_EQ(Editor()->GetValue(), "cat and cat and cat\n");
    PressButton(wxID_REPLACE);
    ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->GetValue() == "dog and cat and cat\n"; }))
        << Editor()->GetValue();
    // With the first word replaced by one of equal length, the others still stand at 8 and 16: the
    // first of them is now the match and the second shows the grey.
    EXPECT_EQ(Match(), std::make_pair(8L, 11L));
    Settle();
    EXPECT_TRUE(IsMatchPainted(8));
    EXPECT_EQ(BackAt(16), grey);

    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(testutil::YieldUntil([&] { return Dialog() == nullptr; })) << "Escape did not close";
    Settle();
    EXPECT_FALSE(IsMatchPainted(8));
    EXPECT_NE(BackAt(16), grey);
    EXPECT_EQ(Text()->GetSearchKeyword(), "");
    EXPECT_EQ(Editor()->GetValue(), "dog and cat and cat\n");
}

TEST_F(FindReplaceTest, ReplaceAllFromTheStartIsOneUndoStepPerOccurrence)
{
    // The caret at 0 matters, since Replace All leaves alone what stands before its start. The new
    // word is longer than the old one, so later positions shift with each replacement.
    OpenNote("cat and cat and cat\n", 0);
    ClickText(0);
    OpenDialogWith('R');
    TypeInto(Field(0), "cat");
    TypeInto(Field(1), "tiger");
    PressButton(wxID_REPLACE_ALL);
    ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->GetValue() == "tiger and tiger and tiger\n"; }))
        << Editor()->GetValue();
    EXPECT_TRUE(testutil::YieldUntil([&] { return StatusField(0) == OdMsg(81); })) << "no wrap message";
    EXPECT_EQ(Match(), std::make_pair(0L, 0L));

    // Back in the note, each Ctrl+Z takes one replacement back, the last first.
    PressButton(wxID_CANCEL);
    ASSERT_TRUE(testutil::YieldUntil([&] { return Dialog() == nullptr; }));
    // Ctrl+Z must reach the note, so the click gives it the focus back once the dialog is gone.
    ClickText(0);
    const char* steps[] = {"tiger and tiger and cat\n", "tiger and cat and cat\n", "cat and cat and cat\n"};
    for (const char* step : steps) {
        sim.Char('Z', wxMOD_CONTROL);
        EXPECT_TRUE(testutil::YieldUntil([&] { return Editor()->GetValue() == step; })) << Editor()->GetValue();
    }
    EXPECT_FALSE(Editor()->CanUndo());
}

TEST_F(FindReplaceTest, TheFindDialogStartsWithTheSelectionAndWrapsWithTheMessage)
{
    OpenNote("one word two word\n", 0);
    ClickText(4);
    // Selects the first \"word\" with the caret at its end, 8. The dialog takes its find text from
    // this selection, so nothing is typed in this test.
    Editor()->GetView().SelectWithCaret(4, 8);
    OpenDialogWith('F');
    EXPECT_FALSE(Field(1)) << "the find dialog has no replace text";
    EXPECT_EQ(Field(0)->GetValue(), "word");

    // The search starts at the caret, the end of the selection.
    const std::pair<long, long> expected[] = {{13, 17}, {4, 8}, {13, 17}};
    for (const auto& match : expected) {
        PressButton(wxID_FIND);
        EXPECT_TRUE(testutil::YieldUntil([&] { return Match() == match; }))
            << Match().first << " instead of " << match.first;
        EXPECT_EQ(Editor()->GetInsertionPoint(), match.second);
    }
    EXPECT_TRUE(testutil::YieldUntil([&] { return StatusField(0) == OdMsg(81); })) << "no wrap message";
    PressButton(wxID_CANCEL);
    ASSERT_TRUE(testutil::YieldUntil([&] { return Dialog() == nullptr; }));
    Settle();
    EXPECT_FALSE(IsMatchPainted(13));
    EXPECT_NE(BackAt(4), grey);
}

TEST_F(FindReplaceTest, TheDialogAnswersThePageThatOpenedItAndMayOutliveIt)
{
    // A second root, whose page is shown while the first page's dialog is used.
    MakeFolder(dir.File("more"));
    // This note also contains the keyword, so a search sent to the page on show would have
    // something to find there. Page(), and with it Match(), Text() and Dialog(), stays on panel 0
    // whichever page is shown.
    testutil::WriteBytes(dir.File("more/m.txt"), "word word\r\n");
    ASSERT_EQ(frame->GetNotebook()->AddRoots(Strings({dir.File("more")})), 1u);
    OpenNote("one word\n", 0);
    ClickText(0);
    OpenDialogWith('F');
    TypeInto(Field(0), "word");
    // Kept because Dialog() returns the page's latest dialog, which will be the second one further
    // down.
    wxFindReplaceDialog* first = Dialog();

    frame->GetNotebook()->SetSelection(1);
    ASSERT_TRUE(testutil::YieldUntil([&] { return frame->GetNotebook()->GetCurrentPanel() == frame->GetNotebook()->GetPanel(1); }));
    Activate(first);
    FocusField(Field(0));
    PressButton(wxID_FIND);
    // The first page's note gets the match while the second page is on show, and the second page
    // must not have gained a dialog of its own.
    EXPECT_TRUE(testutil::YieldUntil([&] { return Match() == std::make_pair(4L, 8L); })) << "the first page found nothing";
    EXPECT_EQ(frame->GetNotebook()->GetPanel(1)->GetFindDialog(), nullptr);

    // A second dialog takes the page's place; the first one, closed later, leaves it alone.
    frame->GetNotebook()->SetSelection(0);
    ASSERT_TRUE(testutil::YieldUntil([&] { return frame->GetNotebook()->GetCurrentPanel() == Page(); }));
    ClickText(0);
    OpenDialogWith('R');
    wxFindReplaceDialog* second = Dialog();
    ASSERT_NE(second, first);
    Activate(first);
    // Copied before the close, since the window is deleted and its pointer may not be used
    // afterwards.
    const wxWindowID firstId = first->GetId();
    // The letter is looked up in Dialog(), now the second dialog, but the key goes to the first
    // one, which is active. This works because Cancel has the same mnemonic in both.
    PressButton(wxID_CANCEL);
    ASSERT_TRUE(testutil::YieldUntil([&] { return wxWindow::FindWindowById(firstId) == nullptr; }));
    EXPECT_EQ(Dialog(), second);
    EXPECT_EQ(Match(), std::make_pair(0L, 0L));
    // The window goes with the second dialog still open.
    EXPECT_TRUE(second->IsShown());
}

}  // namespace
