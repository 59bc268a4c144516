#include "ClipboardTestUtil.h"
#include "TestHarness.h"

#include <wx/clipbrd.h>
#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/utils.h>

namespace cliptest {

bool HaveXclip()
{
    wxPathList path;
    path.AddEnvList("PATH");
    return !path.FindAbsoluteValidPath("xclip").empty();
}

int RunProgram(const wxString& command, std::string& output, const std::string& input)
{
    bool ended = false;
    int code = -1;
    wxProcess process;
    process.Redirect();
    process.Bind(wxEVT_END_PROCESS, [&](wxProcessEvent& event) {
        code = event.GetExitCode();
        ended = true;
    });
    const long pid = wxExecute(command, wxEXEC_ASYNC, &process);
    if (pid <= 0)
        return -1;
    if (wxOutputStream* in = process.GetOutputStream()) {
        in->Write(input.data(), input.size());
        process.CloseOutput();
    }
    auto drain = [&] {
        char buf[4096];
        while (process.IsInputAvailable()) {
            process.GetInputStream()->Read(buf, sizeof buf);
            output.append(buf, process.GetInputStream()->LastRead());
        }
        return ended;
    };
    if (!testutil::YieldUntil(drain, 10000)) {
        // The process object lives on this stack: the program must be gone before it is.
        wxProcess::Kill(pid, wxSIGKILL);
        testutil::YieldUntil(drain, 5000);
    }
    return code;
}

void XclipOffers(const std::string& type, const std::string& data)
{
    {
        // This process lets go of the clipboard first, so that nothing it offered can be mistaken
        // for the other program's list.
        wxClipboardLocker lock;
        ASSERT_FALSE(!lock);
        wxTheClipboard->Clear();
    }
    std::string ignored;
    // xclip forks into the background, takes the clipboard only then, and serves it until another
    // program takes it: wait until the clipboard offers the type.
    ASSERT_EQ(RunProgram("xclip -selection clipboard -t " + type + " -i", ignored, data), 0);
    ASSERT_TRUE(testutil::YieldUntil([&] {
        wxClipboardLocker lock;
        return !!lock && wxTheClipboard->IsSupported(wxDataFormat(type));
    }, 5000)) << "xclip did not take the clipboard";
}

}  // namespace cliptest
