// The plain-text editor inside the main window, driven through real keys and clicks: the menu
// accelerators against GTK's menu mnemonics, and the view a note had when it is selected again.
#include "PagesTestUtil.h"
#include "TestHarness.h"

#include "base/OdMenus.h"
#include "frame/OndrelFrame.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdNotebook.h"
#include "pages/OdPanel.h"
#include "settings/OdSettings.h"
#include "editors/OdTextCtrl.h"
#include "tree/OdTreeCtrl.h"

#include <wx/menu.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

using namespace pagestest;

namespace {

wxString Lines(int count)
{
    wxString text;
    for (int i = 0; i < count; ++i)
        text += wxString::Format("line %d of the long note\r\n", i);
    return text;
}

// The main window over one root:  notes/ long.txt short.txt locked.txt
class EditorInPageTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
    OndrelFrame* frame = nullptr;
    wxString notes;
    wxUIActionSimulator sim;
    int menusOpened = 0;
    std::vector<int> keyUps;

    void SetUp() override
    {
        notes = dir.File("notes");
        MakeFolder(notes);
        testutil::WriteBytes(notes + "/long.txt", std::string(Lines(300).utf8_str()));
        testutil::WriteBytes(notes + "/short.txt", "short\r\n");
        testutil::WriteBytes(notes + "/locked.txt", "locked\r\n");
        chmod((notes + "/locked.txt").fn_str(), 0444);
        settings->ClearRoots();
        settings->AddRoot("notes", notes);
        frame = new OndrelFrame("Ondrel 1.3d", settings.get(), wxPoint(40, 40), wxSize(800, 560),
                                wxDEFAULT_FRAME_STYLE);
        frame->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) { ++menusOpened; e.Skip(); });
        frame->Show();
        frame->Raise();
        WaitShown(frame);
        Editor()->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) { keyUps.push_back(e.GetKeyCode()); e.Skip(); });
        Tree()->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) { keyUps.push_back(e.GetKeyCode()); e.Skip(); });
    }

    void TearDown() override
    {
        wxWindowID id = frame->GetId();
        frame->Destroy();
        testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; });
    }

    OdPanel* Page() const { return frame->GetNotebook()->GetPanel(0); }
    OdTreeCtrl* Tree() const { return Page()->GetTree(); }
    OdTextCtrl* Editor() const { return dynamic_cast<OdI_TextCtrl*>(Page()->GetEditors().Get(0))->GetControl(); }

    // A click on the note's name in the tree; waits until the note is open.
    void OpenByClick(const wxString& name)
    {
        const wxString path = notes + "/" + name;
        ClickItem(Tree(), FindItem(Tree(), path));
        ASSERT_TRUE(testutil::YieldUntil([&] { return Page()->GetPathLine()->GetValue() == path; })) << name;
        wxYield();
    }
    // A click on the character at pos in the editor.
    void ClickText(long pos)
    {
        wxRect cell;
        ASSERT_TRUE(Editor()->GetView().CellAt(pos, &cell));
        sim.MouseMove(Editor()->GetView().ToScreen(wxPoint(cell.x + 1, cell.y + cell.height / 2)));
        wxYield();
        sim.MouseClick();
        ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->HasFocus() && Editor()->GetInsertionPoint() == pos; }));
    }
    void Key(int key, int modifiers = wxMOD_NONE)
    {
        const size_t before = keyUps.size();
        sim.Char(key, modifiers);
        testutil::YieldUntil([&] { return std::find(keyUps.begin() + before, keyUps.end(), key) != keyUps.end(); });
        wxYield();
    }
    long LineOf(long pos) const
    {
        long x = 0, y = 0;
        Editor()->PositionToXY(pos, &x, &y);
        return y;
    }
    long TopLine() const { return LineOf(Editor()->GetView().GetTopPosition()); }
    // A menu opened by the keyboard is closed again with Escape.
    void CloseMenus()
    {
        sim.Char(WXK_ESCAPE);
        for (int i = 0; i < 10; ++i)
            wxYield();
    }
};

}  // namespace

