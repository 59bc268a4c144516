/*
 * Checks the editor interface, and its plain-text and folder implementations, with real wx windows
 * and real files in a temporary directory. DefaultEditor overrides little beyond path matching and
 * line lookup, so the inherited defaults can be observed, and three of them in an array show how
 * editors are picked, shown and titled. The plain-text tests write bytes to disk, open them,
 * change the text through the underlying control, save, and compare the bytes again, which exposes
 * any change of encoding or line ends. Steps within a test build on each other: the character
 * code, the editable request and files saved earlier carry over into later checks.
 */
#include "PagesTestUtil.h"
#include "TestHarness.h"
#include "pages/OdI_DirCtrl.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdInterFace_Edit.h"
#include "settings/OdSettings.h"
#include "editors/OdTextCtrl.h"

#include <wx/fdrepdlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include <sys/stat.h>

using namespace pagestest;

namespace {

// An editor that only takes the interface's defaults, recording what it was asked.
class DefaultEditor : public OdInterFace_Edit {
public:
    // An empty kind accepts every path, since each string ends with the empty string. An empty
    // line makes GetFileLine refuse every index.
    DefaultEditor(wxWindow* window, const char* kind, const char* line)
        : OdInterFace_Edit(window), kind(kind), line(line)
    {
    }
    bool Accepts(const wxString& path) const override { return path.EndsWith(kind); }
    bool GetFileLine(const wxString&, int index, wxString& text) const override
    {
        // Returning before the assignment leaves the caller's text untouched; the GetFirstLine
        // check with "kept" relies on this.
        if (line.empty())
            return false;
        // With the line "first line", index 0 gives three spaces, index 1 gives "first line" and
        // index 2 returns false. The text is assigned even for index 2, so a caller must go by the
        // return value.
        text = index == 0 ? wxString("   ") : line;   // a blank first line is skipped
        return index < 2;
    }
    // Stores 2 for a reset and 1 otherwise, so a sum over several editors tells which flag arrived
    // as well as how many were called.
    void ApplySettings(bool reset) override { applied = reset ? 2 : 1; }
    void Clear() override { ++cleared; }
    wxString kind, line;
    int applied = 0;
    int cleared = 0;
};

// Each test gets its own temporary directory, settings and frame. The plain-text and folder
// editors receive a bare pointer to the settings, so the fixture has to keep them alive while the
// test body runs.
class EditInterfaceTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults();
    // As parent window the frame owns the panels made with new, so no test deletes them. TearDown
    // calls Destroy, the way wx expects top-level windows to be closed down.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "editors", wxDefaultPosition, wxSize(500, 400));

    void TearDown() override { frame->Destroy(); }
};

}  // namespace

TEST_F(EditInterfaceTest, DefaultsAreHarmless)
{
    wxPanel* window = new wxPanel(frame);
    DefaultEditor editor(window, ".x", "");
    wxString file;
    // The path does not exist, so Ok shows that the defaults do nothing with it rather than
    // reporting a failure.
    EXPECT_TRUE(editor.Open("/nowhere/a.x").Ok());
    EXPECT_TRUE(editor.SaveTo("/nowhere/a.x").Ok());
    EXPECT_TRUE(editor.SaveNew("/nowhere", "txt", file).Ok());
    EXPECT_TRUE(file.empty());
    EXPECT_FALSE(editor.IsEditable());
    EXPECT_FALSE(editor.HasChanges());
    EXPECT_EQ(editor.GetCaretPos(), 0);
    EXPECT_EQ(editor.GetScrollY(), 0);
    EXPECT_EQ(editor.GetScrollX(), 0);
    editor.SetScrollY(40);   // a window without scroll bars stays at 0 and raises nothing
    editor.SetScrollX(40);
    EXPECT_TRUE(editor.GetText().empty());
    EXPECT_TRUE(editor.GetSelectedText().empty());
    editor.Undo();
    editor.Cut();
    editor.InsertText("2024-01-01");
    editor.SetSelection(-1, -1);
    // Two different nonzero values, so a default that wrote zeros or swapped the ends would show.
    long from = 7, to = 9;
    editor.GetSelection(from, to);
    EXPECT_EQ(from, 7);
    EXPECT_EQ(to, 9);
    EXPECT_FALSE(editor.FileContains("/etc/hostname", "a"));
    wxFindDialogEvent find(wxEVT_FIND_CLOSE);
    EXPECT_TRUE(editor.OnFind(find));
    wxString text = "kept";
    EXPECT_FALSE(editor.GetFirstLine("/x", text));
    EXPECT_EQ(text, "kept");
    editor.Hide();
    EXPECT_FALSE(editor.IsShown());
    editor.Show();
    EXPECT_TRUE(editor.IsShown());
}

