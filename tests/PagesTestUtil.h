#pragma once
// Helpers shared by the tree and page tests: building note folders, finding and clicking tree items,
// and expectations for the program's dialogs.
#include "TestHarness.h"
#include "base/OdMessages.h"
#include "pages/OdPanel.h"
#include "tree/OdMissingRootDlg.h"
#include "tree/OdTreeCtrl.h"

#include <wx/choicdlg.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/textdlg.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>
#include <thread>

namespace pagestest {

inline void MakeFolder(const wxString& path) { wxFileName::Mkdir(path, 0777, wxPATH_MKDIR_FULL); }

// Every file under a folder (by its path below the folder) with its bytes.
inline std::map<wxString, std::string> Snapshot(const wxString& folder)
{
    std::map<wxString, std::string> files;
    wxArrayString paths;
    wxDir::GetAllFiles(folder, &paths, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& path : paths)
        files[path.substr(folder.length())] = testutil::ReadBytes(path);
    return files;
}

// The item whose path is `path`, searched among the items the tree holds.
inline wxTreeItemId FindItem(OdTreeCtrl* tree, const wxString& path, wxTreeItemId from = wxTreeItemId())
{
    if (!from.IsOk())
        from = tree->GetRootItem();
    OdTreeItemData* data = tree->GetItemDataOf(from);
    if (data && data->path == path)
        return from;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(from, cookie); child.IsOk(); child = tree->GetNextChild(from, cookie)) {
        wxTreeItemId found = FindItem(tree, path, child);
        if (found.IsOk())
            return found;
    }
    return wxTreeItemId();
}

inline std::vector<wxString> ChildLabels(OdTreeCtrl* tree, const wxTreeItemId& item)
{
    std::vector<wxString> labels;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie))
        labels.push_back(tree->GetItemText(child));
    return labels;
}

inline wxArrayString Strings(std::initializer_list<wxString> items)
{
    wxArrayString array;
    for (const wxString& item : items)
        array.Add(item);
    return array;
}

inline std::vector<wxString> Vector(const wxArrayString& array) { return std::vector<wxString>(array.begin(), array.end()); }

// The texts of a dialog's static labels, joined by line breaks.
inline wxString LabelsOf(wxWindow* dialog)
{
    wxString text;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            text += label->GetLabel() + "\n";
    return text;
}

// Waits until the window is on screen and the display has settled.
inline void WaitShown(wxWindow* window)
{
    testutil::YieldUntil([&] { return window->IsShownOnScreen(); });
    testutil::SettleDisplay();
}

// A real mouse click on the item's label.
inline void ClickItem(OdTreeCtrl* tree, const wxTreeItemId& item)
{
    tree->EnsureVisible(item);
    for (int i = 0; i < 5; ++i)
        wxYield();
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
    wxPoint at = tree->ClientToScreen(wxPoint(rect.x + std::min(rect.width / 2, 12), rect.y + rect.height / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    wxYield();
    sim.MouseClick();
    wxYield();
}

// A message box showing message `id`; presses `press`.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog> {
public:
    ExpectMessage(int id, int press = wxID_OK) : id(id), press(press) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        // The message itself, or followed on its own lines by the path it is about.
        EXPECT_TRUE(dlg->GetMessage() == OdMsg(id) || dlg->GetMessage().StartsWith(OdMsg(id) + "\n"))
            << dlg->GetMessage() << " is not message " << id;
        EXPECT_EQ(dlg->GetTitle(), OdMsg(85));
        return press;
    }
    wxString GetDefaultDescription() const override { return wxString::Format("message %d", id); }

private:
    int id;
    int press;
};

// A message box whose text is `text` (a message completed with names or counts); presses `press`.
class ExpectMessageText : public wxExpectModalBase<wxMessageDialog> {
public:
    ExpectMessageText(const wxString& text, int press = wxID_OK) : text(text), press(press) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetMessage(), text);
        EXPECT_EQ(dlg->GetTitle(), OdMsg(85));
        return press;
    }
    wxString GetDefaultDescription() const override { return "message " + text; }

private:
    wxString text;
    int press;
};

// A single-choice dialog: runs `before`, picks `index` and presses OK.
class ChooseSingle : public wxExpectModalBase<wxSingleChoiceDialog> {
public:
    ChooseSingle(int index, std::function<void(wxSingleChoiceDialog*)> before = {})
        : index(index), before(std::move(before))
    {
    }

protected:
    int OnInvoked(wxSingleChoiceDialog* dlg) const override
    {
        if (before)
            before(dlg);
        dlg->SetSelection(index);
        return wxID_OK;
    }

private:
    int index;
    std::function<void(wxSingleChoiceDialog*)> before;
};

// The missing-root question: runs `before`, then picks `choice` and presses OK.
class AnswerMissingRoot : public wxExpectModalBase<OdMissingRootDlg> {
public:
    AnswerMissingRoot(OdMissingRootDlg::Choice choice, std::function<void(OdMissingRootDlg*)> before = {})
        : choice(choice), before(std::move(before))
    {
    }

protected:
    int OnInvoked(OdMissingRootDlg* dlg) const override
    {
        if (before)
            before(dlg);
        dlg->SetChoice(choice);
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return wxString::Format("missing root, choice %d", choice); }

private:
    OdMissingRootDlg::Choice choice;
    std::function<void(OdMissingRootDlg*)> before;
};

// A text-entry dialog answered with `value` (or cancelled).
class AnswerText : public wxExpectModalBase<wxTextEntryDialog> {
public:
    explicit AnswerText(const wxString& value, bool ok = true) : value(value), ok(ok) {}

protected:
    int OnInvoked(wxTextEntryDialog* dlg) const override
    {
        dlg->SetValue(value);
        return ok ? wxID_OK : wxID_CANCEL;
    }

private:
    wxString value;
    bool ok;
};

// A file dialog that chooses `path`.
class ChooseFile : public wxExpectModalBase<wxFileDialog> {
public:
    explicit ChooseFile(const wxString& path) : path(path) {}

protected:
    int OnInvoked(wxFileDialog* dlg) const override
    {
        dlg->SetPath(path);
        testutil::YieldUntil([&] { return dlg->GetPath() == path; }, 2000);
        return wxID_OK;
    }

private:
    wxString path;
};

}  // namespace pagestest
