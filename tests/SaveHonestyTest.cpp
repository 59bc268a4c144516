// What a user is told and what is left on disk around saving: recovery writes that keep up with
// typing that never pauses, private recovery files, failures that name their reason, saves that say
// when they wrote in place, and temporaries and scratch folders of dead sessions that go at start.
#include "FileOpsTestUtil.h"
#include "TagTestUtil.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdRecovery.h"
#include "platform/OdSafeWrite.h"
#include "editors/OdTextCtrl.h"

#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace fileopstest;
using namespace pagestest;

namespace {

// A message box that starts with message `id` and holds `part`.
class ExpectMessageHolding : public wxExpectModalBase<wxMessageDialog> {
public:
    ExpectMessageHolding(int id, const wxString& part) : id(id), part(part) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_TRUE(dlg->GetMessage().StartsWith(OdMsg(id))) << dlg->GetMessage();
        EXPECT_NE(dlg->GetMessage().Find(part), wxNOT_FOUND) << dlg->GetMessage() << "\nlacks: " << part;
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return wxString::Format("message %d with ", id) + part; }

private:
    int id;
    wxString part;
};

// A process id that no process bears: a child that has ended and been reaped.
long DeadPid()
{
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// A child that waits until it is killed by its id.
class LiveChild {
public:
    LiveChild()
    {
        pid = fork();
        if (pid == 0) {
            for (;;)
                pause();
        }
    }
    ~LiveChild()
    {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    long Pid() const { return pid; }

private:
    pid_t pid;
};

class SaveHonestyTest : public FileOpsTest {
protected:
    OdTextCtrl* Editor() const
    {
        auto* text = dynamic_cast<OdI_TextCtrl*>(page->GetCurrentEditor());
        return text ? text->GetControl() : nullptr;
    }

    void OpenForTyping(const wxString& relative)
    {
        ClickItem(tree, Item(relative));
        ASSERT_TRUE(testutil::YieldUntil([&] { return Shown() == root + "/" + relative && Editor(); }));
        Editor()->SetFocus();
        Editor()->SetInsertionPoint(0);
        ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->HasFocus(); }));
    }

    // Types one key and waits until the editor holds it.
    void TypeKey(char key)
    {
        const wxString before = Editor()->GetValue();
        wxUIActionSimulator().Char(key);
        ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->GetValue().length() > before.length(); }));
    }
};

}  // namespace

