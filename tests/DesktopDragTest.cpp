// Drags between the tree and the windows of another program, through real pointer input driven by
// whichever side is not inside the drag's own loop: a note dragged out reaches the other window as a
// file and stays in the notes; files dragged in land in the folder under the pointer.
#include "ChildProcess.h"
#include "FileOpsTestUtil.h"
#include "TestHarness.h"
#include "frame/OndrelFrame.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdI_TextCtrlRich.h"
#include "pages/OdNotebook.h"
#include "settings/OdSettings.h"
#include "platform/OdClipboardFiles.h"
#include "platform/OdFileDropTarget.h"
#include "text/OdRtf.h"
#include "editors/OdTextCtrl.h"
#include "editors/OdRtfEditCtrl.h"
#include "tree/OdTreeDropTarget.h"

#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/arrstr.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <iostream>

using namespace fileopstest;
using testutil::ReadBytes;
using testutil::WriteBytes;

namespace {

const char* const PeerName = "drag-peer";
// The other program's window, right of the main window (nothing moves it: no window manager).
const wxRect PeerRect(900, 100, 300, 300);
const wxPoint PeerMiddle(PeerRect.x + PeerRect.width / 2, PeerRect.y + PeerRect.height / 2);

wxString PointText(const wxPoint& p) { return wxString::Format("%d,%d", p.x, p.y); }

wxPoint EnvPoint(const char* name)
{
    wxString text;
    wxGetEnv(name, &text);
    long x = 0, y = 0;
    text.BeforeFirst(',').ToLong(&x);
    text.AfterFirst(',').ToLong(&y);
    return wxPoint(x, y);
}

wxString EnvText(const char* name)
{
    wxString text;
    wxGetEnv(name, &text);
    return text;
}

// Moves the pointer from `from` to `to` in small steps, as a hand does.
void MoveInSteps(wxUIActionSimulator& sim, const wxPoint& from, const wxPoint& to, int steps)
{
    for (int i = 1; i <= steps; ++i)
        sim.MouseMove(from + wxPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps));
}

// Keeps the pointer moving by a pixel at `at` until `reached` holds (a drag learns where the pointer
// is only from motion); false when it never does.
bool WiggleUntil(wxUIActionSimulator& sim, const wxPoint& at, const std::function<bool()>& reached)
{
    for (int i = 0; i < 200; ++i) {
        sim.MouseMove(at + wxPoint(i % 2, 0));
        if (testutil::YieldUntil(reached, 50))
            return true;
    }
    return false;
}

// The other program's window when it takes drops: it accepts a text/uri-list, as file managers,
// mail composers and browsers' upload fields do.
class UriListTarget : public wxDropTarget {
public:
    UriListTarget() : wxDropTarget(new wxCustomDataObject(wxDataFormat("text/uri-list"))) {}
    wxDragResult OnDragOver(wxCoord, wxCoord, wxDragResult def) override
    {
        over = true;
        return def;
    }
    wxDragResult OnData(wxCoord, wxCoord, wxDragResult def) override
    {
        if (GetData()) {
            auto* object = static_cast<wxCustomDataObject*>(GetDataObject());
            data.assign(static_cast<const char*>(object->GetData()), object->GetSize());
        }
        dropped = true;
        return def;
    }
    bool over = false;
    bool dropped = false;
    std::string data;
};

// The other program's window when it is where a drag starts: pressing and moving in it drags the
// files named by DRAG_FILES (";" between them) out, as a file manager does.
class FileSourceFrame : public wxFrame {
public:
    FileSourceFrame() : wxFrame(nullptr, wxID_ANY, "drag source", PeerRect.GetPosition(), PeerRect.GetSize())
    {
        Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
            if (!event.LeftIsDown() || started)
                return;
            started = true;
            std::cout << "DRAG STARTED" << std::endl;
            const std::string uris = OdFormatUriList(wxSplit(EnvText("DRAG_FILES"), ';', '\0'));
            wxCustomDataObject files(wxDataFormat("text/uri-list"));
            files.SetData(uris.size(), uris.data());
            wxDropSource source(files, this);
            result = source.DoDragDrop(wxDrag_AllowMove);
            ended = true;
        });
    }
    bool started = false;
    bool ended = false;
    wxDragResult result = wxDragNone;
};

