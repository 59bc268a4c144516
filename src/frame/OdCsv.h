#pragma once
#include "util/OdPtrArray.h"
#include "util/OdRet.h"

#include <wx/string.h>

#include <string>

// One line of a CSV file: its cells (owned wxString objects) in order; may have none.
class OdCsvRow : public OdPtrArray {
public:
    OdCsvRow() = default;
    OdCsvRow(const OdCsvRow&) = delete;
    OdCsvRow& operator=(const OdCsvRow&) = delete;
    ~OdCsvRow() override;

    void AddCell(const wxString& text) { Add(new wxString(text)); }
    // The cell at index, or nullptr.
    const wxString* GetCell(size_t index) const { return static_cast<const wxString*>(Get(index)); }
};

// A table read from a comma-separated text file: one row per line (empty lines included), fields
// split at every "," without quoting or escaping. The table owns its rows.
class OdCsv {
public:
    OdCsv() = default;
    OdCsv(const OdCsv&) = delete;
    OdCsv& operator=(const OdCsv&) = delete;
    ~OdCsv();

    // Clears the table and reads the file, decoded with the local code page; error 1 when the file
    // cannot be read or decoded.
    OdRet Load(const wxString& path);
    // Same for file content already in memory.
    OdRet LoadBytes(const std::string& bytes);
    // Error 0 and the text in `out` when the cell exists; otherwise error 1 and `out` is untouched.
    OdRet Cell(size_t row, size_t column, wxString& out) const;
    size_t RowCount() const { return rows.GetCount(); }
    const OdCsvRow* GetRow(size_t index) const { return static_cast<const OdCsvRow*>(rows.Get(index)); }
    // Deletes every row.
    void Clear();

private:
    void AddLine(const wxString& line);

    OdPtrArray rows;  // owned OdCsvRow objects
};

// The label of a menu item for message `id`: the message text, or what the shortcut table maps it
// to. The table is loaded from the shortcut file of the locations (Files/Menu/ShortCut.csv in a
// portable folder, beside Od.ini when installed) at the first call that finds it empty and the file
// present. In the file, cell 0 is a label as the message table gives it (accelerator included, TAB
// written as \t) and cell 1 the label to use instead.
wxString OdLookupLabel(OdCsv& shortcuts, int id);
// Same for a label text that does not come straight from one message.
wxString OdLookupLabelText(OdCsv& shortcuts, const wxString& label);
