/*
 * Keeps the text of a box, carries it between memory, the XML element and a companion text file,
 * draws it line by line, and finds and replaces words in it. The text is one string with "\n"
 * separators that drawing, searching and replacing split afresh, so a match's line and columns
 * mean something only for the text they were found in. SetText therefore drops the matches when
 * the text changes, StepMatch searches on demand and picks the current match, and ReplaceCurrent
 * works on that one. Loading keeps the raw bytes beside the decoded text, and saving writes them
 * back while the text still equals it.
 */
#include "tags/OdTagItemText.h"

#include "platform/OdFileRead.h"
#include "tags/OdTagArchive.h"
#include "tags/OdTagCanvas.h"

#include <wx/dc.h>
#include <wx/filefn.h>
#include <wx/settings.h>
#include <wx/strconv.h>
#include <wx/xml/xml.h>

#include <algorithm>

namespace {

// Lines of a text held with "\n" separators; a final "\n" gives a last empty line, so joining the
// pieces with "\n" gives the text back exactly.
std::vector<wxString> SplitLines(const wxString& text)
{
    std::vector<wxString> lines;
    size_t begin = 0;
    for (;;) {
        size_t nl = text.find('\n', begin);
        if (nl == wxString::npos) {
            lines.push_back(text.substr(begin));
            return lines;
        }
        lines.push_back(text.substr(begin, nl - begin));
        begin = nl + 1;
    }
}

// An empty list gives an empty text, which is how a companion file without content decodes.
wxString JoinLines(const std::vector<wxString>& lines)
{
    wxString out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += '\n';
        out += lines[i];
    }
    return out;
}

// XML 1.0 allows no control characters other than tab and line breaks, nor U+FFFE/U+FFFF; one of
// them in the informational copy of the text would make the whole document unreadable.
wxString XmlSafe(const wxString& s)
{
    wxString out;
    out.reserve(s.length());
    for (wxUniChar c : s) {
        wxUint32 v = c.GetValue();
        // The gap between 0xD7FF and 0xE000 shuts out surrogate values as well. Each refused
        // character becomes exactly one U+FFFD, so the length does not change.
        bool ok = v == 0x9 || v == 0xA || v == 0xD || (v >= 0x20 && v <= 0xD7FF) || (v >= 0xE000 && v <= 0xFFFD)
                  || (v >= 0x10000 && v <= 0x10FFFF);
        out += ok ? c : wxUniChar(0xFFFD);
    }
    return out;
}

}  // namespace

OdTagItemText::OdTagItemText(OdTagCanvas* c) : OdTagItem(c) {}

OdTagItemText::OdTagItemText(OdTagCanvas* c, const OdPos& a, const OdPos& b, uint32_t version)
    : OdTagItem(c, a, b, version)
{
    lineColor = wxColour(192, 192, 192);
    backColor = wxColour(240, 240, 240);
    textColor = *wxBLACK;
}

OdTagItemText::~OdTagItemText() = default;

void OdTagItemText::SetText(const wxString& t)
{
    // Setting an equal text keeps the match list and the current match.
    if (t == text)
        return;
    text = t;
    ClearMatches();
}

// ---------------------------------------------------------------------------------------------------
// XML and companion file

bool OdTagItemText::WriteXml(wxXmlNode* parent, bool withFiles)
{
    if (!IsAlive())
        return true;
    auto* el = new wxXmlNode(wxXML_ELEMENT_NODE, "Text");
    // Without files the character data is what ReadXml takes the text from, so it goes in
    // unaltered; with files it is only a copy and may have characters replaced.
    if (!text.empty())
        el->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), withFiles ? XmlSafe(text) : text));
    OdTagItem::WriteXml(el, withFiles);
    parent->AddChild(el);
    // The element is already in the tree here, so a failed save is reported through the result but
    // does not remove the box from the document.
    return !withFiles || SaveTextFile(CompanionFolder());
}

OdTagRead OdTagItemText::ReadXml(const wxXmlNode* element, bool withFiles, const OdPos& offset)
{
    OdTagItem::ReadXml(FindChildElement(element, "Base"), withFiles, offset);
    // The result of loading is not passed on: when the companion file cannot be read, the element
    // is still accepted and the box has an empty text.
    if (withFiles)
        LoadTextFile(CompanionFolder());
    else
        SetText(element ? element->GetNodeContent() : wxString());
    return OdTagRead::Ok;
}

// The "d" after "%u" is a literal letter: id 12 gives "12d.txt". The name follows the id at the
// time of the call, so the id must be final before loading or saving.
wxString OdTagItemText::CompanionFileName() const { return wxString::Format("%ud.txt", id); }

