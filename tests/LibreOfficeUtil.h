#pragma once
// Drives LibreOffice as a converter for tests that check what other programs read of the notes.
#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/string.h>
#include <wx/utils.h>

namespace libreoffice {

// The soffice program, empty when LibreOffice is not installed.
inline wxString SofficePath()
{
    for (const char* candidate : {"/usr/bin/soffice", "/usr/lib/libreoffice/program/soffice"})
        if (wxFileName::IsFileExecutable(candidate))
            return candidate;
    return wxString();
}

// Converts every input to `format` into `outDir` in one run of soffice (starting it costs most of
// the time), with a profile of its own under `profile`, ended after two minutes whatever happens.
// The paths written, one per input, empty where that input failed; `log` says what ran.
inline wxArrayString ConvertAll(const wxArrayString& inputs, const wxString& format, const wxString& outDir,
                                const wxString& profile, wxString& log)
{
    wxString command = "timeout -k 10 120 " + SofficePath() + " -env:UserInstallation=file://" + profile +
                       " --headless --norestore --convert-to " + format + " --outdir " + outDir;
    for (const wxString& input : inputs)
        command += " " + input;
    wxArrayString out, err;
    const long code = wxExecute(command, out, err, wxEXEC_SYNC | wxEXEC_NOEVENTS);
    log = command + "\nexit " + wxString::Format("%ld", code) + "\n" + wxJoin(out, '\n') + "\n" + wxJoin(err, '\n');
    wxArrayString written;
    for (const wxString& input : inputs) {
        const wxString path = outDir + "/" + wxFileName(input).GetName() + "." + format.BeforeFirst(':');
        written.Add(code == 0 && wxFileExists(path) ? path : wxString());
    }
    return written;
}

}  // namespace libreoffice
