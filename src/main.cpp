#include "app/OndrelApp.h"
#include "platform/OdSignals.h"

wxIMPLEMENT_APP_NO_MAIN(OndrelApp);

int main(int argc, char** argv)
{
    OdTakeProcessSignalsOnThisThread();
    return wxEntry(argc, argv);
}
