#pragma once
#include "util/OdRtcTextBuffer.h"

#include <wx/string.h>

// Tab and Shift+Tab on blocks of lines, as plain functions over a text.
class OdBlockIndent {
public:
    // Tab indents when the selection starts at the start of a line and holds a line break.
    static bool IsIndentSelection(const OdRtcTextBuffer& buffer, long from, long to);
    // One TAB in front of every line; a final line break is not followed by one.
    static wxString IndentText(const wxString& block);

    // Shift+Tab unindents when the selection holds a line break; the range then covers whole lines:
    // from the start of the first line to the end of the last one with its line break (a selection
    // that already ends with a line feed or a vertical tab does not take the line after it).
    // False when the selection holds no line break.
    static bool UnindentRange(const OdRtcTextBuffer& buffer, long from, long to, long* start, long* end);
    // From every line: up to maxSpaces leading half-width spaces, or else one leading TAB.
    static wxString UnindentText(const wxString& block, int maxSpaces);
};
