/*
 * Orders two names by reading both in step as UTF-16 units until they differ or one ends.
 */
#include "files/OdNameOrder.h"

#include <cstdint>

namespace {

// Walks a string as UTF-16 code units (wxString holds UTF-32 on this platform).
class Utf16Units {
public:
    explicit Utf16Units(const wxString& s) : it(s.begin()), end(s.end()) {}
    // 0 can mean "none pending" because a low surrogate is at least 0xDC00.
    bool AtEnd() const { return it == end && pendingLow == 0; }
    uint32_t Next()
    {
        if (pendingLow) {
            uint32_t low = pendingLow;
            pendingLow = 0;
            return low;
        }
        uint32_t c = static_cast<uint32_t>((*it++).GetValue());
        if (c < 0x10000)
            return c;
        // U+1F600 leaves 0xF600, giving 0xD83D now and 0xDE00 on the next call. It therefore sorts
        // before U+FF5E, the reverse of code point order.
        c -= 0x10000;
        pendingLow = 0xDC00 + (c & 0x3FF);
        return 0xD800 + (c >> 10);
    }

private:
    wxString::const_iterator it, end;
    uint32_t pendingLow = 0;
};

}  // namespace

int OdCompareNames(const wxString& a, const wxString& b)
{
    Utf16Units ua(a), ub(b);
    while (!ua.AtEnd() && !ub.AtEnd()) {
        uint32_t ca = ua.Next(), cb = ub.Next();
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (ua.AtEnd() && ub.AtEnd())
        return 0;
    return ua.AtEnd() ? -1 : 1;
}
