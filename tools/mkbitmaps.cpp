// Build tool: renders the bitmaps of Files/Bmp from the desktop icon theme, as the recipe file says,
// and writes them as 24-bit BMP files (the program loads BMPs only, and BMPs carry no alpha, so every
// icon is composited onto the background of the place where it is shown).
//
//   ondrel_mkbitmaps <theme folder> <recipe file> <output folder> <program name> <version>
//
// Recipe lines: <name> <width>x<height> <background> <layer>...   (lines starting with '#' are comments)
// Backgrounds: toolbar (the GTK tool bar and button face), white (tree views), selected (a pressed tool
// button: highlighted face with a frame), or #rrggbb.
// Layers are drawn in order into the icon box, the centred square of the bitmap's height:
//   icon:<path>[@x,y,w,h]  full-colour theme icon (optionally a crop of it), scaled down to fit the box
//   glyph:<path>[:#rrggbb] symbolic icon trimmed to its outline, painted in the text colour (or the given one)
//   cursor:<path>          arrow of an Xcursor file, trimmed, scaled down to fit
//   emblem:<path>          small emblem at native size in the box's bottom-right corner
//   fill:#rrggbb           fills the box (a highlight behind a glyph)
//   stripe:#rrggbb         colour bar along the bottom of the box; the other layers fit above it
//   splash:<path>          the splash picture: the icon with the program name and version beside it
// Paths are relative to the theme folder. Anything missing fails the run with a message naming it.
#include <X11/Xcursor/Xcursor.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    double r, g, b;
};

// Adwaita's own colours, so the icons sit in the GTK theme they come from.
const Rgb kToolbarFace{0xf6 / 255.0, 0xf5 / 255.0, 0xf4 / 255.0};
const Rgb kWhite{1, 1, 1};
const Rgb kAccentFace{0xc4 / 255.0, 0xdb / 255.0, 0xf7 / 255.0};
const Rgb kAccent{0x35 / 255.0, 0x84 / 255.0, 0xe4 / 255.0};
const Rgb kTextColour{0x2e / 255.0, 0x34 / 255.0, 0x36 / 255.0};
const Rgb kDimTextColour{0x5e / 255.0, 0x5c / 255.0, 0x64 / 255.0};

const int kStripeHeight = 3;

std::string gRecipeWhere;  // "file:line" of the recipe being rendered, for messages

[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "ondrel_mkbitmaps: %s%s%s\n", gRecipeWhere.c_str(), gRecipeWhere.empty() ? "" : ": ",
                 message.c_str());
    std::exit(1);
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

Rgb ParseColour(const std::string& text)
{
    unsigned v = 0;
    char tail = 0;
    if (text.size() != 7 || text[0] != '#' || std::sscanf(text.c_str() + 1, "%6x%c", &v, &tail) != 1)
        Fail("not a colour: \"" + text + "\" (expected #rrggbb)");
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

bool FileExists(const std::string& path)
{
    std::ifstream f(path);
    return f.good();
}

Surface LoadPng(const std::string& path)
{
    if (!FileExists(path))
        Fail("icon theme file missing: " + path);
    Surface s(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        Fail("cannot read PNG " + path + ": " + cairo_status_to_string(cairo_surface_status(s.get())));
    return s;
}

// The arrow at the theme's 24-pixel cursor size; Xcursor pixels are premultiplied ARGB like cairo's.
Surface LoadCursor(const std::string& path)
{
    if (!FileExists(path))
        Fail("icon theme file missing: " + path);
    XcursorImage* image = XcursorFilenameLoadImage(path.c_str(), 24);
    if (!image)
        Fail("cannot read cursor " + path);
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(image->width), int(image->height)));
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    for (unsigned y = 0; y < image->height; ++y)
        std::memcpy(data + y * stride, image->pixels + y * image->width, image->width * 4);
    cairo_surface_mark_dirty(s.get());
    XcursorImageDestroy(image);
    return s;
}

