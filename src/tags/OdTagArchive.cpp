#include "tags/OdTagArchive.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <memory>
#include <vector>

bool OdTagArchive::IsPlainFileName(const wxString& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (wxUniChar c : name)
        if (c == '/' || c == '\\' || c == wxUniChar(0))
            return false;
    return true;
}

namespace {

bool CopyStream(wxInputStream& in, wxOutputStream& out)
{
    char buf[65536];
    for (;;) {
        in.Read(buf, sizeof buf);
        size_t n = in.LastRead();
        if (n > 0 && out.Write(buf, n).LastWrite() != n)
            return false;
        if (in.Eof() || in.GetLastError() == wxSTREAM_EOF)
            return true;
        if (!in.IsOk())
            return false;
        if (n == 0)
            return true;
    }
}

}  // namespace

std::vector<wxString> OdTagArchive::ListFiles(const wxString& folder)
{
    std::vector<wxString> names;
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return names;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
        names.push_back(name);
    return names;
}

wxString OdTagArchive::FreeName(const wxString& folder, const wxString& name)
{
    if (!wxFileExists(folder + "/" + name))
        return name;
    wxString stem = name.BeforeLast('.'), ext = name.AfterLast('.');
    const bool hasExt = !stem.empty();
    if (!hasExt)
        stem = name;
    for (int n = 2;; ++n) {
        wxString candidate = wxString::Format("%s_%d", stem, n) + (hasExt ? "." + ext : wxString());
        if (!wxFileExists(folder + "/" + candidate))
            return candidate;
    }
}

bool OdTagArchive::WriteFile(const wxString& path, const std::string& bytes)
{
    wxLogNull quiet;
    wxFFile f;
    if (!f.Open(path, "wb"))
        return false;
    bool ok = f.Write(bytes.data(), bytes.size()) == bytes.size();
    return f.Close() && ok;
}

bool OdTagArchive::EmptyFolder(const wxString& folder)
{
    if (!wxDirExists(folder))
        return false;
    wxLogNull quiet;
    bool ok = true;
    for (const wxString& name : ListFiles(folder))
        ok = wxRemoveFile(folder + "/" + name) && ok;
    return ok && ListFiles(folder).empty();
}

OdTagFileError OdTagArchive::Pack(const wxString& folder, std::string& archive)
{
    wxLogNull quiet;
    wxMemoryOutputStream memory;
    bool ok = true;
    {
        wxZipOutputStream zip(memory);
        const wxDateTime now = wxDateTime::Now();
        for (const wxString& name : ListFiles(folder)) {
            wxFFileInputStream in(folder + "/" + name, "rb");
            if (!in.IsOk() || !zip.PutNextEntry(name, now) || !CopyStream(in, zip) || !zip.CloseEntry()) {
                ok = false;
                break;
            }
        }
        ok = zip.Close() && ok;
    }
    archive.assign(memory.GetSize(), '\0');
    ok = ok && memory.CopyTo(archive.data(), archive.size()) == archive.size();
    if (!ok)
        archive.clear();
    return ok ? OdTagFileError::None : OdTagFileError::Companion;
}

OdTagFileError OdTagArchive::Unpack(const wxString& archivePath, const wxString& folder)
{
    wxLogNull quiet;
    wxFFileInputStream file(archivePath, "rb");
    if (!file.IsOk())
        return OdTagFileError::Archive;
    return Unpack(file, folder);
}

OdTagFileError OdTagArchive::Unpack(wxInputStream& archive, const wxString& folder)
{
    wxLogNull quiet;
    wxZipInputStream zip(archive);
    if (!zip.IsOk())
        return OdTagFileError::Archive;
    for (;;) {
        std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
        if (!entry)
            break;
        // The toolkit already strips leading "/" and "./" from names; what is left must be a plain
        // file name, so nothing is ever written outside the folder.
        const wxString name = entry->GetInternalName();
        if (entry->IsDir() || !IsPlainFileName(name))
            return OdTagFileError::UnsafeName;
        wxFFileOutputStream out(folder + "/" + name, "wb");
        if (!out.IsOk())
            return OdTagFileError::Archive;
        bool copied = CopyStream(zip, out);
        if (!out.Close() || !copied || zip.GetLastError() == wxSTREAM_READ_ERROR)
            return OdTagFileError::Archive;
    }
    // The end of the entries must be the end of the archive, not a read error.
    return zip.GetLastError() == wxSTREAM_READ_ERROR ? OdTagFileError::Archive : OdTagFileError::None;
}
