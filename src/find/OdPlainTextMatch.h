#pragma once
#include "find/OdBytePattern.h"

#include <wx/string.h>

#include <cstddef>
#include <vector>

// Whether a plain-text note contains a word, with exactly the answer of decoding the note as the
// editor reads it (OdTextFileToStr with UTF-8 where the bytes do not decide) and searching the text,
// case-sensitive. Most notes cannot hold the word, and finding that out in their raw bytes is far
// cheaper than decoding them: the word is looked for in the bytes of every code the note may be read
// in (UTF-8 and code page 932; a note with a UTF-16 or UTF-32 mark is always decoded), and only notes
// whose bytes may hold it are decoded to confirm. Safe to use from several threads at once.
class OdPlainTextMatcher {
public:
    explicit OdPlainTextMatcher(const wxString& word);

    // The decoded note contains the word. `bytes` (followed by a 0 byte, as OdFileBytes keeps them)
    // may be changed.
    bool Matches(char* bytes, size_t size) const;
    // The raw bytes may hold the word: false only when the decoded note cannot contain it.
    bool MayContain(const char* bytes, size_t size) const;

    // The answer of Matches for the file at `path`, for a file too large to be read whole for a
    // search (above OdLimits::FindWholeReadBytes): its raw bytes are read in pieces that overlap by
    // the longest byte form, so memory stays constant. A file whose bytes may hold the word is read
    // whole and decoded to confirm when it is no larger than a note (OdLimits::NoteBytes), giving
    // Matches' answer; a larger one is answered by its raw bytes.
    bool LargeFileMatches(const wxString& path) const;

    const wxString& Word() const { return word; }

private:
    wxString word;
    // Some code may hold the word in bytes no pattern describes: every note is a candidate.
    bool everyNote = false;
    // One pattern per code that may hold the word (merged into one where they have the same length).
    std::vector<OdBytePattern> patterns;
};

// The file at `path` is a plain-text note that contains `word`; a file that cannot be read does not.
bool OdPlainTextFileContains(const wxString& path, const wxString& word);

// The decode-every-note answer for bytes already read: OdTextFileToStr's decoding and Contains.
bool OdDecodedTextContains(char* bytes, size_t size, const wxString& word);
