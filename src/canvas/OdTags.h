#pragma once
#include "tags/OdPos.h"
#include "tags/OdTagCanvas.h"
#include "tags/OdTagView.h"
#include "util/OdRet.h"

#include <wx/scrolwin.h>

#include <functional>
#include <string>

class OdTagItemText;
class OdTagTextEditor;
class wxMenu;

// The diagram canvas: a scrolled, double-buffered window over a tag canvas. The mouse draws text
// boxes and images, joins items with connectors, selects, moves and resizes them; the right button
// pans and opens a menu of what fits the place clicked. Only what meets the damaged area is drawn.
class OdTags : public wxScrolledWindow {
public:
    enum Tool { ToolSelect = 72, ToolText = 73, ToolImage = 74, ToolConnect = 76 };
    // Context-menu commands; past the frame's command numbers, so none is taken for a frame command.
    enum MenuId { MenuAddVertex = 32, MenuReverse = 33, MenuCopy = 90, MenuDelete = 91, MenuPaste = 92,
                  MenuNewText = 93 };
    enum ColourKind { ColourLine, ColourBack, ColourText };
    // Name of the copied items on the clipboard.
    static const wxString ItemCopyName;

    OdTags(wxWindow* parent, int canvasIndex);
    ~OdTags() override;

    OdTagCanvas& GetCanvas() { return canvas; }
    const OdTagView& GetView() const { return view; }
    void SetTextEditor(OdTagTextEditor* editor) { textEditor = editor; }
    // Shows the context menu; tests record it instead of opening a menu.
    void SetMenuShower(std::function<void(wxMenu&, const wxPoint&)> shower) { menuShower = std::move(shower); }

    int GetTool() const { return tool; }
    void SetTool(int t) { tool = readOnly ? int(ToolSelect) : t; }
    // Read-only, the canvas shows, selects, pans and zooms, but nothing is made, moved, resized,
    // deleted, coloured, replaced or edited.
    void SetReadOnly(bool r);
    bool IsReadOnly() const { return readOnly; }

    // Ends in-place editing without taking its text, opens the file, and shows it centred.
    OdRet OpenFile(const wxString& path);
    // The same from the bytes of a tag file held in memory.
    OdRet OpenArchive(const std::string& archive);
    // The whole document as tag file bytes, a text being edited in place included, without ending
    // the editing or touching the modified flag.
    OdRet PackDocument(std::string& archive);
    // A text is being edited in place and differs from its box's.
    bool HasUncommittedText() const;
    // Takes a text being edited in place, then writes every item.
    OdRet SaveFile(const wxString& path);

    double GetZoom() const { return view.GetZoom(); }
    // Keeps the logical point at the window's centre in place.
    void SetZoom(double zoom);
    // Scrolls so that p is at the window's centre; false for a window below 2 x 2 pixels.
    bool CentreOn(const OdPos& p);
    const OdPos& GetViewCentre() const { return viewCentre; }
    // The point the next size of the window centres on.
    void SetViewCentre(const OdPos& p) { viewCentre = p; }
    void UpdateViewCentre();
    // The scroll area again from the items; the view returns to the scroll origin.
    void RecomputeArea();
    // Window pixels and logical units.
    wxPoint ToWindow(const OdPos& p) const;
    OdPos ToLogical(const wxPoint& windowPixel) const;
    wxPoint GetScrollPixels() const;
    // Scrolls as a scroll thumb released at the position would.
    void ScrollToX(int x);
    void ScrollToY(int y);

