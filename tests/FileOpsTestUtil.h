#pragma once
// A real main window on a root folder of test notes, with a trash that tests can look into, for
// the tests of the tree's file operations.
#include "PagesTestUtil.h"
#include "TestHarness.h"

#include <wx/uiaction.h>
#include "frame/OndrelFrame.h"
#include "pages/OdNotebook.h"
#include "pages/OdPanel.h"
#include "platform/OdTrash.h"
#include "settings/OdSettings.h"
#include "files/OdFileNames.h"
#include "tree/OdTreeCtrl.h"
#include "tree/OdTreeFileOps.h"

#include <set>

namespace fileopstest {

// A trash folder of the test's own: items are renamed into it (the same file system), so a test
// can see what went there; refuses the paths it is told to.
class FolderTrash : public OdTrash {
public:
    explicit FolderTrash(const wxString& folder) : folder(folder) { wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL); }
    OdRet MoveToTrash(const wxString& path, wxString& reason) override
    {
        if (refuse.count(path)) {
            reason = "refused by the test";
            return OdRet::Failure();
        }
        const wxString name = path.AfterLast('/');
        wxString target = folder + "/" + name;
        for (int n = 2; wxFileName::Exists(target); ++n)
            target = folder + "/" + wxString::Format("%d.", n) + name;
        if (rename(path.fn_str(), target.fn_str()) != 0) {
            reason = "missing";
            return OdRet::Failure();
        }
        taken.Add(path);
        return OdRet::Success();
    }
    wxString folder;
    std::set<wxString> refuse;
    wxArrayString taken;
};

// notes/ a.txt b.txt pic.xyz sub/ c.txt inner/ d.txt
class FileOpsTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    std::unique_ptr<OdSettings> settings = OdSettings::Defaults(dir.File("Od.ini"));
    OndrelFrame* frame = nullptr;
    OdTreeCtrl* tree = nullptr;
    OdPanel* page = nullptr;
    wxString root;
    // Tests in the ordinary run never reach the desktop's trash.
    std::unique_ptr<FolderTrash> trash;
    OdTrash* previousTrash = nullptr;
    bool useTestTrash = true;

    void SetUp() override
    {
        root = dir.File("notes");
        pagestest::MakeFolder(root + "/sub/inner");
        for (const char* name : {"a.txt", "b.txt", "pic.xyz", "sub/c.txt", "sub/inner/d.txt"})
            testutil::WriteBytes(root + "/" + name, std::string(name) + "\n");
        settings->SetFileExtText("txt,rtf");
        settings->auto_save = true;
        settings->ClearRoots();
        settings->AddRoot("notes", root);
        if (useTestTrash) {
            trash = std::make_unique<FolderTrash>(dir.File("trash"));
            previousTrash = OdTrash::Substitute(trash.get());
        }
    }

    void TearDown() override
    {
        if (frame) {
            // The pointer leaves the window first: a tooltip still due for one of its buttons (the
            // diagram's tool bar) must not come up for a button that is gone.
            wxUIActionSimulator().MouseMove(0, 0);
            wxYield();
            frame->Destroy();
            for (int i = 0; i < 5; ++i)
                wxYield();
        }
        if (useTestTrash)
            OdTrash::Substitute(previousTrash);
    }

    void Build()
    {
        frame = new OndrelFrame("file operations", settings.get(), wxPoint(40, 40), wxSize(800, 560),
                                wxDEFAULT_FRAME_STYLE);
        frame->Show();
        page = frame->GetNotebook()->GetCurrentPanel();
        ASSERT_TRUE(page);
        tree = page->GetTree();
        ASSERT_TRUE(tree);
    }

    wxTreeItemId Item(const wxString& relative)
    {
        return pagestest::FindItem(tree, relative.empty() ? root : root + "/" + relative);
    }

    // Selects (and so opens) the item alone.
    void Select(const wxString& relative)
    {
        const wxTreeItemId item = Item(relative);
        ASSERT_TRUE(item.IsOk()) << relative;
        tree->SelectOnly(item, true, true);
    }

    void AddToSelection(const wxString& relative)
    {
        const wxTreeItemId item = Item(relative);
        ASSERT_TRUE(item.IsOk()) << relative;
        tree->SelectItem(item, true);
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    wxString Shown() const { return page->GetPathLine()->GetValue(); }
};

// A text-entry dialog whose proposal is checked, then answered (or cancelled).
class ExpectProposal : public wxExpectModalBase<wxTextEntryDialog> {
public:
    ExpectProposal(const wxString& proposal, const wxString& answer, bool ok = true)
        : proposal(proposal), answer(answer), ok(ok)
    {
    }

protected:
    int OnInvoked(wxTextEntryDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetValue(), proposal);
        EXPECT_EQ(dlg->GetTitle(), OdMsg(88));
        dlg->SetValue(answer);
        return ok ? wxID_OK : wxID_CANCEL;
    }
    wxString GetDefaultDescription() const override { return "name dialog proposing " + proposal; }

private:
    wxString proposal, answer;
    bool ok;
};

// A message box whose text starts with message `id` (boxes that add a path and a reason).
class ExpectMessageStarting : public wxExpectModalBase<wxMessageDialog> {
public:
    ExpectMessageStarting(int id, const wxString& alsoHolds) : id(id), alsoHolds(alsoHolds) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_TRUE(dlg->GetMessage().StartsWith(OdMsg(id))) << dlg->GetMessage();
        EXPECT_NE(dlg->GetMessage().Find(alsoHolds), wxNOT_FOUND) << dlg->GetMessage();
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return wxString::Format("message %d with details", id); }

private:
    int id;
    wxString alsoHolds;
};

// The erase question: message 87 naming exactly what goes to the trash; presses `press`.
class ExpectEraseQuestion : public wxExpectModalBase<wxMessageDialog> {
public:
    ExpectEraseQuestion(std::vector<OdEraseEntry> items, int press) : items(std::move(items)), press(press) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetMessage(), OdEraseQuestion(items));
        EXPECT_EQ(dlg->GetMessageDialogStyle() & wxICON_MASK, wxICON_QUESTION);
        return press;
    }
    wxString GetDefaultDescription() const override { return "the erase question"; }

private:
    std::vector<OdEraseEntry> items;
    int press;
};

inline wxString Today(int counter = 0, const wxString& extension = "txt")
{
    wxString name = wxDateTime::Today().Format("%Y-%m-%d");
    if (counter > 0)
        name += wxString::Format("_#%d", counter);
    return extension.empty() ? name : name + "." + extension;
}

}  // namespace fileopstest