Rect WholeSurface(cairo_surface_t* s)
{
    return {0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
}

// The smallest rectangle inside `area` holding every pixel that is not fully transparent.
Rect OpaqueBounds(cairo_surface_t* s, const Rect& area)
{
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    int x0 = area.x + area.w, y0 = area.y + area.h, x1 = -1, y1 = -1;
    for (int y = area.y; y < area.y + area.h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = area.x; x < area.x + area.w; ++x) {
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0)
        return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Where `src` (a w × h area) lands when fitted into `box`: never enlarged (enlarged icons blur), centred,
// on whole pixels.
struct Placement {
    double scale;
    double x, y;
};

Placement Fit(const Rect& src, const Rect& box)
{
    double scale = std::min({1.0, double(box.w) / src.w, double(box.h) / src.h});
    double w = src.w * scale, h = src.h * scale;
    return {scale, box.x + std::floor((box.w - w) / 2), box.y + std::floor((box.h - h) / 2)};
}

// Paints the `src` area of an image at `place`. With `tint`, only the image's alpha is used, as a mask
// for the tint colour (symbolic icons are shapes meant to take the text colour).
void PaintImage(cairo_t* cr, cairo_surface_t* image, const Rect& src, const Placement& place, const Rgb* tint)
{
    cairo_save(cr);
    cairo_rectangle(cr, place.x, place.y, std::ceil(src.w * place.scale), std::ceil(src.h * place.scale));
    cairo_clip(cr);
    cairo_translate(cr, place.x, place.y);
    cairo_scale(cr, place.scale, place.scale);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, src.x, src.y);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, place.scale == 1.0 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    if (tint) {
        cairo_set_source_rgb(cr, tint->r, tint->g, tint->b);
        cairo_mask(cr, pattern);
    } else {
        cairo_set_source(cr, pattern);
        cairo_paint(cr);
    }
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

void FillRect(cairo_t* cr, const Rect& r, const Rgb& c)
{
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_fill(cr);
}

void PaintBackground(cairo_t* cr, const std::string& background, int w, int h)
{
    if (background == "toolbar")
        FillRect(cr, {0, 0, w, h}, kToolbarFace);
    else if (background == "white")
        FillRect(cr, {0, 0, w, h}, kWhite);
    else if (background == "selected") {
        FillRect(cr, {0, 0, w, h}, kAccent);
        FillRect(cr, {1, 1, w - 2, h - 2}, kAccentFace);
    } else
        FillRect(cr, {0, 0, w, h}, ParseColour(background));
}

struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

Layout MakeText(cairo_t* cr, const std::string& text, const char* font)
{
    Layout layout(pango_cairo_create_layout(cr));
    PangoFontDescription* desc = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout.get(), desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    return layout;
}

void ShowText(cairo_t* cr, PangoLayout* layout, const Rgb& colour, double x, double y)
{
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
}

// Splash: the program's icon on a pale accent band at the left, the name and version on white beside
// it, the two lines centred as a block whatever font the machine has.
void PaintSplash(cairo_t* cr, cairo_surface_t* icon, int w, int h, const std::string& name,
                 const std::string& version)
{
    int band = h * 2 / 3, margin = h / 8;
    FillRect(cr, {0, 0, w, h}, kWhite);
    FillRect(cr, {0, 0, band, h}, kAccentFace);
    FillRect(cr, {band - 3, 0, 3, h}, kAccent);
    Rect src = WholeSurface(icon);
    PaintImage(cr, icon, src, Fit(src, {margin, margin, band - 2 * margin, h - 2 * margin}), nullptr);

    Layout title = MakeText(cr, name, "Sans Bold 34");
    Layout subtitle = MakeText(cr, version, "Sans 16");
    int titleW, titleH, subW, subH;
    pango_layout_get_pixel_size(title.get(), &titleW, &titleH);
    pango_layout_get_pixel_size(subtitle.get(), &subW, &subH);
    double x = band + 28, y = (h - titleH - subH) / 2.0;
    if (x + std::max(titleW, subW) > w)
        Fail("splash text does not fit: \"" + name + "\" \"" + version + "\"");
    ShowText(cr, title.get(), kTextColour, x, y);
    ShowText(cr, subtitle.get(), kDimTextColour, x + 2, y + titleH);
}

struct Options {
    std::string theme, outDir, name, version;
};

// Splits "kind:argument".
bool SplitLayer(const std::string& layer, std::string& kind, std::string& arg)
{
    auto colon = layer.find(':');
    if (colon == std::string::npos)
        return false;
    kind = layer.substr(0, colon);
    arg = layer.substr(colon + 1);
    return true;
}

std::string ThemePath(const Options& opt, const std::string& relative)
{
    if (relative.empty() || relative[0] == '/' || relative.find("..") != std::string::npos)
        Fail("theme paths are relative to the theme folder: \"" + relative + "\"");
    return opt.theme + "/" + relative;
}

// "<path>[@x,y,w,h][:#rrggbb]": a theme image, optionally a part of it and (for glyphs) a colour.
struct ImageArg {
    std::string path;
    bool cropped = false;
    Rect crop;
    Rgb tint = kTextColour;
};

ImageArg ParseImageArg(const Options& opt, const std::string& arg, bool colourAllowed)
{
    ImageArg a;
    std::string rest = arg;
    auto colon = rest.find(':');
    if (colon != std::string::npos) {
        if (!colourAllowed)
            Fail("no colour allowed in \"" + arg + "\"");
        a.tint = ParseColour(rest.substr(colon + 1));
        rest.erase(colon);
    }
    auto at = rest.find('@');
    if (at != std::string::npos) {
        char tail = 0;
        Rect& c = a.crop;
        if (std::sscanf(rest.c_str() + at + 1, "%d,%d,%d,%d%c", &c.x, &c.y, &c.w, &c.h, &tail) != 4 || c.x < 0 ||
            c.y < 0 || c.w < 1 || c.h < 1)
            Fail("bad crop in \"" + arg + "\"");
        a.cropped = true;
        rest.erase(at);
    }
    a.path = ThemePath(opt, rest);
    return a;
}

Rect CropOf(cairo_surface_t* image, const ImageArg& a)
{
    Rect whole = WholeSurface(image);
    if (!a.cropped)
        return whole;
    if (a.crop.x + a.crop.w > whole.w || a.crop.y + a.crop.h > whole.h)
        Fail("crop lies outside " + a.path);
    return a.crop;
}

void RenderOne(const Options& opt, const std::vector<std::string>& tokens)
{
    const std::string& name = tokens[0];
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(tokens[1].c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 4096 || h > 4096)
        Fail("bad size \"" + tokens[1] + "\"");
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        Fail("bad bitmap name \"" + name + "\"");

    Surface canvas(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    Context cr(cairo_create(canvas.get()));
    PaintBackground(cr.get(), tokens[2], w, h);

    int side = std::min(w, h);
    Rect box{(w - side) / 2, (h - side) / 2, side, side};
    Rect fitBox = box;
    for (size_t i = 3; i < tokens.size(); ++i) {
        if (tokens[i].rfind("stripe:", 0) == 0)
            fitBox.h = box.h - kStripeHeight - 1;
    }

    for (size_t i = 3; i < tokens.size(); ++i) {
        std::string kind, arg;
        if (!SplitLayer(tokens[i], kind, arg))
            Fail("bad layer \"" + tokens[i] + "\"");
        if (kind == "icon") {
            ImageArg a = ParseImageArg(opt, arg, false);
            Surface image = LoadPng(a.path);
            Rect src = CropOf(image.get(), a);
            PaintImage(cr.get(), image.get(), src, Fit(src, fitBox), nullptr);
        } else if (kind == "glyph") {
            ImageArg a = ParseImageArg(opt, arg, true);
            Surface image = LoadPng(a.path);
            Rect bounds = OpaqueBounds(image.get(), CropOf(image.get(), a));
            if (bounds.w == 0)
                Fail("empty glyph " + arg);
            PaintImage(cr.get(), image.get(), bounds, Fit(bounds, fitBox), &a.tint);
        } else if (kind == "cursor") {
            Surface image = LoadCursor(ThemePath(opt, arg));
            Rect bounds = OpaqueBounds(image.get(), WholeSurface(image.get()));
            if (bounds.w == 0)
                Fail("empty cursor " + arg);
            PaintImage(cr.get(), image.get(), bounds, Fit(bounds, fitBox), nullptr);
        } else if (kind == "emblem") {
            Surface image = LoadPng(ThemePath(opt, arg));
            Rect whole = WholeSurface(image.get());
            Placement corner{1.0, double(box.x + box.w - whole.w), double(box.y + box.h - whole.h)};
            PaintImage(cr.get(), image.get(), whole, corner, nullptr);
        } else if (kind == "fill") {
            FillRect(cr.get(), box, ParseColour(arg));
        } else if (kind == "stripe") {
            FillRect(cr.get(), {box.x + 1, box.y + box.h - kStripeHeight, box.w - 2, kStripeHeight}, ParseColour(arg));
        } else if (kind == "splash") {
            Surface image = LoadPng(ThemePath(opt, arg));
            PaintSplash(cr.get(), image.get(), w, h, opt.name, opt.version);
        } else {
            Fail("unknown layer kind \"" + kind + "\"");
        }
    }
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        Fail(std::string("drawing failed: ") + cairo_status_to_string(cairo_status(cr.get())));
    cr.reset();
    cairo_surface_flush(canvas.get());

    // 24-bit BMP, rows bottom-up, each padded to a multiple of four bytes.
    const uint32_t rowSize = (uint32_t(w) * 3 + 3) & ~3u;
    const uint32_t imageSize = rowSize * uint32_t(h);
    std::string bmp;
    auto put16 = [&](uint32_t v) { bmp.push_back(char(v & 0xff)); bmp.push_back(char((v >> 8) & 0xff)); };
    auto put32 = [&](uint32_t v) { put16(v & 0xffff); put16(v >> 16); };
    bmp += "BM";
    put32(14 + 40 + imageSize);
    put32(0);
    put32(14 + 40);
    put32(40);
    put32(uint32_t(w));
    put32(uint32_t(h));
    put16(1);
    put16(24);
    put32(0);  // uncompressed
    put32(imageSize);
    put32(2835);  // 72 dpi
    put32(2835);
    put32(0);
    put32(0);
    const unsigned char* data = cairo_image_surface_get_data(canvas.get());
    int stride = cairo_image_surface_get_stride(canvas.get());
    for (int y = h - 1; y >= 0; --y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            bmp.push_back(char(row[x] & 0xff));
            bmp.push_back(char((row[x] >> 8) & 0xff));
            bmp.push_back(char((row[x] >> 16) & 0xff));
        }
        bmp.append(rowSize - uint32_t(w) * 3, '\0');
    }

    // A half-written file is removed so that the next build makes it again.
    std::string out = opt.outDir + "/" + name + ".bmp";
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(bmp.data(), std::streamsize(bmp.size()));
    file.close();
    if (!file) {
        std::remove(out.c_str());
        Fail("cannot write " + out + ": " + std::strerror(errno));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <theme folder> <recipe file> <output folder> <program name> <version>\n",
                     argv[0]);
        return 2;
    }
    Options opt{argv[1], argv[3], argv[4], argv[5]};
    if (!FileExists(opt.theme + "/index.theme"))
        Fail("no icon theme at " + opt.theme + " (install adwaita-icon-theme: scripts/deps.sh)");
    std::ifstream recipes(argv[2]);
    if (!recipes)
        Fail(std::string("cannot read ") + argv[2]);

    std::string line;
    int lineNo = 0, rendered = 0;
    while (std::getline(recipes, line)) {
        ++lineNo;
        std::istringstream in(line);
        std::vector<std::string> tokens;
        for (std::string t; in >> t;)
            tokens.push_back(t);
        if (tokens.empty() || tokens[0][0] == '#')
            continue;
        gRecipeWhere = std::string(argv[2]) + ":" + std::to_string(lineNo);
        if (tokens.size() < 4)
            Fail("expected <name> <width>x<height> <background> <layer>...");
        RenderOne(opt, tokens);
        ++rendered;
    }
    gRecipeWhere.clear();
    if (rendered == 0)
        Fail(std::string("no bitmaps in ") + argv[2]);
    return 0;
}
