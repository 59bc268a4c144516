#pragma once
#include "text/OdRtf.h"
#include "util/OdRet.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// Reads an RTF note into runs. A file that does not begin as RTF (an empty new note, a text saved
// under the extension) gives its decoded text in one run of the default format. Error 1 when the file
// cannot be read. `unkept`, when given, receives what the document holds that the runs leave out
// (OdRtfUnkept kinds); `failure`, when given, the system's error number of a failed read (EILSEQ for a
// text that is not RTF and does not decode).
OdRet OdReadRtfFile(const wxString& path, OdRtfRuns& runs, unsigned* unkept = nullptr, int* failure = nullptr);
// The same for a note's bytes already read (followed by a 0 byte, as OdFileBytes keeps them); the
// bytes may be changed. Error 1 when they cannot be decoded.
OdRet OdRtfRunsOfBytes(char* bytes, size_t size, OdRtfRuns& runs, unsigned* unkept = nullptr);

// The non-empty lines of an RTF note's text, for find-in-files and file titles; false when the file
// cannot be read.
bool OdRtfFileLines(const wxString& path, wxArrayString& lines);
