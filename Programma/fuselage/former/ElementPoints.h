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

// The crossings of the element with the segment from a to b.
inline CPointList Crossings(CElement& e, const CPointListPoint& a, const CPointListPoint& b)
{
    CElement segment;
    segment.MakeSegment(a, b, ELEM_LINE);
    CPointList hits;
    e.IntersectWith(&segment, &hits, 0);
    return hits;
}

} // namespace formergeometry
