// The folder panel in the real main window, driven by real input: the folder's contents, a search
// typed and started with Enter, previews, Select, the check boxes, an empty keyword, and Skip pressed
// in the progress dialog while the workers are busy.
#include "PagesTestUtil.h"
#include "TagTestUtil.h"
#include "TestHarness.h"
#include "base/OdMessages.h"
#include "canvas/OdPanelTags.h"
#include "canvas/OdTags.h"
#include "frame/OndrelFrame.h"
#include "image/OdTextCtrlImage.h"
#include "pages/OdI_Tags.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdI_TextCtrlImage.h"
#include "util/OdImageDecode.h"
#include "pages/OdNotebook.h"
#include "pages/OdPanel.h"
#include "pages/OdFindListCtrl.h"
#include "pages/OdFindTextCtrl.h"
#include "pages/OdFindTextDlg.h"
#include "settings/OdSettings.h"
#include "editors/OdTextCtrl.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/progdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <condition_variable>
#include <mutex>

using namespace pagestest;

namespace {

// The progress dialog's Skip button, known by its label.
wxWindow* SkipButtonOf(wxWindow* dialog)
{
    for (wxWindow* child : dialog->GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(child); button && wxStripMenuCodes(button->GetLabel()) == _("Skip"))
            return button;
        if (wxWindow* inner = SkipButtonOf(child))
            return inner;
    }
    return nullptr;
}

// notes/ Sub/ c.txt d.txt   a.txt b.txt
class FindPanelTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
    OndrelFrame* frame = nullptr;
    wxString notes;
    wxUIActionSimulator sim;

    void SetUp() override
    {
        notes = dir.File("notes");
        MakeFolder(notes + "/Sub");
        testutil::WriteBytes(notes + "/a.txt", "\r\n  abc alpha beta  \r\nsecond\r\n");
        testutil::WriteBytes(notes + "/b.txt", "alpha only\r\n");
        testutil::WriteBytes(notes + "/Sub/c.txt", "xyz abc\r\n");
        testutil::WriteBytes(notes + "/Sub/d.txt", "nothing\r\n");
        settings->ClearRoots();
        settings->AddRoot("notes", notes);
        frame = new OndrelFrame("Ondrel 1.3d", settings.get(), wxPoint(50, 50), wxSize(900, 700), wxDEFAULT_FRAME_STYLE);
        frame->Show();
        WaitShown(frame);
    }
    void TearDown() override
    {
        wxWindowID id = frame->GetId();
        frame->Destroy();
        testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; });
    }

    OdPanel* Page() const { return frame->GetNotebook()->GetPanel(0); }
    OdTreeCtrl* Tree() const { return Page()->GetTree(); }
    OdFindTextDlg* Panel() const
    {
        OdInterFace_Edit* editor = Page()->GetCurrentEditor();
        return editor ? dynamic_cast<OdFindTextDlg*>(editor->GetWindow()) : nullptr;
    }
    OdI_TextCtrl* Preview() const { return dynamic_cast<OdI_TextCtrl*>(Panel()->GetViewers().Get(0)); }

    // Opens the root folder with a click in the tree; the panel shows its contents.
    void OpenRootFolder()
    {
        ClickItem(Tree(), Tree()->GetRootItem());
        ASSERT_TRUE(testutil::YieldUntil([&] { return Panel() && Panel()->IsShownOnScreen(); }));
        testutil::SettleDisplay();
    }
    void Click(wxWindow* window, wxPoint at = wxDefaultPosition)
    {
        if (at == wxDefaultPosition)
            at = wxPoint(window->GetSize().x / 2, window->GetSize().y / 2);
        sim.MouseMove(window->ClientToScreen(at));
        wxYield();
        sim.MouseClick();
        wxYield();
    }
    void Toggle(wxCheckBox* box, bool value)
    {
        if (box->GetValue() == value)
            return;
        Click(box, wxPoint(8, box->GetSize().y / 2));
        ASSERT_TRUE(testutil::YieldUntil([&] { return box->GetValue() == value; }));
    }
    // Types the keyword over what the box holds.
    void TypeKeyword(const wxString& keyword)
    {
        OdFindTextCtrl* text = Panel()->GetKeywordText();
        Click(text);
        ASSERT_TRUE(testutil::YieldUntil([&] { return text->HasFocus(); }));
        sim.Char('A', wxMOD_CONTROL);
        sim.Text(keyword.utf8_str());
        ASSERT_TRUE(testutil::YieldUntil([&] { return text->GetValue() == keyword; }));
    }
    void PressEnter() { sim.Char(WXK_RETURN); }

    std::vector<wxString> Column(int column) const
    {
        std::vector<wxString> texts;
        wxListCtrl* list = Panel()->GetResultList();
        for (long row = 0; row < list->GetItemCount(); ++row)
            texts.push_back(list->GetItemText(row, column));
        return texts;
    }
    bool ListIs(const std::vector<wxString>& names) const { return Column(1) == names; }
};

