/*
 * Indexes the tags of a text once and then answers look-ups from that index. The constructor walks
 * the text from front to back, so the positions stored for a tag name ascend, which the binary
 * search in FindTag depends on. Find pairs a start tag with the next end tag of that name, and
 * FindAll repeats this from behind each element it found.
 */
#include "settings/OdTagText.h"

#include <algorithm>

OdTagText::OdTagText(std::wstring source) : text(std::move(source))
{
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        if (text[i] != L'<') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < n && text[j] != L'>' && text[j] != L'<')
            ++j;
        if (j < n && text[j] == L'>') {
            if (j - i - 1 <= MaxTagName)
                tags[text.substr(i + 1, j - i - 1)].push_back(i);
            i = j + 1;
        } else {
            // Another "<" (or the end) came first: that one may open a tag.
            i = j;
        }
    }
}

size_t OdTagText::FindTag(const std::wstring& name, size_t from, size_t limit) const
{
    auto it = tags.find(name);
    if (it == tags.end())
        return std::wstring::npos;
    const std::vector<size_t>& positions = it->second;
    auto pos = std::lower_bound(positions.begin(), positions.end(), from);
    // The whole tag must fit before the limit: "<key>" at 10 ends at 15, so a limit of 14 rejects
    // it. Later positions could not fit either.
    if (pos == positions.end() || *pos + name.size() + 2 > limit)
        return std::wstring::npos;
    return *pos;
}

bool OdTagText::Find(const std::wstring& key, Span within, Span& value) const
{
    const size_t start = FindTag(key, within.begin, within.end);
    if (start == std::wstring::npos)
        return false;
    const size_t valueBegin = start + key.size() + 2;
    const size_t end = FindTag(L"/" + key, valueBegin, within.end);
    if (end == std::wstring::npos)
        return false;
    value = Span{valueBegin, end};
    return true;
}

std::vector<OdTagText::Span> OdTagText::FindAll(const std::wstring& key, Span within) const
{
    std::vector<Span> values;
    Span rest = within;
    Span value;
    while (Find(key, rest, value)) {
        values.push_back(value);
        rest.begin = Element(key, value).end;
    }
    return values;
}

OdTagText::Span OdTagText::Element(const std::wstring& key, Span value)
{
    // For "key" with the value at [5, 8) this gives [0, 14).
    return Span{value.begin - key.size() - 2, value.end + key.size() + 3};
}

wxString OdTagText::Value(Span span) const
{
    return wxString(text.data() + span.begin, span.Length());
}