TEST_F(EditInterfaceTest, ArrayAsksInOrderAndClearsEditorsNotItself)
{
    wxPanel* w1 = new wxPanel(frame);
    wxPanel* w2 = new wxPanel(frame);
    wxPanel* w3 = new wxPanel(frame);
    DefaultEditor text(w1, ".txt", "first line");
    DefaultEditor image(w2, ".png", "");
    DefaultEditor all(w3, "", "");   // accepts every path, asked last
    OdInterFace_EditArray editors;
    editors.Add(&text);
    editors.Add(&image);
    editors.Add(&all);

    // The first added editor that accepts the path wins. The last one would accept a.txt and a.png
    // as well, so adding it earlier would keep those after it from being found.
    EXPECT_EQ(editors.FindEditorFor("a.txt"), &text);
    EXPECT_EQ(editors.FindEditorFor("a.png"), &image);
    EXPECT_EQ(editors.FindEditorFor("a.odz"), &all);
    // Opening a path also switches the display: the chosen editor's window stays visible and the
    // other two are hidden.
    ASSERT_TRUE(editors.OpenPath("a.png").Ok());
    EXPECT_FALSE(w1->IsShown());
    EXPECT_TRUE(w2->IsShown());
    EXPECT_FALSE(w3->IsShown());

    editors.Clear();
    EXPECT_EQ(editors.GetCount(), 3u);
    EXPECT_EQ(text.cleared + image.cleared + all.cleared, 3);
    editors.ApplySettingsAll(true);
    // Three editors at 2 each give 6; a reset flag lost on the way would give 3.
    EXPECT_EQ(text.applied + image.applied + all.applied, 6);

    // For n.txt the blank index 0 is passed over and index 1 becomes the title. The image editor
    // has no lines, so its title is empty rather than the file name.
    EXPECT_EQ(editors.GetFileTitle("n.txt"), "first line");
    EXPECT_EQ(editors.GetFileTitle("n.png"), "");
}

