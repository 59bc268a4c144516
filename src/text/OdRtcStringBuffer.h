#pragma once
#include "util/OdRtcTextBuffer.h"

// An OdRtcTextBuffer held in memory, reporting its changes the way the text view does (delete, then
// insert, each announced before it happens). Used where the history runs without a window.
class OdRtcStringBuffer : public OdRtcTextBuffer {
public:
    explicit OdRtcStringBuffer(const wxString& text = wxString());

    void SetObserver(OdRtcBufferObserver* observer) { this->observer = observer; }
    const wxString& GetText() const { return text; }
    // Replaces the whole text without telling the observer; the caret goes to 0.
    void SetText(const wxString& text);

    long GetLastPosition() const override { return static_cast<long>(text.length()); }
    wxString GetRange(long from, long to) const override;
    void GetSelection(long* from, long* to) const override;
    long GetInsertionPoint() const override { return caret; }
    void SetInsertionPoint(long pos) override;
    void SetSelection(long from, long to) override;
    void Replace(long from, long to, const wxString& text) override;
    long GetLineStart(long pos) const override;
    long GetLineEnd(long pos) const override;

private:
    long Clamp(long pos) const;

    wxString text;
    long anchor = 0;
    long caret = 0;
    OdRtcBufferObserver* observer = nullptr;
};
