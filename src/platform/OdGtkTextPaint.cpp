/*
 * Paints display attributes over a text buffer with anonymous tags that it remembers in its own
 * list. Paint splits a request into one Put per kind, and Put takes the other tags of that kind
 * off the range before applying the wanted one. The list makes each kind and colour share one tag
 * and tells Put and Clear which tags they may remove.
 */
#include "platform/OdGtkTextPaint.h"

#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include <string>

OdGtkTextPaint::OdGtkTextPaint(wxTextCtrl* control) : control(control) {}

GtkTextBuffer* OdGtkTextPaint::Buffer() const
{
    return gtk_text_view_get_buffer(GTK_TEXT_VIEW(control->GetConnectWidget()));
}

// Bold and underline come in without a colour, so they have rgb 0 and one tag each. For the two
// colour kinds, Paint passes only colours that are set, so rgb 0 there means black.
GtkTextTag* OdGtkTextPaint::TagFor(Kind kind, const wxColour& colour)
{
    const unsigned long rgb = colour.IsOk() ? colour.GetRGB() : 0;
    for (const Tag& t : tags) {
        if (t.kind == kind && t.rgb == rgb)
            return t.tag;
    }
    // Anonymous: the table holds the tag, and no name of ours can meet one of the control's.
    GtkTextTag* tag = gtk_text_tag_new(nullptr);
    GdkRGBA rgba{0, 0, 0, 1.0};
    if (colour.IsOk())
        rgba = GdkRGBA{colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0, 1.0};
    switch (kind) {
    case TextColour: g_object_set(tag, "foreground-rgba", &rgba, nullptr); break;
    case BackColour: g_object_set(tag, "background-rgba", &rgba, nullptr); break;
    case Bold: g_object_set(tag, "weight", PANGO_WEIGHT_BOLD, nullptr); break;
    case Underline: g_object_set(tag, "underline", PANGO_UNDERLINE_SINGLE, nullptr); break;
    }
    gtk_text_tag_table_add(gtk_text_buffer_get_tag_table(Buffer()), tag);
    // The tag table keeps the tag alive from here on; the pointer in the list is not a reference
    // of its own.
    g_object_unref(tag);
    tags.push_back(Tag{kind, rgb, tag});
    return tag;
}

void OdGtkTextPaint::Remove(GtkTextTag* tag, long from, long to)
{
    GtkTextIter start, end;
    gtk_text_buffer_get_iter_at_offset(Buffer(), &start, static_cast<gint>(from));
    gtk_text_buffer_get_iter_at_offset(Buffer(), &end, static_cast<gint>(to));
    gtk_text_buffer_remove_tag(Buffer(), tag, &start, &end);
}

void OdGtkTextPaint::Put(Kind kind, const wxColour& colour, long from, long to)
{
    // This must come before the loop: TagFor may add to the list, which would invalidate the
    // iteration.
    GtkTextTag* wanted = TagFor(kind, colour);
    for (const Tag& t : tags) {
        if (t.kind == kind && t.tag != wanted)
            Remove(t.tag, from, to);
    }
    GtkTextIter start, end;
    gtk_text_buffer_get_iter_at_offset(Buffer(), &start, static_cast<gint>(from));
    gtk_text_buffer_get_iter_at_offset(Buffer(), &end, static_cast<gint>(to));
    gtk_text_buffer_apply_tag(Buffer(), wanted, &start, &end);
}

void OdGtkTextPaint::Paint(long from, long to, const wxColour& text, const wxColour& back, bool bold, bool underline)
{
    if (from >= to)
        return;
    if (text.IsOk())
        Put(TextColour, text, from, to);
    if (back.IsOk())
        Put(BackColour, back, from, to);
    if (bold)
        Put(Bold, wxColour(), from, to);
    if (underline)
        Put(Underline, wxColour(), from, to);
}

void OdGtkTextPaint::Clear(long from, long to)
{
    if (from >= to)
        return;
    // Costs one removal per tag made so far, whether or not it is in the range.
    for (const Tag& t : tags)
        Remove(t.tag, from, to);
}
