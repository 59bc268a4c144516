/*
 * Finds a word in raw bytes when its characters may be encoded in several ways. Each position is a
 * 256-bit set of allowed bytes. Every change that takes effect ends by choosing the anchor again,
 * because FoundIn relies on it matching the positions: it searches for the anchor with memmem and
 * tests the full pattern around a hit.
 */
#include "find/OdBytePattern.h"

#include <cstring>

void OdBytePattern::AppendCharacter(const std::vector<std::string>& encodings)
{
    if (encodings.empty())
        return;
    const size_t start = positions.size();
    positions.resize(start + encodings.front().size(), ByteSet{});
    for (const std::string& encoding : encodings) {
        for (size_t k = 0; k < encoding.size() && start + k < positions.size(); ++k) {
            const uint8_t byte = static_cast<uint8_t>(encoding[k]);
            // Byte 0xC3 (195) sets bit 3 of word 3.
            positions[start + k][byte >> 6] |= uint64_t(1) << (byte & 63);
        }
    }
    ChooseAnchor();
}

void OdBytePattern::Merge(const OdBytePattern& other)
{
    // On a length mismatch the pattern stays as it was, and the caller is not told.
    if (other.positions.size() != positions.size())
        return;
    for (size_t k = 0; k < positions.size(); ++k)
        for (size_t w = 0; w < 4; ++w)
            positions[k][w] |= other.positions[k][w];
    ChooseAnchor();
}

int OdBytePattern::SingleByteOf(const ByteSet& set)
{
    int found = -1;
    for (int w = 0; w < 4; ++w) {
        if (set[w] == 0)
            continue;
        // Clearing the lowest set bit leaves something only if the word holds a second byte; an
        // earlier word may also have held one. Either way the position is not fixed.
        if ((set[w] & (set[w] - 1)) != 0 || found >= 0)
            return -1;
        found = w * 64 + __builtin_ctzll(set[w]);
    }
    return found;
}

void OdBytePattern::ChooseAnchor()
{
    anchor.clear();
    anchorStart = 0;
    std::string run;
    size_t runStart = 0;
    // Runs one step past the end, where -1 closes a run that reaches the last position.
    for (size_t k = 0; k <= positions.size(); ++k) {
        const int byte = k < positions.size() ? SingleByteOf(positions[k]) : -1;
        if (byte >= 0) {
            if (run.empty())
                runStart = k;
            run += static_cast<char>(byte);
            continue;
        }
        // Of equally long runs the first is kept.
        if (run.size() > anchor.size()) {
            anchor = run;
            anchorStart = runStart;
        }
        run.clear();
    }
}

bool OdBytePattern::MatchesAt(const uint8_t* at) const
{
    for (size_t k = 0; k < positions.size(); ++k)
        if (!Has(positions[k], at[k]))
            return false;
    return true;
}

bool OdBytePattern::FoundIn(const char* bytes, size_t size) const
{
    const size_t length = positions.size();
    if (length == 0)
        return true;
    // Also keeps the unsigned size - length below from wrapping.
    if (size < length)
        return false;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes);
    if (anchor.empty()) {
        for (size_t at = 0; at + length <= size; ++at)
            if (MatchesAt(data + at))
                return true;
        return false;
    }
    const bool whole = anchor.size() == length;
    // The anchor may only start where the whole pattern fits around it.
    const char* from = bytes + anchorStart;
    const char* const last = bytes + (size - length) + anchorStart;   // last possible anchor start
    while (from <= last) {
        // The range ends where an anchor starting at last would end. With size 10, length 4,
        // anchorStart 1 and a 2-byte anchor, last is offset 7 and the first search covers offsets
        // 1 to 8.
        const void* hit = memmem(from, static_cast<size_t>(last - from) + anchor.size(), anchor.data(), anchor.size());
        if (!hit)
            return false;
        const char* anchorAt = static_cast<const char*>(hit);
        if (whole || MatchesAt(reinterpret_cast<const uint8_t*>(anchorAt - anchorStart)))
            return true;
        // Moves on by one byte, not by the anchor's length, so that overlapping occurrences are
        // tried too.
        from = anchorAt + 1;
    }
    return false;
}