TEST_F(FindPanelTest, SearchPreviewSelectAndEmptiedKeyword)
{
    OpenRootFolder();
    OdFindTextDlg* panel = Panel();
    EXPECT_TRUE(panel->GetTextCheck()->GetValue());
    EXPECT_FALSE(panel->GetNameCheck()->GetValue());
    EXPECT_FALSE(panel->GetFocusCheck()->GetValue());
    EXPECT_TRUE(panel->GetSubfolderCheck()->GetValue());
    EXPECT_EQ(Column(1), (std::vector<wxString>{"Sub", "a.txt", "b.txt"}));
    EXPECT_EQ(Column(0), (std::vector<wxString>{"", "*", "*"}));

    // Defaults: text below the folder, folders before their contents; the first row is previewed.
    TypeKeyword("abc");
    PressEnter();
    ASSERT_TRUE(testutil::YieldUntil([&] { return ListIs({"c.txt", "a.txt"}); }));
    EXPECT_EQ(Column(OdFindListCtrl::LineColumn), (std::vector<wxString>{"xyz abc", "abc alpha beta"}));
    ASSERT_TRUE(testutil::YieldUntil([&] { return panel->GetHighlightedResult() == 0; }));
    EXPECT_TRUE(Preview()->IsShown());
    EXPECT_EQ(Preview()->GetText(), "xyz abc\n");
    EXPECT_FALSE(Preview()->IsEditable());

    // A click on the second row previews it, read-only.
    wxListCtrl* list = panel->GetResultList();
    wxRect row;
    ASSERT_TRUE(list->GetItemRect(1, row));
    Click(list, wxPoint(row.x + 60, row.y + row.height / 2));
    ASSERT_TRUE(testutil::YieldUntil([&] { return panel->GetHighlightedResult() == 1; }));
    EXPECT_EQ(Preview()->GetText(), "\n  abc alpha beta  \nsecond\n");
    EXPECT_FALSE(Preview()->IsEditable());

    // Select opens the hit in the tree and on the page.
    Click(panel->GetSelectButton());
    ASSERT_TRUE(testutil::YieldUntil([&] { return Page()->GetPathLine()->GetValue() == notes + "/a.txt"; }));
    EXPECT_EQ(Tree()->GetItemDataOf(Tree()->GetCurrentItem())->path, notes + "/a.txt");
    auto* editor = dynamic_cast<OdI_TextCtrl*>(Page()->GetCurrentEditor());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->GetText(), "\n  abc alpha beta  \nsecond\n");

    // Back in the folder: two words are an AND; deleting the keyword lists the folder again.
    OpenRootFolder();
    panel = Panel();
    TypeKeyword("alpha beta");
    PressEnter();
    ASSERT_TRUE(testutil::YieldUntil([&] { return ListIs({"a.txt"}); }));
    Click(panel->GetKeywordText());
    sim.Char('A', wxMOD_CONTROL);
    sim.Char(WXK_DELETE);
    ASSERT_TRUE(testutil::YieldUntil([&] { return panel->GetKeywordText()->GetValue().empty(); }));
    EXPECT_TRUE(testutil::YieldUntil([&] { return ListIs({"Sub", "a.txt", "b.txt"}); }));
}

