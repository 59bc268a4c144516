// The plain-text editor: link and line rules as tables, then the control on a real GTK text view under
// Xvfb, driven through real input where the behaviour depends on real events.
#include "FakeOpener.h"
#include "PagesTestUtil.h"
#include "TestHarness.h"

#include "base/OdMenus.h"
#include "pages/OdI_TextCtrl.h"
#include "settings/OdSettings.h"
#include "text/OdLineScan.h"
#include "editors/OdTextCtrl.h"
#include "text/OdTextLink.h"

#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

#include <chrono>
#include <map>
#include <tuple>

using namespace pagestest;

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

TEST(TextLinkRules, LinkAtTheClickedColumn)
{
    const std::map<wxString, bool> existing = {{"/data/notes", true}, {"/data/a.txt", true}};
    auto exists = [&](const wxString& p) { return existing.count(p) > 0; };
    struct Row {
        const char* text;
        long column;
        const char* link;
    };
    const Row rows[] = {
        {"see https://example.org/a?b=1 now", 10, "https://example.org/a?b=1"},
        {"see https://example.org/a?b=1 now", 4, "https://example.org/a?b=1"},     // on the scheme
        {"see https://example.org/a?b=1 now", 1, ""},                              // the word before
        {"see https://example.org/a?b=1 now", 3, ""},                              // white space
        {"x mailto:me@example.org", 5, "mailto:me@example.org"},
        {"x gopher://example.org", 5, ""},                                         // not a link scheme
        {"https://example.org/\xe6\x97\xa5\xe6\x9c\xac", 3, "https://example.org/"},  // stops where the parser does
        {"open /data/notes please", 8, "/data/notes"},
        {"/data/a.txt", 0, "/data/a.txt"},
        {"/data/missing", 2, ""},
        {"\\\\server\\share", 4, "\\\\server\\share"},                            // network: no existence check
        {"\\\\\xe3\x82\xb5\xe3\x83\xbc\\x", 5, ""},                              // network with non-ASCII
        {"\\\\", 1, ""},
        {"a", 0, ""},                                                               // one character
        {"", 0, ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OdLinkAt(U(row.text), row.column, "/data", exists), U(row.link)) << row.text << " @" << row.column;
}

// Japanese written right before, right after and inside links: only a click on the link opens it.
TEST(TextLinkRules, OnlyAClickInsideTheLinkOpensItNextToJapanese)
{
    const std::map<wxString, bool> existing = {{"/data/a.txt", true}, {U("/data/\xe6\x97\xa5\xe6\x9c\xac.txt"), true}};
    auto exists = [&](const wxString& p) { return existing.count(p) > 0; };
    struct Row {
        const char* text;
        long column;
        const char* link;
    };
    // 日本 = \xe6\x97\xa5\xe6\x9c\xac, each one column.
    const Row rows[] = {
        {"\xe6\x97\xa5\xe6\x9c\xachttps://x.org/a", 0, ""},                 // Japanese before
        {"\xe6\x97\xa5\xe6\x9c\xachttps://x.org/a", 1, ""},                 // the character just before
        {"\xe6\x97\xa5\xe6\x9c\xachttps://x.org/a", 2, "https://x.org/a"},  // the first of the address
        {"\xe6\x97\xa5\xe6\x9c\xachttps://x.org/a", 16, "https://x.org/a"}, // its last
        {"https://x.org/a\xe6\x97\xa5\xe6\x9c\xac", 14, "https://x.org/a"}, // Japanese after
        {"https://x.org/a\xe6\x97\xa5\xe6\x9c\xac", 15, ""},
        {"https://x.org/a\xe6\x97\xa5\xe6\x9c\xac", 16, ""},
        {"https://x.org/a\xe6\x97\xa5" "b", 14, "https://x.org/a"},            // Japanese inside
        {"https://x.org/a\xe6\x97\xa5" "b", 15, ""},
        {"https://x.org/a\xe6\x97\xa5" "b", 16, ""},
        {"\xe6\x97\xa5 https://x.org/a", 1, ""},                               // a space between
        {"\xe3\x80\x80https://x.org/a", 0, ""},                                // an ideographic space
        {"\xe3\x80\x80https://x.org/a", 1, "https://x.org/a"},
        {"\xe6\x97\xa5/data/a.txt", 0, ""},                                    // paths the same
        {"\xe6\x97\xa5/data/a.txt", 1, "/data/a.txt"},
        {"/data/\xe6\x97\xa5\xe6\x9c\xac.txt", 6, "/data/\xe6\x97\xa5\xe6\x9c\xac.txt"},   // on the Japanese of a path
        {"/data/\xe6\x97\xa5\xe6\x9c\xac.txt", 0, "/data/\xe6\x97\xa5\xe6\x9c\xac.txt"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OdLinkAt(U(row.text), row.column, "/data", exists), U(row.link)) << row.text << " @" << row.column;
}

// Every column of a link opens the same address, and no column beside it opens anything: percent
// escapes belong to the address, and a line that is exactly an existing path is that path.
TEST(TextLinkRules, ALinkIsTheSameWhereverTheClickLands)
{
    const std::map<wxString, bool> existing = {{"/tmp/open me/with space.txt", true},
                                               {U("/tmp/\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e" "dir/file.txt"), true},
                                               {"/data/my notes/a b.txt", true}, {"/data/a.txt", true}};
    auto exists = [&](const wxString& p) { return existing.count(p) > 0; };
    struct Row {
        const char* text;
        long start;
        long end;
        const char* link;
    };
    // 日本語 = \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e, each one column.
    const Row rows[] = {
        {"http://host/hello%20world.html", 0, 30, "http://host/hello%20world.html"},
        {"go https://host/p?a=1&b=%20x#frag now", 3, 33, "https://host/p?a=1&b=%20x#frag"},
        {"http://host/%E6%97%A5", 0, 21, "http://host/%E6%97%A5"},
        {"http://host/%e6%97%a5/x", 0, 23, "http://host/%e6%97%a5/x"},
        {"http://host/a%2", 0, 13, "http://host/a"},          // an escape cut short ends the address
        {"http://host/a%zz", 0, 13, "http://host/a"},
        {"http://host/100%", 0, 15, "http://host/100"},
        {"/tmp/open me/with space.txt", 0, 27, "/tmp/open me/with space.txt"},
        {"  /tmp/open me/with space.txt\t", 2, 29, "/tmp/open me/with space.txt"},
        {"/tmp/\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e" "dir/file.txt", 0, 20,
         "/tmp/\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e" "dir/file.txt"},
        {"see /tmp/\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e" "dir/file.txt ok", 4, 24,
         "/tmp/\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e" "dir/file.txt"},
        {"./my notes/a b.txt", 0, 18, "/data/my notes/a b.txt"},
        {"/tmp/open me/missing.txt", 0, 0, ""},                // not there: no part of it opens
        {"see /tmp/open me/with space.txt", 0, 0, ""},         // a path with spaces only as the whole line
    };
    for (const Row& row : rows) {
        const wxString text = U(row.text);
        for (long column = 0; column <= static_cast<long>(text.length()); ++column) {
            const bool inside = column >= row.start && column < row.end;
            EXPECT_EQ(OdLinkAt(text, column, "/data", exists), inside ? U(row.link) : wxString())
                << row.text << " @" << column;
        }
    }
}

TEST(TextLinkRules, RelativePathsStartAtTheNotesFolder)
{
    const std::map<wxString, bool> existing = {{"/notes/Projects/Ideas.txt", true}, {"/notes/Welcome.txt", true},
                                               {"/notes/Projects", true}};
    auto exists = [&](const wxString& p) { return existing.count(p) > 0; };
    struct Row {
        const char* text;
        const char* folder;
        const char* link;
    };
    const Row rows[] = {
        {"./Projects/Ideas.txt", "/notes", "/notes/Projects/Ideas.txt"},
        {"./Ideas.txt", "/notes/Projects", "/notes/Projects/Ideas.txt"},
        {"../Welcome.txt", "/notes/Projects", "/notes/Welcome.txt"},
        {"./Projects/../Welcome.txt", "/notes", "/notes/Welcome.txt"},
        {"./Projects/Ideas.txt", "/notes/Projects", ""},   // not there from this note's folder
        {"./Projects/Ideas.txt", "", ""},                   // a note without a folder
        {"Projects", "/notes", ""},                         // a plain word is no path
        {"Projects/Ideas.txt", "/notes", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OdLinkAt(row.text, 2, row.folder, exists), row.link) << row.text << " in " << row.folder;
    EXPECT_EQ(OdPathOfToken("/abs/x", "/notes"), "/abs/x");
    EXPECT_EQ(OdPathOfToken("word", "/notes"), "");
}

TEST(TextLinkRules, FindLinksGivesEveryLinkOfALine)
{
    auto exists = [](const wxString& p) { return p == "/notes/x.txt"; };
    const std::vector<OdLinkRange> links =
        OdFindLinks(U("see https://a.org/p and ./x.txt, ./x.txt \\\\srv\\s \xe6\x97\xa5http://b.org"), "/notes", exists);
    std::vector<std::tuple<long, long, wxString>> found;
    for (const OdLinkRange& link : links)
        found.emplace_back(link.start, link.end, link.target);
    const std::vector<std::tuple<long, long, wxString>> expected = {
        {4, 19, "https://a.org/p"}, {33, 40, "/notes/x.txt"}, {41, 48, "\\\\srv\\s"}, {50, 62, "http://b.org"}};
    EXPECT_EQ(found, expected);   // "./x.txt," with its comma names no file
}

TEST(TextLinkRules, PathLinesAndUrlPrefixes)
{
    EXPECT_TRUE(OdLooksLikePath("  C:\\nothing\\here.txt "));
    EXPECT_TRUE(OdLooksLikePath("\\\\srv"));
    EXPECT_TRUE(OdLooksLikePath("/no/such"));
    EXPECT_TRUE(OdLooksLikePath("./no/such"));
    EXPECT_TRUE(OdLooksLikePath("../x"));
    EXPECT_FALSE(OdLooksLikePath("C:"));
    EXPECT_FALSE(OdLooksLikePath("1:\\x"));
    EXPECT_FALSE(OdLooksLikePath("plain words"));
    EXPECT_FALSE(OdLooksLikePath(".hidden"));
    EXPECT_EQ(OdUrlPrefix("http://a.b/c)"), "http://a.b/c)");
    EXPECT_EQ(OdUrlPrefix("https://"), "https://");
    EXPECT_EQ(OdUrlPrefix("word"), "");
    // A character no text may hold ends the address instead of stopping the URI parser.
    EXPECT_EQ(OdUrlPrefix(wxString("http://a.b/c") + wxUniChar(0x123456) + "d"), "http://a.b/c");
    EXPECT_EQ(OdUrlPrefix(wxString("http://a.b/") + wxUniChar(0xD800)), "http://a.b/");
}

TEST(TextLineScan, WordStartsAndLeadingBlanks)
{
    const wxString line = U("ab cd\tef\xe3\x80\x80gh  ");
    struct Row {
        long column;
        long target;
    };
    for (const Row& row : {Row{0, 3}, Row{1, 3}, Row{2, 3}, Row{3, 6}, Row{6, 9}, Row{9, 13}, Row{13, 13}})
        EXPECT_EQ(OdNextWordStart(line, row.column), row.target) << row.column;
    EXPECT_EQ(OdNextWordStart(" x", 0), 1);
    EXPECT_EQ(OdNextWordStart("", 0), 0);
    EXPECT_EQ(OdLeadingBlanks(U(" \t\xe3\x80\x80x  y")), U(" \t\xe3\x80\x80"));
    EXPECT_EQ(OdLeadingBlanks("x"), "");
    EXPECT_EQ(OdLeadingBlanks("  "), "  ");
}

namespace {

// Replaces the desktop opener with a script that logs its arguments, with XDG folders that give
// GIO no handler, for the life of the object.
class FakeOpener {
public:
    FakeOpener()
    {
        wxMkdir(dir.File("bin"));
        for (const char* sub : {"data", "home", "config"})
            wxMkdir(dir.File(sub));
        const wxString script = dir.File("bin/xdg-open");
        testutil::WriteBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                         std::string(dir.File("log").utf8_str()) + "'; done\nexit 0\n");
        chmod(script.fn_str(), 0755);
        Set("PATH", dir.File("bin") + ":" + Old("PATH"));
        Set("XDG_DATA_DIRS", dir.File("data"));
        Set("XDG_DATA_HOME", dir.File("home"));
        Set("XDG_CONFIG_HOME", dir.File("config"));
    }
    ~FakeOpener()
    {
        for (const auto& [name, value] : saved) {
            if (value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    wxString Log() const
    {
        return wxFileExists(dir.File("log")) ? wxString::FromUTF8(testutil::ReadBytes(dir.File("log"))) : wxString();
    }

private:
    wxString Old(const char* name) const
    {
        const char* v = getenv(name);
        return v ? wxString::FromUTF8(v) : wxString();
    }
    void Set(const char* name, const wxString& value)
    {
        const char* v = getenv(name);
        saved[name] = {v != nullptr, v ? std::string(v) : std::string()};
        setenv(name, value.utf8_str(), 1);
    }
    testutil::TempDir dir;
    std::map<std::string, std::pair<bool, std::string>> saved;
};

class TextEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings->check_auto_indent = true;
        frame = new wxFrame(nullptr, wxID_ANY, "text", wxPoint(40, 40), wxSize(480, 360));
        editor = std::make_unique<OdI_TextCtrl>(frame, settings.get());
        ctrl = editor->GetControl();
        ctrl->SetSize(frame->GetClientSize());
        editor->Show();
        editor->SetEditable(true);
        ctrl->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) { keyUps.push_back(e.GetKeyCode()); e.Skip(); });
        ctrl->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) { ++doubleClicks; e.Skip(); });
        ctrl->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { motion = e.GetPosition(); e.Skip(); });
        frame->Show();
        frame->Raise();
        ctrl->SetFocus();
        ASSERT_TRUE(testutil::YieldUntil([&] { return ctrl->IsShownOnScreen() && ctrl->HasFocus(); }));
        const auto mapped = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        testutil::YieldUntil([&] { return std::chrono::steady_clock::now() >= mapped; });
    }
    void TearDown() override
    {
        editor.reset();
        frame->Destroy();
        wxYield();
    }
    void Settle() { ASSERT_TRUE(testutil::YieldUntil([&] { return !ctrl->HasIdleWorkPending(); })); }
    void Key(int key, int modifiers = wxMOD_NONE)
    {
        const size_t before = keyUps.size();
        sim.Char(key, modifiers);
        ASSERT_TRUE(testutil::YieldUntil([&] {
            return std::find(keyUps.begin() + before, keyUps.end(), key) != keyUps.end();
        })) << "key " << key;
        wxYield();
    }
    wxPoint CellMiddle(long pos)
    {
        wxRect cell;
        EXPECT_TRUE(ctrl->GetView().CellAt(pos, &cell));
        return wxPoint(cell.x + 1, cell.y + cell.height / 2);
    }
    void MoveTo(const wxPoint& textPoint)
    {
        if (ctrl->GetView().PointerPosition() == textPoint && motion == textPoint)
            return;
        sim.MouseMove(ctrl->GetView().ToScreen(textPoint));
        ASSERT_TRUE(testutil::YieldUntil([&] { return motion == textPoint; })) << "pointer to " << textPoint.y;
    }
    void DoubleClick(long pos)
    {
        MoveTo(CellMiddle(pos));
        const int before = doubleClicks;
        sim.MouseDblClick();
        ASSERT_TRUE(testutil::YieldUntil([&] { return doubleClicks > before; }));
        wxYield();
    }
    long LineOf(long pos)
    {
        long x = 0, y = 0;
        ctrl->PositionToXY(pos, &x, &y);
        return y;
    }
    std::pair<long, long> Selection() const
    {
        long f = 0, t = 0;
        ctrl->GetSelection(&f, &t);
        return {f, t};
    }

    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults();
    wxFrame* frame = nullptr;
    std::unique_ptr<OdI_TextCtrl> editor;
    OdTextCtrl* ctrl = nullptr;
    wxUIActionSimulator sim;
    std::vector<int> keyUps;
    int doubleClicks = 0;
    wxPoint motion = wxDefaultPosition;
};

}  // namespace

