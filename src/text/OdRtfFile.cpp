/*
 * Loads a note from a path or from bytes in memory. The path reader hands the file's bytes to the
 * byte reader, which parses RTF or else decodes plain text, and line splitting builds on the path
 * reader. Both readers clear their outputs first, so a failure leaves no earlier content.
 */
#include "text/OdRtfFile.h"

#include "platform/OdFileRead.h"
#include "text/OdTextFile.h"
#include "util/OdLimits.h"

#include <wx/tokenzr.h>

#include <cerrno>

OdRet OdReadRtfFile(const wxString& path, OdRtfRuns& runs, unsigned* unkept, int* failure)
{
    runs.clear();
    if (unkept)
        *unkept = 0;
    int error = 0;
    OdFileBytes bytes;
    OdRet read = OdReadWholeFile(path, bytes, &error, OdLimits::RichNoteBytes);
    if (read.Ok() && !OdRtfRunsOfBytes(bytes.Data(), bytes.Size(), runs, unkept).Ok()) {
        error = EILSEQ;
        read = OdRet::Failure();
    }
    // A failed read that set no error number is reported as EIO, so 0 here means success.
    if (failure)
        *failure = read.Ok() ? 0 : (error != 0 ? error : EIO);
    return read;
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
    // wxTOKEN_STRTOK drops empty tokens: "a\n\nb" gives two lines, so indexes in the result are
    // not line numbers of the note.
    wxStringTokenizer tokens(OdRunsText(runs), "\n", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
        lines.Add(tokens.GetNextToken());
    return true;
}
