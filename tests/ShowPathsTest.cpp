// Files and folders named from outside (the command line, a launcher, a later start) are shown in
// the running window.
#include "PagesTestUtil.h"
#include "TestHarness.h"
#include "frame/OndrelFrame.h"
#include "pages/OdNotebook.h"
#include "pages/OdPanel.h"
#include "settings/OdSettings.h"
#include "tree/OdTreeCtrl.h"

#include <wx/textctrl.h>

using namespace pagestest;

namespace {

// The main window over two roots:   notes/ a.txt deep/er/c.txt     notes/work/ w.txt (a nested root);
// elsewhere/ e.txt sub/s.txt is under no root.
class ShowPathsTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
    OndrelFrame* frame = nullptr;
    wxString notes, work;

    void SetUp() override
    {
        notes = dir.File("notes");
        work = notes + "/work";
        MakeFolder(notes + "/deep/er");
        MakeFolder(work);
        MakeFolder(dir.File("elsewhere/sub"));
        testutil::WriteBytes(notes + "/a.txt", "alpha\r\n");
        testutil::WriteBytes(notes + "/deep/er/c.txt", "charlie\r\n");
        testutil::WriteBytes(work + "/w.txt", "whiskey\r\n");
        testutil::WriteBytes(dir.File("elsewhere/e.txt"), "echo\r\n");
        testutil::WriteBytes(dir.File("elsewhere/sub/s.txt"), "sierra\r\n");
        settings->ClearRoots();
        settings->AddRoot("notes", notes);
        settings->AddRoot("work", work);
        frame = new OndrelFrame("Ondrel 1.3d", settings.get(), wxPoint(50, 50), wxSize(800, 560),
                                wxDEFAULT_FRAME_STYLE);
        frame->Show();
    }

    void TearDown() override
    {
        wxWindowID id = frame->GetId();
        frame->Destroy();
        testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; });
    }

    OdNotebook* Book() const { return frame->GetNotebook(); }
    OdTreeCtrl* Tree(size_t i) const { return Book()->GetPanel(i)->GetTree(); }
    wxString OpenPath(size_t i) const
    {
        OdTreeItemData* item = Tree(i)->GetItemDataOf(Tree(i)->GetCurrentItem());
        return item ? item->path : wxString();
    }
};

}  // namespace

TEST_F(ShowPathsTest, AFileUnderARootOpensInThatRootsTree)
{
    struct Case { const char* name; wxString path; int page; };
    const Case cases[] = {
        {"a file at the top of a root", notes + "/a.txt", 0},
        {"folders down to the file are expanded", notes + "/deep/er/c.txt", 0},
        {"the nested root holds its own files", work + "/w.txt", 1},
    };
    for (const Case& c : cases) {
        Book()->ShowPaths(wxArrayString(1, &c.path));
        EXPECT_EQ(Book()->GetSelection(), c.page) << c.name;
        EXPECT_EQ(OpenPath(c.page), c.path) << c.name;
        EXPECT_EQ(Book()->GetPanel(c.page)->GetPathLine()->GetValue(), c.path) << c.name;
    }
    EXPECT_TRUE(Tree(0)->IsExpanded(FindItem(Tree(0), notes + "/deep/er")));
    EXPECT_EQ(Book()->GetPageCount(), 2u) << "no root was added";
}

TEST_F(ShowPathsTest, APathUnderNoRootBecomesARoot)
{
    wxArrayString paths;
    paths.Add(dir.File("elsewhere/e.txt"));
    paths.Add(dir.File("elsewhere/sub"));
    Book()->ShowPaths(paths);
    // The file's folder became a root and the file is open in it; the folder, under that new root,
    // is expanded there instead of becoming a root too.
    ASSERT_EQ(Book()->GetPageCount(), 3u);
    EXPECT_EQ(settings->GetRootEntry(2)->path, dir.File("elsewhere"));
    EXPECT_EQ(Book()->GetSelection(), 2);
    EXPECT_EQ(OpenPath(2), dir.File("elsewhere/e.txt"));
    EXPECT_TRUE(Tree(2)->IsExpanded(FindItem(Tree(2), dir.File("elsewhere/sub"))));
}
