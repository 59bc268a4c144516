#include "tags/OdTagCanvas.h"

#include "platform/OdSafeWrite.h"
#include "tags/OdTagXml.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>
#include <wx/wfstream.h>

namespace {

wxString& ScratchBaseOverride()
{
    static wxString base;
    return base;
}

// Files/ODZ under base, made when missing; empty when it cannot be made or written.
wxString UsableScratchRoot(const wxString& base)
{
    if (base.empty())
        return wxString();
    wxString root = base + "/Files/ODZ";
    wxLogNull quiet;
    if (!wxDirExists(root) && !wxFileName::Mkdir(root, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return wxString();
    return wxFileName::IsDirWritable(root) ? root : wxString();
}

wxString ScratchRoot()
{
    if (!ScratchBaseOverride().empty())
        return UsableScratchRoot(ScratchBaseOverride());
    wxString exeDir = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    wxString root = UsableScratchRoot(exeDir);
    if (root.empty())
        root = UsableScratchRoot(wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Cache) + "/ondrel");
    return root;
}

}  // namespace

OdTagCanvas::OdTagCanvas(int index) : canvasIndex(index), items(this), selection(this) {}

OdTagCanvas::~OdTagCanvas()
{
    selection.Clear();
    items.DeleteAll();
}

// ---------------------------------------------------------------------------------------------------
// History

void OdTagCanvas::PruneRedo()
{
    const uint32_t from = version + 1;
    for (size_t i = selection.GetCount(); i-- > 0;)
        if (selection[i]->IsCreatedFrom(from))
            selection.Remove(selection[i]);
    items.PruneFrom(from);
}

void OdTagCanvas::AdvanceVersion()
{
    ++version;
    versionLimit = version;
}

bool OdTagCanvas::Undo()
{
    bool moved = version > 0;
    if (moved)
        --version;
    items.RestoreVersion(version);
    selection.Clear();
    modified = true;
    return moved;
}

bool OdTagCanvas::Redo()
{
    bool moved = version < versionLimit;
    if (moved)
        ++version;
    items.RestoreVersion(version);
    selection.Clear();
    modified = true;
    return moved;
}

void OdTagCanvas::DeleteSelection()
{
    PruneRedo();
    for (size_t i = 0; i < selection.GetCount(); ++i)
        selection[i]->MarkDeletedAt(version);
    AdvanceVersion();
    selection.Clear();
    modified = true;
}

OdRet OdTagCanvas::AddNewItem(OdTagItem* item)
{
    if (!item)
        return OdRet::Failure();
    PruneRedo();
    item->SetAliveFrom(version + 1);
    OdRet r = items.Add(item);
    if (!r.Ok())
        return r;
    AdvanceVersion();
    item->RecordSnapshots();
    modified = true;
    return OdRet::Success();
}

// ---------------------------------------------------------------------------------------------------
// Mapping

wxPoint OdTagCanvas::ToPixel(const OdPos& p) const
{
    return wxPoint(OdTruncInt(static_cast<double>(OdTruncInt(p.x)) + scrollOrigin.x),
                   OdTruncInt(scrollOrigin.y - static_cast<double>(OdTruncInt(p.y))));
}

wxRect OdTagCanvas::ToPixels(const OdTagRect& r) const
{
    wxPoint tl = ToPixel(r.GetTopLeft());
    return wxRect(tl.x, tl.y, r.w, r.h);
}

// ---------------------------------------------------------------------------------------------------
// Scratch folders

void OdTagCanvas::SetScratchBase(const wxString& folder) { ScratchBaseOverride() = folder; }

wxString OdTagCanvas::GetScratchBase()
{
    wxString root = ScratchRoot();
    return root.empty() ? wxString() : root.substr(0, root.length() - wxString("/Files/ODZ").length());
}

OdRet OdTagCanvas::GetScratchFolder(int index, wxString& folder)
{
    folder.clear();
    wxString root = ScratchRoot();
    if (root.empty())
        return OdRet::Failure();
    if (index < 0) {
        folder = root;
        return OdRet::Success();
    }
    wxString own = root + wxString::Format("/%d_%lu", index, static_cast<unsigned long>(wxGetProcessId()));
    wxLogNull quiet;
    if (!wxDirExists(own) && !wxFileName::Mkdir(own, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return OdRet::Failure();
    folder = own;
    return OdRet::Success();
}

OdRet OdTagCanvas::Fail(OdTagFileError why)
{
    lastFileError = why;
    return OdRet::Failure();
}

OdRet OdTagCanvas::PrepareScratch()
{
    wxString folder;
    if (!GetScratchFolder(canvasIndex, folder).Ok() || !OdTagArchive::EmptyFolder(folder)) {
        companionFolder.clear();
        return Fail(OdTagFileError::ScratchFolder);
    }
    companionFolder = folder;
    return OdRet::Success();
}

// ---------------------------------------------------------------------------------------------------
// Tag files

OdRet OdTagCanvas::SaveTagFile(OdTagItemArray& container, const wxString& path)
{
    lastFileError = OdTagFileError::None;
    const bool ownDocument = &container == &items;
    if (container.GetCount() == 0) {
        // Nothing was ever made on this canvas: the file stays as it was.
        if (ownDocument)
            modified = false;
        return OdRet::Success();
    }
    if (!PrepareScratch().Ok())
        return OdRet::Failure();

    wxXmlDocument doc;
    doc.SetVersion("1.0");
    doc.SetFileEncoding("utf-8");
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "ODZ");
    doc.SetRoot(root);
    bool written = container.WriteXml(root, true);
    const OdPos centre = container.GetRect().GetCentre();
    root->AddAttribute("X", wxString::Format("%d", OdTruncInt(centre.x)));
    root->AddAttribute("Y", wxString::Format("%d", OdTruncInt(centre.y)));
    if (!written)
        return Fail(OdTagFileError::Companion);
    {
        wxLogNull quiet;
        wxFFileOutputStream xml(companionFolder + "/OndrelTag.xml", "wb");
        if (!xml.IsOk() || !doc.Save(xml, 1) || !xml.Close())
            return Fail(OdTagFileError::Companion);
    }

    // The archive is complete before it replaces the old file, so a failure leaves that file intact.
    const wxString temp = OdTempPathBeside(path);
    OdTagFileError packed = OdTagArchive::Pack(companionFolder, temp);
    if (packed != OdTagFileError::None) {
        wxLogNull quiet;
        wxRemoveFile(temp);
        return Fail(packed);
    }
    if (!OdSafeReplaceFile(temp, path).Ok())
        return Fail(OdTagFileError::Target);
    if (ownDocument)
        modified = false;
    return OdRet::Success();
}

OdRet OdTagCanvas::ReadXmlFile(uint32_t stampVersion, const OdPos& offset)
{
    const wxString xmlPath = companionFolder + "/OndrelTag.xml";
    std::string bytes;
    {
        wxLogNull quiet;
        wxFFile f;
        if (!wxFileExists(xmlPath) || !f.Open(xmlPath, "rb"))
            return Fail(OdTagFileError::Xml);
        char buf[65536];
        size_t n;
        while ((n = f.Read(buf, sizeof buf)) > 0)
            bytes.append(buf, n);
        if (f.Error())
            return Fail(OdTagFileError::Xml);
    }
    wxXmlDocument doc;
    if (!OdTagXml::Parse(bytes.data(), bytes.size(), doc))
        return Fail(OdTagFileError::Xml);
    OdRet read = items.ReadChildren(doc.GetRoot(), true, stampVersion, offset);
    if (!read.Ok())
        return Fail(OdTagFileError::UnsafeName);
    items.LinkConnectors();
    items.ResetId();
    return OdRet::Success();
}

OdRet OdTagCanvas::OpenTagFile(const wxString& path)
{
    lastFileError = OdTagFileError::None;
    selection.Clear();
    items.DeleteAll();
    if (!PrepareScratch().Ok())
        return OdRet::Failure();
    if (!wxFileExists(path) || wxFileName::GetSize(path) == 0)
        return OdRet::Success();

    OdTagFileError unpacked = OdTagArchive::Unpack(path, companionFolder);
    if (unpacked != OdTagFileError::None)
        return Fail(unpacked);
    version = 0;
    versionLimit = 0;
    OdRet r = ReadXmlFile(0, OdPos());
    if (!r.Ok()) {
        items.DeleteAll();
        return r;
    }
    items.RecordSnapshots();
    return OdRet::Success();
}

OdRet OdTagCanvas::ImportTagFile(const wxString& path)
{
    lastFileError = OdTagFileError::None;
    selection.Clear();
    if (!PrepareScratch().Ok())
        return OdRet::Failure();
    OdTagFileError unpacked = OdTagArchive::Unpack(path, companionFolder);
    if (unpacked != OdTagFileError::None)
        return Fail(unpacked);
    PruneRedo();
    OdRet r = ReadXmlFile(version + 1, OdPos(10, -10));
    if (!r.Ok())
        return r;
    AdvanceVersion();
    items.RecordSnapshots();
    modified = true;
    return OdRet::Success();
}
