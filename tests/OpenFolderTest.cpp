// Folders held open and files read relative to them: the same answers as the path roads, one buffer
// reused from file to file.
#include "TestHarness.h"
#include "platform/OdDirList.h"
#include "platform/OdFileRead.h"

#include <wx/filename.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using testutil::TempDir;
using testutil::WriteBytes;

namespace {

// The size is passed along, so a 0 byte inside the file does not end the string and an empty file
// gives an empty one.
std::string BytesOf(const OdFileBytes& bytes) { return std::string(bytes.Data(), bytes.Size()); }

class OpenFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // sub has to exist before inner.txt can be written into it below. A failed ASSERT here
        // ends the setup and the test body is not run.
        ASSERT_TRUE(wxFileName::Mkdir(dir.File("sub")));
        WriteBytes(dir.File("big.txt"), std::string(100000, 'b'));
        WriteBytes(dir.File("small.txt"), "small");
        WriteBytes(dir.File("empty.txt"), "");
        WriteBytes(dir.File("sub/inner.txt"), "inner");
        // The link targets are relative and resolve from the folder that holds the link. symlink
        // does not check its target, so the dangling link is made without an error.
        ASSERT_EQ(symlink("small.txt", dir.File("to-small.txt").fn_str()), 0);
        ASSERT_EQ(symlink("sub", dir.File("to-sub").fn_str()), 0);
        ASSERT_EQ(symlink("missing", dir.File("dangling.txt").fn_str()), 0);
        // Opening a pipe for reading normally blocks until a writer comes. None ever does here, so
        // a reader that opened it that way would hang the test.
        ASSERT_EQ(mkfifo(dir.File("pipe.txt").fn_str(), 0600), 0);
    }

    TempDir dir;
};

// Every kind of entry reads as through its path, into one buffer that held a larger file before.
TEST_F(OpenFolder, ReadsFilesAsThePathRoadDoes)
{
    // One table serves both roads: readable is the result expected from each, bytes the content
    // expected afterwards, also when the read fails.
    struct Row {
        const char* name;
        bool readable;
        std::string bytes;
    } rows[] = {
        {"big.txt", true, std::string(100000, 'b')},
        {"small.txt", true, "small"},
        {"empty.txt", true, ""},
        {"to-small.txt", true, "small"},   // links are followed
        {"sub/inner.txt", true, "inner"},
        {"to-sub/inner.txt", true, "inner"},
        {"missing.txt", false, ""},
        {"dangling.txt", false, ""},
        {"sub", false, ""},        // a folder
        {"pipe.txt", false, ""},   // refused without waiting for a writer
    };
    OdOpenFolder folder;
    ASSERT_TRUE(folder.Open(dir.Path()));
    // In the first round the shared buffer goes from 100000 bytes down to 5 and then 0. In the
    // second it meets the small files first and has to grow to 100000 for big.txt at the end.
    for (int round = 0; round < 2; ++round) {
        OdFileBytes reused;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            // A fresh object for each row, so that nothing in it can stem from the row before.
            OdFileBytes byPath;
            ASSERT_EQ(OdReadWholeFile(dir.File(row.name), byPath).Ok(), row.readable);
            ASSERT_EQ(folder.ReadFile(row.name, reused), row.readable);
            EXPECT_EQ(BytesOf(byPath), row.bytes);
            // On the rows that fail, this demands an emptied buffer: missing.txt follows
            // to-sub/inner.txt in the first round, and its five bytes must be gone.
            EXPECT_EQ(BytesOf(reused), row.bytes);
            // Scans that stop at a 0 byte stay inside the buffer.
            EXPECT_EQ(reused.Data()[reused.Size()], '\0');
        }
        // The second round reads the table backwards: small files after large ones and the other way.
        std::reverse(std::begin(rows), std::end(rows));
    }
}

// Files that report no size still give all of their bytes.
TEST(OpenFolderSystem, FileWithoutAStatedSizeIsReadToItsEnd)
{
    struct stat st;
    ASSERT_EQ(stat("/proc/self/status", &st), 0);
    // Guards the premise of the test: a reader that took this 0 for the length would return
    // nothing.
    ASSERT_EQ(st.st_size, 0);
    OdOpenFolder folder;
    ASSERT_TRUE(folder.Open("/proc/self"));
    OdFileBytes bytes;
    ASSERT_TRUE(folder.ReadFile("status", bytes));
    // Only a fragment is looked for, and the two reads are not compared with each other, because
    // the text of a running process can change between them.
    EXPECT_NE(BytesOf(bytes).find("Name:"), std::string::npos);
    OdFileBytes byPath;
    ASSERT_TRUE(OdReadWholeFile("/proc/self/status", byPath).Ok());
    EXPECT_NE(BytesOf(byPath).find("Name:"), std::string::npos);
}

