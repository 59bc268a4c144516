/*
 * Checks what OdSafeWriteFile leaves on disk: the content, mode, owner and group of the target,
 * links, and stray files. The tests build their files in a TempDir, save over them and read the
 * result back with stat. Two of them also share umaskCalls, a counter raised by the umask()
 * defined here: they read it just before a save and compare it after, so the helpers that call
 * umask themselves must stay outside that span. The ownership tests need root, and one of them
 * hands its saves to a child process that runs UnprivilegedSafeWrite and then inspects the files
 * the child left.
 */
#include "ChildProcess.h"
#include "TestHarness.h"
#include "platform/OdSafeWrite.h"

#include <atomic>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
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

    // Empty content must still create the file, so the folder then holds exactly note.txt and
    // fresh.txt; a leftover temporary would be a third entry.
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
    // The refusal is expected for root too, whom the kernel would let write to a 0444 file.
    EXPECT_FALSE(OdSafeWriteFile(f, std::string("lost")).Ok());
    EXPECT_EQ(ReadBytes(f), "keep me");
}

TEST(SafeWrite, SymbolicLinkIsWrittenThrough)
{
    TempDir dir;
    wxString real = dir.File("real.txt"), link = dir.File("link.txt");
    WriteBytes(real, "a");
    // The link's text is relative, so it resolves against the folder of the link and not the
    // working directory.
    ASSERT_EQ(symlink("real.txt", link.fn_str()), 0);
    ASSERT_TRUE(OdSafeWriteFile(link, std::string("through")).Ok());
    EXPECT_EQ(ReadBytes(real), "through");
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report a regular file even if the
    // link had survived.
    ASSERT_EQ(lstat(link.fn_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link itself must stay a link";
}

TEST(SafeWrite, FolderGivenAsFileAndMissingFolderFail)
{
    TempDir dir;
    EXPECT_FALSE(OdSafeWriteFile(dir.Path(), std::string("x")).Ok());
    EXPECT_FALSE(OdSafeWriteFile(dir.File("no/such/folder.txt"), std::string("x")).Ok());
}

// Every call of umask() in this test binary lands here, so a test can tell that a save never calls
// it: the umask is process-wide, and flipping it races with every other thread that creates a file.
namespace {
std::atomic<long> umaskCalls{0};
}  // namespace

extern "C" mode_t umask(mode_t mask) noexcept
{
    ++umaskCalls;
    // Goes straight to the kernel, since calling umask() here would recurse into this definition.
    return static_cast<mode_t>(syscall(SYS_umask, mask));
}

namespace {

// Sets the umask for the life of the object.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous(umask(mask)) {}
    ~ScopedUmask() { umask(previous); }

private:
    mode_t previous;
};

// The umask can only be read by setting it, so this counts as two calls and leaves the process at
// 0 in between. Call it only while no other thread creates files.
mode_t CurrentUmask()
{
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// A failed stat is reported but does not stop the caller, which then sees a zeroed struct.
struct stat StatOf(const wxString& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.fn_str(), &st), 0) << path;
    return st;
}

}  // namespace

TEST(SafeWrite, KeepsTheModeExactlyUnderAnyUmaskWithoutTouchingIt)
{
    TempDir dir;
    for (mode_t mask : {mode_t(077), mode_t(022), mode_t(000), mode_t(0277)}) {
        ScopedUmask scoped(mask);
        for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0604), mode_t(0666), mode_t(0700), mode_t(02750)}) {
            const wxString f = dir.File(wxString::Format("m%o-%o.txt", mask, mode));
            WriteBytes(f, "old");
            // chmod ignores the umask, so the file starts with exactly this mode. Creation alone
            // would not do: 0666 under 077 gives 0600.
            ASSERT_EQ(chmod(f.fn_str(), mode), 0);
            const long before = umaskCalls;
            ASSERT_TRUE(OdSafeWriteFile(f, std::string("new")).Ok()) << f;
            EXPECT_EQ(umaskCalls, before) << "a save never calls umask";
            EXPECT_EQ(ReadBytes(f), "new");
            EXPECT_EQ(StatOf(f).st_mode & 07777, mode) << wxString::Format("umask %03o", mask);
            EXPECT_EQ(CurrentUmask(), mask);
        }
        // A new file gets what any new file gets.
        const wxString fresh = dir.File(wxString::Format("new-%o.txt", mask));
        const long before = umaskCalls;
        ASSERT_TRUE(OdSafeWriteFile(fresh, std::string("x")).Ok());
        EXPECT_EQ(umaskCalls, before);
        // The expected modes are 0600 for 077, 0644 for 022, 0666 for 000 and 0400 for 0277.
        EXPECT_EQ(StatOf(fresh).st_mode & 07777, 0666 & ~mask) << wxString::Format("umask %03o", mask);
        EXPECT_EQ(CurrentUmask(), mask);
    }
}

