// Rich-text notes from other programs, opened in their page, typed at with real keys and saved: a
// note holding what the editor cannot keep (pictures, tables, headers, ...) is read-only, says what
// it holds, and its file stays byte for byte; any other note saves every word it held and the typed
// one, with its formatting (Japanese bold included), as LibreOffice reads it back.
#include "FileOpsTestUtil.h"
#include "LibreOfficeUtil.h"
#include "base/OdMessages.h"
#include "pages/OdI_TextCtrlRich.h"
#include "text/OdRtf.h"
#include "text/OdRtfFile.h"
#include "editors/OdRtfEditCtrl.h"
#include "util/OdLimits.h"

#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace fileopstest;
using namespace pagestest;

namespace {

// "pictures, tables and headers or footers" from the names' messages.
wxString Names(const std::vector<int>& ids)
{
    wxString joined;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            joined += OdMsg(i + 1 == ids.size() ? 229 : 228);
        joined += OdMsg(ids[i]);
    }
    return joined;
}

const wxString kTyped = " typedword";

// Writer documents made for the test; LibreOffice turns them into RTF.
const char* const kDocumentHead = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold" style:font-weight-asian="bold" style:font-weight-complex="bold"/></style:style>
  <style:style style:name="I" style:family="text"><style:text-properties fo:font-style="italic" style:font-style-asian="italic"/></style:style>
  <style:style style:name="R" style:family="text"><style:text-properties fo:color="#ff0000"/></style:style>
  <style:page-layout style:name="L"><style:header-style/><style:footer-style/></style:page-layout>
 </office:automatic-styles>
)";
const char* const kRedPicture =
    R"(<draw:frame draw:name="p1" text:anchor-type="as-char" svg:width="1cm" svg:height="1cm"><draw:image><office:binary-data>iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGP4z8AARAwQCgAf7gP9i18U1AAAAABJRU5ErkJggg==</office:binary-data></draw:image></draw:frame>)";
const char* const kBluePicture =
    R"(<draw:frame draw:name="p2" text:anchor-type="as-char" svg:width="1cm" svg:height="1cm"><draw:image><office:binary-data>iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAD0lEQVR4nGNgYPgPRmAKABf2A/1+6zfzAAAAAElFTkSuQmCC</office:binary-data></draw:image></draw:frame>)";

std::string Document(const std::string& masterStyles, const std::string& body)
{
    return kDocumentHead + masterStyles + "<office:body><office:text>" + body + "</office:text></office:body>\n</office:document>\n";
}

const std::string kHeaderFooter = R"(<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="L">
  <style:header><text:p>headerword</text:p></style:header><style:footer><text:p>footerword</text:p></style:footer>
 </style:master-page></office:master-styles>)";

// 日本語 bold, 漢字 plain.
const std::string kJapaneseBold = "<text:span text:style-name=\"B\">&#x65E5;&#x672C;&#x8A9E;</text:span>";
const std::string kJapanesePlain = "&#x6F22;&#x5B57;";

std::string EverythingDocument()
{
    return Document(kHeaderFooter,
                    "<text:p>alpha <text:span text:style-name=\"R\">redword</text:span> " + kJapaneseBold +
                        " beta</text:p><text:p>pictures " + kRedPicture + " and " + kBluePicture +
                        " gamma</text:p>"
                        "<table:table table:name=\"t1\"><table:table-column table:number-columns-repeated=\"2\"/>"
                        "<table:table-row><table:table-cell><text:p>cella</text:p></table:table-cell>"
                        "<table:table-cell><text:p>cellb</text:p></table:table-cell></table:table-row>"
                        "<table:table-row><table:table-cell><text:p>cellc</text:p></table:table-cell><table:table-cell>"
                        "<table:table table:name=\"t2\"><table:table-column table:number-columns-repeated=\"2\"/>"
                        "<table:table-row><table:table-cell><text:p>innera</text:p></table:table-cell>"
                        "<table:table-cell><text:p>innerb</text:p></table:table-cell></table:table-row></table:table>"
                        "</table:table-cell></table:table-row></table:table><text:p>delta</text:p>");
}

std::string PicturesDocument()
{
    return Document("", std::string("<text:p>two ") + kRedPicture + " pictures " + kBluePicture + " here</text:p>");
}