// Another program offering files to drag (as a file manager does); the pointer is driven from
// here, since that program is inside the drag's loop meanwhile.
class PeerDrag {
public:
    PeerDrag(const testutil::TempDir& dir, const wxArrayString& files)
        : ready(dir.File("peer-ready")),
          peer(PeerName, "DragPeer.OffersAFileToDrag", {{"DRAG_FILES", wxJoin(files, ';', '\0')}, {"DRAG_READY", ready}})
    {
    }
    // Presses in the other window, drags to `target` and lets go there once `over` holds (a drop
    // target learns where the pointer is only from motion). False when any step never happened.
    bool DropAt(const wxPoint& target, const std::function<bool()>& over)
    {
        if (!peer.Started() || !testutil::YieldUntil([&] { return wxFileExists(ready) || peer.Poll(); }, 20000)) {
            ADD_FAILURE() << "the other program is not ready: " << peer.Output();
            return false;
        }
        wxUIActionSimulator sim;
        sim.MouseMove(PeerMiddle);
        sim.MouseDown();
        MoveInSteps(sim, PeerMiddle, PeerMiddle + wxPoint(20, 20), 4);
        if (!testutil::YieldUntil([&] { peer.Poll(); return peer.Output().Contains("DRAG STARTED"); }, 5000)) {
            sim.MouseUp();
            ADD_FAILURE() << "no drag started: " << peer.Output();
            return false;
        }
        MoveInSteps(sim, PeerMiddle + wxPoint(20, 20), target, 8);
        const bool reached = WiggleUntil(sim, target, over);
        EXPECT_TRUE(reached) << "the drag never showed over the target";
        sim.MouseUp();
        return reached;
    }
    // The other program's end: its one test passed.
    void ExpectEnded()
    {
        const testutil::ChildResult result = peer.Wait(20000);
        EXPECT_EQ(testutil::PassedCount(result), 1) << result.output;
    }

private:
    wxString ready;
    testutil::ChildTests peer;
};

class TreeDragTest : public FileOpsTest {
protected:
    // The middle of an item's label, on the screen.
    wxPoint RowPoint(const wxTreeItemId& item)
    {
        tree->EnsureVisible(item);
        wxRect rect;
        EXPECT_TRUE(tree->GetBoundingRect(item, rect, true));
        return tree->ClientToScreen(wxPoint(rect.x + std::min(rect.width / 2, 12), rect.y + rect.height / 2));
    }

    void Show()
    {
        Build();
        pagestest::WaitShown(frame);
    }

    // Another program drags from `from` across `via` onto `to` (holding Ctrl with `ctrl`) and lets go
    // once this tree reports the drag over `to`, which it learns from inside the drag's loop.
    void DragInsideTheTree(const wxTreeItemId& from, const wxTreeItemId& via, const wxTreeItemId& to, bool ctrl)
    {
        const wxString hovered = dir.File("hovered"), ended = dir.File("ended");
        auto* dropTarget = static_cast<OdTreeDropTarget*>(tree->GetDropTarget());
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (dropTarget->HoveredItem() == to && !wxFileExists(hovered))
                WriteBytes(hovered, "over the target");
            else if (wxFileExists(hovered) && !tree->FileOps().IsDragging() && !wxFileExists(ended))
                WriteBytes(ended, "the drop is handled");
        });
        watch.Start(20);
        const testutil::ChildResult peer = testutil::RunChildTests(
            PeerName, "DragPeer.DrivesADragInsideTheTree",
            {{"DRAG_FROM", PointText(RowPoint(from))}, {"DRAG_VIA", PointText(RowPoint(via) + wxPoint(0, 2))},
             {"DRAG_TO", PointText(RowPoint(to))}, {"DRAG_HOVERED", hovered}, {"DRAG_ENDED", ended},
             {"DRAG_CTRL", ctrl ? "1" : "0"}});
        watch.Stop();
        EXPECT_EQ(testutil::PassedCount(peer), 1) << peer.output;
    }
};

}  // namespace

// ---- the other program (runs only as a child) ----

