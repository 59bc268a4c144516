/*
 * Keeps a text and its selection in plain memory. Positions passed in are clamped to 0..length,
 * and Replace, unlike SetText, reports its steps to the observer if there is one and it wants
 * them.
 */
#include "text/OdRtcStringBuffer.h"

#include <algorithm>

OdRtcStringBuffer::OdRtcStringBuffer(const wxString& text) : text(text) {}

void OdRtcStringBuffer::SetText(const wxString& newText)
{
    text = newText;
    anchor = caret = 0;
}

long OdRtcStringBuffer::Clamp(long pos) const
{
    return std::clamp(pos, 0L, GetLastPosition());
}

wxString OdRtcStringBuffer::GetRange(long from, long to) const
{
    from = Clamp(from);
    to = Clamp(to);
    if (from >= to)
        return wxString();
    return text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

void OdRtcStringBuffer::GetSelection(long* from, long* to) const
{
    *from = std::min(anchor, caret);
    *to = std::max(anchor, caret);
}

void OdRtcStringBuffer::SetInsertionPoint(long pos)
{
    anchor = caret = Clamp(pos);
}

void OdRtcStringBuffer::SetSelection(long from, long to)
{
    anchor = Clamp(from);
    caret = Clamp(to);
}

void OdRtcStringBuffer::Replace(long from, long to, const wxString& newText)
{
    from = Clamp(from);
    to = Clamp(to);
    if (from > to)
        std::swap(from, to);
    // Asked once, so the removal and the insertion are either both reported or both silent.
    OdRtcBufferObserver* const tell = observer && observer->WantsChanges() ? observer : nullptr;
    if (from < to) {
        // The observer hears of each half before it happens, while the old text and positions
        // still hold; OnBufferChanged follows once that half is done.
        if (tell)
            tell->OnBufferDelete(from, to, GetRange(from, to));
        text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
        if (tell)
            tell->OnBufferChanged();
    }
    if (!newText.empty()) {
        if (tell)
            tell->OnBufferInsert(from, newText);
        text.insert(static_cast<size_t>(from), newText);
        if (tell)
            tell->OnBufferChanged();
    }
    anchor = caret = from + static_cast<long>(newText.length());
}

long OdRtcStringBuffer::GetLineStart(long pos) const
{
    pos = Clamp(pos);
    if (pos == 0)
        return 0;
    // Searching from pos - 1 keeps a newline at pos on the line it ends: in "ab\ncd", position 2
    // gives 0 and position 3 gives 3.
    size_t nl = text.rfind('\n', static_cast<size_t>(pos - 1));
    return nl == wxString::npos ? 0 : static_cast<long>(nl) + 1;
}

long OdRtcStringBuffer::GetLineEnd(long pos) const
{
    pos = Clamp(pos);
    size_t nl = text.find('\n', static_cast<size_t>(pos));
    return nl == wxString::npos ? GetLastPosition() : static_cast<long>(nl);
}
