#include "frame/OdCsv.h"

#include "base/OdMessages.h"
#include "base/OdPaths.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/strconv.h>

OdCsvRow::~OdCsvRow()
{
    for (size_t n = 0; n < GetCount(); ++n)
        delete static_cast<wxString*>(Get(n));
}

OdCsv::~OdCsv()
{
    Clear();
}

void OdCsv::Clear()
{
    for (size_t n = 0; n < rows.GetCount(); ++n)
        delete static_cast<OdCsvRow*>(rows.Get(n));
    rows.Clear();
}

OdRet OdCsv::Load(const wxString& path)
{
    Clear();
    std::string bytes;
    {
        wxLogNull quiet;
        wxFFile in(path, "rb");
        if (!in.IsOpened())
            return OdRet::Failure();
        char buffer[65536];
        size_t got;
        while ((got = in.Read(buffer, sizeof buffer)) > 0)
            bytes.append(buffer, got);
        if (in.Error())
            return OdRet::Failure();
    }
    return LoadBytes(bytes);
}

OdRet OdCsv::LoadBytes(const std::string& bytes)
{
    Clear();
    if (bytes.empty())
        return OdRet::Success();
    const wxString text(bytes.data(), wxConvLocal, bytes.size());
    if (text.empty())
        return OdRet::Failure();

    size_t start = 0;
    // An editor may have put a byte-order mark in front of the first label.
    if (text[0] == wxUniChar(0xFEFF))
        start = 1;
    const size_t n = text.length();
    while (start < n) {
        size_t end = start;
        while (end < n && text[end] != '\r' && text[end] != '\n')
            ++end;
        AddLine(text.substr(start, end - start));
        if (end < n && text[end] == '\r' && end + 1 < n && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return OdRet::Success();
}

void OdCsv::AddLine(const wxString& line)
{
    auto* row = new OdCsvRow();
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        if (comma == wxString::npos) {
            // The field after the last comma is a cell only when it has text.
            if (start < line.length())
                row->AddCell(line.substr(start));
            break;
        }
        row->AddCell(line.substr(start, comma - start));
        start = comma + 1;
    }
    rows.Add(row);
}

OdRet OdCsv::Cell(size_t row, size_t column, wxString& out) const
{
    const OdCsvRow* line = GetRow(row);
    if (!line)
        return OdRet::Failure();
    const wxString* cell = line->GetCell(column);
    if (!cell)
        return OdRet::Failure();
    out = *cell;
    return OdRet::Success();
}

namespace {

// The file writes a TAB as the two characters backslash and t.
wxString UnescapeTabs(wxString text)
{
    text.Replace("\\t", "\t");
    return text;
}

// The label a row maps `label` to, or `label` itself; a row naming `formerLabel` (when not empty)
// counts as naming `label`.
wxString LookUp(OdCsv& shortcuts, const wxString& label, const wxString& formerLabel)
{
    // A file that failed to load is tried again at the next look-up.
    const wxString& file = OdGetLocations().shortcutFile;
    if (shortcuts.RowCount() == 0 && wxFileExists(file))
        shortcuts.Load(file);

    for (size_t n = 0; n < shortcuts.RowCount(); ++n) {
        wxString from, to;
        if (!shortcuts.Cell(n, 0, from).Ok())
            continue;
        from = UnescapeTabs(from);
        if (from != label && (formerLabel.empty() || from != formerLabel))
            continue;
        if (shortcuts.Cell(n, 1, to).Ok())
            return UnescapeTabs(to);
    }
    return label;
}

}  // namespace

wxString OdLookupLabel(OdCsv& shortcuts, int id)
{
    // Tables written before a label's wording was corrected keep working.
    return LookUp(shortcuts, OdMsg(id), OdMsgFormer(id));
}

wxString OdLookupLabelText(OdCsv& shortcuts, const wxString& label) { return LookUp(shortcuts, label, wxString()); }