// Drags from the tree (DRAG_FROM, across DRAG_VIA) into this window, and prints what arrived.
TEST(DragPeer, TakesWhatIsDraggedIntoIt)
{
    ONDREL_CHILD_SKIP_UNLESS(PeerName);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "drop target", PeerRect.GetPosition(), PeerRect.GetSize());
    auto* target = new UriListTarget;
    frame->SetDropTarget(target);
    frame->Show();
    pagestest::WaitShown(frame);

    const wxPoint from = EnvPoint("DRAG_FROM"), via = EnvPoint("DRAG_VIA");
    wxUIActionSimulator sim;
    sim.MouseMove(from);
    sim.MouseDown();
    MoveInSteps(sim, from, via, 6);
    MoveInSteps(sim, via, PeerMiddle, 8);
    EXPECT_TRUE(WiggleUntil(sim, PeerMiddle, [&] { return target->over; })) << "the drag never reached this window";
    sim.MouseUp();
    EXPECT_TRUE(testutil::YieldUntil([&] { return target->dropped; }, 10000));
    std::cout << "DROPPED[" << target->data.c_str() << "]" << std::endl;
    frame->Destroy();
    wxYield();
}

// Offers DRAG_FILES to be dragged out of this window; the parent drives the pointer.
TEST(DragPeer, OffersAFileToDrag)
{
    ONDREL_CHILD_SKIP_UNLESS(PeerName);
    auto* frame = new FileSourceFrame;
    frame->Show();
    pagestest::WaitShown(frame);
    WriteBytes(EnvText("DRAG_READY"), "ready");
    EXPECT_TRUE(testutil::YieldUntil([&] { return frame->ended; }, 30000));
    frame->Destroy();
    wxYield();
}

// ---- the tree ----

TEST_F(TreeDragTest, ANoteDraggedOutReachesTheOtherWindowAsAFileAndStaysInTheNotes)
{
    Show();
    const auto before = pagestest::Snapshot(root);
    // Pressed on a note and moved across a folder's row on the way out.
    const testutil::ChildResult peer = testutil::RunChildTests(
        PeerName, "DragPeer.TakesWhatIsDraggedIntoIt",
        {{"DRAG_FROM", PointText(RowPoint(Item("a.txt")))}, {"DRAG_VIA", PointText(RowPoint(Item("sub")))}});
    EXPECT_EQ(peer.exitCode, 0) << peer.output;
    EXPECT_EQ(testutil::PassedCount(peer), 1) << peer.output;

    const std::string output = peer.output.utf8_string();
    const size_t start = output.find("DROPPED[");
    ASSERT_NE(start, std::string::npos) << output;
    const std::string data = output.substr(start + 8, output.find(']', start) - start - 8);
    wxArrayString paths;
    ASSERT_TRUE(OdParseUriList(data, paths)) << data;
    EXPECT_EQ(pagestest::Vector(paths), std::vector<wxString>{root + "/a.txt"});

    // Nothing moved inside the notes, on disk or in the tree.
    EXPECT_EQ(pagestest::Snapshot(root), before);
    EXPECT_TRUE(Item("a.txt").IsOk());
    EXPECT_FALSE(Item("sub/a.txt").IsOk());
    EXPECT_FALSE(tree->FileOps().IsDragging());
}

TEST_F(TreeDragTest, FilesDraggedInFromAnotherProgramLandInTheFolderWhichIsThenTheOnlySelection)
{
    Show();
    const wxString desk = dir.File("desk");
    pagestest::MakeFolder(desk);
    WriteBytes(desk + "/dropped.txt", "from the file manager\n");
    PeerDrag peer(dir, pagestest::Strings({desk + "/dropped.txt"}));

    // A note chosen by a click first.
    pagestest::ClickItem(tree, Item("b.txt"));
    ASSERT_TRUE(testutil::YieldUntil([&] { return Shown() == root + "/b.txt"; }));

    const wxTreeItemId folder = Item("sub");
    auto* dropTarget = static_cast<OdTreeDropTarget*>(tree->GetDropTarget());
    ASSERT_TRUE(peer.DropAt(RowPoint(folder), [&] { return dropTarget->HoveredItem() == folder; }));

    ASSERT_TRUE(testutil::YieldUntil([&] { return wxFileExists(root + "/sub/dropped.txt"); }, 10000));
    EXPECT_FALSE(wxFileExists(desk + "/dropped.txt"));
    peer.ExpectEnded();

    // The folder that took the drop is the only selection: the note clicked before is not.
    wxArrayTreeItemIds selected;
    ASSERT_EQ(tree->GetSelections(selected), 1u);
    EXPECT_EQ(tree->GetItemText(selected[0]), "sub");
    EXPECT_EQ(tree->GetCurrentItem(), Item("sub"));
    EXPECT_EQ(Shown(), root + "/sub");
    EXPECT_TRUE(Item("sub/dropped.txt").IsOk());
}

