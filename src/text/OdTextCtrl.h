#pragma once
#include "text/OdCharCode.h"
#include "text/OdRichTextCtrl.h"
#include "util/OdRet.h"

#include <functional>

class OdSettings;

// The plain-text editor's control, on the edit-control base. It remembers the character code its
// document was read in, so that saving writes the same one.
class OdTextCtrl : public OdRichTextCtrl {
public:
    OdTextCtrl(wxWindow* parent, OdSettings* settings);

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
    CharCode GetLoadedCharCode() const { return loadedCharCode; }
    void SetLoadedCharCode(CharCode code) { loadedCharCode = code; }

private:
    OdSettings* settings;
    CharCode loadedCharCode = CharCode::Undetermined;
};
