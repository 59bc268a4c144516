#pragma once
#include <wx/event.h>

// A key that would change the text: characters, line breaks, deleting, pasting and cutting. Editors
// holding a document read-only for what its load found answer these keys by saying why.
bool OdIsEditingKey(const wxKeyEvent& event);