// Inside the tree the drag moves the note into the folder it is released on (and Ctrl copies);
// driven by the other program, since this one is inside the drag's loop meanwhile.
TEST_F(TreeDragTest, ADragReleasedOnAFolderOfTheTreeMovesTheNoteThere)
{
    Show();
    DragInsideTheTree(Item("a.txt"), Item("b.txt"), Item("sub"), false);
    EXPECT_TRUE(testutil::YieldUntil([&] { return wxFileExists(root + "/sub/a.txt"); }));
    EXPECT_FALSE(wxFileExists(root + "/a.txt"));
    EXPECT_EQ(ReadBytes(root + "/b.txt"), "b.txt\n") << "the row crossed on the way is not the target";
    EXPECT_TRUE(Item("sub/a.txt").IsOk());
    EXPECT_FALSE(Item("a.txt").IsOk());
    EXPECT_FALSE(tree->FileOps().IsDragging());
}

TEST_F(TreeDragTest, ACtrlDragWithTheMouseCopies)
{
    Show();
    DragInsideTheTree(Item("a.txt"), Item("a.txt"), Item("sub"), true);
    EXPECT_TRUE(testutil::YieldUntil([&] { return wxFileExists(root + "/sub/a.txt"); }));
    EXPECT_EQ(ReadBytes(root + "/sub/a.txt"), "a.txt\n");
    EXPECT_EQ(ReadBytes(root + "/a.txt"), "a.txt\n") << "Ctrl at the drop copies";
    EXPECT_TRUE(Item("sub/a.txt").IsOk());
    EXPECT_TRUE(Item("a.txt").IsOk());
}

// Drags inside the parent's tree from DRAG_FROM across DRAG_VIA to DRAG_TO (Ctrl held with
// DRAG_CTRL=1), and lets go once the parent reports the drag over its target (the file DRAG_HOVERED);
// Ctrl stays down until the parent has handled the drop (the file DRAG_ENDED).
TEST(DragPeer, DrivesADragInsideTheTree)
{
    ONDREL_CHILD_SKIP_UNLESS(PeerName);
    const wxPoint from = EnvPoint("DRAG_FROM"), via = EnvPoint("DRAG_VIA"), to = EnvPoint("DRAG_TO");
    const bool ctrl = EnvText("DRAG_CTRL") == "1";
    wxUIActionSimulator sim;
    sim.MouseMove(from);
    if (ctrl)
        sim.KeyDown(WXK_CONTROL);
    sim.MouseDown();
    MoveInSteps(sim, from, via, 6);
    MoveInSteps(sim, via, to, 6);
    EXPECT_TRUE(WiggleUntil(sim, to, [&] { return wxFileExists(EnvText("DRAG_HOVERED")); }))
        << "the drag never reached its target";
    sim.MouseUp();
    EXPECT_TRUE(testutil::YieldUntil([&] { return wxFileExists(EnvText("DRAG_ENDED")); }, 10000))
        << "the parent never handled the drop";
    if (ctrl)
        sim.KeyUp(WXK_CONTROL);
    wxYield();
}

