/*
 * Holds edit records in a list with a cursor: undo moves the cursor down, redo moves it up, and a
 * push discards whatever lies above it. The pointers handed out stay owned by the list.
 */
#include "text/OdRtcEditHistory.h"

OdRtcEditHistory::OdRtcEditHistory(long start, long end, const wxString& text1, int32_t kind)
    : start(static_cast<int32_t>(start)), end(static_cast<int32_t>(end)), text1(text1), kind(kind)
{
}

OdRtcEditHistory::OdRtcEditHistory(long start, long end, const wxString& text1, const wxString& text2,
                                   int32_t kind)
    : start(static_cast<int32_t>(start)), end(static_cast<int32_t>(end)), text1(text1), text2(text2), kind(kind)
{
}

void OdRtcEditHistoryArray::Push(std::unique_ptr<OdRtcEditHistory> record)
{
    // With position 1 of 3 records, the two undone ones are destroyed and the new one lands at
    // index 1.
    if (position < records.size())
        records.resize(position);
    records.push_back(std::move(record));
    position = records.size();
}

OdRtcEditHistory* OdRtcEditHistoryArray::Back()
{
    if (position == 0)
        return nullptr;
    --position;
    return records[position].get();
}

OdRtcEditHistory* OdRtcEditHistoryArray::Forward()
{
    if (position == records.size())
        return nullptr;
    return records[position++].get();
}

void OdRtcEditHistoryArray::Truncate(size_t n)
{
    if (n < records.size())
        records.resize(n);
    position = records.size() < n ? records.size() : n;
}
