/*
 * Holds the diagram of one canvas: its version history, the mapping to pixels, and loading and
 * saving as a tag file. An edit prunes undone steps, stamps items with version numbers and then
 * advances the version, so Undo and Redo only move that number and restore the items to it. File
 * work goes through a scratch folder that PrepareScratch empties first; items write or read their
 * companion files there, and the archive is packed from or unpacked into it. Archive entries that
 * no item read are set aside when a file is opened and put back when the document is packed.
 * Failures are recorded through Fail.
 */
#include "tags/OdTagCanvas.h"

#include "platform/OdFileRead.h"
#include "platform/OdSafeWrite.h"
#include "tags/OdTagItemImage.h"
#include "tags/OdTagItemText.h"
#include "tags/OdTagXml.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>
#include <wx/wfstream.h>

#include <filesystem>
#include <system_error>

namespace {

// One value for the whole process, created on first use. The reference lets SetScratchBase assign
// through it.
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
    // A base that was set is binding: when it is unusable the result is empty, and the folders
    // tried below are not used instead.
    if (!ScratchBaseOverride().empty())
        return UsableScratchRoot(ScratchBaseOverride());
    wxString exeDir = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    // The folder beside the executable comes first; the user's cache folder is used when that one
    // cannot be made or written.
    wxString root = UsableScratchRoot(exeDir);
    if (root.empty())
        root = UsableScratchRoot(wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Cache) + "/ondrel");
    return root;
}

}  // namespace

OdTagCanvas::OdTagCanvas(int index) : canvasIndex(index), items(this), selection(this) {}

OdTagCanvas::~OdTagCanvas()
{
    // The selection refers to items of the array, so it is emptied before they are deleted.
    selection.Clear();
    items.DeleteAll();
    // The diagram is closed: nothing of it stays in the scratch folder. The folder itself goes when
    // no other canvas of the page keeps entries in it.
    ForgetKeptEntries();
    // A canvas with a negative index works in the shared scratch root itself, which must outlive
    // it.
    if (!companionFolder.empty() && canvasIndex >= 0) {
        wxLogNull quiet;
        OdTagArchive::EmptyFolder(companionFolder);
        wxRmdir(companionFolder);
    }
}

void OdTagCanvas::SetModified(bool m)
{
    modified = m;
    // The listener is called on each change, also when the canvas was modified already, but not
    // when the flag is cleared.
    if (m && changeListener)
        changeListener();
}

int OdTagCanvas::LineHeightIn(const wxDC& dc)
{
    // A height set on the canvas overrides measuring.
    if (lineHeight > 0)
        return lineHeight;
    double scaleX = 0, scaleY = 0;
    dc.GetUserScale(&scaleX, &scaleY);
    MeasuredHeight& m = measuredHeight;
    // The measured height is reused while the device context, its scale and its font stay the
    // same; a difference in one of them makes it be measured again.
    if (m.height <= 0 || m.dc != dc.GetImpl() || m.scaleX != scaleX || m.scaleY != scaleY || !m.font.IsOk() || m.font != dc.GetFont()) {
        m.dc = dc.GetImpl();
        m.font = dc.GetFont();
        m.scaleX = scaleX;
        m.scaleY = scaleY;
        m.height = dc.GetCharHeight();
    }
    return m.height;
}

// ---------------------------------------------------------------------------------------------------
// History

void OdTagCanvas::PruneRedo()
{
    // After undoing from version 5 to 3, items created from version 4 on belong to steps that are
    // being given up. The selection drops them before the array prunes them, and the loop runs
    // backwards because removing an entry moves the later ones down.
    const uint32_t from = version + 1;
    for (size_t i = selection.GetCount(); i-- > 0;)
        if (selection[i]->IsCreatedFrom(from))
            selection.Remove(selection[i]);
    items.PruneFrom(from);
}

void OdTagCanvas::AdvanceVersion()
{
    ++version;
    // With the limit equal to the version there is nothing to redo. PruneRedo must have run
    // before, while the version still named the state being edited.
    versionLimit = version;
}

bool OdTagCanvas::Undo()
{
    // At version 0 the number stays, but the items are still restored, the selection cleared and
    // the canvas marked modified. The result tells whether there was a step to undo.
    bool moved = version > 0;
    if (moved)
        --version;
    items.RestoreVersion(version);
    selection.Clear();
    SetModified(true);
    return moved;
}

