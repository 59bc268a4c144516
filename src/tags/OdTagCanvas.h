#pragma once
#include "tags/OdPos.h"
#include "tags/OdTagArchive.h"
#include "tags/OdTagItemArray.h"
#include "util/OdRet.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class wxInputStream;


// The state of one tag canvas that needs no window: its items (owned), the selection, the history
// version and its redo limit, the modified flag, the mapping of logical units to pixels at zoom 1,
// the text font, and the tag file operations through the canvas's scratch folder. The canvas window
// drives it; tests use it directly.
class OdTagCanvas {
public:
    // index names the scratch folder (the root page's index).
    explicit OdTagCanvas(int index = 0);
    OdTagCanvas(const OdTagCanvas&) = delete;
    OdTagCanvas& operator=(const OdTagCanvas&) = delete;
    virtual ~OdTagCanvas();

    int GetCanvasIndex() const { return canvasIndex; }
    OdTagItemArray& GetItems() { return items; }
    OdTagItemArray& GetSelection() { return selection; }
    bool IsModified() const { return modified; }
    // Marking the canvas modified tells the change listener, at every change.
    void SetModified(bool m);
    void SetChangeListener(std::function<void()> listener) { changeListener = std::move(listener); }

    // History: an edit runs PruneRedo, applies the change, AdvanceVersion, then records snapshots.
    uint32_t GetVersion() const { return version; }
    uint32_t GetVersionLimit() const { return versionLimit; }
    void PruneRedo();
    void AdvanceVersion();
    // Undo never goes below 0, redo never past the limit; both restore every item at the new version,
    // empty the selection and mark the canvas modified. False when the version could not move.
    bool Undo();
    bool Redo();
    // Deletes the selected items as one undoable edit (they stay in the list for undo).
    void DeleteSelection();
    // Adds an item made by the user at version + 1 as one edit and records it.
    OdRet AddNewItem(OdTagItem* item);

    // Logical units to canvas pixels at zoom 1: x + scroll origin x, scroll origin y - y.
    void SetScrollOrigin(const OdPos& origin) { scrollOrigin = origin; }
    const OdPos& GetScrollOrigin() const { return scrollOrigin; }
    wxPoint ToPixel(const OdPos& p) const;
    wxRect ToPixels(const OdTagRect& r) const;
    void SetFont(const wxFont& f) { font = f; }
    const wxFont& GetFont() const { return font; }
    // 0 means the drawing context's character height.
    void SetLineHeight(int h) { lineHeight = h; }
    int GetLineHeight() const { return lineHeight; }
    // The line height set, else the DC's character height for its font and scale, measured once for
    // each DC, font and scale (measuring text is the dearest part of drawing a box).
    int LineHeightIn(const wxDC& dc);

    // The scratch folder of a canvas index (a negative index: the shared folder that holds
    // "__ItemCopy__.odz"), created when missing.
    static OdRet GetScratchFolder(int index, wxString& folder);
    // The folder that holds Files/ODZ: the executable's folder when writable, else the per-user cache
    // folder + "/ondrel". An installed program sets the cache folder at start-up, tests their own; an
    // empty value returns to the default.
    static void SetScratchBase(const wxString& folder);
    static wxString GetScratchBase();
    // Where companion files of the running file operation are read and written.
    const wxString& GetCompanionFolder() const { return companionFolder; }

    // Writes the container's items to a tag file: the archive is built from the scratch folder and
    // reaches the target through the safe save. A container without items writes nothing. Saving the
    // canvas's own list marks it saved, and writes back the entries of the file opened that no item
    // reads, as they were.
    OdRet SaveTagFile(OdTagItemArray& container, const wxString& path);
    // The whole document as the bytes of its tag file (empty when it has no items), the modified
    // flag untouched: what is kept of a diagram whose edits are not on disk.
    OdRet PackDocument(std::string& archive);
    // Replaces the items with those of the file; a missing or empty file gives an empty canvas. An
    // error also leaves the canvas empty. Entries that no item reads are kept for the next save.
    OdRet OpenTagFile(const wxString& path);
    // The same from the bytes of a tag file held in memory (empty: an empty canvas).
    OdRet OpenTagArchive(const std::string& archive);
    // Adds the items of a tag file 10 units right of and below their source, as one undoable edit.
    // The pasted connectors join the pasted items, and every pasted item takes an identity of its own.
    OdRet ImportTagFile(const wxString& path);
    OdTagFileError GetLastFileError() const { return lastFileError; }
    // The archive entry the last error concerns (empty when it concerns none).
    const wxString& GetLastFileEntry() const { return lastFileEntry; }

private:
    OdRet Fail(OdTagFileError why, const wxString& entry = wxString());
    // Writes the container's items into the scratch folder and packs it into archive.
    OdRet PackItems(OdTagItemArray& container, std::string& archive);
    // Opens the archive read from the stream; nullptr gives an empty canvas.
    OdRet OpenFromStream(wxInputStream* archive);
    // Makes the canvas's scratch folder, empties it and sets it as the companion folder.
    OdRet PrepareScratch();
    // Reads "OndrelTag.xml" of the scratch folder into new items of read (nothing on error), their
    // connectors linked among them, and collects the entry names the items read.
    OdRet ReadXmlFile(uint32_t stampVersion, const OdPos& offset, OdTagItemArray& read,
                      std::set<wxString>& entriesRead);
    // Moves the items of read to the end of the canvas's list.
    void AdoptItems(OdTagItemArray& read);
    void KeepUnreadEntries(const std::set<wxString>& read);
    bool WriteKeptEntries();
    void ForgetKeptEntries();

    struct KeptEntry {
        wxString name;   // the entry's name in the next archive
        wxString file;   // its file in keptFolder
    };

    int canvasIndex;
    OdTagItemArray items;
    OdTagItemArray selection;
    bool modified = false;
    std::function<void()> changeListener;
    uint32_t version = 0;
    uint32_t versionLimit = 0;
    OdPos scrollOrigin;
    wxFont font;
    int lineHeight = 0;
    struct MeasuredHeight {
        const void* dc = nullptr;
        wxFont font;
        double scaleX = 0, scaleY = 0;
        int height = 0;
    } measuredHeight;
    wxString companionFolder;
    OdTagFileError lastFileError = OdTagFileError::None;
    wxString lastFileEntry;
    wxString keptFolder;
    std::vector<KeptEntry> keptEntries;
    // An unread entry could not be set aside: a save would drop it, so saves fail instead.
    bool keptEntryLost = false;
};
