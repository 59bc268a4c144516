#pragma once
#include "tags/OdTagItem.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <string>

// An image box. Its picture lives as a PNG file named FileName in the tag file; the item holds it as a
// shared image and makes the bitmap for drawing on first use. The file's bytes are kept as read and
// written back unchanged, also when the toolkit cannot decode them (the box is then drawn empty).
class OdTagItemImage : public OdTagItem {
public:
    explicit OdTagItemImage(OdTagCanvas* canvas);
    OdTagItemImage(OdTagCanvas* canvas, const OdPos& a, const OdPos& b, uint32_t version,
                   const wxString& fileName, const wxImage& image);
    ~OdTagItemImage() override;

    int GetKind() const override { return OdTagKindImage; }
    // With withFiles: FileName and the PNG file (the bytes read, or the picture encoded once), which
    // fails for a name that would leave the folder.
    bool WriteXml(wxXmlNode* parent, bool withFiles) override;
    // With withFiles the PNG is loaded; a missing or unreadable file leaves the item without a
    // picture. A FileName that would leave the folder refuses the element.
    OdTagRead ReadXml(const wxXmlNode* element, bool withFiles, const OdPos& offset) override;
    void Draw(wxDC& dc, uint32_t version) override;

    const wxString& GetFileName() const { return fileName; }
    const wxImage& GetImage() const { return image; }
    // A new picture: it is encoded as PNG when next written.
    void SetImage(const wxImage& img);
    // The bytes written as the PNG file: as read from the tag file, or the encoded picture once
    // written; empty before that.
    const std::string& GetFileBytes() const { return fileBytes; }

    // The name of an image made now: "%Y-%m-%d_%H-%M-%S.PNG".
    static wxString MakeFileName(const wxDateTime& when);

private:
    bool SavePng(const wxString& folder);

    wxString fileName;
    wxImage image;
    std::string fileBytes;
    // Drawing cache: the bitmap at the size last drawn.
    wxBitmap scaled;
    wxSize scaledSize;
};
