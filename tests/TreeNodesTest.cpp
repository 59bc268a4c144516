/*
 * Checks the rules that notes in the tree follow, without building a window or a tree control:
 * file kind from the name, sort order, the forms of item data, the read-only state and the
 * resolving of the root path. Most tests walk a table of rows and pass plain values straight to
 * the functions under test. The two read-only tests work on real files in a temporary folder,
 * because the answer comes from permission bits on disk. There the steps build on each other:
 * files written and locked early on are asked about again further down.
 */
#include "TestHarness.h"
#include "platform/OdSafeWrite.h"
#include "files/OdFileKind.h"
#include "files/OdNameOrder.h"
#include "tree/OdTreeCtrl.h"
#include "tree/OdTreeItemData.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

TEST(FileKind, ExtensionDecidesTheKind)
{
    // The same path can give two kinds: "map.odz" is KindOdz with odzEnabled set and falls back to
    // KindText without it.
    struct Row {
        const char* path;
        bool odzEnabled;
        FileKind kind;
    };
    // Only the part after the last dot of the last path component counts, in any letter case. So
    // "archive.png.txt" is text, while ".png" is an image although nothing stands before its dot.
    // No extension, an empty one or an unknown one such as "md" all end as text.
    const Row rows[] = {
        {"/notes/notes.TXT", true, KindText},
        {"/notes/notes", true, KindText},
        {"/notes/notes.md", true, KindText},
        {"/notes/a.PNG", true, KindPng},
        {"/notes/a.Rtf", true, KindRtf},
        {"/notes/a.bmp", true, KindBmp},
        {"/notes/map.odz", true, KindOdz},
        {"/notes/map.odz", false, KindText},
        {"/notes/MAP.ODZ", true, KindOdz},
        {"/notes/archive.png.txt", true, KindText},
        {"/notes.png/readme", true, KindText},   // a dot in a folder name is no extension
        {"/notes/.png", true, KindPng},
        {"/notes/trailing.", true, KindText},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetFileKind(row.path, row.odzEnabled), row.kind) << row.path << " odz " << row.odzEnabled;
    // The numeric values are pinned as well as the names, so reordering or inserting enumerators
    // fails here.
    EXPECT_EQ(KindBmp, 1);
    EXPECT_EQ(KindPng, 15);
    EXPECT_EQ(KindRtf, 16);
    EXPECT_EQ(KindText, 17);
    EXPECT_EQ(KindOdz, 18);
    EXPECT_TRUE(IsImageFile("x.BMP"));
    EXPECT_TRUE(IsImageFile("x.png"));
    EXPECT_FALSE(IsImageFile("x.rtf"));
    // Without a dot, "png" is the whole file name and not an extension.
    EXPECT_FALSE(IsImageFile("png"));
}

TEST(TreeOrder, FoldersFirstThenNamesByUtf16CodeUnits)
{
    auto file = [](const char* name) { return OdTreeItemData(true, wxString("/r/") + name, name, false, 0); };
    auto folder = [](const char* name) { return OdTreeItemData(true, wxString("/r/") + name, name, true, 1); };
    std::vector<OdTreeItemData> items;
    items.push_back(file("a"));
    items.push_back(file("Z"));
    items.push_back(folder("zeta"));
    items.push_back(file("B"));
    items.push_back(folder("Alpha"));
    items.push_back(file("B.txt"));
    items.push_back(file("_x"));
    // Pointers are sorted instead of the items. They stay valid only because nothing is added to
    // the items vector after this point.
    std::vector<const OdTreeItemData*> sorted;
    for (const auto& item : items)
        sorted.push_back(&item);
    // OdCompareItems gives a three-way result; std::sort needs a strict "less than", hence the
    // test against 0. Being a folder outranks the name: "zeta" lands before "B" although "z"
    // (0x7A) is above "B" (0x42).
    std::sort(sorted.begin(), sorted.end(),
              [](const OdTreeItemData* a, const OdTreeItemData* b) { return OdCompareItems(*a, *b) < 0; });
    std::vector<wxString> names;
    for (const auto* item : sorted)
        names.push_back(item->name);
    // Upper case letters come before "_" (0x5F), which comes before lower case; a prefix comes first.
    EXPECT_EQ(names, (std::vector<wxString>{"Alpha", "zeta", "B", "B.txt", "Z", "_x", "a"}));
}

