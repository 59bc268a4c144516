#pragma once
#include "pages/OdInterFace_Edit.h"
#include "util/OdRet.h"

#include <wx/datetime.h>
#include <wx/panel.h>
#include <wx/treebase.h>

class OdSettings;
class OdSplitWin;
class OdTreeCtrl;
class OdTreeItemData;
class wxTextCtrl;

// One tab of the notebook: the path line above a splitter holding the root's tree on the left and,
// on the right, the editor of the opened document or the folder pane. It opens documents in the
// editor that accepts them, saves the current document, and runs the editing commands on it.
class OdPanel : public wxPanel {
public:
    // Builds the page of root `root` of the settings (tree, editors, folder pane, splitter).
    OdPanel(wxWindow* parent, OdSettings* settings, size_t root);
    ~OdPanel() override;

    // Shows the folder pane for a folder, or the first editor that accepts the file and loads it.
    OdRet OpenPath(const wxString& path, bool isFolder, const wxTreeItemId& item);
    // The one save routine: writes the current document when it has changes (asking unless
    // AutoSave is on), keeps the text in its tree item when the write fails. `fromSelection` enters
    // after the check for a current file item (the tree's own callers).
    OdRet SaveDocument(bool withStatusMessage, bool fromSelection = false);

    // A frame command for this page; false when it is not one of the page's.
    bool ExecuteCommand(int command);
    void InsertText(const wxString& text);
    // The current editor's selection becomes a coloured string (no colours until chosen in the
    // options) and the editor shows it.
    void AddColorString();
    void InsertDate();
    void InsertTime();
    void InsertString();
    void InsertFile();
    void JumpToLine();
    void ShowProperties();
    void SelectAll();
    void ApplySettings();
    void SetBackground(const wxColour& colour);
    void FocusTree();
    void FocusEditor();

    // The editor whose window is the splitter's right window.
    OdInterFace_Edit* GetCurrentEditor() const;
    OdTreeItemData* GetCurrentItem() const { return currentItem; }
    void SetCurrentItem(OdTreeItemData* item) { currentItem = item; }
    // The tree deleted the item: the page forgets it when it was its current item.
    void ForgetItem(const OdTreeItemData* item);

    OdTreeCtrl* GetTree() const { return tree; }
    wxTextCtrl* GetPathLine() const { return pathLine; }
    OdSplitWin* GetSplitter() const { return splitter; }
    const OdInterFace_EditArray& GetEditors() const { return editors; }
    size_t GetRootIndex() const { return root; }

    // The inserted date ("%Y-%m-%d") and time ("%H:%M:%S", or "%H:%M" without seconds).
    static wxString DateText(const wxDateTime& when);
    static wxString TimeText(const wxDateTime& when, bool withoutSeconds);
    // A jump answer: a base-10 integer of 0 or more; false for anything else.
    static bool ParseLineNumber(const wxString& answer, long& line);

private:
    void OnSize(wxSizeEvent& event);
    void LayOut();
    void OpenSelected(bool foldersToo);

    OdSettings* settings;
    size_t root;
    wxTextCtrl* pathLine = nullptr;
    OdTreeCtrl* tree = nullptr;
    OdSplitWin* splitter = nullptr;
    wxWindow* folderWindow = nullptr;
    OdInterFace_EditArray editors;   // owned by the page (deleted with it); windows are the splitter's
    OdTreeItemData* currentItem = nullptr;

    wxDECLARE_EVENT_TABLE();
};
