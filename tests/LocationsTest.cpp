// Where the program finds its data and keeps the user's files: portable folder or installed tree,
// the first start of an installed program, and what the command line asks to show or print.
#include "TestHarness.h"
#include "app/OdCommandLine.h"
#include "base/OdMenus.h"
#include "base/OdMessages.h"
#include "base/OdPaths.h"
#include "pages/OdNotebook.h"
#include "platform/OdFileTransfer.h"
#include "settings/OdSettings.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include <map>
#include <memory>
#include <regex>
#include <sys/stat.h>

using testutil::ReadBytes;
using testutil::TempDir;
using testutil::WriteBytes;

namespace {

// Makes missing parent folders too. The ASSERT works because the function returns void, and a
// failure leaves only this helper, not the test that called it.
void MakeFolder(const wxString& path) { ASSERT_TRUE(wxFileName::Mkdir(path, 0755, wxPATH_MKDIR_FULL)) << path; }

// The macro is a string literal, so it becomes a wxString first and the + can join the two.
wxString SourceResources() { return wxString(ONDREL_TEST_DATA) + "/../../resources"; }

// Every file and folder under `root` with its content, to tell whether anything changed.
std::map<wxString, std::string> Snapshot(const wxString& root)
{
    // Keyed by path, so two snapshots are equal exactly when they hold the same paths with the
    // same bytes.
    std::map<wxString, std::string> entries;
    wxArrayString files;
    // GetAllFiles goes down into subfolders but adds only files to the list.
    wxDir::GetAllFiles(root, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& file : files)
        entries[file] = ReadBytes(file);
    wxDir dir(root);
    wxString name;
    // Lists the folders directly under `root`. The slash at the end of the key keeps a folder
    // apart from a file of the same name.
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
        entries[root + "/" + name + "/"] = "";
    return entries;
}

// Restores the process-wide locations when a test is done with them.
struct ScopedLocations {
    // Captured when the object is made, so it must be declared before the test calls
    // OdSetLocations. The destructor puts the value back on every way out, a failed ASSERT
    // included.
    OdLocations saved = OdGetLocations();
    ~ScopedLocations() { OdSetLocations(saved); }
};

// An installed tree <prefix>/bin, <prefix>/share/ondrel holding the shipped template and demo notes,
// and a home folder.
struct InstalledTree {
    // Must stay the first member: `prefix` and `home` are built from it, and members are
    // initialised in the order they are declared.
    TempDir dir;
    wxString prefix = dir.File("usr");
    wxString home = dir.File("home");
    OdEnvironment env;

    InstalledTree()
    {
        MakeFolder(prefix + "/bin");
        // The Files folder is what makes share/ondrel count as an installed tree; without it the
        // locations would come out as portable.
        MakeFolder(prefix + "/share/ondrel/Files/Bmp");
        MakeFolder(home);
        // EXPECT, because an ASSERT returns from the function and cannot be used in a constructor.
        EXPECT_TRUE(OdCopyFile(SourceResources() + "/DemoOd.ini", prefix + "/share/ondrel/DemoOd.ini").Ok());
        EXPECT_TRUE(OdCopyFolderTree(SourceResources() + "/DemoNotes", prefix + "/share/ondrel/DemoNotes").Ok());
        // The XDG values in `env` stay unset, so settings and cache go to their default places
        // under `home`.
        env.executableFolder = prefix + "/bin";
        env.home = home;
    }
    // Works out the locations without making them the process-wide ones.
    OdLocations Decide() const { return OdDecideLocations(env); }
};

}  // namespace

