// Edits driven by the input bytes against the edit history: every history, undone to the start and
// redone to the end, must give back exactly the first and the last text.
#include "text/OdBlockIndent.h"
#include "text/OdRtcEditRecorder.h"
#include "text/OdRtcStringBuffer.h"

#include <wx/defs.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Turns the fuzz bytes into choices. Once they run out, Next gives 0, so an edit begun on the last
// byte still completes.
struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    unsigned Next() { return at < size ? data[at++] : 0; }
    // Modulo last + 1 lets the end of the text itself come up: with last 21, a value of 300 gives
    // 300 % 22 = 14. An empty text consumes no bytes.
    long Pos(long last) { return last <= 0 ? 0 : static_cast<long>((Next() << 8 | Next()) % (last + 1)); }
    wxString Text()
    {
        static const wchar_t chars[] = L"ab \n\t\r\x3042\x1F600";
        wxString s;
        // One to five characters; the - 1 below keeps the literal's terminating null out of the
        // choice.
        for (unsigned n = Next() % 5 + 1; n > 0; --n)
            s += chars[Next() % (sizeof(chars) / sizeof(chars[0]) - 1)];
        return s;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString original = "one\n  two\n\tthree\nfour";
    OdRtcStringBuffer buffer(original);
    OdRtcEditRecorder recorder(buffer);
    buffer.SetObserver(&recorder);
    Input in{data, size};
    while (in.More()) {
        const long last = buffer.GetLastPosition();
        const long a = in.Pos(last), b = in.Pos(last);
        const long from = std::min(a, b), to = std::max(a, b);
        // This read consumes a byte even when Pos took none, so the loop ends.
        switch (in.Next() % 9) {
        case 0:
            buffer.SetInsertionPoint(a);
            recorder.BeginKeyPress();
            recorder.BeginEdit('A');
            buffer.Replace(a, a, in.Text());
            recorder.EndKeyPress();
            break;
        case 1:
            buffer.SetSelection(from, to);
            recorder.BeginKeyPress();
            recorder.BeginEdit(in.Next() % 2 ? WXK_BACK : WXK_DELETE);
            // With no selection at position 0 nothing is replaced, which leaves a key press
            // without an edit.
            if (from != to)
                buffer.Replace(from, to, wxString());
            else if (from > 0)
                buffer.Replace(from - 1, from, wxString());
            recorder.EndKeyPress();
            break;
        case 2: {
            OdRtcGroupScope group(recorder);
            buffer.Replace(from, to, in.Text());
            // Drawn from the new length, since the first replacement may have shortened the text.
            const long p = in.Pos(buffer.GetLastPosition());
            buffer.Replace(p, p, in.Text());
            break;
        }
        case 3: {
            const long start = buffer.GetLineStart(from);
            if (OdBlockIndent::IsIndentSelection(buffer, start, to))
                recorder.ReplaceBlock(start, to, OdBlockIndent::IndentText(buffer.GetRange(start, to)));
            break;
        }
        case 4: {
            long s = 0, e = 0;
            if (OdBlockIndent::UnindentRange(buffer, from, to, &s, &e))
                recorder.ReplaceBlock(s, e, OdBlockIndent::UnindentText(buffer.GetRange(s, e), 8));
            break;
        }
        // The target may fall inside the moved range itself.
        case 5: recorder.MoveText(from, to, in.Pos(last)); break;
        case 6: recorder.Undo(); break;
        case 7: recorder.Redo(); break;
        // Only 8 gets here: a key code from 0 to 255 announced with no edit of its own.
        default: recorder.BeginEdit(static_cast<int>(in.Next())); break;
        }
    }
    // Text and position are taken before the undo loop below changes both.
    const wxString finalText = buffer.GetText();
    const size_t top = recorder.GetHistory().GetPosition();
    while (recorder.Undo()) {
    }
    if (recorder.GetHistory().GetPosition() != 0 || buffer.GetText() != original)
        abort();
    while (recorder.Redo()) {
    }
    // If the input ended with edits still undone, top is below the count and redoing everything
    // runs past finalText, so the texts are compared only when nothing was left to redo.
    if (top == recorder.GetHistory().GetCount() && buffer.GetText() != finalText)
        abort();
    return 0;
}
