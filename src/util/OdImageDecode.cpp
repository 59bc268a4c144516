#include "util/OdImageDecode.h"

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
    while (size - at >= 12) {
        const auto* chunk = reinterpret_cast<const unsigned char*>(data + at);
        const uint32_t length = static_cast<uint32_t>(chunk[0]) << 24 | static_cast<uint32_t>(chunk[1]) << 16
                                | static_cast<uint32_t>(chunk[2]) << 8 | chunk[3];
        if (length > size - at - 12)
            return false;
        at += 12 + length;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0)
            return true;
    }
    return false;
}

wxImage OdDecodeImage(const char* data, size_t size, wxBitmapType type)
{
    if (size == 0 || (type == wxBITMAP_TYPE_PNG && !OdPngChunksWithinBytes(data, size)))
        return wxImage();
    OdEnsurePngHandler();
    wxLogNull quiet;   // a damaged picture is the caller's to report
    wxMemoryInputStream in(data, size);
    wxImage image;
    if (!image.LoadFile(in, type) || !image.IsOk())
        return wxImage();
    return image;
}