bool OdTagCanvas::Redo()
{
    bool moved = version < versionLimit;
    if (moved)
        ++version;
    items.RestoreVersion(version);
    selection.Clear();
    SetModified(true);
    return moved;
}

void OdTagCanvas::DeleteSelection()
{
    // The items are marked rather than taken out of the array, so that Undo can show them again.
    // Marking uses the version from before the step, hence the advance comes after the loop.
    PruneRedo();
    for (size_t i = 0; i < selection.GetCount(); ++i)
        selection[i]->MarkDeletedAt(version);
    AdvanceVersion();
    selection.Clear();
    SetModified(true);
}

OdRet OdTagCanvas::AddNewItem(OdTagItem* item)
{
    if (!item)
        return OdRet::Failure();
    PruneRedo();
    // At version 3 the item lives from 4 on, and AdvanceVersion then makes 4 current. If adding
    // fails the version does not move.
    item->SetAliveFrom(version + 1);
    OdRet r = items.Add(item);
    if (!r.Ok())
        return r;
    AdvanceVersion();
    // Recorded after the advance, when the item's first version is the current one.
    item->RecordSnapshots();
    SetModified(true);
    return OdRet::Success();
}

// ---------------------------------------------------------------------------------------------------
// Mapping

wxPoint OdTagCanvas::ToPixel(const OdPos& p) const
{
    // Coordinates are truncated before the scroll origin is applied, and y is subtracted because
    // it points up on the plane and down on the screen. With the origin at (100, 200), the point
    // (10.7, 20.9) maps to (110, 180). The sums are made in double and clamped, so large
    // coordinates cannot overflow an int.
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
    // Cuts the fixed tail off again, so the result can be passed to SetScratchBase and leads back
    // to the same root.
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
    // The process id keeps canvases with the same index in two running instances out of each
    // other's files.
    wxString own = root + wxString::Format("/%d_%lu", index, static_cast<unsigned long>(wxGetProcessId()));
    wxLogNull quiet;
    if (!wxDirExists(own) && !wxFileName::Mkdir(own, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return OdRet::Failure();
    folder = own;
    return OdRet::Success();
}

OdRet OdTagCanvas::Fail(OdTagFileError why, const wxString& entry)
{
    lastFileError = why;
    lastFileEntry = entry;
    return OdRet::Failure();
}

OdRet OdTagCanvas::PrepareScratch()
{
    wxString folder;
    // Emptying removes files only, so the subfolders holding kept entries survive. On failure the
    // folder name is cleared, and the destructor then has no folder to remove.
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
    // Another container can be saved through this canvas too; the document's modified flag is then
    // left alone.
    const bool ownDocument = &container == &items;
    if (container.GetCount() == 0) {
        // Nothing was ever made on this canvas: the file stays as it was.
        if (ownDocument)
            modified = false;
        return OdRet::Success();
    }
    // The archive is complete before it replaces the old file, so a failure leaves that file intact.
    std::string archive;
    if (!PackItems(container, archive).Ok())
        return OdRet::Failure();
    if (!OdSafeWriteFile(path, archive).Ok())
        return Fail(OdTagFileError::Target);
    if (ownDocument)
        modified = false;
    return OdRet::Success();
}

OdRet OdTagCanvas::PackDocument(std::string& archive)
{
    lastFileError = OdTagFileError::None;
    archive.clear();
    // An empty canvas packs to an empty string, which OpenTagArchive takes back as an empty
    // canvas.
    if (items.GetCount() == 0)
        return OdRet::Success();
    return PackItems(items, archive);
}

OdRet OdTagCanvas::PackItems(OdTagItemArray& container, std::string& archive)
{
    const bool ownDocument = &container == &items;
    if (!PrepareScratch().Ok())
        return OdRet::Failure();

    wxXmlDocument doc;
    doc.SetVersion("1.0");
    doc.SetFileEncoding("utf-8");
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "ODZ");
    doc.SetRoot(root);
    // The items are written before the XML file is saved, as they fill the tree under root. Their
    // failure is reported once the centre attributes are set.
    bool written = container.WriteXml(root, true);
    const OdPos centre = container.GetRect().GetCentre();
    root->AddAttribute("X", wxString::Format("%d", OdTruncInt(centre.x)));
    root->AddAttribute("Y", wxString::Format("%d", OdTruncInt(centre.y)));
    if (!written)
        return Fail(OdTagFileError::Companion);
    {
        wxLogNull quiet;
        wxFFileOutputStream xml(companionFolder + "/OndrelTag.xml", "wb");
        // Close is part of the test because buffered data may fail to reach the disk only then.
        if (!xml.IsOk() || !doc.Save(xml, 1) || !xml.Close())
            return Fail(OdTagFileError::Companion);
    }

    // Kept entries come last, when the names used by the items and the XML are already taken in
    // the folder and FreeName can avoid them. They belong to the opened document, so other
    // containers go without.
    if (ownDocument && !WriteKeptEntries())
        return Fail(OdTagFileError::Companion);

    OdTagFileError packed = OdTagArchive::Pack(companionFolder, archive);
    if (packed != OdTagFileError::None)
        return Fail(packed);
    return OdRet::Success();
}

bool OdTagCanvas::WriteKeptEntries()
{
    // Once an entry could not be set aside, packing the document fails instead of silently
    // dropping it. The file on disk therefore keeps the entry.
    if (keptEntryLost)
        return false;
    for (KeptEntry& entry : keptEntries) {
        // An item's file may have taken the name since the file was read; both are kept.
        entry.name = OdTagArchive::FreeName(companionFolder, entry.name);
        // "file" stays the name inside the kept folder, while "name" may have changed: a kept
        // "a.png" whose name is taken goes into the archive as "a_2.png".
        const std::string from(wxString(keptFolder + "/" + entry.file).fn_str());
        const std::string to(wxString(companionFolder + "/" + entry.name).fn_str());
        // A link costs nothing whatever the entry's size; a copy is streamed by the library.
        std::error_code error;
        std::filesystem::create_hard_link(from, to, error);
        // Hard links are not possible on all file systems, so a failed link falls back to a copy.
        if (error) {
            error.clear();
            if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error))
                return false;
        }
    }
    return true;
}

