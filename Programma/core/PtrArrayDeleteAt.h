#pragma once

#include <memory>

// Deletes the element at index (through its virtual destructor) and removes
// its slot; later elements move down. For the owning pointer arrays.
template <class Array> void PtrArrayDeleteAt(Array& array, int index)
{
    array.erase(array.begin() + index);
}
