#pragma once
#include <cstddef>
#include <cstdint>

// Every limit that keeps a huge or hostile file from taking the program down, in one place. Past a
// limit a file is shown read-only or not at all, with a message that says why, and never written.

namespace OdLimits {

// ---------------------------------------------------------------------------------------------
// Reading notes and pictures

// A text note larger than this is not read: it opens empty and read-only with a message. The text
// view needs several times a note's bytes, so a note this size already costs about a gigabyte.
constexpr size_t NoteBytes = size_t(64) << 20;
// A line longer than this many characters is shown broken into pieces of this length, and its note
// is held read-only: the text view lays out a whole line at once and freezes on a very long one.
constexpr size_t ShownLineChars = 10000;
// A rich-text note larger than this is not read.
constexpr size_t RichNoteBytes = size_t(64) << 20;
// Any other whole-file read stops here: a file that streams without end (a device, a /proc file that
// says it is empty) must not fill the memory.
constexpr size_t WholeReadBytes = size_t(256) << 20;

// A picture file larger than this is not read.
constexpr size_t ImageFileBytes = size_t(128) << 20;
// A picture whose header declares more pixels than this is not decoded (8192 x 8192: 256 MiB as
// 32-bit pixels, more than the pane will ever show).
constexpr uint64_t ImagePixels = uint64_t(8192) * 8192;

// ---------------------------------------------------------------------------------------------
// Find in files

// Files up to this size are read whole to be searched; larger ones in pieces of FindPieceBytes, so
// that a huge file costs time in proportion to its size and a constant amount of memory.
constexpr size_t FindWholeReadBytes = size_t(8) << 20;
constexpr size_t FindPieceBytes = size_t(4) << 20;

}  // namespace OdLimits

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
