// The bitmaps the build lays out in Files/Bmp: every one the program loads is there, loads as a BMP,
// has its size, and shows a picture (not a blank), with the pressed and read-only variants told apart.
#include "TestHarness.h"

#include <wx/filename.h>
#include <wx/image.h>

#include <cstdlib>
#include <set>

namespace {

wxString BmpPath(const wxString& name)
{
    const char* env = std::getenv("ONDREL_FILES_DIR");
    wxString root = env && *env ? wxString::FromUTF8(env) : wxString(".");
    return root + "/Files/Bmp/" + name + ".bmp";
}

struct BitmapCase {
    const char* name;
    int width, height;
};

// Tool bars use 20 x 16 bitmaps, tree and tag-canvas icons 16 x 16.
const BitmapCase kBitmaps[] = {
    {"ToolBarImage", 20, 16},        {"ToolBarNewDir", 20, 16},       {"ToolBarNewTxt", 20, 16},
    {"ToolBarSave", 20, 16},         {"ToolBarTrash", 20, 16},        {"ToolBarWrite", 20, 16},
    {"rich_bold", 20, 16},           {"rich_colpen", 20, 16},         {"rich_italic", 20, 16},
    {"rich_marker", 20, 16},         {"rich_under", 20, 16},          {"foulder_close_16x16", 16, 16},
    {"foulder_open_16x16", 16, 16},  {"image_16x16", 16, 16},         {"od_icon_16x16", 16, 16},
    {"odz_arrow_16x16", 16, 16},     {"odz_arrow_16x16s", 16, 16},    {"odz_colback_16x16", 16, 16},
    {"odz_colline_16x16", 16, 16},   {"odz_connect_16x16", 16, 16},   {"odz_connect_16x16s", 16, 16},
    {"odz_file_16x16", 16, 16},      {"odz_image_16x16s", 16, 16},    {"odz_read_16x16", 16, 16},
    {"rtf_file_16x16", 16, 16},      {"rtf_read_16x16", 16, 16},      {"text_file_16x16", 16, 16},
    {"text_file_16x16s", 16, 16},    {"text_read_16x16", 16, 16},     {"splash", 420, 240},
};

// The number of pixels whose colour differs from the corner pixel (the background).
int PixelsOffBackground(const wxImage& img)
{
    const unsigned char* p = img.GetData();
    int count = 0;
    for (int i = 0; i < img.GetWidth() * img.GetHeight(); ++i) {
        if (p[3 * i] != p[0] || p[3 * i + 1] != p[1] || p[3 * i + 2] != p[2])
            ++count;
    }
    return count;
}

int DistinctColours(const wxImage& img)
{
    std::set<unsigned long> colours;
    const unsigned char* p = img.GetData();
    for (int i = 0; i < img.GetWidth() * img.GetHeight(); ++i)
        colours.insert((unsigned long)p[3 * i] << 16 | p[3 * i + 1] << 8 | p[3 * i + 2]);
    return int(colours.size());
}

int PixelsDiffering(const wxImage& a, const wxImage& b)
{
    if (a.GetSize() != b.GetSize())
        return -1;
    int count = 0;
    for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; ++i)
        if (a.GetData()[i] != b.GetData()[i])
            ++count;
    return count;
}

wxImage Load(const char* name)
{
    wxBitmap bmp(BmpPath(name), wxBITMAP_TYPE_BMP);
    return bmp.IsOk() ? bmp.ConvertToImage() : wxImage();
}

}  // namespace

TEST(FilesBitmaps, EveryBitmapLoadsWithItsSizeAndShowsAPicture)
{
    for (const auto& c : kBitmaps) {
        SCOPED_TRACE(c.name);
        wxString path = BmpPath(c.name);
        ASSERT_TRUE(wxFileName::FileExists(path)) << path.utf8_string();
        wxBitmap bmp(path, wxBITMAP_TYPE_BMP);
        ASSERT_TRUE(bmp.IsOk());
        EXPECT_EQ(bmp.GetWidth(), c.width);
        EXPECT_EQ(bmp.GetHeight(), c.height);
        wxImage img = bmp.ConvertToImage();
        // An icon covers a good part of its box and is shaded, not a flat mark.
        EXPECT_GE(PixelsOffBackground(img), c.width * c.height / 8);
        EXPECT_GE(DistinctColours(img), 4);
    }
}

TEST(FilesBitmaps, VariantsDifferVisiblyFromTheirBase)
{
    // Pressed tag-canvas tools and read-only file icons against the faces they stand beside.
    const struct {
        const char* base;
        const char* variant;
    } pairs[] = {
        {"odz_arrow_16x16", "odz_arrow_16x16s"},     {"odz_connect_16x16", "odz_connect_16x16s"},
        {"text_file_16x16", "text_file_16x16s"},     {"text_file_16x16", "text_read_16x16"},
        {"rtf_file_16x16", "rtf_read_16x16"},        {"odz_file_16x16", "odz_read_16x16"},
        {"foulder_close_16x16", "foulder_open_16x16"},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(p.base) + " / " + p.variant);
        wxImage base = Load(p.base), variant = Load(p.variant);
        ASSERT_TRUE(base.IsOk());
        ASSERT_TRUE(variant.IsOk());
        EXPECT_GE(PixelsDiffering(base, variant), 16 * 3);
    }
    // The image tool's pressed face is 16 x 16 beside the 20 x 16 normal one; it must still differ in look.
    wxImage image = Load("ToolBarImage"), pressed = Load("odz_image_16x16s");
    ASSERT_TRUE(image.IsOk());
    ASSERT_TRUE(pressed.IsOk());
    EXPECT_GE(PixelsDiffering(image.GetSubImage(wxRect(2, 0, 16, 16)), pressed), 16 * 3);
}

TEST(FilesBitmaps, PressedFacesAreHighlighted)
{
    // A pressed tool is framed in the highlight colour, so its corner is not the tool bar face.
    for (const char* name : {"odz_arrow_16x16s", "text_file_16x16s", "odz_image_16x16s", "odz_connect_16x16s"}) {
        SCOPED_TRACE(name);
        wxImage pressed = Load(name), normal = Load("odz_arrow_16x16");
        ASSERT_TRUE(pressed.IsOk());
        ASSERT_TRUE(normal.IsOk());
        wxColour corner(pressed.GetRed(0, 0), pressed.GetGreen(0, 0), pressed.GetBlue(0, 0));
        wxColour face(normal.GetRed(0, 0), normal.GetGreen(0, 0), normal.GetBlue(0, 0));
        EXPECT_NE(corner, face);
        EXPECT_GT(corner.Blue(), corner.Red());
    }
}
