#pragma once
#include "util/OdRet.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <vector>

// A text kept for a note whose edits are not on disk yet.
struct OdRecoveredText {
    wxString notePath;       // the note's path (a new text: its folder + "/" + the no-name label)
    wxString text;
    wxDateTime keptAt;       // when it was written
    wxString file;           // the recovery file itself
    bool deferred = false;   // the user put off deciding on it
};

// Unsaved note texts kept in a folder beside the settings, so that a crash, a kill or a refused save
// loses seconds, not a session. One file a note: a header line, the note's path, then the text, all
// UTF-8; written through the safe-save road.
class OdRecovery {
public:
    // Recoveries live in "recovery" beside the settings file `settingsPath`.
    explicit OdRecovery(const wxString& settingsPath);

    OdRet Keep(const wxString& notePath, const wxString& text);
    // The note's text is on disk or was discarded: its recovery goes.
    void Drop(const wxString& notePath);
    bool Has(const wxString& notePath) const;
    // Every readable recovery; damaged files are left alone.
    std::vector<OdRecoveredText> List() const;
    // Those worth offering: newer than their note, or whose note is gone; and every deferred one.
    std::vector<OdRecoveredText> Offers() const;
    // The user will decide later: the recovery is set aside, where the note's saves and new
    // recoveries never touch it, and offered again at every start until answered.
    OdRet Defer(const OdRecoveredText& entry);
    // Answered: the recovery (deferred or not) goes.
    void Discard(const OdRecoveredText& entry);

    // A line for the next start's status line (e.g. where edits went while nobody could be asked).
    void LeaveNotice(const wxString& text);
    // The notices left so far, removed as they are taken.
    wxString TakeNotice();

    const wxString& Folder() const { return folder; }
    // The file that holds a note's recovery.
    wxString FileFor(const wxString& notePath) const;

private:
    wxString folder;
};
