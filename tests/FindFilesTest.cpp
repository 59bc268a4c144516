// The search of the folder panel without windows: words and passes, the raw-byte matcher against
// decoding every note, collecting as the tree lists, the passes on worker threads, Skip, and the
// --find-in-files command.
#include "TestHarness.h"
#include "app/OdFindInFilesCommand.h"
#include "find/OdFindEngine.h"
#include "find/OdPlainTextMatch.h"
#include "platform/OdDirList.h"
#include "settings/OdSettings.h"
#include "text/OdRtfFile.h"
#include "text/OdTextCodec.h"
#include "text/OdTextFileToStr.h"
#include "util/OdLimits.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

using testutil::TempDir;
using testutil::WriteBytes;

namespace {

// Text the code cannot hold fails the running test but does not stop it. The check is an EXPECT
// because googletest allows the fatal ASSERT forms only in functions that return void, and this
// one has to return the bytes.
std::string Encoded(const wxString& text, CharCode code)
{
    std::string bytes;
    EXPECT_TRUE(OdEncodeText(text, code, bytes)) << text.utf8_string();
    return bytes;
}
std::string Utf8(const wchar_t* text) { return Encoded(text, CharCode::Utf8); }
std::string Sjis(const wchar_t* text) { return Encoded(text, CharCode::ShiftJis); }

// The decode-every-note answer, straight from the reader the editor uses.
bool DecodedContains(std::string bytes, const wxString& word) { return OdDecodedTextContains(bytes.data(), bytes.size(), word); }
// The matcher is built afresh for each call, so nothing it might learn from one note can reach the
// next answer.
bool FastContains(std::string bytes, const wxString& word)
{
    return OdPlainTextMatcher(word).Matches(bytes.data(), bytes.size());
}

// ---------------------------------------------------------------------------------------------
// Words and passes

TEST(FindWords, SplitAtSpacesTabsAndLineBreaks)
{
    struct Row {
        const wchar_t* keyword;
        std::vector<wxString> words;
    } rows[] = {
        {L"abc", {"abc"}},
        {L"alpha beta", {"alpha", "beta"}},
        {L"  alpha\t\tbeta\r\ngamma\n", {"alpha", "beta", "gamma"}},
        {L"   ", {}},
        {L"", {}},
        {L"会議\u3000予定", {L"会議\u3000予定"}},   // an ideographic space is part of the word
    };
    // Whole lists are compared, so order counts and so would an empty word. In the third row the
    // two leading spaces, the double tab and the closing line break must leave nothing behind but
    // the three words.
    for (const Row& row : rows)
        EXPECT_EQ(OdSplitFindWords(row.keyword), row.words) << wxString(row.keyword).utf8_string();
}

// Pass k takes word k for the name side and the same word k for the text side, so "a b" with both
// boxes on gives two passes and not the four combinations. A side whose box is off holds an empty
// string, and a keyword of blanks gives no pass at all.
TEST(FindWords, PassesPairTheKthWordsOfBothLists)
{
    struct Row {
        const char* what;
        const char* keyword;
        bool byName, byText;
        std::vector<OdFindPass> passes;
    } rows[] = {
        {"text only", "a b", false, true, {{"", "a"}, {"", "b"}}},
        {"name only", "a b", true, false, {{"a", ""}, {"b", ""}}},
        {"both", "a b", true, true, {{"a", "a"}, {"b", "b"}}},
        {"neither", "a b", false, false, {}},
        {"spaces only", "  \t ", true, true, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OdMakeFindPasses(row.keyword, row.byName, row.byText), row.passes) << row.what;
}

// People search by the name the tree shows, the extension included.
TEST(FindWords, NameWordIsLookedForInTheWholeName)
{
    struct Row {
        const char* name;
        bool isFolder;
        const char* word;
        bool matches;
    } rows[] = {
        {"note.txt", false, "note", true},
        {"pic.png", false, "png", true},
        {"pic.png", false, ".PNG", true},
        {"shot.PNG", false, "png", true},
        {"name.note.txt", false, "note.t", true},
        {"README", false, "read", true},
        {"note.txt", false, "png", false},
        {"Notes", true, "notes", true},
        {"v1.2", true, ".2", true},
        {"v1.2", true, "txt", false},
    };
    for (const Row& row : rows) {
        OdFindItem item;
        item.name = row.name;
        // No file needs to exist at this path: the pass below has an empty text word, so the
        // answer has to come from the name alone.
        item.path = wxString("/nowhere/") + row.name;
        item.isFolder = row.isFolder;
        const OdFindPassTest test(OdFindPass{row.word, ""}, false);
        EXPECT_EQ(test.Matches(item), row.matches) << row.name << " / " << row.word;
    }
}

TEST(FindWords, RelativeFolderOfAHit)
{
    // The last component of the hit is dropped before the start folder is taken off:
    // "/n/dir2/deep/n10.txt" from "/n" leaves "dir2/deep", while "/n/dir1" lies directly in the
    // start folder and leaves nothing. A closing slash on the start, or the bare root, must not
    // shift the cut, and a path outside the start gives an empty string.
    struct Row {
        const char* start;
        const char* path;
        const char* folder;
    } rows[] = {
        {"/n", "/n/a.txt", ""},
        {"/n", "/n/dir1/n10.txt", "dir1"},
        {"/n", "/n/dir2/deep/n10.txt", "dir2/deep"},
        {"/n/", "/n/dir1/n10.txt", "dir1"},
        {"/n", "/n/dir1", ""},
        {"/", "/dir1/n10.txt", "dir1"},
        {"/n", "/notes/x.txt", ""},   // a folder whose name only starts the same
        {"/n", "/other/x.txt", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OdFindRelativeFolder(row.start, row.path), row.folder) << row.start << " " << row.path;
}

// ---------------------------------------------------------------------------------------------
// The raw-byte matcher answers as decoding does

TEST(PlainTextMatch, AnswersAsDecodingTheNote)
{
    // Both pairs are spelled as raw bytes because Sjis() would write the other code of the same
    // character, and the rows below need the code the encoder does not choose.
    const std::string nec = "\x87\x90";       // ≒ in the NEC row; the encoder writes 81 E0
    const std::string ibm = "\xFA\x40";       // ⅰ in the IBM extension; the encoder writes EE EF
    struct Row {
        const char* what;
        // Rows with a 0 byte pass the length to std::string, as the constructor for a plain
        // literal would stop at the first 0. Literals are also split after some hex escapes,
        // because a following letter such as "a" or "b" is itself a hex digit and would be drawn
        // into the escape.
        std::string bytes;
        wxString word;
        bool contains;
    } rows[] = {
        {"UTF-8 Japanese", Utf8(L"会議の予定です"), L"予定", true},
        {"Shift-JIS Japanese", Sjis(L"会議の予定です"), L"予定", true},
        {"Shift-JIS word absent", Sjis(L"会議の予定です"), L"資料", false},
        {"ASCII", "meeting at ten\r\n", "at ten", true},
        {"text is case-sensitive", "ABC\r\n", "abc", false},
        {"undefined Shift-JIS byte shown as its stand-in", "ab\xFD\r\n", "abc", true},
        {"stand-ins of 0x80, 0xA0, 0xFE, 0xFF", "x\x80y\xA0z\xFE\xFF", "x\\y-zt.", true},
        {"character with two codes, second one", nec + Sjis(L"です"), L"≒です", true},
        {"IBM extension with two codes", ibm + Sjis(L"です"), L"ⅰです", true},
        {"0 byte shown as U+2400", std::string("a\0b", 3), L"a\u2400b", true},
        {"UTF-16 LE with its mark", std::string("\xFF\xFE" "a\0b\0c\0", 8), "abc", true},
        {"UTF-8 mark with broken bytes", "\xEF\xBB\xBF" "abc\xFF", "abc", true},
        {"broken bytes shown as U+FFFD", "\xEF\xBB\xBF" "a\xFF" "b", L"a\uFFFDb", true},
        {"bytes of neither code give no text", "abc\x81", "abc", false},
        {"line end inside the bytes", "ab\r\ncd", "ab", true},
        {"overlong form is no ASCII letter", "\xEF\xBB\xBF\xC1\x81", "A", false},
        {"ASCII word in a Shift-JIS note", Sjis(L"ﾃｽﾄ test です"), "test", true},
        {"half-width katakana in Shift-JIS", Sjis(L"ﾃｽﾄ test です"), L"ﾃｽﾄ", true},
        {"word only in the other code's bytes", Utf8(L"予定") + "\xFF", L"予定", false},
    };
    // The table is checked against decoding first. If both lines fail for a row, the expectation
    // or the decoder has changed; if the second fails alone, the raw-byte matcher has drifted from
    // decoding.
    for (const Row& row : rows) {
        EXPECT_EQ(DecodedContains(row.bytes, row.word), row.contains) << row.what << " (decoding)";
        EXPECT_EQ(FastContains(row.bytes, row.word), row.contains) << row.what;
    }
}

// Notes built from pieces that stress the codes (Shift-JIS stand-ins, characters with two codes, 0
// bytes, marks, line ends, broken bytes), searched for words from the same pieces and for words cut
// from the decoded note itself: the matcher and decoding must always agree.
TEST(PlainTextMatch, RandomNotesAgreeWithDecoding)
{
    // Pieces are joined without separators, so neighbours can merge into something new: C3
    // followed by A9 is one valid UTF-8 letter, and a lone 81 is a Shift-JIS lead byte that takes
    // the next byte as its second half. The 0 byte needs the counted constructor, since the
    // literal "\0" would become an empty string.
    const std::vector<std::string> pieces = {
        Utf8(L"会議"), Utf8(L"予定"), Utf8(L"ⅰ"), Utf8(L"≒"), Utf8(L"ﾃｽﾄ"), Utf8(L"①"),
        Sjis(L"会議"), Sjis(L"予定"), Sjis(L"ⅰ"), Sjis(L"≒"), Sjis(L"ﾃｽﾄ"), Sjis(L"①"),
        "\x87\x90", "\xFA\x40", "\xEE\xEF", "abc", "ab", "c", "t.", " ", "\\",
        "\x80", "\xA0", "\xFD", "\xFE", "\xFF", std::string(1, '\0'), "\r\n", "\r", "\n", "\xC3", "\xA9", "\x81",
    };
    // The last four words are no piece by themselves; they can appear when two pieces meet, as "c"
    // followed by "t." gives "ct". They catch a matcher that handles single pieces but loses its
    // place between them.
    const std::vector<wxString> words = {
        "abc", "c", "t.", "ab", L"会議", L"予定", L"ⅰ", L"≒", L"ﾃｽﾄ", L"①", L"\u2400", L"\uFFFD", "\\", "-",
        L"会議予定", L"ⅰ≒", L"abc会議", "ct",
    };
    // The seed is fixed and the numbers are reduced with %, not with a standard distribution,
    // whose results may differ between libraries. A note number printed by a failure therefore
    // leads back to the same note on the next run.
    std::mt19937 rng(1234);
    // Counts the yes answers over all notes and words. The final check asks for more than 3000 of
    // them, which is more than one per note on average; without it, two searches that never find
    // anything would agree perfectly.
    size_t positives = 0;
    for (int note = 0; note < 3000; ++note) {
        std::string bytes;
        // Of the twelve values, 0 puts a UTF-8 mark in front and 1 a UTF-16 LE mark, so about one
        // note in six starts with a mark and the rest leave the code to be worked out from the
        // bytes.
        const int marks = static_cast<int>(rng() % 12);
        if (marks == 0)
            bytes = "\xEF\xBB\xBF";
        else if (marks == 1)
            bytes = "\xFF\xFE";
        const size_t count = 1 + rng() % 12;
        for (size_t k = 0; k < count; ++k)
            bytes += pieces[rng() % pieces.size()];

        std::vector<wxString> tried = words;
        // Decode works on a copy through a non-const pointer, so the original bytes stay as built
        // for the two searches further down.
        std::string copy = bytes;
        OdTextFileToStr decoded{wxString()};
        OdUndefinedBytes undefinedBytes;
        // A note that cannot be decoded adds no words of its own, but it is still searched for the
        // fixed list, where both ways must again give the same answer.
        if (decoded.Decode(copy.data(), copy.size(), CharCode::Utf8, undefinedBytes).Ok()) {
            const wxString& text = decoded.FileText();
            for (int cut = 0; cut < 3 && !text.empty(); ++cut) {
                // The loop condition rules out empty text, which would make this a division by
                // zero. A cut takes one to four characters, and substr shortens it when it starts
                // near the end.
                const size_t from = rng() % text.length();
                const wxString word = text.substr(from, 1 + rng() % 4);
                // A cut counts only if splitting returns it unchanged, because the search never
                // passes on a word with blanks in it. "c " would split to "c" and is dropped; a
                // cut of line breaks alone gives no word, which is why the size is tested before
                // element 0 is read.
                if (OdSplitFindWords(word).size() == 1 && OdSplitFindWords(word)[0] == word)
                    tried.push_back(word);
            }
        }
        for (const wxString& word : tried) {
            const bool expected = DecodedContains(bytes, word);
            positives += expected;
            // The first disagreement ends the test, so one fault does not print a message for each
            // of the many note and word pairs after it.
            ASSERT_EQ(FastContains(bytes, word), expected) << "note " << note << ", word " << word.utf8_string();
        }
    }
    // The notes must have found words, or the comparison says little.
    EXPECT_GT(positives, 3000u);
}

// ---------------------------------------------------------------------------------------------
// A generated tree: collecting, matching and the passes

// The plain algorithm of the panel, on one thread: every item tested in collection order, every
// plain-text note decoded as the editor reads it.
std::vector<wxString> PlainSearch(const std::vector<OdFindItem>& items, const wxString& keyword, bool byName,
                                  bool byText)
{
    // Holds indices into the items and not paths, so a later pass can go back to the item. Each
    // pass walks upwards and appends, which keeps the indices in collection order; with no passes
    // the list stays empty.
    std::vector<size_t> results;
    const std::vector<OdFindPass> passes = OdMakeFindPasses(keyword, byName, byText);
    for (size_t k = 0; k < passes.size(); ++k) {
        std::vector<size_t> kept;
        // Name and name word are both lowered, so names match in either case. The text word is
        // used exactly as typed.
        const wxString nameWord = passes[k].nameWord.Lower();
        // The name is tried first and a hit there settles the item without opening it. A folder
        // can match through its name alone, and a file that is neither .rtf nor .txt has no text
        // to offer.
        auto matches = [&](const OdFindItem& item) {
            if (!nameWord.empty() && item.name.Lower().Contains(nameWord))
                return true;
            if (passes[k].textWord.empty() || item.isFolder)
                return false;
            if (item.name.Lower().EndsWith(".rtf")) {
                // What the rich-text viewer answers for the file.
                wxArrayString lines;
                // Rich text that cannot be read is a miss and not an error. Testing line by line
                // loses nothing, because search words come from a split at line breaks and cannot
                // reach over one.
                if (!OdRtfFileLines(item.path, lines))
                    return false;
                for (const wxString& line : lines)
                    if (line.Contains(passes[k].textWord))
                        return true;
                return false;
            }
            if (!item.name.Lower().EndsWith(".txt"))
                return false;
            OdTextFileToStr text(item.path);
            OdUndefinedBytes undefinedBytes;
            // A note that fails to load is a miss. Passing Utf8 does not shut out the other code:
            // the Shift-JIS note name.note.txt is expected from this very function when the word
            // is ベータ.
            return text.Load(CharCode::Utf8, undefinedBytes).Ok() && text.Contains(passes[k].textWord);
        };
        // The first pass reads all items, later ones just the survivors, which is what makes
        // several words an AND. For "alpha beta" in the FindTree fixture, the first pass keeps
        // Notes/inner.txt, both.txt, note.txt and other.txt, and the second leaves Notes/inner.txt
        // and both.txt.
        for (size_t i = 0; i < (k == 0 ? items.size() : results.size()); ++i) {
            const size_t index = k == 0 ? i : results[i];
            if (matches(items[index]))
                kept.push_back(index);
        }
        // Replaced only after the loop, since the loop still reads the old list while the new one
        // grows.
        results = kept;
    }
    std::vector<wxString> paths;
    for (size_t index : results)
        paths.push_back(items[index].path);
    return paths;
}

// Runs the passes over items that were collected beforehand, with an empty previous result, and
// turns the indices into paths so that the answer can be compared directly with PlainSearch.
std::vector<wxString> EngineSearch(const std::vector<OdFindItem>& items, const wxString& keyword, bool byName,
                                   bool byText, unsigned workers = 2)
{
    std::vector<wxString> paths;
    for (size_t index : OdRunFindPasses(items, OdMakeFindPasses(keyword, byName, byText), true, {}, nullptr, workers))
        paths.push_back(items[index].path);
    return paths;
}

// The same search through the road that collects and tests at once; the items it collected must be
// the collection's.
std::vector<wxString> OnDiskSearch(const wxString& folder, bool subfolders, const OdSettings& settings,
                                   const wxString& keyword, bool byName, bool byText, unsigned workers)
{
    // Filled by the search itself. The indices it returns refer to this list, not to the second
    // collection made below for comparison.
    std::vector<OdFindItem> items;
    const std::vector<size_t> found =
        OdFindOnDisk(folder, subfolders, settings, OdMakeFindPasses(keyword, byName, byText), items, workers);
    std::vector<OdFindItem> collected;
    OdCollectFromDisk(folder, subfolders, settings, collected);
    EXPECT_EQ(items.size(), collected.size());
    // The sizes were compared without stopping the test, so the loop ends at the shorter list and
    // cannot read past either one.
    for (size_t i = 0; i < std::min(items.size(), collected.size()); ++i) {
        EXPECT_EQ(items[i].path, collected[i].path);
        EXPECT_EQ(items[i].name, collected[i].name);
        EXPECT_EQ(items[i].isFolder, collected[i].isFolder);
    }
    std::vector<wxString> paths;
    // An index out of range becomes a text that no expected path equals, so the caller's
    // comparison fails with a readable message where a direct lookup would read beyond the vector.
    for (size_t index : found)
        paths.push_back(index < items.size() ? items[index].path : wxString("(no such item)"));
    return paths;
}

// Builds one small tree on disk for each test. Googletest makes a new fixture object for every
// TEST_F, so a test may add to the tree, as the one with the linked folder does, without
// disturbing the others.
class FindTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = OdSettings::Defaults();
        Write("note.txt", Utf8(L"abc and alpha\r\n"));
        // Formatting splits "beta" in the file's bytes; the editor shows it whole.
        Write("NOTEBOOK.rtf", "{\\rtf1 gamma be{\\b ta}}");
        Write("name.note.txt", Sjis(L"ベータ beta\r\n"));
        Write("other.txt", "alpha only\r\n");
        Write("both.txt", Sjis(L"alpha と beta\r\n"));
        // Holds all three ASCII words but is an image, so it may turn up through its name and
        // never through its text.
        Write("pic.png", "abc alpha beta");
        // The same words under an extension the tree does not list: it must be absent from the
        // collection, so a search that picked up this file would show at once.
        Write("unlisted.log", "abc alpha beta");
        Write("Notes/inner.txt", "alpha beta abc\r\n");
        Write("Notes/deep/upper.txt", "ABC\r\n");
        Write("Notes/deep/lower.txt", "xabcx\r\n");
        pagestestMkdir("Empty");
    }

    void Write(const wxString& relative, const std::string& bytes)
    {
        const wxString path = dir.File(relative);
        // The full flag creates missing parents and does not complain about a folder that already
        // exists, so files can be written in any order without preparing their folders.
        wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
        WriteBytes(path, bytes);
    }
    void pagestestMkdir(const wxString& relative) { wxFileName::Mkdir(dir.File(relative), 0777, wxPATH_MKDIR_FULL); }

    // Needs SetUp to have run, because it dereferences the settings made there.
    std::vector<OdFindItem> Collect(bool subfolders)
    {
        std::vector<OdFindItem> items;
        OdCollectFromDisk(dir.Path(), subfolders, *settings, items);
        return items;
    }
    std::vector<wxString> Relative(const std::vector<wxString>& paths)
    {
        std::vector<wxString> out;
        // Cuts the temporary folder and the slash after it, hence the added 1. It expects each
        // path to lie below that folder and does not check it.
        for (const wxString& path : paths)
            out.push_back(path.Mid(dir.Path().length() + 1));
        return out;
    }

    TempDir dir;
    std::unique_ptr<OdSettings> settings;
};

TEST_F(FindTree, CollectsAsTheTreeListsDepthFirst)
{
    std::vector<wxString> paths;
    for (const OdFindItem& item : Collect(true))
        paths.push_back(item.path);
    // A folder comes right before its own contents, folders come before files at each level, and a
    // folder is finished before its next sibling starts. NOTEBOOK.rtf stands ahead of both.txt, so
    // the order is not one that ignores case. unlisted.log is missing on purpose of the listing
    // rules.
    const std::vector<wxString> expected = {"Empty", "Notes", "Notes/deep", "Notes/deep/lower.txt", "Notes/deep/upper.txt",
                                            "Notes/inner.txt", "NOTEBOOK.rtf", "both.txt", "name.note.txt", "note.txt",
                                            "other.txt", "pic.png"};
    EXPECT_EQ(Relative(paths), expected);

    paths.clear();
    for (const OdFindItem& item : Collect(false))
        paths.push_back(item.path);
    // Without subfolders, Empty and Notes are still items that can match by name; just their
    // contents are left out.
    const std::vector<wxString> direct = {"Empty", "Notes", "NOTEBOOK.rtf", "both.txt", "name.note.txt", "note.txt",
                                          "other.txt", "pic.png"};
    EXPECT_EQ(Relative(paths), direct);
}

// The search lists folders without reading each entry's status; the kinds it sees must be the tree's.
TEST(DirList, KindsAreTheSameWithoutModes)
{
    TempDir dir;
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("folder")));
    WriteBytes(dir.File("file.txt"), "x");
    WriteBytes(dir.File("locked.txt"), "x");
    ASSERT_EQ(chmod(dir.File("locked.txt").fn_str(), 0444), 0);
    // A relative link target is resolved from the folder that holds the link, so these links work
    // whatever the current directory of the test is.
    ASSERT_EQ(symlink("folder", dir.File("to-folder").fn_str()), 0);
    ASSERT_EQ(symlink("file.txt", dir.File("to-file.txt").fn_str()), 0);
    ASSERT_EQ(symlink("missing", dir.File("dangling.txt").fn_str()), 0);
    // A pipe has an ordinary .txt name but is neither a folder nor a file. The kind matters, since
    // opening a pipe for reading normally waits until somebody writes to it.
    ASSERT_EQ(mkfifo(dir.File("pipe.txt").fn_str(), 0600), 0);
    struct Row {
        const char* name;
        bool isFolder, isFile, readOnly;
    };
    // A link takes the kind of what it points to: to-folder counts as a folder and to-file.txt as
    // a file. Rows stand in byte order of the names, which the sort below relies on for comparing
    // by position.
    const std::vector<Row> expected = {
        {"file.txt", false, true, false}, {"folder", true, false, false}, {"locked.txt", false, true, true},
        {"pipe.txt", false, false, false}, {"to-file.txt", false, true, false}, {"to-folder", true, false, false},
    };   // a dangling link leads nowhere and is left out
    for (OdDirDetail detail : {OdDirDetail::WithMode, OdDirDetail::KindOnly}) {
        std::vector<OdDirEntry> entries;
        ASSERT_TRUE(OdListFolder(dir.Path(), entries, detail));
        std::sort(entries.begin(), entries.end(), [](const OdDirEntry& a, const OdDirEntry& b) { return a.name < b.name; });
        // Must stop the test on a mismatch, because the loop below reads entries by the positions
        // of the expected list.
        ASSERT_EQ(entries.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(entries[i].name, expected[i].name);
            EXPECT_EQ(entries[i].isFolder, expected[i].isFolder);
            EXPECT_EQ(entries[i].isFile, expected[i].isFile);
            // The read-only flag is compared just for the listing that reads modes; nothing is
            // asked of it in the quicker one.
            if (detail == OdDirDetail::WithMode) {
                EXPECT_EQ(entries[i].readOnly, expected[i].readOnly);
            }
        }
    }
    std::vector<OdDirEntry> entries;
    EXPECT_FALSE(OdListFolder(dir.File("file.txt"), entries, OdDirDetail::KindOnly));
}