    void Undo();
    void Redo();
    void DeleteSelection();
    void EmptySelection();
    // The selected items as the clipboard's one file; the modified flag stays as it is.
    OdRet CopySelection();
    // The clipboard holds items copied from a canvas.
    static bool HasItemCopyOnClipboard();
    // Adds the items of a copy on the clipboard; anything else there is ignored. True when pasted.
    bool PasteItems();
    // Asks for a colour of the kind, starting from the first selected item's.
    void ChooseColour(ColourKind kind);
    // Gives every selected item the colour as one undoable edit.
    void ApplyColour(ColourKind kind, const wxColour& colour);
    void AddVertexAtRightDown();
    void ReverseSelected();
    // A text box of the default size with its top-left corner at the point, edited in place at once.
    void AddTextBoxAt(const OdPos& topLeft);
    // The context menu for a right click at the window pixel: a connector's items on a connector, a
    // box's on a box, and on empty canvas a new text box and the paste. The item clicked becomes the
    // selection unless it is part of it already.
    void BuildContextMenu(wxMenu& menu, const wxPoint& at);

    bool IsEditingText() const { return editedItem != nullptr; }
    // Commits the text when `take` and it changed, then hides the editor and enables the canvas.
    void EndTextEditing(bool take);

    // Searching text boxes: exact, case-sensitive substrings.
    void BeginFind();
    // The next (or previous) match from the current one, through the text boxes in item order; on a
    // match the view centres on its box. False when there is none (message 115 unless `quiet`).
    bool FindNext(const wxString& word, bool down, bool quiet = false);
    void CloseFind();
    bool Replace(const wxString& word, const wxString& replacement, bool down);
    // The number of replacements; message 115 when none.
    int ReplaceAll(const wxString& word, const wxString& replacement, bool down);
    OdTagItemText* GetSearchItem() const { return searchItem; }

    // Draws the part of the canvas inside `damaged` (window pixels): background, rubber band,
    // selection frame, the items that meet it, grips.
    void PaintTo(wxDC& dc, const wxRect& damaged);
    // The window pixels the selection and the connectors attached to it cover, grips and frame
    // included; empty without a selection.
    wxRect SelectionDamage() const;
    // One step of a left drag between two window pixels, as a mouse motion makes it; the area to
    // repaint is marked.
    void DragStep(const wxPoint& from, const wxPoint& to);
    int GetActiveGrip() const { return activeGrip; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    // One step of the left drag from the last position seen to `to`.
    void LeftDragTo(const wxPoint& to);
    void RightDragTo(const wxPoint& to);
    void OnLeftDouble(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnScrollWin(wxScrollWinEvent& event);
    OdRet OpenDocument(const std::function<OdRet()>& open);
    // Scrolls without taking the view centre from the scroll events it causes.
    void ScrollQuietly(int x, int y);
    void OnMenu(wxCommandEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    // Selects what lies at the point; false when nothing was hit.
    bool SelectAt(const OdPos& p, bool extend, int excludedMask);
    void GripHover(const OdPos& p);
    void LeftUpByTool(const OdPos& q, const OdPos& r);
    bool CreateImage(const OdPos& q, const OdPos& r);
    void StartTextEditing(OdTagItemText* item);
    void Pan(const OdPos& a, const OdPos& b);
    void RefreshWindowRect(const wxRect& r);
    wxRect BandRect() const;
    // The text boxes alive now, in item order.
    std::vector<OdTagItemText*> LiveTextBoxes();
    bool StepFind(const wxString& word, bool down);

    OdTagCanvas canvas;
    OdTagView view;
    OdTagTextEditor* textEditor = nullptr;
    std::function<void(wxMenu&, const wxPoint&)> menuShower;
    int tool = ToolSelect;
    bool readOnly = false;
    OdPos viewCentre;
    wxPoint leftDownPos{-1, -1}, lastLeftPos{-1, -1}, currentPos{-1, -1};
    bool leftDown = false;
    wxPoint rightDownPos{-1, -1}, lastRightPos{-1, -1};
    bool rightDown = false;
    int dragX = 0, dragY = 0;
    double lastGripMove = 0;
    int activeGrip = -1;
    OdTagItem* gripItem = nullptr;
    OdTagItemText* editedItem = nullptr;
    OdTagItemText* searchItem = nullptr;
    wxString findWord;
    bool centrePending = false;
    int quietScrolls = 0;
};
