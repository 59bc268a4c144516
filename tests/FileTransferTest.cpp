/*
 * Exercises copying and moving files and folders on a real disk. The helpers read modes and times
 * directly from the system, so results are checked independently of the functions under test. Two
 * rules run through the tests: an existing target is left alone unless a file move asks to replace
 * it, and a refused or failed operation leaves the source as it was. Moves are tried both within
 * one file system, where a rename is enough, and between two, where the data has to be copied.
 */
#include "TestHarness.h"
#include <wx/filename.h>
#include "platform/OdFileTransfer.h"

#include <climits>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

// Uses lstat so that a link reports its own type instead of its target's. A failed call gives 0,
// which matches none of the modes expected below.
mode_t ModeOf(const wxString& path)
{
    struct stat st;
    return lstat(path.fn_str(), &st) == 0 ? st.st_mode : 0;
}

time_t MTimeOf(const wxString& path)
{
    struct stat st;
    return stat(path.fn_str(), &st) == 0 ? st.st_mtime : 0;
}

void SetMTime(const wxString& path, time_t when)
{
    // The first entry is the access time, the second the modification time. Zero microseconds keep
    // the comparison in whole seconds exact.
    const struct timeval times[2] = {{when, 0}, {when, 0}};
    utimes(path.fn_str(), times);
}

size_t CountEntries(const wxString& folder)
{
    wxArrayString all;
    // The result counts files at all depths, hidden ones included. Folders are searched but not
    // counted themselves.
    return wxDir::GetAllFiles(folder, &all, wxEmptyString, wxDIR_DEFAULT | wxDIR_DIRS);
}

// A folder on another file system than the temporary folder, for moves that must copy.
struct OtherFileSystemDir {
    // Stays empty when no folder could be made; the destructor and Differs both check for that.
    wxString path;
    OtherFileSystemDir()
    {
        // mkdtemp writes the generated name over the six X's, so it needs a writable array, not a
        // string literal.
        char tmpl[] = "/dev/shm/ondrel-test-XXXXXX";
        if (mkdtemp(tmpl))
            path = tmpl;
    }
    ~OtherFileSystemDir()
    {
        if (!path.empty())
            wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
    }
    bool Differs(const wxString& other) const
    {
        struct stat a, b;
        // Compares device numbers, since /dev/shm may be missing or may share a file system with
        // the temporary folder. Any failure gives false, and the test is then skipped.
        return !path.empty() && stat(path.fn_str(), &a) == 0 && stat(other.fn_str(), &b) == 0 && a.st_dev != b.st_dev;
    }
};

}  // namespace

TEST(FileTransfer, CopyFileKeepsContentModeAndTimeAndNeverReplaces)
{
    TempDir dir;
    const wxString source = dir.File("a.txt"), target = dir.File("b.txt");
    WriteBytes(source, "note");
    // A read-only source makes the copy write its content into a file that must end up read-only
    // itself.
    chmod(source.fn_str(), 0444);
    // A time far in the past tells a kept time from the moment of copying.
    SetMTime(source, 1000000000);
    ASSERT_TRUE(OdCopyFile(source, target).Ok());
    EXPECT_EQ(ReadBytes(target), "note");
    EXPECT_EQ(ModeOf(target) & 0777, 0444u);
    EXPECT_EQ(MTimeOf(target), 1000000000);

    WriteBytes(dir.File("keep.txt"), "mine");
    EXPECT_FALSE(OdCopyFile(source, dir.File("keep.txt")).Ok());
    EXPECT_EQ(ReadBytes(dir.File("keep.txt")), "mine");
    // A dangling link at the target is something too: the copy must not write through it.
    ASSERT_EQ(symlink("elsewhere.txt", dir.File("link.txt").fn_str()), 0);
    EXPECT_FALSE(OdCopyFile(source, dir.File("link.txt")).Ok());
    // The relative link resolves in its own folder, so writing through it would create the file
    // here.
    EXPECT_FALSE(wxFileExists(dir.File("elsewhere.txt")));

    EXPECT_FALSE(OdCopyFile(dir.File("missing.txt"), dir.File("c.txt")).Ok());
    EXPECT_FALSE(OdCopyFile(dir.Path(), dir.File("d.txt")).Ok()) << "a folder is not a file";
    // A failed copy must not leave an empty target behind either.
    EXPECT_FALSE(OdPathExists(dir.File("c.txt")));
    EXPECT_FALSE(OdPathExists(dir.File("d.txt")));
}

