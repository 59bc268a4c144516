#pragma once
#include "editors/OdFocusFollow.h"
#include "editors/OdRichTextCtrl.h"
#include "text/OdCharCode.h"
#include "text/OdTextFile.h"
#include "text/OdTextLink.h"
#include "util/OdRet.h"

#include <functional>
#include <memory>
#include <vector>

class OdSettings;
class wxMenu;

// The plain-text editor's control: the edit control with the plain-text behaviour added. It
// remembers how its document was read (character code, line ends, byte-order mark), so that saving
// writes the same, and holds a document whose bytes it could not show as they are read-only; a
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
    // decide). A missing file opens as an empty document. A file that was not read losslessly (see
    // OdLoadLoss) is held read-only, whatever SetEditable asks, until the user accepts the loss where
    // that is possible; one that could not be read at all opens empty and held. Always error 0.
    OdRet LoadText(const wxString& path);
    // Writes the text as it was loaded (code, line ends, byte-order mark; the settings' code when none
    // was decided) through a safe replacement. A Shift-JIS text holding a character that code cannot
    // store asks (naming the character and its line) whether to save in UTF-8 with a byte-order mark
    // instead. Refused for a held document. Error 1 when nothing was written.
    OdRet SaveTextFile(const wxString& path);
    // Replaces the whole text.
    void SetText(const wxString& text);
    // Empties the editor for a new document: no load facts, CR LF line ends, no byte-order mark.
    void NewDocument();
    // Editable as asked, as far as the loaded document allows.
    void SetEditable(bool editable) override;
    // What the last load found.
    const OdLoadFacts& GetLoadFacts() const { return loadFacts; }
    // The document is held read-only for what its load found (not for its file's mode).
    bool IsHeldByLoad() const;
    // The message (0 for none) and text that say why the document is held, for the page to show.
    int GetLoadNoticeId() const;
    wxString GetLoadNoticeText() const;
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

    CharCode GetLoadedCharCode() const { return loadFacts.format.code; }
    void SetLoadedCharCode(CharCode code) { loadFacts.format.code = code; }

    // The context menu, built on first use.
    wxMenu* GetContextMenu();
    // Opens the link under a text-window point, else shows message 113 for a missing path line or
    // selects the word there.
    void DoubleClickAt(const wxPoint& point);
    // Puts the caret at the text-window point of the drop and writes each path and a line feed there.
    void DropFiles(const wxArrayString& paths, const wxPoint& at);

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
    void OnUrl(wxTextUrlEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void ShowContextMenu();
    void MoveCaretToRow(long rowStart);
    void OnKeyWhileHeld(wxKeyEvent& event);
    void ApplyEditable();
    bool AskToSaveAsUtf8(const OdUnsavableChar& unsavable) const;

    OdSettings* settings;
    // The load's facts; `format.code` is the editor's `loadedCharCode`.
    OdLoadFacts loadFacts;
    // What SetEditable last asked (the file's mode); the control is editable only when the load
    // allows it too.
    bool editableAsked = false;
    // The user agreed to edit a document whose undecodable bytes a save replaces; asked once a load.
    bool lossAccepted = false;
    bool lossQuestionAsked = false;
    wxString noteFolder;
    OdFocusFollow focusFollow;
    std::unique_ptr<wxMenu> contextMenu;

    wxDECLARE_EVENT_TABLE();
};
