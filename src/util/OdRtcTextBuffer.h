#pragma once
#include <wx/string.h>

// What the edit history needs of a text: positions count characters from 0, a line break ("\n")
// counting as one. The edit control implements it on its text view; tests and benchmarks use
// OdRtcStringBuffer.
class OdRtcTextBuffer {
public:
    virtual ~OdRtcTextBuffer() = default;

    virtual long GetLastPosition() const = 0;
    // The characters from..to (clamped to the text; empty when from >= to).
    virtual wxString GetRange(long from, long to) const = 0;
    // The selection ordered (from <= to); both are the caret when nothing is selected.
    virtual void GetSelection(long* from, long* to) const = 0;
    virtual long GetInsertionPoint() const = 0;
    // Collapses the selection.
    virtual void SetInsertionPoint(long pos) = 0;
    // Selects from..to with the caret at `to`.
    virtual void SetSelection(long from, long to) = 0;
    // Replaces from..to with `text`; the caret ends after the new text.
    virtual void Replace(long from, long to, const wxString& text) = 0;
    // Start of the logical line holding pos, and its end before the line break.
    virtual long GetLineStart(long pos) const = 0;
    virtual long GetLineEnd(long pos) const = 0;
};

// Told about every change of a buffer's text, in the order they happen: OnBufferInsert and
// OnBufferDelete before the text changes (so the buffer still shows the old text), OnBufferChanged
// after it.
class OdRtcBufferObserver {
public:
    virtual ~OdRtcBufferObserver() = default;
    // False while changes are of no interest, so that a buffer need not read what it deletes.
    virtual bool WantsChanges() const = 0;
    virtual void OnBufferInsert(long pos, const wxString& text) = 0;
    virtual void OnBufferDelete(long from, long to, const wxString& removed) = 0;
    virtual void OnBufferChanged() = 0;
};
