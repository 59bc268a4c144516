// The main window's commands on the note on show: saving with Ctrl+S, printing with Ctrl+P, and
// external programs from the tool bar with the selected text.
#include "PagesTestUtil.h"
#include "TestHarness.h"
#include "frame/OdPrintLayout.h"
#include "frame/OndrelFrame.h"
#include "pages/OdI_TextCtrl.h"
#include "pages/OdNotebook.h"
#include "pages/OdPanel.h"
#include "settings/OdSettings.h"
#include "editors/OdTextCtrl.h"
#include "tree/OdTreeCtrl.h"

#include <wx/cmndata.h>
#include <wx/combobox.h>
#include <wx/toolbar.h>
#include <wx/gtk/print.h>
#include <wx/printdlg.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>
#include <sys/stat.h>


using namespace pagestest;

TEST(PrintLayout, RowsWrapAtTheWidthAndFillPages)
{
    // Every character is 1 wide.
    auto measure = [](const wxString& s) { return static_cast<int>(s.length()); };
    struct Case {
        const char* name;
        const char* text;
        int width;
        int rowsPerPage;
        std::vector<std::vector<wxString>> pages;
    };
    const Case cases[] = {
        {"short lines stay whole", "ab\ncd\n", 10, 5, {{"ab", "cd"}}},
        {"CR LF ends count as one", "ab\r\ncd", 10, 5, {{"ab", "cd"}}},
        {"empty lines are rows", "a\n\nb", 10, 5, {{"a", "", "b"}}},
        {"a long line breaks after its last fitting space", "one two three", 8, 5, {{"one two ", "three"}}},
        {"a long word breaks where it must", "abcdefghij", 4, 5, {{"abcd", "efgh", "ij"}}},
        {"tabs stop at multiples of the tab width", "a\tb", 10, 5, {{"a   b"}}},
        {"rows fill pages in order", "1\n2\n3\n4\n5", 10, 2, {{"1", "2"}, {"3", "4"}, {"5"}}},
        {"an empty note is one page", "", 10, 5, {{""}}},
    };
    for (const auto& c : cases) {
        std::vector<OdPrintPage> pages = OdLayoutPrintPages(c.text, c.width, c.rowsPerPage, 4, measure);
        EXPECT_EQ(pages, c.pages) << c.name;
    }
    // Characters outside ASCII are characters, not bytes.
    std::vector<OdPrintPage> pages = OdLayoutPrintPages(wxString::FromUTF8("日本語のメモ"), 3, 5, 4, measure);
    EXPECT_EQ(pages, (std::vector<OdPrintPage>{{wxString::FromUTF8("日本語"), wxString::FromUTF8("のメモ")}}));
}

namespace {

// The real main window over one root, notes/ a.txt folder/, with one external program.
class FrameNoteCommandsTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
    OndrelFrame* frame = nullptr;
    wxString notes;

    void SetUp() override
    {
        notes = dir.File("notes");
        MakeFolder(notes + "/folder");
        testutil::WriteBytes(notes + "/a.txt", "alpha\r\nline 1\r\nline 2\r\n");
        settings->ClearRoots();
        settings->AddRoot("notes", notes);
        settings->auto_save = false;
        // The one external program records its arguments, one a line.
        testutil::WriteBytes(dir.File("record.sh"), "printf '[%s]\\n' \"$@\" >> \"$(dirname \"$0\")/args.log\"\n");
        settings->AddExecItem(OdOptExecListItem("record", dir.File("record.sh") + " \"%s\" end", false, false));
        frame = new OndrelFrame("Ondrel 1.3d", settings.get(), wxPoint(50, 50), wxSize(800, 560),
                                wxDEFAULT_FRAME_STYLE);
        frame->Show();
        WaitShown(frame);
    }

    void TearDown() override
    {
        chmod((notes + "/a.txt").fn_str(), 0644);
        wxWindowID id = frame->GetId();
        frame->Destroy();
        testutil::YieldUntil([&] { return wxWindow::FindWindowById(id) == nullptr; });
    }

    OdPanel* Page() const { return frame->GetNotebook()->GetPanel(0); }
    OdTextCtrl* Editor() const
    {
        auto* text = dynamic_cast<OdI_TextCtrl*>(Page()->GetCurrentEditor());
        return text ? text->GetControl() : nullptr;
    }
    void Select(const wxString& path) { Page()->GetTree()->SelectOnly(FindItem(Page()->GetTree(), path), true, true); }
    wxString StatusField(int field) const { return frame->GetStatusBar()->GetStatusText(field); }

