/*
 * Checks the message texts by id and language index, where 0 is Japanese and 1 is English, and the
 * dialogs built from them. The lookup tests go straight to the table: missing ids, missing
 * translations, matching format conversions and English wording. The dialog tests run OdMessageBox
 * and OdTextPrompt under wxTEST_DIALOG, whose expectation object inspects the dialog and supplies
 * the modal result, so no user is needed. Several expected strings are the English ones although
 * the calls name no language, so English must be the current language when these tests run.
 */
#include "TestHarness.h"
#include "base/OdMessages.h"

#include <wx/msgdlg.h>

#include <vector>

TEST(Messages, LookupByLanguage)
{
    struct Case { int id; int lang; const wchar_t* text; };
    // An id without a text, zero, a negative id and an unknown language must all give an empty
    // string.
    const Case cases[] = {
        {191, 0, L""}, {191, 1, L""},
        {0, 1, L""}, {209, 1, L""}, {-3, 1, L""},
        {14, 1, L"Ondrel"},                       // no English text: the Japanese one is shown
        {110, 1, L"Failed to save file."},
        {110, 0, L"ファイルの保存に失敗しました。"},
        {110, 2, L""},                            // unknown language index
        {85, 1, L"Ondrel Dialog"},
        {24, 1, L"&File"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OdMsgIn(c.id, c.lang), wxString(c.text)) << "id " << c.id << " lang " << c.lang;
    // Ids 1 and 191 are exempt from having a Japanese text; a gap at another id up to 199 fails
    // here.
    for (int id = 1; id <= 199; ++id)
        EXPECT_FALSE(OdMsgIn(id, 0).empty() && id != 1 && id != 191) << "message " << id << " has no text";
}

namespace {

// The conversions of a format text, in order ("%lu", "%s"; "%%" is none).
std::vector<wxString> Conversions(const wxString& format)
{
    std::vector<wxString> found;
    for (size_t i = 0; i < format.length(); ++i) {
        if (format[i] != '%')
            continue;
        // Both percent signs are skipped together; otherwise the second one would start a
        // conversion of its own.
        if (i + 1 < format.length() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t end = i + 1;
        // Flags, width and precision are passed over up to the first letter. A space is passed
        // over too, so "50% of" would yield "% o": a literal percent sign has to be written "%%".
        while (end < format.length() && !wxIsalpha(format[end]))
            ++end;
        // Length modifiers are letters as well, so they are stepped over to reach the converting
        // letter: in "%lu" the scan stops at 'l' and moves on to 'u'.
        while (end < format.length() && (format[end] == 'l' || format[end] == 'h' || format[end] == 'z'))
            ++end;
        // The end index is included, hence the + 1: "%04X" at i = 0 ends at 3 and gives four
        // characters. For a lone '%' at the end of the text, Mid stops at the end and gives "%",
        // which matches no expected conversion.
        found.push_back(format.Mid(i, end - i + 1));
        i = end;
    }
    return found;
}

}  // namespace

// The texts completed with counts, names and codes: both languages exist and take the same values in
// the same order, so that neither can be formatted with the wrong ones.
TEST(Messages, CompletedTextsAgreeInBothLanguages)
{
    struct Row { int id; std::vector<wxString> conversions; };
    const Row rows[] = {
        {200, {"%lu", "%s"}}, {201, {}}, {202, {"%s"}}, {203, {"%s"}}, {204, {"%lu", "%s"}},
        {205, {"%ld", "%s", "%04X"}}, {206, {}}, {207, {"%s"}}, {208, {"%s"}}, {210, {"%s"}}, {211, {}}, {212, {}}, {213, {}}, {214, {"%s"}},
        {215, {"%s", "%s"}}, {216, {"%s"}}, {280, {"%s"}}, {281, {"%s", "%lu"}}, {282, {"%s", "%lu"}},
        {260, {"%lu"}}, {261, {"%lu"}}, {262, {}}, {263, {"%lu", "%lu", "%lu"}}, {264, {"%lu"}},
        {283, {"%lu"}}, {284, {"%lu"}}, {285, {"%s"}}, {286, {}}, {287, {}}, {288, {}}, {289, {"%s"}}, {290, {"%s"}},
        {13, {"%ld"}}, {350, {}}, {351, {}}, {352, {"%s"}},
        {320, {"%s"}}, {321, {}}, {322, {"%s"}}, {323, {"%s"}}, {324, {}}, {325, {"%s"}}, {326, {"%s", "%s"}},
        {327, {}}, {328, {}}, {329, {}}, {330, {}}, {331, {"%s", "%s"}}, {332, {"%s"}}, {333, {}},
    };
    for (const Row& r : rows) {
        EXPECT_FALSE(OdMsgIn(r.id, 0).empty()) << r.id;
        EXPECT_FALSE(OdMsgIn(r.id, 1).empty()) << r.id;
        // A missing English text falls back to the Japanese one, as id 14 shows, so the check for
        // empty text alone would not notice it; equal texts do.
        EXPECT_NE(OdMsgIn(r.id, 0), OdMsgIn(r.id, 1)) << r.id;
        EXPECT_EQ(Conversions(OdMsgIn(r.id, 0)), r.conversions) << r.id;
        EXPECT_EQ(Conversions(OdMsgIn(r.id, 1)), r.conversions) << r.id;
    }
    EXPECT_EQ(OdMsgStyle(203), long(wxICON_ERROR));
    EXPECT_EQ(OdMsgStyle(205), long(wxICON_QUESTION));
    EXPECT_EQ(OdMsgStyle(280), long(wxICON_ERROR));
    for (int unknown : {209, 217, 230, 265})
        EXPECT_TRUE(OdMsgIn(unknown, 1).empty()) << unknown;
}

// The English texts read as English: none of the misspellings and broken phrases they once had.
TEST(Messages, EnglishTextsHoldNoBrokenWords)
{
    // Entries must be lower case, since the text is lowered before the search. They match as plain
    // substrings, so "regist bmp" leaves "register" allowed.
    const char* const broken[] = {"foulder", "extention", "gavege", "charactor", "insetion", "cilpboard",
                                  "saveing", "already use", "entry new", "entry insertion", "entry image",
                                  "entry keyword", "regist bmp", "don't exist", "same name file", "to on ",
                                  "is not exist", "line 1st", "don't file"};
    for (int id = 1; id < 400; ++id) {
        const wxString text = OdMsgIn(id, 1).Lower();
        for (const char* word : broken)
            EXPECT_FALSE(text.Contains(word)) << "message " << id << ": " << OdMsgIn(id, 1) << " holds \"" << word << "\"";
    }
    // The hot key's text follows the key's name: "CTRL+ALT+T is the hot key."
    EXPECT_EQ(OdMsgIn(84, 1), " is the hot key.");
    EXPECT_EQ(OdMsgIn(99, 1), "Ondrel is already running.");
    EXPECT_EQ(OdMsgIn(89, 1), "Enter the name of the new file or folder.");
    EXPECT_EQ(OdMsgIn(157, 1), "The selected folder does not exist.\nCheck the path.");
    EXPECT_EQ(OdMsgIn(167, 1), "Move the program's window over the edit area");
    EXPECT_EQ(OdMsgIn(30, 1), "New Fol&der\tCtrl-D");
    // The old wording is kept only for the shortcut table, and only in English.
    EXPECT_EQ(OdMsgFormerIn(30, 1), "New Foul&der\tCtrl-D");
    EXPECT_TRUE(OdMsgFormerIn(30, 0).empty());
    EXPECT_TRUE(OdMsgFormerIn(35, 1).empty());
}

TEST(Messages, FileNameCharactersMessageKeepsItsBackslashAndQuote)
{
    wxString m = OdMsg(118);
    EXPECT_TRUE(m.Contains(" \\ ")) << m;
    EXPECT_TRUE(m.Contains("? \" <")) << m;
    EXPECT_TRUE(m.EndsWith("| Tab"));
}

namespace {

// Checks the text, caption and icon of the box and presses the given button.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog> {
public:
    ExpectMessage(const wxString& text, long icon, int press) : text(text), icon(icon), press(press) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetMessage(), text);
        EXPECT_EQ(dlg->GetTitle(), "Ondrel Dialog");
        // The style also carries the button flags, so it is masked down to the icon before
        // comparing.
        EXPECT_EQ(dlg->GetMessageDialogStyle() & wxICON_MASK, icon);
        return press;
    }

private:
    wxString text;
    long icon;
    int press;
};

}  // namespace