TEST_F(TextEditorTest, DoubleClickOpensLinksAndPathsOrSelectsTheWord)
{
    FakeOpener opener;
    const wxString folder = dir.Path();
    ctrl->ChangeValue(U("see https://example.org/page now\n") + folder + "\n/no/such/file.txt\n" +
                      "\\\\server\\share\nC:\\nothing\\here.txt\n" + U("\\\\\xe3\x82\xb5\\x"));
    Settle();
    const long line1 = ctrl->XYToPosition(0, 1), line2 = ctrl->XYToPosition(0, 2);
    const long line3 = ctrl->XYToPosition(0, 3), line4 = ctrl->XYToPosition(0, 4);
    const long line5 = ctrl->XYToPosition(0, 5);

    DoubleClick(12);   // inside the address
    ASSERT_TRUE(testutil::YieldUntil([&] { return opener.Log().Contains("https://example.org/page"); }))
        << opener.Log();
    DoubleClick(1);    // the word before it
    EXPECT_EQ(Selection(), std::make_pair(0L, 3L));
    EXPECT_EQ(opener.Log(), "https://example.org/page\n");

    DoubleClick(line1 + 3);   // an existing folder
    ASSERT_TRUE(testutil::YieldUntil([&] { return opener.Log().Contains(folder + "\n"); })) << opener.Log();
    DoubleClick(line3 + 4);   // a network path goes to the file browser, existing or not
    ASSERT_TRUE(testutil::YieldUntil([&] { return opener.Log().Contains("smb://server/share\n"); }))
        << opener.Log();

    // Missing paths, drive-less or with a drive, and a network path with non-ASCII characters.
    for (long pos : {line2 + 3, line4 + 5, line5 + 3})
        wxTEST_DIALOG(DoubleClick(pos), ExpectMessage(113));
    const wxString log = opener.Log();
    EXPECT_EQ(log.Freq('\n'), 3u) << log;
    EXPECT_EQ(ctrl->GetRecorder().GetHistory().GetCount(), 0u);   // opening a link changes no text
}

