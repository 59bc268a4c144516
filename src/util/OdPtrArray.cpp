/*
 * Edits a vector of untyped pointers by index or by address. Elements are never freed, so removing
 * one leaves its object to the caller.
 */
#include "util/OdPtrArray.h"

#include <algorithm>

void OdPtrArray::EraseAt(size_t pos)
{
    if (pos < items.size())
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(pos));
}

void OdPtrArray::Remove(void* ptr)
{
    items.erase(std::remove(items.begin(), items.end(), ptr), items.end());
}

void OdPtrArray::RemoveAll(const OdPtrArray& other)
{
    // Searches `other` from the start for each element, so the cost grows with the product of both
    // counts.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](void* p) { return other.Find(p) >= 0; }),
                items.end());
}

void* OdPtrArray::RemoveAt(size_t index)
{
    if (index >= items.size())
        return nullptr;
    void* p = items[index];
    // Calls the virtual EraseAt, so a derived class's override takes part here too.
    EraseAt(index);
    return p;
}

void OdPtrArray::Insert(void* ptr, size_t index)
{
    if (index >= items.size())
        items.push_back(ptr);
    else
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), ptr);
}

long OdPtrArray::Find(const void* ptr) const
{
    auto it = std::find(items.begin(), items.end(), ptr);
    return it == items.end() ? -1 : static_cast<long>(it - items.begin());
}
