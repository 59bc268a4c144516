#pragma once
// Runs tests in a child process of this same test binary, for what must be set before GLib starts
// (e.g. XDG_DATA_HOME, which GLib reads once). Suites meant only for the child skip themselves
// in the ordinary run: they start with ONDREL_CHILD_SKIP_UNLESS(name).
#include <wx/string.h>

#include <map>

namespace testutil {

struct ChildResult {
    int exitCode = -1;
    wxString output;   // standard output and error together
};

// Runs this binary with --gtest_filter=`filter`, the parent's environment plus `env`, and
// ONDREL_TEST_CHILD=`name`. Waits for its end while handling events (it may talk to this process
// through the clipboard).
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