TEST_F(FindTree, PanelCasesAgreeWithThePlainAlgorithm)
{
    struct Row {
        const char* what;
        const wchar_t* keyword;
        bool byName, byText, subfolders;
        // Paths in collection order, relative to the temporary folder. A matching folder does not
        // bring its contents along: "deep" gives Notes/deep but not the two notes inside it,
        // because the name is tested and not the path.
        std::vector<wxString> expected;
    } rows[] = {
        {"defaults: text below the folder, folders before their contents", L"abc", false, true, true,
         {"Notes/deep/lower.txt", "Notes/inner.txt", "note.txt"}},
        {"name only, case-insensitive", L"Note", true, false, true,
         {"Notes", "NOTEBOOK.rtf", "name.note.txt", "note.txt"}},
        {"the extension is part of the name", L"png", true, false, true, {"pic.png"}},
        {"an extension with its dot", L".RTF", true, false, true, {"NOTEBOOK.rtf"}},
        {"a name word across the last dot", L"note.t", true, false, true, {"name.note.txt", "note.txt"}},
        {"two words are an AND", L"alpha beta", false, true, true, {"Notes/inner.txt", "both.txt"}},
        {"both boxes: a folder through its name, a file through name or text", L"deep", true, true, true,
         {"Notes/deep"}},
        {"both boxes: name or text", L"note", true, true, true, {"Notes", "NOTEBOOK.rtf", "name.note.txt", "note.txt"}},
        {"no subfolders: only the direct contents", L"abc", false, true, false, {"note.txt"}},
        {"text is case-sensitive", L"ABC", false, true, true, {"Notes/deep/upper.txt"}},
        {"Japanese in Shift-JIS notes", L"ベータ", false, true, true, {"name.note.txt"}},
        {"images hold no text to search; rich text is read as the editor shows it", L"beta", false, true, false,
         {"NOTEBOOK.rtf", "both.txt", "name.note.txt"}},
    };
    for (const Row& row : rows) {
        const std::vector<OdFindItem> items = Collect(row.subfolders);
        // The hand-written list checks the plain algorithm, and the plain answer then serves as
        // the measure for the engine and the search from disk, each with one and two workers. A
        // failure of the first check alone points at the expectation or at PlainSearch.
        const std::vector<wxString> plain = PlainSearch(items, row.keyword, row.byName, row.byText);
        EXPECT_EQ(Relative(plain), row.expected) << row.what << " (plain algorithm)";
        EXPECT_EQ(EngineSearch(items, row.keyword, row.byName, row.byText), plain) << row.what;
        EXPECT_EQ(EngineSearch(items, row.keyword, row.byName, row.byText, 1), plain) << row.what << ", one worker";
        for (unsigned workers : {1u, 2u}) {
            EXPECT_EQ(OnDiskSearch(dir.Path(), row.subfolders, *settings, row.keyword, row.byName, row.byText, workers),
                      plain)
                << row.what << ", collecting and testing at once, " << workers << " workers";
        }
    }
}

