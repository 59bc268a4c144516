/*
 * Builds and judges the names of tree items as plain string work, keeping nothing between calls.
 * New items and copies share one scheme: a builder forms the name for a counter, and a loop raises
 * the counter until the caller's test reports the path free. A typed name for a new text file is
 * repaired, while a rename label is only accepted or refused, and the refusal text decides both
 * answers.
 */
#include "files/OdFileNames.h"

#include "base/OdMessages.h"
#include "base/OdTemplate.h"
#include "settings/OdSettings.h"
#include "util/OdShownName.h"

wxString OdExtensionOf(const wxString& name)
{
    // "a.tar.gz" gives "gz"; "notes" and "notes." both give "", so callers that must tell these
    // two apart look for the dot themselves.
    const size_t dot = name.rfind('.');
    return dot == wxString::npos ? wxString() : name.substr(dot + 1);
}

wxString OdProposedName(const wxDateTime& day, int counter, const wxString& extension)
{
    wxString name = day.Format("%Y-%m-%d");
    // Counter 0 leaves the day bare: "2024-03-05.txt" comes first, then "2024-03-05_#1.txt".
    if (counter > 0)
        name += wxString::Format("_#%d", counter);
    if (!extension.empty())
        name += "." + extension;
    return name;
}

wxString OdProposeNewName(const wxString& folder, const wxDateTime& day, const wxString& extension,
                          const OdExistsTest& exists)
{
    // There is no upper bound: the loop ends only when the test reports a path as free.
    for (int counter = 0;; ++counter) {
        wxString name = OdProposedName(day, counter, extension);
        if (!exists(folder + "/" + name))
            return name;
    }
}

wxString OdCopyName(const wxString& name, bool isFolder, int counter)
{
    const wxString mark = wxString::Format("_#%d", counter);
    const size_t dot = name.rfind('.');
    // A leading dot starts a hidden name, not an extension.
    if (isFolder || dot == wxString::npos || dot == 0)
        return name + mark;
    // The mark goes before the last dot, so "a.tar.gz" with counter 0 becomes "a.tar_#0.gz" and
    // keeps its extension.
    return name.substr(0, dot) + mark + name.substr(dot);
}

wxString OdFreeCopyName(const wxString& folder, const wxString& name, bool isFolder, const OdExistsTest& exists)
{
    if (!exists(folder + "/" + name))
        return name;
    // Unlike a proposed name, a copy shows counter 0 too: the first copy of "a.txt" is "a_#0.txt".
    for (int counter = 0;; ++counter) {
        wxString copy = OdCopyName(name, isFolder, counter);
        if (!exists(folder + "/" + copy))
            return copy;
    }
}

OdNewTextName OdCheckNewTextName(const wxString& typed, const OdSettings& settings)
{
    OdNewTextName result;
    result.name = typed;
    // The extension is judged on the name as typed, and the characters are stripped from the
    // completed name afterwards. With no extension registered, nothing is appended.
    if (!settings.IsFileExt(typed).Ok() && !settings.file_ext.empty()) {
        result.name += "." + settings.file_ext[0];
        result.extensionAdded = true;
    }
    result.empty = !StripFileNameChars(result.name);
    return result;
}

bool OdIsPlainName(const wxString& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == wxString::npos
           && name.find(wxUniChar(0)) == wxString::npos;
}

bool OdIsAcceptableLabel(const wxString& label, bool isFolder, const OdSettings& settings)
{
    return OdLabelRefusal(label, isFolder, settings).empty();
}

wxString OdLabelRefusal(const wxString& label, bool isFolder, const OdSettings& settings)
{
    if (!OdIsPlainName(label) || label.EndsWith("."))
        return OdMsg(327);
    if (isFolder || settings.IsFileExt(label).Ok())
        return wxString();
    // The fallback only gives the message something to name when no extension is registered; it
    // does not make "txt" acceptable.
    const wxString first = settings.file_ext.empty() ? wxString("txt") : settings.file_ext[0];
    if (label.find('.') == wxString::npos)
        return wxString::Format(OdMsg(325), first);
    wxString registered;
    for (const wxString& known : settings.file_ext)
        registered += (registered.empty() ? "." : ", .") + known;
    return wxString::Format(OdMsg(326), OdExtensionOf(label), registered);
}

bool OdRenameKeepsExtension(const wxString& oldName, const wxString& newName)
{
    // Comparing extensions alone would let "notes" become "notes.", since both have an empty one.
    // The comparison is case-sensitive.
    const bool oldHas = oldName.rfind('.') != wxString::npos, newHas = newName.rfind('.') != wxString::npos;
    return oldHas == newHas && OdExtensionOf(oldName) == OdExtensionOf(newName);
}

wxString OdEraseQuestion(const std::vector<OdEraseEntry>& items, size_t namesShown)
{
    wxString text = OdMsg(87) + "\n\n";
    text += items.size() == 1 ? OdMsg(197) : wxString::Format(OdMsg(198), static_cast<unsigned long>(items.size()));
    for (size_t n = 0; n < items.size() && n < namesShown; ++n)
        text += "\n" + OdShownName(items[n].name) + (items[n].isFolder ? "/" : "");
    // With 8 items and 5 names shown, this last line counts the other 3.
    if (items.size() > namesShown)
        text += "\n" + wxString::Format(OdMsg(199), static_cast<unsigned long>(items.size() - namesShown));
    return text;
}
