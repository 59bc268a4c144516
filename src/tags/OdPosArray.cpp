/*
 * Frees the owned points and fills an array with copies of another's.
 */
#include "tags/OdPosArray.h"

void OdPosArray::DeleteAll()
{
    for (void* p : items)
        delete static_cast<OdPos*>(p);
    items.clear();
}

void OdPosArray::CopyFrom(const OdPosArray& other)
{
    // Otherwise DeleteAll would free the points about to be copied.
    if (&other == this)
        return;
    DeleteAll();
    for (size_t i = 0; i < other.GetCount(); ++i)
        AddCopy(*other.Get(i));
}
