/*
 * Prints a text under a heading with title and page number. OnPreparePrinting measures with the
 * printing context and stores the finished pages; HasPage, GetPageInfo and OnPrintPage then work
 * from that list. Both preparing and drawing call MapToPage and set the same font, so the rows
 * drawn have the widths that were measured.
 */
#include "frame/OdTextPrintout.h"

#include <wx/cmndata.h>
#include <wx/dc.h>

namespace {

const int marginMm = 15;

}  // namespace

OdTextPrintout::OdTextPrintout(const wxString& title, const wxString& text, const wxFont& font, int tabWidth)
    : wxPrintout(title), text(text), font(font.IsOk() ? font : *wxNORMAL_FONT), tabWidth(tabWidth)
{
}

void OdTextPrintout::MapToPage()
{
    MapScreenSizeToPage();
    wxRect paper = GetLogicalPaperRect();
    int widthMm = 0, heightMm = 0;
    GetPageSizeMM(&widthMm, &heightMm);
    // A paper 2100 units and 210 mm wide gives 2100 * 15 / 210 = 150 units; an unknown width gives
    // no margin.
    margin = widthMm > 0 ? paper.width * marginMm / widthMm : 0;
}

void OdTextPrintout::OnPreparePrinting()
{
    wxDC* dc = GetDC();
    if (!dc)
        return;
    MapToPage();
    dc->SetFont(font);
    // The font must be set before this, since row height and text widths depend on it.
    rowHeight = std::max(1, dc->GetCharHeight());
    wxRect paper = GetLogicalPaperRect();
    int width = paper.width - 2 * margin;
    // Two rows go to the heading and the gap below it.
    int rows = (paper.height - 2 * margin) / rowHeight - 2;
    // With height 1000, margin 50 and row height 20, 900 / 20 - 2 leaves 43 rows. Tiny paper still
    // gets one row and a width of 1.
    pages = OdLayoutPrintPages(text, std::max(1, width), std::max(1, rows), tabWidth,
                               [dc](const wxString& s) { return dc->GetTextExtent(s).GetWidth(); });
}

// Pages count from 1; before preparation the list is empty and no page exists.
bool OdTextPrintout::HasPage(int page) { return page >= 1 && static_cast<size_t>(page) <= pages.size(); }

void OdTextPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *maxPage = static_cast<int>(std::max<size_t>(1, pages.size()));
    *pageFrom = 1;
    *pageTo = *maxPage;
}

bool OdTextPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc || !HasPage(page))
        return false;
    MapToPage();
    dc->SetFont(font);
    dc->SetTextForeground(*wxBLACK);
    wxRect paper = GetLogicalPaperRect();
    int x = paper.x + margin, y = paper.y + margin;
    wxString number = wxString::Format("%d/%zu", page, pages.size());
    dc->DrawText(GetTitle(), x, y);
    dc->DrawText(number, paper.x + paper.width - margin - dc->GetTextExtent(number).GetWidth(), y);
    // Skips the two rows that OnPreparePrinting set aside.
    y += 2 * rowHeight;
    for (const wxString& row : pages[static_cast<size_t>(page - 1)]) {
        dc->DrawText(row, x, y);
        y += rowHeight;
    }
    return true;
}

bool OdPrintText(wxWindow* parent, wxPrintDialogData& data, const wxString& title, const wxString& text,
                 const wxFont& font, int tabWidth)
{
    wxPrinter printer(&data);
    OdTextPrintout printout(title, text, font, tabWidth);
    if (!printer.Print(parent, &printout, true))
        return false;
    // Copied back only after success, so a cancelled dialog leaves the earlier choices in place.
    data = printer.GetPrintDialogData();
    return true;
}
