#pragma once
#include <wx/image.h>

#include <cstddef>
#include <cstdint>

// Why bytes gave no picture.
enum class OdImageRefusal { None, Damaged, TooManyPixels, FileTooLarge };

// The width and height a PNG or BMP header declares; false when the bytes start with no such header.
bool OdImageHeaderSize(const char* data, size_t size, wxBitmapType type, uint64_t& width, uint64_t& height);

// The picture held in BMP or PNG bytes; an invalid image when they do not hold a whole one. A PNG is
// decoded only when its chunks lie within the bytes: the toolkit's reader does not notice the end of
// its input, and one damaged chunk length made it read and checksum up to 2 GB of nothing. A picture
// whose header declares more than OdLimits::ImagePixels pixels is not decoded at all. `why`
// (optional) receives the reason for an invalid image.
wxImage OdDecodeImage(const char* data, size_t size, wxBitmapType type, OdImageRefusal* why = nullptr);
// Whether the bytes hold the PNG signature and chunks that each lie within them, up to IEND.
bool OdPngChunksWithinBytes(const char* data, size_t size);
// The toolkit reads and writes PNG only once its handler is added; added once, wherever first needed.
void OdEnsurePngHandler();
