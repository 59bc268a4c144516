// Hostile tag files: archives that inflate past every sensible size, names that leave their folder,
// documents the parser must not see. Each opens in a real page with a message, read-only, is never
// written back, and leaves nothing past the limits in the scratch folder.
#include "FileOpsTestUtil.h"
#include "TagTestUtil.h"
#include "canvas/OdTags.h"
#include "base/OdMenus.h"
#include "pages/OdI_Tags.h"
#include "util/OdLimits.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/uiaction.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdint>
#include <fstream>
#include <functional>

using namespace fileopstest;

namespace {

// The address sanitizer keeps freed blocks in quarantine and pads every block, so resident memory runs
// well above what the program holds; its build only checks that nothing grows by the gigabyte.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kSanitizerMemoryFactor = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kSanitizerMemoryFactor = 4;
#else
constexpr long kSanitizerMemoryFactor = 1;
#endif
#else
constexpr long kSanitizerMemoryFactor = 1;
#endif

const std::string goodXml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ODZ X=\"0\" Y=\"0\">\n"
                            " <Text>a<Base X=\"0\" Y=\"0\" W=\"80\" H=\"40\" LineColor=\"#000000\" BackColor=\"#FFFFFF\""
                            " TextColor=\"#000000\" ID=\"1\"/></Text>\n <Base X=\"0\" Y=\"0\" W=\"80\" H=\"40\""
                            " LineColor=\"#000000\" BackColor=\"#FFFFFF\" TextColor=\"#000000\" ID=\"0\"/>\n</ODZ>\n";

// One entry of a hand-made archive: its bytes, or `zeros` zero bytes streamed in (never held whole).
struct Entry {
    wxString name;
    std::string bytes;
    std::uint64_t zeros = 0;
};

void WriteArchive(const wxString& path, const std::vector<Entry>& entries)
{
    wxFFileOutputStream file(path, "wb");
    ASSERT_TRUE(file.IsOk());
    wxZipOutputStream zip(file, 9);
    const std::string block(1 << 20, '\0');
    for (const Entry& e : entries) {
        ASSERT_TRUE(zip.PutNextEntry(e.name));
        zip.Write(e.bytes.data(), e.bytes.size());
        for (std::uint64_t left = e.zeros; left > 0;) {
            const size_t n = static_cast<size_t>(std::min<std::uint64_t>(left, block.size()));
            zip.Write(block.data(), n);
            left -= n;
        }
        ASSERT_TRUE(zip.CloseEntry());
    }
    ASSERT_TRUE(zip.Close());
}

// Rewrites the uncompressed size every header of the archive declares for `name`, as a forger would.
void ForgeDeclaredSize(const wxString& path, const std::string& name, uint32_t size)
{
    std::string bytes = testutil::ReadBytes(path);
    auto put32 = [&](size_t at) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    size_t patched = 0;
    for (size_t at = 0; at + 46 < bytes.size(); ++at) {
        if (bytes.compare(at, 4, "PK\x03\x04") == 0 && bytes.compare(at + 30, name.size(), name) == 0) {
            put32(at + 22);
            ++patched;
        } else if (bytes.compare(at, 4, "PK\x01\x02") == 0 && bytes.compare(at + 46, name.size(), name) == 0) {
            put32(at + 24);
            ++patched;
        }
    }
    ASSERT_EQ(patched, 2u) << "both headers of " << name;
    testutil::WriteBytes(path, bytes);
}

std::uint64_t FolderBytes(const wxString& folder)
{
    std::uint64_t total = 0;
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& f : files)
        total += static_cast<std::uint64_t>(wxFileName::GetSize(f).GetValue());
    return total;
}

// The process's peak resident size in kB, as the kernel counts it since the last reset.
long PeakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The refusal of a diagram: message 280 naming what the archive holds past which limit.
class ExpectRefusal : public wxExpectModalBase<wxMessageDialog> {
public:
    explicit ExpectRefusal(const wxString& reason) : reason(reason) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetMessage(), wxString::Format(OdMsg(280), reason));
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "the refusal of the diagram: " + reason; }

private:
    wxString reason;
};

unsigned long Mb(std::uint64_t bytes) { return static_cast<unsigned long>(bytes >> 20); }

class TagLimitsTest : public FileOpsTest {
protected:
    tagtest::ScratchBase scratch;

    void SetUp() override
    {
        FileOpsTest::SetUp();
        settings->SetFileExtText("txt,rtf,odz");
    }

    OdI_Tags* Diagram() const { return dynamic_cast<OdI_Tags*>(page->GetCurrentEditor()); }
};

}  // namespace