std::string FormatsDocument()
{
    return Document("", "<text:p>alpha <text:span text:style-name=\"R\">redword</text:span> " + kJapaneseBold + " " +
                            kJapanesePlain + " <text:span text:style-name=\"I\">italicword</text:span></text:p>"
                            "<text:p>second line</text:p>");
}

struct Note {
    const char* name;          // file name in the notes folder
    std::string bytes;
    std::vector<int> holds;    // names (messages 220 on) of what makes it read-only; empty: editable
    std::vector<const char*> shown;  // texts the editor shows (cells apart, ...)
};

class RichNoteUnkeptTest : public FileOpsTest {
protected:
    OdRtfEditCtrl* Editor() const
    {
        auto* rich = dynamic_cast<OdI_TextCtrlRich*>(page->GetCurrentEditor());
        return rich ? rich->GetControl() : nullptr;
    }

    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }

    void Open(const wxString& name)
    {
        ClickItem(tree, Item(name));
        ASSERT_TRUE(testutil::YieldUntil([&] { return Shown() == root + "/" + name && Editor(); })) << name;
    }

    void OpenOther()
    {
        ClickItem(tree, Item("a.txt"));
        ASSERT_TRUE(testutil::YieldUntil([&] { return Shown() == root + "/a.txt"; }));
    }

    // Real keys at the end of the note, each waited for.
    bool TypeAtEnd(const wxString& text)
    {
        OdRtfEditCtrl* editor = Editor();
        editor->SetFocus();
        if (!testutil::YieldUntil([&] { return editor->HasFocus(); }))
            return false;
        editor->GetView().SetInsertionPoint(editor->GetView().GetLastPosition());
        int keyUps = 0;
        auto count = [&keyUps](wxKeyEvent& e) {
            ++keyUps;
            e.Skip();
        };
        editor->Bind(wxEVT_KEY_UP, count);
        wxUIActionSimulator sim;
        bool all = true;
        for (wxUniChar c : text) {
            const int before = keyUps;
            sim.Char(static_cast<int>(c.GetValue()));
            all = all && testutil::YieldUntil([&] { return keyUps > before; });
        }
        editor->Unbind(wxEVT_KEY_UP, count);
        return all;
    }

    void CtrlS()
    {
        wxUIActionSimulator().Char('s', wxMOD_CONTROL);
        testutil::YieldUntil([&] { return !page->GetCurrentEditor()->HasChanges(); });
        wxYield();
    }

    // Every note is opened, typed at and saved with Ctrl+S, left for another note and opened again:
    // one held read-only stays as it was (AutoSave on and off), any other holds the typed word.
    // The paths of the edited notes.
    wxArrayString TypeIntoEach(const std::vector<Note>& notes)
    {
        wxArrayString edited;
        for (const Note& note : notes) {
            SCOPED_TRACE(note.name);
            const wxString path = root + "/" + note.name;
            const std::string before = testutil::ReadBytes(path);
            settings->auto_save = true;
            Open(note.name);
            OdRtfEditCtrl* editor = Editor();
            if (!editor)
                continue;
            const wxString shownBefore = editor->GetValue();
            for (const char* text : note.shown)
                EXPECT_NE(shownBefore.find(wxString::FromUTF8(text)), wxString::npos) << text << " in " << shownBefore;
            if (note.holds.empty()) {
                EXPECT_TRUE(editor->IsEditable());
                EXPECT_TRUE(TypeAtEnd(kTyped));
                EXPECT_EQ(editor->GetValue(), shownBefore + kTyped);
                CtrlS();
                EXPECT_FALSE(page->GetCurrentEditor()->HasChanges());
                OdRtfRuns runs;
                EXPECT_TRUE(OdReadRtfFile(path, runs).Ok());
                EXPECT_EQ(OdRunsText(runs), shownBefore + kTyped);
                edited.Add(path);
                continue;
            }
            const wxString notice = wxString::Format(OdMsg(207), Names(note.holds));
            for (bool autoSave : {true, false}) {
                SCOPED_TRACE(autoSave ? "AutoSave" : "no AutoSave");
                settings->auto_save = autoSave;
                if (!Editor())
                    Open(note.name);
                editor = Editor();
                EXPECT_TRUE(editor);
                if (!editor)
                    break;
                EXPECT_FALSE(editor->IsEditable());
                // What the page tells the status line: the line itself may already have been cleared by
                // the end of the last note's message, which runs on a timer of its own.
                EXPECT_EQ(page->GetCurrentEditor()->GetLoadNotice().text, notice);
                // The first key asks, naming what a save would drop; No keeps the note read-only.
                wxTEST_DIALOG(EXPECT_TRUE(TypeAtEnd(kTyped)),
                              ExpectMessageText(wxString::Format(OdMsg(208), Names(note.holds)), wxID_NO));
                EXPECT_EQ(editor->GetValue(), shownBefore);
                EXPECT_FALSE(editor->IsEditable());
                EXPECT_FALSE(page->GetCurrentEditor()->HasChanges());
                CtrlS();
                OpenOther();
                EXPECT_EQ(testutil::ReadBytes(path), before);
                // A note taking edits would be asked about at the next save without AutoSave.
                if (HasFailure())
                    break;
            }
            EXPECT_EQ(testutil::ReadBytes(path), before);
        }
        return edited;
    }
};

