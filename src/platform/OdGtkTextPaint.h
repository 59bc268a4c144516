#pragma once
#include <wx/colour.h>

#include <vector>

class wxTextCtrl;
struct _GtkTextBuffer;
struct _GtkTextTag;

// Colours, bold and underline painted over a multi-line wxTextCtrl's text for display only (pattern
// colours, links, search matches). They are tags of our own, one per distinct paint, each of one
// kind (text colour, background, bold, underline), so that a new paint of a kind replaces only that
// kind and clearing a range touches only these tags. Unlike wxTextCtrl::SetStyle, nothing here looks
// past the range, which in a big text would walk every line after it.
class OdGtkTextPaint {
public:
    explicit OdGtkTextPaint(wxTextCtrl* control);

    // Paints from..to: a colour that is not IsOk() leaves that kind as it is; bold and underline
    // are added when true.
    void Paint(long from, long to, const wxColour& text, const wxColour& back, bool bold, bool underline);
    // Takes every paint off from..to.
    void Clear(long from, long to);

private:
    enum Kind { TextColour, BackColour, Bold, Underline };
    struct Tag {
        Kind kind;
        unsigned long rgb;
        _GtkTextTag* tag;
    };

    _GtkTextBuffer* Buffer() const;
    _GtkTextTag* TagFor(Kind kind, const wxColour& colour);
    // Puts the tag of kind on from..to after taking the other tags of that kind off it.
    void Put(Kind kind, const wxColour& colour, long from, long to);
    void Remove(_GtkTextTag* tag, long from, long to);

    wxTextCtrl* control;
    std::vector<Tag> tags;
};
