/*
 * Packs the files of a scratch folder into a ZIP archive in memory and unpacks archives into such
 * a folder. Packing lists the folder, streams each file into an entry and hands the finished bytes
 * back as a string. Unpacking takes the entries one after another: the name is checked, then the
 * declared sizes, and only then is the output file opened and the data inflated against running
 * totals. The first failure ends the work and is returned as an error code, with toolkit log
 * messages silenced along the way.
 */
#include "tags/OdTagArchive.h"

#include "util/OdLimits.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdint>
#include <memory>
#include <vector>

bool OdTagArchive::IsPlainFileName(const wxString& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // Both separators are refused on every platform. "a/b" and "a\b" fail, while "a..b" passes
    // because the dots matter only when they are the whole name.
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
        // The bytes of the last read are written before the end of the stream is tested, since a
        // final short read can deliver data and report the end together.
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
    // Hidden files are listed too, so they are packed and deleted like the others.
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
        names.push_back(name);
    return names;
}

wxString OdTagArchive::FreeName(const wxString& folder, const wxString& name)
{
    if (!wxFileExists(folder + "/" + name))
        return name;
    // A taken "a.b.png" splits into "a.b" and "png" and becomes "a.b_2.png". "README" and ".png"
    // both give an empty stem, so the number goes behind the whole name: "README_2", ".png_2".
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
    // Close comes first in the condition so that it also runs after a short write, and a failure
    // while flushing counts as a failed write.
    return f.Close() && ok;
}

bool OdTagArchive::EmptyFolder(const wxString& folder)
{
    if (!wxDirExists(folder))
        return false;
    wxLogNull quiet;
    bool ok = true;
    // The removal stands before "&& ok", so the remaining files are still tried after one could
    // not be deleted.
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
        // Closing writes the central directory that a ZIP reader needs, so it must happen before
        // the bytes are taken from memory. It runs even when an entry failed, without turning that
        // failure into success.
        ok = zip.Close() && ok;
    }
    archive.assign(memory.GetSize(), '\0');
    ok = ok && memory.CopyTo(archive.data(), archive.size()) == archive.size();
    // A caller gets a complete archive or an empty string, not a partial one.
    if (!ok)
        archive.clear();
    return ok ? OdTagFileError::None : OdTagFileError::Companion;
}

bool OdTagArchive::RemoveFolder(const wxString& folder)
{
    // A folder that does not exist counts as removed.
    if (!wxDirExists(folder))
        return true;
    EmptyFolder(folder);
    wxLogNull quiet;
    // Only an empty folder can be removed this way, so a subfolder or a file that could not be
    // deleted makes the result false.
    return wxRmdir(folder);
}

namespace {

// Copies one entry's bytes to out, counting them against the limits as they come.
OdTagFileError CopyEntryBounded(wxZipInputStream& zip, const wxZipEntry& entry, wxOutputStream& out,
                                std::uint64_t& total)
{
    using namespace OdTagLimits;
    const wxFileOffset packed = entry.GetCompressedSize();
    std::uint64_t produced = 0;
    char buf[65536];
    for (;;) {
        zip.Read(buf, sizeof buf);
        const size_t n = zip.LastRead();
        // Both counters grow before the block is written, so the block that passes a limit does
        // not reach the disk. "produced" starts at 0 for this entry, while "total" belongs to the
        // caller and runs on through the archive.
        produced += n;
        total += n;
        if (produced > MaxEntryBytes)
            return OdTagFileError::EntryTooLarge;
        if (total > MaxTotalBytes)
            return OdTagFileError::TooLarge;
        // Entries up to the floor are exempt from the ratio, and the test for packed > 0 avoids a
        // division by zero as well as sizes that are not known yet.
        if (produced > RatioFloorBytes && packed > 0 && produced / static_cast<std::uint64_t>(packed) > MaxCompressionRatio)
            return OdTagFileError::Compressed;
        if (n > 0 && out.Write(buf, n).LastWrite() != n)
            return OdTagFileError::Archive;
        // An empty read also ends the entry as None; Unpack looks at the stream's error afterwards
        // to tell a broken entry from a finished one.
        if (zip.Eof() || zip.GetLastError() == wxSTREAM_EOF || n == 0)
            return OdTagFileError::None;
        if (!zip.IsOk())
            return OdTagFileError::Archive;
    }
}

// What the entry's own header claims, checked before a byte of it is inflated.
OdTagFileError CheckDeclared(const wxZipEntry& entry, std::uint64_t total)
{
    using namespace OdTagLimits;
    const wxFileOffset size = entry.GetSize(), packed = entry.GetCompressedSize();
    if (size < 0)
        return OdTagFileError::None;   // not known before the data: counted while inflating
    const auto declared = static_cast<std::uint64_t>(size);
    if (declared > MaxEntryBytes)
        return OdTagFileError::EntryTooLarge;
    // "total" holds what earlier entries really unpacked to, not what they declared.
    if (total + declared > MaxTotalBytes)
        return OdTagFileError::TooLarge;
    if (declared > RatioFloorBytes && packed > 0 && declared / static_cast<std::uint64_t>(packed) > MaxCompressionRatio)
        return OdTagFileError::Compressed;
    return OdTagFileError::None;
}

}  // namespace

OdTagUnpackResult OdTagArchive::Unpack(const wxString& archivePath, const wxString& folder)
{
    wxLogNull quiet;
    wxFFileInputStream file(archivePath, "rb");
    if (!file.IsOk())
        return {OdTagFileError::Archive, wxString()};
    return Unpack(file, folder);
}

OdTagUnpackResult OdTagArchive::Unpack(wxInputStream& archive, const wxString& folder)
{
    wxLogNull quiet;
    wxZipInputStream zip(archive);
    if (!zip.IsOk())
        return {OdTagFileError::Archive, wxString()};
    std::uint64_t entries = 0, total = 0;
    for (;;) {
        std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
        if (!entry)
            break;
        // The toolkit already strips leading "/" and "./" from names; what is left must be a plain
        // file name, so nothing is ever written outside the folder.
        const wxString name = entry->GetInternalName();
        // Entries are counted before their name is looked at, so the limit applies whatever the
        // entry is.
        if (++entries > OdTagLimits::MaxEntries)
            return {OdTagFileError::TooManyEntries, wxString()};
        if (entry->IsDir() || !IsPlainFileName(name))
            return {OdTagFileError::UnsafeName, name};
        if (OdTagFileError declared = CheckDeclared(*entry, total); declared != OdTagFileError::None)
            return {declared, name};
        wxFFileOutputStream out(folder + "/" + name, "wb");
        if (!out.IsOk())
            return {OdTagFileError::Archive, name};
        OdTagFileError copied = CopyEntryBounded(zip, *entry, out, total);
        // The file is closed in either case, but a failed close does not replace an earlier, more
        // precise error.
        if (!out.Close() && copied == OdTagFileError::None)
            copied = OdTagFileError::Archive;
        if (copied == OdTagFileError::None && zip.GetLastError() == wxSTREAM_READ_ERROR)
            copied = OdTagFileError::Archive;
        if (copied != OdTagFileError::None)
            return {copied, name};
    }
    // The end of the entries must be the end of the archive, not a read error.
    if (zip.GetLastError() == wxSTREAM_READ_ERROR)
        return {OdTagFileError::Archive, wxString()};
    return {};
}