TEST_F(EditInterfaceTest, PlainTextEditorLoadsSavesAndTellsChanges)
{
    OdI_TextCtrl editor(frame, settings.get());
    OdTextCtrl* control = editor.GetControl();
    // Shift-JIS "あ" (82 A0) with LF ends: read as Shift-JIS, written back in it with its LF ends.
    wxString sjis = dir.File("sjis.txt");
    testutil::WriteBytes(sjis, "\x82\xa0\nx\n");
    ASSERT_TRUE(editor.Open(sjis).Ok());
    EXPECT_EQ(control->GetValue(), wxString::FromUTF8("\xe3\x81\x82\nx\n"));
    EXPECT_EQ(control->GetLoadedCharCode(), CharCode::ShiftJis);
    EXPECT_EQ(editor.GetLoadNotice().id, 0);
    // Loading fills the control without counting as a change. AppendText does count, and a
    // successful SaveTo resets the state.
    EXPECT_FALSE(editor.HasChanges());
    control->AppendText("y\nz");
    EXPECT_TRUE(editor.HasChanges());
    ASSERT_TRUE(editor.SaveTo(sjis).Ok());
    EXPECT_EQ(testutil::ReadBytes(sjis), "\x82\xa0\nx\ny\nz");
    EXPECT_FALSE(editor.HasChanges());

    // A new text saved in the settings' code: SetCharCode decides the next save; it has CR LF ends.
    editor.Clear();
    editor.SetCharCode(1);
    // The first line names the file, and the single line feed is written as CR LF, so the expected
    // bytes are 82 A0 0D 0A 62.
    control->ChangeValue(wxString::FromUTF8("\xe3\x81\x82\nb"));
    wxString file;
    ASSERT_TRUE(editor.SaveNew(dir.Path(), "txt", file).Ok());
    EXPECT_EQ(file, dir.File(wxString::FromUTF8("\xe3\x81\x82.txt")));
    EXPECT_EQ(testutil::ReadBytes(file), "\x82\xa0\r\nb");

    // A read-only target is refused and keeps its content; the document stays changed.
    chmod(sjis.fn_str(), 0444);
    control->ChangeValue("replaced");
    EXPECT_FALSE(editor.SaveTo(sjis).Ok());
    EXPECT_EQ(testutil::ReadBytes(sjis), "\x82\xa0\nx\ny\nz");
    EXPECT_TRUE(editor.HasChanges());

    // Image paths empty the editor; other kinds are refused and leave it alone.
    EXPECT_TRUE(editor.Open(dir.File("p.png")).Ok());
    // No p.png was ever created, so Ok together with an empty control shows that the path alone
    // decides here.
    EXPECT_EQ(control->GetValue(), "");
    control->ChangeValue("stay");
    EXPECT_FALSE(editor.Open(dir.File("r.rtf")).Ok());
    EXPECT_EQ(control->GetValue(), "stay");
    // A vanished file opens as an empty document.
    EXPECT_TRUE(editor.Open(dir.File("gone.txt")).Ok());
    EXPECT_EQ(control->GetValue(), "");

    EXPECT_TRUE(editor.Accepts("a.txt"));
    EXPECT_TRUE(editor.Accepts("a"));
    EXPECT_FALSE(editor.Accepts("a.rtf"));
    EXPECT_FALSE(editor.Accepts("a.odz"));
    // Changed after the editor was built and without ApplySettings: Accepts consults the shared
    // settings at the time of the call.
    settings->check_extodz_enable = false;
    EXPECT_TRUE(editor.Accepts("a.odz"));
}

