#pragma once
#include "settings/OdColorStrEntry.h"
#include "settings/OdOptExecListItem.h"
#include "settings/OdOptRowGridItem.h"
#include "util/OdPtrArray.h"
#include "util/OdRet.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/font.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One root folder of the notebook.
struct OdRootEntry {
    wxString name;    // tree name shown for the root
    wxString path;    // folder of the root
    int32_t split = -1;  // sash position of the root page's splitter, -1 when never set

    OdRootEntry() = default;
    OdRootEntry(const wxString& rootName, const wxString& rootPath, int32_t rootSplit = -1)
        : name(rootName), path(rootPath), split(rootSplit)
    {
    }
};

// A part of the settings file that the readers could not take in: its settings keep their defaults
// (or what came before the damage), and the file is kept as it was before it is written again.
struct OdUnreadPart {
    enum Kind {
        OutsideSections,   // text that belongs to no section
        Element,           // an element that ends too early, never ends, or is incomplete
        WholeFile,         // the file could not be read at all
    };
    Kind kind = Element;
    size_t line = 0;       // the file's line where the part starts (from 1; 0 for the whole file)
    wxString element;      // Element: its tags from the section down, "<ver0_3> <root01>"
};

// Pointer arrays whose entries the settings own.
class OdRootEntryArray : public OdPtrArray {
public:
    OdRootEntry* Get(size_t index) const { return static_cast<OdRootEntry*>(OdPtrArray::Get(index)); }
    OdRootEntry* operator[](size_t index) const { return Get(index); }
};
class OdColorStrEntryArray : public OdPtrArray {
public:
    OdColorStrEntry* Get(size_t index) const { return static_cast<OdColorStrEntry*>(OdPtrArray::Get(index)); }
    OdColorStrEntry* operator[](size_t index) const { return Get(index); }
};

// Every user setting, kept in memory for the whole run and stored in the file Od.ini: nested tags
// `<key>value</key>` grouped in version sections <ver0_0> ... <ver1_3>, UTF-8, LF line ends.
// Every section and key is optional, so files of older releases load and are upgraded on the next Save.
class OdSettings {
public:
    // Sets the defaults and reads `folder`/Od.ini (the working folder's when `folder` is empty or not
    // a folder). A missing, unreadable or damaged file leaves the defaults (or what could be read).
    explicit OdSettings(const wxString& folder);
    ~OdSettings();
    OdSettings(const OdSettings&) = delete;
    OdSettings& operator=(const OdSettings&) = delete;

    // Settings as read from the given file content; `Save` would write to `filePath`.
    static std::unique_ptr<OdSettings> FromBytes(const std::string& fileBytes,
                                                 const wxString& filePath = wxString());
    // Settings as after a start without a settings file.
    static std::unique_ptr<OdSettings> Defaults(const wxString& filePath = wxString());

    // Writes the whole file at `path`, atomically; error 1 when it could not be written (the old file
    // is then untouched). When the file was read with unread parts, it is first kept as it is under
    // a new name beside it (KeptCopyName); when that copy cannot be made nothing is written.
    OdRet Save();
    // What of the file could not be read; empty when all of it was read (or there was no file).
    const std::vector<OdUnreadPart>& GetUnreadParts() const { return unreadParts; }
    // The copy Save kept of a file with unread parts; empty until then.
    const wxString& GetKeptCopy() const { return keptCopy; }
    // "<path>.bak-YYYYMMDD-HHMMSS", with "-2", "-3"... appended while `exists` says the name is taken.
    static wxString KeptCopyName(const wxString& settingsPath, const wxDateTime& when,
                                 const std::function<bool(const wxString&)>& exists);
    // The file content that Save writes.
    std::string ToBytes();

    // Roots.
    size_t GetRootCount() const { return roots.GetCount(); }
    OdRootEntry* GetRootEntry(size_t index) const { return roots.Get(index); }
    // Copies name and path of the root at index; leaves them untouched when there is none.
    OdRet GetRoot(size_t index, wxString& name, wxString& path) const;
    // Appends a root with split -1.
    void AddRoot(const wxString& name, const wxString& path);
    // Deletes every root.
    void ClearRoots();