// Builds one folder layout per case and asks for the locations with only the program's folder
// changing, so what lies around that folder decides the result.
TEST(Locations, PortableOrInstalledByWhatIsBesideTheProgram)
{
    TempDir dir;
    MakeFolder(dir.File("portable/Files/Bmp"));
    // Has Files both beside the program and under share/ondrel, to show which of the two comes
    // first.
    MakeFolder(dir.File("both/bin/Files"));
    MakeFolder(dir.File("both/share/ondrel/Files"));
    MakeFolder(dir.File("installed/bin"));
    MakeFolder(dir.File("installed/share/ondrel/Files"));
    MakeFolder(dir.File("alone/bin"));
    MakeFolder(dir.File("dataless/bin"));
    MakeFolder(dir.File("dataless/share/ondrel"));   // no Files/ in it: not an installed tree

    struct Case { const char* name; const char* exeFolder; bool installed; };
    const Case cases[] = {
        {"build or portable folder", "portable", false},
        {"Files beside the program wins over an installed tree", "both/bin", false},
        {"installed tree", "installed/bin", true},
        {"nothing around the program keeps today's layout", "alone/bin", false},
        {"share/ondrel without Files", "dataless/bin", false},
    };
    for (const Case& c : cases) {
        OdEnvironment env;
        env.executableFolder = dir.File(c.exeFolder);
        // Only a path: no such folder is made, as deciding the locations must not depend on it.
        env.home = dir.File("home");
        OdLocations got = OdDecideLocations(env);
        EXPECT_EQ(got.installed, c.installed) << c.name;
        if (!c.installed) {
            // Today's layout: everything relative to the working folder, Od.ini there.
            EXPECT_EQ(got.filesFolder, "Files") << c.name;
            EXPECT_EQ(got.shortcutFile, "Files/Menu/ShortCut.csv") << c.name;
            EXPECT_TRUE(got.settingsFolder.empty()) << c.name;
            EXPECT_TRUE(got.scratchBase.empty()) << c.name;
        }
    }
}

TEST(Locations, InstalledKeepsTheUsersFilesInTheXdgFolders)
{
    TempDir dir;
    MakeFolder(dir.File("usr/bin"));
    MakeFolder(dir.File("usr/share/ondrel/Files"));
    const wxString home = dir.File("home");

    struct Case { const char* name; const char* config; const char* cache; wxString settings, scratch; };
    // A variable counts only when it holds an absolute path: "/cfg" gives "/cfg/ondrel", while
    // "cfg" is treated like an empty value and falls back to the folder under home.
    const Case cases[] = {
        {"defaults under home", "", "", home + "/.config/ondrel", home + "/.cache/ondrel"},
        {"variables set", "/cfg", "/cache", "/cfg/ondrel", "/cache/ondrel"},
        {"relative values are ignored", "cfg", "cache", home + "/.config/ondrel", home + "/.cache/ondrel"},
    };
    for (const Case& c : cases) {
        OdEnvironment env;
        env.executableFolder = dir.File("usr/bin");
        env.home = home;
        env.xdgConfigHome = c.config;
        env.xdgCacheHome = c.cache;
        OdLocations got = OdDecideLocations(env);
        ASSERT_TRUE(got.installed) << c.name;
        EXPECT_EQ(got.dataFolder, dir.File("usr/share/ondrel")) << c.name;
        EXPECT_EQ(got.filesFolder, dir.File("usr/share/ondrel/Files")) << c.name;
        EXPECT_EQ(got.settingsFolder, c.settings) << c.name;
        // ShortCut.csv lies directly in the settings folder here, whereas the portable layout has
        // it under Files/Menu.
        EXPECT_EQ(got.shortcutFile, c.settings + "/ShortCut.csv") << c.name;
        EXPECT_EQ(got.scratchBase, c.scratch) << c.name;
    }
    // The data folder is found from the program's own folder, however it was reached.
    EXPECT_EQ(OdInstalledDataFolder(dir.File("usr/bin/../bin")), dir.File("usr/share/ondrel"));
}