TEST_F(FindTree, KeywordOfSpacesRunsNoPassAndKeepsThePreviousResults)
{
    const std::vector<OdFindItem> items = Collect(true);
    // Deliberately out of order, so a result that was sorted or rebuilt on the way would no longer
    // be equal.
    const std::vector<size_t> previous = {3, 1};
    EXPECT_EQ(OdRunFindPasses(items, OdMakeFindPasses("   ", false, true), true, previous), previous);
}

TEST_F(FindTree, FolderLinkedBackUpIsListedButNotEnteredAgain)
{
    // The link inside Notes points back to the top folder. Following it would find the whole tree
    // again below Notes/up, and there the same link once more, without end.
    ASSERT_EQ(symlink(dir.Path().fn_str(), dir.File("Notes/up").fn_str()), 0);
    const std::vector<OdFindItem> items = Collect(true);
    size_t links = 0;
    for (const OdFindItem& item : items)
        links += item.name == "up";
    EXPECT_EQ(links, 1u);
    EXPECT_EQ(Relative(EngineSearch(items, L"abc", false, true)),
              (std::vector<wxString>{"Notes/deep/lower.txt", "Notes/inner.txt", "note.txt"}));
    EXPECT_EQ(Relative(OnDiskSearch(dir.Path(), true, *settings, L"abc", false, true, 2)),
              (std::vector<wxString>{"Notes/deep/lower.txt", "Notes/inner.txt", "note.txt"}));
}

