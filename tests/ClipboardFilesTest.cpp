/*
 * Checks how file lists are written to and read from the clipboard, in two forms: a copy or cut
 * word followed by file URIs, and a plain URI list. The first tests call the formatting and
 * parsing functions on strings alone. The later ones go through the real clipboard, first within
 * this process and then with xclip as the other program, once as reader and once as owner. Those
 * share one system clipboard, so each puts its own content there before reading.
 */
#include "ClipboardTestUtil.h"
#include "TestHarness.h"
#include "platform/OdClipboardFiles.h"

#include <wx/clipbrd.h>

using cliptest::HaveXclip;
using cliptest::RunProgram;
using cliptest::XclipOffers;
using testutil::TempDir;

namespace {

wxArrayString Paths(std::initializer_list<const char*> list)
{
    wxArrayString paths;
    for (const char* path : list)
        paths.Add(wxString::FromUTF8(path));
    return paths;
}

}  // namespace

TEST(ClipboardFiles, FormatsOfTheFileManagers)
{
    // The literal is split after \x9C because a hex escape takes in every hex digit that follows,
    // and b and e are such digits.
    const wxArrayString paths = Paths({"/notes/a b.txt", "/notes/\xC3\x9C" "ber#1%.txt"});
    // Slashes stay, while the space, both bytes of the umlaut, # and % are escaped (%20, %C3%9C,
    // %23, %25). This form has no line end after the last URI; the URI list below ends each one
    // with CRLF.
    EXPECT_EQ(OdFormatCopiedFiles(paths, false),
              "copy\nfile:///notes/a%20b.txt\nfile:///notes/%C3%9Cber%231%25.txt");
    EXPECT_EQ(OdFormatCopiedFiles(Paths({"/x"}), true), "cut\nfile:///x");
    EXPECT_EQ(OdFormatUriList(paths), "file:///notes/a%20b.txt\r\nfile:///notes/%C3%9Cber%231%25.txt\r\n");
    EXPECT_EQ(OdFileUri("relative/path"), "");
}

TEST(ClipboardFiles, ParsingReadsWhatFileManagersWrite)
{
    // A web address or a file on another host is passed over without failing the list: of its
    // three entries the fifth case keeps only /e.txt. The parse fails when no local file is left,
    // or when the first line is neither copy nor cut.
    struct Case {
        std::string data;
        bool ok;
        bool move;
        std::vector<std::string> paths;
    } cases[] = {
        {"cut\nfile:///a%20b/c.txt\nfile:///d.txt", true, true, {"/a b/c.txt", "/d.txt"}},
        {"copy\nfile:///d.txt\n", true, false, {"/d.txt"}},
        {"copy\r\nfile:///d.txt\r\n", true, false, {"/d.txt"}},
        {"copy\nfile://localhost/d.txt", true, false, {"/d.txt"}},
        {"copy\nfile://elsewhere.example/d.txt\nhttp://x/y\nfile:///e.txt", true, false, {"/e.txt"}},
        {"copy\nhttp://x/y", false, false, {}},
        {"move\nfile:///d.txt", false, false, {}},
        {"cut", false, false, {}},
        {"", false, false, {}},
        {"file:///d.txt", false, false, {}},
    };
    for (const Case& c : cases) {
        wxArrayString paths;
        // Starts as the opposite of the expected value, so a parser that leaves it unset is
        // caught.
        bool move = !c.move;
        EXPECT_EQ(OdParseCopiedFiles(c.data, paths, move), c.ok) << c.data;
        if (!c.ok)
            continue;
        EXPECT_EQ(move, c.move) << c.data;
        ASSERT_EQ(paths.size(), c.paths.size()) << c.data;
        for (size_t i = 0; i < paths.size(); ++i)
            EXPECT_EQ(paths[i].utf8_string(), c.paths[i]) << c.data;
    }

    wxArrayString paths;
    EXPECT_TRUE(OdParseUriList("# comment\nfile:///a.txt\n\nfile:///%C3%9C.txt", paths));
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[1].utf8_string(), "/\xC3\x9C.txt");
    // 13 bytes of URI, CR, LF and the NUL make 16; without the length the string would stop before
    // the NUL.
    EXPECT_TRUE(OdParseUriList(std::string("file:///a.txt\r\n\0", 16), paths)) << "wx's trailing NUL";
    // One entry, not three, shows that the parser replaces the earlier list.
    EXPECT_EQ(paths.size(), 1u);
    EXPECT_FALSE(OdParseUriList("/a.txt\n", paths)) << "bare paths are no URIs";
    EXPECT_FALSE(OdParseUriList("", paths));
}

