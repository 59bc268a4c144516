/*
 * Copies or moves a list of paths into a folder, one at a time. Each source gets one item in the
 * result, in the same order, and a failure does not stop the rest, so callers learn from the
 * outcomes what happened.
 */
#include "files/OdFileBatch.h"

#include "files/OdFileNames.h"
#include "platform/OdFileTransfer.h"
#include "settings/OdSettings.h"

namespace {

// Trailing slashes go first, so "/a/b//" gives "b" rather than an empty name. A lone "/" is kept
// by the length test and gives an empty name.
wxString NameOf(const wxString& path)
{
    wxString trimmed = path;
    while (trimmed.length() > 1 && trimmed.EndsWith("/"))
        trimmed.RemoveLast();
    const size_t slash = trimmed.rfind('/');
    return slash == wxString::npos ? trimmed : trimmed.substr(slash + 1);
}

}  // namespace

std::vector<OdBatchItem> OdPasteInto(const wxArrayString& sources, const wxString& folder,
                                     const OdSettings& settings)
{
    std::vector<OdBatchItem> items;
    for (const wxString& source : sources) {
        const wxString name = NameOf(source);
        OdBatchItem item{source, folder + "/" + name, OdBatchOutcome::Failed};
        // The name is checked before anything is copied. Folders are tested ahead of the extension
        // filter, which therefore applies only to the sources themselves when they are files.
        if (!OdIsPlainName(name))
            item.outcome = OdBatchOutcome::Failed;
        else if (OdIsFolder(source))
            item.outcome = OdCopyFolderTree(source, item.target).Ok() ? OdBatchOutcome::Done : OdBatchOutcome::Failed;
        else if (!settings.IsFileExt(name).Ok())
            item.outcome = OdBatchOutcome::Skipped;
        else
            item.outcome = OdCopyFile(source, item.target).Ok() ? OdBatchOutcome::Done : OdBatchOutcome::Failed;
        items.push_back(item);
    }
    return items;
}

std::vector<OdBatchItem> OdMoveInto(const wxArrayString& sources, const wxString& folder,
                                    const OdSettings& settings)
{
    std::vector<OdBatchItem> items;
    for (const wxString& source : sources) {
        const wxString name = NameOf(source);
        OdBatchItem item{source, folder + "/" + name, OdBatchOutcome::Failed};
        const bool isFolder = OdIsFolder(source);
        // Missing is tested first, so a vanished file is not reported as skipped for its
        // extension.
        if (!isFolder && !OdPathExists(source))
            item.outcome = OdBatchOutcome::Missing;
        else if (!isFolder && !settings.IsFileExt(name).Ok())
            item.outcome = OdBatchOutcome::Skipped;
        else if (!OdIsPlainName(name))
            item.outcome = OdBatchOutcome::Failed;
        else if (OdSameItem(source, item.target))
            item.outcome = OdBatchOutcome::Unchanged;
        else
            item.outcome = OdMovePath(source, item.target, false).Ok() ? OdBatchOutcome::Done : OdBatchOutcome::Failed;
        items.push_back(item);
    }
    return items;
}

size_t OdCountOutcome(const std::vector<OdBatchItem>& items, OdBatchOutcome outcome)
{
    size_t count = 0;
    for (const OdBatchItem& item : items)
        count += item.outcome == outcome;
    return count;
}