TEST_F(TextEditorTest, DoubleClickNextToJapaneseOpensOnlyWhatItIsOn)
{
    FakeOpener opener;
    // 日本 right before an address; the same characters right after another.
    ctrl->ChangeValue(U("\xe6\x97\xa5\xe6\x9c\xachttps://example.org/jp\nhttps://example.org/b\xe6\x97\xa5\xe6\x9c\xac"));
    Settle();
    const long line1 = ctrl->XYToPosition(0, 1);
    DoubleClick(1);   // 本, just before the address: the kanji 日本 are the word, the address is not
    EXPECT_EQ(Selection(), std::make_pair(0L, 2L));
    DoubleClick(line1 + 21);   // 日, just after the other address
    EXPECT_EQ(Selection(), std::make_pair(line1 + 21, line1 + 23));
    DoubleClick(2);   // the address's first character
    ASSERT_TRUE(testutil::YieldUntil([&] { return opener.Log().Contains("https://example.org/jp\n"); }))
        << opener.Log();
    DoubleClick(line1 + 20);   // the other address's last character
    ASSERT_TRUE(testutil::YieldUntil([&] { return opener.Log().Contains("https://example.org/b\n"); }))
        << opener.Log();
    EXPECT_EQ(opener.Log(), "https://example.org/jp\nhttps://example.org/b\n");
}

