#include "ChildProcess.h"
#include "TestHarness.h"
#include <wx/filename.h>
#include "platform/OdTrash.h"

#include <set>
#include <sys/stat.h>

using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

// Records what it was given and refuses the paths it was told to.
class RecordingTrash : public OdTrash {
public:
    // Compared as exact strings, so a path must be written just as the caller passes it.
    std::set<wxString> refuse;
    // Holds accepted paths only, in the order they came; a refused one leaves no entry.
    wxArrayString taken;
    OdRet MoveToTrash(const wxString& path, wxString& reason) override
    {
        if (refuse.count(path)) {
            reason = "refused";
            return OdRet::Failure();
        }
        taken.Add(path);
        return OdRet::Success();
    }
};

// A trash folder keeps each item under files and a record of the same name, plus .trashinfo, under
// info.
wxString TrashInfoOf(const wxString& dataHome, const wxString& trashedName)
{
    return testutil::ReadBytes(dataHome + "/Trash/info/" + trashedName + ".trashinfo");
}

}  // namespace

TEST(Trash, DeleteToRecycleBinStopsAtTheFirstRefusal)
{
    RecordingTrash trash;
    OdTrash* previous = OdTrash::Substitute(&trash);
    trash.refuse = {"/b"};
    wxString failed, reason;
    wxArrayString paths;
    for (const char* path : {"/a", "/b", "/c"})
        paths.Add(path);
    EXPECT_FALSE(DeleteToRecycleBin(paths, &failed, &reason).Ok());
    EXPECT_EQ(failed, "/b");
    EXPECT_EQ(reason, "refused");
    // One entry shows that "/c" was never tried: the recorder would have accepted it.
    ASSERT_EQ(trash.taken.size(), 1u);
    EXPECT_EQ(trash.taken[0], "/a");
    EXPECT_TRUE(DeleteToRecycleBin(wxArrayString()).Ok());
    // Putting the previous trash back returns the recorder, which proves it was still installed.
    // It is a local object, so the pointer to it must not outlive this test.
    EXPECT_EQ(OdTrash::Substitute(previous), &trash);
}

// The desktop's trash, redirected by XDG_DATA_HOME into a test folder; GLib reads that variable
// once, so these run in a child process (DesktopTrashInChild below starts it).
TEST(DesktopTrashUnderTestTrash, FilesAndFoldersGoToTheTrashWithTheirRecords)
{
    ONDREL_CHILD_SKIP_UNLESS("trash");
    wxString dataHome;
    ASSERT_TRUE(wxGetEnv("XDG_DATA_HOME", &dataHome));
    TempDir dir;
    WriteBytes(dir.File("note.txt"), "first");
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("folder/sub"), 0777, wxPATH_MKDIR_FULL));
    WriteBytes(dir.File("folder/sub/inner.txt"), "inner");

    OdDesktopTrash trash;
    wxString reason;
    ASSERT_TRUE(trash.MoveToTrash(dir.File("note.txt"), reason).Ok()) << reason;
    EXPECT_FALSE(wxFileExists(dir.File("note.txt")));
    EXPECT_EQ(ReadBytes(dataHome + "/Trash/files/note.txt"), "first");
    // The record names the place the item came from, which restoring it depends on. Such records
    // percent-encode special characters, so this plain comparison relies on a path without any.
    EXPECT_NE(TrashInfoOf(dataHome, "note.txt").find("Path=" + dir.File("note.txt").utf8_string()), std::string::npos)
        << TrashInfoOf(dataHome, "note.txt");

    // A second item of the same name gets a name of its own in the trash.
    WriteBytes(dir.File("note.txt"), "second");
    ASSERT_TRUE(trash.MoveToTrash(dir.File("note.txt"), reason).Ok()) << reason;
    wxArrayString trashed;
    // The name given to the second item is left open, so the records are counted instead.
    wxDir::GetAllFiles(dataHome + "/Trash/info", &trashed);
    EXPECT_EQ(trashed.size(), 2u);
    EXPECT_EQ(ReadBytes(dataHome + "/Trash/files/note.txt"), "first");

    ASSERT_TRUE(trash.MoveToTrash(dir.File("folder"), reason).Ok()) << reason;
    EXPECT_FALSE(wxDirExists(dir.File("folder")));
    EXPECT_EQ(ReadBytes(dataHome + "/Trash/files/folder/sub/inner.txt"), "inner") << "a folder goes whole";
    EXPECT_NE(TrashInfoOf(dataHome, "folder").find("Path=" + dir.File("folder").utf8_string()), std::string::npos);

    EXPECT_FALSE(trash.MoveToTrash(dir.File("missing.txt"), reason).Ok());
    EXPECT_FALSE(reason.empty());
}

TEST(DesktopTrashUnderTestTrash, AFileSystemWithoutTrashKeepsTheItem)
{
    ONDREL_CHILD_SKIP_UNLESS("trash");
    struct stat shm, tmp;
    // The case needs a file system on another device than the temporary folder. A skip here also
    // makes the parent test fail, since that one looks for skipped tests in the child's output.
    if (stat("/dev/shm", &shm) != 0 || stat(wxFileName::GetTempDir().fn_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "no tmpfs apart from the temporary folder";
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/dev/shm/ondrel-test-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const wxString file = wxString(tmpl) + "/kept.txt";
    WriteBytes(file, "stay");
    wxString reason;
    EXPECT_FALSE(OdDesktopTrash().MoveToTrash(file, reason).Ok());
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(ReadBytes(file), "stay") << "nothing is deleted when the trash cannot take it";
    wxFileName::Rmdir(tmpl, wxPATH_RMDIR_RECURSIVE);
}

TEST(DesktopTrash, WorksWithARedirectedTrashInAChildProcess)
{
    TempDir home;
    const wxString dataHome = home.File("data");
    ASSERT_TRUE(wxFileName::Mkdir(dataHome, 0700));
    testutil::ChildResult child =
        testutil::RunChildTests("trash", "*UnderTestTrash.*", {{"XDG_DATA_HOME", dataHome}});
    EXPECT_EQ(child.exitCode, 0) << child.output;
    // The exit code alone could also be 0 if the filter matched no tests or if they were skipped,
    // hence the count and the look for skips.
    EXPECT_GE(testutil::PassedCount(child), 3) << child.output;
    EXPECT_EQ(child.output.Find("[  SKIPPED ]"), wxNOT_FOUND) << child.output;
    EXPECT_TRUE(wxDirExists(dataHome + "/Trash/info")) << "the child used the redirected trash";
}
