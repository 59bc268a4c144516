/*
 * Keeps the tabs and the settings' root list in step and passes work between the frame and the
 * pages. Tab i stands for root i in the settings, so BuildPages and AddRoots append pages in the
 * order of the roots, and OnUnsavedMark relies on the shared index. What is open in the trees
 * travels as two string lists, expanded folders and open files: CollectState gathers them, and
 * RestoreAll, BuildPages and ShowPaths hand such lists to a tree's RestoreState. ShowPaths first
 * looks for a root that already holds a path and falls back on AddRoots.
 */
#include "pages/OdNotebook.h"

#include "base/OdMenus.h"
#include "base/OdMessages.h"
#include "base/OdStatusLine.h"
#include "options/OdOptDlg.h"
#include "pages/OdPanel.h"
#include "platform/OdFileDropTarget.h"
#include "settings/OdSettings.h"
#include "tree/OdTreeCtrl.h"
#include "tree/OdTreeFileOps.h"
#include "tree/OdTreeItemData.h"
#include "util/OdShownName.h"

#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

// clang-format off
wxBEGIN_EVENT_TABLE(OdNotebook, wxNotebook)
    EVT_NOTEBOOK_PAGE_CHANGED(CMD_NOTEBOOK, OdNotebook::OnPageChanged)
    EVT_RIGHT_UP(OdNotebook::OnRightUp)
wxEND_EVENT_TABLE()
// clang-format on

OdNotebook::OdNotebook(wxWindow* parent, OdSettings* settings)
    : wxNotebook(parent, CMD_NOTEBOOK, wxDefaultPosition, wxDefaultSize, wxNB_MULTILINE | wxNB_NOPAGETHEME,
                 "notebook"),
      settings(settings)
{
    SetPadding(wxSize(5, 3));
    // The window owns its drop target, so the captured pointer does not outlive the notebook.
    SetDropTarget(new OdFileDropTarget(this, [this](const wxArrayString& paths, const wxPoint&) { AddRoots(paths); }));
    // The pages send this mark as a command event, which climbs to their parent; one binding here
    // therefore serves all of them.
    Bind(OdEVT_UNSAVED_MARK, &OdNotebook::OnUnsavedMark, this);
}

wxString OdNotebook::TabLabel(const wxString& rootName, bool unsaved) { return unsaved ? "*" + rootName : rootName; }

void OdNotebook::OnUnsavedMark(wxCommandEvent& event)
{
    event.Skip();   // the frame marks its title too
    for (size_t i = 0; i < GetPageCount(); ++i) {
        // The label is made from the name in the settings, not from the tab's present text, so
        // marks never pile up: "Notes" becomes "*Notes" and then "Notes" again.
        wxString name, path;
        if (GetPage(i) == event.GetEventObject() && settings->GetRoot(i, name, path).Ok())
            SetPageText(i, TabLabel(name, event.GetInt() != 0));
    }
}

// Open folders and notes are collected before any page goes, since they can be read only from the
// living trees. A start of 0 rebuilds every page.
void OdNotebook::BuildPages(size_t start)
{
    wxBusyCursor busy;
    OdTellStatusField(this, OdStatusField::Message, OdMsg(82));
    // The tab on show stays on show, and a page built anew opens the folders and the note its
    // predecessor had open.
    const int shown = GetSelection();
    // One pool for all the pages being replaced: a root may have another index afterwards, so each
    // new tree is offered the whole lists rather than those of its old position.
    wxArrayString expanded, lastEdited;
    for (size_t i = start; i < GetPageCount(); ++i) {
        OdTreeCtrl* tree = GetPanel(i)->GetTree();
        tree->CollectExpanded(tree->GetRootItem(), expanded);
        if (!GetPanel(i)->GetDocumentPath().empty())
            lastEdited.Add(GetPanel(i)->GetDocumentPath());
    }
    // A page kept stays on show while the others go, so the toolkit never shows a page being
    // deleted.
    if (start > 0 && shown >= static_cast<int>(start))
        ChangeSelection(0);
    // Removing from the end leaves the indexes of the kept pages as they are.
    while (GetPageCount() > start)
        DeletePage(GetPageCount() - 1);
    for (size_t i = start; i < settings->GetRootCount(); ++i) {
        wxString name, path;
        settings->GetRoot(i, name, path);
        AddPage(new OdPanel(this, settings, i), name, false);
        // Pages built for the first time wait for the last session's state (RestoreAll).
        if (expanded.empty() && lastEdited.empty())
            continue;
        OdTreeCtrl* tree = GetPanel(i)->GetTree();
        // Each tree gets its own copies, so whatever RestoreState does to its lists cannot affect
        // the next page.
        wxArrayString expandedHere = expanded, lastEditedHere = lastEdited;
        tree->RestoreState(tree->GetRootItem(), expandedHere, lastEditedHere);
    }
    if (shown != wxNOT_FOUND && GetPageCount() > 0) {
        // The old index is cut to the last page there is: with tab 4 on show and 3 pages left, tab
        // 2 is chosen. The test for wxNOT_FOUND must come first, because -1 cast to size_t would
        // also end up at the last page.
        const size_t keep = std::min(static_cast<size_t>(shown), GetPageCount() - 1);
        if (GetSelection() != static_cast<int>(keep))
            SetSelection(keep);
    }
    OdTellStatusField(this, OdStatusField::Message, OdMsg(1));
}

