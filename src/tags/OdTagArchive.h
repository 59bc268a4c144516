#pragma once
#include <wx/string.h>

#include <string>
#include <vector>

class wxInputStream;

// Why a tag file operation failed; a diagnostic for callers and tests (the user is shown the caller's
// message).
enum class OdTagFileError {
    None,
    ScratchFolder,  // the scratch folder could not be made or emptied
    Archive,        // not a readable ZIP archive, or an entry could not be unpacked
    UnsafeName,     // an entry or image name that would leave the scratch folder
    Xml,            // OndrelTag.xml missing or not well-formed
    Companion,      // a companion text or image file could not be written
    Target,         // the archive could not be written or put in place (read-only, no folder, ...)
    EntryTooLarge,  // an entry unpacks to more than the limit of one entry
    Compressed,     // an entry unpacks to far more than it takes in the archive
    TooLarge,       // the entries together unpack to more than the limit of one archive
    TooManyEntries, // more entries than an archive may hold
};

// What a refused or failed unpack ran into: the error and the entry it concerns (may be empty).
struct OdTagUnpackResult {
    OdTagFileError error = OdTagFileError::None;
    wxString entry;
};

// The ZIP side of tag files: a flat archive packed from, and unpacked into, a scratch folder, with
// the toolkit's ZIP streams.
class OdTagArchive {
public:
    // A name that stays inside its folder: not empty, no "/" or "\", not "." or "..", no NUL.
    static bool IsPlainFileName(const wxString& name);
    // The names of the files (not folders) in the folder, in listing order.
    static std::vector<wxString> ListFiles(const wxString& folder);
    // name when no file of the folder bears it, else the first free "stem_N.ext" (N from 2).
    static wxString FreeName(const wxString& folder, const wxString& name);
    // Creates or replaces a file of the scratch folder with the bytes.
    static bool WriteFile(const wxString& path, const std::string& bytes);
    // Deletes every file (not folders) in the folder.
    static bool EmptyFolder(const wxString& folder);
    // Packs every file of the folder, in listing order, as an entry named by its file name and dated
    // now (deflate, default level) into an archive held in memory, so that it reaches its target
    // through the safe save.
    static OdTagFileError Pack(const wxString& folder, std::string& archive);
    // Removes the folder with every file in it (not folders below it); false when it stays.
    static bool RemoveFolder(const wxString& folder);
    // Unpacks every entry into the folder, creating or overwriting files. An entry whose name is not
    // a plain file name is refused before anything of it is written. Nothing is unpacked past the
    // limits of OdTagLimits: the declared sizes are checked first and the bytes counted as they are
    // inflated, and an archive that passes a limit is refused with the entry that passed it (what was
    // unpacked of it stays for the caller to remove).
    static OdTagUnpackResult Unpack(const wxString& archivePath, const wxString& folder);
    static OdTagUnpackResult Unpack(wxInputStream& archive, const wxString& folder);
};
