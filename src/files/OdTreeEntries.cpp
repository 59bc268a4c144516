/*
 * Turns a folder's raw listing into what the tree shows. The overloads taking a path open the
 * folder first and empty the entries when that fails; every overload then goes through
 * ListTreeEntries, which reads, notes temporaries if asked, filters and sorts, in that order.
 */
#include "files/OdTreeEntries.h"

#include "files/OdNameOrder.h"
#include "platform/OdSafeWrite.h"
#include "settings/OdSettings.h"

#include <algorithm>

bool OdListTreeEntries(const wxString& folder, const OdSettings& settings, std::vector<OdDirEntry>& entries,
                       OdDirDetail detail)
{
    OdOpenFolder open;
    if (!open.Open(folder)) {
        entries.clear();
        return false;
    }
    return OdListTreeEntries(open, settings, entries, detail);
}

namespace {

bool ListTreeEntries(OdOpenFolder& folder, const OdSettings& settings, std::vector<OdDirEntry>& entries,
                     OdDirDetail detail, std::vector<wxString>* temporaries)
{
    if (!folder.List(entries, detail))
        return false;
    // This has to come before the filter, which may erase the very entries whose names are wanted.
    // Names are appended; what the caller's vector already holds stays.
    if (temporaries)
        for (const OdDirEntry& entry : entries)
            if (entry.isFile && OdSafeWriteTempProcess(entry.name) != 0)
                temporaries->push_back(entry.name);
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const OdDirEntry& entry) {
                                     // An entry that is neither folder nor file is dropped
                                     // whatever its name; a folder stays without an extension
                                     // check.
                                     return !entry.isFolder && !(entry.isFile && settings.IsFileExt(entry.name).Ok());
                                 }),
                  entries.end());
    std::sort(entries.begin(), entries.end(), [](const OdDirEntry& a, const OdDirEntry& b) {
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        // Only "less than" may give true: std::sort needs equal names to compare false both ways.
        return OdCompareNames(a.name, b.name) < 0;
    });
    return true;
}

}  // namespace

bool OdListTreeEntries(OdOpenFolder& folder, const OdSettings& settings, std::vector<OdDirEntry>& entries,
                       OdDirDetail detail)
{
    return ListTreeEntries(folder, settings, entries, detail, nullptr);
}

bool OdListTreeEntries(const wxString& folder, const OdSettings& settings, std::vector<OdDirEntry>& entries,
                       std::vector<wxString>& temporaries)
{
    OdOpenFolder open;
    if (!open.Open(folder)) {
        entries.clear();
        return false;
    }
    return ListTreeEntries(open, settings, entries, OdDirDetail::WithMode, &temporaries);
}

wxString OdJoinPath(const wxString& folder, const wxString& name)
{
    // The root is the case that matters: "/" and "a" give "/a", not "//a".
    return folder.EndsWith("/") ? folder + name : folder + "/" + name;
}