    // Extensions of the files shown in the trees.
    // The extensions joined by "," ("" when there are none).
    void GetFileExtText(wxString& text) const;
    // Replaces the extensions with the non-empty pieces of `text` split at ",".
    void SetFileExtText(const wxString& text);
    // The first extension that is "bmp" or "png" in any letter case; `text` untouched when none.
    void GetImageExt(wxString& text) const;
    // Error 0 when the text after the last "." of the name (the whole name without ".") is one of
    // the extensions, ignoring letter case.
    OdRet IsFileExt(const wxString& fileName) const;

    // External programs.
    size_t GetExecCount() const { return exec_items.GetCount(); }
    OdOptExecListItem* GetExecItem(size_t index) const;
    // Appends a copy of the item.
    void AddExecItem(const OdOptExecListItem& item);
    // Copies the two flags of the item at index; untouched when there is none.
    void GetExecFlags(size_t index, bool& windMove, bool& waitExit) const;
    // Appends every item's title (its path when the title is empty) to titles and its path to paths.
    void GetExecTitles(wxArrayString& titles, wxArrayString& paths) const;
    // Deletes every external program.
    void ClearExecItems();

    // Coloured strings.
    size_t GetColorStrCount() const { return color_strings.GetCount(); }
    // Copies one entry; false when there is no entry at index.
    bool GetColorStr(size_t index, wxString& text, wxColour& foreground, wxColour& background) const;
    // Appends a coloured string (both flags false).
    void AddColorStr(const wxString& text, const wxColour& foreground, const wxColour& background);
    // Deletes every coloured string.
    void ClearColorStrings();

    // Fields, read and written directly by their users.
    wxString path;                     // full path of Od.ini
    OdRootEntryArray roots;            // owned, in display order
    wxFont font;                       // editor font
    int32_t win_pos_x = 0;
    int32_t win_pos_y = 0;
    int32_t width = 0;                 // 0: not yet known
    int32_t height = 0;
    wxArrayString extend_dir;          // folders expanded in the trees at the last exit
    wxArrayString last_edited;         // files the root pages had open at the last exit
    bool auto_save = false;
    bool show_toolbar = true;
    int32_t tab_width = 8;
    wxArrayString file_ext;            // without the dot
    int32_t char_code = 0;             // for new and undecided text files: 0 UTF-8, 1 Shift-JIS
    int32_t edit_margin = 10;          // editors' left and right margin in pixels
    wxArrayString ins_string;          // stored strings offered for insertion
    bool ins_time_sec = false;         // inserted times carry no seconds
    bool ins_col_str = false;          // coloured strings are offered for insertion too
    bool hide_under = false;           // no caret-line and last-line underline
    wxString line_space = "1";         // "1", "1.5" or "2"; not stored
    bool check_edit_under_color = false;
    wxColour under_color{205, 205, 205};
    bool set_find_back_color_chk = false;
    wxColour find_back_color;          // invalid: light grey is used
    bool check_auto_indent = false;
    OdOptRowGridArray exec_items;      // owned OdOptExecListItem objects
    OdColorStrEntryArray color_strings;  // owned
    bool check_image_resize = false;
    bool new_text_auto_name = false;
    bool set_back_color_chk = false;
    wxColour back_color;               // invalid: none
    bool disp_no_task = false;         // task-tray icon mode
    bool check_double_exec = false;    // refuse a second running instance
    bool check_extodz_enable = true;   // tag files are a file kind
    int32_t active_tab = 0;            // the tab on show at the last exit
    int32_t indent_depth = 0;          // TABs written before a key while saving

private:
    // Defaults only; no file is read.
    OdSettings();
    // Reads the sections from the decoded file text and notes what could not be read.
    void Load(const std::string& fileBytes);

    std::vector<OdUnreadPart> unreadParts;
    wxString keptCopy;
};

// The file name of the settings inside their folder.
constexpr const char* OdSettingsFileName = "Od.ini";
