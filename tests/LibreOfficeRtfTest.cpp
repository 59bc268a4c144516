// RTF exchanged with LibreOffice Writer: what it writes opens with its formatting, and what the
// editor writes converts back through it with the same formatting. Skipped where LibreOffice is not
// installed (scripts/deps.sh installs it).
#include "LibreOfficeUtil.h"
#include "TestHarness.h"
#include "pages/OdI_TextCtrlRich.h"
#include "settings/OdSettings.h"
#include "text/OdRtf.h"
#include "text/OdRtfFile.h"
#include "editors/OdRtfEditCtrl.h"

#include <memory>

namespace {

// The same values as the text colour of style T4 and the background of T6 in kFlatDocument.
const OdRtfColour kRed = OdRtfColour::Rgb(0xFF, 0x00, 0x00);
const OdRtfColour kYellow = OdRtfColour::Rgb(0xFF, 0xFF, 0x00);

using libreoffice::SofficePath;

// Converts `input` to `format` into `outDir`; the path written, empty on failure (`log` says why).
wxString Convert(const wxString& input, const wxString& format, const wxString& outDir, const wxString& profile,
                 wxString& log)
{
    // ConvertAll returns one entry per input even when the conversion fails, so element 0 is there
    // in either case.
    return libreoffice::ConvertAll(wxArrayString(1, &input), format, outDir, profile, log)[0];
}

// The format of the first character of `word` in runs; false when the word is not there.
bool FormatOfWord(const OdRtfRuns& runs, const wxString& word, OdRtfFormat& format)
{
    // Finds the word in the joined text, then walks the runs adding up their lengths until one
    // reaches past that position. This needs OdRunsText to be the run texts joined with nothing in
    // between.
    long pos = 0;
    const wxString text = OdRunsText(runs);
    const size_t at = text.find(word);
    if (at == wxString::npos)
        return false;
    for (const OdRtfRun& run : runs) {
        const long end = pos + static_cast<long>(run.text.length());
        // The comparison is strict because `end` is one past the run. With "plain " and "boldword"
        // the word is at 6; the first run ends at 6 and is passed over, the second ends at 14 and
        // gives its format. Empty runs are passed over the same way.
        if (static_cast<long>(at) < end) {
            format = run.format;
            return true;
        }
        pos = end;
    }
    // Reached only if the joined text is longer than the runs' lengths added up.
    return false;
}

// A small Writer document: one word per formatting.
const char* const kFlatDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="DejaVu Serif" svg:font-family="'DejaVu Serif'" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
 </office:font-face-decls>
 <office:automatic-styles>
  <style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="T2" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="T3" style:family="text"><style:text-properties style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>
  <style:style style:name="T4" style:family="text"><style:text-properties fo:color="#ff0000"/></style:style>
  <style:style style:name="T5" style:family="text"><style:text-properties fo:font-size="20pt"/></style:style>
  <style:style style:name="T6" style:family="text"><style:text-properties fo:background-color="#ffff00"/></style:style>
  <style:style style:name="T7" style:family="text"><style:text-properties style:font-name="DejaVu Serif"/></style:style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:p>plain <text:span text:style-name="T1">boldword</text:span> <text:span text:style-name="T2">italicword</text:span> <text:span text:style-name="T3">underword</text:span> <text:span text:style-name="T4">redword</text:span> <text:span text:style-name="T5">bigword</text:span> <text:span text:style-name="T6">markedword</text:span> <text:span text:style-name="T7">serifword</text:span> &#x65E5;&#x672C;&#x8A9E;</text:p>
 </office:text></office:body>
</office:document>
)";

// What one word of kFlatDocument must look like after a conversion.
struct Expectation {
    const char* word;
    bool bold, italic, underline;
    // Compared in every row, unlike size and face: {} demands the default colour, so a colour that
    // spills onto a neighbouring word fails.
    OdRtfColour text, back;
    int halfPoints;   // 0: any
    const char* face; // nullptr: any
};