// The format of the first character of `word`; false when the word is not there.
bool FormatOf(const OdRtfRuns& runs, const wxString& word, OdRtfFormat& format)
{
    const size_t at = OdRunsText(runs).find(word);
    if (at == wxString::npos)
        return false;
    size_t pos = 0;
    for (const OdRtfRun& run : runs) {
        pos += run.text.length();
        if (at < pos) {
            format = run.format;
            return true;
        }
    }
    return false;
}

}  // namespace

// Small documents as word processors write them.
TEST_F(RichNoteUnkeptTest, HandMadeNotesAreKeptWholeOrReadOnly)
{
    const std::string head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\plain ";
    const std::vector<Note> notes = {
        {"picture.rtf", head + "before {\\pict\\pngblip\\picw1\\pich1 89504e470d0a1a0a}after\\par}", {220}, {"before after"}},
        {"table.rtf", head + "\\trowd\\cellx1000\\cellx2000 Comment Date\\cell Comment By\\cell\\row after\\par}",
         {221}, {"Comment Date\tComment By"}},
        {"header.rtf", head + "{\\header\\pard head text\\par}{\\footerr foot\\par}body\\par}", {222}, {"body"}},
        {"object.rtf", head + "a{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result{\\pict 00}}}b\\par}",
         {223}, {"ab"}},
        {"picture and table.rtf", head + "{\\*\\shppict{\\pict\\jpegblip ffd8}}\\trowd x\\cell\\row}", {220, 221}, {}},
        {"metadata only.rtf",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet{\\s0 "
         "Normal;}}{\\*\\generator Writer;}{\\info{\\title T}}{\\*\\pgdsctbl{\\pgdsc0{\\header style}Default;}}"
         "\\paperw11906\\sectd\\pgwsxn11906\\pard\\plain \\qc kept {\\cf1 red}\\par}",
         {}, {"kept red"}},
    };
    for (const Note& note : notes)
        testutil::WriteBytes(root + "/" + note.name, note.bytes);
    Build();
    WaitShown(frame);
    TypeIntoEach(notes);
}

// A rich note that cannot be read shows nothing of the note shown before it: that text, typed at and
// saved, would otherwise land in this file. It is held read-only, says why, and asks nothing.
TEST_F(RichNoteUnkeptTest, AnUnreadableNoteShowsNothingOfTheNoteBefore)
{
    testutil::WriteBytes(root + "/first.rtf", "{\\rtf1\\ansi first words\\par}");
    const wxString big = root + "/big.rtf";
    testutil::WriteBytes(big, "{\\rtf1\\ansi ");
    ASSERT_EQ(truncate(big.fn_str(), static_cast<off_t>(OdLimits::RichNoteBytes) + 1), 0);
    struct stat before {};
    ASSERT_EQ(stat(big.fn_str(), &before), 0);
    settings->auto_save = true;
    Build();
    WaitShown(frame);
    Open("first.rtf");
    ASSERT_TRUE(Editor()->GetValue().StartsWith("first words"));
    Open("big.rtf");
    OdRtfEditCtrl* editor = Editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->GetValue(), "");
    EXPECT_FALSE(editor->IsEditable());
    const wxString notice = wxString::Format(OdMsg(260), static_cast<unsigned long>(OdLimits::RichNoteBytes >> 20));
    EXPECT_TRUE(testutil::YieldUntil([&] { return Status() == notice; })) << Status();
    EXPECT_TRUE(TypeAtEnd("x"));
    EXPECT_EQ(editor->GetValue(), "");
    CtrlS();
    OpenOther();
    struct stat after {};
    ASSERT_EQ(stat(big.fn_str(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// Documents LibreOffice writes (one run of it for all), and LibreOffice reading back the edited ones.
TEST_F(RichNoteUnkeptTest, LibreOfficeDocumentsAreKeptWholeOrReadOnly)
{
    if (libreoffice::SofficePath().empty())
        GTEST_SKIP() << "LibreOffice Writer (soffice) is not installed; scripts/deps.sh installs "
                        "libreoffice-writer-nogui";
    const wxString work = dir.File("lo");
    for (const char* sub : {"", "/profile", "/out", "/back"})
        wxMkdir(work + sub);
    struct Source {
        const char* name;
        std::string document;
        std::vector<int> holds;
        std::vector<const char*> shown;
    };
    const Source sources[] = {
        {"everything", EverythingDocument(), {220, 221, 222}, {"cella\tcellb", "innera\tinnerb", "delta"}},
        {"pictures", PicturesDocument(), {220}, {"two", "pictures", "here"}},
        {"formats", FormatsDocument(), {}, {"alpha redword", "italicword", "second line"}},
    };
    wxArrayString inputs;
    for (const Source& source : sources) {
        inputs.Add(work + "/" + source.name + ".fodt");
        testutil::WriteBytes(inputs.Last(), source.document);
    }
    wxString log;
    const wxArrayString written = libreoffice::ConvertAll(inputs, "rtf", work + "/out", work + "/profile", log);
    std::vector<Note> notes;
    for (size_t i = 0; i < written.size(); ++i) {
        ASSERT_FALSE(written[i].empty()) << log;
        notes.push_back({"", testutil::ReadBytes(written[i]), sources[i].holds, sources[i].shown});
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < notes.size(); ++i) {
        names.push_back(std::string(sources[i].name) + ".rtf");
        testutil::WriteBytes(root + "/" + names.back(), notes[i].bytes);
    }
    for (size_t i = 0; i < notes.size(); ++i)
        notes[i].name = names[i].c_str();
    Build();
    WaitShown(frame);
    const wxArrayString edited = TypeIntoEach(notes);
    ASSERT_EQ(edited.size(), 1u);

    // LibreOffice reads the edited note with every word, the typed one and the formatting.
    const wxString back = libreoffice::ConvertAll(edited, "rtf", work + "/back", work + "/profile", log)[0];
    ASSERT_FALSE(back.empty()) << log;
    OdRtfRuns runs;
    ASSERT_TRUE(OdReadRtfFile(back, runs).Ok());
    const wxString text = OdRunsText(runs);
    const wxString nihongo = wxString::FromUTF8("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    const wxString kanji = wxString::FromUTF8("\xE6\xBC\xA2\xE5\xAD\x97");
    for (const wxString& word : {wxString("alpha"), wxString("redword"), nihongo, kanji, wxString("italicword"),
                                 wxString("second line"), kTyped.Mid(1)})
        EXPECT_NE(text.find(word), wxString::npos) << word << " in " << text;
    struct Expect {
        wxString word;
        bool bold, italic;
        OdRtfColour colour;
    };
    for (const Expect& e : {Expect{nihongo, true, false, {}}, Expect{kanji, false, false, {}},
                            Expect{"redword", false, false, OdRtfColour::Rgb(255, 0, 0)},
                            Expect{"italicword", false, true, {}}, Expect{"alpha", false, false, {}}}) {
        OdRtfFormat f;
        ASSERT_TRUE(FormatOf(runs, e.word, f)) << e.word;
        EXPECT_EQ(f.bold, e.bold) << e.word;
        EXPECT_EQ(f.italic, e.italic) << e.word;
        EXPECT_EQ(f.text, e.colour) << e.word;
    }
}