TEST(Messages, MessageBoxCombinesIconAndButtons)
{
    int rc = 0;
    // No icon is passed here, yet the box must show the exclamation mark; the second call passes
    // its own. The button pressed is a wxID_ value, while OdMessageBox answers with the matching
    // style flag, such as wxNO for wxID_NO.
    wxTEST_DIALOG(rc = OdMessageBox(99, wxOK),
                  ExpectMessage("Ondrel is already running.", wxICON_EXCLAMATION, wxID_OK));
    EXPECT_EQ(rc, wxOK);

    wxTEST_DIALOG(rc = OdMessageBox(87, wxYES_NO | wxICON_QUESTION),
                  ExpectMessage(OdMsg(87), wxICON_QUESTION, wxID_NO));
    EXPECT_EQ(rc, wxNO);
}

namespace {
class CancelTextEntry : public wxExpectModalBase<wxTextEntryDialog> {
protected:
    int OnInvoked(wxTextEntryDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetTitle(), OdMsg(85));
        // The field is filled before cancelling, so an empty result proves that the typed text was
        // dropped.
        dlg->SetValue("typed but cancelled");
        return wxID_CANCEL;
    }
};
}  // namespace

TEST(Messages, TextPromptCancelledGivesEmptyText)
{
    // Starts non-empty so that the final check can pass only if the prompt's result was assigned.
    wxString got = "x";
    wxTEST_DIALOG(got = OdTextPrompt(95), CancelTextEntry());
    EXPECT_EQ(got, "");
}
