/*
 * Works out what indenting or unindenting a block does to its text, without changing the buffer.
 * Two methods decide whether a selection counts as a block, and two build the replacement text.
 */
#include "text/OdBlockIndent.h"

#include <utility>

bool OdBlockIndent::IsIndentSelection(const OdRtcTextBuffer& buffer, long from, long to)
{
    if (from >= to || buffer.GetLineStart(from) != from)
        return false;
    return buffer.GetRange(from, to).find('\n') != wxString::npos;
}

wxString OdBlockIndent::IndentText(const wxString& block)
{
    wxString out;
    out.reserve(block.length() + block.length() / 16 + 1);
    // The flag left set by a final line feed is never used: "a\nb\n" becomes "\ta\n\tb\n".
    bool lineStart = true;
    for (wxUniChar c : block) {
        if (lineStart)
            out += '\t';
        out += c;
        lineStart = c == '\n';
    }
    if (block.empty())
        out += '\t';
    return out;
}

bool OdBlockIndent::UnindentRange(const OdRtcTextBuffer& buffer, long from, long to, long* start, long* end)
{
    // A selection made backwards is accepted here, unlike in IsIndentSelection.
    if (from > to)
        std::swap(from, to);
    const wxString selected = buffer.GetRange(from, to);
    if (selected.find('\n') == wxString::npos)
        return false;
    *start = buffer.GetLineStart(from);
    const wxUniChar lastChar = selected.Last();
    if (lastChar == '\n' || lastChar == '\v') {
        *end = to;
    } else {
        // Stepping over the line break is skipped when the line ends the buffer.
        long lineEnd = buffer.GetLineEnd(to);
        *end = lineEnd < buffer.GetLastPosition() ? lineEnd + 1 : lineEnd;
    }
    return true;
}

wxString OdBlockIndent::UnindentText(const wxString& block, int maxSpaces)
{
    wxString out;
    out.reserve(block.length());
    const size_t len = block.length();
    size_t i = 0;
    while (i < len) {
        if (block[i] == ' ') {
            int removed = 0;
            // With maxSpaces 4, six leading spaces leave two. A TAB behind removed spaces stays.
            while (i < len && block[i] == ' ' && removed < maxSpaces) {
                ++i;
                ++removed;
            }
        } else if (block[i] == '\t') {
            ++i;
        }
        size_t nl = block.find('\n', i);
        size_t next = nl == wxString::npos ? len : nl + 1;
        out += block.substr(i, next - i);
        i = next;
    }
    return out;
}