// Each word after "plain" differs from it in one property, and the other columns check that
// nothing else changed with it. Sizes are in half points, so the 20pt of "bigword" is 40. Size and
// face are left open where the document does not set them, as the converter then picks its own.
const Expectation kExpected[] = {
    {"plain", false, false, false, {}, {}, 0, nullptr},
    {"boldword", true, false, false, {}, {}, 0, nullptr},
    {"italicword", false, true, false, {}, {}, 0, nullptr},
    {"underword", false, false, true, {}, {}, 0, nullptr},
    {"redword", false, false, false, kRed, {}, 0, nullptr},
    {"bigword", false, false, false, {}, {}, 40, nullptr},
    {"markedword", false, false, false, {}, kYellow, 0, nullptr},
    {"serifword", false, false, false, {}, {}, 0, "DejaVu Serif"},
};

// Checks one set of runs against kExpected; `where` tells in a failure message which half of the
// exchange went wrong.
void ExpectFormats(const OdRtfRuns& runs, const char* where)
{
    // The UTF-8 bytes of the three characters that kFlatDocument writes as numeric references.
    // Their presence is checked, not their formatting.
    EXPECT_NE(OdRunsText(runs).find(wxString::FromUTF8("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E")), wxString::npos)
        << where << ": the Japanese word";
    for (const Expectation& e : kExpected) {
        OdRtfFormat f;
        // A missing word ends this function, since `f` would then hold nothing but defaults; the
        // calling test goes on.
        ASSERT_TRUE(FormatOfWord(runs, e.word, f)) << where << ": " << e.word;
        EXPECT_EQ(f.bold, e.bold) << where << ": " << e.word;
        EXPECT_EQ(f.italic, e.italic) << where << ": " << e.word;
        EXPECT_EQ(f.underline, e.underline) << where << ": " << e.word;
        EXPECT_EQ(f.text, e.text) << where << ": " << e.word << " text colour " << f.text.rgb;
        EXPECT_EQ(f.back, e.back) << where << ": " << e.word << " background " << f.back.rgb;
        if (e.halfPoints) {
            EXPECT_EQ(f.halfPoints, e.halfPoints) << where << ": " << e.word;
        }
        if (e.face) {
            EXPECT_EQ(f.face, wxString(e.face)) << where << ": " << e.word;
        }
    }
}

}  // namespace

// Checks both directions against the same table: LibreOffice's RTF read by the editor, then the
// editor's RTF read by LibreOffice.
TEST(LibreOfficeRtf, ExchangesFormattingBothWays)
{
    if (SofficePath().empty())
        GTEST_SKIP() << "LibreOffice Writer (soffice) is not installed; scripts/deps.sh installs "
                        "libreoffice-writer-nogui";
    testutil::TempDir dir;
    wxMkdir(dir.File("profile"));
    wxMkdir(dir.File("out"));
    // A converted file keeps the name of its input, so saved.rtf turned into RTF again would land
    // on itself without a folder of its own.
    wxMkdir(dir.File("back"));
    const wxString source = dir.File("doc.fodt");
    testutil::WriteBytes(source, kFlatDocument);

    // LibreOffice writes RTF; the editor opens it with the formatting.
    wxString log;
    const wxString written = Convert(source, "rtf", dir.File("out"), dir.File("profile"), log);
    ASSERT_FALSE(written.empty()) << log;
    // Declared outside the block below, so that the settings outlive the editor that holds a
    // pointer to them.
    auto settings = OdSettings::Defaults();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "rtf");
    {
        // The block ends the editor's life before the frame it was built on is destroyed.
        OdI_TextCtrlRich editor(frame, settings.get());
        // Opens through the editor, so the formats compared next are those its control really
        // holds.
        ASSERT_TRUE(editor.Open(written).Ok());
        ExpectFormats(editor.GetControl()->GetRuns(), "read from LibreOffice");

        // The editor writes RTF; LibreOffice reads it (shown by what it writes back).
        const wxString saved = dir.File("saved.rtf");
        ASSERT_TRUE(editor.SaveTo(saved).Ok());
        // RTF to RTF makes LibreOffice parse the editor's file and write down what it understood.
        const wxString back = Convert(saved, "rtf", dir.File("back"), dir.File("profile"), log);
        ASSERT_FALSE(back.empty()) << log;
        OdRtfRuns runs;
        // Read without an editor, so the control has no part in this second result.
        ASSERT_TRUE(OdReadRtfFile(back, runs).Ok());
        ExpectFormats(runs, "LibreOffice reading the editor's file");
    }
    frame->Destroy();
    // Destroy only queues a top-level window for deletion; yielding gives the event loop a turn to
    // deal with it.
    wxYield();
}
