/*
 * Stores character formats in a GtkTextBuffer as named tags and reads them back. Each tag made
 * here carries a heap copy of its OdGtkCharFormat as object data, which both marks the tag as one
 * of these and lets FormatAt and Read return the format without asking the tag for its properties.
 * Apply clears such tags from a range before putting the new one, which keeps at most one on a
 * character. Tags from elsewhere in the buffer are passed over.
 */
#include "platform/OdGtkTextFormat.h"

#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr const char* kFormatKey = "ondrel-char-format";
constexpr const char* kTagPrefix = "ondrel-format:";

bool IsOurs(GtkTextTag* tag) { return g_object_get_data(G_OBJECT(tag), kFormatKey) != nullptr; }

const OdGtkCharFormat* FormatOf(GtkTextTag* tag)
{
    return static_cast<const OdGtkCharFormat*>(g_object_get_data(G_OBJECT(tag), kFormatKey));
}

// Frees only the list, not the tags, which the buffer's tag table keeps alive. Returns null when
// the character has no tag with a stored format.
GtkTextTag* OurTagAt(const GtkTextIter& it)
{
    GSList* tags = gtk_text_iter_get_tags(&it);
    GtkTextTag* found = nullptr;
    for (GSList* l = tags; l; l = l->next) {
        if (IsOurs(GTK_TEXT_TAG(l->data)))
            found = GTK_TEXT_TAG(l->data);
    }
    g_slist_free(tags);
    return found;
}

// An unset colour needs a key of its own: black gives "0", unset gives "-", and so the two get
// different tags.
std::string ColourKey(const wxColour& c) { return c.IsOk() ? std::to_string(c.GetRGB()) : std::string("-"); }

GdkRGBA Rgba(const wxColour& c)
{
    return GdkRGBA{c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0, 1.0};
}

void DeleteFormat(gpointer data) { delete static_cast<OdGtkCharFormat*>(data); }

}  // namespace

// Two unset colours are equal, and a set one never equals an unset one. GetRGB leaves out alpha,
// so colours differing only in alpha count as the same, as they do in the tag name.
bool OdGtkCharFormat::operator==(const OdGtkCharFormat& o) const
{
    auto same = [](const wxColour& a, const wxColour& b) {
        return a.IsOk() == b.IsOk() && (!a.IsOk() || a.GetRGB() == b.GetRGB());
    };
    return face == o.face && halfPoints == o.halfPoints && bold == o.bold && italic == o.italic &&
           underline == o.underline && same(text, o.text) && same(back, o.back);
}

OdGtkTextFormat::OdGtkTextFormat(wxTextCtrl* control) : control(control) {}

GtkTextBuffer* OdGtkTextFormat::Buffer() const
{
    return gtk_text_view_get_buffer(GTK_TEXT_VIEW(control->GetConnectWidget()));
}

// The name spells out the whole format, so the tag table itself serves as the cache: bold 12 point
// Arial without colours is "ondrel-format:Arial|24b|-|-". A new field in the format must go into
// this name too, or two different formats would share a tag.
void* OdGtkTextFormat::TagFor(const OdGtkCharFormat& format)
{
    const std::string name = kTagPrefix + std::string(format.face.utf8_str()) + "|" +
                             std::to_string(format.halfPoints) + (format.bold ? "b" : "") +
                             (format.italic ? "i" : "") + (format.underline ? "u" : "") + "|" +
                             ColourKey(format.text) + "|" + ColourKey(format.back);
    GtkTextTagTable* table = gtk_text_buffer_get_tag_table(Buffer());
    if (GtkTextTag* tag = gtk_text_tag_table_lookup(table, name.c_str()))
        return tag;
    GtkTextTag* tag = gtk_text_tag_new(name.c_str());
    if (!format.face.empty())
        g_object_set(tag, "family", static_cast<const char*>(format.face.utf8_str()), nullptr);
    // Half points keep sizes such as 10.5 whole: 21 / 2.0. Properties left unset here fall through
    // to the view's own look.
    if (format.halfPoints > 0)
        g_object_set(tag, "size-points", format.halfPoints / 2.0, nullptr);
    if (format.bold)
        g_object_set(tag, "weight", PANGO_WEIGHT_BOLD, nullptr);
    if (format.italic)
        g_object_set(tag, "style", PANGO_STYLE_ITALIC, nullptr);
    if (format.underline)
        g_object_set(tag, "underline", PANGO_UNDERLINE_SINGLE, nullptr);
    if (format.text.IsOk()) {
        const GdkRGBA rgba = Rgba(format.text);
        g_object_set(tag, "foreground-rgba", &rgba, nullptr);
    }
    if (format.back.IsOk()) {
        const GdkRGBA rgba = Rgba(format.back);
        g_object_set(tag, "background-rgba", &rgba, nullptr);
    }
    // The tag owns this copy, and DeleteFormat frees it along with the tag. It has to be attached
    // before the tag is used, because IsOurs knows a tag by it.
    g_object_set_data_full(G_OBJECT(tag), kFormatKey, new OdGtkCharFormat(format), DeleteFormat);
    gtk_text_tag_table_add(table, tag);
    g_object_unref(tag);   // the table holds it
    return tag;
}

