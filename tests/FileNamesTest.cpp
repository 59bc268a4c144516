/*
 * Checks the rules for names: proposals for new notes and folders, names for copies, names typed
 * for new texts, rename labels and the text of the erase question. The functions under test work
 * on strings, settings and an existence test handed in by the caller, so no file is created here.
 * Most tests run a table of cases, where a row holds the input and the exact result expected.
 */
#include "TestHarness.h"
#include "base/OdMessages.h"
#include "settings/OdSettings.h"
#include "files/OdFileNames.h"

#include <set>

namespace {

// Takes a comma-separated list. An empty string leaves no extension registered.
std::unique_ptr<OdSettings> SettingsWith(const wxString& extensions)
{
    auto settings = OdSettings::Defaults();
    settings->SetFileExtText(extensions);
    return settings;
}

// An existence test over a fixed set of paths.
OdExistsTest ExistingIn(std::set<wxString> paths)
{
    // The set is captured by value, so the returned test stays valid after this call. Paths are
    // compared as exact strings, folder included.
    return [paths](const wxString& path) { return paths.count(path) > 0; };
}

}  // namespace

TEST(FileNames, ProposalsCountUpFromTheDate)
{
    // Day and month have one digit each, so the expected 03 and 07 also check the zero padding.
    const wxDateTime day(7, wxDateTime::Mar, 2024);
    // Counter 0 leaves the suffix out. An empty extension, two lines on, leaves out the dot as
    // well.
    EXPECT_EQ(OdProposedName(day, 0, "txt"), "2024-03-07.txt");
    EXPECT_EQ(OdProposedName(day, 1, "txt"), "2024-03-07_#1.txt");
    EXPECT_EQ(OdProposedName(day, 12, ""), "2024-03-07_#12");

    EXPECT_EQ(OdProposeNewName("/n", day, "txt", ExistingIn({})), "2024-03-07.txt");
    EXPECT_EQ(OdProposeNewName("/n", day, "txt", ExistingIn({"/n/2024-03-07.txt"})), "2024-03-07_#1.txt");
    // The counter rises until a name is free: the plain date and _#1 are taken, so _#2 comes out.
    EXPECT_EQ(OdProposeNewName("/n", day, "txt", ExistingIn({"/n/2024-03-07.txt", "/n/2024-03-07_#1.txt"})),
              "2024-03-07_#2.txt");
    // Folder proposals have no extension; a file of that name is in the way just as well.
    EXPECT_EQ(OdProposeNewName("/n", day, "", ExistingIn({"/n/2024-03-07"})), "2024-03-07_#1");
    // The same name is taken in /n but not in /m, so the folder must be part of the path that is
    // looked up.
    EXPECT_EQ(OdProposeNewName("/m", day, "", ExistingIn({"/n/2024-03-07"})), "2024-03-07");
}

