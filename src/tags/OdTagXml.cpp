/*
 * Vets the raw bytes of a tag document in one forward pass, then gives them to the wxWidgets XML
 * parser. Parse runs Screen first, so the recursive tree building starts only once the nesting is
 * bounded. Screen keeps a depth counter and a position that After moves past whole constructs.
 */
#include "tags/OdTagXml.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <cstring>

namespace {

// Position just after the first occurrence of token at or after pos, or size when there is none.
size_t After(const char* data, size_t size, size_t pos, const char* token)
{
    const size_t n = std::strlen(token);
    for (size_t i = pos; i + n <= size; ++i)
        if (std::memcmp(data + i, token, n) == 0)
            return i + n;
    // An unterminated construct ends the scan in Screen, leaving it to the parser to judge.
    return size;
}

bool StartsAt(const char* data, size_t size, size_t pos, const char* token)
{
    const size_t n = std::strlen(token);
    return pos + n <= size && std::memcmp(data + pos, token, n) == 0;
}

}  // namespace

bool OdTagXml::Screen(const char* data, size_t size, int maxDepth)
{
    if (std::memchr(data, 0, size) != nullptr)
        return false;
    int depth = 0;
    size_t i = 0;
    while (i < size) {
        if (data[i] != '<') {
            ++i;
            continue;
        }
        // Comments and CDATA must be tested before the bare "<!", which is a prefix of both.
        if (StartsAt(data, size, i, "<!--")) {
            i = After(data, size, i + 4, "-->");
        } else if (StartsAt(data, size, i, "<![CDATA[")) {
            i = After(data, size, i + 9, "]]>");
        } else if (StartsAt(data, size, i, "<?")) {
            i = After(data, size, i + 2, "?>");
        } else if (StartsAt(data, size, i, "<!")) {
            return false;  // <!DOCTYPE, or a declaration that only a document type could hold
        } else if (StartsAt(data, size, i, "</")) {
            if (--depth < 0)
                return false;
            i = After(data, size, i + 2, ">");
        } else {
            // A '>' inside quotes does not close the tag, as in <a b="x>y">.
            char quote = 0;
            size_t j = i + 1;
            for (; j < size; ++j) {
                if (quote) {
                    if (data[j] == quote)
                        quote = 0;
                } else if (data[j] == '"' || data[j] == '\'') {
                    quote = data[j];
                } else if (data[j] == '>') {
                    break;
                }
            }
            // An empty element leaves the depth alone: <a><b/></a> goes 1, 1, 0.
            if (j >= size || data[j - 1] != '/') {
                if (++depth > maxDepth)
                    return false;
            }
            i = j + 1;
        }
    }
    // Elements still open here are not refused.
    return true;
}

bool OdTagXml::Parse(const char* data, size_t size, wxXmlDocument& doc)
{
    if (!Screen(data, size, MaxDepth))
        return false;
    wxLogNull quiet;
    wxMemoryInputStream in(data, size);
    return doc.Load(in, "UTF-8") && doc.GetRoot();
}
