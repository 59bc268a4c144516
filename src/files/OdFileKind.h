#pragma once
#include <wx/string.h>

#include <cstdint>

// The kind of a file, decided by its extension: it chooses the editor and the tree icon. The values
// of the two image kinds are the image loader's type codes for BMP and PNG.
enum FileKind : int32_t {
    KindBmp = 1,
    KindPng = 15,
    KindRtf = 16,
    KindText = 17,
    KindOdz = 18,
};

// "bmp", "png", "rtf" (any letter case) give their kinds; "odz" is a tag file only while tag files are
// enabled; everything else, a name without a dot included, is plain text.
FileKind GetFileKind(const wxString& path, bool odzEnabled);

// A BMP or PNG file.
bool IsImageFile(const wxString& path);
