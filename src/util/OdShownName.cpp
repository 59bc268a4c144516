#include "util/OdShownName.h"

wxString OdShownName(const wxString& name)
{
    wxString shown;
    shown.reserve(name.length());
    for (wxUniChar c : name) {
        const wxUint32 code = c.GetValue();
        if (code == '\n')
            shown += "\\n";
        else if (code == '\t')
            shown += "\\t";
        else if (code == '\r')
            shown += "\\r";
        else if (code < 0x20 || code == 0x7F)
            shown += wxString::Format("\\x%02X", static_cast<unsigned>(code));
        else if ((code >= 0x80 && code < 0xA0) || code == 0x2028 || code == 0x2029)
            shown += wxString::Format("\\u{%04X}", static_cast<unsigned>(code));
        else
            shown += c;
    }
    return shown;
}
