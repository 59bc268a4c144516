#include "app/OndrelApp.h"

wxIMPLEMENT_APP(OndrelApp);
