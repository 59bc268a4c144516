#pragma once
#include <wx/colour.h>
#include <wx/string.h>

#include <vector>

class wxTextCtrl;
struct _GtkTextBuffer;

// Character formats of a multi-line wxTextCtrl's text view, kept as tags of our own: one tag per
// distinct format, never more than one on a character. Text without a tag shows in the view's own
// font and colours, which is what "automatic" means here.
struct OdGtkCharFormat {
    wxString face;        // empty: the view's font
    int halfPoints = 0;   // 0: the view's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    wxColour text;        // not IsOk(): the view's text colour
    wxColour back;        // not IsOk(): no background

    bool operator==(const OdGtkCharFormat& o) const;
    bool operator!=(const OdGtkCharFormat& o) const { return !(*this == o); }
};

// A stretch from..to of one format.
struct OdGtkFormatSpan {
    long from = 0;
    long to = 0;
    OdGtkCharFormat format;
};

class OdGtkTextFormat {
public:
    explicit OdGtkTextFormat(wxTextCtrl* control);

    // Gives from..to one format, replacing whatever format it had.
    void Apply(long from, long to, const OdGtkCharFormat& format);
    // The format of the character at pos (the default one past the end).
    OdGtkCharFormat FormatAt(long pos) const;
    // The spans of from..to in order, neighbours differing; to < 0 means the end of the text.
    std::vector<OdGtkFormatSpan> Read(long from, long to) const;

private:
    _GtkTextBuffer* Buffer() const;
    void* TagFor(const OdGtkCharFormat& format);
    wxTextCtrl* control;
};
