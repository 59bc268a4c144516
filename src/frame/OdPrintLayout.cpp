/*
 * Turns text into pages in three passes: it cuts the text into lines, wraps each line into rows,
 * then slices the rows into pages. Tabs are expanded before wrapping, so the widths are measured
 * on the text that will be drawn. The caller supplies the measuring function, so nothing here
 * needs a drawing context.
 */
#include "frame/OdPrintLayout.h"

#include <algorithm>

namespace {

wxString ExpandTabs(const wxString& line, int tabWidth)
{
    if (line.Find('\t') == wxNOT_FOUND || tabWidth < 1)
        return line;
    wxString out;
    size_t column = 0;
    for (wxUniChar c : line) {
        if (c == '\t') {
            // With tabWidth 4 and column 5, 4 - 5 % 4 gives 3 spaces and the next column is 8.
            size_t spaces = tabWidth - column % tabWidth;
            out.append(spaces, ' ');
            column += spaces;
        } else {
            out += c;
            ++column;
        }
    }
    return out;
}

// How many characters from `start` fit in `width`: found by halving, since measuring is costly.
size_t FittingLength(const wxString& line, size_t start, int width, const std::function<int(const wxString&)>& measure)
{
    // Needs start < line.length(). The search begins at 1, so even a character wider than the row
    // is taken and AppendRows moves on.
    size_t low = 1, high = line.length() - start;
    if (measure(line.substr(start, high)) <= width)
        return high;
    while (low < high) {
        // Rounding up matters: with low 1 and high 2 a rounded-down mid would stay 1 and the loop
        // could run forever.
        size_t mid = (low + high + 1) / 2;
        if (measure(line.substr(start, mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

void AppendRows(const wxString& line, int width, const std::function<int(const wxString&)>& measure,
                std::vector<wxString>& rows)
{
    if (line.empty()) {
        rows.emplace_back();
        return;
    }
    size_t start = 0;
    while (start < line.length()) {
        size_t length = FittingLength(line, start, width, measure);
        if (start + length < line.length()) {
            // Break after the last space that fits, when there is one, so words stay whole.
            size_t space = line.substr(start, length).find_last_of(' ');
            // If "hello wo" fits of "hello world", the space at 5 gives length 6: the row keeps
            // its space and the next starts at "world".
            if (space != wxString::npos && space > 0)
                length = space + 1;
        }
        rows.push_back(line.substr(start, length));
        start += length;
    }
}

}  // namespace

std::vector<OdPrintPage> OdLayoutPrintPages(const wxString& text, int width, int rowsPerPage, int tabWidth,
                                            const std::function<int(const wxString&)>& measure)
{
    std::vector<wxString> rows;
    size_t begin = 0;
    while (true) {
        size_t end = text.find('\n', begin);
        wxString line = text.substr(begin, end == wxString::npos ? wxString::npos : end - begin);
        if (line.EndsWith("\r"))
            line.RemoveLast();
        AppendRows(ExpandTabs(line, tabWidth), width, measure, rows);
        if (end == wxString::npos)
            break;
        begin = end + 1;
    }
    // The line end of the last line starts no row of its own.
    if (rows.size() > 1 && text.EndsWith("\n") && rows.back().empty())
        rows.pop_back();

    std::vector<OdPrintPage> pages;
    // At least 1, or the loop below would not advance.
    const size_t perPage = static_cast<size_t>(std::max(1, rowsPerPage));
    for (size_t i = 0; i < rows.size(); i += perPage)
        pages.emplace_back(rows.begin() + i, rows.begin() + std::min(rows.size(), i + perPage));
    if (pages.empty())
        pages.emplace_back();
    return pages;
}
