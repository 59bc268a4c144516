#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Deterministic note-like corpora for benchmarks: the same kind, size and seed always give the same
// bytes. Lines end in CR LF, as the program saves them.
namespace corpus {

enum class Kind {
    JapaneseUtf8,      // kanji, kana, full-width and half-width forms, ASCII words, circled numbers
    JapaneseShiftJis,  // the same text in code page 932
    Ascii,             // English-like words and numbers
};

const char* Name(Kind kind);

// Exactly `size` bytes; the last line may be cut short, at a character boundary.
std::string Generate(Kind kind, size_t size, uint64_t seed = 1);

// The corpus generated once per run and kept in memory.
const std::string& Cached(Kind kind, size_t size);

// A file holding Cached(kind, size), written once per run in the temporary folder and removed when
// the program ends.
const std::string& CachedFile(Kind kind, size_t size);

}  // namespace corpus