// Many notes in both codes, nested folders, words that hit some of them: the pool gives exactly the
// plain algorithm's answers in collection order.
TEST(FindGeneratedTree, WorkerPoolGivesThePlainAnswersInOrder)
{
    TempDir dir;
    std::mt19937 rng(99);
    const wchar_t* vocabulary[] = {L"会議", L"予定", L"資料", L"meeting", L"note", L"alpha", L"beta", L"ⅰ", L"≒", L"ﾃｽﾄ", L"Alpha"};
    for (int folder = 0; folder < 12; ++folder) {
        // The twelve g folders are spread over four f folders by the remainder: f0 holds g0, g4
        // and g8, f1 holds g1, g5 and g9, and so on.
        const wxString path = dir.File(wxString::Format("f%d/g%d", folder % 4, folder));
        wxFileName::Mkdir(path, 0777, wxPATH_MKDIR_FULL);
        for (int n = 0; n < 25; ++n) {
            wxString text;
            for (int w = 0; w < 6; ++w)
                text += wxString(vocabulary[rng() % std::size(vocabulary)]) + (rng() % 3 ? L" " : L"\n");
            const CharCode code = rng() % 2 ? CharCode::ShiftJis : CharCode::Utf8;
            std::string bytes = Encoded(text, code);
            if (rng() % 10 == 0)
                bytes += "\xFD";   // a stand-in byte (or a broken UTF-8 note)
            // The number keeps names apart within a folder whichever of the two prefixes is drawn,
            // so each folder has exactly 25 notes and the item count below can be fixed.
            WriteBytes(path + wxString::Format("/%s%d.txt", rng() % 2 ? "Note" : "memo", n), bytes);
        }
    }
    // One folder larger than the runs a collection hands over at once, with folders between its files
    // and its subfolder's contents.
    const wxString large = dir.File("f0/large");
    wxFileName::Mkdir(large + "/inside", 0777, wxPATH_MKDIR_FULL);
    // Two words per note, chosen at different speeds: n = 12 takes entry 1 (予定) and, from 12 / 3,
    // entry 4 (note). Three digits with leading zeros make name order equal number order.
    for (int n = 0; n < 150; ++n) {
        const CharCode code = n % 2 ? CharCode::ShiftJis : CharCode::Utf8;
        WriteBytes(large + wxString::Format("/n%03d.txt", n),
                   Encoded(wxString(vocabulary[n % std::size(vocabulary)]) + L" " + vocabulary[(n / 3) % std::size(vocabulary)], code));
    }
    WriteBytes(large + "/inside/last.txt", Utf8(L"会議 alpha"));
    auto settings = OdSettings::Defaults();
    std::vector<OdFindItem> items;
    OdCollectFromDisk(dir.Path(), true, *settings, items);
    // Four f folders, twelve g folders, 300 notes in them, the large folder with its subfolder,
    // 150 notes and the one inside: 469 items. A wrong count stops the test before the
    // comparisons, which would otherwise run on a tree that is not the intended one.
    ASSERT_EQ(items.size(), 4u + 12u + 12u * 25u + 2u + 150u + 1u);
    const struct {
        const wchar_t* keyword;
        bool byName, byText;
    } searches[] = {{L"会議", false, true}, {L"alpha", false, true}, {L"ⅰ ≒", false, true}, {L"note 予定", true, true},
                    {L"memo", true, false}, {L"Alpha beta", false, true}, {L"ﾃｽﾄ", false, true}};
    for (const auto& search : searches) {
        const std::vector<wxString> plain = PlainSearch(items, search.keyword, search.byName, search.byText);
        // Each search must find something, because two empty answers would agree without proving
        // anything.
        EXPECT_FALSE(plain.empty()) << wxString(search.keyword).utf8_string();
        EXPECT_EQ(EngineSearch(items, search.keyword, search.byName, search.byText, 3), plain)
            << wxString(search.keyword).utf8_string();
        for (unsigned workers : {1u, 3u}) {
            EXPECT_EQ(OnDiskSearch(dir.Path(), true, *settings, search.keyword, search.byName, search.byText, workers),
                      plain)
                << wxString(search.keyword).utf8_string() << ", collecting and testing at once, " << workers
                << " workers";
        }
    }
}

