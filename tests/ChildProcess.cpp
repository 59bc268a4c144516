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

ChildResult RunChildTests(const wxString& name, const wxString& filter, const std::map<wxString, wxString>& env)
{
    ChildResult result;
    wxExecuteEnv childEnv;
    wxGetEnvMap(&childEnv.env);
    childEnv.env.erase("GTEST_OUTPUT");   // the child must not overwrite the parent's report
    for (const auto& [key, value] : env)
        childEnv.env[key] = value;
    childEnv.env["ONDREL_TEST_CHILD"] = name;

    const std::string self = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    const std::string filterArg = ("--gtest_filter=" + filter).utf8_string();
    const char* argv[] = {self.c_str(), filterArg.c_str(), nullptr};

    bool ended = false;
    wxProcess process;
    process.Redirect();
    process.Bind(wxEVT_END_PROCESS, [&](wxProcessEvent& event) {
        result.exitCode = event.GetExitCode();
        ended = true;
    });
    const long pid = wxExecute(argv, wxEXEC_ASYNC, &process, &childEnv);
    if (pid <= 0)
        return result;
    auto drained = [&] {
        Drain(process.GetInputStream(), result.output);
        Drain(process.GetErrorStream(), result.output);
        return ended;
    };
    if (!YieldUntil(drained, 60000)) {
        // The process object lives on this stack: the child must be gone before it is.
        wxProcess::Kill(pid, wxSIGKILL);
        YieldUntil(drained, 10000);
    }
    Drain(process.GetInputStream(), result.output);
    Drain(process.GetErrorStream(), result.output);
    return result;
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
    if (!std::regex_search(text, match, std::regex(R"(\[  PASSED  \] (\d+) test)")))
        return -1;
    return std::stoi(match[1]);
}

}  // namespace testutil