namespace {

// A message box with the given text: notes that it was shown and presses OK.
class ExpectShownMessage : public wxExpectModalBase<wxMessageDialog> {
public:
    ExpectShownMessage(const wxString& text, bool* shown) : text(text), shown(shown) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetMessage(), text);
        *shown = true;
        return wxID_OK;
    }

private:
    wxString text;
    bool* shown;
};

}  // namespace

// An address no browser takes is not dropped in silence: once the opener has failed, a message names
// the address.
TEST_F(TextEditorTest, DoubleClickedAddressWithoutABrowserSaysSo)
{
    testutil::FakeOpener opener(3);   // what xdg-open answers when nothing opens the address
    ctrl->ChangeValue(U("see https://example.org/page now\n"));
    Settle();
    bool shown = false;
    wxTEST_DIALOG(
        {
            DoubleClick(12);
            EXPECT_TRUE(testutil::YieldUntil([&] { return shown; }, 5000));
        },
        ExpectShownMessage(wxString::Format(OdMsg(352), "https://example.org/page"), &shown));
    EXPECT_EQ(opener.Log(), "https://example.org/page\n");
}

TEST_F(TextEditorTest, RelativePathsOpenFromTheNotesFolderAndLinksLookLikeLinks)
{
    FakeOpener opener;
    wxMkdir(dir.File("Projects"));
    testutil::WriteBytes(dir.File("Projects/Ideas.txt"), "ideas\r\n");
    testutil::WriteBytes(dir.File("Welcome.txt"), "see ./Projects/Ideas.txt and ./Projects/Gone.txt\r\n"
                                                  "web https://example.org/w word\r\n");
    ASSERT_TRUE(editor->Open(dir.File("Welcome.txt")).Ok());
    EXPECT_EQ(ctrl->GetNoteFolder(), dir.Path());
    Settle();

    // Addresses and existing paths carry the link colour, underlined; other text does not.
    const wxColour link = wxSystemSettings::GetColour(wxSYS_COLOUR_HOTLIGHT);
    auto isLink = [&](long pos) {
        wxTextAttr style;
        ctrl->GetStyle(pos, style);
        return style.GetTextColour() == link && style.HasFont() && style.GetFont().GetUnderlined();
    };
    const long web = ctrl->XYToPosition(4, 1);
    for (long pos : {4L, 23L, web, web + 20})
        EXPECT_TRUE(isLink(pos)) << pos;
    for (long pos : {1L, 25L, 30L, web - 2, web + 22})
        EXPECT_FALSE(isLink(pos)) << pos;

    DoubleClick(10);   // inside ./Projects/Ideas.txt
    ASSERT_TRUE(testutil::YieldUntil([&] { return opener.Log().Contains("Ideas.txt"); })) << opener.Log();
    EXPECT_EQ(opener.Log(), dir.File("Projects/Ideas.txt") + "\n");
    DoubleClick(35);   // the missing one only selects its word
    EXPECT_NE(Selection().first, Selection().second);
    EXPECT_EQ(opener.Log(), dir.File("Projects/Ideas.txt") + "\n");

    // A line holding only a relative path that does not exist says so.
    ctrl->ChangeValue("./Projects/Gone.txt");
    Settle();
    wxTEST_DIALOG(DoubleClick(5), ExpectMessage(113));
}

