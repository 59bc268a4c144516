/*
 * Fills placeholders in a text with dates, paths and the selection, and strips unwanted characters
 * from file names. One moment serves a whole expansion, so its date and time parts agree; only
 * %exec uses the program's start instead.
 */
#include "base/OdTemplate.h"

void ExpandTemplate(const wxString& selectedPath, const wxString& shownPath, const wxString& selectedText,
                    wxString& text, const wxDateTime& now, const wxDateTime& startTime)
{
    auto number = [](int n) { return wxString::Format("%d", n); };
    auto twoDigits = [](int n) { return wxString::Format("%02d", n); };
    const int month = static_cast<int>(now.GetMonth()) + 1;
    // /home/a/note.txt gives /home/a; a path without a slash gives an empty folder.
    wxString folder = shownPath.BeforeLast('/');
    // The order matters: longer names come before the short ones they begin with. Were %d replaced
    // before %date, the text would become the folder followed by "ate"; %s must likewise come
    // after %sec.
    const std::pair<const char*, wxString> steps[] = {
        {"%exec", startTime.Format("%H:%M:%S")},
        {"%date", now.Format("%Y-%m-%d")},
        {"%time", now.Format("%H:%M:%S")},
        {"%year", number(now.GetYear())},
        {"%month", number(month)},
        {"%day", number(now.GetDay())},
        {"%0month", twoDigits(month)},
        {"%0day", twoDigits(now.GetDay())},
        {"%hour", number(now.GetHour())},
        {"%min", number(now.GetMinute())},
        {"%sec", number(now.GetSecond())},
        {"%0hour", twoDigits(now.GetHour())},
        {"%0min", twoDigits(now.GetMinute())},
        {"%0sec", twoDigits(now.GetSecond())},
        {"%f", shownPath},
        {"%d", folder},
        {"%r", selectedPath},
        {"%s", selectedText},
    };
    for (const auto& [placeholder, value] : steps)
        text.Replace(placeholder, value);
}

namespace {

// Taken while the program loads, before anything else runs, so %exec is the start of this run and
// not the moment of its first use.
const wxDateTime programStart = wxDateTime::UNow();

}  // namespace

const wxDateTime& OdStartTime() { return programStart; }

void ExpandTemplate(const wxString& selectedPath, const wxString& shownPath, const wxString& selectedText,
                    wxString& text)
{
    ExpandTemplate(selectedPath, shownPath, selectedText, text, wxDateTime::Now(), OdStartTime());
}

// Works in place: a/b:c? becomes abc. False means that no character was left, and the caller's
// text is then empty.
bool StripFileNameChars(wxString& text)
{
    static const wxString forbidden = "\\/:,;*?\"<>|\t";
    wxString kept;
    kept.reserve(text.length());
    for (wxUniChar c : text)
        if (forbidden.Find(c) == wxNOT_FOUND)
            kept += c;
    text = kept;
    return !text.empty();
}
