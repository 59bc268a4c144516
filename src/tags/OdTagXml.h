#pragma once
#include <cstddef>

class wxXmlDocument;

// Parsing of "OndrelTag.xml". The toolkit builds and frees its element tree recursively, so a
// document nested thousands of levels deep would exhaust the stack; tag documents nest three levels
// (ODZ, Connect, Point), and anything nested deeper than MaxDepth is refused before parsing.
class OdTagXml {
public:
    static constexpr int MaxDepth = 64;

    // False when the bytes are not a well-formed document, or are refused by Screen.
    static bool Parse(const char* data, size_t size, wxXmlDocument& doc);
    // Whether the bytes may be handed to the parser. The depth is counted on the raw bytes, so only
    // what that count understands is let through: no NUL byte (which also rules out UTF-16, whose
    // markup the count would misread), no document type or other declaration (an internal subset
    // brackets markup the count cannot follow, and its entities can nest elements without any
    // visible "<"; tag documents never carry one), no end tag without its start, and no element
    // deeper than maxDepth. Comments, CDATA sections, processing instructions and quoted attribute
    // values are skipped.
    static bool Screen(const char* data, size_t size, int maxDepth);
};