// Notes of the same name in different folders are told apart by their folder below the search's
// start; a search that finds nothing says so where the hits would be, and that line is no hit.
TEST_F(FindPanelTest, HitsShowTheirFolderAndNoHitsSaysSo)
{
    MakeFolder(notes + "/dir1");
    MakeFolder(notes + "/dir2/deep");
    testutil::WriteBytes(notes + "/dir1/n10.txt", "ten one\r\n");
    testutil::WriteBytes(notes + "/dir2/deep/n10.txt", "ten two\r\n");
    testutil::WriteBytes(notes + "/n10.txt", "ten top\r\n");
    OpenRootFolder();
    sim.Char(WXK_F5);
    ASSERT_TRUE(testutil::YieldUntil([&] { return FindItem(Tree(), notes + "/dir2").IsOk(); }));
    ASSERT_TRUE(testutil::YieldUntil([&] { return Panel() && Panel()->IsShownOnScreen(); }));
    OdFindTextDlg* panel = Panel();

    TypeKeyword("ten");
    PressEnter();
    ASSERT_TRUE(testutil::YieldUntil([&] { return ListIs({"n10.txt", "n10.txt", "n10.txt"}); }));
    EXPECT_EQ(Column(OdFindListCtrl::FolderColumn), (std::vector<wxString>{"dir1", "dir2/deep", ""}));
    EXPECT_EQ(Column(OdFindListCtrl::LineColumn), (std::vector<wxString>{"ten one", "ten two", "ten top"}));

    TypeKeyword("nowhere");
    PressEnter();
    ASSERT_TRUE(testutil::YieldUntil([&] { return ListIs({OdMsg(351)}); }));
    EXPECT_EQ(Column(OdFindListCtrl::KindColumn), std::vector<wxString>{""});
    EXPECT_TRUE(panel->GetResults().empty());
    // A click on that line previews nothing, and Select has nothing to open.
    wxListCtrl* list = panel->GetResultList();
    wxRect row;
    ASSERT_TRUE(list->GetItemRect(0, row));
    Click(list, wxPoint(row.x + 60, row.y + row.height / 2));
    ASSERT_TRUE(testutil::YieldUntil([&] { return list->GetItemState(0, wxLIST_STATE_SELECTED) != 0; }));
    EXPECT_EQ(panel->GetHighlightedResult(), -1);
    Click(panel->GetSelectButton());
    for (int i = 0; i < 10; ++i)
        wxYield();
    EXPECT_EQ(Page()->GetCurrentEditor()->GetWindow(), panel) << "the panel stays on the page";

    // Emptying the keyword lists the folder again, without the word.
    Click(panel->GetKeywordText());
    sim.Char('A', wxMOD_CONTROL);
    sim.Char(WXK_DELETE);
    ASSERT_TRUE(testutil::YieldUntil([&] { return panel->GetKeywordText()->GetValue().empty(); }));
    EXPECT_TRUE(testutil::YieldUntil([&] { return ListIs({"Sub", "dir1", "dir2", "a.txt", "b.txt", "n10.txt"}); }))
        << Column(OdFindListCtrl::NameColumn).size();
}

// A picture found by its name is titled "Img" and previewed in the picture viewer.
TEST_F(FindPanelTest, PictureFoundByNameIsPreviewedAsAPicture)
{
    OdEnsurePngHandler();
    wxImage picture(40, 30);
    ASSERT_TRUE(picture.SaveFile(notes + "/Sub/abc-shot.png", wxBITMAP_TYPE_PNG));
    OpenRootFolder();
    // F5 reads the folder again: the tree lists the picture made after the start.
    sim.Char(WXK_F5);
    ASSERT_TRUE(testutil::YieldUntil([&] { return FindItem(Tree(), notes + "/Sub/abc-shot.png").IsOk(); }));
    ASSERT_TRUE(testutil::YieldUntil([&] { return Panel() && Panel()->IsShownOnScreen(); }));
    OdFindTextDlg* panel = Panel();
    Toggle(panel->GetNameCheck(), true);
    Toggle(panel->GetTextCheck(), false);
    TypeKeyword("abc-shot");
    PressEnter();
    ASSERT_TRUE(testutil::YieldUntil([&] { return ListIs({"abc-shot.png"}); }));
    EXPECT_EQ(Column(OdFindListCtrl::LineColumn), std::vector<wxString>{"Img"});
    ASSERT_TRUE(testutil::YieldUntil([&] { return panel->GetHighlightedResult() == 0; }));
    OdI_TextCtrlImage* viewer = nullptr;
    for (size_t i = 0; i < panel->GetViewers().GetCount(); ++i)
        if (auto* image = dynamic_cast<OdI_TextCtrlImage*>(panel->GetViewers().Get(i)))
            viewer = image;
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->IsShown());
    EXPECT_FALSE(Preview()->IsShown()) << "the text viewer gives way";
    EXPECT_TRUE(viewer->GetControl()->HasPicture());
    EXPECT_EQ(viewer->GetControl()->GetPath(), notes + "/Sub/abc-shot.png");
}

