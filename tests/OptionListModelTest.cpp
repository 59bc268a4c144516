// The five list commands and the arrow keys of the option lists, on the model without a window.
#include "options/OdOptListModel.h"
#include "settings/OdOptRowGridItem.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// An editor whose entry dialog is replaced by a script of answers: each edit takes the next answer,
// an empty answer being Cancel.
struct Script {
    // Used from the front. Once the answers run out, a further edit fails just as a Cancel does.
    std::deque<std::string> answers;
    // Holds one entry for each call of the editor, in order, so the tests can tell how often a
    // dialog would have opened.
    std::vector<OdOptEditMode> modes;

    OdRet Edit(OdOptRowGridItem& row, OdOptEditMode mode)
    {
        // Recorded before the answer is looked at, so cancelled edits are counted too.
        modes.push_back(mode);
        if (answers.empty())
            return OdRet::Failure();
        const std::string answer = answers.front();
        answers.pop_front();
        if (answer.empty())
            return OdRet::Failure();
        row.SetCell(0, answer);
        return OdRet::Success();
    }
};

// A row that counts how many rows were freed.
class CountedRow : public OdOptRowGridItem {
public:
    explicit CountedRow(const std::string& text = {}) { SetCell(0, text); }
    // Also runs when the model frees a row through a pointer to the base class, since the
    // destructor is virtual.
    ~CountedRow() override { ++deleted; }

    // Shared by all rows and reset in SetUp. The tests compare differences, because building a new
    // model frees the rows of the previous one.
    static int deleted;
};
int CountedRow::deleted = 0;

using Model = OdOptListModel<OdOptRowGridItem, OdOptRowGridArray>;
using AfterDelete = Model::AfterDelete;

class OptionListModelTest : public ::testing::Test {
protected:
    // Declared before the model and so destroyed after it: the model's editor reaches the script
    // through the fixture.
    Script script;
    std::unique_ptr<Model> model;

    void SetUp() override { CountedRow::deleted = 0; }

    // Can be called repeatedly in one test; the assignment destroys the previous model together
    // with its rows.
    void Make(AfterDelete afterDelete, const std::vector<const char*>& rows, int selected)
    {
        model = std::make_unique<Model>(
            [] { return std::make_unique<CountedRow>(); },
            [this](OdOptRowGridItem& row, OdOptEditMode mode) { return script.Edit(row, mode); }, afterDelete);
        for (const char* row : rows)
            model->Append(new CountedRow(row));
        // Comes last because Select turns an index outside the rows into -1, and before the
        // appends every index is outside.
        model->Select(selected);
    }

    // Joins the first cells, so with one letter to a row the string shows both order and count.
    std::string Rows() const
    {
        std::string rows;
        for (size_t i = 0; i < model->GetCount(); ++i)
            rows += model->Get(i)->Cell(0).utf8_string();
        return rows;
    }
};

