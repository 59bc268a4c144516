#include "app/OdCommandLine.h"
#include "app/OdFindInFilesCommand.h"
#include "app/OndrelApp.h"
#include "platform/OdSignals.h"

#include <clocale>
#include <cstdio>
#include <cstring>

wxIMPLEMENT_APP_NO_MAIN(OndrelApp);

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--find-in-files") == 0) {
        // A search for scripts, before anything needs a display; the keyword and the file names are
        // read in the user's locale, as the toolkit would read them.
        std::setlocale(LC_ALL, "");
        wxArrayString args;
        for (int i = 1; i < argc; ++i)
            args.Add(wxString(argv[i], wxConvLibc));
        return OdFindInFilesMain(args);
    }
    OdTakeProcessSignalsOnThisThread();
    // Answered before the toolkit starts, so that they work without a display.
    wxArrayString args;
    for (int i = 1; i < argc; ++i)
        args.Add(wxString(argv[i], wxConvLibc));
    switch (OdFindInfoRequest(args)) {
    case OdInfoRequest::Help:
        std::fputs(OdUsageText().utf8_str(), stdout);
        return 0;
    case OdInfoRequest::Version:
        std::printf("%s\n", OdVersionText().utf8_str().data());
        return 0;
    case OdInfoRequest::None:
        break;
    }
    return wxEntry(argc, argv);
}
