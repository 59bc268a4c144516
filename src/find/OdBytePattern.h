#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A run of bytes in which every position allows a set of bytes: what a word may look like in a
// file's raw bytes when a character has more than one encoding of the same length.
class OdBytePattern {
public:
    // Appends one character given as all of its encodings, which must have the same length.
    void AppendCharacter(const std::vector<std::string>& encodings);
    // Every position also allows the other pattern's bytes at that position; same length only.
    void Merge(const OdBytePattern& other);
    size_t Length() const { return positions.size(); }
    bool Empty() const { return positions.empty(); }
    bool operator==(const OdBytePattern& other) const { return positions == other.positions; }

    // True when the pattern occurs somewhere in bytes[0..size).
    bool FoundIn(const char* bytes, size_t size) const;

private:
    using ByteSet = std::array<uint64_t, 4>;
    static bool Has(const ByteSet& set, uint8_t byte) { return (set[byte >> 6] >> (byte & 63)) & 1; }
    static int SingleByteOf(const ByteSet& set);
    bool MatchesAt(const uint8_t* at) const;
    // The longest run of positions that allow one byte each: searched for first, the rest checked
    // around each hit.
    void ChooseAnchor();

    std::vector<ByteSet> positions;
    std::string anchor;
    size_t anchorStart = 0;
};
