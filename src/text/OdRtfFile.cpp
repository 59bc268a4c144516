#include "text/OdRtfFile.h"

#include "platform/OdFileRead.h"
#include "text/OdTextFile.h"
#include "util/OdLimits.h"

#include <wx/tokenzr.h>

OdRet OdReadRtfFile(const wxString& path, OdRtfRuns& runs, unsigned* unkept)
{
    runs.clear();
    if (unkept)
        *unkept = 0;
    OdFileBytes bytes;
    if (!OdReadWholeFile(path, bytes, nullptr, OdLimits::RichNoteBytes).Ok())
        return OdRet::Failure();
    return OdRtfRunsOfBytes(bytes.Data(), bytes.Size(), runs, unkept);
}

OdRet OdRtfRunsOfBytes(char* bytes, size_t size, OdRtfRuns& runs, unsigned* unkept)
{
    runs.clear();
    if (unkept)
        *unkept = 0;
    if (OdLooksLikeRtf(bytes, size)) {
        runs = OdReadRtf(bytes, size, unkept);
        return OdRet::Success();
    }
    OdLoadedText loaded;
    OdUndefinedBytes undefinedBytes;
    if (!OdDecodeNoteBytes(bytes, size, CharCode::Utf8, loaded, undefinedBytes))
        return OdRet::Failure();
    OdAppendRun(runs, loaded.text, OdRtfFormat());
    return OdRet::Success();
}

bool OdRtfFileLines(const wxString& path, wxArrayString& lines)
{
    lines.clear();
    OdRtfRuns runs;
    if (!OdReadRtfFile(path, runs).Ok())
        return false;
    wxStringTokenizer tokens(OdRunsText(runs), "\n", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
        lines.Add(tokens.GetNextToken());
    return true;
}