TEST_F(TextEditorTest, EnterCopiesTheIndentationAsItsOwnRecord)
{
    ctrl->ChangeValue(U(" \t\xe3\x80\x80item"));
    ctrl->SetInsertionPointEnd();
    Key(WXK_RETURN);
    const wxString indented = U(" \t\xe3\x80\x80item\n \t\xe3\x80\x80");
    ASSERT_TRUE(testutil::YieldUntil([&] { return ctrl->GetValue() == indented; })) << ctrl->GetValue();
    EXPECT_EQ(ctrl->GetInsertionPoint(), ctrl->GetLastPosition());
    EXPECT_EQ(ctrl->GetRecorder().GetHistory().GetCount(), 2u);
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), U(" \t\xe3\x80\x80item\n"));
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), U(" \t\xe3\x80\x80item"));

    // Without the setting, or on a line that has no indentation, Enter only breaks the line.
    ctrl->ChangeValue("plain");
    ctrl->SetInsertionPointEnd();
    Key(WXK_RETURN);
    ASSERT_TRUE(testutil::YieldUntil([&] { return ctrl->GetValue() == "plain\n"; }));
    EXPECT_EQ(ctrl->GetRecorder().GetHistory().GetCount(), 1u);
    settings->check_auto_indent = false;
    ctrl->ChangeValue("  off");
    ctrl->SetInsertionPointEnd();
    Key(WXK_RETURN);
    ASSERT_TRUE(testutil::YieldUntil([&] { return ctrl->GetValue() == "  off\n"; }));
    EXPECT_EQ(ctrl->GetRecorder().GetHistory().GetCount(), 1u);
}

