#include "TagTestUtil.h"

#include <random>

using tagtest::AddConnect;
using tagtest::AddText;
using tagtest::Describe;

TEST(TagHistory, DeleteUndoRedoBringsItemsBackWithColoursAndText)
{
    OdTagCanvas canvas;
    auto* a = AddText(canvas, 0, 100, 40, 40, "first\nsecond");
    auto* b = AddText(canvas, 200, 100, 40, 40, "other");
    auto* c = AddConnect(canvas, a, b);
    // Recolour a as one edit.
    canvas.PruneRedo();
    canvas.AdvanceVersion();
    a->SetColors(wxColour(1, 2, 3), wxColour(4, 5, 6), wxColour(7, 8, 9));
    a->RecordSnapshots();
    const std::string before = Describe(canvas);
    const uint32_t v = canvas.GetVersion();

    canvas.GetSelection().Add(a);
    canvas.DeleteSelection();
    EXPECT_EQ(canvas.GetVersion(), v + 1);
    EXPECT_FALSE(a->IsAlive());
    EXPECT_TRUE(c->IsAlive()) << "connectors attached to a deleted item stay";
    EXPECT_EQ(canvas.GetItems().GetCount(), 3u) << "deleted items stay for undo";
    const std::string deleted = Describe(canvas);

    ASSERT_TRUE(canvas.Undo());
    EXPECT_TRUE(a->IsAlive());
    EXPECT_EQ(a->GetText(), "first\nsecond");
    EXPECT_EQ(a->GetLineColor(), wxColour(1, 2, 3));
    EXPECT_EQ(a->GetBackColor(), wxColour(4, 5, 6));
    EXPECT_EQ(a->GetTextColor(), wxColour(7, 8, 9));
    EXPECT_EQ(Describe(canvas), before);
    EXPECT_EQ(canvas.GetSelection().GetCount(), 0u);
    EXPECT_TRUE(canvas.IsModified());

    ASSERT_TRUE(canvas.Redo());
    EXPECT_FALSE(a->IsAlive());
    EXPECT_EQ(Describe(canvas), deleted);
    EXPECT_FALSE(canvas.Redo()) << "redo never passes the limit";
    EXPECT_EQ(canvas.GetVersion(), v + 1);

    for (int i = 0; i < 20; ++i)
        canvas.Undo();
    EXPECT_EQ(canvas.GetVersion(), 0u) << "undo never goes below 0";
    EXPECT_EQ(Describe(canvas), "");
}

TEST(TagHistory, EditAfterUndoDiscardsRedoAndDestroysItsItems)
{
    OdTagCanvas canvas;
    auto* a = AddText(canvas, 0, 100, 40, 40, "keep");
    auto* b = AddText(canvas, 200, 100, 40, 40, "made later");
    auto* c = AddConnect(canvas, a, b);
    const uint32_t bId = b->GetIdentity(), cId = c->GetIdentity();
    // Move a, so that a holds a snapshot from a version that will be discarded.
    canvas.PruneRedo();
    a->MoveBy(OdPos(0, 50));
    canvas.AdvanceVersion();
    a->RecordSnapshots();

    canvas.Undo();
    canvas.Undo();
    canvas.Undo();  // back to version 1: only a, at its first place
    ASSERT_EQ(canvas.GetVersion(), 1u);
    EXPECT_EQ(a->GetRect().y, 100);
    EXPECT_FALSE(b->IsAlive());

    auto* d = AddText(canvas, 0, -100, 10, 10, "new branch");
    EXPECT_EQ(canvas.GetVersion(), 2u);
    EXPECT_EQ(canvas.GetVersionLimit(), 2u) << "redo is impossible after an edit";
    EXPECT_EQ(canvas.GetItems().GetCount(), 2u);
    EXPECT_EQ(OdTagItem::FindByIdentity(bId), nullptr) << "items made in discarded states are destroyed";
    EXPECT_EQ(OdTagItem::FindByIdentity(cId), nullptr);
    EXPECT_EQ(a->GetConnectors() ? a->GetConnectors()->GetCount() : 0u, 0u) << "a no longer lists the connector";
    EXPECT_EQ(a->GetHistory().GetCount(), 1u) << "a's discarded snapshot is gone";
    EXPECT_EQ(a->GetHistory().Get(0)->to, OdXmlNode::OpenEnd);
    EXPECT_FALSE(canvas.Redo());
    EXPECT_TRUE(d->IsAlive());
    canvas.Undo();
    EXPECT_FALSE(d->IsAlive());
    EXPECT_EQ(a->GetRect().y, 100);
}

TEST(TagHistory, UndoAfterMoveBringsItemAndConnectorsBack)
{
    OdTagCanvas canvas;
    auto* a = AddText(canvas, 0, 100, 40, 40);
    auto* b = AddText(canvas, 200, 100, 40, 40);
    auto* c = AddConnect(canvas, a, b);
    c->AddVertexAt(OdPos(100, 80));
    canvas.PruneRedo();
    canvas.AdvanceVersion();
    c->RecordSnapshots();
    const std::string before = Describe(canvas);

    // A drag: moved first, recorded when the button is released.
    OdTagItemArray& sel = canvas.GetSelection();
    sel.Add(a);
    sel.MoveAll(OdPos(-50, 25));
    canvas.PruneRedo();
    canvas.AdvanceVersion();
    ASSERT_TRUE(sel.RecordSnapshots());
    EXPECT_EQ(c->GetHistory().Last()->from, canvas.GetVersion()) << "the attached connector was recorded too";
    const std::string after = Describe(canvas);
    EXPECT_NE(after, before);

    canvas.Undo();
    EXPECT_EQ(Describe(canvas), before);
    canvas.Redo();
    EXPECT_EQ(Describe(canvas), after);
}

