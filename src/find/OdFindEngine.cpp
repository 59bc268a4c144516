#include "find/OdFindEngine.h"

#include "files/OdFileKind.h"
#include "files/OdTreeEntries.h"
#include "platform/OdFileRead.h"
#include "settings/OdSettings.h"
#include "text/OdRtfFile.h"
#include "util/OdLimits.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

wxString OdFindRelativeFolder(const wxString& startFolder, const wxString& itemPath)
{
    const size_t slash = itemPath.rfind('/');
    if (slash == wxString::npos)
        return wxString();
    const wxString folder = itemPath.substr(0, slash);
    wxString start = startFolder;
    while (start.length() > 1 && start.EndsWith("/"))
        start.RemoveLast();
    const wxString prefix = start == "/" ? start : start + "/";
    return folder.StartsWith(prefix) ? folder.substr(prefix.length()) : wxString();
}

OdTextReader OdTextReaderOf(const wxString& path, bool odzEnabled)
{
    switch (GetFileKind(path, odzEnabled)) {
    case KindText: return OdTextReader::PlainText;
    case KindRtf: return OdTextReader::RichText;
    default: return OdTextReader::None;
    }
}

OdFindPassTest::OdFindPassTest(const OdFindPass& pass, bool odzEnabled)
    : nameWordLower(pass.nameWord.Lower()), textWord(pass.textWord), odzEnabled(odzEnabled)
{
    if (!pass.textWord.empty())
        text = std::make_unique<OdPlainTextMatcher>(pass.textWord);
}

bool OdFindPassTest::NameMatches(const OdFindItem& item) const
{
    // People search by what they see in the tree, the extension included ("png" finds pictures).
    return !nameWordLower.empty() && item.name.Lower().find(nameWordLower) != wxString::npos;
}

namespace {

// What one thread testing files keeps from one file to the next: the folder the last file was in,
// held open so that the next file of that folder is opened relative to it, and the room of the last
// file's bytes.
class FileReader {
public:
    // The whole file at `path`, or nullptr when it cannot be read (EFBIG in `failure` for one too
    // large to be read whole). Valid until the next call.
    OdFileBytes* Read(const wxString& path, int* failure)
    {
        const size_t slash = path.rfind('/');
        if (slash == wxString::npos || slash + 1 == path.length())
            return OdReadWholeFile(path, bytes, failure, OdLimits::FindWholeReadBytes).Ok() ? &bytes : nullptr;
        const wxString folderPath = path.substr(0, slash == 0 ? 1 : slash);
        if (folderPath != openPath || !folder.IsOpen()) {
            openPath = folderPath;
            folder.Open(folderPath);
        }
        const std::string fileName(path.substr(slash + 1).fn_str());
        return folder.IsOpen() && folder.ReadFile(fileName, bytes, OdLimits::FindWholeReadBytes, failure) ? &bytes
                                                                                                           : nullptr;
    }
    // The whole file `fileName` inside `inFolder`, as Read.
    OdFileBytes* ReadIn(const OdOpenFolder& inFolder, const std::string& fileName, int* failure)
    {
        return inFolder.ReadFile(fileName, bytes, OdLimits::FindWholeReadBytes, failure) ? &bytes : nullptr;
    }
    // A very large file's room is not kept for the files after it.
    void Done() { bytes.DropRoomAbove(RoomKept); }

private:
    static constexpr size_t RoomKept = size_t(4) << 20;

    OdOpenFolder folder;
    wxString openPath;
    OdFileBytes bytes;
};

// The reader of the thread running a pass's worker, if it is one.
thread_local FileReader* threadReader = nullptr;

// Makes a reader the current thread's for its lifetime.
class ThreadReaderScope {
public:
    ThreadReaderScope() { threadReader = &reader; }
    ~ThreadReaderScope() { threadReader = nullptr; }

private:
    FileReader reader;
};

}  // namespace

bool OdFindPassTest::Matches(const OdFindItem& item) const { return Matches(item, nullptr, std::string()); }

bool OdFindPassTest::Matches(const OdFindItem& item, const OdOpenFolder& folder, const std::string& fileName) const
{
    return Matches(item, &folder, fileName);
}