// A file the editor cannot show as it is stays read-only whatever SetEditable asks, its reason is
// there for the page to tell, and no save writes over it.
TEST_F(EditInterfaceTest, PlainTextEditorHoldsWhatItCannotWriteBack)
{
    // bytes is a std::string so that it can hold 0 bytes. noticeText is compared as a prefix,
    // which keeps the varying rest of a message, such as the reason for a read error, out of the
    // table.
    struct Row {
        const char* name;
        std::string bytes;
        const wchar_t* text;
        int notice;
        const char* noticeText;
    };
    // In the first row 81 is followed by 20, no valid Shift-JIS pair, and C3 lacks its UTF-8
    // continuation, so both bytes turn into U+FFFD. Rows with 0 bytes pass an explicit length,
    // because building a string from a plain literal would stop at the first 0.
    const Row rows[] = {
        {"invalid in both codes", "x\x81\x20\xC3", L"x\uFFFD \uFFFD", 200,
         "Read-only: 2 bytes are not valid UTF-8 and a save would replace them"},
        {"undefined Shift-JIS bytes", "\x82\xA0\x80\xFF", L"\u3042\\.", 200,
         "Read-only: 2 bytes are not valid Shift-JIS and a save would replace them"},
        {"beyond Unicode", "a\xF4\x90\x80\x80", L"a\uFFFD", 200, "Read-only: 4 bytes are not valid UTF-8"},
        {"0 byte", std::string("a\0b", 3), L"a\u2400b", 201, "Read-only: the file holds 0 bytes"},
        {"UTF-16 LE", std::string("\xFF\xFEh\0i\0", 6), L"hi", 202, "Read-only: UTF-16 LE text is shown"},
        {"UTF-16 BE", std::string("\xFE\xFF\0h\0i", 6), L"hi", 202, "Read-only: UTF-16 BE text is shown"},
        {"a folder", "", L"", 203, "The file cannot be read ("},
    };
    OdI_TextCtrl editor(frame, settings.get());
    OdTextCtrl* control = editor.GetControl();
    for (const Row& r : rows) {
        wxString f = dir.File("held.txt");
        if (r.notice == 203)
            f = dir.Path();
        else
            testutil::WriteBytes(f, r.bytes);
        // Text left over from this would fail the comparison below, which matters most for the
        // folder, where an empty text is expected.
        control->ChangeValue("the document shown before");
        ASSERT_TRUE(editor.Open(f).Ok()) << r.name;
        editor.SetEditable(true);
        EXPECT_FALSE(editor.IsEditable()) << r.name;
        EXPECT_EQ(editor.GetText(), wxString(r.text)) << r.name;
        const OdLoadNotice notice = editor.GetLoadNotice();
        EXPECT_EQ(notice.id, r.notice) << r.name;
        EXPECT_TRUE(notice.text.StartsWith(r.noticeText)) << r.name << ": " << notice.text;
        EXPECT_EQ(notice.isError, r.notice == 203) << r.name;
        // Whatever changes the text, no save writes it over the file.
        control->ChangeValue("typed over");
        EXPECT_FALSE(editor.SaveTo(f).Ok()) << r.name;
        // A folder has no bytes to compare, so for it the refused save is the whole check.
        if (r.notice != 203) {
            EXPECT_EQ(testutil::ReadBytes(f), r.bytes) << r.name;
        }
    }
    // The next load of a lossless file lets the editor be editable again.
    testutil::WriteBytes(dir.File("fine.txt"), "fine\n");
    ASSERT_TRUE(editor.Open(dir.File("fine.txt")).Ok());
    // SetEditable was last called in the loop, while a file was held. That request is remembered
    // and takes effect once a file without a hold is loaded.
    EXPECT_TRUE(editor.IsEditable()) << "the file's mode asked for editable before";
    EXPECT_EQ(editor.GetLoadNotice().id, 0);
    // A new text is never held.
    testutil::WriteBytes(dir.File("bad.txt"), "\xFF\xFEx\0");
    ASSERT_TRUE(editor.Open(dir.File("bad.txt")).Ok());
    EXPECT_FALSE(editor.IsEditable());
    editor.Clear();
    editor.SetEditable(true);
    EXPECT_TRUE(editor.IsEditable());
    EXPECT_EQ(editor.GetLoadNotice().id, 0);
}

