/*
 * Prefixes Files/ without a check, so the result stays relative.
 */
#include "app/OdPaths.h"

wxString OdFilesPath(const wxString& relative) { return "Files/" + relative; }
