/*
 * Checks the rich-text editing rules as plain functions on run lists, without any window. The
 * helpers build formats from one shared base, so runs in a test differ only in the effect or
 * colour under test. The rule tests walk tables of rows and name the failing row or range. The
 * history tests feed whole states to one history object and follow the state that each undo or
 * redo hands back.
 */
#include "TestHarness.h"
#include "text/OdRichEdit.h"

namespace {

OdRtfFormat Plain()
{
    OdRtfFormat f;
    f.face = "Arial";
    return f;
}

OdRtfFormat With(OdRichEffect effect)
{
    OdRtfFormat f = Plain();
    OdSetEffect(f, effect, true);
    return f;
}

// Leaving out the background keeps it automatic, so a row can colour the text alone; passing {} as
// the text colour does the reverse.
OdRtfFormat Coloured(const OdRtfColour& text, const OdRtfColour& back = {})
{
    OdRtfFormat f = Plain();
    f.text = text;
    f.back = back;
    return f;
}

const OdRtfColour kRed = OdRtfColour::Rgb(255, 0, 0);
const OdRtfColour kBlue = OdRtfColour::Rgb(0, 0, 255);

}  // namespace

// An effect goes on when any character lacks it and off only when every character has it.
TEST(RichEdit, EffectCountingRule)
{
    struct Row {
        const char* name;
        OdRtfRuns range;
        OdRichEffect effect;
        bool turnsOn;
    };
    const Row rows[] = {
        {"none bold", {{"word", Plain()}}, OdRichEffect::Bold, true},
        {"half bold", {{"wo", With(OdRichEffect::Bold)}, {"rd", Plain()}}, OdRichEffect::Bold, true},
        {"all bold", {{"word", With(OdRichEffect::Bold)}}, OdRichEffect::Bold, false},
        {"last character lacks it", {{"wor", With(OdRichEffect::Italic)}, {"d", Plain()}}, OdRichEffect::Italic, true},
        {"other effects do not count", {{"word", With(OdRichEffect::Bold)}}, OdRichEffect::Underline, true},
        {"all underlined", {{"a", With(OdRichEffect::Underline)}, {"b", With(OdRichEffect::Underline)}},
         OdRichEffect::Underline, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OdEffectTurnsOn(row.range, row.effect), row.turnsOn) << row.name;
}

// The chosen colour is applied unless every character already has exactly it: then it goes.
TEST(RichEdit, ColourChoiceRule)
{
    struct Row {
        const char* name;
        OdRtfRuns range;
        OdRtfColour chosen;
        bool background;
        OdRtfColour expected;
    };
    // The background flag picks which of the two colours is compared. Red text with red chosen as
    // background still yields red, because the background itself is automatic.
    const Row rows[] = {
        {"automatic word gets red", {{"w", Plain()}}, kRed, false, kRed},
        {"red word chosen red goes automatic", {{"w", Coloured(kRed)}}, kRed, false, OdRtfColour{}},
        {"half red gets red", {{"w", Coloured(kRed)}, {"x", Plain()}}, kRed, false, kRed},
        {"blue word chosen red", {{"w", Coloured(kBlue)}}, kRed, false, kRed},
        {"red text, background chosen red", {{"w", Coloured(kRed)}}, kRed, true, kRed},
        {"red background chosen red goes", {{"w", Coloured({}, kRed)}}, kRed, true, OdRtfColour{}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OdColourToApply(row.range, row.chosen, row.background), row.expected) << row.name;
}

TEST(RichEdit, RunsBetweenSplitsRuns)
{
    const OdRtfRuns runs = {{"abc", Plain()}, {"def", With(OdRichEffect::Bold)}, {"gh", Plain()}};
    struct Row {
        long from, to;
        std::vector<std::string> texts;
    };
    // Positions count characters across all runs: "abc" covers 0 to 3, "def" 3 to 6, "gh" 6 to 8,
    // with the end exclusive. So 2..4 cuts two runs into "c" and "d", 4..4 gives no runs at all,
    // and 7..20 stops at the end of the text with "h".
    const Row rows[] = {
        {0, 8, {"abc", "def", "gh"}}, {1, 2, {"b"}}, {2, 4, {"c", "d"}}, {3, 6, {"def"}}, {5, 8, {"f", "gh"}},
        {4, 4, {}},                   {7, 20, {"h"}},
    };
    for (const Row& row : rows) {
        const OdRtfRuns part = OdRunsBetween(runs, row.from, row.to);
        std::vector<std::string> texts;
        for (const OdRtfRun& run : part)
            texts.push_back(run.text.ToStdString());
        EXPECT_EQ(texts, row.texts) << row.from << ".." << row.to;
    }
}

// Undo and redo step through whole states, formats included; a new change drops what could be redone.
TEST(RichEdit, HistoryRestoresFormats)
{
    OdRichHistory history;
    history.Reset({{{"word", Plain()}}, 0, 0});
    EXPECT_FALSE(history.CanUndo());
    history.Record({{{"word", With(OdRichEffect::Bold)}}, 0, 4});
    history.Record({{{"word", With(OdRichEffect::Bold)}, {"s", Plain()}}, 5, 5});
    // Only the selection moved: no new step.
    history.Record({{{"word", With(OdRichEffect::Bold)}, {"s", Plain()}}, 2, 2});
    // The state given to Reset counts too: plain, bold, and bold with "s".
    EXPECT_EQ(history.Size(), 3u);

    const OdRichState* state = history.Undo();
    ASSERT_NE(state, nullptr);
    // A step stored for the moved selection would make this undo return the two-run state instead.
    ASSERT_EQ(state->runs.size(), 1u);
    EXPECT_TRUE(state->runs[0].format.bold);
    state = history.Undo();
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->runs[0].format.bold);
    EXPECT_EQ(history.Undo(), nullptr);

    // The undo that returned null left the position at the oldest state, so redo leads to the bold
    // one.
    state = history.Redo();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->runs[0].format.bold);
    // Recorded from the middle state, this replaces the two-run state ahead, and the undo below
    // lands on bold.
    history.Record({{{"word", With(OdRichEffect::Italic)}}, 0, 4});
    EXPECT_FALSE(history.CanRedo());
    state = history.Undo();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->runs[0].format.bold);
}

TEST(RichEdit, HistoryKeepsItsLimit)
{
    OdRichHistory history(5);
    history.Reset({{{"0", Plain()}}, 0, 0});
    for (int i = 1; i <= 20; ++i)
        history.Record({{{wxString::Format("%d", i), Plain()}}, 0, 0});
    // The limit counts states, not steps: of 0 to 20 only 16 to 20 remain, so four undos are
    // possible and the last one shows "16".
    EXPECT_EQ(history.Size(), 5u);
    int undone = 0;
    wxString last;
    while (const OdRichState* state = history.Undo()) {
        ++undone;
        last = state->runs[0].text;
    }
    EXPECT_EQ(undone, 4);
    EXPECT_EQ(last, "16");
}