// A character Shift-JIS cannot store: the question names it and its line; No writes nothing, Yes
// writes the note in UTF-8 with a byte-order mark and its line ends, and later saves stay in UTF-8.
TEST_F(EditInterfaceTest, UnsavableCharacterOffersUtf8WithAMark)
{
    OdI_TextCtrl editor(frame, settings.get());
    OdTextCtrl* control = editor.GetControl();
    wxString f = dir.File("sjis.txt");
    const std::string old = "\x82\xA0\nline two\n";
    testutil::WriteBytes(f, old);
    ASSERT_TRUE(editor.Open(f).Ok());
    ASSERT_EQ(control->GetLoadedCharCode(), CharCode::ShiftJis);
    editor.SetEditable(true);
    control->ChangeValue(wxString::FromUTF8("\xe3\x81\x82\nline two caf\xc3\xa9 \xf0\x9f\x98\x80\n"));
    const wxString question = wxString::Format(OdMsg(205), 2L, wxString::FromUTF8("\xc3\xa9"), 0xE9u);
    EXPECT_TRUE(question.StartsWith(wxString::FromUTF8("Line 2 holds \"\xc3\xa9\" (U+00E9)"))) << question;

    OdRet ret;
    // wxTEST_DIALOG runs the save, answers the modal dialog and reports a failure if the expected
    // one does not appear. Without it the test would wait for a click.
    wxTEST_DIALOG(ret = editor.SaveTo(f), ExpectMessageText(question, wxID_NO));
    EXPECT_FALSE(ret.Ok());
    EXPECT_EQ(testutil::ReadBytes(f), old) << "nothing half-converted";
    EXPECT_TRUE(editor.HasChanges());
    EXPECT_EQ(control->GetLoadedCharCode(), CharCode::ShiftJis);

    // The refusal left the document in Shift-JIS, so the same save asks the same question again.
    wxTEST_DIALOG(ret = editor.SaveTo(f), ExpectMessageText(question, wxID_YES));
    ASSERT_TRUE(ret.Ok());
    EXPECT_EQ(testutil::ReadBytes(f), "\xEF\xBB\xBF\xE3\x81\x82\nline two caf\xC3\xA9 \xF0\x9F\x98\x80\n");
    EXPECT_FALSE(editor.HasChanges());
    EXPECT_EQ(control->GetLoadedCharCode(), CharCode::Utf8);
    control->AppendText("more");
    ASSERT_TRUE(editor.SaveTo(f).Ok()) << "no question any more";
    EXPECT_EQ(testutil::ReadBytes(f), "\xEF\xBB\xBF\xE3\x81\x82\nline two caf\xC3\xA9 \xF0\x9F\x98\x80\nmore");
    // Read back, the mark decides UTF-8 although the setting says Shift-JIS.
    settings->char_code = 1;
    ASSERT_TRUE(editor.Open(f).Ok());
    EXPECT_EQ(control->GetLoadedCharCode(), CharCode::Utf8);
    EXPECT_EQ(control->GetValue(), wxString::FromUTF8("\xe3\x81\x82\nline two caf\xc3\xa9 \xf0\x9f\x98\x80\nmore"));

    // A new text in Shift-JIS is offered the same, and a refused one is not written at all.
    editor.Clear();
    editor.SetCharCode(1);
    control->ChangeValue(wxString::FromUTF8("name\n\xc3\xa9"));
    wxString file;
    const wxString newQuestion = wxString::Format(OdMsg(205), 2L, wxString::FromUTF8("\xc3\xa9"), 0xE9u);
    wxTEST_DIALOG(ret = editor.SaveNew(dir.Path(), "txt", file), ExpectMessageText(newQuestion, wxID_NO));
    EXPECT_FALSE(ret.Ok());
    // The refused save must not leave even an empty name.txt behind, or the next SaveNew would run
    // into a name clash.
    EXPECT_FALSE(wxFileExists(dir.File("name.txt")));
    wxTEST_DIALOG(ret = editor.SaveNew(dir.Path(), "txt", file), ExpectMessageText(newQuestion, wxID_YES));
    ASSERT_TRUE(ret.Ok());
    // The new text gets CR LF after the mark, where the loaded file above kept its LF.
    EXPECT_EQ(testutil::ReadBytes(dir.File("name.txt")), "\xEF\xBB\xBFname\r\n\xC3\xA9");
}

TEST_F(EditInterfaceTest, NewTextNamesComeFromTheFirstLineWithNameCharacters)
{
    OdI_TextCtrl editor(frame, settings.get());
    struct Row {
        const char* text;
        const char* name;   // nullptr: message 118
    };
    // Characters a file name cannot hold are dropped, so "a/b:c" gives "abc", while leading spaces
    // stay. A line with nothing left, such as "***", passes the search on to the next one, and
    // "<x>" then gives "x".
    const Row rows[] = {
        {"a/b:c\nbody", "abc.txt"},
        {"\n\n  two\n", "  two.txt"},
        {"***\n<x>\n", "x.txt"},
        {"\t|\n", nullptr},
        {"", nullptr},
    };
    for (const Row& row : rows) {
        editor.GetControl()->ChangeValue(wxString::FromUTF8(row.text));
        wxString file;
        if (row.name) {
            // The saved files stay in the directory; the name clash checked further down needs the
            // first row's abc.txt.
            ASSERT_TRUE(editor.SaveNew(dir.Path(), "txt", file).Ok()) << row.text;
            EXPECT_EQ(file, dir.File(row.name));
            EXPECT_TRUE(wxFileExists(file));
        } else {
            OdRet ret;
            wxTEST_DIALOG(ret = editor.SaveNew(dir.Path(), "txt", file), ExpectMessage(118));
            EXPECT_FALSE(ret.Ok()) << row.text;
        }
    }
    // On screen, a first line that wraps gives only its first row.
    editor.Show();
    frame->Show();
    wxString longLine;
    for (int i = 0; i < 12; ++i)
        longLine += wxString::Format("wrapping words %d ", i);
    editor.GetControl()->ChangeValue(longLine + "\nbody");
    // The line has 206 characters, too wide for the 500-pixel frame. The name now depends on where
    // the control wraps, so the control has to be on screen before saving.
    WaitShown(editor.GetControl());
    wxString wrapped;
    ASSERT_TRUE(editor.SaveNew(dir.Path(), "txt", wrapped).Ok());
    wxString name = wrapped.AfterLast('/').BeforeLast('.');
    EXPECT_TRUE(longLine.StartsWith(name)) << name;
    // The wrap position varies with the font, so the name is held between bounds instead of being
    // compared with a fixed text.
    EXPECT_LT(name.length(), longLine.length()) << name;
    EXPECT_GT(name.length(), 3u) << name;

    editor.GetControl()->ChangeValue("abc");
    wxString file;
    OdRet ret;
    // abc.txt exists since the first row of the table, so this save meets a taken name and message
    // 119 is expected.
    wxTEST_DIALOG(ret = editor.SaveNew(dir.Path(), "txt", file), ExpectMessage(119));
    EXPECT_FALSE(ret.Ok());
    EXPECT_FALSE(editor.SaveNew(dir.File("missing"), "txt", file).Ok());
}