// Far more folders than the collection hands over before waiting for the workers, deep and wide: the
// collection waits and goes on, and the answers stay those of collecting first.
TEST(FindGeneratedTree, ManyFoldersCollectedWhileTested)
{
    TempDir dir;
    wxString deep = dir.Path();
    for (int level = 0; level < 30; ++level) {
        // The path keeps growing, so every level lies inside the one before: d0, then d0/d1, down
        // to thirty levels.
        deep += wxString::Format("/d%d", level);
        wxFileName::Mkdir(deep, 0777, wxPATH_MKDIR_FULL);
        WriteBytes(deep + "/note.txt", level % 7 == 0 ? Sjis(L"締切日 deadline") : Utf8(L"nothing here"));
    }
    for (int folder = 0; folder < 400; ++folder) {
        const wxString path = dir.File(wxString::Format("wide%03d", folder));
        wxFileName::Mkdir(path, 0777, wxPATH_MKDIR_FULL);
        // Folders 0, 13, 26 and so on up to 390 hold the Japanese word, 31 in all; the other 369
        // hold "deadline". No note here has both words.
        WriteBytes(path + "/a.txt", folder % 13 == 0 ? Utf8(L"締切日") : Sjis(L"会議 deadline"));
        WriteBytes(path + "/b.txt", "plain");
    }
    auto settings = OdSettings::Defaults();
    std::vector<OdFindItem> items;
    OdCollectFromDisk(dir.Path(), true, *settings, items);
    // Thirty nested folders with a note each make 60 items, and 400 wide folders with two files
    // each make 1200, so 1260 in all.
    ASSERT_EQ(items.size(), 30u * 2u + 400u * 3u);
    // The expected hits follow from the layout. Levels 0, 7, 14, 21 and 28 hold both words, so the
    // first keyword finds 5 + 31 = 36 notes, the second 5 + 369 = 374, and the two together just
    // the five deep ones.
    for (const wchar_t* keyword : {L"締切日", L"deadline", L"締切日 deadline"}) {
        const std::vector<wxString> plain = PlainSearch(items, keyword, false, true);
        EXPECT_FALSE(plain.empty()) << wxString(keyword).utf8_string();
        for (unsigned workers : {1u, 2u}) {
            EXPECT_EQ(OnDiskSearch(dir.Path(), true, *settings, keyword, false, true, workers), plain)
                << wxString(keyword).utf8_string() << ", " << workers << " workers";
        }
    }
}