TEST(TreeOrder, NameComparisonTable)
{
    struct Row {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    };
    // Where wchar_t has 32 bits, comparing raw values would put U+1F600 above U+FF21 and give 1.
    // Compared by UTF-16 units, its first unit D83D is below FF21, so -1 is expected.
    const Row rows[] = {
        {L"B", L"a", -1},
        {L"Z", L"a", -1},
        {L"abc", L"abc", 0},
        {L"ab", L"abc", -1},
        {L"", L"a", -1},
        {L"\u00e9", L"z", 1},
        // A character beyond U+FFFF is a surrogate pair (D83D ...), below U+E000..U+FFFF units.
        {L"\U0001F600", L"\uFF21", -1},
        {L"\U0001F600", L"\u00FF", 1},
        {L"\U0001F600a", L"\U0001F600b", -1},
    };
    for (const Row& row : rows) {
        // Only the sign is compared, so the size of the result is free: 7 becomes 1 - 0 = 1 and -7
        // becomes 0 - 1 = -1.
        int got = OdCompareNames(row.a, row.b);
        EXPECT_EQ((got > 0) - (got < 0), row.sign) << wxString(row.a).utf8_string() << " vs "
                                                   << wxString(row.b).utf8_string();
        // Swapped arguments must give the opposite sign, and equal names 0 both ways; a comparison
        // without this symmetry would break sorting.
        int back = OdCompareNames(row.b, row.a);
        EXPECT_EQ((back > 0) - (back < 0), -row.sign);
    }
}

TEST(TreeNodes, ItemDataForms)
{
    // Built from a path alone, the item is a listed folder whose name is the full path, not its
    // last component.
    OdTreeItemData root("/home/u/notes");
    EXPECT_EQ(root.path, "/home/u/notes");
    EXPECT_EQ(root.name, "/home/u/notes");
    EXPECT_TRUE(root.listed);
    EXPECT_TRUE(root.isFolder);
    EXPECT_EQ(root.origin, OriginFolder);

    OdTreeItemData file(true, "/r/a.txt", "a.txt", false, OriginFile);
    EXPECT_EQ(file.GetPath(), "/r/a.txt");
    EXPECT_EQ(file.cutFrom, nullptr);

    // A text without a file yet keeps its path and name empty and remembers only the folder it
    // belongs to. With no path there is no file to ask, so it does not count as read-only.
    OdTreeItemDataNoName fresh("/r/sub");
    EXPECT_TRUE(fresh.path.empty());
    EXPECT_TRUE(fresh.name.empty());
    EXPECT_EQ(fresh.folder, "/r/sub");
    EXPECT_TRUE(fresh.listed);
    EXPECT_FALSE(fresh.isFolder);
    EXPECT_EQ(fresh.origin, OriginNewText);
    EXPECT_FALSE(fresh.IsReadOnly());
    EXPECT_STREQ(OdNoNameLabel, "<Nothing>");
}

TEST(TreeNodes, ReadOnlyIsTheOwnerWriteBitAndPicksTheIcon)
{
    testutil::TempDir dir;
    struct Row {
        const char* name;
        bool readOnly;
        int icon;
    };
    // Images have a single icon: "d.png" is read-only and still expects IconImage, whereas text,
    // rtf and odz each have a read-only variant.
    const Row rows[] = {
        {"a.txt", false, IconText},  {"a2.txt", true, IconTextReadOnly}, {"b.rtf", false, IconRtf},
        {"b2.rtf", true, IconRtfReadOnly}, {"c.odz", false, IconOdz}, {"c2.odz", true, IconOdzReadOnly},
        {"d.png", true, IconImage},  {"e.bmp", false, IconImage},       {"notes", true, IconTextReadOnly},
    };
    for (const Row& row : rows) {
        wxString path = dir.File(row.name);
        testutil::WriteBytes(path, "x");
        if (row.readOnly)
            chmod(path.fn_str(), 0444);
        OdTreeItemData data(true, path, row.name, false, OriginFile);
        EXPECT_EQ(data.IsReadOnly(), row.readOnly) << row.name;
        EXPECT_EQ(GetItemIcon(row.name, data, true), row.icon) << row.name;
    }
    // Without the tag canvas an odz file is plain text.
    OdTreeItemData odz(true, dir.File("c2.odz"), "c2.odz", false, OriginFile);
    EXPECT_EQ(GetItemIcon("c2.odz", odz, false), IconTextReadOnly);
    // A path that cannot be read is not read-only.
    OdTreeItemData missing(true, dir.File("missing.txt"), "missing.txt", false, OriginFile);
    EXPECT_FALSE(missing.IsReadOnly());
    // A new text that got its file answers like any file.
    OdTreeItemDataNoName saved(dir.Path());
    // The path is set after construction and the answer follows it, so the state is not fixed when
    // the item is built. The loop above left a2.txt at mode 0444.
    saved.path = dir.File("a2.txt");
    EXPECT_TRUE(saved.IsReadOnly());
}

