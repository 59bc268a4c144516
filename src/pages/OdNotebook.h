#pragma once
#include "frame/OdProgramLauncher.h"
#include "util/OdRet.h"

#include <wx/notebook.h>

class OdSettings;

// The frame's client area: one tab per root folder. Frame commands that act on a document or a tree
// go to the selected page; with no page they do nothing.
class OdNotebook : public wxNotebook {
public:
    OdNotebook(wxWindow* parent, OdSettings* settings);

    // Builds the root pages from index `start` on, keeping the pages before it.
    void BuildPages(size_t start);
    // Saves the current page's document; success when there is no page.
    OdRet SaveCurrent(bool withStatusMessage);
    // Passes a frame command to the current page; false when no page took it.
    bool ExecuteCommand(int command);
    void RestoreAll();
    void CollectState(wxArrayString& expanded, wxArrayString& lastEdited);
    void ApplySettingsAll();
    void SetBackgroundAll(const wxColour& colour);
    void FocusTree();
    void FocusEditor();
    // True unless the current page's tree is editing a label.
    bool IsTreeLabelIdle() const;
    // Paths, selection and editor rectangle of the current page, for external programs.
    OdPageContext GetPageContext() const;

private:
    OdSettings* settings;
};
