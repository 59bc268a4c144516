#pragma once
#include "find/OdFindWords.h"
#include "find/OdPlainTextMatch.h"
#include "platform/OdDirList.h"

#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class OdSettings;

// One file or folder a search may find, as the tree shows it.
struct OdFindItem {
    wxString path;
    wxString name;   // the tree's name of the item
    bool isFolder = false;
};

// The folder that holds the item at `itemPath`, relative to the search's start folder `startFolder`
// ("Sub/deep"); empty for an item directly inside the start folder or one outside it.
wxString OdFindRelativeFolder(const wxString& startFolder, const wxString& itemPath);

// Which reader gives a file's text for the search: the one the editors open its kind with. Images
// and tag files hold no text.
enum class OdTextReader { None, PlainText, RichText };
OdTextReader OdTextReaderOf(const wxString& path, bool odzEnabled);

// The test of one pass, compiled once and used from several threads at once.
class OdFindPassTest {
public:
    OdFindPassTest(const OdFindPass& pass, bool odzEnabled);

    // The item's whole name (a file's extension included) contains the name word, case-insensitive;
    // or, with a text word, a file's text contains it (case-sensitive), read with the reader of its
    // kind. Without a text word only the name decides. A file that cannot be read holds no text.
    bool Matches(const OdFindItem& item) const;
    // The same, the file read as `fileName` inside `folder`, the folder it was collected from.
    bool Matches(const OdFindItem& item, const OdOpenFolder& folder, const std::string& fileName) const;

private:
    bool NameMatches(const OdFindItem& item) const;
    bool Matches(const OdFindItem& item, const OdOpenFolder* folder, const std::string& fileName) const;
    // The text test on a file's whole bytes (which may be changed), by the reader of its kind.
    bool BytesMatch(char* data, size_t size, OdTextReader reader) const;
    // The text test on a file too large to be read whole for a search.
    bool LargeFileMatches(const wxString& path, OdTextReader reader) const;

    wxString nameWordLower;
    wxString textWord;
    std::unique_ptr<OdPlainTextMatcher> text;
    bool odzEnabled;
};

// Told how many items have been tested, counting from the first without a gap, while a pass runs;
// called on the thread that runs the pass, at least every few hundredths of a second. Answering false
// stops the pass: only the items counted in that call count as tested.
using OdFindProgress = std::function<bool(size_t tested)>;

// Answers whether one item matches; called from several threads at once.
using OdFindItemTest = std::function<bool(const OdFindItem& item)>;

// Tests `candidates` (indices into `items`) with `test` on `workers` threads (the machine's when 0)
// and returns the indices of the matching ones, in candidate order. `tested` (optional) receives how
// many candidates, from the first without a gap, count as tested: all of them unless `progress`
// stopped the pass, and only the matches among those are returned.
std::vector<size_t> OdRunFindPass(const std::vector<OdFindItem>& items, const std::vector<size_t>& candidates,
                                  const OdFindItemTest& test, const OdFindProgress& progress = nullptr,
                                  unsigned workers = 0, size_t* tested = nullptr);

// Runs every pass: the first over all items (with `progress`), each later one over the previous
// results. The items must match every pass. With no pass, `previous` is returned as it is.
// `test` (optional) replaces how an item is tested with a pass's test (the pass's own Matches).
using OdFindPassItemTest = std::function<bool(const OdFindItem& item, const OdFindPassTest& pass)>;
std::vector<size_t> OdRunFindPasses(const std::vector<OdFindItem>& items, const std::vector<OdFindPass>& passes,
                                    bool odzEnabled, const std::vector<size_t>& previous,
                                    const OdFindProgress& progress = nullptr, unsigned workers = 0,
                                    const OdFindPassItemTest& test = nullptr);

// Collects what the tree shows below `folder`, read from disk: children in tree order, each folder
// followed by its own contents when `subfolders` (depth first). A folder that leads back to one on
// the way down (a link to a folder above) is listed but not entered again.
void OdCollectFromDisk(const wxString& folder, bool subfolders, const OdSettings& settings,
                       std::vector<OdFindItem>& items);

// Collects below `folder` into `items` as OdCollectFromDisk does and runs every pass over them as
// OdRunFindPasses does (with no previous results), giving the same answers. The first pass runs on
// `workers` threads (the machine's when 0) while the collection goes on: each folder's items are
// tested as soon as the folder is listed, its files read relative to it.
std::vector<size_t> OdFindOnDisk(const wxString& folder, bool subfolders, const OdSettings& settings,
                                 const std::vector<OdFindPass>& passes, std::vector<OdFindItem>& items,
                                 unsigned workers = 0);
