#include "text/OdTextLink.h"

#include <wx/uri.h>

namespace {

const char* const linkSchemes[] = {"https", "http", "ftp", "mailto", "news", "telnet"};

bool IsWhite(wxUniChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x3000; }

bool IsTokenLeft(wxUniChar c) { return c.GetValue() < 128 && !IsWhite(c); }

}  // namespace

bool OdLooksLikePath(const wxString& line)
{
    wxString text = line;
    text.Trim(true).Trim(false);
    if (text.length() < 3)
        return false;
    const wxUniChar first = text[0];
    const bool drive = ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) && text[1] == ':';
    return drive || first == '\\' || first == '/';
}

wxString OdUrlPrefix(const wxString& token)
{
    wxString url;
    for (size_t k = 1; k <= token.length(); ++k) {
        const wxString prefix = token.substr(0, k);
        wxURI uri;
        if (!uri.Create(prefix) || uri.BuildURI() != prefix)
            break;
        if (!uri.HasScheme() || !(uri.HasServer() || uri.HasPath()))
            continue;
        const wxString scheme = uri.GetScheme().Lower();
        for (const char* s : linkSchemes) {
            if (scheme == s) {
                url = prefix;
                break;
            }
        }
    }
    return url;
}

wxString OdLinkAt(const wxString& text, long column, const OdPathExists& exists)
{
    const long length = static_cast<long>(text.length());
    if (column < 0 || column >= length || IsWhite(text[column]))
        return wxString();
    long start = column + 1;
    while (start > 0 && IsTokenLeft(text[start - 1]))
        --start;
    long end = column;
    while (end < length && !IsWhite(text[end]))
        ++end;
    if (end - start < 2)
        return wxString();
    const wxString token = text.substr(start, end - start);

    const wxString url = OdUrlPrefix(token);
    if (!url.empty() && column - start < static_cast<long>(url.length()))
        return url;
    if (token.StartsWith("\\\\")) {
        if (token.length() == 2)
            return wxString();
        for (size_t i = 2; i < token.length(); ++i) {
            if (token[i].GetValue() >= 128)
                return wxString();
        }
        return token;
    }
    return exists(token) ? token : wxString();
}