TEST_F(TextEditorTest, ParagraphAndWordStartJumps)
{
    ctrl->ChangeValue(U("p1a\np1b\n\np2a\np2b\n\np3a\np3b"));
    Settle();
    auto line = [&] { return LineOf(ctrl->GetInsertionPoint()); };
    auto atLineStart = [&] { return ctrl->GetInsertionPoint() == ctrl->XYToPosition(0, line()); };
    ctrl->SetSelection(1, 2);   // a selection is collapsed first
    Key(WXK_DOWN, wxMOD_CONTROL);
    EXPECT_EQ(line(), 3);
    EXPECT_TRUE(atLineStart());
    EXPECT_EQ(Selection().first, Selection().second);
    Key(WXK_DOWN, wxMOD_CONTROL);
    EXPECT_EQ(line(), 6);
    Key(WXK_DOWN, wxMOD_CONTROL);   // the last paragraph: the last line
    EXPECT_EQ(line(), 7);
    EXPECT_TRUE(atLineStart());
    Key(WXK_DOWN, wxMOD_CONTROL);
    EXPECT_EQ(line(), 7);
    Key(WXK_UP, wxMOD_CONTROL);
    EXPECT_EQ(line(), 6);
    Key(WXK_UP, wxMOD_CONTROL);
    EXPECT_EQ(line(), 3);
    Key(WXK_UP, wxMOD_CONTROL);
    EXPECT_EQ(line(), 0);

    // Displayed lines: from the second row of a wrapped line the paragraph start is that line's
    // first row (by logical lines it would be the text's start).
    wxString longLine;
    for (int i = 0; i < 20; ++i)
        longLine += wxString::Format("word%d ", i);
    ctrl->ChangeValue("x\n\n" + longLine + "\n\nnext");
    Settle();
    const long second = ctrl->GetView().RowAt(3).next;
    ASSERT_GT(second, 3);
    ASSERT_LT(second, 3 + static_cast<long>(longLine.length()));   // it wraps
    ctrl->SetInsertionPoint(second + 1);
    Key(WXK_UP, wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetInsertionPoint(), 3);
    Key(WXK_DOWN, wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetInsertionPoint(), 3 + static_cast<long>(longLine.length()) + 2);

    // Ctrl+Right: the next word start in the line, else the line's end.
    ctrl->ChangeValue(U("ab cd\t\xe3\x80\x80" "ef\nnext line"));
    ctrl->SetInsertionPoint(1);
    Key(WXK_RIGHT, wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetInsertionPoint(), 3);
    Key(WXK_RIGHT, wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetInsertionPoint(), 7);
    Key(WXK_RIGHT, wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetInsertionPoint(), 9);   // the end of the line, not the next line
    Key(WXK_RIGHT, wxMOD_CONTROL);
    EXPECT_EQ(ctrl->GetInsertionPoint(), 9);
}

