/*
 * Turns PNG or BMP bytes into a wxImage, putting cheap checks ahead of the toolkit's decoder.
 * OdDecodeImage walks a PNG's chunks, reads the declared size from the header and holds it against
 * the pixel limit; only bytes that pass reach LoadFile. The checks read the bytes in place and
 * allocate no pixels.
 */
#include "util/OdImageDecode.h"

#include "util/OdLimits.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdint>
#include <cstring>

void OdEnsurePngHandler()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

bool OdPngChunksWithinBytes(const char* data, size_t size)
{
    static const char signature[] = "\x89PNG\r\n\x1A\n";
    if (size < 8 || std::memcmp(data, signature, 8) != 0)
        return false;
    size_t at = 8;
    // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each. The subtraction
    // cannot wrap, because `at` never passes `size`.
    while (size - at >= 12) {
        const auto* chunk = reinterpret_cast<const unsigned char*>(data + at);
        const uint32_t length = static_cast<uint32_t>(chunk[0]) << 24 | static_cast<uint32_t>(chunk[1]) << 16
                                | static_cast<uint32_t>(chunk[2]) << 8 | chunk[3];
        // Subtracting avoids a sum that could overflow: with size 50 and at 8, a length up to 30
        // fits.
        if (length > size - at - 12)
            return false;
        at += 12 + length;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0)
            return true;
    }
    return false;
}

namespace {

uint32_t BigEndian32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

uint32_t LittleEndian32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

}  // namespace

bool OdImageHeaderSize(const char* data, size_t size, wxBitmapType type, uint64_t& width, uint64_t& height)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (type == wxBITMAP_TYPE_PNG) {
        if (size < 24 || std::memcmp(data, "\x89PNG\r\n\x1A\n", 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
            return false;
        width = BigEndian32(bytes + 16);
        height = BigEndian32(bytes + 20);
        return true;
    }
    // The 26 bytes cover both layouts below, whose last size byte is at 21 or 25.
    if (size < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    if (LittleEndian32(bytes + 14) == 12) {   // the oldest header: 16-bit sizes
        width = static_cast<uint64_t>(bytes[18] | bytes[19] << 8);
        height = static_cast<uint64_t>(bytes[20] | bytes[21] << 8);
        return true;
    }
    // A negative height stores the rows top-down.
    const auto signedWidth = static_cast<int32_t>(LittleEndian32(bytes + 18));
    const auto signedHeight = static_cast<int32_t>(LittleEndian32(bytes + 22));
    // Widened before negating, since -2147483648 has no positive counterpart in 32 bits.
    width = static_cast<uint64_t>(signedWidth < 0 ? -static_cast<int64_t>(signedWidth) : signedWidth);
    height = static_cast<uint64_t>(signedHeight < 0 ? -static_cast<int64_t>(signedHeight) : signedHeight);
    return true;
}

wxImage OdDecodeImage(const char* data, size_t size, wxBitmapType type, OdImageRefusal* why)
{
    // Set first so that the early returns need not; later steps overwrite it.
    if (why)
        *why = OdImageRefusal::Damaged;
    if (size == 0 || (type == wxBITMAP_TYPE_PNG && !OdPngChunksWithinBytes(data, size)))
        return wxImage();
    uint64_t width = 0, height = 0;
    if (!OdImageHeaderSize(data, size, type, width, height) || width == 0 || height == 0)
        return wxImage();
    // Dividing cannot overflow as width * height might, and height is not zero here. At height
    // 8192 a width of 8192 passes and 8193 is refused.
    if (width > OdLimits::ImagePixels / height) {
        if (why)
            *why = OdImageRefusal::TooManyPixels;
        return wxImage();
    }
    OdEnsurePngHandler();
    wxLogNull quiet;   // a damaged picture is the caller's to report
    wxMemoryInputStream in(data, size);
    wxImage image;
    if (!image.LoadFile(in, type) || !image.IsOk())
        return wxImage();
    if (why)
        *why = OdImageRefusal::None;
    return image;
}
