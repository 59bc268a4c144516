// The image pane (fitting a picture to the pane, read-only) and new image files made from a bitmap
// that another program put on the clipboard.

#include "ClipboardTestUtil.h"
#include "FileOpsTestUtil.h"
#include "base/OdMenus.h"
#include "image/OdImageFit.h"
#include "image/OdTextCtrlImage.h"
#include "pages/OdI_TextCtrlImage.h"
#include "util/OdImageDecode.h"

#include <wx/clipbrd.h>
#include <wx/mstream.h>

#include <cstring>

using namespace fileopstest;
using namespace pagestest;

namespace {

// Paints one solid colour, encodes it into a memory stream and hands back the encoded bytes, so
// the tests need no picture files of their own. A failed save is reported by EXPECT and does not
// stop the caller, which then goes on with whatever was written.
std::string EncodedImage(int width, int height, wxBitmapType type)
{
    // wxImage can save only in a format whose handler is registered, and wxWidgets registers just
    // the BMP one by itself, so this has to come before SaveFile.
    OdEnsurePngHandler();
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 30, 140, 200);
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, type));
    // CopyTo fills an existing buffer, so the string gets its full length first.
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Chooses the decoder from the file's first bytes rather than its extension, so a BMP saved under
// a PNG name still decodes here. Undecodable bytes give 0 x 0, which no expected size equals.
wxSize DecodedSize(const wxString& path)
{
    const std::string bytes = testutil::ReadBytes(path);
    // With fewer than four bytes compare uses what there is, so an empty file counts as not PNG
    // and goes to the BMP decoder.
    const bool png = bytes.compare(0, 4, "\x89PNG") == 0;
    const wxImage image = OdDecodeImage(bytes.data(), bytes.size(), png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_BMP);
    return image.IsOk() ? image.GetSize() : wxSize();
}

}  // namespace

TEST(ImageFit, ShownSizeAndScrollBars)
{
    // With fitting on, the smaller of the two ratios scales both sides and fractions are cut off.
    // For 800 x 900 in 400 x 300 the height ratio 300/900 is smaller than 400/800, so the width
    // becomes 800 * 300 / 900 = 266.
    const struct {
        const char* name;
        wxSize pane, picture;
        bool fit;
        wxSize shown;
        // Expected only with fitting off, as soon as one side is equal to the pane's or larger:
        // 400 in 400 scrolls, 399 x 299 does not.
        bool scrollBars;
    } rows[] = {
        {"smaller_in_both_is_not_enlarged", {400, 300}, {100, 50}, true, {100, 50}, false},
        {"wider_but_shorter_scales_by_width", {400, 300}, {800, 100}, true, {400, 50}, false},
        {"taller_scales_by_height", {400, 300}, {300, 600}, true, {150, 300}, false},
        {"both_larger_takes_the_smaller_ratio", {400, 300}, {800, 900}, true, {266, 300}, false},
        {"exactly_the_pane_stays", {400, 300}, {400, 300}, true, {400, 300}, false},
        {"fit_off_exactly_as_wide_scrolls", {400, 300}, {400, 10}, false, {400, 10}, true},
        {"fit_off_exactly_as_tall_scrolls", {400, 300}, {10, 300}, false, {10, 300}, true},
        {"fit_off_smaller_does_not_scroll", {400, 300}, {399, 299}, false, {399, 299}, false},
        {"fit_off_larger_keeps_its_size", {400, 300}, {2000, 1500}, false, {2000, 1500}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const OdImageFit fit = OdFitImage(row.pane, row.picture, row.fit);
        EXPECT_EQ(fit.shown, row.shown);
        EXPECT_EQ(fit.scrollBars, row.scrollBars);
    }
}

// Holds a real pane in a visible frame, since the tests depend on client sizes that the window
// system hands out.
class ImagePaneTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    wxFrame* frame = nullptr;
    OdTextCtrlImage* pane = nullptr;
    // Read through the callback given to the pane, so a test may flip it at any time and the next
    // Fit follows it.
    bool fitToPane = true;

    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "image", wxPoint(40, 40), wxSize(480, 360));
        // The frame is the pane's parent and wxWidgets destroys children with their parent, so
        // TearDown deals with the frame alone.
        pane = new OdTextCtrlImage(frame, [this] { return fitToPane; });
        frame->Show();
        testutil::SettleDisplay();
    }
    void TearDown() override { frame->Destroy(); }

    // Gives the frame a new client size, waits for the pane to follow, then refits. A failed
    // ASSERT in here leaves only this helper; the calling test carries on.
    void ResizePane(int width, int height)
    {
        frame->SetClientSize(width, height);
        // The new size may arrive only after some events have run. The 40 pixels of slack leave
        // room for a scroll bar: for a width of 300, 261 to 300 is accepted.
        ASSERT_TRUE(testutil::YieldUntil([&] { return pane->GetClientSize().x <= width && pane->GetClientSize().x > width - 40; }));
        // Comes after the wait because an earlier call would still measure the old client area.
        pane->Fit();
    }
};