OdPanel* OdNotebook::GetPanel(size_t index) const
{
    // The cast holds because BuildPages and AddRoots put nothing but OdPanel objects into the
    // notebook. Another kind of page would break every caller.
    return index < GetPageCount() ? static_cast<OdPanel*>(GetPage(index)) : nullptr;
}

OdPanel* OdNotebook::GetCurrentPanel() const
{
    int selected = GetSelection();
    return selected == wxNOT_FOUND ? nullptr : GetPanel(static_cast<size_t>(selected));
}

OdSaveOutcome OdNotebook::SaveCurrent(bool withStatusMessage, OdSaveAsk ask)
{
    OdPanel* page = GetCurrentPanel();
    return page ? page->SaveDocument(withStatusMessage, ask) : OdSaveOutcome::Unchanged;
}

// A page showing a folder or a new text has no path to compare and stays as it is, as does one
// whose file has vanished. While a save is in progress on any page, none reloads.
void OdNotebook::ReloadChangedDocuments()
{
    for (size_t i = 0; i < GetPageCount(); ++i)
        GetPanel(i)->ReloadIfChangedOnDisk();
}

// The key of a text never saved is its folder plus a placeholder name, so a path returned here
// need not exist on disk.
wxArrayString OdNotebook::KeptTextPaths() const
{
    wxArrayString paths;
    for (size_t i = 0; i < GetPageCount(); ++i)
        for (const auto& kept : GetPanel(i)->GetKeptTexts())
            paths.Add(kept.first);
    return paths;
}

void OdNotebook::OfferRecoveries()
{
    if (GetPageCount() == 0)
        return;
    // Every page builds its recovery from the same settings path, so the first page's is asked on
    // behalf of all.
    OdRecovery& recovery = GetPanel(0)->GetRecovery();
    const wxString notice = recovery.TakeNotice();
    if (!notice.empty())
        OdTellStatusField(this, OdStatusField::Message, notice.BeforeFirst('\n'));
    for (const OdRecoveredText& offer : recovery.Offers()) {
        OdPanel* owner = nullptr;
        for (size_t i = 0; i < GetPageCount() && !owner; ++i) {
            const wxString rootPath = GetPanel(i)->GetRootPath();
            // The closing slash keeps root "/home/a" from claiming a note in "/home/ab". Root "/"
            // already ends in one and gets no second.
            if (!rootPath.empty() && offer.notePath.StartsWith(rootPath.EndsWith("/") ? rootPath : rootPath + "/"))
                owner = GetPanel(i);
        }
        if (!owner)
            continue;   // no root shows it now: kept for a later start
        const wxString text = wxString::Format(OdMsg(215), OdShownName(offer.notePath), offer.keptAt.Format("%Y-%m-%d %H:%M:%S"));
        const int answer = OdMessageBoxText(215, text, wxYES_NO | wxCANCEL);
        if (answer == wxYES) {
            owner->AdoptRecoveredText(offer.notePath, offer.text);
            // Taken up again, a deferred text is the note's recovery until it is saved.
            if (offer.deferred && recovery.Keep(offer.notePath, offer.text).Ok())
                recovery.Discard(offer);
        } else if (answer == wxNO) {
            recovery.Discard(offer);
        } else {
            // Cancel decides nothing: the text is neither shown in a page nor discarded.
            recovery.Defer(offer);
        }
    }
}

void OdNotebook::OnRightUp(wxMouseEvent& event)
{
    // The options command, asking for its root page; the frame runs it.
    wxCommandEvent options(wxEVT_MENU, CMD_OPTIONS);
    options.SetInt(OdOptDlg::PageRoot);
    options.SetEventObject(this);
    // The event is handled before this call returns, climbing from the notebook through its
    // parents until a handler takes it.
    ProcessWindowEvent(options);
    event.Skip();
}

bool OdNotebook::ExecuteCommand(int command)
{
    OdPanel* page = GetCurrentPanel();
    return page && page->ExecuteCommand(command);
}

