#pragma once
#include "frame/OdPrintLayout.h"

#include <wx/font.h>
#include <wx/print.h>

class wxPrintDialogData;
class wxWindow;

// A note on paper: its name and the page number above each page, the text below in the editor's
// font (at its size on screen), long lines wrapped at the page's width.
class OdTextPrintout : public wxPrintout {
public:
    OdTextPrintout(const wxString& title, const wxString& text, const wxFont& font, int tabWidth);

    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;

private:
    // Logical units are screen pixels on the paper; the margins are in those units.
    void MapToPage();

    wxString text;
    wxFont font;
    int tabWidth;
    int margin = 0;
    int rowHeight = 1;
    std::vector<OdPrintPage> pages;
};

// Prints the text through the desktop's print dialog, where the user picks a printer, the pages,
// the copies, or a PDF file. `data` keeps the choices for the next time. False when nothing was
// printed: cancelled, or the printing failed.
bool OdPrintText(wxWindow* parent, wxPrintDialogData& data, const wxString& title, const wxString& text,
                 const wxFont& font, int tabWidth);
