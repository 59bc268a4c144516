// An RTF note edited in its page goes through the same save road as a text note: saved with its
// formats on a note switch, kept with its formats in the recovery folder when the program dies.
#include "FileOpsTestUtil.h"
#include "pages/OdI_TextCtrlRich.h"
#include "pages/OdRecovery.h"
#include "text/OdRtf.h"
#include "text/OdRtfFile.h"
#include "editors/OdRtfEditCtrl.h"

#include <wx/uiaction.h>

using namespace fileopstest;
using namespace pagestest;

namespace {

class RichNoteNotLostTest : public FileOpsTest {
protected:
    void SetUp() override
    {
        FileOpsTest::SetUp();
        OdRtfFormat bold;
        bold.face = "Sans";
        bold.bold = true;
        OdRtfFormat plain = bold;
        plain.bold = false;
        testutil::WriteBytes(root + "/n.rtf", OdWriteRtf({{"Bold", bold}, {" plain", plain}}));
        Build();
        WaitShown(frame);
    }

    OdRtfEditCtrl* Editor() const
    {
        auto* rich = dynamic_cast<OdI_TextCtrlRich*>(page->GetCurrentEditor());
        return rich ? rich->GetControl() : nullptr;
    }

    // Opens the note by a real click and makes " plain" italic with real keys.
    void OpenAndFormat()
    {
        ClickItem(tree, Item("n.rtf"));
        ASSERT_TRUE(testutil::YieldUntil([&] { return Shown() == root + "/n.rtf" && Editor(); }));
        OdRtfEditCtrl* editor = Editor();
        ASSERT_EQ(editor->GetValue(), "Bold plain");
        editor->SetFocus();
        editor->GetView().SetSelection(4, 10);
        ASSERT_TRUE(testutil::YieldUntil([&] { return editor->HasFocus(); }));
        wxUIActionSimulator().Char('i', wxMOD_CONTROL);
        ASSERT_TRUE(testutil::YieldUntil([&] { return page->GetCurrentEditor()->HasChanges(); }));
    }

    // Bold stays on "Bold" and italic is on " plain".
    static void ExpectFormats(const OdRtfRuns& runs)
    {
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].text, "Bold");
        EXPECT_TRUE(runs[0].format.bold);
        EXPECT_FALSE(runs[0].format.italic);
        EXPECT_EQ(runs[1].text, " plain");
        EXPECT_TRUE(runs[1].format.italic);
        EXPECT_FALSE(runs[1].format.bold);
    }
};

}  // namespace

TEST_F(RichNoteNotLostTest, NoteSwitchSavesTheFormats)
{
    OpenAndFormat();
    ClickItem(tree, Item("a.txt"));
    ASSERT_TRUE(testutil::YieldUntil([&] { return Shown() == root + "/a.txt"; }));
    OdRtfRuns runs;
    ASSERT_TRUE(OdReadRtfFile(root + "/n.rtf", runs).Ok());
    ExpectFormats(runs);
}

TEST_F(RichNoteNotLostTest, KilledThenRestartedOffersTheFormattedNote)
{
    settings->auto_save = false;
    OpenAndFormat();
    OdRecovery recovery(settings->path);
    ASSERT_TRUE(testutil::YieldUntil([&] { return recovery.Has(root + "/n.rtf"); }, 6000));
    // Gone without any close sequence, as by kill -9.
    frame->Destroy();
    frame = nullptr;
    testutil::YieldUntil([] { return false; }, 100);

    settings->last_edited.Clear();
    settings->last_edited.Add(root + "/n.rtf");
    Build();
    frame->GetNotebook()->RestoreAll();
    ASSERT_EQ(recovery.Offers().size(), 1u);
    wxTEST_DIALOG(frame->GetNotebook()->OfferRecoveries(), wxExpectModal<wxMessageDialog>(wxID_YES));
    ASSERT_TRUE(Editor());
    ExpectFormats(Editor()->GetRuns());
    EXPECT_TRUE(page->GetCurrentEditor()->HasChanges()) << "restored as unsaved";
}
