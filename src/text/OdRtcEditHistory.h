#pragma once
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

// One change of the edit control's text, with what it takes to undo and redo it.
// Fields by kind (a = start, b = end):
//   0 inserted without a selection: text1 inserted, b = caret after
//   1 one character removed by Backspace or Delete: text1 the character, a = caret before, b = caret after
//   2 replacement found by comparing texts: text1 new part, text2 old part, a = where they start
//   3 selection replaced: text1 new text, text2 replaced selection
//   4 selection removed: text2 removed text
//   5 selection dragged backwards: a = drop, b = old selection start, text1 text between, text2 moved text
//   6 selection dragged forwards: a = b = old selection start, text1 moved text, text2 text between
//   7 block indented or unindented: a = b = block start, text1 new block, text2 old block
class OdRtcEditHistory {
public:
    enum Kind : int32_t {
        KindInsert = 0,
        KindDeleteChar = 1,
        KindCompared = 2,
        KindReplaceSelection = 3,
        KindDeleteSelection = 4,
        KindDragBackward = 5,
        KindDragForward = 6,
        KindBlock = 7,
        KindNone = 8,  // pending state only: no record yet
    };

    OdRtcEditHistory(long start, long end, const wxString& text1, int32_t kind);
    OdRtcEditHistory(long start, long end, const wxString& text1, const wxString& text2, int32_t kind);
    virtual ~OdRtcEditHistory() = default;

    int32_t start;
    int32_t end;
    wxString text1;
    wxString text2;
    int32_t kind;
};

// The list of records; owns them. `position` counts the records currently applied: records at
// `position` and above can be redone. No size limit and no merging.
class OdRtcEditHistoryArray {
public:
    OdRtcEditHistoryArray() = default;
    virtual ~OdRtcEditHistoryArray() = default;
    OdRtcEditHistoryArray(const OdRtcEditHistoryArray&) = delete;
    OdRtcEditHistoryArray& operator=(const OdRtcEditHistoryArray&) = delete;

    // Drops the records that could have been redone, then appends.
    void Push(std::unique_ptr<OdRtcEditHistory> record);
    // The record to undo (position moves back), or nullptr at the start.
    OdRtcEditHistory* Back();
    // The record to redo (position moves forward), or nullptr at the end.
    OdRtcEditHistory* Forward();
    // Deletes the records from index n on.
    void Truncate(size_t n);

    size_t GetCount() const { return records.size(); }
    size_t GetPosition() const { return position; }
    const OdRtcEditHistory* Get(size_t index) const
    {
        return index < records.size() ? records[index].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<OdRtcEditHistory>> records;
    size_t position = 0;
};
