// Fuzzes the RTF reader: any bytes read without a crash into runs that are never empty and never
// repeat their neighbour's format, holding only characters a text control can show; what the reader
// gives, the writer writes as a document that reads back as the same runs. What the reader reports
// the document holds beyond runs does not change what it reads, names only known kinds, and is never
// found in what the writer wrote.
#include "text/OdRtf.h"

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckRuns(const OdRtfRuns& runs)
{
    for (size_t i = 0; i < runs.size(); ++i) {
        Check(!runs[i].text.empty());
        if (i > 0)
            Check(runs[i].format != runs[i - 1].format);
        Check(runs[i].format.halfPoints > 0);
        for (wxUniChar u : runs[i].text) {
            const uint32_t c = u.GetValue();
            Check(c != 0 && c != '\r' && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF));
        }
    }
}

// Each character with its format: runs that merge differently still compare equal.
std::vector<std::pair<wxUniChar, OdRtfFormat>> PerCharacter(const OdRtfRuns& runs)
{
    std::vector<std::pair<wxUniChar, OdRtfFormat>> out;
    for (const OdRtfRun& run : runs)
        for (wxUniChar u : run.text)
            out.emplace_back(u, run.format);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    unsigned unkept = 0;
    const OdRtfRuns runs = OdReadRtf(reinterpret_cast<const char*>(data), size, &unkept);
    CheckRuns(runs);
    Check((unkept >> OdRtfUnkeptKinds) == 0);
    const OdRtfRuns unasked = OdReadRtf(reinterpret_cast<const char*>(data), size);
    Check(PerCharacter(unasked) == PerCharacter(runs));
    const std::string written = OdWriteRtf(runs);
    unsigned unkeptAgain = 1;
    const OdRtfRuns again = OdReadRtf(written.data(), written.size(), &unkeptAgain);
    CheckRuns(again);
    Check(unkeptAgain == 0);
    const auto before = PerCharacter(runs);
    const auto after = PerCharacter(again);
    Check(before.size() == after.size());
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        Check(before[i].first == after[i].first);
        // A run without a font reads back in the document's first font.
        OdRtfFormat expected = before[i].second;
        if (expected.face.empty())
            expected.face = after[i].second.face;
        Check(after[i].second == expected);
    }
    return 0;
}
