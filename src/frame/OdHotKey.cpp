/*
 * Turns a typed description into key code, modifier bits and shown name in one pass over its
 * upper-cased words.
 */
#include "frame/OdHotKey.h"

#include <wx/defs.h>
#include <wx/tokenzr.h>

OdHotKeySpec OdParseHotKey(const wxString& description)
{
    OdHotKeySpec hotKey;
    wxString modifiersText, keyText;
    wxStringTokenizer tokens(description.Upper() + " ", " ", wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens()) {
        wxString t = tokens.GetNextToken();
        static const struct { const char* name; int mod; } modifiers[] = {
            {"SHIFT", wxMOD_SHIFT}, {"CTRL", wxMOD_CONTROL}, {"ALT", wxMOD_ALT}};
        static const struct { const char* name; int code; } arrows[] = {
            {"UP", 38}, {"DOWN", 40}, {"LEFT", 37}, {"RIGHT", 39}};
        bool used = false;
        for (const auto& m : modifiers)
            if (t == m.name) {
                hotKey.modifiers |= m.mod;
                modifiersText += t + "+";
                used = true;
            }
        for (const auto& a : arrows)
            if (!used && t == a.name) {
                hotKey.keyCode = a.code;
                keyText = t;
                used = true;
            }
        // Empty tokens from doubled spaces and unknown words match no test and are ignored; "ctrl
        // foo" leaves keyCode 0, so IsComplete() is false.
        if (!used && t.length() == 1) {
            hotKey.keyCode = static_cast<int>(static_cast<wxUniChar>(t[0]).GetValue());
            keyText = t;
        }
    }
    // The key comes last wherever it was typed: "t ctrl" gives key code 84 and "CTRL+T".
    hotKey.display = modifiersText + keyText;
    return hotKey;
}
