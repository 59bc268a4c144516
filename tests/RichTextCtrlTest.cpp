// The edit control on a real GTK text view under Xvfb, driven through real input where the behaviour
// depends on real events.
#include "TestHarness.h"

#include "text/OdRichTextCtrl.h"

#include <wx/clipbrd.h>
#include <wx/uiaction.h>

#include <chrono>

namespace {

using H = OdRtcEditHistory;

bool WaitMs(int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    return testutil::YieldUntil([&] { return std::chrono::steady_clock::now() >= end; }, ms + 1000);
}

class RichTextCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "edit", wxPoint(40, 40), wxSize(480, 360));
        ctrl = new OdRichTextCtrl(frame, wxID_ANY, wxColour(0, 0, 127), *wxWHITE, wxColour(205, 0, 0));
        frame->Show();
        frame->Raise();
        ctrl->SetFocus();
        ASSERT_TRUE(testutil::YieldUntil([&] { return ctrl->IsShownOnScreen() && ctrl->HasFocus(); }));
        WaitMs(150);
    }
    void TearDown() override
    {
        frame->Destroy();
        wxYield();
    }

    size_t Records() const { return ctrl->GetRecorder().GetHistory().GetCount(); }
    const H& Record(size_t i) const { return *ctrl->GetRecorder().GetHistory().Get(i); }
    std::pair<long, long> Selection() const
    {
        long f = 0, t = 0;
        ctrl->GetSelection(&f, &t);
        return {f, t};
    }
    // Runs events until the control has been idle long enough for its colouring and underlines.
    void Settle() { WaitMs(350); }

    void TypeText(const char* text)
    {
        const wxString before = ctrl->GetValue();
        sim.Text(text);
        ASSERT_TRUE(testutil::YieldUntil([&] { return ctrl->GetValue().length() >= before.length() + strlen(text); }));
        wxYield();
    }
    void Key(int key, int modifiers = wxMOD_NONE)
    {
        sim.Char(key, modifiers);
        wxYield();
        WaitMs(30);
    }

    wxFrame* frame = nullptr;
    OdRichTextCtrl* ctrl = nullptr;
    wxUIActionSimulator sim;
};

}  // namespace

TEST_F(RichTextCtrlTest, TypingThreeLettersUndoRemovesThemOneByOne)
{
    TypeText("abc");
    EXPECT_EQ(ctrl->GetValue(), "abc");
    ASSERT_EQ(Records(), 3u);
    EXPECT_EQ(Record(0).kind, H::KindInsert);
    EXPECT_EQ(Record(1).text1, "b");
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "ab");
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "a");
    ctrl->Undo();
    EXPECT_EQ(ctrl->GetValue(), "");
    ctrl->Redo();
    EXPECT_EQ(ctrl->GetValue(), "a");
    ctrl->Redo();
    ctrl->Redo();
    EXPECT_EQ(ctrl->GetValue(), "abc");
}