bool OdTagItemText::SaveTextFile(const wxString& folder)
{
    if (folder.empty())
        return false;
    wxString path = folder + "/" + CompanionFileName();
    // A file already under this name counts as saved and is not compared or overwritten.
    if (wxFileExists(path))
        return true;
    std::string bytes;
    // The comparison is by content, so a text edited and then changed back to what was read also
    // gets its original bytes.
    if (fileBytesKept && text == fileText) {
        // Unchanged since it was read: the file goes back as it came (its mark, line ends, and bytes
        // that are not UTF-8), which no decoding and encoding could promise.
        bytes = fileBytes;
    } else {
        // The same mapping as reading, so bytes that were not UTF-8 go back as they came.
        wxMBConvUTF8 conv(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
        wxScopedCharBuffer encoded = text.mb_str(conv);
        if (encoded.length() == 0 && !text.empty())
            return false;  // not encodable: a failed save, never an emptied box
        bytes.assign(encoded.data(), encoded.length());
        // This is the one break DecodeCompanion takes off again. The text "a\n" is written as
        // "a\n\r\n", which reads as the lines "a" and "", joined to "a\n" once more. An empty text
        // gives a file of just "\r\n".
        bytes += "\r\n";
    }
    return OdTagArchive::WriteFile(path, bytes);
}

bool OdTagItemText::LoadTextFile(const wxString& folder)
{
    // Everything from an earlier load is cleared first, so each early return below leaves an empty
    // text and no kept bytes that a later save could write.
    SetText(wxString());
    fileBytesKept = false;
    fileBytes.clear();
    if (folder.empty())
        return false;
    wxString path = folder + "/" + CompanionFileName();
    // A missing file is a success with an empty text, unlike one that exists but cannot be read.
    if (!wxFileExists(path))
        return true;
    OdFileBytes bytes;
    if (!OdReadWholeFile(path, bytes).Ok())
        return false;
    fileBytes.assign(bytes.Data(), bytes.Size());
    fileBytesKept = true;
    SetText(DecodeCompanion(fileBytes));
    // Taken from the decoded text, not the bytes, because SaveTextFile compares it with the
    // current text to decide whether the kept bytes still apply.
    fileText = text;
    return true;
}

wxString OdTagItemText::DecodeCompanion(const std::string& bytes)
{
    wxString all;
    // The length is passed explicitly because the UTF-32 mark begins with zero bytes, which would
    // end a C string at once.
    auto starts = [&](const char* bom, size_t n) { return bytes.size() >= n && bytes.compare(0, n, bom, n) == 0; };
    // Little-endian UTF-32 needs no test of its own, as its mark also begins with FF FE;
    // wxConvAuto then tells the encodings apart by the mark.
    if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2) || starts("\x00\x00\xFE\xFF", 4)) {
        wxConvAuto conv;
        all = wxString(bytes.data(), conv, bytes.size());
    } else {
        size_t skip = starts("\xEF\xBB\xBF", 3) ? 3 : 0;
        // Bytes that are not UTF-8 are kept as private-use characters instead of losing the text.
        wxMBConvUTF8 conv(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
        all = wxString(bytes.data() + skip, conv, bytes.size() - skip);
    }
    // Lines end at "\r\n", "\n" or "\r"; the break after the last line is the one the writer adds.
    std::vector<wxString> lines;
    wxString line;
    // True while characters have been collected since the last break. It makes "a\nb" and "a\nb\n"
    // give the same two lines, with no empty third line for the second.
    bool pending = false;
    for (size_t i = 0; i < all.length(); ++i) {
        wxUniChar c = all[i];
        if (c == '\r' || c == '\n') {
            // The "\n" of a "\r\n" pair is skipped here, otherwise the pair would count as two
            // breaks and add an empty line.
            if (c == '\r' && i + 1 < all.length() && all[i + 1] == '\n')
                ++i;
            lines.push_back(line);
            line.clear();
            pending = false;
        } else {
            line += c;
            pending = true;
        }
    }
    if (pending)
        lines.push_back(line);
    return JoinLines(lines);
}

// ---------------------------------------------------------------------------------------------------
// Drawing

