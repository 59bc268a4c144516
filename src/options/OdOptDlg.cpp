/*
 * Builds the pages of options, copies the settings into their controls and writes the controls
 * back on request. The constructor creates the pages first and then runs Fill, because Fill writes
 * to controls that the page builders make. While the dialog is open, the event handlers work on
 * the lists, the controls and two pieces of held state, pendingFont and chosenColours.
 * StoreSettings reads all of these back. It also compares the root rows with openingRoots, which
 * Fill recorded, so UnchangedRoots has a meaning only after StoreSettings has run.
 */
#include "options/OdOptDlg.h"

#include "base/OdMessages.h"
#include "options/OdOptColorStrGridItem.h"
#include "options/OdOptListBox.h"
#include "options/OdOptRootItem.h"
#include "options/OdOptRowGrid.h"
#include "settings/OdOptExecListItem.h"
#include "settings/OdSettings.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/fontdlg.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

constexpr int idDialog = 10000;
// A page window's id is this plus its Page value, so the pages use 10002 to 10006.
constexpr int idFirstPage = 10002;
// The five buttons beside each list, in this order, on consecutive ids.
constexpr int listButtonMessages[] = {139, 141, 142, 143, 140};   // New, Edit, Up, Down, Delete

// The values are both the index into listButtonMessages and the distance of a button's id from the
// first id of its column. The three orders must stay the same: index 1 is message 141, the second
// button, and CmdEdit.
enum ListCommand { CmdNew, CmdEdit, CmdUp, CmdDown, CmdDelete };

// A template, so that one switch serves list classes that need no common interface, only these
// five methods. A command outside 0 to 4 does nothing.
template <class List>
void RunListCommand(List* list, int command)
{
    switch (command) {
    case CmdNew: list->New(); break;
    case CmdEdit: list->Edit(); break;
    case CmdUp: list->Up(); break;
    case CmdDown: list->Down(); break;
    case CmdDelete: list->Delete(); break;
    }
}

// The caller must have five consecutive ids free from firstId on. With firstId 42 the buttons get
// 42 to 46, which is exactly IdExecNew to IdExecDelete in the event table.
wxBoxSizer* ButtonColumn(wxWindow* parent, int firstId)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (int i = 0; i < 5; ++i)
        column->Add(new wxButton(parent, firstId + i, OdMsg(listButtonMessages[i])), 0, wxBOTTOM | wxEXPAND, 3);
    return column;
}

