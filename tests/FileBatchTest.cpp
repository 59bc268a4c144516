/*
 * Runs the paste and drop batches, OdPasteInto and OdMoveInto, on real files in a temporary
 * folder. A test lays out a source and a target folder, passes a list of paths, and compares the
 * outcomes, one per path in the order given. It then reads the disk, because an outcome alone does
 * not show whether a file was overwritten or lost. File contents differ between source and target,
 * so a replaced file gives itself away.
 */
#include "TestHarness.h"
#include <wx/filename.h>
#include "settings/OdSettings.h"
#include "files/OdFileBatch.h"

using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

// With just txt and rtf registered, the .jpg and .doc files below are the ones a batch passes
// over.
std::unique_ptr<OdSettings> TextSettings()
{
    auto settings = OdSettings::Defaults();
    settings->SetFileExtText("txt,rtf");
    return settings;
}

// Lets a whole batch be compared at once, its length and order included.
std::vector<OdBatchOutcome> Outcomes(const std::vector<OdBatchItem>& items)
{
    std::vector<OdBatchOutcome> outcomes;
    for (const OdBatchItem& item : items)
        outcomes.push_back(item.outcome);
    return outcomes;
}

}  // namespace

TEST(FileBatch, PasteCopiesRegisteredFilesAndFoldersSkipsTheRest)
{
    TempDir dir;
    auto settings = TextSettings();
    // wxPATH_MKDIR_FULL also creates "from", which the files written below need.
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("from/box.txt"), 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("to"), 0777));
    WriteBytes(dir.File("from/a.txt"), "A");
    WriteBytes(dir.File("from/pic.jpg"), "J");
    WriteBytes(dir.File("from/box.txt/in.txt"), "I");
    WriteBytes(dir.File("to/taken.txt"), "mine");
    WriteBytes(dir.File("from/taken.txt"), "theirs");

    wxArrayString sources;
    // gone.txt does not exist. A paste reports that as Failed, while a move reports Missing.
    for (const char* name : {"a.txt", "pic.jpg", "box.txt", "taken.txt", "gone.txt"})
        sources.Add(dir.File("from/") + name);
    const auto items = OdPasteInto(sources, dir.File("to"), *settings);
    EXPECT_EQ(Outcomes(items), (std::vector<OdBatchOutcome>{OdBatchOutcome::Done, OdBatchOutcome::Skipped,
                                                            OdBatchOutcome::Done, OdBatchOutcome::Failed,
                                                            OdBatchOutcome::Failed}));
    EXPECT_EQ(items[0].target, dir.File("to/a.txt"));
    EXPECT_EQ(ReadBytes(dir.File("to/a.txt")), "A");
    EXPECT_FALSE(wxFileExists(dir.File("to/pic.jpg")));
    EXPECT_EQ(ReadBytes(dir.File("to/box.txt/in.txt")), "I") << "a folder is copied whatever its name";
    EXPECT_EQ(ReadBytes(dir.File("to/taken.txt")), "mine") << "never over an existing note";
    EXPECT_EQ(ReadBytes(dir.File("from/a.txt")), "A") << "a paste copies; the caller removes cut sources";
    EXPECT_EQ(OdCountOutcome(items, OdBatchOutcome::Failed), 2u);

    // Into the folder it came from: the copy meets itself and fails.
    const auto again = OdPasteInto(sources, dir.File("from"), *settings);
    // The count covers the whole list, so neither pic.jpg nor gone.txt may come out as Done here.
    EXPECT_EQ(OdCountOutcome(again, OdBatchOutcome::Done), 0u);
    // A self-copy that opened its target for writing first would have emptied this file.
    EXPECT_EQ(ReadBytes(dir.File("from/a.txt")), "A");
    // A folder into itself.
    wxArrayString box;
    box.Add(dir.File("from/box.txt"));
    EXPECT_EQ(Outcomes(OdPasteInto(box, dir.File("from/box.txt"), *settings)),
              std::vector<OdBatchOutcome>{OdBatchOutcome::Failed});
    // A path whose name would leave the folder.
    wxArrayString odd;
    // Joined to "to", these two would name "to/" itself and "to/..", its parent.
    odd.Add("/");
    odd.Add(dir.File("from/.."));
    EXPECT_EQ(OdCountOutcome(OdPasteInto(odd, dir.File("to"), *settings), OdBatchOutcome::Failed), 2u);
}

TEST(FileBatch, DropMovesWithoutReplacing)
{
    TempDir dir;
    auto settings = TextSettings();
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("desk/folder"), 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("notes"), 0777));
    WriteBytes(dir.File("desk/a.txt"), "A");
    WriteBytes(dir.File("desk/b.doc"), "B");
    WriteBytes(dir.File("desk/folder/x.doc"), "X");
    WriteBytes(dir.File("desk/same.txt"), "new");
    WriteBytes(dir.File("notes/same.txt"), "old");
    WriteBytes(dir.File("notes/here.txt"), "H");

    wxArrayString sources;
    // none.txt does not exist, and here.txt already lies in the target folder, which gives
    // Unchanged rather than Failed.
    for (const char* path : {"desk/a.txt", "desk/b.doc", "desk/folder", "desk/same.txt", "desk/none.txt",
                             "notes/here.txt"})
        sources.Add(dir.File(path));
    const auto items = OdMoveInto(sources, dir.File("notes"), *settings);
    EXPECT_EQ(Outcomes(items), (std::vector<OdBatchOutcome>{OdBatchOutcome::Done, OdBatchOutcome::Skipped,
                                                            OdBatchOutcome::Done, OdBatchOutcome::Failed,
                                                            OdBatchOutcome::Missing, OdBatchOutcome::Unchanged}));
    EXPECT_EQ(ReadBytes(dir.File("notes/a.txt")), "A");
    EXPECT_FALSE(wxFileExists(dir.File("desk/a.txt")));
    EXPECT_EQ(ReadBytes(dir.File("desk/b.doc")), "B");
    // x.doc has the same extension that got b.doc skipped: the filter looks at the listed files,
    // not inside folders.
    EXPECT_EQ(ReadBytes(dir.File("notes/folder/x.doc")), "X") << "folders move whole, whatever they hold";
    EXPECT_EQ(ReadBytes(dir.File("notes/same.txt")), "old") << "a drop never replaces a note";
    // The refused source must survive, or its text would be lost.
    EXPECT_EQ(ReadBytes(dir.File("desk/same.txt")), "new");
    EXPECT_EQ(ReadBytes(dir.File("notes/here.txt")), "H");
}