TEST(Locations, FilesPathsFollowTheLocations)
{
    // Taken before the change below; without it later tests in the same process would see the
    // invented installed folder.
    ScopedLocations restore;
    // Relies on the process still having its portable locations at this point.
    EXPECT_EQ(OdFilesPath("Bmp/splash.bmp"), "Files/Bmp/splash.bmp");
    EXPECT_EQ(OdResolveFilesReference("./Files/Manual/Manual.html"), "Files/Manual/Manual.html");

    OdLocations installed;
    installed.installed = true;
    installed.filesFolder = "/usr/share/ondrel/Files";
    OdSetLocations(installed);
    EXPECT_EQ(OdFilesPath("Bmp/splash.bmp"), "/usr/share/ondrel/Files/Bmp/splash.bmp");
    struct Case { const char* reference; const char* resolved; };
    // A reference starting with Files/, with or without "./", moves to the installed folder. An
    // absolute path stays as it is even with Files/ inside it, and so does a web address.
    const Case cases[] = {
        {"./Files/Manual/Manual.html", "/usr/share/ondrel/Files/Manual/Manual.html"},
        {"Files/Manual/Manual.html", "/usr/share/ondrel/Files/Manual/Manual.html"},
        {"/elsewhere/Files/Manual.html", "/elsewhere/Files/Manual.html"},
        {"https://ondrel.org/", "https://ondrel.org/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OdResolveFilesReference(c.reference), c.resolved) << c.reference;
}

TEST(Locations, FirstStartSeedsPrivateSettingsAndCopiesTheDemoNotesHome)
{
    InstalledTree tree;
    OdLocations locations = tree.Decide();
    ASSERT_TRUE(locations.installed);
    // Taken before seeding, to show at the end that the shipped files were only read.
    const auto shipped = Snapshot(tree.prefix);

    ASSERT_TRUE(OdSeedUserSettings(locations, tree.home).Ok());
    const wxString demo = tree.home + "/Ondrel demo notes";
    const wxString ini = tree.home + "/.config/ondrel/Od.ini";
    struct stat st;
    // Uses stat directly because the permission bits are needed. The mask 0777 drops the file
    // type, and 0700 means full access for the owner and none for anyone else.
    ASSERT_EQ(stat(locations.settingsFolder.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the settings folder is the user's alone";
    EXPECT_TRUE(wxFileExists(demo + "/Welcome.txt"));
    EXPECT_TRUE(wxFileExists(demo + "/Journal/2026-12-15.txt"));
    EXPECT_EQ(ReadBytes(demo + "/Welcome.txt"), ReadBytes(SourceResources() + "/DemoNotes/Welcome.txt"));

    // The seeded settings name the copy, never the shipped folder, and start single-instance.
    std::string text = ReadBytes(ini);
    // Any @ROOT@ left over would mean that a placeholder was not replaced by the path of the copy.
    EXPECT_EQ(text.find("@ROOT@"), std::string::npos);
    // `usr` and `home` lie side by side in the temporary folder, so the prefix cannot turn up as
    // part of the demo copy's own path.
    EXPECT_EQ(text.find(tree.prefix.utf8_string()), std::string::npos);
    // Loads the seeded file the way the program does, which shows that it is also readable as
    // settings and not merely present.
    OdSettings settings(locations.settingsFolder);
    EXPECT_EQ(settings.path, ini);
    // Exactly one root must be there before entry 0 is read.
    ASSERT_EQ(settings.GetRootCount(), 1u);
    EXPECT_EQ(settings.GetRootEntry(0)->path, demo);
    ASSERT_EQ(settings.last_edited.size(), 1u);
    EXPECT_EQ(settings.last_edited[0], demo + "/Welcome.txt");
    EXPECT_TRUE(settings.check_double_exec);

    EXPECT_EQ(Snapshot(tree.prefix), shipped) << "nothing under the installed tree changes";

    // A later start finds Od.ini and leaves everything as the user has it.
    WriteBytes(ini, "<ver0_5><tab_width>4</tab_width></ver0_5>\n");
    WriteBytes(demo + "/Welcome.txt", "mine\n");
    // Must report success although it does nothing: an existing Od.ini is the normal case, not an
    // error.
    ASSERT_TRUE(OdSeedUserSettings(locations, tree.home).Ok());
    EXPECT_EQ(ReadBytes(ini), "<ver0_5><tab_width>4</tab_width></ver0_5>\n");
    EXPECT_EQ(ReadBytes(demo + "/Welcome.txt"), "mine\n");
    // A repeated copy would have gone here, because the first name is taken.
    EXPECT_FALSE(wxDirExists(tree.home + "/Ondrel demo notes 2"));
}

// The welcome note sends the reader to menu items by their way there ("Support > Help (F1)"): each is
// an item of that menu on the menu bar, with that key when one is named.
TEST(Locations, WelcomeNoteNamesMenuItemsThatExist)
{
    if (OdLanguage != 1)
        GTEST_SKIP() << "the welcome note is written in English";
    // The bar is not attached to a frame that would own it, so the test holds it in a unique_ptr.
    std::unique_ptr<wxMenuBar> bar(OdBuildMenuBar([](int id) { return OdMsg(id); }, OdMenuChecks()));
    const std::string note = ReadBytes(SourceResources() + "/DemoNotes/Welcome.txt");
    // Group 1 is the menu, group 2 the item and group 3 the optional key: "Support > Help (F1)"
    // gives Support, Help and F1. Menu and item names are matched as single words of plain
    // letters.
    const std::regex way(R"(([A-Za-z]+) > ([A-Za-z]+)(?: \(([^)]+)\))?)");
    int named = 0;
    // The matches point into `note`, so that string has to stay alive and unchanged during the
    // loop.
    for (std::sregex_iterator it(note.begin(), note.end(), way), end; it != end; ++it, ++named) {
        const std::smatch& m = *it;
        SCOPED_TRACE(m.str());
        const int menu = bar->FindMenu(m.str(1));
        // Stops here because GetMenu needs a valid index.
        ASSERT_NE(menu, wxNOT_FOUND) << "no menu " << m.str(1);
        const wxMenuItem* found = nullptr;
        // GetItemLabelText leaves out the mnemonic mark and the key, so it can be compared with
        // the bare word from the note.
        for (const wxMenuItem* item : bar->GetMenu(menu)->GetMenuItems())
            if (item->GetItemLabelText() == wxString(m.str(2)))
                found = item;
        ASSERT_NE(found, nullptr) << "no item " << m.str(2);
        if (m[3].matched) {
            // The full label keeps its key after a tab, so the part behind the tab is what the
            // note gives in brackets.
            EXPECT_EQ(found->GetItemLabel().AfterFirst('\t'), wxString(m.str(3)));
        }
    }
    // Without a minimum the test would pass having checked nothing if the pattern no longer
    // matched the note.
    EXPECT_GE(named, 2);
}

// Seeding counts upwards until a name is free. With "Ondrel demo notes" and "Ondrel demo notes 2"
// both there, the copy goes to "Ondrel demo notes 3".
TEST(Locations, SeedingNeverWritesIntoAFolderTheUserHas)
{
    InstalledTree tree;
    OdLocations locations = tree.Decide();
    MakeFolder(tree.home + "/Ondrel demo notes");
    WriteBytes(tree.home + "/Ondrel demo notes/Welcome.txt", "the user's own\n");
    // Left empty on purpose: an empty folder is still the user's and must be passed over as well.
    MakeFolder(tree.home + "/Ondrel demo notes 2");

    ASSERT_TRUE(OdSeedUserSettings(locations, tree.home).Ok());
    EXPECT_EQ(ReadBytes(tree.home + "/Ondrel demo notes/Welcome.txt"), "the user's own\n");
    EXPECT_FALSE(wxFileExists(tree.home + "/Ondrel demo notes 2/Welcome.txt"));
    EXPECT_TRUE(wxFileExists(tree.home + "/Ondrel demo notes 3/Welcome.txt"));
    OdSettings settings(locations.settingsFolder);
    // The settings must name the folder really used, not the first name tried.
    EXPECT_EQ(settings.GetRootEntry(0)->path, tree.home + "/Ondrel demo notes 3");
}

TEST(Locations, FailedSeedingLeavesNoSettings)
{
    // `damage` breaks one thing that seeding needs.
    struct Case { const char* name; std::function<void(InstalledTree&)> damage; };
    const Case cases[] = {
        {"no template", [](InstalledTree& t) { wxRemoveFile(t.prefix + "/share/ondrel/DemoOd.ini"); }},
        {"no demo notes", [](InstalledTree& t) { wxFileName::Rmdir(t.prefix + "/share/ondrel/DemoNotes", wxPATH_RMDIR_RECURSIVE); }},
        {"settings folder cannot be made", [](InstalledTree& t) { WriteBytes(t.home + "/.config", "a file"); }},
    };
    for (const Case& c : cases) {
        // A new tree for each case, so one damage does not carry over to the next.
        InstalledTree tree;
        // Decided while the tree is still whole, so the failure arises in the seeding itself.
        OdLocations locations = tree.Decide();
        c.damage(tree);
        EXPECT_FALSE(OdSeedUserSettings(locations, tree.home).Ok()) << c.name;
        // A later start takes an existing Od.ini as a sign that seeding is done, so one left
        // behind by a failure would keep it from being tried again.
        EXPECT_FALSE(wxFileExists(locations.settingsFolder + "/Od.ini")) << c.name;
    }
    // A portable program is never seeded.
    InstalledTree tree;
    // Default locations are not marked as installed, which alone must be enough to refuse, as this
    // tree is undamaged.
    EXPECT_FALSE(OdSeedUserSettings(OdLocations(), tree.home).Ok());
}

// Relative arguments are resolved against the folder passed in, not the process's own working
// folder.
TEST(CommandLine, ExistingFilesAndFoldersAreShownTheRestIgnored)
{
    TempDir dir;
    MakeFolder(dir.File("notes"));
    WriteBytes(dir.File("notes/a b.txt"), "a\n");
    wxArrayString args;
    for (const wxString& a : {wxString("notes/a b.txt"), dir.File("notes"), wxString("./notes/../notes/a b.txt"),
                              wxString("missing.txt"), wxString("--unknown"), wxString("-x")})
        args.Add(a);
    OdCommandLine cl = OdParseCommandLine(args, dir.Path());
    // The order given is kept, dots are resolved and a file named twice is listed twice. The
    // missing file and the two unknown options drop out without an error.
    std::vector<wxString> expected = {dir.File("notes/a b.txt"), dir.File("notes"), dir.File("notes/a b.txt")};
    EXPECT_EQ(std::vector<wxString>(cl.paths.begin(), cl.paths.end()), expected);
    EXPECT_TRUE(cl.workFolder.empty());
    EXPECT_TRUE(cl.settingsFolder.empty());
}

// Covers the search for a request to print help or the version, made over the raw arguments.
TEST(CommandLine, HelpAndVersionAnswerWithoutStarting)
{
    struct Case { std::vector<const char*> args; OdInfoRequest request; };
    // The first request on the line wins, so "--version --help" asks for the version. Other
    // options and file names before it do not hide it.
    const Case cases[] = {
        {{}, OdInfoRequest::None},
        {{"-i/tmp", "notes.txt"}, OdInfoRequest::None},
        {{"--help"}, OdInfoRequest::Help},
        {{"--version"}, OdInfoRequest::Version},
        {{"-d.", "--version", "--help"}, OdInfoRequest::Version},
        {{"-help"}, OdInfoRequest::None},   // a -h hot key, not a request
    };
    for (const Case& c : cases) {
        wxArrayString args;
        for (const char* a : c.args)
            args.Add(a);
        EXPECT_EQ(OdFindInfoRequest(args), c.request) << wxJoin(args, ' ');
    }
    // Compared as a whole, so this line has to change together with the program's version.
    EXPECT_EQ(OdVersionText(), "Ondrel 1.3d");
    wxString usage = OdUsageText();
    // Checks that each option and the settings folder are mentioned, leaving the wording of the
    // help free.
    for (const char* option : {"-d<folder>", "-i<folder>", "-h<keys>", "--help", "--version", "~/.config/ondrel"})
        EXPECT_TRUE(usage.Contains(option)) << option;
}

TEST(OpenPaths, TheDeepestRootHoldingAPathShowsIt)
{
    wxArrayString roots;
    // The expected numbers below are positions in this list, so its order matters. "/" comes last
    // and holds every absolute path, which makes it the answer only when no deeper root fits.
    for (const char* r : {"/home/u/notes", "/home/u/notes/work", "/home/u/notes2", "/"})
        roots.Add(r);
    struct Case { const char* path; int root; };
    // A root also holds itself: "/home/u/notes/work" belongs to root 1, although root 0 contains
    // it too.
    const Case cases[] = {
        {"/home/u/notes/a.txt", 0},
        {"/home/u/notes/work/b.txt", 1},
        {"/home/u/notes/work", 1},
        {"/home/u/notes2/c.txt", 2},     // a name that only starts like another root
        {"/etc/hosts", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OdNotebook::DeepestRootHolding(roots, c.path), c.root) << c.path;
    // Without "/" no root holds the path, and wxNOT_FOUND is expected instead of a nearest guess.
    roots.RemoveAt(3);
    EXPECT_EQ(OdNotebook::DeepestRootHolding(roots, "/etc/hosts"), wxNOT_FOUND);
}

// The result runs from the root downwards, each folder before the one inside it, and leaves out
// the path itself.
TEST(OpenPaths, FoldersDownToAPath)
{
    struct Case { const char* root; const char* path; std::vector<wxString> folders; };
    // A path equal to the root or outside it gives an empty list. With the root "/" the next
    // folder is "/x", without a doubled slash.
    const Case cases[] = {
        {"/n", "/n/a.txt", {"/n"}},
        {"/n", "/n/x/y/a.txt", {"/n", "/n/x", "/n/x/y"}},
        {"/n", "/n", {}},
        {"/n", "/m/a.txt", {}},
        {"/", "/x/a.txt", {"/", "/x"}},
    };
    for (const Case& c : cases) {
        wxArrayString got = OdNotebook::FoldersDownTo(c.root, c.path);
        // Copied into a vector so that the lists can be compared whole, order included.
        EXPECT_EQ(std::vector<wxString>(got.begin(), got.end()), c.folders) << c.path;
    }
}
