/*
 * Turns a stored command line into a program and arguments by cutting the unexpanded text first
 * and filling the placeholders of each piece afterwards. A whole-line expansion is made alongside
 * and serves as the program when the line has no space.
 */
#include "base/OdProgramLine.h"

#include <wx/cmdline.h>

OdProgramLine OdSplitProgramLine(const wxString& line)
{
    OdProgramLine split;
    int space = line.Find(' ');
    if (space == wxNOT_FOUND)
        return split;
    split.program = line.Left(space);
    split.arguments = line.Mid(space);
    if (split.program.StartsWith("\"")) {
        // The line "/opt/my tool/run" -x is first cut after "/opt/my; the text up to the next
        // quote is then moved over, leaving -x as the arguments. The length test keeps a lone
        // quote from counting as both opening and closing.
        if (split.program.length() < 2 || !split.program.EndsWith("\"")) {
            int quote = split.arguments.Find('"');
            if (quote != wxNOT_FOUND) {
                split.program += split.arguments.Left(quote + 1);
                split.arguments = split.arguments.Mid(quote + 1);
            }
        }
        if (split.program.length() < 2 || !split.program.EndsWith("\"")) {
            split.valid = false;
            return split;
        }
        split.program = split.program.Mid(1, split.program.length() - 2);
    }
    split.isShellScript = split.program.Lower().EndsWith(".sh");
    return split;
}

OdProgramCommand OdBuildProgramCommand(const wxString& line, const std::function<void(wxString&)>& expand)
{
    OdProgramCommand command;
    command.wholeText = line;
    expand(command.wholeText);

    OdProgramLine split = OdSplitProgramLine(line);
    if (!split.valid) {
        command.valid = false;
        return command;
    }
    if (line.Find(' ') == wxNOT_FOUND) {
        command.program = command.wholeText;
    } else {
        command.program = split.program;
        expand(command.program);
        for (wxString argument : wxCmdLineParser::ConvertStringToArgs(split.arguments, wxCMD_LINE_SPLIT_UNIX)) {
            expand(argument);
            command.arguments.push_back(argument);
        }
    }
    // Tested on the expanded program, since a placeholder such as %r may bring in the .sh ending.
    command.isShellScript = command.program.Lower().EndsWith(".sh");
    return command;
}
