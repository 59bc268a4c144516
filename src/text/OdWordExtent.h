#pragma once
#include <wx/string.h>

// The word at a column of a line, for double-click selection: the character under the column picks a
// character class (half-width letters, digits and "_"; kanji; katakana; hiragana; full-width digits;
// full-width capitals; full-width small letters; half-width katakana) and the extent grows both ways
// over characters of that class. A character of no class is a word by itself. After a click on a
// digit, a word that is all digits up to the column ends where that run of digits ends.
// Sets [*start, *end) in columns; an empty extent at the column when it lies past the line's end.
void OdWordExtent(const wxString& line, long column, long* start, long* end);
