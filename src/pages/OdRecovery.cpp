/*
 * Stores each note's unsaved text in a file named after a hash of the note's path, so a new Keep
 * for the same path replaces the earlier text. Keep, Drop and Has all reach that file through
 * FileFor. List reads the files back, and Offers compares their times with the notes' own. Defer
 * moves a file into a subfolder that FileFor never names, so a later Keep or Drop for the note
 * cannot reach it. A separate notice file in the same folder gathers messages until TakeNotice
 * reads and deletes it.
 */
#include "pages/OdRecovery.h"

#include "platform/OdFileStamp.h"
#include "platform/OdSafeWrite.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <fstream>
#include <iterator>

namespace {

const char* const header = "Ondrel recovery 1";
const char* const extension = ".odrec";
// Deferred recoveries: "<hash>-<when kept>[-n].odrec" in this subfolder.
const char* const laterFolder = "later";

// FNV-1a over the path's UTF-8: stable across runs, so a note keeps its recovery file name.
wxString HashName(const wxString& notePath)
{
    uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : notePath.utf8_string()) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    // Zero padding gives 16 hex digits for any hash, so a hash of 0xab becomes fourteen zeros,
    // "ab" and the extension.
    return wxString::Format("%016llx", static_cast<unsigned long long>(hash)) + extension;
}

bool ReadRecovery(const wxString& file, OdRecoveredText& out)
{
    std::ifstream in(file.utf8_string(), std::ios::binary);
    if (!in)
        return false;
    // Two lines are consumed, and the rest is the text with its own line breaks: after the header
    // and "/n/a.txt", the bytes "x\ny" come back as "x\ny".
    std::string first, path;
    if (!std::getline(in, first) || first != header || !std::getline(in, path) || path.empty())
        return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out.notePath = wxString::FromUTF8(path);
    out.text = wxString::FromUTF8(text);
    out.file = file;
    wxFileName name(file);
    out.keptAt = name.GetModificationTime();
    return !out.notePath.empty();
}

}  // namespace

OdRecovery::OdRecovery(const wxString& settingsPath)
{
    // A bare file name has no path part, so "settings.ini" leads to "./recovery".
    wxString base = wxFileName(settingsPath).GetPath();
    folder = (base.empty() ? wxString(".") : base) + "/recovery";
}

wxString OdRecovery::FileFor(const wxString& notePath) const { return folder + "/" + HashName(notePath); }

OdRet OdRecovery::Keep(const wxString& notePath, const wxString& text)
{
    // ReadRecovery refuses an empty path, so a file kept under one could never be listed.
    if (notePath.empty())
        return OdRet::Failure();
    if (!wxDirExists(folder)) {
        wxLogNull quiet;
        if (!wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL))
            return OdRet::Failure();
    }
    std::string bytes = std::string(header) + "\n" + notePath.utf8_string() + "\n" + text.utf8_string();
    // The text of a note may be anybody's business but its owner's, whatever the note's own mode.
    return OdSafeWriteFile(FileFor(notePath), bytes, OdFileAccess::Private);
}

void OdRecovery::Drop(const wxString& notePath)
{
    wxString file = FileFor(notePath);
    if (wxFileExists(file)) {
        wxLogNull quiet;
        wxRemoveFile(file);
    }
}

bool OdRecovery::Has(const wxString& notePath) const { return wxFileExists(FileFor(notePath)); }

std::vector<OdRecoveredText> OdRecovery::List() const
{
    std::vector<OdRecoveredText> found;
    wxLogNull quiet;
    for (const bool deferred : {false, true}) {
        const wxString from = deferred ? folder + "/" + laterFolder : folder;
        if (!wxDirExists(from))
            continue;
        wxDir dir(from);
        wxString name;
        // wxDIR_FILES keeps the deferred subfolder itself out of the main folder's listing.
        for (bool more = dir.GetFirst(&name, wxString("*") + extension, wxDIR_FILES); more; more = dir.GetNext(&name)) {
            OdRecoveredText entry;
            if (!ReadRecovery(from + "/" + name, entry))
                continue;
            // A file is the note's only when its name comes from the note's path.
            const wxString stem = HashName(entry.notePath).BeforeLast('.');
            // In the main folder the name must equal the hashed one; in the subfolder it must
            // start with the hash and a dash, as Defer builds it. A copy under another name is
            // passed over.
            if (deferred ? !name.StartsWith(stem + "-") : FileFor(entry.notePath) != entry.file)
                continue;
            entry.deferred = deferred;
            found.push_back(entry);
        }
    }
    return found;
}

std::vector<OdRecoveredText> OdRecovery::Offers() const
{
    std::vector<OdRecoveredText> offers;
    for (const OdRecoveredText& entry : List()) {
        OdFileStamp note = OdStampOf(entry.notePath);
        OdFileStamp kept = OdStampOf(entry.file);
        // The comparison is strict: a recovery stamped 100 is not offered for a note stamped 100,
        // but one stamped 101 is.
        if (entry.deferred || !note.exists || kept.modifiedNs > note.modifiedNs)
            offers.push_back(entry);
    }
    return offers;
}

OdRet OdRecovery::Defer(const OdRecoveredText& entry)
{
    if (entry.deferred)
        return OdRet::Success();
    const wxString aside = folder + "/" + laterFolder;
    wxLogNull quiet;
    if (!wxDirExists(aside) && !wxFileName::Mkdir(aside, 0700, wxPATH_MKDIR_FULL))
        return OdRet::Failure();
    // A text kept on 5 March 2024 at 14:07:09 gets the hash followed by "-20240305140709".
    const wxString stem = aside + "/" + HashName(entry.notePath).BeforeLast('.') + "-" + entry.keptAt.Format("%Y%m%d%H%M%S");
    // The first try has no suffix, then come "-1" to "-99"; when all 100 names are taken the
    // recovery stays where it was. After a successful rename, the caller's entry still holds the
    // old file name.
    for (int n = 0; n < 100; ++n) {
        const wxString target = stem + (n ? wxString::Format("-%d", n) : wxString()) + extension;
        if (OdStampOf(target).exists)
            continue;
        // A rename keeps the time it was kept, which the next offer shows.
        return wxRenameFile(entry.file, target, false) ? OdRet::Success() : OdRet::Failure();
    }
    return OdRet::Failure();
}

void OdRecovery::Discard(const OdRecoveredText& entry)
{
    // Works from the entry's own file and not from the note's path, which is what lets it remove
    // deferred recoveries too.
    if (entry.file.empty() || !wxFileExists(entry.file))
        return;
    wxLogNull quiet;
    wxRemoveFile(entry.file);
}

void OdRecovery::LeaveNotice(const wxString& text)
{
    // TakeNotice deletes the file, so the earlier notices are carried over and written back with
    // the new one: "A" followed by "B" leaves "A\nB".
    wxString notices = TakeNotice();
    notices += (notices.empty() ? wxString() : wxString("\n")) + text;
    if (!wxDirExists(folder)) {
        wxLogNull quiet;
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    }
    OdSafeWriteFile(folder + "/notice.txt", notices.utf8_string(), OdFileAccess::Private);
}

wxString OdRecovery::TakeNotice()
{
    const wxString file = folder + "/notice.txt";
    if (!wxFileExists(file))
        return wxString();
    std::ifstream in(file.utf8_string(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    wxLogNull quiet;
    wxRemoveFile(file);
    return wxString::FromUTF8(text);
}