// Files dragged in from another program go in where they are let go, not where the pointer was
// before the drag (no motion reaches the editor while the drag holds the pointer).
// Files dragged in from another program go in at the drop point, the caret after them, in the plain
// and the rich editor alike.
TEST(EditorDrop, FilesDraggedInFromAnotherProgramGoInAtTheDropPoint)
{
    struct Editor {
        const char* name;
        std::function<std::unique_ptr<OdInterFace_Edit>(wxFrame*, OdSettings*)> make;
        std::function<wxTextCtrl*(OdInterFace_Edit&)> control;
        std::function<OdGtkTextView&(OdInterFace_Edit&)> view;
        std::string note;
    };
    OdRtfFormat plain;
    plain.face = "Sans";
    plain.halfPoints = 24;
    const Editor editors[] = {
        {"note.txt", [](wxFrame* f, OdSettings* s) { return std::make_unique<OdI_TextCtrl>(f, s); },
         [](OdInterFace_Edit& e) -> wxTextCtrl* { return static_cast<OdI_TextCtrl&>(e).GetControl(); },
         [](OdInterFace_Edit& e) -> OdGtkTextView& { return static_cast<OdI_TextCtrl&>(e).GetControl()->GetView(); },
         "first\nsecond\nthird"},
        {"note.rtf", [](wxFrame* f, OdSettings* s) { return std::make_unique<OdI_TextCtrlRich>(f, s); },
         [](OdInterFace_Edit& e) -> wxTextCtrl* { return static_cast<OdI_TextCtrlRich&>(e).GetControl(); },
         [](OdInterFace_Edit& e) -> OdGtkTextView& { return static_cast<OdI_TextCtrlRich&>(e).GetControl()->GetView(); },
         OdWriteRtf({{"first\nsecond\nthird", plain}})},
    };
    for (const Editor& kind : editors) {
        SCOPED_TRACE(kind.name);
        testutil::TempDir dir;
        std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
        auto* frame = new wxFrame(nullptr, wxID_ANY, "text", wxPoint(40, 40), wxSize(480, 360));
        std::unique_ptr<OdInterFace_Edit> editor = kind.make(frame, settings.get());
        wxTextCtrl* ctrl = kind.control(*editor);
        OdGtkTextView& view = kind.view(*editor);
        editor->GetWindow()->SetSize(frame->GetClientSize());
        editor->Show();
        const wxString note = dir.File(kind.name);
        WriteBytes(note, kind.note);
        ASSERT_TRUE(editor->Open(note).Ok());
        editor->SetEditable(true);
        frame->Show();
        pagestest::WaitShown(frame);
        ASSERT_EQ(ctrl->GetValue(), "first\nsecond\nthird");

        const wxString a = dir.File("a b.txt"), b = dir.File("sub/c.txt");
        PeerDrag peer(dir, pagestest::Strings({a, b}));
        // The caret and the last pointer position are on the first line; the drop is on the third.
        auto pointAt = [&](long pos) {
            wxRect cell;
            EXPECT_TRUE(view.CellAt(pos, &cell));
            return view.ToScreen(wxPoint(cell.x + 1, cell.y + cell.height / 2));
        };
        const long third = 13;   // start of "third"
        wxUIActionSimulator sim;
        sim.MouseMove(pointAt(2));
        wxYield();
        ctrl->SetInsertionPoint(2);
        // While the drag is over the editor, the caret shows where the paths will go.
        ASSERT_TRUE(peer.DropAt(pointAt(third), [&] { return ctrl->GetInsertionPoint() == third; }));

        const wxString expected = "first\nsecond\n" + a + "\n" + b + "\nthird";
        EXPECT_TRUE(testutil::YieldUntil([&] { return ctrl->GetValue() == expected; }, 10000)) << ctrl->GetValue();
        // The caret follows the inserted paths, as after typing them.
        const long afterPaths = third + static_cast<long>((a + "\n" + b + "\n").length());
        EXPECT_TRUE(testutil::YieldUntil([&] { return ctrl->GetInsertionPoint() == afterPaths; }, 2000))
            << ctrl->GetInsertionPoint() << " != " << afterPaths;
        peer.ExpectEnded();
        editor.reset();
        frame->Destroy();
        wxYield();
    }
}

// A folder dragged onto the notebook's tabs becomes a root of its own.
TEST(NotebookDrop, AFolderDraggedOntoTheTabsBecomesARoot)
{
    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
    const wxString notes = dir.File("notes"), dropped = dir.File("trip 2024");
    pagestest::MakeFolder(notes);
    pagestest::MakeFolder(dropped);
    WriteBytes(dropped + "/plan.txt", "plan\n");
    settings->ClearRoots();
    settings->AddRoot("notes", notes);
    auto* frame = new OndrelFrame("Ondrel", settings.get(), wxPoint(50, 50), wxSize(700, 500), wxDEFAULT_FRAME_STYLE);
    frame->Show();
    pagestest::WaitShown(frame);
    OdNotebook* book = frame->GetNotebook();
    ASSERT_EQ(book->GetPageCount(), 1u);

    PeerDrag peer(dir, pagestest::Strings({dropped}));
    // Right of the only tab, on the tab row.
    const wxPoint tabs = book->ClientToScreen(wxPoint(book->GetClientSize().x - 40, 10));
    auto* target = dynamic_cast<OdFileDropTarget*>(book->GetDropTarget());
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(peer.DropAt(tabs, [&] { return target->IsDragOver(); }));
    EXPECT_TRUE(testutil::YieldUntil([&] { return book->GetPageCount() == 2u; }, 10000));
    if (book->GetPageCount() == 2u) {
        EXPECT_EQ(book->GetPageText(1), "trip 2024");
        EXPECT_EQ(settings->GetRootEntry(1)->path, dropped);
    }
    peer.ExpectEnded();
    frame->Destroy();
    wxYield();
}
