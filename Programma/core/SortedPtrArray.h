#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

// A set of pointers or integer ids kept unique and in ascending order, with a
// bisection search. Values are stored as intptr_t and ordered by comparison,
// so ids keep their signed order and pointers a consistent one on 64 bits.
class CSortedPtrArray
{
public:
    using Value = std::intptr_t;

    // The index of the value with found = true, or the index where it would
    // be inserted with found = false.
    int Find(Value value, bool& found) const;
    int Find(const void* pointer, bool& found) const { return Find(ToValue(pointer), found); }
    template <class I>
    requires std::is_integral_v<I>
    int Find(I id, bool& found) const { return Find(static_cast<Value>(id), found); }

    // The index of the newly inserted value, or -1 when it is present.
    int InsertUnique(Value value);
    int InsertUnique(const void* pointer) { return InsertUnique(ToValue(pointer)); }
    template <class I>
    requires std::is_integral_v<I>
    int InsertUnique(I id) { return InsertUnique(static_cast<Value>(id)); }

    // Empties the array, then inserts every value of the other in its order,
    // so the result is sorted and free of duplicates.
    void Assign(std::span<const Value> values);
    void Assign(const CSortedPtrArray& other) { Assign(std::span<const Value>(other.m_values)); }

    int GetSize() const { return static_cast<int>(m_values.size()); }
    bool IsEmpty() const { return m_values.empty(); }
    Value GetAt(int index) const { return m_values[static_cast<std::size_t>(index)]; }
    void* GetPtrAt(int index) const { return reinterpret_cast<void*>(GetAt(index)); }
    void RemoveAt(int index) { m_values.erase(m_values.begin() + index); }
    void RemoveAll() { m_values.clear(); }
    const std::vector<Value>& Values() const { return m_values; }

private:
    static Value ToValue(const void* pointer) { return reinterpret_cast<Value>(pointer); }

    std::vector<Value> m_values;
};
