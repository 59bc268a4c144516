#include "settings/OdColourText.h"

#include <wx/gdicmn.h>

namespace {

// The toolkit's standard colour names. A table of our own (rather than the application's global one)
// works before the user interface is initialised, e.g. in tests and fuzzing.
const wxColourDatabase& ColourNames()
{
    static const wxColourDatabase names;
    return names;
}

// Reads a decimal component 0..255 at `pos`, skipping spaces before it.
bool ReadComponent(const wxString& text, size_t& pos, unsigned char& out)
{
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    unsigned value = 0;
    size_t digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        if (value > 255)
            return false;
        ++pos;
        ++digits;
    }
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    if (digits == 0)
        return false;
    out = static_cast<unsigned char>(value);
    return true;
}

bool ReadRgb(const wxString& text, wxColour& out)
{
    if (!text.Lower().StartsWith("rgb("))
        return false;
    size_t pos = 4;
    unsigned char rgb[3];
    for (int i = 0; i < 3; ++i) {
        if (!ReadComponent(text, pos, rgb[i]))
            return false;
        const wxUniChar expected = i < 2 ? ',' : ')';
        if (pos >= text.size() || text[pos] != expected)
            return false;
        ++pos;
    }
    if (pos != text.size())
        return false;
    out = wxColour(rgb[0], rgb[1], rgb[2]);
    return true;
}

int HexDigit(wxUniChar c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ReadHex(const wxString& text, wxColour& out)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    unsigned char rgb[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0)
            return false;
        rgb[i] = static_cast<unsigned char>(high * 16 + low);
    }
    out = wxColour(rgb[0], rgb[1], rgb[2]);
    return true;
}

}  // namespace

wxString OdColourToText(const wxColour& colour)
{
    if (!colour.IsOk())
        return wxString();
    // Alpha is not stored.
    const wxColour opaque(colour.Red(), colour.Green(), colour.Blue());
    const wxString name = ColourNames().FindName(opaque);
    if (!name.empty())
        return name.Lower();
    return wxString::Format("rgb(%d, %d, %d)", opaque.Red(), opaque.Green(), opaque.Blue());
}

wxColour OdColourFromText(const wxString& text)
{
    wxColour colour;
    if (text.empty() || ReadRgb(text, colour) || ReadHex(text, colour))
        return colour;
    return ColourNames().Find(text);
}