TEST_F(TextEditorTest, DroppedFilesInsertTheirPathsAtTheDropPoint)
{
    ctrl->ChangeValue("first\nsecond");
    Settle();
    MoveTo(CellMiddle(2));   // the pointer seen last is elsewhere
    ctrl->SetSelection(0, 3);
    const wxString a = dir.File("a b.txt"), b = dir.File("sub/c.txt");
    const wxArrayString dropped = pagestest::Strings({a, b});
    ctrl->DropFiles(dropped, CellMiddle(6));   // start of "second"
    EXPECT_EQ(ctrl->GetValue(), "first\n" + a + "\n" + b + "\nsecond");
    EXPECT_EQ(ctrl->GetInsertionPoint(), static_cast<long>(("first\n" + a + "\n" + b + "\n").length()));
    ctrl->Undo();   // one edit
    EXPECT_EQ(ctrl->GetValue(), "first\nsecond");

    editor->SetEditable(false);
    ctrl->DropFiles(dropped, CellMiddle(6));
    EXPECT_EQ(ctrl->GetValue(), "first\nsecond");
    EXPECT_EQ(ctrl->GetInsertionPoint(), 6);
}

TEST_F(TextEditorTest, SettingsReachTheControl)
{
    settings->font = wxFont(wxFontInfo(14).Family(wxFONTFAMILY_TELETYPE));
    settings->tab_width = 4;
    settings->edit_margin = 17;
    settings->line_space = "2";
    settings->hide_under = true;
    settings->set_back_color_chk = true;
    settings->back_color = wxColour(250, 240, 200);
    settings->AddColorStr("mark", wxColour(200, 0, 0), wxColour());
    ctrl->ChangeValue("a mark here");
    ctrl->WriteText("x");
    editor->ApplySettings(false);
    EXPECT_EQ(ctrl->GetMargin(), 17);
    EXPECT_EQ(ctrl->GetTabWidth(), 4.0);
    EXPECT_EQ(ctrl->GetLineSpacing(), "2");
    EXPECT_EQ(ctrl->GetFont().GetPointSize(), 14);
    EXPECT_FALSE(ctrl->GetShowUnderlines());
    EXPECT_EQ(ctrl->GetBackgroundColour(), wxColour(250, 240, 200));
    EXPECT_FALSE(ctrl->CanUndo());   // a new format empties the history
    Settle();
    wxTextAttr style;
    ctrl->GetStyle(3, style);
    EXPECT_EQ(style.GetTextColour(), wxColour(200, 0, 0));

    // Clearing the highlights drops the coloured strings until the settings are applied again.
    editor->ClearHighlights();
    Settle();
    ctrl->GetStyle(3, style);
    EXPECT_NE(style.GetTextColour(), wxColour(200, 0, 0));
    settings->check_edit_under_color = true;
    settings->under_color = wxColour(0, 128, 0);
    settings->hide_under = false;
    editor->ApplySettings(false);
    EXPECT_TRUE(ctrl->GetShowUnderlines());
    EXPECT_EQ(ctrl->GetCursorLineUnderline().GetColour(), wxColour(0, 128, 0));
    Settle();
    ctrl->GetStyle(3, style);
    EXPECT_EQ(style.GetTextColour(), wxColour(200, 0, 0));
}