// A right-aligned label before a control, as one row.
wxBoxSizer* LabelledRow(wxWindow* parent, int message, wxWindow* control)
{
    // The fixed label width of 130 makes the controls of several rows start at the same x
    // position. The control must already have the same parent as the label, since both go into one
    // sizer.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, OdMsg(message), wxDefaultPosition, wxSize(130, -1), wxALIGN_RIGHT),
             0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    row->Add(control, 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(OdOptDlg, wxPropertySheetDialog)
    EVT_BUTTON(OdOptDlg::IdFont, OdOptDlg::OnFont)
    EVT_BUTTON(OdOptDlg::IdInsertNew, OdOptDlg::OnInsertButton)
    EVT_BUTTON(OdOptDlg::IdInsertEdit, OdOptDlg::OnInsertButton)
    EVT_BUTTON(OdOptDlg::IdInsertUp, OdOptDlg::OnInsertButton)
    EVT_BUTTON(OdOptDlg::IdInsertDown, OdOptDlg::OnInsertButton)
    EVT_BUTTON(OdOptDlg::IdInsertDelete, OdOptDlg::OnInsertButton)
    EVT_COMMAND_RANGE(OdOptDlg::IdRootNew, OdOptDlg::IdRootDelete, wxEVT_BUTTON, OdOptDlg::OnListButton)
    EVT_COMMAND_RANGE(OdOptDlg::IdExecNew, OdOptDlg::IdExecDelete, wxEVT_BUTTON, OdOptDlg::OnListButton)
    EVT_COMMAND_RANGE(OdOptDlg::IdColorNew, OdOptDlg::IdColorDelete, wxEVT_BUTTON, OdOptDlg::OnListButton)
    EVT_CHECKBOX(OdOptDlg::IdUnderColour, OdOptDlg::OnColourBox)
    EVT_CHECKBOX(OdOptDlg::IdBackColour, OdOptDlg::OnColourBox)
    EVT_CHECKBOX(OdOptDlg::IdFindBackColour, OdOptDlg::OnColourBox)
wxEND_EVENT_TABLE()
// clang-format on

OdOptDlg::OdOptDlg(OdSettings* settings, wxWindow* parent, int page)
    : settings(settings), pendingFont(settings->font)
{
    // The dialog is made in two steps: the book control exists only after Create, and each page
    // needs it as its parent.
    Create(parent, idDialog, OdMsg(85), wxDefaultPosition, wxSize(650, 400), wxDEFAULT_DIALOG_STYLE);
    wxBookCtrlBase* book = GetBookCtrl();
    // The pages must be added in the order of the Page enum, because SetSelection below uses the
    // Page value as the index into the book.
    book->AddPage(BuildGeneralPage(), OdMsg(19));
    wxWindow* list = nullptr;
    book->AddPage(BuildListPage(idFirstPage + PageRoot, IdRootNew, list, PageRoot), OdMsg(20));
    book->AddPage(BuildListPage(idFirstPage + PageExecute, IdExecNew, list, PageExecute), OdMsg(21));
    book->AddPage(BuildListPage(idFirstPage + PageColor, IdColorNew, list, PageColor), OdMsg(22));
    book->AddPage(BuildCommonPage(), OdMsg(23));
    CreateButtons(wxOK | wxCANCEL);
    // 0 means no centring here, because the size may still change below. The dialog is then at
    // least 650 by 400 but grows when its contents need more: a best size of 700 by 380 gives 700
    // by 400. Centring comes last so that it uses the final size.
    LayoutDialog(0);
    const wxSize best = GetBestSize();
    SetSize(std::max(650, best.x), std::max(400, best.y));
    CentreOnParent(wxBOTH);
    Fill();
    // A page number out of range is moved to the nearest page: -1 opens the General page and 9 the
    // Com page.
    book->SetSelection(static_cast<size_t>(std::clamp(page, 0, static_cast<int>(PageCommon))));
}

// Each control in a group is a child of the group's static box, not of the page, so `box` is set
// again whenever a new group begins. The controls that Fill and StoreSettings need are kept in
// members; their values are still empty or default here.
wxPanel* OdOptDlg::BuildGeneralPage()
{
    auto* page = new wxPanel(GetBookCtrl(), idFirstPage + PageGeneral);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);

    auto* fontGroup = new wxStaticBoxSizer(wxVERTICAL, page, OdMsg(131));
    wxWindow* box = fontGroup->GetStaticBox();
    auto* fontRow = new wxBoxSizer(wxHORIZONTAL);
    fontFace = new wxTextCtrl(box, IdFontFace, wxString(), wxDefaultPosition, wxSize(150, -1), wxTE_READONLY);
    fontRow->Add(fontFace, 1, wxRIGHT, 3);
    fontRow->Add(new wxButton(box, IdFont, OdMsg(132)));
    fontGroup->Add(fontRow, 0, wxEXPAND | wxALL, 3);
    // The spin controls hold the ranges: 1 to 100 for the tab width and 0 to 50 for the margin.
    // StoreSettings copies the values without a further check.
    tabWidth = new wxSpinCtrl(box, IdTabWidth, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 100);
    fontGroup->Add(LabelledRow(box, 133, tabWidth), 0, wxALL, 3);
    margin = new wxSpinCtrl(box, IdMargin, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 50);
    fontGroup->Add(LabelledRow(box, 135, margin), 0, wxALL, 3);
    const wxString spaces[] = {"1", "1.5", "2"};
    // Read-only, so the text that StoreSettings takes from it is one of these three strings. The
    // setting is kept as this text and not as an index.
    lineSpace = new wxComboBox(box, IdLineSpace, "1", wxDefaultPosition, wxDefaultSize, 3, spaces, wxCB_READONLY);
    fontGroup->Add(LabelledRow(box, 136, lineSpace), 0, wxALL, 3);
    // The position is the stored value: char_code 0 is the first entry and 1 the second. Changing
    // the order would change the meaning of saved settings.
    const wxString codes[] = {"&UTF-8", "&S-JIS"};
    saveType = new wxRadioBox(box, IdSaveType, OdMsg(137), wxDefaultPosition, wxDefaultSize, 2, codes, 2,
                              wxRA_SPECIFY_COLS);
    fontGroup->Add(saveType, 0, wxALL, 3);
    left->Add(fontGroup, 0, wxEXPAND | wxALL, 3);

    auto* extGroup = new wxStaticBoxSizer(wxVERTICAL, page, OdMsg(134));
    extensions = new wxTextCtrl(extGroup->GetStaticBox(), IdExtensions, wxString());
    extGroup->Add(extensions, 0, wxEXPAND | wxALL, 3);
    left->Add(extGroup, 0, wxEXPAND | wxALL, 3);

    auto* insertGroup = new wxStaticBoxSizer(wxVERTICAL, page, OdMsg(138));
    box = insertGroup->GetStaticBox();
    auto* insertRow = new wxBoxSizer(wxHORIZONTAL);
    insertList = new OdOptInstListBox(box);
    insertRow->Add(insertList, 1, wxEXPAND | wxRIGHT, 3);
    insertRow->Add(ButtonColumn(box, IdInsertNew));
    insertGroup->Add(insertRow, 0, wxEXPAND | wxALL, 3);
    insTimeSec = new wxCheckBox(box, wxID_ANY, OdMsg(144));
    insColStr = new wxCheckBox(box, wxID_ANY, OdMsg(145));
    insertGroup->Add(insTimeSec, 0, wxALL, 3);
    insertGroup->Add(insColStr, 0, wxALL, 3);
    right->Add(insertGroup, 0, wxEXPAND | wxALL, 3);

    auto* otherGroup = new wxStaticBoxSizer(wxVERTICAL, page, OdMsg(146));
    box = otherGroup->GetStaticBox();
    hideUnder = new wxCheckBox(box, wxID_ANY, OdMsg(148));
    underColour = new wxCheckBox(box, IdUnderColour, OdMsg(149));
    findBackColour = new wxCheckBox(box, IdFindBackColour, OdMsg(151));
    autoIndent = new wxCheckBox(box, wxID_ANY, OdMsg(152));
    for (wxCheckBox* check : {hideUnder, underColour, findBackColour, autoIndent})
        otherGroup->Add(check, 0, wxALL, 3);
    right->Add(otherGroup, 0, wxEXPAND | wxALL, 3);

    columns->Add(left, 1, wxEXPAND);
    columns->Add(right, 1, wxEXPAND);
    page->SetSizer(columns);
    return page;
}

// Builds one list page: the grid on the left, taking the spare width, and its five buttons on the
// right. `kind` selects the grid class and the member that keeps the typed pointer, which
// OnListButton, Fill and StoreSettings use later; a kind other than PageRoot or PageExecute gives
// the colour grid. `list` receives the same grid as a plain window.
wxPanel* OdOptDlg::BuildListPage(int pageId, int firstButton, wxWindow*& list, Page kind)
{
    auto* page = new wxPanel(GetBookCtrl(), pageId);
    OdOptRowGrid* grid = nullptr;
    if (kind == PageRoot)
        grid = rootGrid = new OdOptRootRowGrid(page);
    else if (kind == PageExecute)
        grid = execGrid = new OdOptExecListBox(page);
    else
        grid = colorGrid = new OdOptColorStrGrid(page);
    grid->SetMinSize(wxSize(450, 250));
    grid->SetSize(450, 250);
    list = grid;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(grid, 1, wxEXPAND | wxALL, 5);
    row->Add(ButtonColumn(page, firstButton), 0, wxALL, 5);
    page->SetSizer(row);
    return page;
}

wxPanel* OdOptDlg::BuildCommonPage()
{
    auto* page = new wxPanel(GetBookCtrl(), idFirstPage + PageCommon);
    auto* column = new wxBoxSizer(wxVERTICAL);

    auto* common = new wxStaticBoxSizer(wxVERTICAL, page, OdMsg(171));
    wxWindow* box = common->GetStaticBox();
    newTextAutoName = new wxCheckBox(box, wxID_ANY, OdMsg(147));
    backColour = new wxCheckBox(box, IdBackColour, OdMsg(150));
    imageResize = new wxCheckBox(box, wxID_ANY, OdMsg(153));
    for (wxCheckBox* check : {newTextAutoName, backColour, imageResize})
        common->Add(check, 0, wxALL, 3);
    column->Add(common, 0, wxEXPAND | wxALL, 3);

    auto* restart = new wxStaticBoxSizer(wxVERTICAL, page, OdMsg(172));
    restart->GetStaticBox()->SetForegroundColour(*wxRED);
    box = restart->GetStaticBox();
    dispNoTask = new wxCheckBox(box, wxID_ANY, OdMsg(173));
    doubleExec = new wxCheckBox(box, wxID_ANY, OdMsg(174));
    odzEnable = new wxCheckBox(box, wxID_ANY, OdMsg(175));
    for (wxCheckBox* check : {dispNoTask, doubleExec, odzEnable})
        restart->Add(check, 0, wxALL, 3);
    column->Add(restart, 0, wxEXPAND | wxALL, 3);

    page->SetSizer(column);
    return page;
}

// Copies the settings into the controls. Each list is filled completely before its RebuildRows
// call, so the rows are built once and not after each item.
void OdOptDlg::Fill()
{
    for (size_t i = 0; i < settings->GetRootCount(); ++i) {
        wxString name, path;
        settings->GetRoot(i, name, path);
        rootGrid->AppendItem(new OdOptRootItem(name, path));
        // Recorded in the same form, name followed by path, that StoreSettings builds from the
        // grid rows, because CountUnchanged compares the two lists as plain strings.
        openingRoots.Add(name + path);
    }
    rootGrid->RebuildRows();

    if (settings->font.IsOk() && !settings->font.GetFaceName().empty()) {
        fontFace->SetFont(settings->font);
        fontFace->SetValue(settings->font.GetFaceName());
    }

    for (size_t i = 0; i < settings->GetExecCount(); ++i) {
        // The grid gets a new item filled by Copy instead of the settings' own item, so that
        // editing a row leaves the settings alone until StoreSettings.
        auto* item = new OdOptExecListItem();
        item->Copy(*settings->GetExecItem(i));
        execGrid->AppendItem(item);
    }
    execGrid->RebuildRows();

    tabWidth->SetValue(settings->tab_width);
    wxString extText;
    settings->GetFileExtText(extText);
    extensions->SetValue(extText);
    // With another value the radio box stays on its first entry, and StoreSettings then writes 0.
    if (settings->char_code == 0 || settings->char_code == 1)
        saveType->SetSelection(settings->char_code);
    margin->SetValue(settings->edit_margin);

    for (const wxString& text : settings->ins_string)
        insertList->AppendItem(new OdOptListItem(text));
    insertList->RebuildRows();

    for (size_t i = 0; i < settings->GetColorStrCount(); ++i) {
        wxString text;
        wxColour foreground, background;
        // An entry for which GetColorStr returns false gets no row. StoreSettings rebuilds the
        // stored list from the rows, so such an entry is not written back.
        if (settings->GetColorStr(i, text, foreground, background))
            colorGrid->AppendItem(new OdOptColorStrGridItem(text, foreground, background));
    }
    colorGrid->RebuildRows();

    insTimeSec->SetValue(settings->ins_time_sec);
    insColStr->SetValue(settings->ins_col_str);
    hideUnder->SetValue(settings->hide_under);
    autoIndent->SetValue(settings->check_auto_indent);
    newTextAutoName->SetValue(settings->new_text_auto_name);
    imageResize->SetValue(settings->check_image_resize);
    dispNoTask->SetValue(settings->disp_no_task);
    doubleExec->SetValue(settings->check_double_exec);
    odzEnable->SetValue(settings->check_extodz_enable);
    const struct {
        int id;
        bool checked;
        wxColour colour;
    } colourBoxes[] = {
        {IdUnderColour, settings->check_edit_under_color, settings->under_color},
        {IdBackColour, settings->set_back_color_chk, settings->back_color},
        {IdFindBackColour, settings->set_find_back_color_chk, settings->find_back_color},
    };
    for (const auto& box : colourBoxes) {
        // SetValue sends no check box event, so OnColourBox does not run and no colour chooser
        // opens while the dialog is being filled. The colour of an unchecked box is not put into
        // chosenColours, which later tells StoreSettings to leave it as it is.
        ColourBox(box.id)->SetValue(box.checked);
        if (box.checked)
            ShowChosenColour(box.id, box.colour);
    }

    lineSpace->SetStringSelection(settings->line_space);
}

// An id other than the first two gives findBackColour, so callers must pass only the three colour
// box ids.
wxCheckBox* OdOptDlg::ColourBox(int id) const
{
    switch (id) {
    case IdUnderColour: return underColour;
    case IdBackColour: return backColour;
    default: return findBackColour;
    }
}

wxColour OdOptDlg::GetChosenColour(int id) const
{
    auto found = chosenColours.find(id);
    return found == chosenColours.end() ? wxColour() : found->second;
}

// Keeps the map and the picture in step: a valid colour is stored and painted behind the check
// box, while an invalid one removes the entry and brings back the default background. An id
// without an entry therefore means that no colour is chosen.
void OdOptDlg::ShowChosenColour(int id, const wxColour& colour)
{
    wxCheckBox* box = ColourBox(id);
    if (colour.IsOk()) {
        chosenColours[id] = colour;
        box->SetBackgroundColour(colour);
    } else {
        chosenColours.erase(id);
        box->SetBackgroundColour(wxNullColour);
    }
    box->Refresh();
}

void OdOptDlg::OnFont(wxCommandEvent&)
{
    wxFontData data;
    data.SetInitialFont(settings->font);
    data.EnableEffects(false);
    wxFontDialog chooser(this, data);
    if (chooser.ShowModal() != wxID_OK)
        return;
    // Held here until StoreSettings, so cancelling the options dialog leaves the stored font
    // unchanged. An invalid result is not shown, and StoreSettings skips it too.
    pendingFont = chooser.GetFontData().GetChosenFont();
    if (pendingFont.IsOk()) {
        fontFace->SetFont(pendingFont);
        fontFace->SetValue(pendingFont.GetFaceName());
    }
}

void OdOptDlg::OnInsertButton(wxCommandEvent& event)
{
    // The distance from the first id is the ListCommand: IdInsertUp is 28, and 28 - 26 = 2 is
    // CmdUp.
    RunListCommand(insertList, event.GetId() - IdInsertNew);
}

void OdOptDlg::OnListButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    // The ranges must be tested from the highest down, since each test has only a lower bound. Id
    // 44 fails the test against 49, passes the one against 42 and gives 44 - 42 = 2, CmdUp on the
    // programs grid. Testing for IdRootNew first would catch all three ranges.
    if (id >= IdColorNew)
        RunListCommand(colorGrid, id - IdColorNew);
    else if (id >= IdExecNew)
        RunListCommand(execGrid, id - IdExecNew);
    else
        RunListCommand(rootGrid, id - IdRootNew);
}

