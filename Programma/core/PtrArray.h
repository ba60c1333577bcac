#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

// The element access of the program's pointer arrays. An array is any
// sequence container of raw pointers or unique_ptrs (std::vector or a class
// derived from it); the functions hand out raw pointers either way.

template <class T> T* PtrArrayElement(T* element)
{
    return element;
}

template <class T, class D> T* PtrArrayElement(const std::unique_ptr<T, D>& element)
{
    return element.get();
}

// The element at index, without a bounds test: 0 <= index < size.
template <class Array> auto PtrArrayGetAt(const Array& array, int index)
{
    return PtrArrayElement(array[static_cast<std::size_t>(index)]);
}

// The element at index, or null when the index is outside the array.
template <class Array>
auto PtrArrayGetAtOrNull(const Array& array, int index) -> decltype(PtrArrayElement(array[0]))
{
    if (index < 0 || static_cast<std::size_t>(index) >= array.size())
        return nullptr;
    return PtrArrayElement(array[static_cast<std::size_t>(index)]);
}

// The last element, or null for an empty array.
template <class Array> auto PtrArrayLastOrNull(const Array& array) -> decltype(PtrArrayElement(array[0]))
{
    if (array.empty())
        return nullptr;
    return PtrArrayElement(array.back());
}

// Deletes the elements in index order, skipping null slots, then empties the array.
template <class Array> void PtrArrayDestroyElementsChecked(Array& array)
{
    for (auto& element : array) {
        if constexpr (std::is_pointer_v<std::remove_reference_t<decltype(element)>>) {
            delete element;
            element = nullptr;
        } else {
            element.reset();
        }
    }
    array.clear();
}

// Makes the array a copy of the other, in the same order.
template <class Array> Array& PtrArrayAssign(Array& array, const Array& other)
{
    if (&array != &other)
        array.assign(other.begin(), other.end());
    return array;
}

// Linear search from the first element.
template <class Array, class T> bool PtrArrayContains(const Array& array, const T* value)
{
    for (const auto& element : array) {
        if (PtrArrayElement(element) == value)
            return true;
    }
    return false;
}

// A pointer array that owns its elements and deletes them, in index order,
// when it is destroyed.
template <class T> class COwningPtrArray : public std::vector<std::unique_ptr<T>>
{
public:
    COwningPtrArray() = default;
    COwningPtrArray(COwningPtrArray&&) noexcept = default;
    COwningPtrArray& operator=(COwningPtrArray&&) noexcept = default;
    ~COwningPtrArray() { PtrArrayDestroyElementsChecked(*this); }
};