TEST_F(TextEditorTest, ContextMenuHoldsTheEditingAndInsertCommands)
{
    wxMenu* menu = ctrl->GetContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, ctrl->GetContextMenu());   // built once
    std::vector<int> ids;
    for (wxMenuItem* item : menu->GetMenuItems())
        ids.push_back(item->IsSeparator() ? 0 : item->GetId());
    ASSERT_EQ(ids.size(), 10u);
    const std::vector<int> head = {CMD_UNDO, CMD_REDO, 0, CMD_CUT, CMD_COPY, CMD_PASTE, CMD_SELECT_ALL, 0,
                                   CMD_ADD_COLOR_STRING};
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 9), head);
    EXPECT_EQ(menu->FindItem(CMD_ADD_COLOR_STRING)->GetItemLabelText(), OdMsg(74));
    wxMenuItem* insert = menu->GetMenuItems()[9];
    ASSERT_TRUE(insert->IsSubMenu());
    EXPECT_EQ(insert->GetItemLabel(), OdMsg(26));
    EXPECT_NE(insert->GetSubMenu()->FindItem(CMD_INSERT_DATE), nullptr);
    EXPECT_NE(insert->GetSubMenu()->FindItem(CMD_INSERT_FILE), nullptr);

    // Undo and select all act on the control itself.
    ctrl->ChangeValue("abc");
    ctrl->SetInsertionPointEnd();
    ctrl->WriteText("d");
    wxCommandEvent undo(wxEVT_MENU, CMD_UNDO);
    ctrl->GetEventHandler()->ProcessEvent(undo);
    EXPECT_EQ(ctrl->GetValue(), "abc");
    wxCommandEvent all(wxEVT_MENU, CMD_SELECT_ALL);
    ctrl->GetEventHandler()->ProcessEvent(all);
    EXPECT_EQ(Selection(), std::make_pair(0L, 3L));
}

TEST_F(TextEditorTest, MovingThePointerOverTheEditorFocusesIt)
{
    auto* other = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(0, 300), wxSize(100, 30));
    ctrl->SetSize(wxSize(480, 280));
    ctrl->ChangeValue("some text\nmore text");
    Settle();
    other->SetFocus();
    ASSERT_TRUE(testutil::YieldUntil([&] { return other->HasFocus(); }));
    if (!frame->IsActive())
        GTEST_SKIP() << "the frame is not active on this display";
    MoveTo(wxPoint(20, 10));
    EXPECT_FALSE(ctrl->HasFocus());   // the first motion only remembers the point
    MoveTo(wxPoint(40, 10));          // moved in x only
    EXPECT_FALSE(ctrl->HasFocus());
    MoveTo(wxPoint(60, 30));
    EXPECT_TRUE(testutil::YieldUntil([&] { return ctrl->HasFocus(); }));
}
