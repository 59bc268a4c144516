#include "settings/OdOptRowGridItem.h"

OdOptRowGridItem::OdOptRowGridItem(const OdOptRowGridItem& other) : wxArrayString(other)
{
    if (other.cellColours)
        cellColours = std::make_unique<CellColours>(*other.cellColours);
}

OdOptRowGridItem& OdOptRowGridItem::operator=(const OdOptRowGridItem& other)
{
    if (this != &other) {
        wxArrayString::operator=(other);
        cellColours = other.cellColours ? std::make_unique<CellColours>(*other.cellColours) : nullptr;
    }
    return *this;
}

OdOptRowGridItem::~OdOptRowGridItem() = default;

void OdOptRowGridItem::SetColours(const wxColour& foreground, const wxColour& background)
{
    cellColours = std::make_unique<CellColours>(CellColours{foreground, background});
}

void OdOptRowGridItem::GetColours(wxColour& foreground, wxColour& background) const
{
    foreground = cellColours ? cellColours->foreground : wxColour();
    background = cellColours ? cellColours->background : wxColour();
}

wxString OdOptRowGridItem::Cell(size_t index) const
{
    return index < GetCount() ? Item(index) : wxString();
}

void OdOptRowGridItem::SetCell(size_t index, const wxString& text)
{
    while (GetCount() <= index)
        Add(wxString());
    Item(index) = text;
}