TEST(SafeWrite, FilesOtherThreadsCreateWhileSavingGetTheUmask)
{
    TempDir dir, other;
    ScopedUmask scoped(027);
    const wxString target = dir.File("note.txt");
    WriteBytes(target, "0");
    ASSERT_EQ(chmod(target.fn_str(), 0600), 0);

    std::atomic<bool> stop{false};
    std::atomic<long> created{0}, wrong{0};
    std::thread creator([&] {
        const std::string folder = other.Path().utf8_string();
        while (!stop) {
            const std::string path = folder + "/f" + std::to_string(created % 50);
            // Only 50 names are reused in turn, and O_EXCL fails on an existing one, so the old
            // file goes first.
            unlink(path.c_str());
            int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0)
                continue;
            struct stat st {};
            // 0666 under umask 027 gives 0640; a file created while the umask was briefly 0 would
            // show 0666.
            if (fstat(fd, &st) != 0 || (st.st_mode & 0777) != 0640)
                ++wrong;
            close(fd);
            ++created;
        }
    });
    // The saves start once the creator runs, so the two overlap.
    EXPECT_TRUE(testutil::YieldUntil([&] { return created > 0; }));
    const long before = umaskCalls;
    // Failures are collected here instead of asserted: an ASSERT would return with the thread
    // still joinable, and destroying it then ends the whole process.
    bool saved = true;
    for (int i = 0; i < 100 && saved; ++i) {
        // The first five rounds create fresh0 to fresh4 and the later ones replace them, so both
        // kinds of save overlap the creator.
        saved = OdSafeWriteFile(target, std::to_string(i)).Ok()
                && OdSafeWriteFile(dir.File(wxString::Format("fresh%d", i % 5)), std::string("x")).Ok();
    }
    stop = true;
    creator.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(wrong, 0) << "a file made by another thread missed the umask";
    EXPECT_EQ(umaskCalls, before);
    EXPECT_EQ(StatOf(target).st_mode & 07777, 0600u);
    EXPECT_EQ(CurrentUmask(), mode_t(027));
}

TEST(SafeWrite, KeepsOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    TempDir dir;
    const wxString f = dir.File("theirs.txt");
    WriteBytes(f, "old");
    ASSERT_EQ(chown(f.fn_str(), 12345, 23456), 0);
    // A change of owner clears the set-ID bits, so they show whether the mode was set after it.
    ASSERT_EQ(chmod(f.fn_str(), 06750), 0);
    ASSERT_TRUE(OdSafeWriteFile(f, std::string("new")).Ok());
    EXPECT_EQ(ReadBytes(f), "new");
    const struct stat st = StatOf(f);
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 23456u);
    EXPECT_EQ(st.st_mode & 07777, 06750u);
}

// Saving as a user who may not give files away: the save succeeds, the group is kept when the user
// belongs to it, the owner becomes the user. Runs in a child process that drops root.
TEST(SafeWrite, WithoutPrivilegesKeepsWhatTheUserMay)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making the files of another user needs root";
    TempDir dir;
    // The child runs as user 65534 and needs write permission on the folder to add or replace
    // entries in it.
    ASSERT_EQ(chmod(dir.Path().fn_str(), 0777), 0);
    const wxString plain = dir.File("root-owned.txt"), shared = dir.File("group-shared.txt");
    WriteBytes(plain, "old");
    ASSERT_EQ(chmod(plain.fn_str(), 0666), 0);
    WriteBytes(shared, "old");
    ASSERT_EQ(chown(shared.fn_str(), 0, 23456), 0);
    ASSERT_EQ(chmod(shared.fn_str(), 0664), 0);

    testutil::ChildResult child = testutil::RunChildTests("unprivileged", "UnprivilegedSafeWrite.*",
                                                          {{"ONDREL_SAFEWRITE_DIR", dir.Path()}});
    ASSERT_EQ(child.exitCode, 0) << child.output;
    // A skipped test also exits with 0, so the count proves that the child really saved.
    ASSERT_EQ(testutil::PassedCount(child), 1) << child.output;

    EXPECT_EQ(ReadBytes(plain), "saved by nobody");
    struct stat st = StatOf(plain);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u) << "not a member of root's group";
    EXPECT_EQ(st.st_mode & 07777, 0666u);

    EXPECT_EQ(ReadBytes(shared), "saved by nobody");
    st = StatOf(shared);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 23456u) << "a member of the file's group keeps it";
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

// Does its work only in the child started by the test above, which passes the folder through the
// environment.
TEST(UnprivilegedSafeWrite, SavesFilesOfOthers)
{
    ONDREL_CHILD_SKIP_UNLESS("unprivileged");
    wxString dir;
    ASSERT_TRUE(wxGetEnv("ONDREL_SAFEWRITE_DIR", &dir));
    const gid_t groups[] = {23456};
    // The order matters: setgroups and setgid need root, which setuid gives up for good. Group
    // 23456 stays as a supplementary group, which lets the user write group-shared.txt and give a
    // file of their own to that group.
    ASSERT_EQ(setgroups(1, groups), 0);
    ASSERT_EQ(setgid(65534), 0);
    ASSERT_EQ(setuid(65534), 0);
    EXPECT_TRUE(OdSafeWriteFile(dir + "/root-owned.txt", std::string("saved by nobody")).Ok());
    EXPECT_TRUE(OdSafeWriteFile(dir + "/group-shared.txt", std::string("saved by nobody")).Ok());
}
