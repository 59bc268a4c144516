// Fuzzes the reader of "OndrelTag.xml": parsing, reading items (without companion files), linking
// connectors, then the operations a canvas runs on what was read: history, geometry, drawing bounds
// and writing the document again.
#include "tags/OdTagCanvas.h"
#include "tags/OdTagItemConnect.h"
#include "tags/OdTagXml.h"

#include <wx/init.h>
#include <wx/xml/xml.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer init;
    wxXmlDocument doc;
    if (!OdTagXml::Parse(reinterpret_cast<const char*>(data), size, doc))
        return 0;

    OdTagCanvas canvas(0);
    OdTagItemArray& items = canvas.GetItems();
    if (!items.ReadChildren(doc.GetRoot(), false, 0, OdPos()).Ok())
        return 0;
    items.LinkConnectors();
    items.ResetId();
    items.RecordSnapshots();

    // An edit over everything: move, resize, attach free ends, add vertices.
    canvas.PruneRedo();
    items.MoveAll(OdPos(7, -3));
    items.ResizeByHandle(static_cast<int>(size % 9), OdPos(-5.5, 4.25));
    for (size_t i = 0; i < items.GetCount(); ++i) {
        if (items[i]->GetKind() != OdTagKindConnect)
            continue;
        auto* c = static_cast<OdTagItemConnect*>(items[i]);
        c->ResizeByHandle(9 + static_cast<int>(i % c->GetPoints().GetCount()), OdPos(3, 3));
        c->AttachFreeEnds(items);
        c->AddVertexAt(OdPos(1, 1));
    }
    canvas.AdvanceVersion();
    items.RecordSnapshots();

    OdTagItemArray picked(nullptr);
    items.SelectIn(OdTagRect(-50, 50, 100, 100), 0, picked);
    items.SelectAt(OdPos(0, 0), 0, picked);
    picked.Clear();
    (void)items.GetBounds(OdTagKindConnect);

    canvas.Undo();
    canvas.Redo();
    canvas.GetSelection().Add(items.GetCount() ? items[0] : nullptr);
    canvas.DeleteSelection();
    canvas.Undo();

    wxXmlDocument out;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "ODZ");
    out.SetRoot(root);
    items.WriteXml(root, false);
    return 0;
}
