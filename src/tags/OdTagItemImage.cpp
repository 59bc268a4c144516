#include "tags/OdTagItemImage.h"

#include "platform/OdFileRead.h"
#include "tags/OdTagArchive.h"

#include <wx/dc.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void EnsurePngHandler()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

// Whether the bytes hold the PNG signature and chunks that each lie within them, up to IEND. The
// toolkit's reader does not notice the end of its input: one damaged chunk length makes it read and
// checksum up to 2 GB of nothing before it gives up, seconds for each such picture.
bool ChunksWithinBytes(const char* data, size_t size)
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

}  // namespace

OdTagItemImage::OdTagItemImage(OdTagCanvas* c) : OdTagItem(c) {}

OdTagItemImage::OdTagItemImage(OdTagCanvas* c, const OdPos& a, const OdPos& b, uint32_t version,
                               const wxString& name, const wxImage& img)
    : OdTagItem(c, a, b, version), fileName(name), image(img)
{
}

OdTagItemImage::~OdTagItemImage() = default;

void OdTagItemImage::SetImage(const wxImage& img)
{
    image = img;
    fileBytes.clear();
    scaled = wxBitmap();
    scaledSize = wxSize();
}

wxString OdTagItemImage::MakeFileName(const wxDateTime& when)
{
    wxString name = when.Format("%Y-%m-%d") + "_" + when.Format("%H:%M:%S") + ".PNG";
    name.Replace(":", "-");
    return name;
}

bool OdTagItemImage::WriteXml(wxXmlNode* parent, bool withFiles)
{
    if (!IsAlive())
        return true;
    auto* el = new wxXmlNode(wxXML_ELEMENT_NODE, "Image");
    bool ok = true;
    if (withFiles) {
        ok = SavePng(CompanionFolder());
        el->AddAttribute("FileName", fileName);
    }
    OdTagItem::WriteXml(el, withFiles);
    parent->AddChild(el);
    return ok;
}

bool OdTagItemImage::SavePng(const wxString& folder)
{
    if (fileBytes.empty() && image.IsOk()) {
        EnsurePngHandler();
        wxLogNull quiet;
        wxMemoryOutputStream encoded;
        if (!image.SaveFile(encoded, wxBITMAP_TYPE_PNG))
            return false;
        fileBytes.assign(encoded.GetSize(), '\0');
        encoded.CopyTo(fileBytes.data(), fileBytes.size());
    }
    if (fileBytes.empty())
        return true;  // nothing to write: the box alone is kept
    if (folder.empty() || !OdTagArchive::IsPlainFileName(fileName))
        return false;
    const wxString path = folder + "/" + fileName;
    if (wxFileExists(path)) {
        OdFileBytes there;
        if (OdReadWholeFile(path, there).Ok() && std::string_view(there.Data(), there.Size()) == fileBytes)
            return true;
        // Two different pictures under one name (copied between canvases within the same second):
        // the later one gets a name of its own instead of overwriting the other.
        fileName = OdTagArchive::FreeName(folder, fileName);
    }
    return OdTagArchive::WriteFile(folder + "/" + fileName, fileBytes);
}

OdTagRead OdTagItemImage::ReadXml(const wxXmlNode* element, bool withFiles, const OdPos& offset)
{
    OdTagItem::ReadXml(FindChildElement(element, "Base"), withFiles, offset);
    wxString name;
    if (element && element->GetAttribute("FileName", &name)) {
        if (!name.empty() && !OdTagArchive::IsPlainFileName(name))
            return OdTagRead::Refused;
        fileName = name;
    }
    if (withFiles && !fileName.empty()) {
        const wxString path = CompanionFolder() + "/" + fileName;
        OdFileBytes bytes;
        wxImage loaded;
        if (!CompanionFolder().empty() && OdReadWholeFile(path, bytes).Ok()
            && ChunksWithinBytes(bytes.Data(), bytes.Size())) {
            wxLogNull quiet;
            EnsurePngHandler();
            wxMemoryInputStream in(bytes.Data(), bytes.Size());
            if (!loaded.LoadFile(in, wxBITMAP_TYPE_PNG))
                loaded = wxImage();
        }
        SetImage(loaded);
        // The file is written back as it came, whether or not it could be shown: a picture the
        // toolkit cannot decode is not lost, and one it can is not re-encoded.
        fileBytes.assign(bytes.Data(), bytes.Size());
    }
    return OdTagRead::Ok;
}

void OdTagItemImage::Draw(wxDC& dc, uint32_t version)
{
    OdTagItem::Draw(dc, version);
    if (!IsAliveAt(version) || !image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return;
    wxRect r = ToPixels(rect).Deflate(1);
    const double sx = static_cast<double>(r.width) / image.GetWidth();
    const double sy = static_cast<double>(r.height) / image.GetHeight();
    wxSize size = image.GetSize();
    if (!(sx > 1 && sy > 1)) {
        const double s = std::min(sx, sy);
        size = wxSize(static_cast<int>(image.GetWidth() * s), static_cast<int>(image.GetHeight() * s));
        if (size.x <= 0 || size.y <= 0)
            return;
    }
    if (!scaled.IsOk() || scaledSize != size) {
        scaled = size == image.GetSize() ? wxBitmap(image)
                                         : wxBitmap(image.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
        scaledSize = size;
    }
    dc.DrawBitmap(scaled, r.x, r.y, false);
}
