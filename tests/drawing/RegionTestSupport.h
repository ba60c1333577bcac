#pragma once

#include "drawing/element/Element.h"

#include <initializer_list>
#include <utility>

// A closed polyline (kind 6) through the points, closed back to the first.
inline void MakeClosedPolyline(CElement& e, std::initializer_list<std::pair<double, double>> points)
{
    auto it = points.begin();
    e.MakePolyline(it->first, it->second);
    for (++it; it != points.end(); ++it)
        e.AddVertex(it->first, it->second);
    e.AddVertex(points.begin()->first, points.begin()->second);
}

// An axis-parallel square polyline with its lower left corner at (x, y).
inline void MakeSquareOutline(CElement& e, double x, double y, double side)
{
    MakeClosedPolyline(e, {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

// A region over the square (0, 0)-(side, side).
inline bool MakeSquareRegion(CElement& region, double side)
{
    CElement outline;
    MakeSquareOutline(outline, 0, 0, side);
    return region.MakeRegion(&outline, true, false, nullptr);
}
