#include "fuselage/parts/AirfoilFile.h"

#include "core/PointList.h"

#include <cmath>

namespace {

// A point count as the two-surface layout writes it: a whole number above 1.
bool IsCount(double value)
{
    return value > 1.0 && value < 1e6 && std::floor(value) == value;
}

} // namespace

bool JoinAirfoilSurfaces(CPointList& points)
{
    if (points.empty() || !IsCount(points[0]->x) || !IsCount(points[0]->y))
        return false;
    const size_t upper = size_t(points[0]->x);
    const size_t lower = size_t(points[0]->y);
    if (points.size() != 1 + upper + lower)
        return false;
    CPointList joined;
    for (size_t i = upper; i >= 1; --i)
        joined.AddCopy(*points[i]);
    for (size_t i = 0; i < lower; ++i) {
        const CPointListPoint& p = *points[1 + upper + i];
        // Both surfaces start at the leading edge: it is kept once.
        if (i == 0 && std::hypot(p.x - points[1]->x, p.y - points[1]->y) < 1e-9)
            continue;
        joined.AddCopy(p);
    }
    points = joined;
    return true;
}

bool LoadAirfoilFile(const std::string& path, CPointList& points, std::string& name)
{
    std::string title;
    if (!points.LoadFromTextFile(path, &title))
        return false;
    name = title;
    JoinAirfoilSurfaces(points);
    return true;
}
