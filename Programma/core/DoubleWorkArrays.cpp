/*
 * Fills the work arrays with zeros; Free also shrinks them, since clear keeps capacity.
 */
#include "core/DoubleWorkArrays.h"

void CDoubleWorkArrays::Allocate(size_t length)
{
    for (auto& array : arrays)
        array.assign(length, 0.0);
}

void CDoubleWorkArrays::Free()
{
    for (auto& array : arrays) {
        array.clear();
        array.shrink_to_fit();
    }
}