TEST(FileTransfer, CopyFolderTreeCopiesEverythingOrNothing)
{
    TempDir dir;
    const wxString src = dir.File("src");
    ASSERT_TRUE(wxFileName::Mkdir(src + "/sub/deeper", 0777, wxPATH_MKDIR_FULL));
    WriteBytes(src + "/a.txt", "A");
    WriteBytes(src + "/sub/b.txt", "B");
    WriteBytes(src + "/sub/deeper/c.txt", "C");
    ASSERT_EQ(symlink("a.txt", (src + "/link").fn_str()), 0);
    // The copy of "sub" must be filled before it gets this mode: set first, 0555 would keep an
    // ordinary user from creating b.txt and deeper in it.
    chmod((src + "/sub").fn_str(), 0555);

    ASSERT_TRUE(OdCopyFolderTree(src, dir.File("copy")).Ok());
    EXPECT_EQ(ReadBytes(dir.File("copy/a.txt")), "A");
    EXPECT_EQ(ReadBytes(dir.File("copy/sub/b.txt")), "B");
    EXPECT_EQ(ReadBytes(dir.File("copy/sub/deeper/c.txt")), "C");
    EXPECT_TRUE(S_ISLNK(ModeOf(dir.File("copy/link")))) << "links are copied as links";
    EXPECT_EQ(ModeOf(dir.File("copy/sub")) & 0777, 0555u) << "a read-only folder stays read-only";

    // An existing target is never merged into.
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("taken"), 0777));
    WriteBytes(dir.File("taken/a.txt"), "other");
    EXPECT_FALSE(OdCopyFolderTree(src, dir.File("taken")).Ok());
    EXPECT_EQ(ReadBytes(dir.File("taken/a.txt")), "other");
    // One file means that nothing from src was added before the refusal.
    EXPECT_EQ(CountEntries(dir.File("taken")), 1u);

    // Into itself or below itself would never end.
    EXPECT_FALSE(OdCopyFolderTree(src, src + "/sub/deeper/again").Ok());
    EXPECT_FALSE(OdCopyFolderTree(src, src + "/inner").Ok());
    // The refusal has to come before the target folder is created inside the source.
    EXPECT_FALSE(OdPathExists(src + "/inner"));
    // "copy/.." is the temporary folder itself, so copy/x lies below it. Comparing the two paths
    // as text would not show that.
    EXPECT_FALSE(OdCopyFolderTree(dir.File("copy/.."), dir.File("copy/x")).Ok()) << "seen through '..' as well";
}

TEST(FileTransfer, FailedFolderCopyLeavesNothingBehind)
{
    // A failure deep inside the copy, which even root meets: the source's deepest path fits the
    // system's path limit, the same path under the longer target name does not.
    TempDir dir;
    const wxString src = dir.File("s");
    wxString deep = src;
    ASSERT_TRUE(wxFileName::Mkdir(src, 0777));
    WriteBytes(src + "/first.txt", "1");
    const wxString level(wxUniChar('d'), 200);
    // The 20 spare characters leave room for "/last.txt". If src is 20 characters long, 20 levels
    // of 201 bring deep to 4040 and last.txt to 4049, within the 4096 of PATH_MAX on Linux. The
    // target's name is 199 characters longer than "s", which makes the same folder 4239.
    while (deep.length() + level.length() + 20 < PATH_MAX) {
        deep += "/" + level;
        ASSERT_EQ(mkdir(deep.fn_str(), 0777), 0);
    }
    WriteBytes(deep + "/last.txt", "2");
    const wxString target = dir.File(wxString(wxUniChar('t'), 200));
    EXPECT_FALSE(OdCopyFolderTree(src, target).Ok());
    // What was copied before the failure must be removed again, together with the target folder.
    EXPECT_FALSE(OdPathExists(target));
    EXPECT_EQ(ReadBytes(deep + "/last.txt"), "2") << "the source is untouched";
}

TEST(FileTransfer, MoveWithoutReplaceRefusesAnyExistingTarget)
{
    TempDir dir;
    WriteBytes(dir.File("a.txt"), "A");
    WriteBytes(dir.File("b.txt"), "B");
    EXPECT_FALSE(OdMovePath(dir.File("a.txt"), dir.File("b.txt"), false).Ok());
    EXPECT_EQ(ReadBytes(dir.File("a.txt")), "A");
    EXPECT_EQ(ReadBytes(dir.File("b.txt")), "B");

    // rename(2) would silently replace an empty folder with a folder.
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("d1"), 0777));
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("d2"), 0777));
    WriteBytes(dir.File("d1/x.txt"), "X");
    EXPECT_FALSE(OdMovePath(dir.File("d1"), dir.File("d2"), false).Ok());
    EXPECT_EQ(ReadBytes(dir.File("d1/x.txt")), "X");
    // Had the rename gone through, d1 would have taken the place of d2.
    EXPECT_TRUE(wxDirExists(dir.File("d2")));

    ASSERT_TRUE(OdMovePath(dir.File("d1"), dir.File("d3"), false).Ok());
    EXPECT_EQ(ReadBytes(dir.File("d3/x.txt")), "X");
    EXPECT_FALSE(OdPathExists(dir.File("d1")));
    ASSERT_TRUE(OdMovePath(dir.File("a.txt"), dir.File("d3/a.txt"), false).Ok());
    EXPECT_EQ(ReadBytes(dir.File("d3/a.txt")), "A");

    EXPECT_FALSE(OdMovePath(dir.File("d3"), dir.File("d3/inner"), false).Ok()) << "a folder into itself";
    EXPECT_FALSE(OdMovePath(dir.File("none.txt"), dir.File("n.txt"), false).Ok());
}

