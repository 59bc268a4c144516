#pragma once
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Rich Text Format documents as runs of text with character attributes, without any window: the
// rich-text editor loads and saves through these, and tests and the fuzzer call them directly.

// A colour as 0xRRGGBB, or automatic (the control's own text or background colour).
struct OdRtfColour {
    bool automatic = true;
    uint32_t rgb = 0;

    static OdRtfColour Rgb(uint8_t r, uint8_t g, uint8_t b)
    {
        return OdRtfColour{false, (uint32_t(r) << 16) | (uint32_t(g) << 8) | b};
    }
    uint8_t Red() const { return uint8_t(rgb >> 16); }
    uint8_t Green() const { return uint8_t(rgb >> 8); }
    uint8_t Blue() const { return uint8_t(rgb); }
    bool operator==(const OdRtfColour& o) const { return automatic == o.automatic && (automatic || rgb == o.rgb); }
    bool operator!=(const OdRtfColour& o) const { return !(*this == o); }
};

struct OdRtfFormat {
    wxString face;           // font face name; empty: the reader's default font
    int halfPoints = 24;     // font size in half points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    OdRtfColour text;        // text colour
    OdRtfColour back;        // background (highlight) colour

    bool operator==(const OdRtfFormat& o) const
    {
        return face == o.face && halfPoints == o.halfPoints && bold == o.bold && italic == o.italic &&
               underline == o.underline && text == o.text && back == o.back;
    }
    bool operator!=(const OdRtfFormat& o) const { return !(*this == o); }
};

// A stretch of text in one format. Line breaks are LF.
struct OdRtfRun {
    wxString text;
    OdRtfFormat format;
};

using OdRtfRuns = std::vector<OdRtfRun>;

// True when the bytes begin as an RTF document does ("{\rtf", leading white space allowed).
bool OdLooksLikeRtf(const char* bytes, size_t size);

// What a document holds that runs cannot carry: written back from runs, it would be gone. Metadata
// a word processor makes again (font, colour and style tables, document information, page and
// paragraph layout) is not counted.
enum OdRtfUnkept : unsigned {
    OdRtfUnkeptPictures = 1u << 0,
    OdRtfUnkeptTables = 1u << 1,
    OdRtfUnkeptHeadersFooters = 1u << 2,
    OdRtfUnkeptObjects = 1u << 3,   // embedded objects
    OdRtfUnkeptShapes = 1u << 4,    // drawings, text boxes
    OdRtfUnkeptFields = 1u << 5,    // links, page numbers, dates computed by the word processor
    OdRtfUnkeptFootnotes = 1u << 6, // footnotes and endnotes
    OdRtfUnkeptComments = 1u << 7,
};
constexpr int OdRtfUnkeptKinds = 8;

// Reads an RTF document into runs: neighbouring runs always differ in format, and none is empty.
// Never fails: unknown control words are ignored, unknown and "\*" destinations skipped, and a damaged
// document gives what could be read before and around the damage. Table cells are separated by
// tabs, rows end lines. Double-byte text in a "\dbch" run takes the associated font, size and
// effects ("\af", "\afs", "\ab", "\ai", "\aul") where the document gives them. `unkept`, when
// given, receives the OdRtfUnkept kinds of content the runs leave out.
OdRtfRuns OdReadRtf(const char* bytes, size_t size, unsigned* unkept = nullptr);

// Writes runs as an RTF document that word processors open with the same fonts, sizes, colours and
// effects, each run's format given both as the usual and as the associated (double-byte) properties.
// Characters outside ASCII are written as \uN, followed by their bytes in the document's code
// page (1252, or 932 when the text needs it) for readers that do not know \uN, or "?" when that code
// page has no such character.
std::string OdWriteRtf(const OdRtfRuns& runs);

// Appends text in a format to runs, merging with the last run when the format is the same.
void OdAppendRun(OdRtfRuns& runs, const wxString& text, const OdRtfFormat& format);
// The whole text of runs.
wxString OdRunsText(const OdRtfRuns& runs);
