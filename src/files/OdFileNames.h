#pragma once
#include <wx/datetime.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class OdSettings;

// Names of new, copied and renamed items in the tree. Plain functions: the disk is reached only
// through the existence test the caller passes.
using OdExistsTest = std::function<bool(const wxString& path)>;

// The text after the last dot of a name ("" when there is none).
wxString OdExtensionOf(const wxString& name);

// A proposed name for a new item: the day as "%Y-%m-%d", "_#n" when n is above 0, then "." and the
// extension when one is given.
wxString OdProposedName(const wxDateTime& day, int counter, const wxString& extension);
// The first proposal, counting up from 0, for which nothing exists in the folder.
wxString OdProposeNewName(const wxString& folder, const wxDateTime& day, const wxString& extension,
                          const OdExistsTest& exists);

// A copy's name: folder + "_#n", or base name + "_#n" + "." + extension for a file.
wxString OdCopyName(const wxString& name, bool isFolder, int counter);
// The name itself when it is free in the folder, else the first free copy name.
wxString OdFreeCopyName(const wxString& folder, const wxString& name, bool isFolder, const OdExistsTest& exists);

// A typed name for a new text file, made fit for creation: without a registered extension the first
// one is appended (message 100), then the forbidden characters are removed; nothing left is message 118.
struct OdNewTextName {
    wxString name;
    bool extensionAdded = false;
    bool empty = false;
};
OdNewTextName OdCheckNewTextName(const wxString& typed, const OdSettings& settings);

// One name that stays inside its folder: not empty, not "." or "..", no "/" or NUL.
bool OdIsPlainName(const wxString& name);
// A label a rename accepts: a plain name not ending with "."; a file's needs a registered extension.
bool OdIsAcceptableLabel(const wxString& label, bool isFolder, const OdSettings& settings);
// Why a rename refuses the label, in words for the user ("" when it accepts it).
wxString OdLabelRefusal(const wxString& label, bool isFolder, const OdSettings& settings);
// A read-only file may be renamed only when its extension stays exactly the same.
bool OdRenameKeepsExtension(const wxString& oldName, const wxString& newName);

// One item the erase question names.
struct OdEraseEntry {
    wxString name;
    bool isFolder = false;
};
// The erase question: message 87, then what goes to the trash: how many items and the first
// `namesShown` names, a folder's with a "/" after it (everything in it goes along).
wxString OdEraseQuestion(const std::vector<OdEraseEntry>& items, size_t namesShown = 5);
