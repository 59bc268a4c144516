#pragma once
#include "options/OdOptListItem.h"
#include "options/OdOptListModel.h"
#include "settings/OdOptExecListItem.h"
#include "settings/OdOptRowGridItem.h"
#include "util/OdRet.h"

// How the user creates or changes one row of each option list: its entry dialog opens empty (New) or
// on the row (Change). Error 0 when the user confirmed and the row changed; after Cancel or a refused
// answer the row is as it was.

// Cells tree name and path, through OdOptDlgRoot; a path that is not an existing folder shows
// message 157 with the path, and the dialog comes back holding what was typed until OK finds a folder
// or the user cancels.
OdRet OdOptEditRootRow(OdOptRowGridItem& row, OdOptEditMode mode);
// Title, program path and both flags, through OdOptDlgExec; an empty program path is refused.
OdRet OdOptEditExecRow(OdOptExecListItem& row, OdOptEditMode mode);
// The keyword (the only cell) and its colours, through OdOptDlgColStr; an empty keyword is refused.
OdRet OdOptEditColorStrRow(OdOptRowGridItem& row, OdOptEditMode mode);
// An insert string, through a one-line prompt; an empty answer is refused.
OdRet OdOptEditInsertString(OdOptListItem& item, OdOptEditMode mode);
