#pragma once
#include <wx/string.h>

#include <string>
#include <unordered_map>
#include <vector>

// Read access to a text of nested tags, `<key>value</key>`, as the settings file holds them.
// Every tag of the text is indexed once, so each look-up costs a binary search instead of a scan of
// the text: a hostile file of many tags cannot make reading quadratic.
class OdTagText {
public:
    // A part of the text: [begin, end).
    struct Span {
        size_t begin = 0;
        size_t end = 0;
        size_t Length() const { return end - begin; }
    };

    // Longer names are never keys of the settings file; leaving them out bounds the index on junk input.
    static constexpr size_t MaxTagName = 64;

    explicit OdTagText(std::wstring text);

    Span Whole() const { return Span{0, text.size()}; }

    // The value of the first <key> inside `within`: from just after its start tag up to the first
    // </key> after it. False when either tag is missing.
    bool Find(const std::wstring& key, Span within, Span& value) const;
    // The values of the elements of key inside `within`, in order; each element is looked for after
    // the end tag of the one before.
    std::vector<Span> FindAll(const std::wstring& key, Span within) const;
    // The span covering a found value's start and end tags as well.
    static Span Element(const std::wstring& key, Span value);

    wxString Value(Span span) const;
    const std::wstring& Text() const { return text; }

private:
    // Position of the first tag `<name>` at or after `from` that ends by `limit`; npos when none.
    size_t FindTag(const std::wstring& name, size_t from, size_t limit) const;

    std::wstring text;
    // Tag name ("key" or "/key") -> positions of its "<", ascending.
    std::unordered_map<std::wstring, std::vector<size_t>> tags;
};