TEST_F(FindPanelTest, CheckBoxesCaseRulesAndKeywordsWithoutWords)
{
    OpenRootFolder();
    OdFindTextDlg* panel = Panel();

    // Name only: case-insensitive, a folder by its name.
    Toggle(panel->GetNameCheck(), true);
    Toggle(panel->GetTextCheck(), false);
    TypeKeyword("SUB");
    Click(panel->GetStartButton());
    ASSERT_TRUE(testutil::YieldUntil([&] { return ListIs({"Sub"}); }));

    // Neither box: the message, and the results stay.
    Toggle(panel->GetNameCheck(), false);
    {
        wxTEST_DIALOG(Click(panel->GetStartButton()); testutil::YieldUntil([] { return false; }, 300),
                      ExpectMessage(127));
    }
    EXPECT_TRUE(ListIs({"Sub"}));

    // Text is case-sensitive; without subfolders only the folder's own notes.
    Toggle(panel->GetTextCheck(), true);
    Click(panel->GetKeywordText());
    sim.Char('A', wxMOD_CONTROL);
    sim.Text("ABC");
    ASSERT_TRUE(testutil::YieldUntil([&] { return panel->GetKeywordText()->GetValue() == "ABC"; }));
    PressEnter();
    ASSERT_TRUE(testutil::YieldUntil([&] { return ListIs({OdMsg(351)}); }));
    EXPECT_TRUE(panel->GetResults().empty());
    Toggle(panel->GetSubfolderCheck(), false);
    Click(panel->GetKeywordText());
    sim.Char('A', wxMOD_CONTROL);
    sim.Text("abc");
    ASSERT_TRUE(testutil::YieldUntil([&] { return panel->GetKeywordText()->GetValue() == "abc"; }));
    PressEnter();
    ASSERT_TRUE(testutil::YieldUntil([&] { return ListIs({"a.txt"}); }));

    // A keyword of spaces runs no pass and asks nothing: the previous results show again.
    Click(panel->GetKeywordText());
    sim.Char('A', wxMOD_CONTROL);
    sim.Text("   ");
    ASSERT_TRUE(testutil::YieldUntil([&] { return panel->GetKeywordText()->GetValue() == "   "; }));
    PressEnter();
    for (int i = 0; i < 10; ++i)
        wxYield();
    EXPECT_TRUE(ListIs({"a.txt"}));
}