TEST_F(OpenFolder, ListsAndTellsIdsAsThePathRoadDoes)
{
    // The entries are taken by value, so the caller's vector is not reordered. Neither listing
    // promises an order, and the comparison by index below needs one.
    auto sorted = [](std::vector<OdDirEntry> entries) {
        std::sort(entries.begin(), entries.end(), [](const OdDirEntry& a, const OdDirEntry& b) { return a.name < b.name; });
        return entries;
    };
    struct Row {
        const char* parent;   // opened by path
        const char* child;    // opened inside it; empty for the parent itself
    } rows[] = {{"", ""}, {"", "sub"}, {"", "to-sub"}, {"sub", ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.parent) + " / " + row.child);
        const wxString parentPath = *row.parent ? dir.File(row.parent) : dir.Path();
        OdOpenFolder parent;
        ASSERT_TRUE(parent.Open(parentPath));
        OdOpenFolder child;
        // Refers to the folder under test, whichever way it was opened. The parent stays open
        // beside the child for the whole row.
        OdOpenFolder& open = *row.child ? child : parent;
        if (*row.child) {
            ASSERT_TRUE(child.OpenIn(parent, row.child));
        }
        const wxString path = *row.child ? parentPath + "/" + row.child : parentPath;

        OdFolderId byPath, held;
        ASSERT_TRUE(OdFolderIdOf(path, byPath));
        ASSERT_TRUE(open.Id(held));
        EXPECT_TRUE(held == byPath);

        for (OdDirDetail detail : {OdDirDetail::WithMode, OdDirDetail::KindOnly}) {
            std::vector<OdDirEntry> listedByPath, listedOpen;
            ASSERT_TRUE(OdListFolder(path, listedByPath, detail));
            // Listed twice: each listing starts from the folder's first entry.
            for (int time = 0; time < 2; ++time) {
                // From the second time on, listedOpen still holds the earlier entries. List has to
                // replace them, as appending would double the count checked below.
                ASSERT_TRUE(open.List(listedOpen, detail));
                listedOpen = sorted(listedOpen);
                listedByPath = sorted(listedByPath);
                ASSERT_EQ(listedOpen.size(), listedByPath.size());
                for (size_t i = 0; i < listedOpen.size(); ++i) {
                    EXPECT_EQ(listedOpen[i].name, listedByPath[i].name);
                    // The name is kept in two forms, and fileName must be the UTF-8 bytes of name.
                    EXPECT_EQ(listedOpen[i].fileName, listedOpen[i].name.utf8_string());
                    EXPECT_EQ(listedOpen[i].isFolder, listedByPath[i].isFolder);
                    EXPECT_EQ(listedOpen[i].isFile, listedByPath[i].isFile);
                }
            }
        }
    }
}

TEST_F(OpenFolder, WhatIsNoFolderDoesNotOpen)
{
    const char* notFolders[] = {"small.txt", "missing", "dangling.txt", "pipe.txt"};
    OdOpenFolder parent;
    ASSERT_TRUE(parent.Open(dir.Path()));
    for (const char* name : notFolders) {
        SCOPED_TRACE(name);
        OdOpenFolder byPath, inside;
        EXPECT_FALSE(byPath.Open(dir.File(name)));
        EXPECT_FALSE(inside.OpenIn(parent, name));
        std::vector<OdDirEntry> entries;
        // A folder that failed to open must refuse further calls. small.txt does exist in the
        // parent, so a successful read below would mean that the parent had answered instead.
        EXPECT_FALSE(inside.List(entries));
        OdFileBytes bytes;
        EXPECT_FALSE(inside.ReadFile("small.txt", bytes));
    }
}

TEST(FileBytes, ResizeKeepsWhatIsAskedAndReusesRoom)
{
    struct Row {
        // keep counts the bytes at the front that must survive the change of size. After {4, 4}
        // the buffer holds "eeee", and {1000, 4} must still begin with it.
        size_t size, keep;
    } rows[] = {{10, 0}, {4, 4}, {1000, 4}, {1000, 1000}, {20, 20}, {0, 0}, {3000, 10}};
    OdFileBytes bytes;
    std::string expected;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.size) + " keeping " + std::to_string(row.keep));
        ASSERT_TRUE(bytes.Resize(row.size, row.keep));
        ASSERT_EQ(bytes.Size(), row.size);
        EXPECT_EQ(bytes.Data()[row.size], '\0');
        // No more can be kept than there was before or than fits now. For {3000, 10} after {0, 0}
        // this gives min(10, 0, 3000) = 0, so nothing is compared.
        const size_t kept = std::min({row.keep, expected.size(), row.size});
        EXPECT_EQ(std::string(bytes.Data(), kept), expected.substr(0, kept));
        // Fill with a pattern that tells the round apart.
        expected.assign(row.size, static_cast<char>('a' + row.size % 26));
        std::copy(expected.begin(), expected.end(), bytes.Data());
    }
    OdFileBytes moved = std::move(bytes);
    // Reading the source after the move is intended: it must be left with size 0, not with a stale
    // size.
    EXPECT_EQ(bytes.Size(), 0u);
    EXPECT_EQ(moved.Size(), 3000u);
    // 3000 bytes lie below the limit of 4000, so they stay. With a limit of 100 the content is
    // dropped as a whole, not cut to 100 bytes, and Data() must still point to a 0 byte.
    moved.DropRoomAbove(4000);
    EXPECT_EQ(moved.Size(), 3000u);
    moved.DropRoomAbove(100);
    EXPECT_EQ(moved.Size(), 0u);
    EXPECT_EQ(moved.Data()[0], '\0');
}

}  // namespace