bool OdFindPassTest::Matches(const OdFindItem& item, const OdOpenFolder* folder, const std::string& fileName) const
{
    if (NameMatches(item))
        return true;
    if (!text || item.isFolder)
        return false;
    const OdTextReader reader = OdTextReaderOf(item.path, odzEnabled);
    if (reader == OdTextReader::None)
        return false;
    OdFileBytes ownBytes;
    OdFileBytes* bytes = nullptr;
    int failure = 0;
    if (threadReader)
        bytes = folder ? threadReader->ReadIn(*folder, fileName, &failure) : threadReader->Read(item.path, &failure);
    else if (folder ? folder->ReadFile(fileName, ownBytes, OdLimits::FindWholeReadBytes, &failure)
                    : OdReadWholeFile(item.path, ownBytes, &failure, OdLimits::FindWholeReadBytes).Ok())
        bytes = &ownBytes;
    if (!bytes)
        return failure == EFBIG && LargeFileMatches(item.path, reader);
    const bool found = BytesMatch(bytes->Data(), bytes->Size(), reader);
    if (threadReader)
        threadReader->Done();
    return found;
}

bool OdFindPassTest::BytesMatch(char* data, size_t size, OdTextReader reader) const
{
    if (reader == OdTextReader::PlainText)
        return text->Matches(data, size);
    // Formatting may split a word in the file's bytes: the text the editor shows is searched.
    OdRtfRuns runs;
    return OdRtfRunsOfBytes(data, size, runs).Ok() && OdRunsText(runs).find(textWord) != wxString::npos;
}

bool OdFindPassTest::LargeFileMatches(const wxString& path, OdTextReader reader) const
{
    if (reader == OdTextReader::PlainText)
        return text->LargeFileMatches(path);
    // A rich-text note is parsed whole, as the editor opens it; one it would not open holds nothing.
    OdFileBytes bytes;
    return OdReadWholeFile(path, bytes, nullptr, OdLimits::RichNoteBytes).Ok() &&
           BytesMatch(bytes.Data(), bytes.Size(), reader);
}

namespace {

// How often the thread that runs a pass reports progress while the workers test.
constexpr std::chrono::milliseconds ProgressInterval(30);

enum ItemState : uint8_t { Untested = 0, NoMatch = 1, Match = 2 };

}  // namespace

std::vector<size_t> OdRunFindPass(const std::vector<OdFindItem>& items, const std::vector<size_t>& candidates,
                                  const OdFindItemTest& test, const OdFindProgress& progress, unsigned workers,
                                  size_t* testedOut)
{
    const size_t count = candidates.size();
    if (workers == 0)
        workers = std::max(1u, std::thread::hardware_concurrency());
    workers = static_cast<unsigned>(std::min<size_t>(workers, std::max<size_t>(count, 1)));

    std::unique_ptr<std::atomic<uint8_t>[]> states(new std::atomic<uint8_t>[count]);
    for (size_t i = 0; i < count; ++i)
        states[i].store(Untested, std::memory_order_relaxed);
    std::atomic<size_t> next(0);
    std::atomic<bool> stop(false);
    std::mutex mutex;
    std::condition_variable allDone;
    unsigned running = workers;

    auto work = [&] {
        const ThreadReaderScope reader;
        for (;;) {
            if (stop.load(std::memory_order_relaxed))
                break;
            const size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count)
                break;
            const bool match = test(items[candidates[i]]);
            states[i].store(match ? Match : NoMatch, std::memory_order_release);
        }
        std::lock_guard<std::mutex> lock(mutex);
        if (--running == 0)
            allDone.notify_all();
    };

    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back(work);

    size_t tested = 0;
    bool stopped = false;
    auto advance = [&] {
        while (tested < count && states[tested].load(std::memory_order_acquire) != Untested)
            ++tested;
    };
    if (progress) {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            const bool finished = allDone.wait_for(lock, ProgressInterval, [&] { return running == 0; });
            if (finished)
                break;
            lock.unlock();
            advance();
            const bool goOn = progress(tested);
            lock.lock();
            if (!goOn) {
                stop.store(true);
                stopped = true;
                break;
            }
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    // A stopped pass keeps what it had tested when it was told to stop, as the user last saw it;
    // items the workers finished meanwhile do not count.
    if (!stopped)
        advance();

    if (testedOut)
        *testedOut = tested;
    std::vector<size_t> found;
    for (size_t i = 0; i < tested; ++i)
        if (states[i].load(std::memory_order_relaxed) == Match)
            found.push_back(candidates[i]);
    return found;
}

