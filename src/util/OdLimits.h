#pragma once
#include <cstdint>

// Limits past which a file is shown read-only or not at all instead of taking the program down.

// ---------------------------------------------------------------------------------------------------
// Tag files: what unpacking one archive may cost. Declared sizes are not trusted; the bytes are
// counted as they are inflated.
namespace OdTagLimits {
// One entry, unpacked: the largest PNG a diagram plausibly holds, with room to spare.
constexpr std::uint64_t MaxEntryBytes = 64ull << 20;
// Every entry of one archive together, unpacked.
constexpr std::uint64_t MaxTotalBytes = 256ull << 20;
constexpr std::uint64_t MaxEntries = 10000;
// Unpacked bytes per packed byte, checked once an entry has grown past RatioFloorBytes: a document
// of repeated markup may pack far tighter than that, and below the floor it cannot cost much.
constexpr std::uint64_t MaxCompressionRatio = 200;
constexpr std::uint64_t RatioFloorBytes = 16ull << 20;
}  // namespace OdTagLimits
