#pragma once
#include <wx/image.h>

#include <cstddef>

// The picture held in BMP or PNG bytes; an invalid image when they do not hold a whole one. A PNG is
// decoded only when its chunks lie within the bytes: the toolkit's reader does not notice the end of
// its input, and one damaged chunk length made it read and checksum up to 2 GB of nothing.
wxImage OdDecodeImage(const char* data, size_t size, wxBitmapType type);
// Whether the bytes hold the PNG signature and chunks that each lie within them, up to IEND.
bool OdPngChunksWithinBytes(const char* data, size_t size);
// The toolkit reads and writes PNG only once its handler is added; added once, wherever first needed.
void OdEnsurePngHandler();
