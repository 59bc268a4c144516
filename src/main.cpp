#include "app/OdCommandLine.h"
#include "app/OndrelApp.h"
#include "platform/OdSignals.h"

#include <cstdio>

wxIMPLEMENT_APP_NO_MAIN(OndrelApp);

int main(int argc, char** argv)
{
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