// A find dialog stays open when the user changes tabs, and its search data belongs to the page
// that opened it, so the selected tab alone cannot tell where an event goes. Without a dialog the
// loop ends at once and the current page is used.
OdPanel* OdNotebook::PageOfDialog(const wxFindDialogEvent& event) const
{
    const auto* dialog = wxDynamicCast(event.GetEventObject(), wxFindReplaceDialog);
    for (size_t i = 0; dialog && i < GetPageCount(); ++i) {
        if (GetPanel(i)->OwnsFindDialog(dialog))
            return GetPanel(i);
    }
    return GetCurrentPanel();
}

void OdNotebook::OnFindEvent(wxFindDialogEvent& event)
{
    if (OdPanel* page = PageOfDialog(event))
        page->OnFindEvent(event);
}

void OdNotebook::OnReplaceEvent(wxFindDialogEvent& event)
{
    if (OdPanel* page = PageOfDialog(event))
        page->OnReplaceEvent(event);
}

void OdNotebook::CutFiles(OdPtrArray& cutItems)
{
    if (OdPanel* page = GetCurrentPanel())
        page->GetTree()->FileOps().CutFiles(cutItems);
}

void OdNotebook::RemoveCutItems(OdPtrArray& cutItems)
{
    // The cut may have been made on a tab that is no longer selected, so the trees of all pages
    // are handed over.
    std::vector<OdTreeCtrl*> trees;
    for (size_t i = 0; i < GetPageCount(); ++i)
        trees.push_back(GetPanel(i)->GetTree());
    OdTreeFileOps::RemoveCutItems(cutItems, trees);
}

void OdNotebook::RestoreAll()
{
    restorePending = false;
    for (size_t i = 0; i < GetPageCount(); ++i) {
        // Copied afresh for every page: the stored lists stay whole, and each tree starts from all
        // of the entries.
        wxArrayString expanded = settings->extend_dir;
        wxArrayString lastEdited = settings->last_edited;
        OdTreeCtrl* tree = GetPanel(i)->GetTree();
        tree->RestoreState(tree->GetRootItem(), expanded, lastEdited);
    }
}

// Entries are added to what the arrays already hold, so a caller wanting only the present state
// passes empty ones. A page showing a folder or a text never saved adds no open file.
void OdNotebook::CollectState(wxArrayString& expanded, wxArrayString& lastEdited)
{
    for (size_t i = 0; i < GetPageCount(); ++i) {
        OdTreeCtrl* tree = GetPanel(i)->GetTree();
        tree->CollectExpanded(tree->GetRootItem(), expanded);
    }
    for (size_t i = 0; i < GetPageCount(); ++i) {
        const wxString& open = GetPanel(i)->GetDocumentPath();
        if (!open.empty())
            lastEdited.Add(open);
    }
}

void OdNotebook::ApplySettingsAll()
{
    // An own colour counts only when it is both switched on and valid. Otherwise the system's
    // window colour is set explicitly, which also undoes an own colour used before.
    wxColour colour = settings->set_back_color_chk && settings->back_color.IsOk()
                          ? settings->back_color
                          : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    for (size_t i = 0; i < GetPageCount(); ++i) {
        GetPanel(i)->ApplySettings();
        GetPanel(i)->SetBackground(colour);
    }
}

// This reaches each page's path line and tree, not its editors.
void OdNotebook::SetBackgroundAll(const wxColour& colour)
{
    for (size_t i = 0; i < GetPageCount(); ++i)
        GetPanel(i)->SetBackground(colour);
}

void OdNotebook::FocusTree()
{
    if (OdPanel* page = GetCurrentPanel())
        page->FocusTree();
}

void OdNotebook::FocusEditor()
{
    if (OdPanel* page = GetCurrentPanel())
        page->FocusEditor();
}

bool OdNotebook::IsTreeLabelIdle() const
{
    OdPanel* page = GetCurrentPanel();
    return !page || page->GetTree()->IsLabelIdle();
}

OdPageContext OdNotebook::GetPageContext() const
{
    OdPageContext context;
    OdPanel* page = GetCurrentPanel();
    if (!page)
        return context;
    OdTreeCtrl* tree = page->GetTree();
    // The tree's current item and the path line are read separately, as they need not name the
    // same path. Without item data the selected path stays empty.
    if (OdTreeItemData* item = tree->GetItemDataOf(tree->GetCurrentItem()))
        context.selectedPath = item->path;
    context.shownPath = page->GetPathLine()->GetValue();
    if (OdInterFace_Edit* editor = page->GetCurrentEditor()) {
        context.selectedText = editor->GetSelectedText();
        // The rectangle is in screen coordinates, which mean the same to another program.
        if (wxWindow* window = editor->GetWindow())
            context.editorRect = wxRect(window->GetScreenPosition(), window->GetSize());
    }
    return context;
}

