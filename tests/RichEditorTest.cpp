// The rich-text editor driven as a user drives it: keys, button clicks, the colour dialog, the
// clipboard and the find dialog's events.
#include "ColourChooserAnswer.h"
#include "TestHarness.h"
#include "pages/OdI_TextCtrlRich.h"
#include "settings/OdSettings.h"
#include "editors/OdPanelRich.h"
#include "text/OdRtf.h"
#include "text/OdRtfFile.h"
#include "editors/OdRtfEditCtrl.h"

#include <wx/bmpbuttn.h>
#include <wx/clipbrd.h>
#include <wx/fdrepdlg.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

const OdRtfColour kRed = OdRtfColour::Rgb(255, 0, 0);

OdRtfFormat Format(bool bold = false, OdRtfColour text = {})
{
    OdRtfFormat f;
    f.face = "Sans";
    f.halfPoints = 24;
    f.bold = bold;
    f.text = text;
    return f;
}

// "bold" and "colour" of every character, as one string per character ("b" bold, "r" red, "-" neither).
std::string Marks(const OdRtfRuns& runs)
{
    std::string out;
    for (const OdRtfRun& run : runs) {
        for (size_t i = 0; i < run.text.length(); ++i) {
            if (run.format.bold && run.format.text == kRed)
                out += 'B';
            else if (run.format.bold)
                out += 'b';
            else if (run.format.text == kRed)
                out += 'r';
            else
                out += '-';
        }
    }
    return out;
}

class RichEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "rich", wxPoint(40, 40), wxSize(480, 360));
        editor = std::make_unique<OdI_TextCtrlRich>(frame, settings.get());
        panel = editor->GetPanel();
        ctrl = editor->GetControl();
        panel->SetSize(frame->GetClientSize());
        editor->Show();
        editor->SetEditable(true);
        editor->ApplySettings(false);
        ctrl->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) { keyUps.push_back(e.GetKeyCode()); e.Skip(); });
        frame->Show();
        frame->Raise();
        ctrl->SetFocus();
        ASSERT_TRUE(testutil::YieldUntil([&] { return ctrl->IsShownOnScreen() && ctrl->HasFocus(); }));
        testutil::SettleDisplay();
    }
    void TearDown() override
    {
        editor.reset();
        frame->Destroy();
        wxYield();
    }
    void Key(int key, int modifiers = wxMOD_NONE)
    {
        const size_t before = keyUps.size();
        const int code = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
        sim.Char(key, modifiers);
        ASSERT_TRUE(testutil::YieldUntil([&] {
            return std::find(keyUps.begin() + before, keyUps.end(), code) != keyUps.end();
        })) << "key " << key;
        wxYield();
    }
    void Type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            Key(*p);
    }
    void Click(OdPanelRich::ButtonId id)
    {
        wxBitmapButton* button = panel->GetButton(id);
        ASSERT_NE(button, nullptr);
        int clicks = 0;
        auto count = [&clicks](wxCommandEvent& e) {
            ++clicks;
            e.Skip();
        };
        button->Bind(wxEVT_BUTTON, count);
        const wxRect rect = button->GetScreenRect();
        sim.MouseMove(rect.GetLeft() + rect.GetWidth() / 2, rect.GetTop() + rect.GetHeight() / 2);
        testutil::SettleDisplay();
        sim.MouseClick();
        ASSERT_TRUE(testutil::YieldUntil([&] { return clicks > 0; })) << "button " << id;
        button->Unbind(wxEVT_BUTTON, count);
        wxYield();
    }
    void Select(long from, long to)
    {
        ctrl->SetFocus();
        ctrl->GetView().SetSelection(from, to);
    }
    void Load(const OdRtfRuns& runs)
    {
        const wxString path = dir.File("note.rtf");
        testutil::WriteBytes(path, OdWriteRtf(runs));
        ASSERT_TRUE(editor->Open(path).Ok());
        ASSERT_FALSE(editor->HasChanges());
    }
    void Find(wxEventType type, const wxString& find, const wxString& replace)
    {
        wxFindDialogEvent event(type);
        event.SetFindString(find);
        event.SetReplaceString(replace);
        event.SetFlags(wxFR_DOWN | wxFR_MATCHCASE);
        if (type == wxEVT_FIND || type == wxEVT_FIND_NEXT)
            editor->OnFind(event);
        else
            editor->OnReplace(event);
    }

    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults();
    wxFrame* frame = nullptr;
    std::unique_ptr<OdI_TextCtrlRich> editor;
    OdPanelRich* panel = nullptr;
    OdRtfEditCtrl* ctrl = nullptr;
    wxUIActionSimulator sim;
    std::vector<int> keyUps;
};

}  // namespace