TEST_F(OptionListModelTest, MoveCommandsAndArrowKeys)
{
    // Up and Down move the selected row and the selection with it. The two keys move only the
    // selection, which is why their cases keep "ABC".
    enum Command { Up, Down, KeyUp, KeyDown };
    struct Case {
        const char* name;
        int selected;
        Command command;
        // The expected return value, which is false when neither a row nor the selection moved.
        bool acts;
        const char* rows;
        int selectedAfter;
    };
    const Case cases[] = {
        {"Down on the last row keeps it", 2, Down, false, "ABC", 2},
        {"Down moves the middle row", 1, Down, true, "ACB", 2},
        {"Up on the first row keeps it", 0, Up, false, "ABC", 0},
        {"Up moves the last row", 2, Up, true, "ACB", 1},
        {"Down arrow on the last row wraps to the first", 2, KeyDown, true, "ABC", 0},
        {"Up arrow on the first row wraps to the last", 0, KeyUp, true, "ABC", 2},
        {"Down arrow goes to the next row", 0, KeyDown, true, "ABC", 1},
        {"Up arrow goes to the previous row", 2, KeyUp, true, "ABC", 1},
        {"Up without a selection does nothing", -1, Up, false, "ABC", -1},
        {"Down without a selection does nothing", -1, Down, false, "ABC", -1},
        {"arrows without a selection do nothing", -1, KeyDown, false, "ABC", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new model, so no move carries over into the next.
        Make(AfterDelete::SelectNext, {"A", "B", "C"}, c.selected);
        bool acted = false;
        switch (c.command) {
        case Up: acted = model->Up(); break;
        case Down: acted = model->Down(); break;
        case KeyUp: acted = model->SelectPrevious(); break;
        case KeyDown: acted = model->SelectNext(); break;
        }
        EXPECT_EQ(acted, c.acts);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(model->GetSelection(), c.selectedAfter);
        EXPECT_TRUE(script.modes.empty());   // no entry dialog opens
    }
}

TEST_F(OptionListModelTest, DeleteSelectsTheNextRowInGridsAndNothingInTheInsertList)
{
    struct Case {
        const char* name;
        AfterDelete afterDelete;
        std::vector<const char*> rows;
        int selected;
        const char* rowsAfter;
        // -1 stands for no selection.
        int selectedAfter;
    };
    const Case cases[] = {
        {"grid: the next row takes the place", AfterDelete::SelectNext, {"A", "B", "C"}, 1, "AC", 1},
        {"grid: deleting the last row selects none", AfterDelete::SelectNext, {"A", "C"}, 1, "A", -1},
        {"grid: deleting the only row", AfterDelete::SelectNext, {"A"}, 0, "", -1},
        {"grid: no selection deletes nothing", AfterDelete::SelectNext, {"A", "B"}, -1, "AB", -1},
        {"list: nothing selected afterwards", AfterDelete::SelectNone, {"A", "B", "C"}, 1, "AC", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.afterDelete, c.rows, c.selected);
        // Taken after Make, which has just freed the rows of the previous case.
        const int before = CountedRow::deleted;
        const bool deleted = model->Delete();
        // With any row selected the deletion has to succeed; without one it reports false and
        // frees nothing.
        EXPECT_EQ(deleted, c.selected >= 0);
        EXPECT_EQ(CountedRow::deleted - before, deleted ? 1 : 0);   // the removed item is freed
        EXPECT_EQ(Rows(), c.rowsAfter);
        EXPECT_EQ(model->GetSelection(), c.selectedAfter);
    }
}

TEST_F(OptionListModelTest, NewAndEditGoThroughTheEditorAndKeepRowsOnCancel)
{
    // Starts on row 0, so the selection of row 2 below can only come from New.
    Make(AfterDelete::SelectNext, {"A", "B"}, 0);

    // New confirmed: appended and selected.
    script.answers = {"N"};
    EXPECT_TRUE(model->New());
    EXPECT_EQ(Rows(), "ABN");
    EXPECT_EQ(model->GetSelection(), 2);

    // New cancelled: the empty item is freed, nothing else moves.
    script.answers = {""};
    int before = CountedRow::deleted;
    // The item is made before the editor is asked, so a refusal leaves an item that New has to
    // free itself.
    EXPECT_FALSE(model->New());
    EXPECT_EQ(CountedRow::deleted - before, 1);
    EXPECT_EQ(Rows(), "ABN");
    EXPECT_EQ(model->GetSelection(), 2);

    // Edit changes the selected row and keeps it selected; a cancelled edit leaves it.
    model->Select(1);
    // Two answers for two edits: the first turns B into b, the second is a Cancel.
    script.answers = {"b", ""};
    EXPECT_TRUE(model->Edit());
    EXPECT_FALSE(model->Edit());
    EXPECT_EQ(Rows(), "AbN");
    EXPECT_EQ(model->GetSelection(), 1);

    // Edit without a selection opens nothing.
    model->Select(-1);
    // The log already holds the four earlier calls, so only its growth matters here.
    const size_t dialogs = script.modes.size();
    EXPECT_FALSE(model->Edit());
    EXPECT_EQ(script.modes.size(), dialogs);

    const std::vector<OdOptEditMode> modes = {OdOptEditMode::New, OdOptEditMode::New, OdOptEditMode::Change,
                                              OdOptEditMode::Change};
    EXPECT_EQ(script.modes, modes);

    // The model owns its rows.
    before = CountedRow::deleted;
    model.reset();
    // The rows left are A, b and N.
    EXPECT_EQ(CountedRow::deleted - before, 3);
}

TEST_F(OptionListModelTest, SelectOutsideTheRowsSelectsNone)
{
    Make(AfterDelete::SelectNext, {"A", "B"}, 5);
    EXPECT_EQ(model->GetSelection(), -1);
    // Selecting a real row in between makes the second -1 a change, not a leftover of the first.
    model->Select(1);
    EXPECT_EQ(model->GetSelection(), 1);
    model->Select(-3);
    EXPECT_EQ(model->GetSelection(), -1);
}

}  // namespace
