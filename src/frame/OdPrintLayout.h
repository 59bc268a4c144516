#pragma once
#include <wx/string.h>

#include <functional>
#include <vector>

// One printed page: the rows of text it shows, top to bottom.
using OdPrintPage = std::vector<wxString>;

// Lays a note's text out for printing: each line ("\n"; a "\r" before it is dropped) becomes one
// or more rows no wider than `width` as `measure` says (a row breaks after its last space that
// fits, or else after its last character that fits; a row always holds at least one character),
// tabs become spaces up to the next multiple of `tabWidth` columns, and the rows fill pages of
// `rowsPerPage`. An empty text is one empty page.
std::vector<OdPrintPage> OdLayoutPrintPages(const wxString& text, int width, int rowsPerPage, int tabWidth,
                                            const std::function<int(const wxString&)>& measure);