namespace {

// Passes from the second on, each over the previous one's results.
std::vector<size_t> RunLaterPasses(const std::vector<OdFindItem>& items, const std::vector<OdFindPass>& passes,
                                   bool odzEnabled, std::vector<size_t> found, unsigned workers,
                                   const OdFindPassItemTest& test)
{
    for (size_t k = 1; k < passes.size(); ++k) {
        const OdFindPassTest pass(passes[k], odzEnabled);
        const OdFindItemTest itemTest = [&](const OdFindItem& item) { return test ? test(item, pass) : pass.Matches(item); };
        found = OdRunFindPass(items, found, itemTest, nullptr, workers);
    }
    return found;
}

}  // namespace

std::vector<size_t> OdRunFindPasses(const std::vector<OdFindItem>& items, const std::vector<OdFindPass>& passes,
                                    bool odzEnabled, const std::vector<size_t>& previous,
                                    const OdFindProgress& progress, unsigned workers, const OdFindPassItemTest& test)
{
    if (passes.empty())
        return previous;
    std::vector<size_t> all(items.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    const OdFindPassTest first(passes[0], odzEnabled);
    const OdFindItemTest itemTest = [&](const OdFindItem& item) { return test ? test(item, first) : first.Matches(item); };
    return RunLaterPasses(items, passes, odzEnabled, OdRunFindPass(items, all, itemTest, progress, workers), workers,
                          test);
}

namespace {

// Items collected from one folder, next to each other in collection order, with the folder they are
// in held open for the worker that tests them.
struct CollectedRun {
    std::shared_ptr<const OdOpenFolder> folder;
    std::vector<OdFindItem> items;
    std::vector<std::string> fileNames;
    std::vector<uint8_t> matches;
};

// Appends `item` to `items`, leaving it empty, without copying its strings.
void MoveItem(OdFindItem& item, std::vector<OdFindItem>& items)
{
    items.emplace_back();
    items.back().path.swap(item.path);
    items.back().name.swap(item.name);
    items.back().isFolder = item.isFolder;
}

// At most this many items in one run, so that a large folder is shared among the workers.
constexpr size_t RunLength = 64;
// Runs collected but not yet taken by a worker; the collection waits beyond this (each holds its
// folder open).
constexpr size_t PendingRunsMax = 64;

// Collects what the tree shows below a folder, read from disk, handing the items over in runs.
class DiskCollector {
public:
    using Sink = std::function<void(std::shared_ptr<CollectedRun> run)>;

    DiskCollector(bool subfolders, const OdSettings& settings, Sink sink)
        : subfolders(subfolders), settings(settings), sink(std::move(sink))
    {
    }

    void Collect(const wxString& folder)
    {
        auto open = std::make_shared<OdOpenFolder>();
        if (!open->Open(folder))
            return;
        OdFolderId id;
        if (open->Id(id))
            way.push_back(id);
        CollectBelow(open, folder);
    }

private:
    void CollectBelow(const std::shared_ptr<OdOpenFolder>& folder, const wxString& path)
    {
        std::vector<OdDirEntry> entries;
        // A search needs no file modes: the kinds come with the folder's records.
        if (!OdListTreeEntries(*folder, settings, entries, OdDirDetail::KindOnly))
            return;
        std::shared_ptr<CollectedRun> run;
        auto handOver = [&] {
            if (run)
                sink(std::move(run));
            run.reset();
        };
        for (size_t e = 0; e < entries.size(); ++e) {
            OdDirEntry& entry = entries[e];
            if (!run) {
                run = std::make_shared<CollectedRun>();
                run->folder = folder;
                const size_t length = std::min(RunLength, entries.size() - e);
                run->items.reserve(length);
                run->fileNames.reserve(length);
            }
            // Filled in place: a string copied is a string allocated.
            run->items.emplace_back();
            OdFindItem& item = run->items.back();
            item.path = OdJoinPath(path, entry.name);
            item.name.swap(entry.name);
            item.isFolder = entry.isFolder;
            run->fileNames.push_back(std::move(entry.fileName));
            const OdFindItem& added = run->items.back();
            const std::string& fileName = run->fileNames.back();
            if (!added.isFolder || !subfolders) {
                if (run->items.size() == RunLength)
                    handOver();
                continue;
            }
            auto child = std::make_shared<OdOpenFolder>();
            OdFolderId id;
            if (!child->OpenIn(*folder, fileName) || !child->Id(id) || std::find(way.begin(), way.end(), id) != way.end()) {
                if (run->items.size() == RunLength)
                    handOver();
                continue;
            }
            const wxString childPath = added.path;
            // The folder's contents come next in collection order: the run ends here.
            handOver();
            way.push_back(id);
            CollectBelow(child, childPath);
            way.pop_back();
        }
        handOver();
    }

    bool subfolders;
    const OdSettings& settings;
    Sink sink;
    // The folders on the way down, to see a link that leads back up.
    std::vector<OdFolderId> way;
};

}  // namespace

void OdCollectFromDisk(const wxString& folder, bool subfolders, const OdSettings& settings,
                       std::vector<OdFindItem>& items)
{
    DiskCollector collector(subfolders, settings, [&](std::shared_ptr<CollectedRun> run) {
        for (OdFindItem& item : run->items)
            MoveItem(item, items);
    });
    collector.Collect(folder);
}

std::vector<size_t> OdFindOnDisk(const wxString& folder, bool subfolders, const OdSettings& settings,
                                 const std::vector<OdFindPass>& passes, std::vector<OdFindItem>& items,
                                 unsigned workers)
{
    items.clear();
    if (passes.empty()) {
        OdCollectFromDisk(folder, subfolders, settings, items);
        return {};
    }
    if (workers == 0)
        workers = std::max(1u, std::thread::hardware_concurrency());
    const bool odzEnabled = settings.check_extodz_enable;
    const OdFindPassTest first(passes[0], odzEnabled);

    std::vector<std::shared_ptr<CollectedRun>> runs;   // in collection order
    std::deque<CollectedRun*> pending;
    bool collected = false;
    std::mutex mutex;
    std::condition_variable runReady, roomFreed;

    auto work = [&] {
        const ThreadReaderScope reader;
        for (;;) {
            CollectedRun* run = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex);
                runReady.wait(lock, [&] { return !pending.empty() || collected; });
                if (pending.empty())
                    return;
                run = pending.front();
                pending.pop_front();
            }
            roomFreed.notify_one();
            run->matches.resize(run->items.size());
            for (size_t i = 0; i < run->items.size(); ++i)
                run->matches[i] = first.Matches(run->items[i], *run->folder, run->fileNames[i]);
            // The folder closes once its last run is tested.
            run->folder.reset();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back(work);

    DiskCollector collector(subfolders, settings, [&](std::shared_ptr<CollectedRun> run) {
        runs.push_back(run);
        {
            std::unique_lock<std::mutex> lock(mutex);
            roomFreed.wait(lock, [&] { return pending.size() < PendingRunsMax; });
            pending.push_back(run.get());
        }
        runReady.notify_one();
    });
    collector.Collect(folder);
    {
        std::lock_guard<std::mutex> lock(mutex);
        collected = true;
    }
    runReady.notify_all();
    // The collecting thread tests what is left too.
    work();
    for (std::thread& thread : threads)
        thread.join();

    size_t total = 0;
    for (const std::shared_ptr<CollectedRun>& run : runs)
        total += run->items.size();
    items.reserve(total);
    std::vector<size_t> found;
    for (const std::shared_ptr<CollectedRun>& run : runs) {
        for (size_t i = 0; i < run->items.size(); ++i) {
            if (run->matches[i])
                found.push_back(items.size());
            MoveItem(run->items[i], items);
        }
    }
    return RunLaterPasses(items, passes, odzEnabled, std::move(found), workers, nullptr);
}