// A word that is half bold becomes all bold, then, at the second press, not bold at all; by the key
// and by the button alike.
TEST_F(RichEditorTest, HalfBoldWordBecomesAllBoldThenPlain)
{
    Load({{"say ", Format()}, {"hal", Format(true)}, {"fword", Format()}, {" now", Format()}});
    Select(4, 12);
    Key('b', wxMOD_CONTROL);
    EXPECT_EQ(Marks(ctrl->GetRuns()), "----bbbbbbbb----");
    EXPECT_TRUE(editor->HasChanges());
    Key('b', wxMOD_CONTROL);
    EXPECT_EQ(Marks(ctrl->GetRuns()), "----------------");

    Select(0, 3);
    Click(OdPanelRich::IdBold);
    EXPECT_EQ(Marks(ctrl->GetRuns()), "bbb-------------");
    Select(0, 5);
    Click(OdPanelRich::IdBold);
    EXPECT_EQ(Marks(ctrl->GetRuns()), "bbbbb-----------");
    Click(OdPanelRich::IdBold);
    EXPECT_EQ(Marks(ctrl->GetRuns()), "----------------");
    // Without a selection nothing changes.
    Select(2, 2);
    Key('b', wxMOD_CONTROL);
    EXPECT_EQ(Marks(ctrl->GetRuns()), "----------------");
}

// A double-click on Japanese selects the word a reader means: the run of kanji, of katakana with its
// prolonged sound marks, as the plain-text editor does.
TEST_F(RichEditorTest, DoubleClickSelectsJapaneseWords)
{
    // 予定表を見る データー abc
    Load({{wxString(L"\u4E88\u5B9A\u8868\u3092\u898B\u308B "), Format()},
          {wxString(L"\u30C7\u30FC\u30BF\u30FC abc"), Format(true)}});
    testutil::SettleDisplay();
    struct Row {
        long clicked, from, to;
    } rows[] = {{1, 0, 3}, {9, 7, 11}, {3, 3, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clicked);
        wxRect cell;
        ASSERT_TRUE(ctrl->GetView().CellAt(row.clicked, &cell));
        const wxPoint at = ctrl->GetView().ToScreen(wxPoint(cell.x + 2, cell.y + cell.height / 2));
        sim.MouseMove(at);
        ASSERT_TRUE(testutil::YieldUntil([&] { return wxGetMousePosition() == at; }));
        wxYield();
        sim.MouseDblClick();
        long from = -1, to = -1;
        EXPECT_TRUE(testutil::YieldUntil([&] {
            ctrl->GetView().GetSelection(&from, &to);
            return from == row.from && to == row.to;
        }, 3000)) << from << ".." << to;
    }
    EXPECT_FALSE(editor->HasChanges());
}

// Italic and underline toggle by the same rule, each on its own.
TEST_F(RichEditorTest, ItalicAndUnderlineKeys)
{
    Load({{"abcd", Format()}});
    Select(0, 2);
    Key('i', wxMOD_CONTROL);
    Select(1, 4);
    Key('u', wxMOD_CONTROL);
    const OdRtfRuns runs = ctrl->GetRuns();
    std::string marks;
    for (const OdRtfRun& run : runs)
        for (size_t i = 0; i < run.text.length(); ++i)
            marks += std::string(run.format.italic ? "i" : "") + (run.format.underline ? "u" : "") + ".";
    EXPECT_EQ(marks, "i.iu.u.u.");
}