    // Real keys into the editor, the pointer over it so that they go there.
    void TypeIntoEditor(const wxString& text)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(Editor()->GetScreenRect().GetPosition() + wxPoint(40, 40));
        Editor()->SetFocus();
        Editor()->SetInsertionPoint(0);
        wxYield();
        sim.Text(text.utf8_str());
    }
    // Selects line `line` (from 0) of the editor with real keys.
    void SelectLineByKeys(long line)
    {
        Editor()->SetInsertionPoint(Editor()->XYToPosition(0, line));
        wxUIActionSimulator sim;
        sim.MouseMove(Editor()->GetScreenRect().GetPosition() + wxPoint(40, 40));
        Editor()->SetFocus();
        wxYield();
        sim.Char(WXK_END, wxMOD_SHIFT);
        long from = 0, to = 0;
        EXPECT_TRUE(testutil::YieldUntil([&] {
            Editor()->GetSelection(&from, &to);
            return to > from;
        })) << "nothing selected on line " << line;
    }
    // Opens the tool bar's program list with its button and picks the first program by keys.
    void PickFirstToolBarProgram()
    {
        auto* combo = wxDynamicCast(frame->GetToolBar()->FindControl(58), wxComboBox);
        ASSERT_TRUE(combo);
        bool dropped = false;
        auto onDropped = [&](wxCommandEvent& event) {
            dropped = true;
            event.Skip();
        };
        combo->Bind(wxEVT_COMBOBOX_DROPDOWN, onDropped);
        wxRect box = combo->GetScreenRect();
        wxUIActionSimulator sim;
        sim.MouseMove(wxPoint(box.GetRight() - 8, box.y + box.height / 2));
        wxYield();
        sim.MouseClick();
        const bool opened = testutil::YieldUntil([&] { return dropped; });
        combo->Unbind(wxEVT_COMBOBOX_DROPDOWN, onDropped);
        ASSERT_TRUE(opened) << "the program list did not open";
        testutil::SettleDisplay();
        sim.Char(WXK_HOME);
        sim.Char(WXK_RETURN);
    }
    void PressCtrl(int key)
    {
        wxUIActionSimulator().Char(key, wxMOD_CONTROL);
        for (int i = 0; i < 5; ++i)
            wxYield();
    }
};

// Answers the desktop's print dialog the way a user does, by clicking its Print button once the
// dialog is on screen and ready; runs from a timer, because the dialog runs a loop of its own.
class PrintButtonClicker {
public:
    PrintButtonClicker()
    {
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ClickWhenReady(); });
        timer.Start(100);
    }
    bool Clicked() const { return clicked; }

private:
    void ClickWhenReady()
    {
        GList* windows = gtk_window_list_toplevels();
        for (GList* node = windows; node && !clicked; node = node->next) {
            GtkWidget* window = GTK_WIDGET(node->data);
            if (!GTK_IS_DIALOG(window) || !gtk_widget_get_mapped(window))
                continue;
            GtkWidget* print = gtk_dialog_get_widget_for_response(GTK_DIALOG(window), GTK_RESPONSE_OK);
            if (!print || !gtk_widget_is_sensitive(print) || !gtk_widget_get_mapped(print))
                continue;
            GtkAllocation at;
            gtk_widget_get_allocation(print, &at);
            int x = 0, y = 0;
            gdk_window_get_origin(gtk_widget_get_window(print), &x, &y);
            wxUIActionSimulator sim;
            sim.MouseMove(x + at.x + at.width / 2, y + at.y + at.height / 2);
            sim.MouseClick();
            clicked = true;
            timer.Stop();
        }
        g_list_free(windows);
    }

    wxTimer timer;
    bool clicked = false;
};

}  // namespace

TEST_F(FrameNoteCommandsTest, CtrlSSaysSavedOnlyWhenTheSaveSucceeded)
{
    Select(notes + "/a.txt");
    TypeIntoEditor("x");
    ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->GetValue().StartsWith("xalpha"); }));
    // The file became read-only behind the editor's back: the save fails and says so, and the
    // status line never claims the note was saved.
    chmod((notes + "/a.txt").fn_str(), 0444);
    wxTEST_DIALOG(PressCtrl('S'), ExpectMessage(110));
    EXPECT_EQ(testutil::ReadBytes(notes + "/a.txt"), "alpha\r\nline 1\r\nline 2\r\n");
    EXPECT_FALSE(testutil::YieldUntil([&] { return StatusField(0) == OdMsg(80); }, 1500)) << StatusField(0);

    chmod((notes + "/a.txt").fn_str(), 0644);
    TypeIntoEditor("y");
    ASSERT_TRUE(testutil::YieldUntil([&] { return Editor()->GetValue().StartsWith("yxalpha"); }));
    PressCtrl('S');
    EXPECT_TRUE(testutil::YieldUntil([&] { return StatusField(0) == OdMsg(80); }, 3000)) << StatusField(0);
    EXPECT_EQ(testutil::ReadBytes(notes + "/a.txt"), "yxalpha\r\nline 1\r\nline 2\r\n");
}