// The entries no item reads stay on disk, in a folder of this canvas below the scratch folder (which
// every operation empties of files, and which the page's other canvas shares), until the next save.
void OdTagCanvas::KeepUnreadEntries(const std::set<wxString>& read)
{
    ForgetKeptEntries();
    std::vector<wxString> unread;
    for (const wxString& name : OdTagArchive::ListFiles(companionFolder))
        if (!read.count(name))
            unread.push_back(name);
    if (unread.empty())
        return;
    // The counter is shared by all canvases of the process, so two of them working in one folder
    // do not pick the same subfolder.
    static unsigned serial = 0;
    keptFolder = companionFolder + wxString::Format("/kept-%u", ++serial);
    wxLogNull quiet;
    if (!wxDirExists(keptFolder) && !wxMkdir(keptFolder, 0700)) {
        keptFolder.clear();
        // Without the subfolder the unread files would vanish when the scratch folder is next
        // emptied, so the loss is noted for WriteKeptEntries.
        keptEntryLost = true;
        return;
    }
    for (const wxString& name : unread) {
        // The last argument forbids overwriting; a move that fails counts as a lost entry.
        if (wxRenameFile(companionFolder + "/" + name, keptFolder + "/" + name, false))
            keptEntries.push_back({name, name});
        else
            keptEntryLost = true;
    }
}

void OdTagCanvas::ForgetKeptEntries()
{
    // The lost mark is reset together with the entries, because it describes the document they
    // came from.
    keptEntries.clear();
    keptEntryLost = false;
    if (!keptFolder.empty())
        OdTagArchive::RemoveFolder(keptFolder);
    keptFolder.clear();
}

OdRet OdTagCanvas::ReadXmlFile(uint32_t stampVersion, const OdPos& offset, OdTagItemArray& read,
                               std::set<wxString>& entriesRead)
{
    const wxString xmlName = "OndrelTag.xml";
    OdFileBytes bytes;
    if (!OdReadWholeFile(companionFolder + "/" + xmlName, bytes).Ok())
        return Fail(OdTagFileError::Xml);
    wxXmlDocument doc;
    if (!OdTagXml::Parse(bytes.Data(), bytes.Size(), doc))
        return Fail(OdTagFileError::Xml);
    if (!read.ReadChildren(doc.GetRoot(), true, stampVersion, offset).Ok())
        return Fail(OdTagFileError::UnsafeName);
    // The IDs of a file name its own items only: items copied in another process bear IDs that
    // items here may bear too. Linked, every item takes an identity of its own.
    read.LinkConnectors();
    // Collects the names that the XML and the items account for. Whatever else lies in the folder
    // is an unread entry to KeepUnreadEntries.
    entriesRead.insert(xmlName);
    for (size_t i = 0; i < read.GetCount(); ++i) {
        if (auto* text = dynamic_cast<OdTagItemText*>(read[i]))
            entriesRead.insert(text->CompanionFileName());
        else if (auto* image = dynamic_cast<OdTagItemImage*>(read[i]))
            entriesRead.insert(image->GetFileName());
    }
    read.ResetId();
    return OdRet::Success();
}