// Red chosen for a red word gives it the automatic colour back; for a partly red word, makes it red.
// Each colour is picked through the colour button and its dialog; Cancel changes nothing.
TEST_F(RichEditorTest, RedOnRedWordReturnsToAutomatic)
{
    using testutil::ChooseColour;
    Load({{"a ", Format()}, {"red", Format(false, kRed)}, {" half", Format()}, {"red", Format(false, kRed)}});
    Select(2, 5);
    wxTEST_DIALOG(Click(OdPanelRich::IdTextColour), ChooseColour(*wxRED));
    EXPECT_EQ(Marks(ctrl->GetRuns()), "----------rrr");
    EXPECT_TRUE(ctrl->GetRuns(2, 5)[0].format.text.automatic);
    long from = -1, to = -1;
    ctrl->GetSelection(&from, &to);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 2);

    Select(6, 13);
    wxTEST_DIALOG(Click(OdPanelRich::IdTextColour), ChooseColour(*wxRED));
    EXPECT_EQ(Marks(ctrl->GetRuns()), "------rrrrrrr");
    EXPECT_TRUE(editor->HasChanges());

    // Another colour on a red word sets that colour.
    const OdRtfColour blue = OdRtfColour::Rgb(0, 0, 255);
    Select(10, 13);
    wxTEST_DIALOG(Click(OdPanelRich::IdTextColour), ChooseColour(*wxBLUE));
    EXPECT_EQ(ctrl->GetRuns(10, 13)[0].format.text, blue);
    editor->Undo();
    EXPECT_EQ(Marks(ctrl->GetRuns()), "------rrrrrrr");

    // The background follows the same rule, apart from the text colour.
    Select(0, 1);
    wxTEST_DIALOG(Click(OdPanelRich::IdBackColour), ChooseColour(*wxRED));
    EXPECT_EQ(ctrl->GetRuns(0, 1)[0].format.back, kRed);
    Select(0, 1);
    wxTEST_DIALOG(Click(OdPanelRich::IdBackColour), ChooseColour(*wxRED));
    EXPECT_TRUE(ctrl->GetRuns(0, 1)[0].format.back.automatic);
    EXPECT_EQ(Marks(ctrl->GetRuns()), "------rrrrrrr");

    // Cancel leaves the text and its colours as they were.
    const OdRtfRuns before = ctrl->GetRuns();
    Select(0, 13);
    wxTEST_DIALOG(Click(OdPanelRich::IdTextColour), ChooseColour());
    wxTEST_DIALOG(Click(OdPanelRich::IdBackColour), ChooseColour());
    EXPECT_EQ(Marks(ctrl->GetRuns()), Marks(before));
    EXPECT_EQ(OdWriteRtf(ctrl->GetRuns()), OdWriteRtf(before));
}

// Replace All of a text that does not occur changes nothing, with or without a selection; of one
// that does, it changes every occurrence and keeps each one's format.
TEST_F(RichEditorTest, ReplaceAll)
{
    const OdRtfRuns original = {{"one ", Format()}, {"two", Format(true)}, {" one two", Format()}};
    Load(original);
    Select(4, 7);
    Find(wxEVT_FIND_REPLACE_ALL, "three", "x");
    EXPECT_EQ(ctrl->GetValue(), "one two one two");
    EXPECT_EQ(Marks(ctrl->GetRuns()), Marks(original));
    EXPECT_FALSE(editor->HasChanges());

    Find(wxEVT_FIND_REPLACE_ALL, "two", "2");
    EXPECT_EQ(ctrl->GetValue(), "one 2 one 2");
    EXPECT_EQ(Marks(ctrl->GetRuns()), "----b------");
    // One step of the history.
    editor->Undo();
    EXPECT_EQ(ctrl->GetValue(), "one two one two");
    EXPECT_EQ(Marks(ctrl->GetRuns()), Marks(original));
}

