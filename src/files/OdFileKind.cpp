#include "files/OdFileKind.h"

namespace {

// The text after the last dot of the path's file name; empty when the name has no dot.
wxString ExtensionOf(const wxString& path)
{
    size_t slash = path.find_last_of('/');
    size_t nameStart = slash == wxString::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    if (dot == wxString::npos || dot < nameStart)
        return wxString();
    return path.substr(dot + 1);
}

}  // namespace

FileKind GetFileKind(const wxString& path, bool odzEnabled)
{
    wxString ext = ExtensionOf(path);
    if (ext.IsSameAs("bmp", false))
        return KindBmp;
    if (ext.IsSameAs("png", false))
        return KindPng;
    if (ext.IsSameAs("rtf", false))
        return KindRtf;
    if (odzEnabled && ext.IsSameAs("odz", false))
        return KindOdz;
    return KindText;
}

bool IsImageFile(const wxString& path)
{
    FileKind kind = GetFileKind(path, false);
    return kind == KindBmp || kind == KindPng;
}
