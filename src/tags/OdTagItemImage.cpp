#include "tags/OdTagItemImage.h"

#include "tags/OdTagArchive.h"

#include <wx/dc.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cstring>

namespace {

void EnsurePngHandler()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    if (a.IsSameAs(b))
        return true;
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize() || a.HasAlpha() != b.HasAlpha())
        return false;
    const size_t n = static_cast<size_t>(a.GetWidth()) * static_cast<size_t>(a.GetHeight());
    if (std::memcmp(a.GetData(), b.GetData(), n * 3) != 0)
        return false;
    return !a.HasAlpha() || std::memcmp(a.GetAlpha(), b.GetAlpha(), n) == 0;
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
    if (!image.IsOk())
        return true;  // nothing to write: the box alone is kept
    if (folder.empty() || !OdTagArchive::IsPlainFileName(fileName))
        return false;
    wxString path = folder + "/" + fileName;
    if (wxFileExists(path)) {
        wxLogNull quiet;
        wxImage there;
        EnsurePngHandler();
        if (there.LoadFile(path, wxBITMAP_TYPE_PNG) && SamePixels(there, image))
            return true;
        // Two different pictures under one name (copied between canvases within the same second):
        // the later one gets a name of its own instead of overwriting the other.
        wxString stem = fileName.BeforeLast('.'), ext = fileName.AfterLast('.');
        if (stem.empty()) {
            stem = fileName;
            ext = "PNG";
        }
        for (int n = 2;; ++n) {
            wxString candidate = wxString::Format("%s_%d.%s", stem, n, ext);
            if (!wxFileExists(folder + "/" + candidate)) {
                fileName = candidate;
                path = folder + "/" + candidate;
                break;
            }
        }
    }
    EnsurePngHandler();
    wxLogNull quiet;
    wxFFileOutputStream out(path, "wb");
    return out.IsOk() && image.SaveFile(out, wxBITMAP_TYPE_PNG) && out.Close();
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
        wxString path = CompanionFolder() + "/" + fileName;
        wxImage loaded;
        if (!CompanionFolder().empty() && wxFileExists(path)) {
            wxLogNull quiet;
            EnsurePngHandler();
            if (!loaded.LoadFile(path, wxBITMAP_TYPE_PNG))
                loaded = wxImage();
        }
        SetImage(loaded);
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
