#include "FileAccessTestUtil.h"
#include "TestHarness.h"
#include "text/OdTextFile.h"
#include "text/OdTextFileToStr.h"
#include "util/OdLimits.h"

#include <wx/dir.h>

#include <csignal>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

wxString W(const wchar_t* s) { return wxString(s); }

wxString Fixture(const char* name) { return wxString(ONDREL_TEST_DATA) + "/text/" + name; }

size_t FileCount(const wxString& dir)
{
    wxArrayString files;
    wxDir::GetAllFiles(dir, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    return files.size();
}

// Paths that exist but cannot be read as files; which ones apply depends on who runs the tests.
struct UnreadablePath {
    const char* what;
    wxString path;
};

std::vector<UnreadablePath> UnreadablePaths(const TempDir& dir)
{
    std::vector<UnreadablePath> paths;
    paths.push_back({"missing file", dir.File("missing.txt")});
    paths.push_back({"folder", dir.Path()});
    // A FIFO without a writer would block a plain open for reading.
    wxString fifo = dir.File("fifo");
    if (mkfifo(fifo.fn_str(), 0644) == 0)
        paths.push_back({"fifo", fifo});
    // Opening a socket fails even for root.
    wxString sock = dir.File("sock");
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string native(sock.fn_str());
    if (fd >= 0 && native.size() < sizeof addr.sun_path) {
        native.copy(addr.sun_path, native.size());
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
            paths.push_back({"socket", sock});
    }
    if (fd >= 0)
        close(fd);
    // A regular file whose read fails after the open succeeded.
    paths.push_back({"read error (/proc/self/mem)", "/proc/self/mem"});
    // Root reads files without permissions, so this one only counts for other users.
    if (geteuid() != 0) {
        wxString locked = dir.File("locked.txt");
        WriteBytes(locked, "secret");
        chmod(locked.fn_str(), 0);
        paths.push_back({"file without read permission", locked});
    }
    return paths;
}

}  // namespace

// ---- OdTextFileToStr ----

