/*
 * Starts this test program again with a chosen filter and environment, and gathers its output and
 * exit code. Output arrives only when Poll drains the pipes, and the end only when wx delivers the
 * process event, so waiting has to keep handling events. Wait polls this way up to its timeout and
 * then kills the child; the destructor kills a running child first and polls afterwards.
 */
#include "ChildProcess.h"
#include "TestHarness.h"

#include <wx/process.h>
#include <wx/stdpaths.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>

#include <regex>

namespace testutil {

namespace {

void Drain(wxInputStream* stream, wxString& into)
{
    char buf[4096];
    while (stream && stream->CanRead()) {
        stream->Read(buf, sizeof buf);
        const size_t n = stream->LastRead();
        if (n == 0)
            break;
        into += wxString::FromUTF8(buf, n);
    }
}

}  // namespace

ChildTests::ChildTests(const wxString& name, const wxString& filter, const std::map<wxString, wxString>& env)
{
    // wxExecute gives the child this map instead of the parent's environment, so the map has to
    // start as a full copy of it.
    wxExecuteEnv childEnv;
    wxGetEnvMap(&childEnv.env);
    childEnv.env.erase("GTEST_OUTPUT");   // the child must not overwrite the parent's report
    for (const auto& [key, value] : env)
        childEnv.env[key] = value;
    childEnv.env["ONDREL_TEST_CHILD"] = name;

    const std::string self = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    const std::string filterArg = ("--gtest_filter=" + filter).utf8_string();
    const char* argv[] = {self.c_str(), filterArg.c_str(), nullptr};

    process = std::make_unique<wxProcess>();
    process->Redirect();
    // Handling the event here also keeps wxProcess from deleting itself, which would clash with
    // the unique_ptr that owns it.
    process->Bind(wxEVT_END_PROCESS, [this](wxProcessEvent& event) {
        result.exitCode = event.GetExitCode();
        ended = true;
    });
    pid = wxExecute(argv, wxEXEC_ASYNC, process.get(), &childEnv);
}

ChildTests::~ChildTests()
{
    if (pid <= 0 || ended)
        return;
    // The process object must outlive the child's end report.
    wxProcess::Kill(pid, wxSIGKILL);
    YieldUntil([this] { return Poll(); }, 10000);
    if (!ended)
        process.release()->Detach();
}

bool ChildTests::Poll()
{
    if (pid <= 0)
        return true;
    Drain(process->GetInputStream(), result.output);
    Drain(process->GetErrorStream(), result.output);
    return ended;
}

ChildResult ChildTests::Wait(int timeoutMs)
{
    if (pid <= 0)
        return result;
    if (!YieldUntil([this] { return Poll(); }, timeoutMs)) {
        wxProcess::Kill(pid, wxSIGKILL);
        YieldUntil([this] { return Poll(); }, 10000);
    }
    Poll();
    return result;
}

ChildResult RunChildTests(const wxString& name, const wxString& filter, const std::map<wxString, wxString>& env)
{
    ChildTests child(name, filter, env);
    return child.Wait(60000);
}

wxString ChildName()
{
    wxString name;
    wxGetEnv("ONDREL_TEST_CHILD", &name);
    return name;
}

int PassedCount(const ChildResult& result)
{
    std::smatch match;
    const std::string text = result.output.utf8_string();
    // A run whose tests were all skipped gives 0 here, which differs from the -1 for a child that
    // died before its summary.
    if (!std::regex_search(text, match, std::regex(R"(\[  PASSED  \] (\d+) test)")))
        return -1;
    return std::stoi(match[1]);
}

}  // namespace testutil
