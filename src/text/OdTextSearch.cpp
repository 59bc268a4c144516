/*
 * Finds a keyword in a text buffer by reading overlapping pieces of it and running a string search
 * on each. The bounds handed to the reader's searches are possible starts of a match, both ends
 * inclusive, and a piece runs on far enough to hold a match at its last candidate. A single search
 * tries the candidates on one side of the position, then those on the other; collecting stays on
 * one side and steps over each match whole. The length is taken once per call, so the text must
 * stay unchanged until the call returns.
 */
#include "text/OdTextSearch.h"

#include <algorithm>

namespace {

// Reads pieces of the text as the query compares them: lower case without match case.
class PieceReader {
public:
    // The keyword is lowered once here and each piece in Read, so both sides compare alike. A
    // chunk below 1 becomes 1, as the loops would otherwise never move on.
    PieceReader(const OdRtcTextBuffer& text, const OdSearchQuery& query, long chunk)
        : text(text),
          matchCase(query.matchCase),
          key(query.matchCase ? query.keyword : query.keyword.Lower()),
          k(static_cast<long>(query.keyword.length())),
          chunk(std::max(chunk, 1L))
    {
    }

    long KeyLength() const { return k; }
    const wxString& Key() const { return key; }
    long Chunk() const { return chunk; }

    // The characters from..to as compared.
    wxString Read(long from, long to) const
    {
        wxString piece = text.GetRange(from, to);
        if (!matchCase)
            piece.MakeLower();
        return piece;
    }

    // The lowest match starting in lo..hi, or -1. The pieces grow from a small one: Find Next mostly
    // finds the next match close by.
    long FindForward(long lo, long hi) const
    {
        long size = std::min(chunk, firstPiece);
        for (long s = std::max(lo, 0L); s <= hi; size = std::min(size * 2, chunk)) {
            const long last = std::min(hi, s + size - 1);
            // With lo = 0, k = 3 and the default chunk, the first piece reads 0 to 1026 for the
            // starts 0..1023 and the next begins at 1024. The k - 1 characters they share let a
            // match across the seam be found.
            const wxString piece = Read(s, last + k);
            const size_t at = piece.find(key);
            if (at != wxString::npos && s + static_cast<long>(at) <= last)
                return s + static_cast<long>(at);
            s = last + 1;
        }
        return -1;
    }

    // The highest match starting in lo..hi, or -1.
    long FindBackward(long lo, long hi) const
    {
        lo = std::max(lo, 0L);
        long size = std::min(chunk, firstPiece);
        for (long e = hi; e >= lo; size = std::min(size * 2, chunk)) {
            const long first = std::max(lo, e - size + 1);
            // Holds candidates starting at first..e only.
            const wxString piece = Read(first, e + k);
            const size_t at = piece.rfind(key);
            if (at != wxString::npos)
                return first + static_cast<long>(at);
            e = first - 1;
        }
        return -1;
    }

private:
    static constexpr long firstPiece = 1024;

    const OdRtcTextBuffer& text;
    bool matchCase;
    wxString key;
    long k;
    long chunk;
};

}  // namespace

OdSearchHit OdSearchText(const OdRtcTextBuffer& text, const OdSearchQuery& query, long position, long chunk)
{
    const PieceReader reader(text, query, chunk);
    const long n = text.GetLastPosition();
    const long k = reader.KeyLength();
    OdSearchHit hit;
    if (k == 0) {
        hit.nextPosition = position;
        return hit;
    }
    long p = 0, start = -1;
    if (query.down) {
        p = std::clamp(position, 0L, n);
        start = reader.FindForward(p, n - k);
        if (start < 0) {
            hit.wrapped = true;
            start = reader.FindForward(0, std::min(p - 1, n - k));
        }
    } else {
        // -1 (after a one-character match at 0) continues from the end of the text.
        p = std::clamp(position, -1L, n);
        // The position is a match's last character, so the highest start lies k - 1 below it. In
        // 10 characters with k = 3 and p = 5 this tries 3 down to 0, and the wrapped search 7 down
        // to 4.
        start = reader.FindBackward(0, std::min(p, n - 1) - k + 1);
        if (start < 0) {
            hit.wrapped = true;
            if (p < n - 1)
                start = reader.FindBackward(p + 2 - k, n - k);
        }
    }
    if (start < 0) {
        hit.nextPosition = p;
        hit.wrapped = n > 0;
        return hit;
    }
    hit.found = true;
    hit.start = start;
    hit.nextPosition = query.down ? start + 1 : start + k - 2;
    return hit;
}

std::vector<OdReplaceString> OdCollectMatches(const OdRtcTextBuffer& text, const OdSearchQuery& query,
                                              long position, long chunk)
{
    const PieceReader reader(text, query, chunk);
    const wxString& key = reader.Key();
    const long n = text.GetLastPosition();
    const long k = reader.KeyLength();
    std::vector<OdReplaceString> found;
    // Without this an empty key would match at the same spot forever, since the loops step by k.
    if (k == 0)
        return found;
    if (query.down) {
        const long hi = n - k;
        for (long s = std::clamp(position, 0L, n); s <= hi;) {
            const long last = std::min(hi, s + reader.Chunk() - 1);
            const wxString piece = reader.Read(s, last + k);
            // A match may run past this piece's last candidate; going on at its end keeps the next
            // piece from finding one that overlaps it. For "aa" in "aaaa" with a chunk of 1, the
            // match 0..2 moves s to 2, not 1.
            long resume = last + 1;
            for (size_t at = piece.find(key); at != wxString::npos && s + static_cast<long>(at) <= last;
                 at = piece.find(key, at + k)) {
                const long start = s + static_cast<long>(at);
                found.push_back({start, start + k});
                resume = std::max(resume, start + k);
            }
            s = resume;
        }
    } else {
        for (long e = std::min(position, n - 1) - k + 1; e >= 0;) {
            const long first = std::max(0L, e - reader.Chunk() + 1);
            const wxString piece = reader.Read(first, e + k);
            long resume = first - 1;
            for (size_t limit = static_cast<size_t>(e - first);;) {
                const size_t at = piece.rfind(key, limit);
                if (at == wxString::npos)
                    break;
                const long start = first + static_cast<long>(at);
                found.push_back({start, start + k});
                resume = std::min(resume, start - k);
                // A start k lower would fall before the piece, and the unsigned subtraction below
                // would wrap round. In "aaa" upwards from 2, "aa" matches at 1 and the search of
                // this piece ends.
                if (at < static_cast<size_t>(k))
                    break;
                limit = at - k;
            }
            e = resume;
        }
    }
    return found;
}

bool OdMatchesAt(const OdRtcTextBuffer& text, const OdSearchQuery& query, long start)
{
    const long k = static_cast<long>(query.keyword.length());
    // The bounds come first, so a start that now lies beyond the text gives false without reading.
    if (k == 0 || start < 0 || start + k > text.GetLastPosition())
        return false;
    const wxString there = text.GetRange(start, start + k);
    return query.matchCase ? there == query.keyword : there.Lower() == query.keyword.Lower();
}