// Skip pressed while the pool has tested a few items: exactly the hits among the items reported as
// tested are kept, though the held workers go on once released.
TEST(FindPass, StoppedPassKeepsTheHitsAmongTheTestedItems)
{
    std::vector<OdFindItem> items(40);
    std::vector<size_t> all(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].name = wxString::Format("item%zu", i);
        all[i] = i;
    }
    // Items 0 to 5 are answered at once; from 6 on, the test function blocks until the stop. The
    // pass can therefore not count a seventh item as tested before the progress call for six has
    // asked it to stop.
    const size_t heldFrom = 6;
    std::mutex mutex;
    std::condition_variable released;
    bool stopped = false;
    auto test = [&](const OdFindItem& item) {
        long index = 0;
        // The item's number is read back from its name, after the four letters of "item", because
        // the test function is given the item and not its index.
        item.name.Mid(4).ToLong(&index);
        if (static_cast<size_t>(index) >= heldFrom) {
            std::unique_lock<std::mutex> lock(mutex);
            // The wait checks the flag under the mutex, so a worker that arrives after the stop
            // goes straight through and a wake-up without cause does not release it early.
            released.wait(lock, [&] { return stopped; });
        }
        return index % 3 == 0;
    };
    size_t lastReported = 0;
    auto progress = [&](size_t tested) {
        lastReported = tested;
        if (tested < heldFrom)
            return true;
        // The flag is set under the same mutex the workers wait with, so the notification cannot
        // slip in between a worker's check and its sleep. Without this release the held workers
        // would never return from their item. Returning false is what ends the pass.
        std::lock_guard<std::mutex> lock(mutex);
        stopped = true;
        released.notify_all();
        return false;
    };
    size_t tested = 0;
    const std::vector<size_t> found = OdRunFindPass(items, all, test, progress, 2, &tested);
    EXPECT_EQ(lastReported, heldFrom);
    // What the user saw when stopping counts, not what the workers finished after.
    EXPECT_EQ(tested, heldFrom);
    // With six items tested, the hits are 0 and 3. Item 6 also divides by three and its worker may
    // well finish after the release, yet it must not appear.
    std::vector<size_t> expected;
    for (size_t i = 0; i < tested; ++i)
        if (i % 3 == 0)
            expected.push_back(i);
    EXPECT_EQ(found, expected);
}

// ---------------------------------------------------------------------------------------------
// The command