void OdTagItemText::Draw(wxDC& dc, uint32_t version)
{
    OdTagItem::Draw(dc, version);
    if (!IsAliveAt(version) || text.empty())
        return;
    const wxFont& font = canvas && canvas->GetFont().IsOk() ? canvas->GetFont() : *wxNORMAL_FONT;
    if (!dc.GetFont().IsOk() || dc.GetFont() != font)
        dc.SetFont(font);
    int lineHeight = canvas ? canvas->LineHeightIn(dc) : dc.GetCharHeight();
    if (lineHeight <= 0)
        return;
    dc.SetTextForeground(textColor);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxRect r = ToPixels(rect).Deflate(1);
    const wxString ellipsis = "...";
    const Match* m = CurrentMatch();
    std::vector<wxString> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        long top = r.y + static_cast<long>(i) * lineHeight;
        // Only lines that fit whole are drawn: with a height of 50 and lines of 16, three lines
        // end at 48 and the fourth is left out.
        if (top + lineHeight > static_cast<long>(r.y) + r.height)
            break;
        const wxString& line = lines[i];
        size_t kept = line.length();
        wxString shown = line;
        if (dc.GetTextExtent(line).x > r.width) {
            // Drop characters from the end until the rest plus "..." fits.
            int ellipsisWidth = dc.GetTextExtent(ellipsis).x;
            wxArrayInt widths;
            dc.GetPartialTextExtents(line, widths);
            kept = 0;
            // Each entry of widths is the width of the line up to and including that character.
            // With widths 10, 20, 30, 40, an ellipsis of 9 and 35 available, 20 + 9 fits and 30 +
            // 9 does not, so two characters are kept.
            while (kept < widths.size() && widths[kept] + ellipsisWidth <= r.width)
                ++kept;
            shown = line.substr(0, kept) + ellipsis;
        }
        dc.DrawText(shown, r.x, static_cast<int>(top));
        // The current match is painted over the line already drawn, on a solid grey background. A
        // match starting in the cut-off part is not shown, and one reaching into it is clipped at
        // kept.
        if (m && m->line == static_cast<int>(i) && m->start >= 0 && static_cast<size_t>(m->start) < kept) {
            size_t end = std::min<size_t>(static_cast<size_t>(m->end), kept);
            int before = m->start > 0 ? dc.GetTextExtent(line.substr(0, m->start)).x : 0;
            dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
            wxColour oldBack = dc.GetTextBackground();
            dc.SetTextBackground(wxColour(192, 192, 192));
            dc.DrawText(line.substr(m->start, end - m->start), r.x + before, static_cast<int>(top));
            dc.SetTextBackground(oldBack);
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Matches

void OdTagItemText::FindMatches(const wxString& word)
{
    matches.clear();
    // Set for an empty word too: the empty list is then a valid result, and StepMatch will not
    // search again until ClearMatches.
    matchesValid = true;
    if (word.empty())
        return;
    std::vector<wxString> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        size_t pos = 0;
        while ((pos = lines[i].find(word, pos)) != wxString::npos) {
            matches.push_back({static_cast<int>(i), static_cast<int>(pos), static_cast<int>(pos + word.length())});
            // Going on after the whole word keeps matches from overlapping: "aa" in "aaa" is found
            // once, at columns 0 to 2.
            pos += word.length();
        }
    }
}

void OdTagItemText::ClearMatches()
{
    matches.clear();
    currentMatch = -1;
    matchesValid = false;
}

const OdTagItemText::Match* OdTagItemText::CurrentMatch() const
{
    // FindMatches replaces the list without touching currentMatch, so the index may lie beyond the
    // new list and has to be checked here.
    if (currentMatch < 0 || static_cast<size_t>(currentMatch) >= matches.size())
        return nullptr;
    return &matches[static_cast<size_t>(currentMatch)];
}

bool OdTagItemText::StepMatch(const wxString& word, int index, bool)
{
    // The word counts only when there is no valid list. After a change of word, ClearMatches or
    // FindMatches must run first, or the step moves through the old word's matches.
    if (!matchesValid)
        FindMatches(word);
    const int count = static_cast<int>(matches.size());
    if (index == -10)
        index = 0;
    else if (index == -20)
        index = count - 1;
    // There is no wrapping round. A failed step leaves the current match as it was, and with no
    // matches both special values end here, as 0 and -1.
    if (index < 0 || index >= count)
        return false;
    currentMatch = index;
    return true;
}

bool OdTagItemText::ReplaceCurrent(const wxString& word, const wxString& replacement, bool findAgain)
{
    const Match* cur = CurrentMatch();
    if (!matchesValid || !cur || word.empty())
        return false;
    // A copy, because FindMatches below rebuilds the vector that cur points into.
    const Match m = *cur;
    std::vector<wxString> lines = SplitLines(text);
    if (m.line < 0 || static_cast<size_t>(m.line) >= lines.size())
        return false;
    wxString& line = lines[static_cast<size_t>(m.line)];
    // A match list older than the text must not replace the wrong characters.
    if (line.compare(static_cast<size_t>(m.start), word.length(), word) != 0)
        return false;
    line.replace(static_cast<size_t>(m.start), word.length(), replacement);
    // Assigned directly, since SetText would clear the match list and the current index still
    // needed below.
    text = JoinLines(lines);
    const int shift = static_cast<int>(replacement.length()) - static_cast<int>(word.length());
    if (findAgain) {
        FindMatches(word);
        const int resume = m.start + static_cast<int>(replacement.length());
        int before = 0;
        for (const Match& x : matches)
            if (x.line < m.line || (x.line == m.line && x.start < resume))
                ++before;
        // One less than the number of matches before the resume point, or -1 if there are none.
        // Replacing the first "aa" of "aa aa" with "b" gives "b aa": the remaining match starts at
        // 2, past resume 1, so the index is -1 and the next one is 0.
        currentMatch = before - 1;
    } else {
        for (size_t i = static_cast<size_t>(currentMatch) + 1; i < matches.size(); ++i)
            if (matches[i].line == m.line) {
                // In "cat cat", replacing the first word with "horse" shifts by 2, so the second
                // match moves from columns 4-7 to 6-9.
                matches[i].start += shift;
                matches[i].end += shift;
            }
    }
    RecordSnapshots();
    return true;
}