// An empty or reversed range changes nothing.
void OdGtkTextFormat::Apply(long from, long to, const OdGtkCharFormat& format)
{
    GtkTextBuffer* buffer = Buffer();
    GtkTextIter start, end;
    gtk_text_buffer_get_iter_at_offset(buffer, &start, static_cast<gint>(from));
    gtk_text_buffer_get_iter_at_offset(buffer, &end, static_cast<gint>(to));
    if (gtk_text_iter_compare(&start, &end) >= 0)
        return;
    // Every format tag of ours in the range goes (collected first: changing tags invalidates iters),
    // then the one wanted is put.
    std::vector<GtkTextTag*> found;
    GtkTextIter it = start;
    // Tags only change at toggles, so looking at the range's start and at each toggle inside it
    // meets every tag there. The same tag may turn up in several stretches and is collected once.
    while (gtk_text_iter_compare(&it, &end) < 0) {
        GtkTextTag* tag = OurTagAt(it);
        if (tag && std::find(found.begin(), found.end(), tag) == found.end())
            found.push_back(tag);
        if (!gtk_text_iter_forward_to_tag_toggle(&it, nullptr))
            break;
    }
    for (GtkTextTag* tag : found) {
        // Offsets stay valid across tag changes, as no text moves, so the iterators are made anew
        // from them each round.
        gtk_text_buffer_get_iter_at_offset(buffer, &start, static_cast<gint>(from));
        gtk_text_buffer_get_iter_at_offset(buffer, &end, static_cast<gint>(to));
        gtk_text_buffer_remove_tag(buffer, tag, &start, &end);
    }
    gtk_text_buffer_get_iter_at_offset(buffer, &start, static_cast<gint>(from));
    gtk_text_buffer_get_iter_at_offset(buffer, &end, static_cast<gint>(to));
    // The default format is the absence of a tag, so clearing was enough for it.
    if (format != OdGtkCharFormat())
        gtk_text_buffer_apply_tag(buffer, GTK_TEXT_TAG(TagFor(format)), &start, &end);
}

OdGtkCharFormat OdGtkTextFormat::FormatAt(long pos) const
{
    GtkTextIter it;
    gtk_text_buffer_get_iter_at_offset(Buffer(), &it, static_cast<gint>(pos));
    if (gtk_text_iter_is_end(&it))
        return OdGtkCharFormat();
    const GtkTextTag* tag = OurTagAt(it);
    return tag ? *FormatOf(const_cast<GtkTextTag*>(tag)) : OdGtkCharFormat();
}

// Walks from toggle to toggle and takes the format at the start of each stretch. An empty range
// gives no spans, and untagged text gives spans with the default format.
std::vector<OdGtkFormatSpan> OdGtkTextFormat::Read(long from, long to) const
{
    std::vector<OdGtkFormatSpan> spans;
    GtkTextBuffer* buffer = Buffer();
    GtkTextIter it, end;
    gtk_text_buffer_get_iter_at_offset(buffer, &it, static_cast<gint>(from));
    if (to < 0)
        gtk_text_buffer_get_end_iter(buffer, &end);
    else
        gtk_text_buffer_get_iter_at_offset(buffer, &end, static_cast<gint>(to));
    while (gtk_text_iter_compare(&it, &end) < 0) {
        GtkTextIter next = it;
        // With no further toggle, or one beyond the range, the stretch ends at the range's end.
        if (!gtk_text_iter_forward_to_tag_toggle(&next, nullptr) || gtk_text_iter_compare(&next, &end) > 0)
            next = end;
        const GtkTextTag* tag = OurTagAt(it);
        OdGtkCharFormat format = tag ? *FormatOf(const_cast<GtkTextTag*>(tag)) : OdGtkCharFormat();
        const long a = gtk_text_iter_get_offset(&it), b = gtk_text_iter_get_offset(&next);
        // Toggles of other tags split a stretch without changing its format, so equal neighbours
        // are joined: a bold 0..5 with a foreign tag on 2..3 is read as 0..2, 2..3 and 3..5 and
        // comes out as one span 0..5.
        if (!spans.empty() && spans.back().format == format && spans.back().to == a)
            spans.back().to = b;
        else
            spans.push_back(OdGtkFormatSpan{a, b, std::move(format)});
        it = next;
    }
    return spans;
}