// Only the last extension goes: "/a/notes.tar.gz" gives "notes.tar", and a folder "/a/v1.2/" gives
// "v1". A name such as ".config" stays whole, and "/" gives an empty name.
wxString OdNotebook::RootNameFor(const wxString& path)
{
    wxString trimmed = path;
    while (trimmed.length() > 1 && trimmed.EndsWith("/"))
        trimmed.RemoveLast();
    wxString last = trimmed.AfterLast('/');
    size_t dot = last.find_last_of('.');
    // A leading dot marks a hidden name, not an extension.
    return dot == wxString::npos || dot == 0 ? last : last.substr(0, dot);
}

size_t OdNotebook::AddRoots(const wxArrayString& paths)
{
    size_t added = 0;
    for (const wxString& path : paths) {
        wxString folder = wxDirExists(path) ? path : path.BeforeLast('/');
        if (folder.empty() || !wxDirExists(folder))
            break;
        settings->AddRoot(RootNameFor(path), folder);
        // The new root is the last one in the settings, and its page is appended as the last tab,
        // so both get the same index as long as every earlier root has its page.
        size_t index = settings->GetRootCount() - 1;
        AddPage(new OdPanel(this, settings, index), RootNameFor(path), false);
        ++added;
    }
    return added;
}

namespace {

// Whole path parts are compared: "/a/b" holds "/a/b/c" but not "/a/bc". Apart from "/" itself, a
// root must come without a closing slash, or nothing below it matches.
bool IsUnder(const wxString& root, const wxString& path)
{
    return path == root || path.StartsWith(root == "/" ? root : root + "/");
}

}  // namespace

// All roots that hold the path are beginnings of it, so the longest is the deepest: of "/a" and
// "/a/b", the path "/a/b/c.txt" gives index 1. Between equal roots the first wins.
int OdNotebook::DeepestRootHolding(const wxArrayString& roots, const wxString& path)
{
    int found = wxNOT_FOUND;
    for (size_t i = 0; i < roots.size(); ++i)
        if (IsUnder(roots[i], path) && (found == wxNOT_FOUND || roots[i].length() > roots[found].length()))
            found = static_cast<int>(i);
    return found;
}

// For root "/a" and path "/a/b/c/n.txt" the result is "/a", "/a/b", "/a/b/c". A path that is the
// root itself, or lies outside it, gives an empty list. The split takes no escape character, so a
// backslash in a name stays an ordinary one.
wxArrayString OdNotebook::FoldersDownTo(const wxString& root, const wxString& path)
{
    wxArrayString folders;
    if (!IsUnder(root, path) || path == root)
        return folders;
    folders.Add(root);
    wxString below = path.Mid(root == "/" ? 1 : root.length() + 1);
    // For root "/" the prefix starts empty, so the first folder becomes "/b" and not "//b".
    wxString folder = root == "/" ? wxString() : root;
    // Every part but the last (the path's own name) is a folder on the way.
    wxArrayString parts = wxSplit(below, '/', '\0');
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        folder += "/" + parts[i];
        folders.Add(folder);
    }
    return folders;
}

void OdNotebook::ShowPaths(const wxArrayString& paths)
{
    for (const wxString& path : paths) {
        // Gathered anew for each path, because the one before may have added a page.
        wxArrayString roots;
        for (size_t i = 0; i < GetPageCount(); ++i) {
            OdTreeCtrl* tree = GetPanel(i)->GetTree();
            OdTreeItemData* top = tree->GetItemDataOf(tree->GetRootItem());
            roots.Add(top ? top->path : wxString());
        }
        int page = DeepestRootHolding(roots, path);
        if (page == wxNOT_FOUND) {
            if (AddRoots(wxArrayString(1, &path)) == 0)
                continue;
            // AddRoots appends, so the new page is the last. Its folder is added to the list as
            // well, since roots[page] is read further down.
            page = static_cast<int>(GetPageCount()) - 1;
            OdTreeCtrl* tree = GetPanel(page)->GetTree();
            roots.Add(tree->GetItemDataOf(tree->GetRootItem())->path);
        }
        // Leaving the current page may ask to save; when the user stays, nothing else is shown.
        SetSelection(static_cast<size_t>(page));
        if (GetSelection() != page)
            return;
        OdTreeCtrl* tree = GetPanel(page)->GetTree();
        wxArrayString expanded = FoldersDownTo(roots[page], path);
        wxArrayString open;
        // A folder must be expanded itself, as FoldersDownTo stops above it and gives nothing for
        // a root. Anything that is not an existing folder is treated as a file to open.
        if (wxDirExists(path))
            expanded.Add(path);
        else
            open.Add(path);
        tree->RestoreState(tree->GetRootItem(), expanded, open);
    }
}

void OdNotebook::OnPageChanged(wxBookCtrlEvent& event)
{
    if (IsShownOnScreen()) {
        if (OdPanel* page = GetCurrentPanel())
            if (OdInterFace_Edit* editor = page->GetCurrentEditor())
                editor->Refresh();
    }
    // Passed on so that other handlers of the page change still get it.
    event.Skip();
}