TEST_F(ImagePaneTest, FittingRescalesFromTheLoadedPictureEachTime)
{
    testutil::WriteBytes(dir.File("wide.png"), EncodedImage(600, 100, wxBITMAP_TYPE_PNG));
    ResizePane(300, 300);
    ASSERT_TRUE(pane->OpenFile(dir.File("wide.png")).Ok());
    // Expected sizes are worked out from the width the pane really got, not from 300. At a client
    // width of 300 the height is 100 * 300 / 600 = 50.
    const int client = pane->GetClientSize().x;
    EXPECT_EQ(pane->GetShownBitmap().GetWidth(), client);
    EXPECT_EQ(pane->GetShownBitmap().GetHeight(), 100 * client / 600);

    // Smaller, then larger than the picture: back at its own size, not a blown-up small copy.
    ResizePane(150, 300);
    EXPECT_LT(pane->GetShownBitmap().GetWidth(), client);
    ResizePane(700, 300);
    // ResizePane accepts 661 to 700 here, so the pane is wider than the picture's 600 even if a
    // scroll bar takes some of it.
    EXPECT_EQ(pane->GetShownBitmap().GetSize(), wxSize(600, 100));

    // Fitting off: own size, scrollable over it.
    fitToPane = false;
    // The changed flag takes effect through the Fit call at the end of ResizePane.
    ResizePane(300, 300);
    EXPECT_EQ(pane->GetShownBitmap().GetSize(), wxSize(600, 100));
    EXPECT_EQ(pane->GetVirtualSize().x, 600);
    int unitX = 0, unitY = 0;
    pane->GetScrollPixelsPerUnit(&unitX, &unitY);
    // One pixel per scroll unit lets the scrolled range match the picture's 600 pixels without
    // rounding.
    EXPECT_EQ(unitX, 1);
}

TEST_F(ImagePaneTest, UndecodableFileFailsAndShowsNothing)
{
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"damaged.png", "\x89PNG\r\n\x1a\n not really"},
        {"empty.bmp", ""},
        {"text.png", "hello\n"},
    };
    testutil::WriteBytes(dir.File("good.png"), EncodedImage(20, 20, wxBITMAP_TYPE_PNG));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A good picture is loaded again before each bad file; otherwise an empty pane would not
        // prove that the failed load cleared it.
        ASSERT_TRUE(pane->OpenFile(dir.File("good.png")).Ok());
        testutil::WriteBytes(dir.File(row.name), row.bytes);
        EXPECT_FALSE(pane->OpenFile(dir.File(row.name)).Ok());
        EXPECT_FALSE(pane->HasPicture()) << "the earlier picture is gone";
        EXPECT_FALSE(pane->GetShownBitmap().IsOk());
        EXPECT_EQ(testutil::ReadBytes(dir.File(row.name)), row.bytes) << "never written";
    }
}