TEST_F(EditorInPageTest, AltKeysRunTheirMenuCommandsWhileAnEditableNoteHasTheFocus)
{
    settings->ins_string = Strings({"stored"});
    testutil::WriteBytes(dir.File("insert.txt"), "from file\r\n");
    OpenByClick("short.txt");
    ClickText(0);

    // Alt+S is Insert > String, not the Support menu's mnemonic; Alt+F is Insert File, not File.
    wxTEST_DIALOG(
        {
            sim.Char('S', wxMOD_ALT);
            EXPECT_TRUE(testutil::YieldUntil([&] { return Editor()->GetValue().StartsWith("stored"); }));
        },
        ChooseSingle(0));
    wxTEST_DIALOG(
        {
            sim.Char('F', wxMOD_ALT);
            EXPECT_TRUE(testutil::YieldUntil([&] { return Editor()->GetValue().Contains("from file"); }));
        },
        ChooseFile(dir.File("insert.txt")));
    EXPECT_EQ(Editor()->GetValue(), "storedfrom fileshort\n");
    Key(WXK_RIGHT, wxMOD_ALT);   // Insert > ->
    EXPECT_EQ(Editor()->GetValue(), "storedfrom file->short\n");
    EXPECT_EQ(menusOpened, 0);

    // The menus stay reachable from the keyboard with F10.
    sim.Char(WXK_F10);
    EXPECT_TRUE(testutil::YieldUntil([&] { return menusOpened > 0; })) << "F10 opened no menu";
    CloseMenus();
    EXPECT_EQ(Editor()->GetValue(), "storedfrom file->short\n");
}

TEST_F(EditorInPageTest, AltLettersOpenTheMenusWhereNoEditableNoteHasTheFocus)
{
    // In the tree, Alt+F is the File menu's mnemonic as usual.
    OpenByClick("short.txt");
    Tree()->SetFocus();
    ASSERT_TRUE(testutil::YieldUntil([&] { return Tree()->HasFocus(); }));
    sim.Char('F', wxMOD_ALT);
    EXPECT_TRUE(testutil::YieldUntil([&] { return menusOpened > 0; })) << "Alt+F opened no menu from the tree";
    CloseMenus();

    // A read-only note takes no insertion, so its Alt+S opens the Support menu.
    OpenByClick("locked.txt");
    ASSERT_FALSE(Editor()->IsEditable());
    Editor()->SetFocus();
    ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->HasFocus(); }));
    const int opened = menusOpened;
    sim.Char('S', wxMOD_ALT);
    EXPECT_TRUE(testutil::YieldUntil([&] { return menusOpened > opened; })) << "Alt+S opened no menu";
    CloseMenus();
    EXPECT_EQ(Editor()->GetValue(), "locked\n");
}

TEST_F(EditorInPageTest, SelectingANoteAgainBringsBackItsViewAndCaret)
{
    OpenByClick("long.txt");
    ASSERT_EQ(TopLine(), 0);
    ClickText(Editor()->XYToPosition(3, 2));
    for (int i = 0; i < 4; ++i)
        Key(WXK_PAGEDOWN);
    ASSERT_TRUE(testutil::YieldUntil([&] { return !Editor()->HasIdleWorkPending(); }));
    const long top = TopLine();
    ASSERT_GT(top, 40);
    const long caret = Editor()->GetInsertionPoint();
    ASSERT_GT(LineOf(caret), top);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        OpenByClick("short.txt");
        EXPECT_EQ(TopLine(), 0);
        OpenByClick("long.txt");
        EXPECT_TRUE(testutil::YieldUntil([&] { return TopLine() == top && !Editor()->HasIdleWorkPending(); }))
            << "first line on screen " << TopLine() << ", was " << top;
        EXPECT_EQ(Editor()->GetInsertionPoint(), caret);
    }
}