TEST(TreeNodes, SettingReadOnlyChangesTheFileButNeverAnImage)
{
    testutil::TempDir dir;
    wxString text = dir.File("n.txt");
    wxString image = dir.File("p.png");
    testutil::WriteBytes(text, "x");
    testutil::WriteBytes(image, "x");
    // Starting with group write set shows which bits each call touches: 0664 loses every write bit
    // and becomes 0444, then gains only 0200 and ends at 0644, not back at 0664.
    chmod(text.fn_str(), 0664);
    chmod(image.fn_str(), 0664);

    OdTreeItemData textData(true, text, "n.txt", false, OriginFile);
    ASSERT_TRUE(SetItemReadOnly(&textData, nullptr).Ok());
    struct stat st;
    stat(text.fn_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_TRUE(textData.IsReadOnly());
    ASSERT_TRUE(SetItemWritable(&textData, nullptr).Ok());
    stat(text.fn_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);   // only the owner gets write back

    OdTreeItemData imageData(true, image, "p.png", false, OriginFile);
    // For an image the call reports success yet leaves the mode alone, so Ok() does not prove that
    // the file became read-only.
    EXPECT_TRUE(SetItemReadOnly(&imageData, nullptr).Ok());
    stat(image.fn_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0664u);

    OdTreeItemData folderData(true, dir.Path(), "x", true, OriginFolder);
    ASSERT_TRUE(SetItemReadOnly(&folderData, nullptr).Ok());
    stat(dir.Path().fn_str(), &st);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    // An ordinary user cannot remove entries from a folder without write permission, so it is made
    // writable again before the temporary folder goes out of scope.
    ASSERT_TRUE(SetItemWritable(&folderData, nullptr).Ok());

    OdTreeItemData missing(true, dir.File("gone.txt"), "gone.txt", false, OriginFile);
    // Changing a missing file is reported as a failure, unlike IsReadOnly, which just answers
    // false for one.
    EXPECT_FALSE(SetItemReadOnly(&missing, nullptr).Ok());
}

TEST(TreeRoot, ResolvesDotPrefixesAgainstTheCurrentDirectory)
{
    struct Row {
        const char* configured;
        const char* expected;
    };
    // The current directory is passed in, so these paths need not exist. A trailing slash is
    // dropped, and a plain relative name is resolved like one with "./" in front.
    const Row rows[] = {
        {"./notes", "/home/u/work/notes"},
        {"../notes", "/home/u/notes"},
        {".", "/home/u/work"},
        {"..", "/home/u"},
        {"./a/b/", "/home/u/work/a/b"},
        {"notes", "/home/u/work/notes"},
        {"/srv/notes", "/srv/notes"},
        {"/srv/notes/", "/srv/notes"},
        // A hidden folder name is a name, not "." followed by text.
        {".notes", "/home/u/work/.notes"},
        {"..notes", "/home/u/work/..notes"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OdTreeCtrl::ResolveRootPath(row.configured, "/home/u/work"), row.expected) << row.configured;
    // The file system root has no parent, so ".." stays at "/", and joining must not double the
    // slash.
    EXPECT_EQ(OdTreeCtrl::ResolveRootPath("../x", "/"), "/x");
    EXPECT_EQ(OdTreeCtrl::ResolveRootPath("./x", "/"), "/x");
}