TEST(FileTransfer, MoveWithReplaceReplaces)
{
    TempDir dir;
    WriteBytes(dir.File("a.txt"), "A");
    WriteBytes(dir.File("b.txt"), "B");
    ASSERT_TRUE(OdMovePath(dir.File("a.txt"), dir.File("b.txt"), true).Ok());
    EXPECT_EQ(ReadBytes(dir.File("b.txt")), "A");
    EXPECT_FALSE(OdPathExists(dir.File("a.txt")));
}

TEST(FileTransfer, MoveAcrossFileSystemsCopiesThenRemoves)
{
    TempDir dir;
    OtherFileSystemDir other;
    // On a single file system a plain rename would do, and the copying path would go untested.
    if (!other.Differs(dir.Path()))
        GTEST_SKIP() << "no second file system (/dev/shm) to move across";

    WriteBytes(dir.File("a.txt"), "A");
    // An unusual mode shows that it was carried over; a new file often gets 0644.
    chmod(dir.File("a.txt").fn_str(), 0640);
    // rename(2) cannot cross file systems, so the move has to copy the file and then remove the
    // source.
    ASSERT_TRUE(OdMovePath(dir.File("a.txt"), other.path + "/a.txt", false).Ok());
    EXPECT_EQ(ReadBytes(other.path + "/a.txt"), "A");
    EXPECT_EQ(ModeOf(other.path + "/a.txt") & 0777, 0640u);
    EXPECT_FALSE(OdPathExists(dir.File("a.txt")));

    // Not over an existing file, unless asked to replace.
    WriteBytes(dir.File("b.txt"), "new");
    EXPECT_FALSE(OdMovePath(dir.File("b.txt"), other.path + "/a.txt", false).Ok());
    EXPECT_EQ(ReadBytes(other.path + "/a.txt"), "A");
    EXPECT_EQ(ReadBytes(dir.File("b.txt")), "new");
    ASSERT_TRUE(OdMovePath(dir.File("b.txt"), other.path + "/a.txt", true).Ok());
    EXPECT_EQ(ReadBytes(other.path + "/a.txt"), "new");
    EXPECT_FALSE(OdPathExists(dir.File("b.txt")));
    // A leftover from the replacing move would make this count 2.
    EXPECT_EQ(CountEntries(other.path), 1u) << "no temporary file stays behind";

    // A folder moves whole, and is never merged into an existing one.
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("f/g"), 0777, wxPATH_MKDIR_FULL));
    WriteBytes(dir.File("f/g/c.txt"), "C");
    ASSERT_TRUE(OdMovePath(dir.File("f"), other.path + "/f", false).Ok());
    EXPECT_EQ(ReadBytes(other.path + "/f/g/c.txt"), "C");
    EXPECT_FALSE(OdPathExists(dir.File("f")));
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("f"), 0777));
    WriteBytes(dir.File("f/d.txt"), "D");
    // Replacing applies to files: an existing folder is refused even with true, and d.txt must
    // stay in the source.
    EXPECT_FALSE(OdMovePath(dir.File("f"), other.path + "/f", true).Ok());
    EXPECT_EQ(ReadBytes(dir.File("f/d.txt")), "D");
    EXPECT_FALSE(OdPathExists(other.path + "/f/d.txt"));
}

TEST(FileTransfer, ExistenceAndIdentity)
{
    TempDir dir;
    WriteBytes(dir.File("a.txt"), "A");
    ASSERT_EQ(symlink("gone", dir.File("dangling").fn_str()), 0);
    EXPECT_TRUE(OdPathExists(dir.File("a.txt")));
    // The link itself counts as existing although its target does not, which is why the copy test
    // above can expect a refusal.
    EXPECT_TRUE(OdPathExists(dir.File("dangling")));
    EXPECT_FALSE(OdPathExists(dir.File("b.txt")));
    EXPECT_TRUE(OdIsFolder(dir.Path()));
    EXPECT_FALSE(OdIsFolder(dir.File("a.txt")));
    // The paths differ as text but lead to the same file, so identity cannot rest on comparing
    // strings.
    EXPECT_TRUE(OdSameItem(dir.File("a.txt"), dir.Path() + "/./a.txt"));
    EXPECT_FALSE(OdSameItem(dir.File("a.txt"), dir.File("dangling")));
    EXPECT_FALSE(OdSameItem(dir.File("b.txt"), dir.File("b.txt"))) << "nothing is not the same as nothing";
}
