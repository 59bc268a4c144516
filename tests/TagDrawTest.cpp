/*
 * Renders boxes, images, connectors and selection marks into an off-screen bitmap and checks the
 * resulting pixels. Each test fills an OdTagCanvas, hands Render a drawing function, and probes
 * the returned image with Near for single pixels or Count for areas. Render sets the scroll
 * origin, so expected positions follow from the logical ones as x + 50 and 250 - y. Text and thin
 * outlines are checked by counting pixels within a colour tolerance, because anti-aliasing blurs
 * their exact colours.
 */
#include "TagTestUtil.h"

#include <wx/dcmemory.h>

using tagtest::AddConnect;
using tagtest::AddText;

namespace {

// Draws through fn into a white 300x300 bitmap; logical (0, 0) is pixel (50, 250).
wxImage Render(OdTagCanvas& canvas, const std::function<void(wxDC&)>& fn)
{
    // A box with its corner at logical (0, 100) therefore starts at pixel (50, 150).
    canvas.SetScrollOrigin(OdPos(50, 250));
    wxBitmap bmp(300, 300, 24);
    {
        // The inner block ends the life of the device context, so the bitmap is no longer selected
        // into it when it is converted.
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        fn(dc);
    }
    return bmp.ConvertToImage();
}

wxColour Pixel(const wxImage& img, int x, int y)
{
    return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
}

::testing::AssertionResult Near(const wxColour& got, const wxColour& want, int tolerance = 40)
{
    // Each channel is compared on its own. Returning an AssertionResult lets Near explain a
    // failure inside EXPECT_TRUE and also serve as the plain condition in Count.
    if (std::abs(got.Red() - want.Red()) <= tolerance && std::abs(got.Green() - want.Green()) <= tolerance
        && std::abs(got.Blue() - want.Blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << tagtest::Colour(got) << ", want " << tagtest::Colour(want);
}

// How many pixels of the area have the colour.
int Count(const wxImage& img, const wxRect& area, const wxColour& c, int tolerance = 40)
{
    int n = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (Near(Pixel(img, x, y), c, tolerance))
                ++n;
    return n;
}

const wxColour red(255, 0, 0), green(0, 200, 0), blue(0, 0, 255), white(255, 255, 255);

}  // namespace

TEST(TagDraw, BoxesConnectorAndArrowHead)
{
    OdTagCanvas canvas;
    auto* a = AddText(canvas, 0, 100, 60, 40, "Hello");
    a->SetColors(red, green, blue);
    auto* b = AddText(canvas, 150, 100, 40, 40);
    auto* c = AddConnect(canvas, a, b);
    c->SetColors(blue, wxNullColour, wxNullColour);
    // In pixels a covers 50 to 110 and b 200 to 240, both in rows 150 to 190, and the connector
    // runs between their centres along row 170.
    wxImage img = Render(canvas, [&](wxDC& dc) { canvas.GetItems().Draw(dc, canvas.GetVersion()); });

    EXPECT_TRUE(Near(Pixel(img, 105, 185), green)) << "fill of a";
    EXPECT_TRUE(Near(Pixel(img, 50, 170), red)) << "left border of a";
    EXPECT_TRUE(Near(Pixel(img, 80, 150), red)) << "top border of a";
    EXPECT_GT(Count(img, wxRect(52, 152, 56, 14), blue, 90), 5) << "the text in a's first line";
    EXPECT_TRUE(Near(Pixel(img, 150, 170), blue)) << "the connector between the boxes";
    EXPECT_TRUE(Near(Pixel(img, 196, 170), blue)) << "arrow head on b's left edge";
    // Row 172 is two pixels off the line, so only a filled head can colour it.
    EXPECT_TRUE(Near(Pixel(img, 196, 172), blue)) << "arrow head is a filled circle";
    // This pixel lies on the way from the centre of a to b, so green shows that boxes are drawn
    // over connectors even though the connector was added last.
    EXPECT_TRUE(Near(Pixel(img, 105, 170), green)) << "the box covers the line";
    EXPECT_TRUE(Near(Pixel(img, 150, 200), white));

    // At a version before the boxes existed nothing is drawn.
    wxImage before = Render(canvas, [&](wxDC& dc) { canvas.GetItems().Draw(dc, 0); });
    EXPECT_EQ(Count(before, wxRect(0, 0, 300, 300), white, 0), 300 * 300);

    // No arrow head when the end item is not alive.
    canvas.GetSelection().Add(b);
    canvas.DeleteSelection();
    wxImage noHead = Render(canvas, [&](wxDC& dc) { canvas.GetItems().Draw(dc, canvas.GetVersion()); });
    // The probe off the line is used again, since the line itself is still drawn towards b.
    EXPECT_TRUE(Near(Pixel(noHead, 196, 172), white));
    EXPECT_TRUE(Near(Pixel(noHead, 150, 170), blue));
}

TEST(TagDraw, TextLinesFitOrAreCutWithEllipsisAndMatchesAreShaded)
{
    OdTagCanvas canvas;
    // With 16 pixels a line, the 36 pixel box holds two lines (32) but not three (48). The rows
    // therefore start at 151, 167 and 183.
    canvas.SetLineHeight(16);
    auto* t = AddText(canvas, 0, 100, 200, 36, "short\nline two is far too long to fit in the box\nthird line");
    t->SetColors(wxNullColour, white, *wxBLACK);
    wxImage img = Render(canvas, [&](wxDC& dc) { t->Draw(dc, canvas.GetVersion()); });
    const wxColour black(0, 0, 0);
    EXPECT_GT(Count(img, wxRect(51, 151, 198, 16), black, 100), 5) << "first line";
    EXPECT_GT(Count(img, wxRect(51, 167, 198, 16), black, 100), 5) << "second line, cut";
    EXPECT_EQ(Count(img, wxRect(51, 183, 198, 2), black, 100), 0) << "the third line does not fit whole";
    // The cut line ends inside the box.
    EXPECT_EQ(Count(img, wxRect(246, 167, 3, 16), black, 100), 0);

    t->SetText("find me here");
    ASSERT_TRUE(t->StepMatch("me", -10, true));
    wxImage shaded = Render(canvas, [&](wxDC& dc) { t->Draw(dc, canvas.GetVersion()); });
    // Clearing the matches gives a second picture of the same text, so the shading is the only
    // difference between the two counts.
    t->ClearMatches();
    wxImage plain = Render(canvas, [&](wxDC& dc) { t->Draw(dc, canvas.GetVersion()); });
    // Anti-aliased text has a few grey pixels of its own; the shaded match adds a solid block.
    const wxColour grey(192, 192, 192);
    EXPECT_GT(Count(shaded, wxRect(51, 151, 198, 16), grey, 4), Count(plain, wxRect(51, 151, 198, 16), grey, 4) + 60)
        << "the match is shaded";
}

TEST(TagDraw, ImagesUnscaledOrShrunkKeepingAspect)
{
    OdTagCanvas canvas;
    wxImage small(20, 10);
    small.SetRGB(wxRect(0, 0, 20, 10), 200, 50, 50);
    auto* im = new OdTagItemImage(&canvas, OdPos(0, 100), OdPos(100, 0), 1, "a.PNG", small);
    canvas.AddNewItem(im);
    wxImage img = Render(canvas, [&](wxDC& dc) { im->Draw(dc, canvas.GetVersion()); });
    const wxColour pic(200, 50, 50);
    // The 20 by 10 image keeps its size near (50, 150), so (55, 155) is inside it and (90, 180) is
    // beyond it.
    EXPECT_TRUE(Near(Pixel(img, 55, 155), pic, 5)) << "drawn at the top-left corner inside the border";
    EXPECT_TRUE(Near(Pixel(img, 90, 180), white, 5)) << "not scaled up";

    wxImage wide(200, 100);
    wide.SetRGB(wxRect(0, 0, 200, 100), 200, 50, 50);
    im->SetImage(wide);
    wxImage shrunk = Render(canvas, [&](wxDC& dc) { im->Draw(dc, canvas.GetVersion()); });
    // An image of 200 by 100 in a box 100 wide is halved to about 100 by 50, so it ends near row
    // 200: row 170 is coloured and row 220 is empty.
    EXPECT_TRUE(Near(Pixel(shrunk, 140, 170), pic, 5)) << "scaled to the width";
    EXPECT_TRUE(Near(Pixel(shrunk, 140, 220), white, 5)) << "aspect kept: half the height stays empty";
}

TEST(TagDraw, HandlesAndSelectionFrame)
{
    OdTagCanvas canvas;
    auto* a = AddText(canvas, 0, 100, 60, 40);
    auto* b = AddText(canvas, 150, 100, 40, 40);
    auto* c = AddConnect(canvas, a, b);
    c->AddVertexAt(OdPos(100, 80));
    OdTagItemArray& sel = canvas.GetSelection();
    sel.Add(a);
    const wxColour black(0, 0, 0);
    wxImage boxOnly = Render(canvas, [&](wxDC& dc) { sel.DrawAllHandles(dc); });
    // Grips of a box: circles of radius 5 on the corners and edge centres, none at the centre.
    EXPECT_GT(Count(boxOnly, wxRect(44, 144, 13, 13), black, 100), 8) << "top-left grip";
    EXPECT_TRUE(Near(Pixel(boxOnly, 50, 150), white)) << "white inside";
    EXPECT_GT(Count(boxOnly, wxRect(104, 184, 13, 13), black, 100), 8) << "bottom-right grip";
    EXPECT_EQ(Count(boxOnly, wxRect(74, 164, 13, 13), black, 100), 0) << "no grip at the centre";

    sel.Add(c);
    wxImage img = Render(canvas, [&](wxDC& dc) {
        sel.DrawSelectionFrame(wxPENSTYLE_SOLID, red, dc);
        sel.DrawAllHandles(dc);
    });
    // The vertex at logical (100, 80) is pixel (150, 170), and the end grip sits on the centre of
    // b at (220, 170).
    EXPECT_GT(Count(img, wxRect(144, 164, 13, 13), black, 100), 8) << "connector vertex grip";
    EXPECT_GT(Count(img, wxRect(214, 164, 13, 13), black, 100), 8) << "connector end grip";
    // The frame: a's bounds grown by 10 pixels (connectors do not count).
    EXPECT_TRUE(Near(Pixel(img, 80, 140), red)) << "top of the frame";
    EXPECT_TRUE(Near(Pixel(img, 40, 170), red)) << "left of the frame";
    // A frame that counted the connector would stretch past its end at x = 220 and leave red in
    // this area.
    EXPECT_EQ(Count(img, wxRect(200, 130, 40, 60), red), 0) << "b is not selected";
    sel.Clear();
}