TEST(FileNames, CopyNames)
{
    // The counter goes before the last extension, so a.tar.gz with 1 gives a.tar_#1.gz. A leading
    // dot starts no extension (.hidden_#0), and a folder's dot belongs to its name (dir.v2_#0).
    // Counter 0 is written out here, unlike in OdProposedName.
    struct Case {
        const char* name;
        bool isFolder;
        int counter;
        const char* expected;
    } cases[] = {
        {"name.ext", false, 0, "name_#0.ext"},
        {"name.ext", false, 3, "name_#3.ext"},
        {"a.tar.gz", false, 1, "a.tar_#1.gz"},
        {"noext", false, 0, "noext_#0"},
        {".hidden", false, 0, ".hidden_#0"},
        {"dir.v2", true, 0, "dir.v2_#0"},
        {"dir", true, 5, "dir_#5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OdCopyName(c.name, c.isFolder, c.counter), c.expected) << c.name;

    EXPECT_EQ(OdFreeCopyName("/f", "n.txt", false, ExistingIn({})), "n.txt") << "a free name is kept";
    EXPECT_EQ(OdFreeCopyName("/f", "n.txt", false, ExistingIn({"/f/n.txt"})), "n_#0.txt");
    // Counting starts at 0 once the plain name is taken; with n_#0.txt taken too, n_#1.txt is
    // next.
    EXPECT_EQ(OdFreeCopyName("/f", "n.txt", false, ExistingIn({"/f/n.txt", "/f/n_#0.txt"})), "n_#1.txt");
    EXPECT_EQ(OdFreeCopyName("/f", "d", true, ExistingIn({"/f/d", "/f/d_#0"})), "d_#1");
}

TEST(FileNames, NewTextNamesGetAnExtensionAndLoseForbiddenCharacters)
{
    auto settings = SettingsWith("txt,md");
    // The first registered extension, txt, is appended when the name does not end in a registered
    // one, so note.doc becomes note.doc.txt. Case is ignored in that check but kept in the name
    // (note.MD). Slashes go too, so x/../y.md cannot point to another folder and becomes x..y.md.
    struct Case {
        const char* typed;
        const char* name;
        bool extensionAdded;
    } cases[] = {
        {"note.txt", "note.txt", false},
        {"note.MD", "note.MD", false},
        {"note", "note.txt", true},
        {"note.doc", "note.doc.txt", true},
        {"a:b", "ab.txt", true},
        {"x/../y.md", "x..y.md", false},
        {"::", ".txt", true},
        {"q?.txt", "q.txt", false},
    };
    for (const Case& c : cases) {
        OdNewTextName result = OdCheckNewTextName(wxString::FromUTF8(c.typed), *settings);
        EXPECT_EQ(result.name, wxString::FromUTF8(c.name)) << c.typed;
        EXPECT_EQ(result.extensionAdded, c.extensionAdded) << c.typed;
        // Even "::", which loses all its characters, is not empty, because the added extension
        // leaves .txt.
        EXPECT_FALSE(result.empty) << c.typed;
    }
    // Only a registered extension made of forbidden characters can leave nothing (message 118).
    auto odd = SettingsWith("*");
    OdNewTextName nothing = OdCheckNewTextName("*", *odd);
    EXPECT_FALSE(nothing.extensionAdded);
    EXPECT_TRUE(nothing.empty);
    // Without any registered extension nothing can be appended.
    auto none = SettingsWith("");
    OdNewTextName bare = OdCheckNewTextName("plain", *none);
    EXPECT_EQ(bare.name, "plain");
    EXPECT_FALSE(bare.extensionAdded);
}

TEST(FileNames, RenameLabels)
{
    auto settings = SettingsWith("txt,rtf");
    // A label is refused rather than mended: "new" fails here, though a new text of that name
    // would get an extension. Files need a registered extension in either case; folders need none.
    // A slash or a trailing dot is refused for both.
    struct Case {
        const char* label;
        bool isFolder;
        bool accepted;
    } cases[] = {
        {"new.txt", false, true},    {"new.RTF", false, true},  {"new.doc", false, false},
        {"new", false, false},       {"", false, false},        {"new.txt.", false, false},
        {"sub/new.txt", false, false}, {"../x.txt", false, false},
        {"folder", true, true},      {"folder.d", true, true},  {"folder.", true, false},
        {"..", true, false},         {".", true, false},        {"a/b", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OdIsAcceptableLabel(c.label, c.isFolder, *settings), c.accepted) << c.label;
}

TEST(FileNames, ReadOnlyRenamesKeepTheExtensionExactly)
{
    // Unlike the label check, this one is case-sensitive: a.txt to a.TXT counts as a change. The
    // last extension alone matters (a.b.txt to c.txt keeps it), and atxt has none for want of a
    // dot.
    struct Case {
        const char* from;
        const char* to;
        bool kept;
    } cases[] = {
        {"a.txt", "b.txt", true}, {"a.txt", "a.TXT", false}, {"a.txt", "a.rtf", false},
        {"a.b.txt", "c.txt", true}, {"plain", "other", true}, {"plain", "plain.txt", false},
        {"a.txt", "atxt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OdRenameKeepsExtension(c.from, c.to), c.kept) << c.from << " -> " << c.to;
}

// The erase question says what goes to the trash: how many items and the first names, folders marked.
TEST(FileNames, EraseQuestionNamesWhatGoes)
{
    const wxString ask = OdMsg(87) + "\n\n";
    // One item uses message 197, several use 198 with the count. At most five names are listed:
    // seven items give five names and message 199 with the remaining 2. Control characters are
    // written as escapes, so a name cannot break the line or fake another entry, and a folder's
    // slash follows the escaped name.
    const struct {
        const char* name;
        std::vector<OdEraseEntry> items;
        wxString text;
    } cases[] = {
        {"one_file", {{"a.txt", false}}, ask + OdMsg(197) + "\na.txt"},
        {"one_folder", {{"Parent", true}}, ask + OdMsg(197) + "\nParent/"},
        {"three", {{"Parent", true}, {"a.txt", false}, {"<Nothing>", false}},
         ask + wxString::Format(OdMsg(198), 3ul) + "\nParent/\na.txt\n<Nothing>"},
        {"five_all_named",
         {{"1", false}, {"2", false}, {"3", false}, {"4", false}, {"5", false}},
         ask + wxString::Format(OdMsg(198), 5ul) + "\n1\n2\n3\n4\n5"},
        {"seven_five_named",
         {{"1", false}, {"2", true}, {"3", false}, {"4", false}, {"5", false}, {"6", false}, {"7", false}},
         ask + wxString::Format(OdMsg(198), 7ul) + "\n1\n2/\n3\n4\n5\n" + wxString::Format(OdMsg(199), 2ul)},
        // A name is one line of the question, whatever characters it holds.
        {"newline_in_name", {{"a\nb.txt", false}, {"tab\there", true}},
         ask + wxString::Format(OdMsg(198), 2ul) + "\na\\nb.txt\ntab\\there/"},
        {"other_controls", {{wxString("x\x1b[2Jy") + wxUniChar(0x85), false}},
         ask + OdMsg(197) + "\nx\\x1B[2Jy\\u{0085}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OdEraseQuestion(c.items), c.text);
    }
    // The rows above build their expected text from the same message, so they would not notice a
    // missing placeholder.
    EXPECT_TRUE(OdMsgIn(198, 1).Contains("%lu")) << "the count is filled in";
}