// The box has already changed when this runs, so GetValue gives the new state. Unchecking forgets
// the colour; checking asks for one.
void OdOptDlg::OnColourBox(wxCommandEvent& event)
{
    const int id = event.GetId();
    wxCheckBox* box = ColourBox(id);
    if (!box->GetValue()) {
        ShowChosenColour(id, wxColour());
        return;
    }
    wxColourData data;
    wxColourDialog chooser(this, &data);
    chooser.SetTitle(OdMsg(85));
    const bool chosen = chooser.ShowModal() == wxID_OK && chooser.GetColourData().GetColour().IsOk();
    if (chosen)
        ShowChosenColour(id, chooser.GetColourData().GetColour());
    else
        box->SetValue(false);
    box->Refresh();
}

// Stops at the first difference, so only an unbroken run from the start counts. {A, B, C} against
// {A, C, B} gives 1, and against {B, C} gives 0 although both entries are still there. An empty
// list on either side gives 0.
int OdOptDlg::CountUnchanged(const wxArrayString& before, const wxArrayString& after)
{
    const size_t common = std::min(before.size(), after.size());
    size_t same = 0;
    while (same < common && before[same] == after[same])
        ++same;
    return static_cast<int>(same);
}

void OdOptDlg::StoreSettings()
{
    if (pendingFont.IsOk())
        settings->font = pendingFont;
    settings->tab_width = tabWidth->GetValue();
    settings->edit_margin = margin->GetValue();
    settings->line_space = lineSpace->GetValue();
    settings->SetFileExtText(extensions->GetValue());
    settings->char_code = saveType->GetSelection();

    // Emptied and filled again from the list, so items that were deleted or moved in the dialog
    // are stored as they stand there.
    settings->ins_string.Clear();
    for (size_t i = 0; i < insertList->GetItemCount(); ++i)
        settings->ins_string.Add(insertList->GetItemText(i));
    settings->ins_time_sec = insTimeSec->GetValue();
    settings->ins_col_str = insColStr->GetValue();

    // Roots: the pages of unchanged leading roots stay, and so do their splitter positions.
    wxArrayString newRoots;
    for (size_t row = 0; row < rootGrid->GetRowCount(); ++row) {
        wxArrayString cells;
        rootGrid->GetRowTexts(row, cells);
        newRoots.Add(cells[0] + cells[1]);
    }
    unchangedRoots = CountUnchanged(openingRoots, newRoots);
    // The splits must be read before ClearRoots, while the old entries can still be reached. The
    // indexes are good because unchangedRoots is at most the number of roots at opening, provided
    // that nobody else removed roots from the settings meanwhile.
    std::vector<int32_t> keptSplits;
    for (int i = 0; i < unchangedRoots; ++i)
        keptSplits.push_back(settings->GetRootEntry(static_cast<size_t>(i))->split);
    settings->ClearRoots();
    for (size_t row = 0; row < rootGrid->GetRowCount(); ++row) {
        wxArrayString cells;
        rootGrid->GetRowTexts(row, cells);
        settings->AddRoot(cells[0], cells[1]);
        // Row and old index agree only within the unchanged leading part. With three roots and the
        // second one edited, keptSplits has one element: row 0 gets its split back, and rows 1 and
        // 2 keep what AddRoot gave them.
        if (row < keptSplits.size())
            settings->GetRootEntry(row)->split = keptSplits[row];
    }

    settings->ClearExecItems();
    // The cast is not checked at run time, so each row of this grid must be an OdOptExecListItem,
    // as the ones added by Fill are.
    for (size_t row = 0; row < execGrid->GetRowCount(); ++row)
        settings->AddExecItem(*static_cast<OdOptExecListItem*>(execGrid->GetItem(row)));

    settings->ClearColorStrings();
    for (size_t row = 0; row < colorGrid->GetRowCount(); ++row) {
        const OdOptRowGridItem* item = colorGrid->GetItem(row);
        wxColour foreground, background;
        item->GetColours(foreground, background);
        settings->AddColorStr(item->Cell(0), foreground, background);
    }

    settings->disp_no_task = dispNoTask->GetValue();
    settings->check_double_exec = doubleExec->GetValue();
    settings->hide_under = hideUnder->GetValue();

    // A colour check box without a chosen colour leaves the colour as it was (it is not in use).
    const struct {
        wxCheckBox* box;
        int id;
        bool& checked;
        wxColour& colour;
    } colourBoxes[] = {
        {backColour, IdBackColour, settings->set_back_color_chk, settings->back_color},
        {findBackColour, IdFindBackColour, settings->set_find_back_color_chk, settings->find_back_color},
        {underColour, IdUnderColour, settings->check_edit_under_color, settings->under_color},
    };
    for (const auto& entry : colourBoxes) {
        entry.checked = entry.box->GetValue();
        // An unchecked box stores false as its flag but has no entry in the map, so its old colour
        // survives in the settings.
        if (GetChosenColour(entry.id).IsOk())
            entry.colour = GetChosenColour(entry.id);
    }

    settings->new_text_auto_name = newTextAutoName->GetValue();
    settings->check_auto_indent = autoIndent->GetValue();
    settings->check_image_resize = imageResize->GetValue();
    settings->check_extodz_enable = odzEnable->GetValue();
}