TEST(TextFileToStr, LoadsUtf8AsJoinedLines)
{
    TempDir dir;
    wxString f = dir.File("u.txt");
    WriteBytes(f, "\xEF\xBB\xBF" "first\r\n\r\n\xE3\x81\x82 third\rfourth\n");
    OdTextFileToStr file(f);
    EXPECT_EQ(file.GetCharCode(), CharCode::Undetermined);
    OdUndefinedBytes offsets{42};
    ASSERT_TRUE(file.Load(CharCode::ShiftJis, offsets).Ok());
    EXPECT_TRUE(offsets.empty());
    EXPECT_EQ(file.GetCharCode(), CharCode::Utf8);
    EXPECT_EQ(file.FileText(), W(L"first\n\n\u3042 third\nfourth"));
    EXPECT_EQ(file.FilePath(), f);

    EXPECT_TRUE(file.Contains(W(L"\u3042 th")));
    EXPECT_FALSE(file.Contains("First"));
    EXPECT_FALSE(file.Contains("fourth\n"));
    wxString line;
    ASSERT_TRUE(file.GetLine(0, line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(file.GetLine(1, line)) << "empty lines are not counted";
    EXPECT_EQ(line, W(L"\u3042 third"));
    ASSERT_TRUE(file.GetLine(2, line));
    EXPECT_EQ(line, "fourth");
    EXPECT_FALSE(file.GetLine(3, line));
    EXPECT_FALSE(file.GetLine(-1, line));
}

TEST(TextFileToStr, LoadsShiftJisWithLfLinesAndStandIns)
{
    TempDir dir;
    wxString f = dir.File("s.txt");
    // An empty first line, あ CR LF, い CR, 0x80 and 0xFF, then a 0 byte and う after it.
    WriteBytes(f, std::string("\r\n\x82\xA0\r\n\x82\xA2\r" "a\x80" "b\xFF\n\x00\x82\xA4", 17));
    OdTextFileToStr file(f);
    OdUndefinedBytes offsets;
    ASSERT_TRUE(file.Load(CharCode::Utf8, offsets).Ok());
    EXPECT_EQ(file.GetCharCode(), CharCode::ShiftJis);
    EXPECT_EQ(offsets, (OdUndefinedBytes{10, 12}));
    EXPECT_EQ(file.FileText(), W(L"\n\u3042\n\u3044\na\\b.\n\u2400\u3046")) << "the text after a 0 byte is kept";
    wxString line;
    ASSERT_TRUE(file.GetLine(0, line)) << "the first non-empty line";
    EXPECT_EQ(line, W(L"\u3042"));
    ASSERT_TRUE(file.GetLine(1, line));
    EXPECT_EQ(line, W(L"\u3044")) << "no CR is left at the end of a line";
    EXPECT_FALSE(file.Contains(W(L"\u3042\u3042")));
}

TEST(TextFileToStr, AmbiguousFileFollowsTheDefaultAndUndecidableStaysEmpty)
{
    TempDir dir;
    wxString f = dir.File("a.txt");
    WriteBytes(f, "\xE6\x97\xA5\xE6\x9C\xAC");   // 日本 in UTF-8, also valid Shift-JIS by the scans
    OdUndefinedBytes offsets;
    OdTextFileToStr asUtf8(f);
    ASSERT_TRUE(asUtf8.Load(CharCode::Utf8, offsets).Ok());
    EXPECT_TRUE(asUtf8.Contains(W(L"\u65E5\u672C")));
    OdTextFileToStr asSjis(f);
    ASSERT_TRUE(asSjis.Load(CharCode::ShiftJis, offsets).Ok());
    EXPECT_EQ(asSjis.GetCharCode(), CharCode::ShiftJis);
    EXPECT_FALSE(asSjis.Contains(W(L"\u65E5")));

    WriteBytes(f, "text with a \x01 control byte");
    OdTextFileToStr undecided(f);
    ASSERT_TRUE(undecided.Load(CharCode::Utf8, offsets).Ok());
    EXPECT_EQ(undecided.GetCharCode(), CharCode::Undetermined);
    EXPECT_TRUE(undecided.FileText().empty());
    EXPECT_FALSE(undecided.Contains("text"));
    wxString line = "unchanged";
    EXPECT_FALSE(undecided.GetLine(0, line));
    EXPECT_EQ(line, "unchanged");

    WriteBytes(f, "");
    OdTextFileToStr empty(f);
    ASSERT_TRUE(empty.Load(CharCode::ShiftJis, offsets).Ok());
    EXPECT_EQ(empty.GetCharCode(), CharCode::ShiftJis);
    EXPECT_TRUE(empty.FileText().empty());
}

TEST(TextFileToStr, UnreadablePathsFailWithoutBlocking)
{
    TempDir dir;
    const std::vector<UnreadablePath> paths = UnreadablePaths(dir);
    ASSERT_GE(paths.size(), 5u) << "the FIFO and the socket could not be made";
    for (const UnreadablePath& p : paths) {
        OdTextFileToStr file(p.path);
        OdUndefinedBytes offsets;
        EXPECT_EQ(file.Load(CharCode::Utf8, offsets).error, 1) << p.what;
        EXPECT_EQ(file.GetCharCode(), CharCode::Undetermined) << p.what;
        EXPECT_TRUE(file.FileText().empty()) << p.what;
    }
}

// Files that report no size (as under /proc) are read to their end all the same.
TEST(TextFileToStr, FileReportingNoSizeIsReadWhole)
{
    OdTextFileToStr file("/proc/self/status");
    OdUndefinedBytes offsets;
    ASSERT_TRUE(file.Load(CharCode::Utf8, offsets).Ok());
    EXPECT_EQ(file.GetCharCode(), CharCode::Utf8);
    EXPECT_TRUE(file.Contains("Name:"));
    EXPECT_TRUE(file.Contains("VmPeak") || file.Contains("Threads:")) << "more than the first piece was read";
}

// ---- the editor's open ----

TEST(TextFileLoad, DecisionsAndTextsForTheEditor)
{
    using L = OdLoadLoss;
    struct Row {
        const char* name;
        std::string bytes;
        CharCode def;
        CharCode code;
        const wchar_t* text;
        L loss = L::None;
        size_t lostBytes = 0;
    };
    const Row rows[] = {
        {"empty takes the setting", "", CharCode::ShiftJis, CharCode::ShiftJis, L""},
        {"empty takes the setting (UTF-8)", "", CharCode::Utf8, CharCode::Utf8, L""},
        {"ASCII takes the setting", "a\r\nb", CharCode::ShiftJis, CharCode::ShiftJis, L"a\nb"},
        {"byte-order mark only", "\xEF\xBB\xBF", CharCode::Utf8, CharCode::Utf8, L""},
        {"byte-order mark only decides UTF-8", "\xEF\xBB\xBF", CharCode::ShiftJis, CharCode::Utf8, L""},
        {"UTF-8 hiragana", "\xE3\x81\x82", CharCode::ShiftJis, CharCode::Utf8, L"\u3042"},
        {"Shift-JIS hiragana", "\x82\xA0", CharCode::Utf8, CharCode::ShiftJis, L"\u3042"},
        {"emoji", "\xF0\x9F\x98\x80", CharCode::ShiftJis, CharCode::Utf8, L"\U0001F600"},
        {"0x80 shown as backslash", "A\x80" "B\x82\xA0", CharCode::Utf8, CharCode::ShiftJis, L"A\\B\u3042",
         L::Undecodable, 1},
        {"lead byte at end: the setting", "A\x82", CharCode::ShiftJis, CharCode::ShiftJis, L"A\uFFFD", L::Undecodable, 1},
        {"first byte 0, setting Shift-JIS", std::string("\0AB", 3), CharCode::ShiftJis, CharCode::ShiftJis,
         L"\u2400AB", L::ZeroBytes},
        {"bytes after a 0 kept", std::string("\x82\xA0\0\x82\xA2", 5), CharCode::Utf8, CharCode::ShiftJis,
         L"\u3042\u2400\u3044", L::ZeroBytes},
        {"LF-only lines", "a\nb\n", CharCode::Utf8, CharCode::Utf8, L"a\nb\n"},
        {"CR-only lines", "a\rb\r", CharCode::Utf8, CharCode::Utf8, L"a\nb\n"},
        {"byte-order mark skipped", "\xEF\xBB\xBF\xE3\x81\x82\r\n", CharCode::ShiftJis, CharCode::Utf8, L"\u3042\n"},
        // The mark and ASCII pass both scans; the mark decides.
        {"byte-order mark and ASCII", "\xEF\xBB\xBF" "x", CharCode::ShiftJis, CharCode::Utf8, L"x"},
        // Japanese that both scans accept: the mark decides against the Shift-JIS setting.
        {"byte-order mark and ambiguous kanji", "\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC", CharCode::ShiftJis,
         CharCode::Utf8, L"\u65E5\u672C"},
        {"byte-order mark before bytes UTF-8 cannot read", "\xEF\xBB\xBF\x82\xA0", CharCode::ShiftJis, CharCode::Utf8,
         L"\uFFFD\uFFFD", L::Undecodable, 2},
        {"IBM extension decides Shift-JIS", "\xFB\xFC\x96\xD8", CharCode::Utf8, CharCode::ShiftJis, L"\u9AD9\u6728"},
        {"UTF-8 with a control byte: the setting", "\x01\xE3\x81\x82", CharCode::Utf8, CharCode::Utf8, L"\x01\u3042"},
        // The scan takes overlong forms; they show as U+FFFD instead of emptying the document.
        {"overlong form kept visible", "a\xC0\xAF" "b\n", CharCode::Utf8, CharCode::Utf8, L"a\uFFFDb\n",
         L::Undecodable, 2},
        {"invalid in both codes, setting UTF-8", "x\x81\x20\xC3", CharCode::Utf8, CharCode::Utf8, L"x\uFFFD \uFFFD",
         L::Undecodable, 2},
        {"invalid in both codes, setting Shift-JIS", "x\x81\x20\xC3", CharCode::ShiftJis, CharCode::ShiftJis,
         L"x\uFFFD \uFF83", L::Undecodable, 1},
        {"UTF-16 LE decoded", std::string("\xFF\xFE" "a\0\x42\x30", 6), CharCode::ShiftJis, CharCode::Undetermined,
         L"a\u3042", L::WideText},
        {"UTF-16 BE decoded", std::string("\xFE\xFF\0a\0\n\0b", 8), CharCode::Utf8, CharCode::Undetermined, L"a\nb",
         L::WideText},
    };
    TempDir dir;
    wxString f = dir.File("n.txt");
    for (const Row& r : rows) {
        WriteBytes(f, r.bytes);
        OdLoadedText loaded;
        ASSERT_TRUE(OdLoadTextFile(f, r.def, loaded).Ok()) << r.name;
        EXPECT_EQ(loaded.facts.format.code, r.code) << r.name;
        EXPECT_EQ(loaded.text, W(r.text)) << r.name;
        EXPECT_EQ(loaded.text.Find('\r'), wxNOT_FOUND) << r.name;
        EXPECT_EQ(loaded.facts.loss, r.loss) << r.name;
        EXPECT_EQ(loaded.facts.lostBytes, r.lostBytes) << r.name;
        EXPECT_EQ(loaded.facts.IsAcceptableLoss(), r.loss == L::Undecodable) << r.name;
        EXPECT_TRUE(loaded.utf8.empty()) << r.name;
        // The editor's form: the same text in UTF-8 and the same facts, no wide text.
        OdLoadedText asUtf8;
        ASSERT_TRUE(OdLoadTextFile(f, r.def, asUtf8, OdTextForm::Utf8).Ok()) << r.name;
        const wxString text = W(r.text);
        const wxScopedCharBuffer expected = text.utf8_str();
        EXPECT_EQ(asUtf8.utf8, std::string(expected.data(), expected.length())) << r.name;
        EXPECT_TRUE(asUtf8.text.empty()) << r.name;
        EXPECT_EQ(asUtf8.facts.format.code, r.code) << r.name;
        EXPECT_EQ(asUtf8.facts.loss, r.loss) << r.name;
        EXPECT_EQ(asUtf8.facts.lostBytes, r.lostBytes) << r.name;
        EXPECT_EQ(asUtf8.detected, loaded.detected) << r.name;
    }
}

// How a note was written is read with it, to be written the same way.
TEST(TextFileLoad, LineEndsAndByteOrderMarkAreRead)
{
    struct Row {
        const char* name;
        std::string bytes;
        OdLineEnd lineEnd;
        bool mark;
    };
    const Row rows[] = {
        {"CR LF", "a\r\nb\r\n", OdLineEnd::CrLf, false},
        {"LF", "a\nb\n", OdLineEnd::Lf, false},
        {"lone CR", "a\rb", OdLineEnd::Cr, false},
        {"CR at the very end", "a\r", OdLineEnd::Cr, false},
        {"no line end: CR LF", "one line", OdLineEnd::CrLf, false},
        {"empty: CR LF", "", OdLineEnd::CrLf, false},
        {"mixed: the first one", "a\nb\r\nc\r\n", OdLineEnd::Lf, false},
        {"mixed, CR LF first", "a\r\nb\nc\n", OdLineEnd::CrLf, false},
        {"UTF-8 with mark, LF", "\xEF\xBB\xBF\xE3\x81\x82\n", OdLineEnd::Lf, true},
        {"Shift-JIS, LF", "\x82\xA0\n\x82\xA2\n", OdLineEnd::Lf, false},
    };
    TempDir dir;
    wxString f = dir.File("e.txt");
    for (const Row& r : rows) {
        WriteBytes(f, r.bytes);
        OdLoadedText loaded;
        ASSERT_TRUE(OdLoadTextFile(f, CharCode::ShiftJis, loaded).Ok()) << r.name;
        EXPECT_EQ(loaded.facts.format.lineEnd, r.lineEnd) << r.name;
        EXPECT_EQ(loaded.facts.format.byteOrderMark, r.mark) << r.name;
        EXPECT_EQ(OdFirstLineEnd(r.bytes.data(), r.bytes.size()), r.lineEnd) << r.name;
    }
}

TEST(TextFileLoad, ReplacedBytesAreCounted)
{
    TempDir dir;
    wxString f = dir.File("r.txt");
    WriteBytes(f, "\xE3\x81\x82\xED\xA0\x80" "ok");
    OdLoadedText loaded;
    ASSERT_TRUE(OdLoadTextFile(f, CharCode::Utf8, loaded).Ok());
    EXPECT_EQ(loaded.facts.format.code, CharCode::Utf8);
    EXPECT_EQ(loaded.text, W(L"\u3042\uFFFDok"));
    EXPECT_EQ(loaded.facts.loss, OdLoadLoss::Undecodable);
    EXPECT_EQ(loaded.facts.lostBytes, 3u);
    WriteBytes(f, "\xE3\x81\x82");
    ASSERT_TRUE(OdLoadTextFile(f, CharCode::Utf8, loaded).Ok());
    EXPECT_EQ(loaded.facts.loss, OdLoadLoss::None);
    EXPECT_EQ(loaded.facts.lostBytes, 0u);
}

TEST(TextFileLoad, UnreadableFileGivesEmptyTextInTheSetting)
{
    TempDir dir;
    for (const UnreadablePath& p : UnreadablePaths(dir)) {
        OdLoadedText loaded;
        loaded.text = "previous";
        EXPECT_EQ(OdLoadTextFile(p.path, CharCode::ShiftJis, loaded).error, 1) << p.what;
        EXPECT_EQ(loaded.facts.format.code, CharCode::ShiftJis) << p.what;
        EXPECT_TRUE(loaded.text.empty()) << p.what;
        // Only a missing file may become a new note; anything else there is held.
        const bool missing = p.path == dir.File("missing.txt");
        EXPECT_EQ(loaded.facts.loss, missing ? OdLoadLoss::None : OdLoadLoss::Unreadable) << p.what;
        EXPECT_EQ(loaded.facts.readError != 0, !missing) << p.what;
    }
}

// Root reads any file: the test takes that right away from its own thread for a while, so that a
// file without read permission cannot be read here either.
TEST(TextFileLoad, FileWithoutReadPermissionIsUnreadable)
{
    TempDir dir;
    wxString f = dir.File("locked.txt");
    WriteBytes(f, "secret\r\n");
    chmod(f.fn_str(), 0200);
    testutil::NoFileAccessOverride noOverride;
    ASSERT_TRUE(noOverride.Holds()) << "the test cannot give up the right to read any file";
    OdLoadedText loaded;
    EXPECT_EQ(OdLoadTextFile(f, CharCode::Utf8, loaded).error, 1);
    EXPECT_EQ(loaded.facts.loss, OdLoadLoss::Unreadable);
    EXPECT_EQ(loaded.facts.readError, EACCES);
    EXPECT_TRUE(loaded.text.empty());
}

// A setting that names neither code: nothing is decoded and the editor keeps what it shows.
TEST(TextFileLoad, SettingOutsideBothCodes)
{
    TempDir dir;
    wxString f = dir.File("x.txt");
    WriteBytes(f, "plain");
    OdLoadedText loaded;
    ASSERT_TRUE(OdLoadTextFile(f, static_cast<CharCode>(2), loaded).Ok());
    EXPECT_EQ(loaded.facts.format.code, CharCode::Undetermined);
    EXPECT_TRUE(loaded.text.empty());
    WriteBytes(f, "\xE3\x81\x82");
    ASSERT_TRUE(OdLoadTextFile(f, static_cast<CharCode>(2), loaded).Ok());
    EXPECT_EQ(loaded.facts.format.code, CharCode::Utf8) << "a decided file does not need the setting";
    EXPECT_EQ(OdLoadTextFile(dir.File("none"), static_cast<CharCode>(2), loaded).error, 1);
    EXPECT_EQ(loaded.facts.format.code, CharCode::Undetermined);
}

// ---- round trips ----

// A note read losslessly and saved in the format it was read with comes back byte for byte: its code,
// its line ends and its UTF-8 byte-order mark are kept.
TEST(TextFileRoundTrip, FilesComeBackByteIdentical)
{
    struct Row { const char* name; std::string bytes; };
    const Row rows[] = {
        {"Shift-JIS note", ReadBytes(Fixture("note-sjis.txt"))},
        {"UTF-8 note", ReadBytes(Fixture("note-utf8.txt"))},
        {"Shift-JIS LF only", "\x82\xA0\n\x87\x40\x87\x8A\xFB\xFC\n"},
        {"UTF-8 LF only", "\xE3\x81\x82\nb\n"},
        {"UTF-8 CR only", "\xE3\x81\x82\r\xE2\x91\xA0\r\r"},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF\xE3\x81\x82\r\nx"},
        {"UTF-8 with byte-order mark, LF", "\xEF\xBB\xBF" "ascii\nonly\n"},
        {"empty", ""},
        {"ASCII", "plain text\twith tab\r\n"},
        {"no line end", "one line"},
    };
    ASSERT_GT(rows[0].bytes.size(), 50u) << "fixture missing";
    TempDir dir;
    for (const Row& r : rows) {
        for (CharCode def : {CharCode::Utf8, CharCode::ShiftJis}) {
            wxString f = dir.File("rt.txt");
            WriteBytes(f, r.bytes);
            OdLoadedText loaded;
            ASSERT_TRUE(OdLoadTextFile(f, def, loaded).Ok()) << r.name;
            ASSERT_EQ(loaded.facts.loss, OdLoadLoss::None) << r.name;
            ASSERT_TRUE(OdSaveTextFile(f, loaded.text, loaded.facts.format).Ok()) << r.name;
            EXPECT_EQ(ReadBytes(f), r.bytes) << r.name << " default " << static_cast<int>(def);
        }
    }
    // The fixtures are detected whatever the setting.
    OdLoadedText loaded;
    ASSERT_TRUE(OdLoadTextFile(Fixture("note-sjis.txt"), CharCode::Utf8, loaded).Ok());
    EXPECT_EQ(loaded.facts.format.code, CharCode::ShiftJis);
    EXPECT_NE(loaded.text.Find(W(L"\u2460\uFF5E\u2462 \u3231\u9AD9")), wxNOT_FOUND);
    OdLoadedText utf8;
    ASSERT_TRUE(OdLoadTextFile(Fixture("note-utf8.txt"), CharCode::ShiftJis, utf8).Ok());
    EXPECT_EQ(utf8.facts.format.code, CharCode::Utf8);
    EXPECT_EQ(utf8.text, loaded.text);
}

// What a lossless load may still change on a save: the line ends of a note that mixes them take the
// first one; several codes of code page 932 name one character, which is written in one form.
TEST(TextFileRoundTrip, KnownOneWayChanges)
{
    TempDir dir;
    wxString f = dir.File("ow.txt");
    struct Row { const char* name; std::string bytes; std::string saved; };
    const Row rows[] = {
        {"mixed line ends take the first", "a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd"},
        {"mixed line ends, LF first", "a\nb\r\nc", "a\nb\nc"},
        {"NEC-selected IBM code written in IBM form", "\xEE\xE0\x82\xA0", "\xFB\xFC\x82\xA0"},
    };
    for (const Row& r : rows) {
        WriteBytes(f, r.bytes);
        OdLoadedText loaded;
        ASSERT_TRUE(OdLoadTextFile(f, CharCode::Utf8, loaded).Ok()) << r.name;
        ASSERT_EQ(loaded.facts.loss, OdLoadLoss::None) << r.name;
        ASSERT_TRUE(OdSaveTextFile(f, loaded.text, loaded.facts.format).Ok()) << r.name;
        EXPECT_EQ(ReadBytes(f), r.saved) << r.name;
    }
}

// ---- the editor's save and its failures ----

TEST(TextFileSave, WritesCrLfWithoutByteOrderMarkThroughLinks)
{
    TempDir dir;
    wxString real = dir.File("real.txt"), link = dir.File("link.txt");
    WriteBytes(real, "old");
    ASSERT_EQ(symlink("real.txt", link.fn_str()), 0);
    ASSERT_TRUE(OdSaveTextFile(link, W(L"\u3042\nb"), {CharCode::Utf8}).Ok());
    EXPECT_EQ(ReadBytes(real), "\xE3\x81\x82\r\nb");
    ASSERT_TRUE(OdSaveTextFile(link, W(L"\u3042\nb\n"), {CharCode::ShiftJis}).Ok());
    EXPECT_EQ(ReadBytes(real), "\x82\xA0\r\nb\r\n");
    struct stat st;
    ASSERT_EQ(lstat(link.fn_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    wxString fresh = dir.File("new.txt");
    ASSERT_TRUE(OdSaveTextFile(fresh, "", {CharCode::ShiftJis}).Ok());
    EXPECT_TRUE(wxFileExists(fresh));
    EXPECT_EQ(ReadBytes(fresh), "");
}

TEST(TextFileSave, WritesTheLineEndsAndMarkOfTheFormat)
{
    struct Row {
        const char* name;
        OdTextFormat format;
        std::string bytes;
    };
    const Row rows[] = {
        {"UTF-8, CR LF", {CharCode::Utf8, OdLineEnd::CrLf, false}, "\xE3\x81\x82\r\nb\r\n"},
        {"UTF-8, LF, mark", {CharCode::Utf8, OdLineEnd::Lf, true}, "\xEF\xBB\xBF\xE3\x81\x82\nb\n"},
        {"UTF-8, CR", {CharCode::Utf8, OdLineEnd::Cr, false}, "\xE3\x81\x82\rb\r"},
        {"Shift-JIS, LF", {CharCode::ShiftJis, OdLineEnd::Lf, false}, "\x82\xA0\nb\n"},
        // A mark belongs to UTF-8 only.
        {"Shift-JIS, mark asked", {CharCode::ShiftJis, OdLineEnd::CrLf, true}, "\x82\xA0\r\nb\r\n"},
    };
    TempDir dir;
    wxString f = dir.File("f.txt");
    for (const Row& r : rows) {
        ASSERT_TRUE(OdSaveTextFile(f, W(L"\u3042\nb\n"), r.format).Ok()) << r.name;
        EXPECT_EQ(ReadBytes(f), r.bytes) << r.name;
    }
    // An empty text with a mark is the mark alone.
    ASSERT_TRUE(OdSaveTextFile(f, "", {CharCode::Utf8, OdLineEnd::CrLf, true}).Ok());
    EXPECT_EQ(ReadBytes(f), "\xEF\xBB\xBF");
}

// A character Shift-JIS cannot store fails the save before anything is written, and is named with its
// line, so that the user can be told which one.
TEST(TextFileSave, UnsavableCharacterIsNamedWithItsLine)
{
    struct Row {
        const wchar_t* text;
        size_t position;
        long line;
        wchar_t character;
    };
    const Row rows[] = {
        {L"caf\u00E9", 3, 1, L'\u00E9'},
        {L"\u3042\n\nx \U0001F600 \u00E9", 5, 3, L'\U0001F600'},
        {L"a\r\nb\rc\n\uFFFD", 7, 4, L'\uFFFD'},
    };
    TempDir dir;
    wxString f = dir.File("u.txt");
    const std::string old = "\x82\xA0 old\r\n";
    for (const Row& r : rows) {
        WriteBytes(f, old);
        OdUnsavableChar unsavable;
        EXPECT_EQ(OdSaveTextFile(f, W(r.text), {CharCode::ShiftJis}, &unsavable).error, 1);
        EXPECT_EQ(unsavable.position, r.position) << wxString(r.text).utf8_string();
        EXPECT_EQ(unsavable.line, r.line) << wxString(r.text).utf8_string();
        EXPECT_EQ(unsavable.character, wxUniChar(r.character)) << wxString(r.text).utf8_string();
        EXPECT_EQ(ReadBytes(f), old);
    }
    // A failure that is no character's names none.
    chmod(f.fn_str(), 0444);
    OdUnsavableChar unsavable;
    unsavable.position = 3;
    EXPECT_EQ(OdSaveTextFile(f, "fine", {CharCode::ShiftJis}, &unsavable).error, 1);
    EXPECT_EQ(unsavable.position, wxString::npos);
}

TEST(TextFileSave, LineNumbersCountEveryKindOfLineEnd)
{
    struct Row { const char* text; size_t position; long line; };
    const Row rows[] = {
        {"abc", 0, 1}, {"abc", 2, 1}, {"a\nb", 2, 2}, {"a\r\nb", 2, 1}, {"a\r\nb", 3, 2},
        {"a\rb", 2, 2}, {"\n\n\n", 3, 4}, {"a\nb", 99, 2},
    };
    for (const Row& r : rows)
        EXPECT_EQ(OdLineNumberAt(r.text, r.position), r.line) << r.text << " at " << r.position;
}

TEST(TextFileSave, FailuresLeaveTheOldFileIntact)
{
    TempDir dir;
    const std::string old = "\x82\xA0 old note\r\n";
    wxString f = dir.File("note.txt");
    auto fresh = [&] { WriteBytes(f, old); chmod(f.fn_str(), 0644); };

    fresh();
    EXPECT_EQ(OdSaveTextFile(f, W(L"caf\u00E9"), {CharCode::ShiftJis}).error, 1) << "unencodable character";
    EXPECT_EQ(ReadBytes(f), old);

    fresh();
    EXPECT_EQ(OdSaveTextFile(f, W(L"\uFFFD"), {CharCode::ShiftJis}).error, 1) << "replacement character";
    EXPECT_EQ(ReadBytes(f), old);

    fresh();
    EXPECT_EQ(OdSaveTextFile(f, "x", {CharCode::Undetermined}).error, 1) << "no code";
    EXPECT_EQ(ReadBytes(f), old);

    fresh();
    chmod(f.fn_str(), 0444);
    EXPECT_EQ(OdSaveTextFile(f, "x", {CharCode::Utf8}).error, 1) << "read-only target";
    EXPECT_EQ(ReadBytes(f), old);

    EXPECT_EQ(OdSaveTextFile(dir.Path(), "x", {CharCode::Utf8}).error, 1) << "folder as target";
    EXPECT_EQ(OdSaveTextFile(dir.File("no/such.txt"), "x", {CharCode::Utf8}).error, 1) << "missing folder";
    EXPECT_EQ(FileCount(dir.Path()), 1u) << "no temporary file may stay behind";
}

// The disk fills while the text is written: the file size limit makes every write beyond it fail.
TEST(TextFileSave, FullDiskDuringWriteLeavesTheOldFileIntact)
{
    TempDir dir;
    const std::string old(3000, 'o');
    wxString f = dir.File("big.txt");
    WriteBytes(f, old);

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    auto previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    OdRet ret = OdSaveTextFile(f, wxString(20000, 'n'), {CharCode::Utf8});
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_EQ(ret.error, 1);
    EXPECT_EQ(ReadBytes(f), old);
    EXPECT_EQ(FileCount(dir.Path()), 1u);
}

// /dev/full accepts the open and fails every write; it is no regular file, so the save refuses it
// before writing, and a link to it is not replaced.
TEST(TextFileSave, DevFullTargetFails)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "/dev/full is not available";
    TempDir dir;
    wxString link = dir.File("full.txt");
    ASSERT_EQ(symlink("/dev/full", link.fn_str()), 0);
    EXPECT_EQ(OdSaveTextFile("/dev/full", "x", {CharCode::Utf8}).error, 1);
    EXPECT_EQ(OdSaveTextFile(link, "x", {CharCode::Utf8}).error, 1);
    struct stat st;
    ASSERT_EQ(lstat(link.fn_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A real file system that runs out of space, where the tests may mount one (root with mount rights).
TEST(TextFileSave, SmallFileSystemRunningOutOfSpace)
{
    TempDir dir;
    wxString mountPoint = dir.File("small");
    ASSERT_TRUE(wxMkdir(mountPoint));
    if (geteuid() != 0 || mount("tmpfs", mountPoint.fn_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root with mount rights)";
    struct Unmount {
        wxString path;
        ~Unmount() { umount2(path.fn_str(), MNT_DETACH); }
    } unmount{mountPoint};

    wxString f = mountPoint + "/note.txt";
    const std::string old = "short note\r\n";
    WriteBytes(f, old);
    EXPECT_EQ(OdSaveTextFile(f, wxString(200000, 'z'), {CharCode::Utf8}).error, 1);
    EXPECT_EQ(ReadBytes(f), old);
    EXPECT_EQ(FileCount(mountPoint), 1u);
    // Space is left for a save that fits.
    EXPECT_TRUE(OdSaveTextFile(f, "fits", {CharCode::Utf8}).Ok());
    EXPECT_EQ(ReadBytes(f), "fits");
}

#if defined(__SANITIZE_ADDRESS__)
#define ONDREL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ONDREL_ASAN 1
#endif
#endif

// A file too large for the memory the process may have is reported as unreadable, not a crash.
TEST(TextFileLoad, FileTooLargeForMemoryFails)
{
#ifdef ONDREL_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit below allows";
#else
    TempDir dir;
    // Sparse files: no disk space, but reading them needs the memory.
    wxString huge = dir.File("huge.txt"), large = dir.File("large.txt");
    WriteBytes(huge, "");
    WriteBytes(large, "");
    ASSERT_EQ(truncate(huge.fn_str(), off_t(1) << 30), 0);
    ASSERT_EQ(truncate(large.fn_str(), off_t(120) << 20), 0);

    long pages = 0;
    FILE* statm = fopen("/proc/self/statm", "r");
    ASSERT_TRUE(statm && fscanf(statm, "%ld", &pages) == 1);
    fclose(statm);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    struct rlimit limit = saved;
    limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t(250) << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);

    OdLoadedText whole, decoded;
    OdRet readHuge = OdLoadTextFile(huge, CharCode::Utf8, whole);         // the read buffer cannot be had
    OdRet decodeLarge = OdLoadTextFile(large, CharCode::Utf8, decoded);   // read, but 480 MiB of characters cannot
    OdTextFileToStr file(huge);
    OdUndefinedBytes offsets;
    OdRet readForSearch = file.Load(CharCode::Utf8, offsets);
    setrlimit(RLIMIT_AS, &saved);

    EXPECT_EQ(readHuge.error, 1);
    EXPECT_TRUE(whole.text.empty());
    EXPECT_EQ(decodeLarge.error, 1);
    EXPECT_TRUE(decoded.text.empty());
    EXPECT_EQ(readForSearch.error, 1);
#endif
}

// Lines too long for the view are broken into pieces of the limit's length, counted in characters
// (not bytes), in both forms of the text; lines within it are left as they are.
TEST(TextFileLoad, LongLinesAreBrokenByCharacters)
{
    struct Row {
        const char* what;
        const wchar_t* text;
        const wchar_t* shown;   // nullptr: nothing to break
    } rows[] = {
        {"short lines", L"abcd\nef\n", nullptr},
        {"exactly the limit", L"abcd\nabcd", nullptr},
        {"one over", L"abcde", L"abcd\ne"},
        {"several pieces", L"abcdefghij\nxy", L"abcd\nefgh\nij\nxy"},
        {"characters, not bytes", L"会議の予定です", L"会議の予\n定です"},
        {"a line that ends at a piece", L"abcdefgh\n", L"abcd\nefgh\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const wxString text(row.text);
        std::string utf8(text.utf8_str());
        wxString wide = text;
        EXPECT_EQ(OdBreakLongLines(utf8, 4), row.shown != nullptr);
        EXPECT_EQ(OdBreakLongLines(wide, 4), row.shown != nullptr);
        const wxString shown = row.shown ? wxString(row.shown) : text;
        EXPECT_EQ(wxString::FromUTF8(utf8), shown);
        EXPECT_EQ(wide, shown);
    }
}

// A note above the size limit is not read at all (not even a file that would fit in the memory);
// one with a line above the line limit loads broken and held. Neither is ever saved over.
TEST(TextFileLoad, NotesBeyondTheLimitsAreHeld)
{
    TempDir dir;
    const std::string longLine(OdLimits::ShownLineChars + 1, 'a');
    const std::string atLimit(OdLimits::ShownLineChars, 'a');
    struct Row {
        const char* name;
        off_t sparseSize;   // 0: `bytes` written
        std::string bytes;
        bool loaded;
        OdLoadLoss loss;
    } rows[] = {
        {"above.txt", off_t(OdLimits::NoteBytes) + 1, "", false, OdLoadLoss::TooLarge},
        {"huge.txt", off_t(2) << 30, "", false, OdLoadLoss::TooLarge},
        {"long-line.txt", 0, "first\r\n" + longLine + "\r\nlast\r\n", true, OdLoadLoss::LongLines},
        {"undecodable-long.txt", 0, longLine + "\xFF", true, OdLoadLoss::LongLines},
        {"line-at-limit.txt", 0, atLimit + "\r\n", true, OdLoadLoss::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const wxString path = dir.File(row.name);
        WriteBytes(path, row.bytes);
        if (row.sparseSize) {
            ASSERT_EQ(truncate(path.fn_str(), row.sparseSize), 0);
        }
        OdLoadedText loaded;
        EXPECT_EQ(OdLoadTextFile(path, CharCode::Utf8, loaded, OdTextForm::Utf8).Ok(), row.loaded);
        EXPECT_EQ(loaded.facts.loss, row.loss);
        EXPECT_FALSE(loaded.facts.IsAcceptableLoss());
        if (!row.loaded) {
            EXPECT_TRUE(loaded.utf8.empty());
        } else if (row.loss == OdLoadLoss::LongLines) {
            EXPECT_EQ(loaded.utf8.find(longLine), std::string::npos) << "the long line is shown broken";
        }
    }
}
