#pragma once
#include <cstddef>

class wxXmlDocument;

// Parsing of "OndrelTag.xml". The toolkit builds and frees its element tree recursively, so a
// document nested thousands of levels deep would exhaust the stack; tag documents nest three levels
// (ODZ, Connect, Point), and anything nested deeper than MaxDepth is refused before parsing.
class OdTagXml {
public:
    static constexpr int MaxDepth = 64;

    // False when the bytes are not a well-formed document or nest too deep.
    static bool Parse(const char* data, size_t size, wxXmlDocument& doc);
    // Whether no element lies deeper than maxDepth. Comments, CDATA sections, processing
    // instructions, declarations and quoted attribute values are skipped.
    static bool NestingWithin(const char* data, size_t size, int maxDepth);
};