// The workers are held at the fourth item until Skip is clicked in the progress dialog: the window
// must stay responsive, and only the hits among the items tested before the first untested one stay.
TEST_F(FindPanelTest, SkipInTheProgressDialogKeepsTheHitsTestedSoFar)
{
    for (int n = 0; n < 30; ++n)
        testutil::WriteBytes(notes + wxString::Format("/Sub/n%03d.txt", n), "none\r\n");
    testutil::WriteBytes(notes + "/Sub/z.txt", "abc\r\n");
    OpenRootFolder();
    OdFindTextDlg* panel = Panel();
    // Collection order: Sub, Sub/c.txt (a hit), Sub/d.txt, Sub/n000.txt ... Sub/n029.txt, Sub/z.txt
    // (a hit), a.txt (a hit), b.txt.
    std::mutex mutex;
    std::condition_variable released;
    bool skipClicked = false;
    size_t started = 0;
    panel->SetItemTest([&](const OdFindItem& item, const OdFindPassTest& pass) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (++started > 3)
                released.wait(lock, [&] { return skipClicked; });
        }
        return pass.Matches(item);
    });

    wxTimer clicker;
    bool bound = false;
    clicker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* top : wxTopLevelWindows) {
            auto* progress = dynamic_cast<wxGenericProgressDialog*>(top);
            wxWindow* skip = progress ? SkipButtonOf(progress) : nullptr;
            if (!skip || !progress->IsShownOnScreen())
                continue;
            if (!bound) {
                skip->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
                    std::lock_guard<std::mutex> lock(mutex);
                    skipClicked = true;
                    released.notify_all();
                    event.Skip();
                });
                bound = true;
            }
            if (!skipClicked) {
                sim.MouseMove(skip->ClientToScreen(wxPoint(skip->GetSize().x / 2, skip->GetSize().y / 2)));
                sim.MouseClick();
            }
        }
    });
    clicker.Start(50);
    TypeKeyword("abc");
    PressEnter();
    ASSERT_TRUE(testutil::YieldUntil([&] { return skipClicked; }, 10000)) << "Skip never reached its button";
    // The pass ends soon after Skip, and the dialog goes.
    ASSERT_TRUE(testutil::YieldUntil([&] {
        for (wxWindow* top : wxTopLevelWindows)
            if (dynamic_cast<wxGenericProgressDialog*>(top))
                return false;
        return true;
    }, 10000));
    clicker.Stop();
    // Only the hits among the (at most three) items tested before the workers were held: of all the
    // hits (c.txt, z.txt, a.txt) only the first can be there.
    const std::vector<wxString> names = Column(1);
    EXPECT_LE(names.size(), 1u);
    EXPECT_EQ(names, std::vector<wxString>(names.empty() ? 0 : 1, "c.txt"));
}

}  // namespace

