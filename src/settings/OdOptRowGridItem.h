#pragma once
#include "util/OdPtrArray.h"

#include <wx/arrstr.h>
#include <wx/colour.h>

#include <memory>

// One row of an option grid: the cell texts in column order (the item is itself the list of cells)
// and, optionally, a text and background colour for the whole row. Plain data: the options dialog
// owns how a row is edited.
class OdOptRowGridItem : public wxArrayString {
public:
    OdOptRowGridItem() = default;
    OdOptRowGridItem(const OdOptRowGridItem& other);
    OdOptRowGridItem& operator=(const OdOptRowGridItem& other);
    // Rows of every kind are deleted through this class.
    virtual ~OdOptRowGridItem();

    void SetColours(const wxColour& foreground, const wxColour& background);
    // Both colours are invalid when the row has none.
    void GetColours(wxColour& foreground, wxColour& background) const;

    // The text of a cell; empty when the row has no such cell.
    wxString Cell(size_t index) const;
    // Sets a cell, adding empty cells before it as needed.
    void SetCell(size_t index, const wxString& text);

private:
    struct CellColours {
        wxColour foreground;
        wxColour background;
    };
    std::unique_ptr<CellColours> cellColours;
};

// Rows of a grid; whoever holds the array owns the rows and deletes them.
class OdOptRowGridArray : public OdPtrArray {
public:
    OdOptRowGridItem* Get(size_t index) const { return static_cast<OdOptRowGridItem*>(OdPtrArray::Get(index)); }
    OdOptRowGridItem* operator[](size_t index) const { return Get(index); }
};
