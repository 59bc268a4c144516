/*
 * Owns a snapshot's XML container, freeing it on replacement or destruction, and searches only its
 * direct children for the element.
 */
#include "tags/OdXmlNode.h"

#include <wx/xml/xml.h>

OdXmlNode::OdXmlNode(wxXmlNode* frag, uint32_t f, uint32_t t) : from(f), to(t), fragment(frag) {}

OdXmlNode::~OdXmlNode() { delete fragment; }

const wxXmlNode* OdXmlNode::GetElement() const
{
    for (const wxXmlNode* n = fragment ? fragment->GetChildren() : nullptr; n; n = n->GetNext())
        if (n->GetType() == wxXML_ELEMENT_NODE)
            return n;
    return nullptr;
}

void OdXmlNode::SetFragment(wxXmlNode* newFragment)
{
    // Without this check, setting the fragment already held would leave a dangling pointer.
    if (newFragment == fragment)
        return;
    delete fragment;
    fragment = newFragment;
}

void OdXmlNodeArray::DeleteAll()
{
    for (void* p : items)
        delete static_cast<OdXmlNode*>(p);
    items.clear();
}