TEST(FindInFilesCommand, ParsesFolderOptionsAndKeyword)
{
    // A relative folder is joined to the working folder given to the parser, so "notes" becomes
    // "/work/notes". Words after the folder are joined with a space, options may stand anywhere
    // among them, and "--" ends the options, which makes a keyword like "--name" possible.
    struct Row {
        std::vector<wxString> args;
        bool ok;
        wxString folder, keyword;
        bool byName, byText, subfolders;
    } rows[] = {
        {{"--find-in-files", "notes", "abc"}, true, "/work/notes", "abc", false, true, true},
        {{"--find-in-files", "--name", "/n", "alpha", "beta", "--no-text", "--no-subfolders"}, true, "/n", "alpha beta",
         true, false, false},
        {{"--find-in-files", "/n", "--", "--name"}, true, "/n", "--name", false, true, true},
        {{"--find-in-files", "/n"}, false, "", "", false, true, true},
        {{"--find-in-files"}, false, "", "", false, true, true},
        {{"--find-in-files", "/n", "--bogus", "abc"}, false, "", "", false, true, true},
    };
    for (const Row& row : rows) {
        wxArrayString args;
        for (const wxString& arg : row.args)
            args.Add(arg);
        OdFindInFilesRequest request;
        wxString error;
        const bool ok = OdParseFindInFiles(args, "/work", request, error);
        const std::string what = wxJoin(args, ' ').utf8_string();
        ASSERT_EQ(ok, row.ok) << what;
        // A refused command line must explain itself. The remaining fields are not compared then,
        // so their values in the failing rows carry no meaning.
        if (!ok) {
            EXPECT_FALSE(error.empty()) << what;
            continue;
        }
        EXPECT_EQ(request.folder, row.folder) << what;
        EXPECT_EQ(request.keyword, row.keyword) << what;
        EXPECT_EQ(request.byName, row.byName) << what;
        EXPECT_EQ(request.byText, row.byText) << what;
        EXPECT_EQ(request.subfolders, row.subfolders) << what;
    }
}

TEST_F(FindTree, CommandExitCodes)
{
    struct Row {
        const char* what;
        wxString folder;
        const char* keyword;
        bool byName;
        int exit;
        size_t hits;
    } rows[] = {
        {"found", dir.Path(), "abc", false, FindInFilesFound, 3},
        {"nothing found", dir.Path(), "nowhere", false, FindInFilesNone, 0},
        {"no word", dir.Path(), "  ", false, FindInFilesError, 0},
        {"missing folder", dir.File("missing"), "abc", false, FindInFilesError, 0},
        {"a file is no folder", dir.File("note.txt"), "abc", true, FindInFilesError, 0},
    };
    for (const Row& row : rows) {
        OdFindInFilesRequest request;
        request.folder = row.folder;
        request.keyword = row.keyword;
        // The other choices stay at the request's own defaults. The first row's three hits depend
        // on them: they are found by text, two of them in subfolders.
        request.byName = row.byName;
        std::vector<wxString> hits;
        wxString error;
        EXPECT_EQ(OdRunFindInFiles(request, *settings, hits, error), row.exit) << row.what;
        EXPECT_EQ(hits.size(), row.hits) << row.what;
        // An error text goes with the error exit and with no other; finding nothing is an ordinary
        // answer and leaves it empty.
        EXPECT_EQ(error.empty(), row.exit != FindInFilesError) << row.what;
    }
}

