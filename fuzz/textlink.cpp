// Fuzzes the double-click link rules: any line and column gives either no link or the link whose
// text holds the column, every link found lies inside the line and opens the same from its first
// and last column, and a URL found is a prefix of the text.
#include "text/OdLineScan.h"
#include "text/OdTextLink.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const long column = data[0];
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto exists = [&](const wxString& path) {
        Check(!path.empty());
        return (path.length() & 1) != 0;
    };
    // Links come left to right, inside the text, apart, at least two characters long.
    const std::vector<OdLinkRange> ranges = OdFindLinks(text, "/notes", exists);
    long previousEnd = 0;
    for (const OdLinkRange& range : ranges) {
        Check(range.start >= previousEnd && range.end - range.start >= 2);
        Check(range.end <= static_cast<long>(text.length()) && !range.target.empty());
        // A link opens the same wherever in it the click lands.
        Check(OdLinkAt(text, range.start, "/notes", exists) == range.target);
        Check(OdLinkAt(text, range.end - 1, "/notes", exists) == range.target);
        previousEnd = range.end;
    }
    // A click opens the link whose text holds the column, or nothing. (The target itself may be as
    // short as "/": "../" in a note folder just under the root.)
    const wxString link = OdLinkAt(text, column, "/notes", exists);
    if (!link.empty()) {
        bool held = false;
        for (const OdLinkRange& range : ranges)
            held = held || (range.start <= column && column < range.end && range.target == link);
        Check(held);
    }
    Check(OdUrlPrefix(text).empty() || text.StartsWith(OdUrlPrefix(text)));
    OdLooksLikePath(text);
    const long next = OdNextWordStart(text, column);
    Check(next >= 0 && next <= static_cast<long>(text.length()));
    Check(text.StartsWith(OdLeadingBlanks(text)));
    return 0;
}
