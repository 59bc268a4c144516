/*
 * Moves a note between its file and the edit control, and walks the control's lines as they appear
 * on screen. OpenFile chooses by file kind and hands text files to LoadText, which records the
 * character code in loadedCharCode; SaveTextFile reads it back, so a load decides how later saves
 * encode. Loading, emptying for an image and a successful save each end by taking the saved
 * snapshot, while SetText leaves the old one in place.
 */
#include "text/OdTextCtrl.h"

#include "settings/OdSettings.h"
#include "text/OdTextFile.h"
#include "tree/OdFileKind.h"

// Reads the underline colour from the settings before the body runs, so the pointer must not be
// null. Just the pointer is kept, so the settings must outlive the control.
OdTextCtrl::OdTextCtrl(wxWindow* parent, OdSettings* settings)
    : OdRichTextCtrl(parent, wxID_ANY, wxColour(0, 0, 127), *wxWHITE, settings->under_color,
                     wxTE_MULTILINE | wxTE_RICH2 | wxTE_NOHIDESEL | wxTE_PROCESS_TAB | wxVSCROLL |
                         wxALWAYS_SHOW_SB | wxBORDER_STATIC),
      settings(settings)
{
}

OdRet OdTextCtrl::OpenFile(const wxString& path)
{
    switch (GetFileKind(path, settings->check_extodz_enable)) {
    case KindBmp:
    case KindPng:
        ChangeValue(wxString());
        TakeSavedSnapshot();
        return OdRet::Success();
    case KindText:
        return LoadText(path);
    default:
        return OdRet::Failure();
    }
}

OdRet OdTextCtrl::LoadText(const wxString& path)
{
    OdLoadedText loaded;
    OdLoadTextFile(path, static_cast<CharCode>(settings->char_code), loaded);
    // A setting that names neither code decides nothing: the control keeps what it shows.
    loadedCharCode = loaded.charCode;
    if (loaded.charCode != CharCode::Undetermined)
        ChangeValue(loaded.text);
    TakeSavedSnapshot();
    return OdRet::Success();
}

OdRet OdTextCtrl::SaveTextFile(const wxString& path)
{
    CharCode code = loadedCharCode != CharCode::Undetermined ? loadedCharCode
                                                             : static_cast<CharCode>(settings->char_code);
    OdRet ret = OdSaveTextFile(path, GetValue(), code);
    // A failed save leaves the earlier snapshot standing.
    if (ret.Ok())
        TakeSavedSnapshot();
    return ret;
}

void OdTextCtrl::SetText(const wxString& text) { ChangeValue(text); }

bool OdTextCtrl::FindDisplayedLine(const std::function<bool(const wxString&)>& take) const
{
    for (long line = 0; line < GetNumberOfLines(); ++line) {
        wxString lineText = GetLineText(line);
        // An empty line would give the row loop below nothing to do, so it is passed on here.
        if (lineText.empty()) {
            if (take(lineText))
                return true;
            continue;
        }
        // A wrapped line is cut where the next character lands on a lower row; a control that is
        // not on screen has no rows yet, so its lines count whole.
        if (!IsShownOnScreen()) {
            if (take(lineText))
                return true;
            continue;
        }
        // Position of the line's first character; adding i gives the position of its i-th
        // character.
        long start = XYToPosition(0, line);
        int rowY = PositionToCoords(start).y;
        size_t from = 0;
        // The loop runs one step past the last character to close the final row. With "abcdef"
        // wrapped after "abcd", y grows at i = 4 and gives substr(0, 4); i = 6 then gives
        // substr(4, 2), "ef".
        for (size_t i = 1; i <= lineText.length(); ++i) {
            bool rowEnds = i == lineText.length();
            if (!rowEnds) {
                int y = PositionToCoords(start + static_cast<long>(i)).y;
                if (y > rowY) {
                    rowEnds = true;
                    rowY = y;
                }
            }
            if (rowEnds) {
                if (take(lineText.substr(from, i - from)))
                    return true;
                from = i;
            }
        }
    }
    return false;
}
