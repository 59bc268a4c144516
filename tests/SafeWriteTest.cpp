#include "TestHarness.h"
#include "platform/OdSafeWrite.h"

#include <sys/stat.h>
#include <unistd.h>

using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;

TEST(SafeWrite, ReplacesContentAndKeepsPermissions)
{
    TempDir dir;
    wxString f = dir.File("note.txt");
    WriteBytes(f, "old content that is longer");
    chmod(f.fn_str(), 0640);
    ASSERT_TRUE(OdSafeWriteFile(f, std::string("new")).Ok());
    EXPECT_EQ(ReadBytes(f), "new");
    struct stat st;
    ASSERT_EQ(stat(f.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    ASSERT_TRUE(OdSafeWriteFile(dir.File("fresh.txt"), std::string("")).Ok());
    EXPECT_TRUE(wxFileExists(dir.File("fresh.txt")));
    wxArrayString left;
    wxDir::GetAllFiles(dir.Path(), &left);
    EXPECT_EQ(left.size(), 2u) << "no temporary file may stay behind";
}

TEST(SafeWrite, ReadOnlyTargetIsRefusedAndUntouched)
{
    TempDir dir;
    wxString f = dir.File("ro.txt");
    WriteBytes(f, "keep me");
    chmod(f.fn_str(), 0444);
    EXPECT_TRUE(OdIsReadOnlyFile(f));
    EXPECT_FALSE(OdSafeWriteFile(f, std::string("lost")).Ok());
    EXPECT_EQ(ReadBytes(f), "keep me");
}

TEST(SafeWrite, SymbolicLinkIsWrittenThrough)
{
    TempDir dir;
    wxString real = dir.File("real.txt"), link = dir.File("link.txt");
    WriteBytes(real, "a");
    ASSERT_EQ(symlink("real.txt", link.fn_str()), 0);
    ASSERT_TRUE(OdSafeWriteFile(link, std::string("through")).Ok());
    EXPECT_EQ(ReadBytes(real), "through");
    struct stat st;
    ASSERT_EQ(lstat(link.fn_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link itself must stay a link";
}

TEST(SafeWrite, FolderGivenAsFileAndMissingFolderFail)
{
    TempDir dir;
    EXPECT_FALSE(OdSafeWriteFile(dir.Path(), std::string("x")).Ok());
    EXPECT_FALSE(OdSafeWriteFile(dir.File("no/such/folder.txt"), std::string("x")).Ok());
}

TEST(SafeWrite, ReplaceWithFinishedTemporary)
{
    TempDir dir;
    wxString f = dir.File("t.odz");
    WriteBytes(f, "old");
    wxString tmp = OdTempPathBeside(f);
    WriteBytes(tmp, "complete");
    ASSERT_TRUE(OdSafeReplaceFile(tmp, f).Ok());
    EXPECT_EQ(ReadBytes(f), "complete");
    EXPECT_FALSE(wxFileExists(tmp));
}