// The installed command in its own process, without a display: paths one a line, in panel order.
TEST_F(FindTree, CommandRunsWithoutADisplay)
{
    if (!wxFileExists("./ondrel"))
        GTEST_SKIP() << "the program is not beside the tests";
    wxExecuteEnv env;
    // The map given to wxExecute becomes the child's whole environment, so it starts as a copy of
    // ours and the two display variables are then taken out.
    wxGetEnvMap(&env.env);
    env.env.erase("DISPLAY");
    env.env.erase("WAYLAND_DISPLAY");
    // Fixes the character set of the child, so the Japanese keyword and the printed paths do not
    // depend on the locale of the machine running the tests.
    env.env["LC_ALL"] = "C.UTF-8";
    // The child starts in the generated tree, which is what "." and "missing" in the rows refer
    // to.
    env.cwd = dir.Path();
    struct Row {
        wxString arguments;
        int exit;
        std::vector<wxString> lines;
    } rows[] = {
        {"--find-in-files . abc", 0, {"Notes/deep/lower.txt", "Notes/inner.txt", "note.txt"}},
        {wxString::FromUTF8("--find-in-files . ベータ"), 0, {"name.note.txt"}},
        {"--find-in-files . --name --no-text note", 0, {"Notes", "NOTEBOOK.rtf", "name.note.txt", "note.txt"}},
        {"--find-in-files . --name --no-text png", 0, {"pic.png"}},
        {"--find-in-files . --no-subfolders alpha beta", 0, {"both.txt"}},
        {"--find-in-files . nowhere", 1, {}},
        {"--find-in-files missing abc", 2, {}},
    };
    // Made absolute here because the child runs in another folder, where "./ondrel" would not lead
    // to the program.
    const wxString program = wxGetCwd() + "/ondrel";
    for (const Row& row : rows) {
        wxArrayString output, errors;
        // A synchronous call returns the exit code of the child, or -1 if it could not be started,
        // which no row expects. The command line is split at spaces, so "alpha beta" arrives as
        // two arguments.
        const long exit = wxExecute(program + " " + row.arguments, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE, &env);
        EXPECT_EQ(exit, row.exit) << row.arguments.utf8_string() << "\n" << wxJoin(errors, '\n').utf8_string();
        std::vector<wxString> lines;
        // Lines below the tree are shortened to relative paths. Anything else is kept as printed,
        // so a stray message in the output makes the comparison fail.
        for (const wxString& line : output)
            lines.push_back(line.StartsWith(dir.Path() + "/") ? line.Mid(dir.Path().length() + 1) : line);
        EXPECT_EQ(lines, row.lines) << row.arguments.utf8_string();
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Files too large to be read whole for a search

namespace {

// Reads the highest resident size of this process from the VmHWM line; atol skips the blanks
// before the number and stops at the unit. The result is -1 if the file cannot be opened or has no
// such line.
long PeakResidentKiB()
{
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    long kib = -1;
    while (status && fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kib = std::atol(line + 6);
    if (status)
        fclose(status);
    return kib;
}

// Same reading as the peak, but from VmRSS, the memory resident at this moment.
long ResidentKiB()
{
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    long kib = -1;
    while (status && fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            kib = std::atol(line + 6);
    if (status)
        fclose(status);
    return kib;
}

// Starts the peak of resident memory afresh from what is resident now.
bool ResetPeakResident()
{
    // On Linux, writing 5 to clear_refs sets the recorded peak back to the current resident size.
    // Without this, memory used by earlier tests would stay in the peak and hide or fake a growth.
    FILE* refs = fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return false;
    const bool written = fputs("5", refs) >= 0;
    // The text sits in the stream's buffer until the file is closed, so a refusal by the kernel
    // shows up in fclose. Closing comes first in the expression, so it happens even if fputs has
    // failed.
    return fclose(refs) == 0 && written;
}

// `head`, then ASCII lines up to `at`, `word` there, and ASCII lines up to `size` bytes.
std::string NoteWithWordAt(const std::string& head, size_t at, const std::string& word, size_t size)
{
    std::string bytes = head;
    const std::string line = "plain filler line\r\n";
    while (bytes.size() < at)
        bytes += line;
    // Cuts the overshoot so that the word starts exactly at `at`. With 19-byte lines, no head and
    // `at` = 100, the loop stops at 114 and 14 bytes are removed. The head must be shorter than
    // `at`, or its own end would be cut off.
    bytes.resize(at, 'x');
    bytes += word;
    // Whole lines are added, so the note ends at `size` or up to 18 bytes beyond it.
    while (bytes.size() < size)
        bytes += line;
    return bytes;
}

}  // namespace

// A file above the whole-read size is read in pieces: a word cut by the border between two pieces is
// still found, in UTF-8 and in Shift-JIS bytes, and the answer is decoding's.
TEST(FindLargeFile, WordAcrossPieceBordersAnswersAsDecoding)
{
    const size_t piece = OdLimits::FindPieceBytes;
    // Half a piece above the whole-read size, enough to send the file down the road that reads in
    // pieces.
    const size_t size = OdLimits::FindWholeReadBytes + piece / 2;
    const std::string utf8Head = Utf8(L"会議の資料です\r\n");
    const std::string sjisHead = Sjis(L"会議の資料です\r\n");
    // The offsets follow from the word lengths: 予定 has six bytes in UTF-8 and four in Shift-JIS.
    // Starting at piece - 1 leaves one byte before the border, piece - 5 leaves one after it, and
    // piece - 2 parts the two Shift-JIS characters. "agenda" at 2 * piece - 3 is split into "age"
    // and "nda". 予算 shares its first character with the word in the note and must still be missed.
    struct Row {
        const char* what;
        std::string bytes;
        wxString word;
        bool contains;
    } rows[] = {
        {"UTF-8 word cut after its first byte", NoteWithWordAt(utf8Head, piece - 1, Utf8(L"予定"), size), L"予定", true},
        {"UTF-8 word cut before its last byte", NoteWithWordAt(utf8Head, piece - 5, Utf8(L"予定"), size), L"予定", true},
        {"Shift-JIS word cut inside a character", NoteWithWordAt(sjisHead, piece - 1, Sjis(L"予定"), size), L"予定", true},
        {"Shift-JIS word cut between characters", NoteWithWordAt(sjisHead, piece - 2, Sjis(L"予定"), size), L"予定", true},
        {"ASCII word across the second border", NoteWithWordAt(sjisHead, 2 * piece - 3, "agenda", size), "agenda", true},
        {"word absent", NoteWithWordAt(sjisHead, piece - 2, Sjis(L"予定"), size), L"予算", false},
        {"word only in the other code's bytes", NoteWithWordAt(sjisHead, piece - 3, Utf8(L"予定"), size), L"予定", false},
    };
    auto settings = OdSettings::Defaults();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A smaller note would be read whole and the row would pass without touching a piece
        // border, so the size is made a condition.
        ASSERT_GT(row.bytes.size(), OdLimits::FindWholeReadBytes);
        // A new folder for each row, so the search from disk sees this one file and its hit count
        // can only be 0 or 1.
        TempDir dir;
        WriteBytes(dir.File("big.txt"), row.bytes);
        EXPECT_EQ(DecodedContains(row.bytes, row.word), row.contains) << "decoding";
        EXPECT_EQ(OdPlainTextFileContains(dir.File("big.txt"), row.word), row.contains) << "the panel's reader";
        std::vector<OdFindItem> items;
        const std::vector<size_t> found = OdFindOnDisk(dir.Path(), true, *settings, OdMakeFindPasses(row.word, false, true), items, 2);
        EXPECT_EQ(found.size(), row.contains ? 1u : 0u) << "the search from disk";
    }
}

// A 2 GB sparse file is searched in constant memory, whether it holds the word (cut by a piece border
// deep inside) or not.
TEST(FindLargeFile, SparseTwoGigabytesCostsBoundedMemory)
{
    // The shift is done in off_t because 2147483648 is one more than a signed 32-bit int can hold.
    const off_t size = off_t(2) << 30;
    const off_t at = (off_t(1) << 30) - 3;   // a piece border falls at 1 GiB
    struct Row {
        const char* what;
        bool withWord;
    } rows[] = {{"word inside", true}, {"no word", false}};
    auto settings = OdSettings::Defaults();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        const wxString path = dir.File("sparse.txt");
        WriteBytes(path, "");
        // Extending an empty file this way leaves a hole that reads as 0 bytes and takes up almost
        // no disk space.
        ASSERT_EQ(truncate(path.fn_str(), size), 0);
        if (row.withWord) {
            // Opened for update, since a mode starting with "w" would cut the file back to
            // nothing. The word goes to three bytes before 1 GiB, so "age" lies before the border
            // and "nda" after it.
            FILE* file = fopen(path.fn_str(), "r+b");
            ASSERT_TRUE(file);
            ASSERT_EQ(fseeko(file, at, SEEK_SET), 0);
            ASSERT_EQ(fwrite("agenda", 1, 6, file), 6u);
            fclose(file);
        }
        // Taken before the reset and before either search, as the base from which the growth is
        // measured.
        const long resident = ResidentKiB();
        ASSERT_TRUE(ResetPeakResident()) << "the peak of resident memory cannot be measured here";
        EXPECT_EQ(OdPlainTextFileContains(path, "agenda"), row.withWord) << "the panel's reader";
        std::vector<OdFindItem> items;
        const std::vector<size_t> found = OdFindOnDisk(dir.Path(), true, *settings, OdMakeFindPasses("agenda", false, true), items, 2);
        EXPECT_EQ(found.size(), row.withWord ? 1u : 0u) << "the search from disk";
        // Covers both searches, because the peak is not reset between them. Reading the file whole
        // would add about 2048 MiB, far beyond the limit of 64.
        const long growthMiB = (PeakResidentKiB() - resident) / 1024;
        EXPECT_LT(growthMiB, 64) << "peak memory grew by " << growthMiB << " MiB";
    }
}
