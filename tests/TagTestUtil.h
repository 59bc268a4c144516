#pragma once
// Helpers shared by the tag canvas tests: a scratch folder per test, item builders and a
// description of the visible state of a canvas that two canvases (or two versions) can be compared by.
#include "TestHarness.h"
#include "tags/OdTagCanvas.h"
#include "tags/OdTagItemConnect.h"
#include "tags/OdTagItemImage.h"
#include "tags/OdTagItemText.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tagtest {

// Points the scratch folders at a fresh temporary folder for the life of the object.
class ScratchBase {
public:
    ScratchBase() { OdTagCanvas::SetScratchBase(dir.Path()); }
    ~ScratchBase() { OdTagCanvas::SetScratchBase(wxString()); }
    const testutil::TempDir& Dir() const { return dir; }
    wxString File(const wxString& name) const { return dir.File(name); }

private:
    testutil::TempDir dir;
};

// A text box made as the user makes one (top-left corner and size), added to the canvas as one edit.
inline OdTagItemText* AddText(OdTagCanvas& canvas, int x, int y, int w, int h, const wxString& text = wxString())
{
    auto* t = new OdTagItemText(&canvas, OdPos(x, y), OdPos(x + w, y - h), canvas.GetVersion() + 1);
    t->SetText(text);
    canvas.AddNewItem(t);
    return t;
}

inline OdTagItemConnect* AddConnect(OdTagCanvas& canvas, OdTagItem* from, OdTagItem* to)
{
    auto* c = new OdTagItemConnect(&canvas, from, to, canvas.GetVersion() + 1);
    canvas.AddNewItem(c);
    return c;
}

// A small image whose pixels depend on seed.
inline wxImage TestImage(int w, int h, int seed)
{
    wxImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetRGB(x, y, static_cast<unsigned char>(x * 7 + seed), static_cast<unsigned char>(y * 5 + seed * 3),
                       static_cast<unsigned char>(seed * 11));
    return img;
}

inline std::string Colour(const wxColour& c)
{
    return wxString::Format("#%02X%02X%02X", c.Red(), c.Green(), c.Blue()).ToStdString();
}

// Every alive item at the current version, in list order: kind, rectangle, colours, and the kind's own
// state; connector ends are given as positions among the alive items (-1 none, -2 an item not alive).
inline std::string Describe(OdTagCanvas& canvas)
{
    OdTagItemArray& items = canvas.GetItems();
    std::vector<OdTagItem*> alive;
    for (size_t i = 0; i < items.GetCount(); ++i)
        if (items[i]->IsAlive())
            alive.push_back(items[i]);
    auto ordinal = [&](OdTagItem* item) -> long {
        if (!item)
            return -1;
        auto it = std::find(alive.begin(), alive.end(), item);
        return it == alive.end() ? -2 : static_cast<long>(it - alive.begin());
    };
    std::string out;
    for (size_t i = 0; i < alive.size(); ++i) {
        OdTagItem* item = alive[i];
        const OdTagRect& r = item->GetRect();
        out += wxString::Format("%d k%d (%d,%d,%d,%d) %s %s %s", static_cast<int>(i), item->GetKind(), r.x, r.y, r.w, r.h,
                                Colour(item->GetLineColor()), Colour(item->GetBackColor()),
                                Colour(item->GetTextColor()))
                   .utf8_string();
        if (auto* t = dynamic_cast<OdTagItemText*>(item))
            out += " text[" + t->GetText().utf8_string() + "]";
        if (auto* im = dynamic_cast<OdTagItemImage*>(item))
            out += wxString::Format(" image[%s %dx%d]", im->GetFileName(), im->GetImage().IsOk() ? im->GetImage().GetWidth() : 0,
                                    im->GetImage().IsOk() ? im->GetImage().GetHeight() : 0)
                       .utf8_string();
        if (auto* c = dynamic_cast<OdTagItemConnect*>(item)) {
            out += wxString::Format(" from %ld to %ld:", ordinal(c->GetStart()), ordinal(c->GetEnd()))
                       .utf8_string();
            for (size_t p = 0; p < c->GetPoints().GetCount(); ++p)
                out += wxString::Format(" (%.6f,%.6f)", c->GetPoints()[p]->x, c->GetPoints()[p]->y).utf8_string();
        }
        out += "\n";
    }
    return out;
}

}  // namespace tagtest
