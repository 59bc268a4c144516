#include "TestHarness.h"
#include "frame/OdStatusThreads.h"
#include "platform/OdSignals.h"

#include <wx/process.h>

#include <fstream>
#include <signal.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

// The blocked-signal mask of every thread of this process but the user-interface thread, read
// from /proc: GLib's, dconf's and our own threads alike.
std::vector<std::pair<std::string, unsigned long long>> OtherThreadsBlockedMasks()
{
    std::vector<std::pair<std::string, unsigned long long>> masks;
    wxDir tasks("/proc/self/task");
    wxString tid;
    for (bool more = tasks.GetFirst(&tid); more; more = tasks.GetNext(&tid)) {
        if (tid == wxString::Format("%d", getpid()))
            continue;
        std::ifstream status(("/proc/self/task/" + tid + "/status").utf8_string());
        std::string line, name;
        unsigned long long blocked = 0;
        while (std::getline(status, line)) {
            if (line.rfind("Name:", 0) == 0)
                name = line.substr(6);
            if (line.rfind("SigBlk:", 0) == 0)
                blocked = std::stoull(line.substr(8), nullptr, 16);
        }
        masks.emplace_back(name, blocked);
    }
    return masks;
}

bool MaskHas(unsigned long long mask, int signal) { return (mask >> (signal - 1)) & 1; }

}  // namespace

TEST(ProcessSignals, OnlyTheUserInterfaceThreadTakesThem)
{
    // Threads of every origin: a status message, the clock, a plain C++ thread.
    auto sink = std::make_shared<OdStatusSink>([](std::function<void()>) {}, [](int, const wxString&) {});
    OdStartStatusMessage(sink, "x", 300);
    OdThreadTime clock(sink, 50);
    clock.Start();
    bool blockedInPlainThread = false;
    std::thread([&] { blockedInPlainThread = OdIsProcessSignalBlockedHere(SIGCHLD); }).join();
    EXPECT_TRUE(blockedInPlainThread);

    auto masks = OtherThreadsBlockedMasks();
    EXPECT_GE(masks.size(), 2u);
    for (const auto& [name, mask] : masks)
        for (int s : {SIGCHLD, SIGTERM, SIGHUP, SIGINT})
            EXPECT_TRUE(MaskHas(mask, s)) << "thread " << name << " takes signal " << s;
    EXPECT_FALSE(OdIsProcessSignalBlockedHere(SIGCHLD));
    clock.Stop();
}

TEST(ProcessSignals, ChildrenEndingTogetherAreAllNoticed)
{
    // Many children ending at the same moment, while other threads live: each end is reported once,
    // and no wx assertion (which fails the test) fires on the wake-up pipe.
    auto sink = std::make_shared<OdStatusSink>([](std::function<void()>) {}, [](int, const wxString&) {});
    OdStartStatusMessage(sink, "x", 2000);
    struct Child : wxProcess {
        int* ended;
        explicit Child(int* ended) : ended(ended) {}
        void OnTerminate(int, int) override { ++*ended; }
    };
    int ended = 0;
    std::vector<std::unique_ptr<Child>> children;
    for (int i = 0; i < 24; ++i) {
        children.push_back(std::make_unique<Child>(&ended));
        const char* argv[] = {"sh", "-c", "exit 0", nullptr};
        ASSERT_GT(wxExecute(argv, wxEXEC_ASYNC, children.back().get()), 0);
    }
    EXPECT_TRUE(testutil::YieldUntil([&] { return ended == 24; }, 10000)) << ended << " of 24 ended";
}

TEST(ProcessSignals, EndRequestRunsInTheEventLoop)
{
    int received = 0;
    std::thread::id handlerThread;
    OdOnEndRequest([&](int signal) {
        received = signal;
        handlerThread = std::this_thread::get_id();
    });
    for (int s : {SIGTERM, SIGHUP, SIGINT}) {
        received = 0;
        ASSERT_EQ(kill(getpid(), s), 0);
        EXPECT_TRUE(testutil::YieldUntil([&] { return received == s; })) << "signal " << s;
        EXPECT_EQ(handlerThread, std::this_thread::get_id());
    }
    OdOnEndRequest({});
}