// Find goes on from the selection and wraps to the start; Replace changes only a selected match.
TEST_F(RichEditorTest, FindAndReplaceFromTheSelection)
{
    Load({{"cat dog cat dog", Format()}});
    Select(0, 0);
    Find(wxEVT_FIND, "dog", "");
    long from = 0, to = 0;
    ctrl->GetSelection(&from, &to);
    EXPECT_EQ(from, 4);
    Find(wxEVT_FIND_NEXT, "dog", "");
    ctrl->GetSelection(&from, &to);
    EXPECT_EQ(from, 12);
    Find(wxEVT_FIND_NEXT, "dog", "");
    ctrl->GetSelection(&from, &to);
    EXPECT_EQ(from, 4) << "wraps to the start";

    Find(wxEVT_FIND_REPLACE, "dog", "fox");
    EXPECT_EQ(ctrl->GetValue(), "cat fox cat dog");
    ctrl->GetSelection(&from, &to);
    EXPECT_EQ(from, 12) << "the next match is selected";
    // A selection that is not the text searched for is left alone.
    Select(0, 3);
    Find(wxEVT_FIND_REPLACE, "dog", "fox");
    EXPECT_EQ(ctrl->GetValue(), "cat fox cat dog");
}

// Pasting formatted text (here copied from this editor, which offers GTK's formatted copy, and
// an HTML offer) inserts its characters only, in the format at the caret.
TEST_F(RichEditorTest, FormattedPasteInsertsPlainText)
{
    Load({{"RED", Format(true, kRed)}, {" plain ", Format()}, {"bold", Format(true)}});
    Select(0, 3);
    Key('c', wxMOD_CONTROL);
    ASSERT_TRUE(testutil::YieldUntil([] {
        wxClipboardLocker lock;
        return !!lock && wxTheClipboard->IsSupported(wxDF_UNICODETEXT);
    }));
    Select(8, 8);
    Key('v', wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetValue(), "RED plaiREDn bold");
    EXPECT_EQ(Marks(ctrl->GetRuns()), "BBB----------bbbb");

    {
        wxClipboardLocker lock;
        ASSERT_TRUE(!!lock);
        auto* both = new wxDataObjectComposite;
        both->Add(new wxHTMLDataObject("<b style=\"color:red\">Big</b>"), true);
        both->Add(new wxTextDataObject("Big"));
        wxTheClipboard->SetData(both);
    }
    Select(17, 17);
    Key('v', wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetValue(), "RED plaiREDn boldBig");
    EXPECT_EQ(Marks(ctrl->GetRuns()), "BBB----------bbbbbbb");
}

// Typed text takes the format of the character before it.
TEST_F(RichEditorTest, TypedTextTakesTheFormatBefore)
{
    Load({{"ab", Format(true)}, {"cd", Format()}});
    Select(2, 2);
    Type("xy");
    Select(6, 6);
    Type("z");
    EXPECT_EQ(ctrl->GetValue(), "abxycdz");
    EXPECT_EQ(Marks(ctrl->GetRuns()), "bbbb---");
}

// Undo and redo bring back text and formatting together.
TEST_F(RichEditorTest, UndoAndRedoRestoreFormatting)
{
    Load({{"word", Format()}});
    Select(0, 4);
    Key('b', wxMOD_CONTROL);
    Select(4, 4);
    Type("s");
    ASSERT_EQ(Marks(ctrl->GetRuns()), "bbbbb");
    Select(0, 2);
    ctrl->ApplyColour(*wxRED, false);
    ASSERT_EQ(Marks(ctrl->GetRuns()), "BBbbb");

    ctrl->SetFocus();
    Key('z', wxMOD_CONTROL);
    EXPECT_EQ(Marks(ctrl->GetRuns()), "bbbbb");
    Key('z', wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetValue(), "word");
    EXPECT_EQ(Marks(ctrl->GetRuns()), "bbbb");
    Key('z', wxMOD_CONTROL);
    EXPECT_EQ(Marks(ctrl->GetRuns()), "----");
    EXPECT_FALSE(ctrl->CanUndo());
    Key('y', wxMOD_CONTROL);
    EXPECT_EQ(Marks(ctrl->GetRuns()), "bbbb");
    Key('y', wxMOD_CONTROL);
    Key('y', wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetValue(), "words");
    EXPECT_EQ(Marks(ctrl->GetRuns()), "BBbbb");
    EXPECT_FALSE(ctrl->CanRedo());
}