TEST_F(EditInterfaceTest, InsertionAndTitlesFollowTheEditor)
{
    OdI_TextCtrl editor(frame, settings.get());
    editor.SetEditable(true);
    editor.InsertText("->");
    EXPECT_EQ(editor.GetText(), "->");
    editor.SetEditable(false);
    editor.InsertText("<-");
    EXPECT_EQ(editor.GetText(), "->");

    testutil::WriteBytes(dir.File("t.txt"), "\n  \ntitle here\nsecond\n");
    wxString line;
    ASSERT_TRUE(editor.GetFileLine(dir.File("t.txt"), 0, line));
    // The file begins with an empty line, yet index 0 gives the two spaces after it: empty lines
    // are not counted, lines of blanks are. GetFileTitle goes on past the blanks to "title here".
    EXPECT_EQ(line, "  ");
    OdInterFace_EditArray editors;
    editors.Add(&editor);
    EXPECT_EQ(editors.GetFileTitle(dir.File("t.txt")), "title here");
    EXPECT_TRUE(editor.FileContains(dir.File("t.txt"), "here"));
    EXPECT_FALSE(editor.FileContains(dir.File("t.txt"), "HERE"));

    OdI_DirCtrl folder(frame, nullptr, settings.get());
    EXPECT_FALSE(folder.GetFileLine(dir.File("t.txt"), 0, line));
    // The folder editor fills in "Dir" although it returns false, so the text alone does not tell
    // whether a line was found.
    EXPECT_EQ(line, "Dir");
    EXPECT_FALSE(folder.Accepts(dir.File("t.txt")));
    EXPECT_FALSE(folder.FileContains(dir.File("t.txt"), "here"));
}

TEST_F(EditInterfaceTest, PlainTextEditorTakesTheSettingsAndUndoes)
{
    settings->edit_margin = 7;
    settings->tab_width = 4;
    settings->hide_under = true;
    OdI_TextCtrl editor(frame, settings.get());
    editor.ApplySettings(false);
    OdTextCtrl* control = editor.GetControl();
    EXPECT_EQ(control->GetMargin(), 7);
    EXPECT_EQ(control->GetTabWidth(), 4);
    // The setting says hide and the control says show, so the value is inverted on its way.
    EXPECT_FALSE(control->GetShowUnderlines());

    editor.SetEditable(true);
    control->ChangeValue("base");
    control->SetInsertionPointEnd();
    editor.InsertText(" more");
    EXPECT_EQ(editor.GetText(), "base more");
    // One Undo takes back the insertion but not the ChangeValue before it.
    editor.Undo();
    EXPECT_EQ(editor.GetText(), "base");
    editor.Redo();
    EXPECT_EQ(editor.GetText(), "base more");
    editor.ClearUndo();
    editor.Undo();
    // ClearUndo drops the history and keeps the text, so this Undo has nothing to take back.
    EXPECT_EQ(editor.GetText(), "base more");
}