// Typing that never pauses for 2 s still reaches the recovery folder, within seconds, while it goes
// on; and what is kept there is for the user's eyes only.
TEST_F(SaveHonestyTest, TypingWithoutPauseReachesTheRecoveryFolderWhileItGoesOn)
{
    settings->auto_save = false;
    Build();
    WaitShown(frame);
    OpenForTyping("a.txt");
    OdRecovery recovery(settings->path);
    const wxString note = root + "/a.txt";
    ASSERT_FALSE(recovery.Has(note));

    wxStopWatch typing;
    long keptAtMs = -1;
    while (typing.Time() < 10000) {
        TypeKey('k');
        if (keptAtMs < 0 && recovery.Has(note))
            keptAtMs = typing.Time();
    }
    ASSERT_GE(keptAtMs, 0) << "10 s of typing, nothing in the recovery folder";
    // Under load keys come slower, never faster: the first write is due 2 s after the first key.
    EXPECT_LT(keptAtMs, 8000);

    struct stat st;
    ASSERT_EQ(stat(recovery.FileFor(note).fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    page->GetCurrentEditor()->MarkSaved();
}

// A save that fails names what stood in the way, in the system's words: here a file size limit,
// as a full disk would (the write fails part-way).
TEST_F(SaveHonestyTest, AFailedSaveNamesItsReason)
{
    Build();
    WaitShown(frame);
    OpenForTyping("a.txt");
    for (char key : {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'})
        TypeKey(key);
    const std::string before = testutil::ReadBytes(root + "/a.txt");

    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit tiny = old;
    tiny.rlim_cur = 4;
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    wxTEST_DIALOG(frame->GetNotebook()->SaveCurrent(true), ExpectMessageHolding(110, OdSystemErrorText(EFBIG)));
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(testutil::ReadBytes(root + "/a.txt") == before) << "the old note stays whole";
    page->GetCurrentEditor()->MarkSaved();
}

// A name too long for a temporary beside it leaves only the write in place; the status line says so.
TEST_F(SaveHonestyTest, ASaveWrittenInPlaceSaysSo)
{
    const wxString longName = wxString(240, 'n') + ".txt";
    testutil::WriteBytes(root + "/" + longName, "old\n");
    Build();
    WaitShown(frame);
    OpenForTyping(longName);
    TypeKey('z');
    EXPECT_EQ(frame->GetNotebook()->SaveCurrent(true), OdSaveOutcome::Saved);
    EXPECT_EQ(testutil::ReadBytes(root + "/" + longName), "zold\n");
    const wxString expected = wxString::Format(OdMsg(289), root + "/" + longName);
    EXPECT_TRUE(testutil::YieldUntil([&] { return frame->GetStatusBar()->GetStatusText(0) == expected; }))
        << frame->GetStatusBar()->GetStatusText(0);
}

// Temporaries of saves killed half-way, and scratch folders of killed sessions, go at the next start:
// those of a process that still runs stay, and so do those of another user.
TEST_F(SaveHonestyTest, LitterOfDeadSessionsGoesAtStart)
{
    tagtest::ScratchBase scratch;
    LiveChild live;
    const long dead = DeadPid();
    ASSERT_NE(kill(static_cast<pid_t>(dead), 0), 0);
    auto temp = [](const wxString& target, long pid, int n) {
        return target + wxString::Format(".ondrel-%ld-%d.tmp", pid, n);
    };
    const wxString settingsFile = dir.File("Od.ini");
    struct Litter {
        wxString path;
        bool stays;
        bool folder;
    };
    const wxString odz = scratch.File("Files/ODZ");
    ASSERT_TRUE(wxFileName::Mkdir(odz, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const std::vector<Litter> litter = {
        {temp(settingsFile, dead, 0), false, false},
        {temp(settingsFile, live.Pid(), 1), true, false},
        {temp(settingsFile, getpid(), 2), true, false},
        {temp(root + "/a.txt", dead, 5), false, false},
        {temp(root + "/sub/c.txt", dead, 6), false, false},
        {temp(root + "/b.txt", live.Pid(), 7), true, false},
        {root + "/b.txt.ondrel-x-7.tmp", true, false},   // not a name the save makes
        {wxString::Format("%s/0_%ld", odz, dead), false, true},
        {wxString::Format("%s/1_%ld", odz, live.Pid()), true, true},
    };
    for (const Litter& l : litter) {
        if (l.folder) {
            ASSERT_TRUE(wxFileName::Mkdir(l.path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
            testutil::WriteBytes(l.path + "/1d.txt", "x\r\n");
        } else {
            testutil::WriteBytes(l.path, "half a save");
        }
    }
    // Another user's, where this user may make them (root).
    std::vector<wxString> others;
    if (geteuid() == 0) {
        others = {temp(root + "/a.txt", dead, 9), wxString::Format("%s/2_%ld", odz, dead)};
        testutil::WriteBytes(others[0], "theirs");
        ASSERT_TRUE(wxFileName::Mkdir(others[1], wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        for (const wxString& p : others)
            ASSERT_EQ(lchown(p.fn_str(), 4242, 4242), 0);
    }

    Build();
    WaitShown(frame);
    ASSERT_TRUE(testutil::YieldUntil([&] { return Item("sub/c.txt").IsOk(); }));
    for (const Litter& l : litter) {
        const bool there = l.folder ? wxDirExists(l.path) : wxFileExists(l.path);
        EXPECT_EQ(there, l.stays) << l.path;
    }
    for (const wxString& p : others)
        EXPECT_TRUE(wxFileExists(p) || wxDirExists(p)) << "another user's " << p;
}
