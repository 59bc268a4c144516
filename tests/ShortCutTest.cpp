#include "TestHarness.h"
#include "base/OdMessages.h"
#include "frame/OdCsv.h"

#include <wx/accel.h>
#include <wx/filename.h>

#include <vector>

using testutil::TempDir;
using testutil::WriteBytes;

namespace {

std::vector<std::vector<wxString>> Rows(const OdCsv& table)
{
    std::vector<std::vector<wxString>> rows;
    for (size_t r = 0; r < table.RowCount(); ++r) {
        std::vector<wxString> cells;
        wxString cell;
        for (size_t c = 0; table.Cell(r, c, cell).Ok(); ++c)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// Runs the label look-ups in a working folder of its own, as start-up's "-d" would set it.
class InWorkingFolder {
public:
    InWorkingFolder() : previous(wxGetCwd()) { wxSetWorkingDirectory(dir.Path()); }
    ~InWorkingFolder() { wxSetWorkingDirectory(previous); }
    void WriteTable(const std::string& csv)
    {
        wxFileName::Mkdir(dir.File("Files/Menu"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        WriteBytes(dir.File("Files/Menu/ShortCut.csv"), csv);
    }

private:
    TempDir dir;
    wxString previous;
};

constexpr int SaveItem = 35;  // "&Save\tCtrl-S"
constexpr int OpenItem = 31;  // "&Open\tCtrl-O"

}  // namespace

TEST(ShortCutCsv, SplitsLinesAndFields)
{
    const struct {
        const char* name;
        std::string file;
        std::vector<std::vector<wxString>> rows;
    } cases[] = {
        {"empty_middle_field", "a,,b", {{"a", "", "b"}}},
        {"final_comma_gives_no_cell", "a,b,", {{"a", "b"}}},
        {"leading_comma_gives_empty_cell", ",a", {{"", "a"}}},
        {"lone_comma", ",", {{""}}},
        {"cells_are_not_trimmed", " a , b", {{" a ", " b"}}},
        {"quotes_are_plain_text", "\"a,b\"", {{"\"a", "b\""}}},
        {"empty_lines_are_rows", "a\n\nb\n", {{"a"}, {}, {"b"}}},
        {"every_line_end", "a\r\nb\rc\nd", {{"a"}, {"b"}, {"c"}, {"d"}}},
        {"blank_line_after_cr_lf", "a\r\n\r\nb", {{"a"}, {}, {"b"}}},
        {"empty_file", "", {}},
        {"byte_order_mark_skipped", "\xEF\xBB\xBF" "x,y", {{"x", "y"}}},
        {"utf8_text", "\xE4\xBF\x9D\xE5\xAD\x98,b", {{wxString::FromUTF8("\xE4\xBF\x9D\xE5\xAD\x98"), "b"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdCsv table;
        ASSERT_TRUE(table.LoadBytes(c.file).Ok());
        EXPECT_EQ(Rows(table), c.rows);
    }
}

TEST(ShortCutCsv, LoadAndCellErrors)
{
    TempDir dir;
    OdCsv table;
    WriteBytes(dir.File("t.csv"), "a,b\nc");
    ASSERT_TRUE(table.Load(dir.File("t.csv")).Ok());
    EXPECT_EQ(table.RowCount(), 2u);

    wxString out = "untouched";
    EXPECT_EQ(table.Cell(1, 1, out).error, 1);
    EXPECT_EQ(table.Cell(2, 0, out).error, 1);
    EXPECT_EQ(out, "untouched");
    EXPECT_TRUE(table.Cell(1, 0, out).Ok());
    EXPECT_EQ(out, "c");

    // Loading clears the table first, also when the new file cannot be read.
    EXPECT_EQ(table.Load(dir.File("missing.csv")).error, 1);
    EXPECT_EQ(table.RowCount(), 0u);
    ASSERT_TRUE(table.Load(dir.File("t.csv")).Ok());
    EXPECT_EQ(table.LoadBytes("\xFF\xFE\xFD").error, 1) << "not text in the local code page";
    EXPECT_EQ(table.RowCount(), 0u);
}

TEST(ShortCutCsv, LabelsWithoutTheFileAreTheMessages)
{
    InWorkingFolder folder;
    OdCsv table;
    for (int id : {SaveItem, OpenItem, 24, 36})
        EXPECT_EQ(OdLookupLabel(table, id), OdMsg(id)) << id;
    EXPECT_EQ(OdLookupLabel(table, 0), "");
    EXPECT_EQ(table.RowCount(), 0u);
}

TEST(ShortCutCsv, RowChangesLabelAndAccelerator)
{
    InWorkingFolder folder;
    // Rows for another label or language, a near miss in case, a trailing space, a missing accelerator
    // and a matching row without a replacement come first; the first full match wins.
    folder.WriteTable("&Open\\tCtrl-O,&Open file\\tCtrl-Shift-O\n"
                      "&save\\tCtrl-S,wrong case\n"
                      "&Save\\tCtrl-S ,trailing space\n"
                      "&Save,no accelerator\n"
                      "\n"
                      "&Save\\tCtrl-S\n"
                      "&Save\\tCtrl-S,&Save\\tCtrl-Shift-S\n"
                      "&Save\\tCtrl-S,second match\n");
    OdCsv table;
    const wxString label = OdLookupLabel(table, SaveItem);
    EXPECT_EQ(label, "&Save\tCtrl-Shift-S");
    wxAcceleratorEntry key;
    ASSERT_TRUE(key.FromString(label));
    EXPECT_EQ(key.GetFlags(), wxACCEL_CTRL | wxACCEL_SHIFT);
    EXPECT_EQ(key.GetKeyCode(), 'S');

    EXPECT_EQ(OdLookupLabel(table, OpenItem), "&Open file\tCtrl-Shift-O");
    EXPECT_EQ(OdLookupLabel(table, 36), OdMsg(36)) << "labels without a row stay as they are";
    EXPECT_EQ(OdLookupLabelText(table, "&Save"), "no accelerator");
    EXPECT_EQ(table.RowCount(), 8u);
}

TEST(ShortCutCsv, TableIsReadOnceAndRetriedWhileEmpty)
{
    InWorkingFolder folder;
    OdCsv table;
    EXPECT_EQ(OdLookupLabel(table, SaveItem), OdMsg(SaveItem));
    // A file that appears later is read at the next look-up while the table is still empty...
    folder.WriteTable("&Save\\tCtrl-S,&Store\\tF2\n");
    EXPECT_EQ(OdLookupLabel(table, SaveItem), "&Store\tF2");
    // ...and once read, edits to it wait for the next start.
    folder.WriteTable("&Save\\tCtrl-S,&Keep\\tF3\n");
    EXPECT_EQ(OdLookupLabel(table, SaveItem), "&Store\tF2");
}

// A label whose English was put right: a table written for its old wording still binds the item and
// its key, as does a row with the new wording; the first row that names the item wins.
TEST(ShortCutCsv, RowsWithTheFormerWordingOfALabelStillBind)
{
    if (OdLanguage != 1)
        GTEST_SKIP() << "the reworded labels are English";
    constexpr int NewFolderItem = 30;
    InWorkingFolder folder;
    {
        OdCsv table;
        EXPECT_EQ(OdLookupLabel(table, NewFolderItem), "New Fol&der\tCtrl-D");
    }
    struct Row {
        const char* csv;
        const char* label;
        int flags;
        int key;
    } rows[] = {
        {"New Foul&der\\tCtrl-D,New Fol&der\\tCtrl-Shift-D\nNew Fol&der\\tCtrl-D,second\n",
         "New Fol&der\tCtrl-Shift-D", wxACCEL_CTRL | wxACCEL_SHIFT, 'D'},
        {"New Fol&der\\tCtrl-D,&Folder\\tF7\nNew Foul&der\\tCtrl-D,second\n", "&Folder\tF7", wxACCEL_NORMAL, WXK_F7},
        {"New Foul&der,no accelerator\nNew foul&der\\tCtrl-D,wrong case\n", "New Fol&der\tCtrl-D", wxACCEL_CTRL, 'D'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.csv);
        folder.WriteTable(row.csv);
        OdCsv table;
        const wxString label = OdLookupLabel(table, NewFolderItem);
        EXPECT_EQ(label, row.label);
        wxAcceleratorEntry key;
        ASSERT_TRUE(key.FromString(label));
        EXPECT_EQ(key.GetFlags(), row.flags);
        EXPECT_EQ(key.GetKeyCode(), row.key);
    }
    // The former wording belongs to that item only.
    folder.WriteTable("New Foul&der\\tCtrl-D,New Fol&der\\tCtrl-Shift-D\n");
    OdCsv table;
    EXPECT_EQ(OdLookupLabel(table, SaveItem), OdMsg(SaveItem));
}
