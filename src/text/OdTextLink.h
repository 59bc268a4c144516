#pragma once
#include <wx/string.h>

#include <functional>

// Finding what a double click in a note points at: a web address, an existing file or folder, or a
// network path. Existence is asked through `exists` so the rules stay apart from the file system.
using OdPathExists = std::function<bool(const wxString& path)>;

// The line, trimmed, reads as a path: at least 3 characters, starting with a drive letter and ":",
// a backslash or "/".
bool OdLooksLikePath(const wxString& line);

// The longest prefix of `token` that reads back unchanged through the URI parser with a scheme of
// the link list (https, http, ftp, mailto, news, telnet) and a server or a path; empty when none.
wxString OdUrlPrefix(const wxString& token);

// The link at `column` of `text` (the clicked displayed line joined with the rest of its logical
// line), or empty. The token reaches left over non-blank characters below 128 and right up to the
// next white space; a URL counts when the column lies inside it, otherwise the token when it names
// an existing path; a token starting with two backslashes is a network link when something follows
// them and all of it is below 128.
wxString OdLinkAt(const wxString& text, long column, const OdPathExists& exists);
