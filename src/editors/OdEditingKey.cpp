/*
 * Judges a key press by its exact modifiers first, then by key code, and last by the character it
 * carries.
 */
#include "editors/OdEditingKey.h"

bool OdIsEditingKey(const wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const int mods = event.GetModifiers();
    if (mods == wxMOD_CONTROL)
        return key == 'V' || key == 'X';
    if (mods == wxMOD_SHIFT && (key == WXK_INSERT || key == WXK_DELETE || key == WXK_NUMPAD_INSERT))
        return true;
    // Shift alone passes this test, so a capital letter still counts as typing.
    if (mods & (wxMOD_CONTROL | wxMOD_ALT | wxMOD_META))
        return false;
    switch (key) {
    case WXK_BACK: case WXK_DELETE: case WXK_NUMPAD_DELETE: case WXK_RETURN: case WXK_NUMPAD_ENTER:
    case WXK_TAB: case WXK_NUMPAD_TAB:
        return true;
    default:
        break;
    }
    const wxChar c = event.GetUnicodeKey();
    return c != WXK_NONE && c >= 32 && c != WXK_DELETE;
}

