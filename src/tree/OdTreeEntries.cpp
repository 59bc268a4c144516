/*
 * Lists one folder from disk, keeping subfolders and files with a registered extension, folders
 * first and then by name.
 */
#include "tree/OdTreeEntries.h"

#include "settings/OdSettings.h"
#include "tree/OdTreeItemData.h"

#include <algorithm>

bool OdListTreeEntries(const wxString& folder, const OdSettings& settings, std::vector<OdDirEntry>& entries,
                       OdDirDetail detail)
{
    OdOpenFolder open;
    if (!open.Open(folder)) {
        // The caller's vector may still hold an earlier listing, which must not pass for this
        // folder's.
        entries.clear();
        return false;
    }
    return OdListTreeEntries(open, settings, entries, detail);
}

bool OdListTreeEntries(OdOpenFolder& folder, const OdSettings& settings, std::vector<OdDirEntry>& entries,
                       OdDirDetail detail)
{
    if (!folder.List(entries, detail))
        return false;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const OdDirEntry& entry) {
                                     // Folders stay whatever their name; what is neither folder
                                     // nor file goes, even with a registered extension.
                                     return !entry.isFolder && !(entry.isFile && settings.IsFileExt(entry.name).Ok());
                                 }),
                  entries.end());
    std::sort(entries.begin(), entries.end(), [](const OdDirEntry& a, const OdDirEntry& b) {
        // Names are compared only within the same kind.
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        return OdCompareNames(a.name, b.name) < 0;
    });
    return true;
}

wxString OdJoinPath(const wxString& folder, const wxString& name)
{
    // A folder of "/" already ends in the separator: with "a" it gives "/a", not "//a".
    return folder.EndsWith("/") ? folder + name : folder + "/" + name;
}
