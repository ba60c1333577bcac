#pragma once

#include "drawing/element/Element.h"

#include <numbers>

// Small reads of the elements a former's geometry is made of.
namespace formergeometry {

constexpr double kRadians = std::numbers::pi / 180;

// The start (0) or end (1) point; the origin for an element without one.
inline CPointListPoint EndOf(CElement& e, int which)
{
    CPointListPoint p;
    e.GetEndPointXY(which, &p);
    return p;
}

inline CDoubleRect BoxOf(CElement& e)
{
    CDoubleRect box;
    e.GetBoundingRect(box);
    return box;
}

} // namespace formergeometry
