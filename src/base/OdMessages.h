#pragma once
#include <wx/string.h>

class wxWindow;

// The bilingual message table: every user-visible text of the program, by identifier (1 to 199,
// 200 to 208 for notes that cannot be written back as they were read, 210 on for the save road,
// 220 to 229 naming what a rich-text note holds that its editor cannot keep, 260 on for files too large
// to be shown whole, 280 on for refused diagrams and the reasons of saves, 300 to 319 for the diagram
// canvas's menu and tooltips, 320 on for why the tree could not make, read or rename an item, 350 to
// 379 for the folder panel's results and links no program opened).

// Language index fixed at build time: 0 Japanese, 1 English.
constexpr int OdLanguage = ONDREL_LANGUAGE;

// Text of a message in the given language; empty for an unknown identifier or language.
wxString OdMsgIn(int id, int language);
// Text of a message in the build's language.
inline wxString OdMsg(int id) { return OdMsgIn(id, OdLanguage); }
// The text a message had before its wording was corrected, in the given language; empty when it was
// never reworded. Kept for the shortcut table, whose rows name menu labels by their text.
wxString OdMsgFormerIn(int id, int language);
inline wxString OdMsgFormer(int id) { return OdMsgFormerIn(id, OdLanguage); }
// The message-box icon flags that belong to a message (0 when none or unknown).
long OdMsgStyle(int id);

// Message boxes are parented to this window (the main frame) once it is set; before, they have none.
void OdSetMessageParent(wxWindow* parent);
wxWindow* OdGetMessageParent();

// Shows a message in a modal box captioned "Ondrel Dialog", with the message's icon and the caller's
// buttons (wxOK, wxYES_NO, ...). Returns the button pressed: wxYES, wxOK, wxNO or wxCANCEL.
int OdMessageBox(int id, long flags = wxOK);
// Same, with a text built by the caller from a message (for texts with a file name or a count).
int OdMessageBoxText(int id, const wxString& text, long flags = wxOK);

// While one lives nobody is there to answer (the program ends on a signal or with the session):
// message boxes are not shown, their text goes to standard error, and the answer is "not now"
// (wxCANCEL where offered, else wxNO, else wxOK).
class OdNobodyToAsk {
public:
    OdNobodyToAsk();
    ~OdNobodyToAsk();
    OdNobodyToAsk(const OdNobodyToAsk&) = delete;
    OdNobodyToAsk& operator=(const OdNobodyToAsk&) = delete;
};

// Asks for a text with message 95 as the prompt; returns "" when cancelled.
wxString OdTextPrompt(int id = 95);
