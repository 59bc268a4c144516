// Linked into every fuzz target: a failed wxWidgets assertion is a finding, so it aborts the run
// (the default handler only prints it, or asks in a dialog, and lets the target go on).
#include <wx/debug.h>
#include <wx/string.h>

#include <cstdio>
#include <cstdlib>

namespace {

void AbortOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    std::fprintf(stderr, "wxWidgets assertion failed, aborting: %s:%d in %s: %s %s\n",
                 static_cast<const char*>(file.utf8_str()), line, static_cast<const char*>(func.utf8_str()),
                 static_cast<const char*>(cond.utf8_str()), static_cast<const char*>(msg.utf8_str()));
    std::abort();
}

// Installed before main, so no target can forget it and no input runs without it. With
// ONDREL_FUZZ_ASSERT_PROBE set, an assertion fails at once, which the build's tests use to see that
// every target aborts on one.
const bool installed = [] {
    wxSetAssertHandler(AbortOnAssert);
    if (std::getenv("ONDREL_FUZZ_ASSERT_PROBE"))
        wxFAIL_MSG("probe");
    return true;
}();

}  // namespace
