/*
 * Finds word starts and leading blanks in one line, using a shared test for blanks.
 */
#include "text/OdLineScan.h"

#include <algorithm>

bool OdIsLineBlank(wxUniChar c) { return c == ' ' || c == '\t' || c == 0x3000; }

long OdNextWordStart(const wxString& line, long column)
{
    const long length = static_cast<long>(line.length());
    // Starting at 1 or later keeps i - 1 valid; "ab  cd" from column 0 gives 4.
    for (long i = std::max(column + 1, 1L); i < length; ++i) {
        if (OdIsLineBlank(line[i - 1]) && !OdIsLineBlank(line[i]))
            return i;
    }
    return length;
}

wxString OdLeadingBlanks(const wxString& line)
{
    size_t n = 0;
    while (n < line.length() && OdIsLineBlank(line[n]))
        ++n;
    return line.substr(0, n);
}
