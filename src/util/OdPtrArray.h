#pragma once
#include <cstddef>
#include <vector>

// Growable array of untyped pointers; never deletes its elements. Typed arrays derive from it.
class OdPtrArray {
public:
    virtual ~OdPtrArray() = default;

    virtual void EraseAt(size_t pos);
    // Removes every occurrence of the pointer.
    virtual void Remove(void* ptr);
    // Removes every element that occurs in `other`, keeping the order of the rest.
    virtual void RemoveAll(const OdPtrArray& other);
    // Removes and returns the element at the index; nullptr when out of range.
    virtual void* RemoveAt(size_t index);
    virtual size_t GetCount() const { return items.size(); }
    virtual void Clear() { items.clear(); }

    void* Get(size_t index) const { return index < items.size() ? items[index] : nullptr; }
    void Add(void* ptr) { items.push_back(ptr); }
    // Inserts before the element at the index, or appends when the index equals the count.
    void Insert(void* ptr, size_t index);
    // Position of the first occurrence, or -1.
    long Find(const void* ptr) const;

protected:
    std::vector<void*> items;
};

// Typed view over OdPtrArray: the element type is fixed, ownership stays with the caller.
template <typename T>
class OdTypedPtrArray : public OdPtrArray {
public:
    T* Get(size_t index) const { return static_cast<T*>(OdPtrArray::Get(index)); }
    // Removes and returns the element at the index; nullptr when out of range.
    T* Take(size_t index) { return static_cast<T*>(OdPtrArray::RemoveAt(index)); }
    T* operator[](size_t index) const { return Get(index); }
};
