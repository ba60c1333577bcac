#pragma once

#include "core/PtrArray.h"

// Deletes every element (through its virtual destructor), then empties the
// array: how the owning lists of polymorphic elements clear themselves.
template <class Array> void ObjArrayDeleteAll(Array& array)
{
    PtrArrayDestroyElementsChecked(array);
}

// Deletes the element at index and removes its slot; later elements move down.
template <class Array> void PtrArrayDeleteAt(Array& array, int index)
{
    array.erase(array.begin() + index);
}
