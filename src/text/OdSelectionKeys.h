#pragma once
#include <functional>

// The keyboard selection of the edit control, with the end that moves remembered in activeEnd
// (0 none, 1 the start, 2 the end). Plain functions over positions; the control applies the result.
struct OdSelectionKeys {
    enum ActiveEnd { None = 0, Start = 1, End = 2 };

    long from = 0;
    long to = 0;
    int activeEnd = None;

    // Shift+Right / Shift+Left: one character, not beyond 0..last.
    void Right(long last);
    void Left();
    // Shift+End of the keypad: to the end of the line; lineEnd gives the end of the line holding a position.
    void LineEnd(const std::function<long(long)>& lineEnd);
    // Ctrl+Shift+Home / Ctrl+Shift+End.
    void ToStart();
    void ToEnd(long last);

    bool Empty() const { return from == to; }
    // Where the caret shows: the active end.
    long Caret() const { return activeEnd == Start ? from : to; }
};