TEST_F(FrameNoteCommandsTest, CtrlPPrintsTheNoteThroughThePrintDialog)
{
    if (wxExecute("which pdftotext", wxEXEC_SYNC) != 0)
        GTEST_SKIP() << "needs pdftotext (poppler-utils)";
    wxString longLine = "start " + wxString('w', 30);
    for (int i = 0; i < 60; ++i)
        longLine += " word";
    longLine += " finish";
    testutil::WriteBytes(notes + "/a.txt", ("alpha\r\n" + longLine + "\r\n" + wxString::FromUTF8("日本語の行\r\n")).utf8_string());
    Select(notes + "/a.txt");

    // The desktop's file printer only: with no print server on this machine its printer list
    // would never be complete.
    GtkSettings* gtkSettings = gtk_settings_get_default();
    gchar* backends = nullptr;
    g_object_get(gtkSettings, "gtk-print-backends", &backends, nullptr);
    g_object_set(gtkSettings, "gtk-print-backends", "file", nullptr);
    // The choices of an earlier print in this run: the desktop's "Print to File", as PDF, here.
    const wxString pdf = dir.File("out.pdf");
    wxPrintData& data = frame->GetPrintDialogData().GetPrintData();
    data.SetPrinterName("Print to File");
    data.ConvertToNative();
    GtkPrintSettings* native = static_cast<wxGtkPrintNativeData*>(data.GetNativeData())->GetPrintConfig();
    gtk_print_settings_set(native, GTK_PRINT_SETTINGS_OUTPUT_URI, ("file://" + pdf).utf8_str());
    gtk_print_settings_set(native, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");

    {
        testutil::LetDialogsThrough printDialog([](wxDialog* dlg) { return dynamic_cast<wxPrintDialogBase*>(dlg) != nullptr; });
        PrintButtonClicker user;
        TypeIntoEditor("");
        PressCtrl('P');
        EXPECT_TRUE(testutil::YieldUntil([&] { return user.Clicked() && wxFileExists(pdf); }, 20000));
    }
    g_object_set(gtkSettings, "gtk-print-backends", backends, nullptr);
    g_free(backends);

    ASSERT_TRUE(testutil::YieldUntil([&] { return wxFileExists(pdf) && wxFileName::GetSize(pdf) > 0; }, 10000));
    wxArrayString output, errors;
    ASSERT_EQ(wxExecute("pdftotext -layout \"" + pdf + "\" -", output, errors, wxEXEC_SYNC), 0);
    wxString text = wxJoin(output, '\n');
    EXPECT_TRUE(text.Contains("a.txt")) << text;     // the heading
    EXPECT_TRUE(text.Contains("1/1")) << text;
    EXPECT_TRUE(text.Contains("alpha")) << text;
    // Japanese comes out as text where the desktop has a font for it (else as boxes).
    wxArrayString japaneseFonts, unused;
    if (wxExecute("fc-list :lang=ja", japaneseFonts, unused, wxEXEC_SYNC) == 0 && !japaneseFonts.empty()) {
        EXPECT_TRUE(text.Contains(wxString::FromUTF8("日本語の行"))) << text;
    }
    // The long line is all there, wrapped over several rows.
    EXPECT_TRUE(text.Contains("start " + wxString('w', 30))) << text;
    EXPECT_TRUE(text.Contains("finish")) << text;
    for (const wxString& row : output)
        EXPECT_FALSE(row.Contains("start") && row.Contains("finish")) << row;
}

TEST_F(FrameNoteCommandsTest, WithAFolderOnShowThereIsNothingToPrint)
{
    Select(notes + "/a.txt");
    Select(notes + "/folder");
    // No dialog comes (an unexpected one fails the test).
    EXPECT_FALSE(frame->PrintShownNote());
}

TEST_F(FrameNoteCommandsTest, EachToolBarRunGetsTheSelectionOfItsMoment)
{
    testutil::WriteBytes(notes + "/a.txt", "first line\r\nsay \"hi\" to 'all'\r\nthird line\r\n");
    Select(notes + "/a.txt");
    // The same program three times in a row, each time with what is selected then; a selection
    // holding spaces and quotes is still one argument.
    const std::pair<long, std::string> runs[] = {{0, "[first line]\n[end]\n"},
                                                 {2, "[third line]\n[end]\n"},
                                                 {1, "[say \"hi\" to 'all']\n[end]\n"}};
    std::string expected;
    for (const auto& [line, record] : runs) {
        SelectLineByKeys(line);
        PickFirstToolBarProgram();
        expected += record;
        ASSERT_TRUE(testutil::YieldUntil([&] { return testutil::ReadBytes(dir.File("args.log")) == expected; }, 5000))
            << "line " << line << ":\n" << testutil::ReadBytes(dir.File("args.log"));
    }
}
