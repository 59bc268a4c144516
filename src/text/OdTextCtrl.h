#pragma once
#include "text/OdCharCode.h"
#include "text/OdRichTextCtrl.h"
#include "text/OdTextLink.h"
#include "util/OdRet.h"

#include <functional>
#include <memory>
#include <vector>

class OdSettings;
class wxMenu;

// The plain-text editor's control: the edit control with the plain-text behaviour added. It
// remembers the character code its document was read in, so that saving writes the same one; a
// double click opens the link or path under it; dropped files insert their paths; Enter can copy
// the indentation of the line above; Ctrl+Up/Down jump between paragraphs and Ctrl+Right to the next
// word start; the mouse focuses it when it moves over it; a context menu offers the editing and
// insertion commands.
class OdTextCtrl : public OdRichTextCtrl {
public:
    // `settings` is read where no application runs (tests); otherwise the application's are.
    OdTextCtrl(wxWindow* parent, OdSettings* settings);
    ~OdTextCtrl() override;

    // Opens a file by its kind: a text file is loaded; an image path empties the control; other
    // kinds are refused (error 1) and leave the control as it is.
    OdRet OpenFile(const wxString& path);
    // Reads a text file with character-code detection (the settings' code where the bytes do not
    // decide). A missing or unreadable file opens as an empty document. Always error 0.
    OdRet LoadText(const wxString& path);
    // Writes the text in the code it was loaded with (the settings' code when none), CR LF line
    // ends, through a safe replacement. Error 1 when nothing was written.
    OdRet SaveTextFile(const wxString& path);
    // Replaces the whole text.
    void SetText(const wxString& text);
    // Visits the lines as shown, a wrapped line giving one text per row, until `take` returns
    // true; false when it never did.
    bool FindDisplayedLine(const std::function<bool(const wxString&)>& take) const;
    // Font, margins, tab width, line spacing, underlines, background and the coloured strings.
    void ApplySettings();

    // The folder of the file last opened: relative paths in the note start there.
    const wxString& GetNoteFolder() const { return noteFolder; }
    // The links (web addresses, existing paths, network paths) in the text around from..to, in text
    // positions: the chunks of the logical line that the range touches are read whole.
    std::vector<OdLinkRange> LinksAround(long from, long to) const;

    CharCode GetLoadedCharCode() const { return loadedCharCode; }
    void SetLoadedCharCode(CharCode code) { loadedCharCode = code; }

    // The context menu, built on first use.
    wxMenu* GetContextMenu();
    // Opens the link under a text-window point, else shows message 113 for a missing path line or
    // selects the word there.
    void DoubleClickAt(const wxPoint& point);
    // Puts the caret under the last mouse position and writes each path and a line feed there.
    void DropFiles(const wxArrayString& paths);

    void OnParagraphUp() override;
    void OnParagraphDown() override;
    void OnWordStartForward() override;
    void OnMotion(wxMouseEvent& event) override;
    void OnTextEnter() override;
    void OnLeftDClick(wxMouseEvent& event) override;

protected:
    // Links are painted in the desktop's link colour, underlined.
    std::vector<OdColourRange> ColourLinks(const OdGtkTextView::Row& row) override;

private:
    const OdSettings& Settings() const;
    void OnDropFiles(wxDropFilesEvent& event);
    void OnUrl(wxTextUrlEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void ShowContextMenu();
    void MoveCaretToRow(long rowStart);

    OdSettings* settings;
    CharCode loadedCharCode = CharCode::Undetermined;
    wxString noteFolder;
    wxPoint unfocusedMotion{-1, -1};
    std::unique_ptr<wxMenu> contextMenu;

    wxDECLARE_EVENT_TABLE();
};
