/*
 * Separates the program from its arguments so that the launcher can recognise shell scripts; a
 * line without a space comes back valid with an empty program.
 */
#include "frame/OdProgramLine.h"

OdProgramLine OdSplitProgramLine(const wxString& expanded)
{
    OdProgramLine line;
    int space = expanded.Find(' ');
    if (space == wxNOT_FOUND)
        return line;
    line.program = expanded.Left(space);
    line.arguments = expanded.Mid(space);
    if (line.program.StartsWith("\"")) {
        if (line.program.length() < 2 || !line.program.EndsWith("\"")) {
            int quote = line.arguments.Find('"');
            if (quote != wxNOT_FOUND) {
                // For "/opt/my app/x" a, the first cut gives "/opt/my; the text up to the closing
                // quote is moved back, leaving " a" as arguments.
                line.program += line.arguments.Left(quote + 1);
                line.arguments = line.arguments.Mid(quote + 1);
            }
        }
        if (line.program.length() < 2 || !line.program.EndsWith("\"")) {
            line.valid = false;
            return line;
        }
        line.program = line.program.Mid(1, line.program.length() - 2);
    }
    line.isShellScript = line.program.Lower().EndsWith(".sh");
    return line;
}
