#pragma once
#include <wx/string.h>

#include <functional>
#include <vector>

// Finding what a double click in a note points at: a web address, an existing file or folder, or a
// network path. Existence is asked through `exists` so the rules stay apart from the file system.
using OdPathExists = std::function<bool(const wxString& path)>;

// The line, trimmed, reads as a path: at least 3 characters, starting with a drive letter and ":",
// a backslash, "/", "./" or "../".
bool OdLooksLikePath(const wxString& line);

// The path a token names: an absolute path as it is; "./x" and "../x" against the folder of the note
// (empty when the note has none). Anything else names no path, so a plain word never opens a file
// that happens to share its name.
wxString OdPathOfToken(const wxString& token, const wxString& noteFolder);

// The longest prefix of `token` that reads back unchanged through the URI parser with a scheme of
// the link list (https, http, ftp, mailto, news, telnet) and a server or a path; empty when none.
// A percent escape is read whole: a prefix ending inside one does not end the address.
wxString OdUrlPrefix(const wxString& token);

// A link in a text: columns [start, end) and what opening it opens (the address or the path).
struct OdLinkRange {
    long start = 0;
    long end = 0;
    wxString target;
};

// Every link of `text`, left to right. A text that is, trimmed, exactly an existing path (spaces and
// all) is that one link. Otherwise tokens run to the next white space and start at the start of a
// white-space separated chunk or right after a character of code 128 or above (so a web address
// written straight after Japanese text is found). A token's longest address prefix is a link; else
// the token when it names an existing path (OdPathOfToken), or when it is a network path: two
// backslashes followed by characters that are all below 128. Links are at least two characters.
std::vector<OdLinkRange> OdFindLinks(const wxString& text, const wxString& noteFolder, const OdPathExists& exists);

// The link that `column` of `text` lies inside, or empty: a click opens only what it is on.
wxString OdLinkAt(const wxString& text, long column, const wxString& noteFolder, const OdPathExists& exists);
