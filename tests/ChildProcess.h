#pragma once
// Runs tests in a child process of this same test binary, for what must be set before GLib starts
// (e.g. XDG_DATA_HOME, which GLib reads once). Suites meant only for the child skip themselves
// in the ordinary run: they start with ONDREL_CHILD_SKIP_UNLESS(name).
#include <wx/string.h>

#include <map>
#include <memory>

class wxProcess;

namespace testutil {

struct ChildResult {
    int exitCode = -1;
    wxString output;   // standard output and error together
};

// This binary running --gtest_filter=`filter` with the parent's environment plus `env` and
// ONDREL_TEST_CHILD=`name`, while this process goes on (it may talk to the child through the
// clipboard, drags or files). A child still running when the object goes is killed by its PID.
class ChildTests {
public:
    ChildTests(const wxString& name, const wxString& filter, const std::map<wxString, wxString>& env);
    ~ChildTests();
    ChildTests(const ChildTests&) = delete;
    ChildTests& operator=(const ChildTests&) = delete;

    bool Started() const { return pid > 0; }
    // Reads what the child wrote so far; true once it has ended.
    bool Poll();
    // Waits for its end while handling events; kills it after `timeoutMs`.
    ChildResult Wait(int timeoutMs = 60000);
    const wxString& Output() const { return result.output; }

private:
    std::unique_ptr<wxProcess> process;
    long pid = 0;
    bool ended = false;
    ChildResult result;
};

// Runs the child tests and waits for their end while handling events.
ChildResult RunChildTests(const wxString& name, const wxString& filter, const std::map<wxString, wxString>& env);

// The name this process was started with as a child ("" in the ordinary run).
wxString ChildName();

// The number of tests the child reports as passed; -1 when its summary is missing.
int PassedCount(const ChildResult& result);

}  // namespace testutil

#define ONDREL_CHILD_SKIP_UNLESS(name)                                                          \
    do {                                                                                         \
        if (testutil::ChildName() != (name))                                                     \
            GTEST_SKIP() << "runs in a child process with its own environment (" << (name) << ")"; \
    } while (0)
