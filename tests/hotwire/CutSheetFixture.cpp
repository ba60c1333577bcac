/*
 * Builds regions and polylines from plain corner lists and reads curves back as points, for tests
 * that compare geometry. MakeRectangle goes through MakeRegion, which closes the outline itself.
 * FaceRing works the other way, joining the curves of a face, in list order, into one closed ring.
 */
#include "CutSheetFixture.h"

#include <algorithm>
#include <cmath>

void MakeRegion(CElement& region, const std::vector<CPointListPoint>& corners)
{
    // corners must hold at least one point, as the first is read unchecked. It is added again at
    // the end, so callers list each corner once.
    CElement boundary;
    boundary.MakePolyline(corners[0].x, corners[0].y);
    for (size_t i = 1; i < corners.size(); ++i)
        boundary.AddVertex(corners[i].x, corners[i].y);
    boundary.AddVertex(corners[0].x, corners[0].y);
    // ASSERT_TRUE returns from the enclosing function on failure, which compiles only in one
    // returning void; the region is therefore an output parameter.
    ASSERT_TRUE(region.MakeRegion(&boundary, false, false, nullptr));
}

void MakeRectangle(CElement& region, double x0, double y0, double x1, double y1)
{
    MakeRegion(region, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

void AddPolyline(CDDKCurves& set, const std::vector<CPointListPoint>& points)
{
    CElement line;
    // points[0] is read without a check, so an empty list is not allowed here.
    line.MakePolyline(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        line.AddVertex(points[i].x, points[i].y);
    line.SetColor(1);
    set.AddCopy(line, -998);
}

CPointListPoint StartOf(CElement& e)
{
    CPointListPoint p;
    e.GetEndPointXY(0, &p);
    return p;
}

CPointListPoint EndOf(CElement& e)
{
    CPointListPoint p;
    e.GetEndPointXY(1, &p);
    return p;
}

std::vector<std::pair<double, double>> FaceRing(CDDKCurves& face)
{
    std::vector<std::pair<double, double>> ring;
    for (CElement* e : face) {
        if (e->GetKind() == ELEM_POINT)
            continue;
        // A polyline keeps its vertices (even samples would cut its corners).
        CPointList points;
        // Elements that cannot be flattened are sampled instead, with at least two points so that
        // both ends are present.
        if (!e->FlattenArcsToPoints(0.002, &points, 0))
            e->SampleEvenly(points, std::max(2, e->CountChordPoints(0.002)));
        // Adjoining curves share an end point. A point within 1e-9 of the last one kept is
        // dropped, so each joint appears once.
        for (const auto& p : points)
            if (ring.empty() || std::hypot(ring.back().first - p->x, ring.back().second - p->y) > 1e-9)
                ring.emplace_back(p->x, p->y);
    }
    // Closed exactly: the last point is the first, not a point 1e-15 mm apart.
    if (ring.size() > 1 &&
        std::hypot(ring.back().first - ring.front().first, ring.back().second - ring.front().second) <= 1e-9)
        ring.back() = ring.front();
    else if (!ring.empty())
        ring.push_back(ring.front());
    // An empty face gives an empty ring. Otherwise the first and last points are equal, whether
    // the end was snapped to the start or the start appended.
    return ring;
}