// A picture the pane will not show says why in words, both on the pane and to the page; one whose
// header declares more pixels than the limit is refused from its header, its size read rightly.
TEST_F(ImagePaneTest, RefusedPictureSaysWhy)
{
    // Starts from a valid 4 x 4 file and changes nothing but the declared size. A BMP header keeps
    // its width at byte 18 and its height at byte 22, little-endian, which is how the two integers
    // are copied on a little-endian machine.
    std::string hugeBmp = EncodedImage(4, 4, wxBITMAP_TYPE_BMP);
    const int32_t wide = 100000, tall = -100000;   // a negative height: rows stored top-down
    std::memcpy(&hugeBmp[18], &wide, 4);
    std::memcpy(&hugeBmp[22], &tall, 4);
    std::string hugePng = EncodedImage(4, 4, wxBITMAP_TYPE_PNG);
    const unsigned char side[4] = {0x00, 0x01, 0x86, 0xA0};   // 100000, big-endian
    // The PNG width starts at byte 16, after the 8-byte signature and the header chunk's length
    // and type, and the height follows at byte 20. The chunk's checksum stays that of the 4 x 4
    // picture.
    std::memcpy(&hugePng[16], side, 4);
    std::memcpy(&hugePng[20], side, 4);
    // One pane takes the rows in turn, so good.png at the end also shows that a picture that loads
    // clears the notice of the refusal before it.
    const struct {
        const char* name;
        std::string bytes;
        // Message number: 262 when the bytes cannot be decoded, 263 when too many pixels are
        // declared, 0 when the picture is shown.
        int notice;
    } rows[] = {
        {"damaged.png", "\x89PNG\r\n\x1a\n not really", 262},
        {"empty.bmp", "", 262},
        {"declares-100000x100000.png", hugePng, 263},
        {"declares-100000x100000.bmp", hugeBmp, 263},
        {"good.png", EncodedImage(20, 20, wxBITMAP_TYPE_PNG), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testutil::WriteBytes(dir.File(row.name), row.bytes);
        EXPECT_EQ(pane->OpenFile(dir.File(row.name)).Ok(), row.notice == 0);
        EXPECT_EQ(pane->GetNoticeId(), row.notice);
        if (row.notice == 263) {
            EXPECT_TRUE(pane->GetNotice().Contains("100000")) << pane->GetNotice();
        }
        EXPECT_EQ(pane->GetNotice().empty(), row.notice == 0);
    }
}

namespace {

// The image-name question: prompt message 95, empty; answered with `name` (or cancelled).
class ExpectImageName : public wxExpectModalBase<wxTextEntryDialog> {
public:
    explicit ExpectImageName(const wxString& name, bool ok = true) : name(name), ok(ok) {}

protected:
    // Runs in place of showing the dialog and returns the button pressed. The name is filled in
    // even when cancelling, so a cancelled paste has a usable name that it must ignore.
    int OnInvoked(wxTextEntryDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetValue(), "");
        dlg->SetValue(name);
        return ok ? wxID_OK : wxID_CANCEL;
    }
    wxString GetDefaultDescription() const override { return "image name " + name; }

private:
    wxString name;
    bool ok;
};

}  // namespace

class ImagePasteTest : public FileOpsTest {
protected:
    void SetUp() override
    {
        FileOpsTest::SetUp();
        // The picture has to be offered by another process; GTEST_SKIP in SetUp keeps the test
        // body from running.
        if (!cliptest::HaveXclip())
            GTEST_SKIP() << "xclip is needed to put a picture on the clipboard as another program does";
    }
    // Unequal sides, so a swapped width and height would be noticed.
    std::string OnClipboard() { return EncodedImage(64, 48, wxBITMAP_TYPE_PNG); }
};