// Tab with a selection of whole lines indents them, Shift+Tab takes it back; Tab alone writes a TAB.
TEST_F(RichEditorTest, TabIndentsBlocks)
{
    Load({{"one\ntwo\n", Format()}});
    Select(0, 8);
    Key(WXK_TAB);
    EXPECT_EQ(ctrl->GetValue(), "\tone\n\ttwo\n");
    Key(WXK_TAB, wxMOD_SHIFT);
    EXPECT_EQ(ctrl->GetValue(), "one\ntwo\n");
    Select(1, 1);
    Key(WXK_TAB);
    EXPECT_EQ(ctrl->GetValue(), "o\tne\ntwo\n");
}

// What is saved loads again with the same text, fonts, sizes, colours and effects.
TEST_F(RichEditorTest, SaveAndLoadKeepFormats)
{
    OdRtfFormat big = Format(true, kRed);
    big.face = "Serif";
    big.halfPoints = 40;
    big.underline = true;
    OdRtfFormat marked = Format();
    marked.italic = true;
    marked.back = OdRtfColour::Rgb(255, 255, 0);
    const OdRtfRuns runs = {{"Title", big}, {"\nbody ", Format()}, {wxString::FromUTF8("\xE6\x97\xA5\xE6\x9C\xAC"), marked}};
    Load(runs);
    const wxString copy = dir.File("copy.rtf");
    ASSERT_TRUE(editor->SaveTo(copy).Ok());
    OdRtfRuns again;
    ASSERT_TRUE(OdReadRtfFile(copy, again).Ok());
    ASSERT_EQ(again.size(), runs.size()) << testutil::ReadBytes(copy) << "\nloaded:\n"
                                         << OdWriteRtf(ctrl->GetRuns());
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(again[i].text, runs[i].text) << i;
        EXPECT_TRUE(again[i].format == runs[i].format) << i;
    }
}

// Find-in-files reads RTF notes without opening them: their non-empty lines.
TEST_F(RichEditorTest, FileQueriesReadTheText)
{
    const wxString path = dir.File("q.rtf");
    testutil::WriteBytes(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 first \\b line\\b0\\par\\par second\\par}");
    EXPECT_TRUE(editor->FileContains(path, "first line"));
    EXPECT_TRUE(editor->FileContains(path, "second"));
    EXPECT_FALSE(editor->FileContains(path, "Arial"));
    EXPECT_FALSE(editor->FileContains(path, "line\nsecond"));
    wxString line;
    ASSERT_TRUE(editor->GetFileLine(path, 1, line));
    EXPECT_EQ(line, "second");
    EXPECT_FALSE(editor->GetFileLine(path, 2, line));
    EXPECT_FALSE(editor->FileContains(dir.File("missing.rtf"), "x"));
    EXPECT_TRUE(editor->Accepts("/x/Note.RTF"));
    EXPECT_FALSE(editor->Accepts("/x/Note.txt"));
}

// The format buttons sit in a row of their own: none covers the text, its first line included.
TEST_F(RichEditorTest, FormatButtonsCoverNoText)
{
    Load({{L"First line of the note", Format()}, {L"\nsecond", Format(true)}});
    wxRect cell;
    ASSERT_TRUE(ctrl->GetView().CellAt(0, &cell));
    const wxPoint lineStart = ctrl->GetView().ToScreen(cell.GetTopLeft());
    const wxRect firstLine(lineStart.x, lineStart.y, ctrl->GetView().GetTextWindowSize().x, cell.GetHeight());
    const wxRect textArea = ctrl->GetScreenRect();
    for (OdPanelRich::ButtonId id : {OdPanelRich::IdBold, OdPanelRich::IdItalic, OdPanelRich::IdUnderline,
                                     OdPanelRich::IdTextColour, OdPanelRich::IdBackColour}) {
        wxBitmapButton* button = panel->GetButton(id);
        ASSERT_NE(button, nullptr);
        const wxRect rect = button->GetScreenRect();
        EXPECT_FALSE(rect.Intersects(firstLine)) << "button " << id << " over the first line";
        EXPECT_FALSE(rect.Intersects(textArea)) << "button " << id << " over the text control";
        EXPECT_GT(rect.GetWidth(), 0);
    }
}