TEST_F(TagLimitsTest, HostileDiagramsAreRefusedWithWordsAndNeverWrittenBack)
{
    using namespace OdTagLimits;
    const std::uint64_t inflating = MaxEntryBytes * 5 / 2;   // 160 MB of zeros pack to about 160 kB
    const std::string deep = "<?xml version=\"1.0\"?>" + [] {
        std::string open, close;
        for (int i = 0; i < 200; ++i) {
            open += "<ODZ>";
            close += "</ODZ>";
        }
        return open + close;
    }();
    std::vector<Entry> many;
    for (std::uint64_t i = 0; i <= MaxEntries; ++i)
        many.push_back({wxString::Format("%llud.txt", static_cast<unsigned long long>(i)), "", 0});
    many.push_back({"OndrelTag.xml", goodXml, 0});

    struct Case {
        const char* name;
        std::function<void(const wxString&)> write;
        wxString reason;
    };
    const Case cases[] = {
        {"inflating_entry", [&](const wxString& p) { WriteArchive(p, {{"OndrelTag.xml", goodXml, 0}, {"zeros.bin", "", inflating}}); },
         wxString::Format(OdMsg(281), "zeros.bin", Mb(MaxEntryBytes))},
        // The headers claim 1000 bytes: only counting what comes out of the inflater stops it, once
        // the entry has grown past the floor of the ratio.
        {"declared_size_lies",
         [&](const wxString& p) {
             WriteArchive(p, {{"OndrelTag.xml", goodXml, 0}, {"zeros.bin", "", inflating}});
             ForgeDeclaredSize(p, "zeros.bin", 1000);
         },
         wxString::Format(OdMsg(282), "zeros.bin", static_cast<unsigned long>(MaxCompressionRatio))},
        {"packed_too_tight",
         [&](const wxString& p) { WriteArchive(p, {{"OndrelTag.xml", goodXml, 0}, {"zeros.bin", "", RatioFloorBytes * 2}}); },
         wxString::Format(OdMsg(282), "zeros.bin", static_cast<unsigned long>(MaxCompressionRatio))},
        {"too_many_entries", [&](const wxString& p) { WriteArchive(p, many); },
         wxString::Format(OdMsg(284), static_cast<unsigned long>(MaxEntries))},
        {"doctype",
         [&](const wxString& p) {
             WriteArchive(p, {{"OndrelTag.xml", "<?xml version=\"1.0\"?><!DOCTYPE ODZ [<!ENTITY a \"aaaa\">]><ODZ>&a;</ODZ>", 0}});
         },
         OdMsg(286)},
        {"leaves_its_folder",
         [&](const wxString& p) { ASSERT_TRUE(wxCopyFile(wxString(ONDREL_TEST_DATA) + "/tags/slip-parent.odz", p)); },
         wxString::Format(OdMsg(285), "../ondrel-slip-evil.txt")},
        {"deep_nesting", [&](const wxString& p) { WriteArchive(p, {{"OndrelTag.xml", deep, 0}}); }, OdMsg(286)},
    };

    for (const Case& c : cases)
        c.write(root + "/" + c.name + ".odz");
    Build();
    pagestest::WaitShown(frame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString name = wxString(c.name) + ".odz";
        const std::string before = testutil::ReadBytes(root + "/" + name);
        ASSERT_TRUE(Item(name).IsOk());

        ResetPeakResident();
        const long peakBefore = PeakResidentKb();
        wxTEST_DIALOG(Select(name), ExpectRefusal(c.reason));
        ASSERT_TRUE(testutil::YieldUntil([&] { return Diagram() != nullptr; }));
        // Nothing past one entry's limit was unpacked, nor held in memory.
        EXPECT_LT(FolderBytes(scratch.File("Files/ODZ")), MaxEntryBytes + (1u << 20));
        EXPECT_LT(PeakResidentKb() - peakBefore, static_cast<long>(MaxEntryBytes >> 10) * kSanitizerMemoryFactor)
            << "kB more at peak";

        // Nothing can be changed, and a save writes nothing.
        EXPECT_FALSE(Diagram()->IsEditable());
        EXPECT_TRUE(Diagram()->GetCanvas()->IsReadOnly());
        Diagram()->GetCanvas()->SetFocus();
        wxUIActionSimulator().Char('x');
        wxUIActionSimulator().Char('s', wxMOD_CONTROL);
        frame->GetNotebook()->SaveCurrent(true);
        // The window answers: a call posted now runs.
        bool answered = false;
        frame->CallAfter([&] { answered = true; });
        EXPECT_TRUE(testutil::YieldUntil([&] { return answered; }));
        EXPECT_TRUE(testutil::ReadBytes(root + "/" + name) == before) << "the refused file was written";
        Select("a.txt");
    }
    // Closing the diagrams leaves no scratch behind.
    frame->Destroy();
    frame = nullptr;
    for (int i = 0; i < 5; ++i)
        wxYield();
    EXPECT_EQ(FolderBytes(scratch.File("Files/ODZ")), 0u);
}

// Entries a diagram does not use go back into the file it saves, without being held in memory, and
// the scratch folder goes with the canvas.
TEST(TagLimits, UnusedEntriesAreCopiedThroughAndTheScratchFolderGoesWithTheCanvas)
{
    tagtest::ScratchBase scratch;
    const wxString path = scratch.File("kept.odz");
    const std::string extra(3u << 20, 'q');
    WriteArchive(path, {{"OndrelTag.xml", goodXml, 0}, {"1d.txt", "a\r\n", 0}, {"notes.bin", extra, 0}});
    wxString own;
    {
        OdTagCanvas canvas(7);
        ASSERT_TRUE(canvas.OpenTagFile(path).Ok());
        ASSERT_TRUE(OdTagCanvas::GetScratchFolder(7, own).Ok());
        tagtest::AddText(canvas, 100, 100, 50, 30, "new");
        ASSERT_TRUE(canvas.SaveTagFile(canvas.GetItems(), path).Ok());
        ASSERT_TRUE(canvas.SaveTagFile(canvas.GetItems(), path).Ok()) << "kept entries survive more than one save";
    }
    EXPECT_FALSE(wxDirExists(own)) << "the canvas's scratch folder stays after it closed";

    wxFFileInputStream file(path, "rb");
    wxZipInputStream zip(file);
    std::map<wxString, std::string> entries;
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        std::string bytes;
        char buf[65536];
        while (zip.Read(buf, sizeof buf).LastRead() > 0)
            bytes.append(buf, zip.LastRead());
        entries[entry->GetName()] = bytes;
    }
    ASSERT_EQ(entries.count("notes.bin"), 1u);
    EXPECT_TRUE(entries["notes.bin"] == extra);
    EXPECT_EQ(entries.count("OndrelTag.xml"), 1u);
}
