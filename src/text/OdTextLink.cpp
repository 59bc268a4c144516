#include "text/OdTextLink.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/uri.h>

#include <cstring>

namespace {

const char* const linkSchemes[] = {"https", "http", "ftp", "mailto", "news", "telnet"};

// The address parser is tried on every prefix of a token; longer addresses than this are not
// looked for, so a line of one huge word stays quick to colour.
constexpr size_t MaxUrlLength = 2048;

bool IsWhite(wxUniChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x3000; }

bool IsAscii(wxUniChar c) { return c.GetValue() < 128; }

bool StartsWithLinkScheme(const wxString& token)
{
    for (const char* scheme : linkSchemes) {
        const size_t length = strlen(scheme);
        if (token.length() > length && token[length] == ':' && token.Left(length).Lower() == scheme)
            return true;
    }
    return false;
}

bool IsHexDigit(wxUniChar c)
{
    const wxUint32 v = c.GetValue();
    return (v >= '0' && v <= '9') || (v >= 'a' && v <= 'f') || (v >= 'A' && v <= 'F');
}

// The first `length` characters of `token` end inside a percent escape ("%" and two hex digits) that
// the token completes: such a prefix is no address of its own, but a longer one may be.
bool EndsInsideEscape(const wxString& token, size_t length)
{
    for (size_t back = 1; back <= 2 && back <= length; ++back) {
        const size_t percent = length - back;
        if (token[percent] != '%' || percent + 2 >= token.length())
            continue;
        if (IsHexDigit(token[percent + 1]) && IsHexDigit(token[percent + 2]))
            return true;
    }
    return false;
}

bool IsNetworkLink(const wxString& token)
{
    if (token.length() <= 2)
        return false;
    for (size_t i = 2; i < token.length(); ++i) {
        if (!IsAscii(token[i]))
            return false;
    }
    return true;
}

}  // namespace

bool OdLooksLikePath(const wxString& line)
{
    wxString text = line;
    text.Trim(true).Trim(false);
    if (text.length() < 3)
        return false;
    const wxUniChar first = text[0];
    const bool drive = ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) && text[1] == ':';
    return drive || first == '\\' || first == '/' || text.StartsWith("./") || text.StartsWith("../");
}

wxString OdPathOfToken(const wxString& token, const wxString& noteFolder)
{
    if (wxIsAbsolutePath(token))
        return token;
    if (!token.StartsWith("./") && !token.StartsWith("../"))
        return wxString();
    if (noteFolder.empty())
        return wxString();
    wxFileName path(noteFolder + "/" + token);
    path.Normalize(wxPATH_NORM_DOTS);
    return path.GetFullPath();
}

wxString OdUrlPrefix(const wxString& token)
{
    // The URI parser converts to UTF-8 strictly: a prefix ends before a character no text may hold
    // (beyond U+10FFFF, or half of a surrogate pair), which would stop the parser's conversion.
    size_t usable = 0;
    while (usable < token.length()) {
        const wxUint32 c = token[usable].GetValue();
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            break;
        ++usable;
    }
    wxString url;
    for (size_t k = 1; k <= usable; ++k) {
        const wxString prefix = token.substr(0, k);
        wxURI uri;
        if (!uri.Create(prefix) || uri.BuildURI() != prefix) {
            if (EndsInsideEscape(token, k))
                continue;
            break;
        }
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

std::vector<OdLinkRange> OdFindLinks(const wxString& text, const wxString& noteFolder, const OdPathExists& exists)
{
    std::vector<OdLinkRange> links;
    const long length = static_cast<long>(text.length());
    // A line that is exactly an existing path is that path, spaces and all.
    long lineStart = 0, lineEnd = length;
    while (lineStart < lineEnd && IsWhite(text[lineStart]))
        ++lineStart;
    while (lineEnd > lineStart && IsWhite(text[lineEnd - 1]))
        --lineEnd;
    const wxString line = text.substr(lineStart, lineEnd - lineStart);
    if (OdLooksLikePath(line)) {
        const wxString path = OdPathOfToken(line, noteFolder);
        if (!path.empty() && exists(path)) {
            links.push_back({lineStart, lineEnd, path});
            return links;
        }
    }
    long chunkStart = 0;
    while (chunkStart < length) {
        if (IsWhite(text[chunkStart])) {
            ++chunkStart;
            continue;
        }
        long chunkEnd = chunkStart;
        while (chunkEnd < length && !IsWhite(text[chunkEnd]))
            ++chunkEnd;
        long covered = chunkStart;
        for (long start = chunkStart; chunkEnd - start >= 2; ++start) {
            // A token starts a chunk or follows a character that a token cannot reach back over.
            if (start < covered || (start > chunkStart && IsAscii(text[start - 1])))
                continue;
            const wxString token = text.substr(start, chunkEnd - start);
            if (StartsWithLinkScheme(token)) {
                const wxString url = OdUrlPrefix(token.Left(MaxUrlLength));
                if (url.length() >= 2) {
                    links.push_back({start, start + static_cast<long>(url.length()), url});
                    covered = links.back().end;
                    continue;
                }
            }
            if (token.StartsWith("\\\\")) {
                if (IsNetworkLink(token)) {
                    links.push_back({start, chunkEnd, token});
                    covered = chunkEnd;
                }
                continue;
            }
            const wxString path = OdPathOfToken(token, noteFolder);
            if (!path.empty() && exists(path)) {
                links.push_back({start, chunkEnd, path});
                covered = chunkEnd;
            }
        }
        chunkStart = chunkEnd;
    }
    return links;
}

wxString OdLinkAt(const wxString& text, long column, const wxString& noteFolder, const OdPathExists& exists)
{
    for (const OdLinkRange& link : OdFindLinks(text, noteFolder, exists)) {
        if (column >= link.start && column < link.end)
            return link.target;
    }
    return wxString();
}