void OdTagCanvas::AdoptItems(OdTagItemArray& read)
{
    for (size_t i = 0; i < read.GetCount(); ++i)
        items.Add(read[i]);
    // The pointers now belong to the canvas, so the temporary array lets go of them before it is
    // destroyed.
    read.Clear();
}

OdRet OdTagCanvas::OpenTagFile(const wxString& path)
{
    // A missing or zero-length file opens as an empty canvas and counts as success.
    if (!wxFileExists(path) || wxFileName::GetSize(path) == 0)
        return OpenTagArchive(std::string());
    wxLogNull quiet;
    wxFFileInputStream file(path, "rb");
    if (!file.IsOk()) {
        // The old diagram is dropped first and the error recorded afterwards, since OpenFromStream
        // resets the last error.
        OpenTagArchive(std::string());
        return Fail(OdTagFileError::Archive);
    }
    return OpenFromStream(&file);
}

OdRet OdTagCanvas::OpenTagArchive(const std::string& archive)
{
    if (archive.empty())
        return OpenFromStream(nullptr);
    wxMemoryInputStream bytes(archive.data(), archive.size());
    return OpenFromStream(&bytes);
}

OdRet OdTagCanvas::OpenFromStream(wxInputStream* archive)
{
    lastFileError = OdTagFileError::None;
    lastFileEntry.clear();
    selection.Clear();
    // The old content goes before anything can fail, so a failed open leaves an empty canvas
    // rather than the previous diagram.
    items.DeleteAll();
    ForgetKeptEntries();
    if (!PrepareScratch().Ok())
        return OdRet::Failure();
    if (!archive)
        return OdRet::Success();

    OdTagUnpackResult unpacked = OdTagArchive::Unpack(*archive, companionFolder);
    if (unpacked.error != OdTagFileError::None) {
        // Nothing of a refused archive stays on disk.
        OdTagArchive::EmptyFolder(companionFolder);
        return Fail(unpacked.error, unpacked.entry);
    }
    // The loaded items are stamped with version 0, and Undo does not go below it, so the file as
    // opened is the earliest state that can be reached.
    version = 0;
    versionLimit = 0;
    OdTagItemArray read(this);
    std::set<wxString> entriesRead;
    if (!ReadXmlFile(0, OdPos(), read, entriesRead).Ok()) {
        OdTagArchive::EmptyFolder(companionFolder);
        return OdRet::Failure();
    }
    AdoptItems(read);
    // Runs while the unpacked files are still in the scratch folder; the next PrepareScratch would
    // delete them.
    KeepUnreadEntries(entriesRead);
    items.RecordSnapshots();
    return OdRet::Success();
}

OdRet OdTagCanvas::ImportTagFile(const wxString& path)
{
    lastFileError = OdTagFileError::None;
    lastFileEntry.clear();
    selection.Clear();
    if (!PrepareScratch().Ok())
        return OdRet::Failure();
    OdTagUnpackResult unpacked = OdTagArchive::Unpack(path, companionFolder);
    if (unpacked.error != OdTagFileError::None) {
        OdTagArchive::EmptyFolder(companionFolder);
        return Fail(unpacked.error, unpacked.entry);
    }
    OdTagItemArray read(this);
    std::set<wxString> entriesRead;
    // Items are stamped with the version that this import will become. As y points up, the offset
    // (10, -10) means 10 units right and 10 down.
    if (!ReadXmlFile(version + 1, OdPos(10, -10), read, entriesRead).Ok())
        return OdRet::Failure();
    // Undone steps are given up only after the file was read, so a failed import leaves them
    // available to Redo. The single advance below makes the whole import one step of the history.
    PruneRedo();
    AdoptItems(read);
    AdvanceVersion();
    items.RecordSnapshots();
    SetModified(true);
    return OdRet::Success();
}
