// Reads arbitrary bytes as the shortcut table and looks labels up in it.
#include "frame/OdCsv.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The table is decoded with the local code page, as in the program.
    setlocale(LC_ALL, "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OdCsv table;
    if (!table.LoadBytes(std::string(reinterpret_cast<const char*>(data), size)).Ok())
        return 0;
    size_t cells = 0;
    for (size_t row = 0; row < table.RowCount(); ++row) {
        wxString text;
        for (size_t column = 0; table.Cell(row, column, text).Ok(); ++column)
            ++cells;
    }
    if (cells > size + table.RowCount())
        abort();  // more cells than the commas and lines could make
    OdLookupLabelText(table, "&Save\tCtrl-S");
    OdLookupLabelText(table, wxString());
    return 0;
}
