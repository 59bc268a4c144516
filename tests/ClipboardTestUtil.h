#pragma once
// Talking to the clipboard as another program does, through xclip.
#include <wx/string.h>

#include <string>

namespace cliptest {

bool HaveXclip();
// Runs a program while this process goes on handling events (it may own the clipboard the program
// reads); returns its exit code, its standard output in `output`.
int RunProgram(const wxString& command, std::string& output, const std::string& input = std::string());
// Another program (xclip) takes the clipboard and offers `data` as `type`; returns once it does.
void XclipOffers(const std::string& type, const std::string& data);

}  // namespace cliptest