// A diagram found by its name is previewed in the canvas, which takes no edit: a drag moves nothing,
// a drag with the text tool makes nothing, a double click edits nothing, Delete deletes nothing and a
// still right click opens no menu. Selecting and panning still work.
TEST_F(FindPanelTest, DiagramPreviewTakesNoEditFromTheMouseOrKeys)
{
    tagtest::ScratchBase scratch;
    settings->SetFileExtText("txt,rtf,odz");
    {
        OdTagCanvas doc(5);
        OdTagItemText* a = tagtest::AddText(doc, -150, 40, 80, 50, "first");
        OdTagItemText* b = tagtest::AddText(doc, 60, 40, 80, 50, "second");
        tagtest::AddConnect(doc, a, b);
        ASSERT_TRUE(doc.SaveTagFile(doc.GetItems(), notes + "/abc-diagram.odz").Ok());
    }
    const std::string onDisk = testutil::ReadBytes(notes + "/abc-diagram.odz");
    OpenRootFolder();
    sim.Char(WXK_F5);
    ASSERT_TRUE(testutil::YieldUntil([&] { return FindItem(Tree(), notes + "/abc-diagram.odz").IsOk(); }));
    ASSERT_TRUE(testutil::YieldUntil([&] { return Panel() && Panel()->IsShownOnScreen(); }));
    OdFindTextDlg* panel = Panel();
    Toggle(panel->GetNameCheck(), true);
    Toggle(panel->GetTextCheck(), false);
    TypeKeyword("abc-diagram");
    PressEnter();
    ASSERT_TRUE(testutil::YieldUntil([&] { return ListIs({"abc-diagram.odz"}); }));
    ASSERT_TRUE(testutil::YieldUntil([&] { return panel->GetHighlightedResult() == 0; }));
    OdI_Tags* viewer = nullptr;
    for (size_t i = 0; i < panel->GetViewers().GetCount(); ++i)
        if (auto* tags = dynamic_cast<OdI_Tags*>(panel->GetViewers().Get(i)))
            viewer = tags;
    ASSERT_TRUE(viewer);
    OdTags* canvas = viewer->GetCanvas();
    ASSERT_TRUE(testutil::YieldUntil([&] { return canvas->IsShownOnScreen(); }));
    EXPECT_FALSE(viewer->IsEditable());
    OdTagCanvas& doc = canvas->GetCanvas();
    ASSERT_EQ(doc.GetItems().GetCount(), 3u);
    // The view settles on the middle of the items once the window has its size.
    canvas->Update();
    wxPoint last(-1, -1);
    testutil::YieldUntil([&] {
        const wxPoint now = canvas->GetScrollPixels();
        const bool still = now == last;
        last = now;
        testutil::SettleDisplay();
        return still;
    });
    const std::string shown = tagtest::Describe(doc);
    int menus = 0;
    canvas->SetMenuShower([&](wxMenu&, const wxPoint&) { ++menus; });
    int ups = 0, downs = 0, doubles = 0, keys = 0;
    auto count = [](int& n) { return [&n](wxEvent& e) { ++n; e.Skip(); }; };
    canvas->Bind(wxEVT_LEFT_UP, count(ups));
    canvas->Bind(wxEVT_RIGHT_UP, count(downs));
    canvas->Bind(wxEVT_LEFT_DCLICK, count(doubles));
    canvas->Bind(wxEVT_KEY_DOWN, count(keys));
    auto moveTo = [&](const OdPos& p) {
        const wxPoint at = canvas->ClientToScreen(canvas->ToWindow(p));
        sim.MouseMove(at);
        testutil::YieldUntil([&] { return wxGetMousePosition() == at; }, 1000);
        wxYield();
    };
    auto drag = [&](const OdPos& from, const OdPos& to) {
        const int before = ups;
        moveTo(from);
        sim.MouseDown();
        wxYield();
        for (int i = 1; i <= 4; ++i) {
            moveTo(OdPos(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
        }
        sim.MouseUp();
        ASSERT_TRUE(testutil::YieldUntil([&] { return ups > before; }));
    };
    OdTagItem* first = doc.GetItems()[0];
    const OdPos centre = first->GetCentre();

    drag(centre, centre + OdPos(30, -40));
    EXPECT_EQ(first->GetRect(), OdTagRect(-150, 40, 80, 50)) << "a drag on a box moves nothing";
    EXPECT_TRUE(doc.GetSelection().Contains(first)) << "a click still selects";

    sim.Char(WXK_DELETE);
    ASSERT_TRUE(testutil::YieldUntil([&] { return keys > 0; }));
    EXPECT_TRUE(first->IsAlive()) << "Delete deletes nothing";

    moveTo(centre);
    sim.MouseDblClick();
    ASSERT_TRUE(testutil::YieldUntil([&] { return doubles > 0; }));
    EXPECT_FALSE(canvas->IsEditingText()) << "a double click edits nothing";

    moveTo(centre);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(testutil::YieldUntil([&] { return downs > 0; }));
    EXPECT_EQ(menus, 0) << "no connector menu";

    // The tools that make items are off; pressed anyway, the text tool is not taken.
    wxBitmapButton* textTool = viewer->GetPanel()->GetButton(OdPanelTags::IdText);
    ASSERT_TRUE(textTool);
    EXPECT_FALSE(textTool->IsEnabled());
    EXPECT_TRUE(viewer->GetPanel()->GetButton(OdPanelTags::IdArrow)->IsEnabled());
    Click(textTool);
    EXPECT_EQ(canvas->GetTool(), OdTags::ToolSelect);
    const OdPos emptyFrom(-40, -20), emptyTo(0, -50);
    ASSERT_TRUE(wxRect(canvas->GetClientSize()).Contains(canvas->ToWindow(emptyTo)))
        << canvas->GetClientSize().x << "x" << canvas->GetClientSize().y;
    drag(emptyFrom, emptyTo);
    EXPECT_EQ(doc.GetItems().GetCount(), 3u) << "a drag on empty space makes nothing";

    // Commands reach the viewer as they would an editor; none changes the diagram.
    viewer->Undo();
    viewer->Paste();
    doc.GetSelection().Clear();
    doc.GetSelection().Add(first);
    canvas->ApplyColour(OdTags::ColourBack, *wxRED);
    canvas->DeleteSelection();
    EXPECT_EQ(tagtest::Describe(doc), shown);
    EXPECT_FALSE(viewer->HasChanges());
    EXPECT_EQ(testutil::ReadBytes(notes + "/abc-diagram.odz"), onDisk);
}