TEST_F(ImagePasteTest, BitmapFromAnotherProgramBecomesAFileThatOpens)
{
    // The extension comes from the first picture type in the settings list, spelled as it is
    // there, and is added even though the name already ends in ".png". With "txt,bmp" the PNG from
    // the clipboard has to be encoded anew as BMP.
    const struct {
        const char* extensions;
        const char* written;   // the name given is always "photo.png"
        const char* magic;
    } rows[] = {
        {"txt,png", "photo.png.png", "\x89PNG"},
        {"txt,Png,bmp", "photo.png.Png", "\x89PNG"},
        {"txt,bmp", "photo.png.bmp", "BM"},
    };
    settings->SetFileExtText(rows[0].extensions);
    Build();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.extensions);
        settings->SetFileExtText(row.extensions);
        // The paste of the previous row opened its new file, so the target folder is selected
        // again.
        Select("sub");
        cliptest::XclipOffers("image/png", OnClipboard());
        wxTEST_DIALOG(Command(CMD_PASTE_IMAGE), ExpectImageName("photo.png"));
        const wxString path = root + "/sub/" + row.written;
        ASSERT_TRUE(wxFileExists(path));
        EXPECT_EQ(testutil::ReadBytes(path).substr(0, std::strlen(row.magic)), row.magic);
        EXPECT_EQ(DecodedSize(path), wxSize(64, 48));
        EXPECT_TRUE(Item("sub/" + wxString(row.written)).IsOk()) << "listed in the tree";
        EXPECT_EQ(Shown(), path) << "opened";
        // The cast gives null if the file was opened in another kind of editor, hence the ASSERT
        // before the pointer is used.
        auto* image = dynamic_cast<OdI_TextCtrlImage*>(page->GetCurrentEditor());
        ASSERT_TRUE(image) << "shown in the image pane";
        EXPECT_TRUE(image->GetControl()->HasPicture());
        EXPECT_FALSE(image->IsEditable());
    }
}

TEST_F(ImagePasteTest, RefusalsLeaveTheDiskAsItWas)
{
    settings->SetFileExtText("txt,png");
    Build();
    testutil::WriteBytes(root + "/sub/taken.png", "already here");
    Select("sub/c.txt");   // a file: its folder takes the picture
    // Taken after taken.png is written and before the first paste, so one comparison at the end
    // covers all the refusals.
    const auto before = pagestest::Snapshot(dir.Path());

    cliptest::XclipOffers("image/png", OnClipboard());
    // The dialogs must appear in the order listed. "taken" turns into taken.png, which exists, so
    // message 98 names the reason before 97 ends the paste.
    wxTEST_DIALOG(Command(CMD_PASTE_IMAGE), ExpectImageName("taken"), ExpectMessage(98), ExpectMessage(97));
    wxTEST_DIALOG(Command(CMD_PASTE_IMAGE), ExpectImageName("../escaped"), ExpectMessage(206), ExpectMessage(97));
    wxTEST_DIALOG(Command(CMD_PASTE_IMAGE), ExpectImageName(""), ExpectMessage(97));
    wxTEST_DIALOG(Command(CMD_PASTE_IMAGE), ExpectImageName("photo", false), ExpectMessage(97));
    // A list without a picture extension leaves no format to save in; the name is still asked,
    // then message 96 comes instead of 97.
    settings->SetFileExtText("txt,rtf");
    wxTEST_DIALOG(Command(CMD_PASTE_IMAGE), ExpectImageName("photo"), ExpectMessage(96));
    settings->SetFileExtText("txt,png");
    {
        // The inner block closes the clipboard again before the paste needs to open it.
        wxClipboardLocker lock;
        ASSERT_FALSE(!lock);
        // The clipboard takes ownership of the data object, so it is not deleted here.
        wxTheClipboard->SetData(new wxTextDataObject("only text"));
    }
    // With no picture on offer the name is not even asked.
    wxTEST_DIALOG(Command(CMD_PASTE_IMAGE), ExpectMessage(97));

    EXPECT_EQ(pagestest::Snapshot(dir.Path()), before);
    EXPECT_EQ(Shown(), root + "/sub/c.txt") << "the note stays open";
}