TEST(ClipboardFiles, RoundTripInThisProcess)
{
    TempDir dir;
    const wxArrayString paths = Paths({"/tmp/one.txt", "/tmp/s p a c e/\xC3\xA4.txt"});
    wxArrayString read;
    bool move = false;
    ASSERT_TRUE(PutFilesOnClipboard(paths, true).Ok());
    ASSERT_TRUE(GetFilesFromClipboard(read, move).Ok());
    EXPECT_TRUE(move);
    EXPECT_EQ(read, paths);

    ASSERT_TRUE(PutFilesOnClipboard(paths, false).Ok());
    ASSERT_TRUE(GetFilesFromClipboard(read, move).Ok());
    EXPECT_FALSE(move);
    EXPECT_EQ(read, paths);

    EXPECT_FALSE(PutFilesOnClipboard(Paths({"relative.txt"}), false).Ok());

    // Plain text is no file list.
    {
        // The inner block ends the lock, so the clipboard is closed again before the read below.
        wxClipboardLocker lock;
        ASSERT_FALSE(!lock);
        wxTheClipboard->SetData(new wxTextDataObject("/tmp/one.txt"));
    }
    EXPECT_FALSE(GetFilesFromClipboard(read, move).Ok());
}

TEST(ClipboardFiles, AnotherProgramReadsOurList)
{
    ASSERT_TRUE(HaveXclip()) << "xclip is needed to talk to the clipboard as another program does";
    const wxArrayString paths = Paths({"/notes/a b.txt", "/notes/\xC3\x9C.txt"});
    ASSERT_TRUE(PutFilesOnClipboard(paths, false).Ok());

    std::string copied, uris, text, targets;
    ASSERT_EQ(RunProgram("xclip -selection clipboard -t TARGETS -o", targets), 0);
    EXPECT_NE(targets.find("x-special/gnome-copied-files"), std::string::npos) << targets;
    EXPECT_NE(targets.find("text/uri-list"), std::string::npos) << targets;
    ASSERT_EQ(RunProgram("xclip -selection clipboard -t x-special/gnome-copied-files -o", copied), 0);
    EXPECT_EQ(copied.substr(0, 5), "copy\n") << copied;
    wxArrayString read;
    bool move = true;
    ASSERT_TRUE(OdParseCopiedFiles(copied, read, move)) << copied;
    EXPECT_FALSE(move);
    EXPECT_EQ(read, paths);
    ASSERT_EQ(RunProgram("xclip -selection clipboard -t text/uri-list -o", uris), 0);
    ASSERT_TRUE(OdParseUriList(uris, read)) << uris;
    EXPECT_EQ(read, paths);
    ASSERT_EQ(RunProgram("xclip -selection clipboard -t UTF8_STRING -o", text), 0);
    EXPECT_EQ(text, "/notes/a b.txt\n/notes/\xC3\x9C.txt");

    ASSERT_TRUE(PutFilesOnClipboard(paths, true).Ok());
    // RunProgram appends to its output, so without this the earlier copy text would still stand at
    // the front.
    copied.clear();
    ASSERT_EQ(RunProgram("xclip -selection clipboard -t x-special/gnome-copied-files -o", copied), 0);
    EXPECT_EQ(copied.substr(0, 4), "cut\n") << copied;
}

TEST(ClipboardFiles, WeReadAnotherProgramsList)
{
    ASSERT_TRUE(HaveXclip()) << "xclip is needed to talk to the clipboard as another program does";
    wxArrayString read;
    bool move = false;

    XclipOffers("x-special/gnome-copied-files", "cut\nfile:///desk/a%20b.txt\nfile:///desk/%C3%9C.txt");
    ASSERT_TRUE(GetFilesFromClipboard(read, move).Ok());
    EXPECT_TRUE(move);
    EXPECT_EQ(read, Paths({"/desk/a b.txt", "/desk/\xC3\x9C.txt"}));

    // Only a uri-list, LF-separated as many programs write it: a copy.
    XclipOffers("text/uri-list", "file:///notes/x.txt\nfile:///notes/y.txt\n");
    // Set to true because a URI list says nothing of moving: the call itself must reset it.
    move = true;
    ASSERT_TRUE(GetFilesFromClipboard(read, move).Ok());
    EXPECT_FALSE(move);
    EXPECT_EQ(read, Paths({"/notes/x.txt", "/notes/y.txt"}));

    // Take the clipboard back so that xclip ends.
    ASSERT_TRUE(PutFilesOnClipboard(Paths({"/x"}), false).Ok());
}