// Random edits through the canvas model, each remembered as the visible state at its version; then
// walk back and forth through the history and compare. Part way an undo is followed by new edits,
// which discards the redo branch.
TEST(TagHistory, SeededRandomEditsUndoAndRedoReproduceEveryVersion)
{
    for (unsigned seed : {1u, 7u, 42u}) {
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        OdTagCanvas canvas;
        std::vector<std::string> states{Describe(canvas)};

        auto aliveBoxes = [&]() {
            std::vector<OdTagItem*> out;
            for (size_t i = 0; i < canvas.GetItems().GetCount(); ++i) {
                OdTagItem* it = canvas.GetItems()[i];
                if (it->IsAlive() && it->GetKind() != OdTagKindConnect)
                    out.push_back(it);
            }
            return out;
        };
        auto aliveConnectors = [&]() {
            std::vector<OdTagItemConnect*> out;
            for (size_t i = 0; i < canvas.GetItems().GetCount(); ++i) {
                OdTagItem* it = canvas.GetItems()[i];
                if (it->IsAlive() && it->GetKind() == OdTagKindConnect)
                    out.push_back(static_cast<OdTagItemConnect*>(it));
            }
            return out;
        };
        auto selectSome = [&]() {
            OdTagItemArray& sel = canvas.GetSelection();
            sel.Clear();
            for (size_t i = 0; i < canvas.GetItems().GetCount(); ++i)
                if (canvas.GetItems()[i]->IsAlive() && pick(3) == 0)
                    sel.Add(canvas.GetItems()[i]);
            return sel.GetCount() > 0;
        };

        auto edit = [&]() {
            auto boxes = aliveBoxes();
            auto lines = aliveConnectors();
            switch (pick(8)) {
            case 0:
            case 1:
                AddText(canvas, pick(400) - 200, pick(400) - 200, 5 + pick(80), 5 + pick(80),
                        wxString::Format("t%d\n%d", pick(100), pick(100)));
                break;
            case 2:
                if (boxes.size() >= 2)
                    AddConnect(canvas, boxes[pick(static_cast<int>(boxes.size()))], boxes[pick(static_cast<int>(boxes.size()))]);
                break;
            case 3:  // move drag
                if (selectSome()) {
                    canvas.GetSelection().MoveAll(OdPos(pick(41) - 20, pick(41) - 20));
                    canvas.PruneRedo();
                    canvas.AdvanceVersion();
                    canvas.GetSelection().RecordSnapshots();
                }
                break;
            case 4:  // resize drag
                if (selectSome()) {
                    canvas.GetSelection().ResizeByHandle(pick(9), OdPos(pick(21) - 10, pick(21) - 10));
                    canvas.PruneRedo();
                    canvas.AdvanceVersion();
                    canvas.GetSelection().RecordSnapshots();
                }
                break;
            case 5:
                if (selectSome())
                    canvas.DeleteSelection();
                break;
            case 6:  // colours of the selection
                if (selectSome()) {
                    canvas.PruneRedo();
                    canvas.AdvanceVersion();
                    wxColour c(pick(256), pick(256), pick(256));
                    for (size_t i = 0; i < canvas.GetSelection().GetCount(); ++i) {
                        canvas.GetSelection()[i]->SetColors(c, wxNullColour, c);
                        canvas.GetSelection()[i]->RecordSnapshots();
                    }
                }
                break;
            case 7:  // connector: grip drag and attach, vertex or reverse
                if (!lines.empty()) {
                    auto* c = lines[pick(static_cast<int>(lines.size()))];
                    const int what = pick(3);
                    if (what == 0)
                        c->ResizeByHandle(9 + pick(static_cast<int>(c->GetPoints().GetCount())), OdPos(pick(61) - 30, pick(61) - 30));
                    canvas.PruneRedo();
                    canvas.AdvanceVersion();
                    if (what == 0)
                        c->AttachFreeEnds(canvas.GetItems());
                    else if (what == 1)
                        c->AddVertexAt(OdPos(pick(400) - 200, pick(400) - 200));
                    else
                        c->Reverse();
                    c->RecordSnapshots();
                }
                break;
            }
            canvas.GetSelection().Clear();
            if (canvas.GetVersion() >= states.size())
                states.resize(canvas.GetVersion() + 1);
            states[canvas.GetVersion()] = Describe(canvas);
        };

        while (canvas.GetVersion() < 60)
            edit();
        const uint32_t branch = 25 + static_cast<uint32_t>(pick(20));
        while (canvas.GetVersion() > branch)
            canvas.Undo();
        ASSERT_EQ(Describe(canvas), states[branch]) << "seed " << seed;
        while (canvas.GetVersion() < branch + 30)
            edit();
        states.resize(canvas.GetVersion() + 1);
        EXPECT_FALSE(canvas.Redo());

        const uint32_t top = canvas.GetVersion();
        for (uint32_t v = top; v-- > 0;) {
            canvas.Undo();
            ASSERT_EQ(Describe(canvas), states[v]) << "undo to version " << v << ", seed " << seed;
        }
        for (uint32_t v = 1; v <= top; ++v) {
            canvas.Redo();
            ASSERT_EQ(Describe(canvas), states[v]) << "redo to version " << v << ", seed " << seed;
        }
    }
}
