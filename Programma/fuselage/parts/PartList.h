#pragma once

#include "core/PtrArray.h"

// Deletes the part at the index of an owning part list and removes its
// slot; nothing for an index outside the list.
template <class List> void PartListDeleteAt(List& list, int index)
{
    if (index < 0 || index >= int(list.size()))
        return;
    list.erase(list.begin() + index);
}
