// Adding and removing the points a spline passes through, keeping its kind
// (through points, or through points with end tangents).
#include "drawing/element/Element.h"

#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "drawing/element/ShapePayloads.h"

#include <cmath>

namespace {

// The data must be the caller's copy, since the setters replace the element's payload. Splines
// given by control points have to be refused beforehand.
bool RebuildThroughPoints(CElement& element, const CSplineData& data, CPointList& points)
{
    if (data.withTangents)
        return element.SetSplineWithTangents(&points, data.startTangent[0], data.startTangent[1],
                                             data.endTangent[0], data.endTangent[1]);
    return element.SetSplineThroughPoints(&points);
}

} // namespace

// Returns the place for a new point, from 1 to the point count less 1, or -1; foot is written only
// on success.
int CElement::SplineInsertIndex(double x, double y, CPointListPoint* foot)
{
    const CSplineData* data = GetSplineData();
    if (!data || data->controlPoints || data->points.size() < 2)
        return -1;
    int span = 0;
    double t = 0;
    CPointListPoint onCurve;
    if (!ProjectPoint(&span, &t, x, y, &onCurve, GetCurve(1)))
        return -1;
    // The parameter grows along the curve: the new point goes after every
    // defining point with a smaller one. A foot on a defining point adds nothing.
    const double tolerance = ProgramContext().GeometricTolerance;
    int before = 0;
    // With defining points at parameters 0, 0.4 and 1, a foot at 0.6 gives 2, between the last
    // two.
    for (const auto& p : data->points) {
        if (std::hypot(p->x - onCurve.x, p->y - onCurve.y) < tolerance)
            return -1;
        int pointSpan = 0;
        double pointT = 0;
        CPointListPoint pointFoot;
        ProjectPoint(&pointSpan, &pointT, p->x, p->y, &pointFoot, GetCurve(1));
        if (pointT < t)
            ++before;
    }
    // The new point must fall between two existing ones, so the spline keeps its end points.
    if (before == 0 || before == int(data->points.size()))
        return -1;
    if (foot)
        *foot = onCurve;
    return before;
}

bool CElement::InsertSmoothControlPoint(double x, double y)
{
    CPointListPoint foot;
    const int at = SplineInsertIndex(x, y, &foot);
    if (at < 0)
        return false;
    const CSplineData data = *GetSplineData();
    CPointList points(data.points);
    // The foot on the curve goes in, not the point passed in.
    points.InsertCopyAt(at, CPointListPoint(foot.x, foot.y, 1));
    if (!RebuildThroughPoints(*this, data, points)) {
        // The failed setter may already have dropped the old spline, so it is built again from the
        // saved points.
        CPointList old(data.points);
        RebuildThroughPoints(*this, data, old);
        return false;
    }
    return true;
}

bool CElement::DeleteControlPoint(int index)
{
    const CSplineData* source = GetSplineData();
    // The end points cannot be deleted: of three points only index 1 can go, of two none. The cast
    // comes before the subtraction, so an empty list gives -1 rather than a huge unsigned number.
    if (!source || source->controlPoints || index <= 0 || index >= int(source->points.size()) - 1)
        return false;
    const CSplineData data = *source;
    CPointList points(data.points);
    points.RemoveAt(index);
    if (!RebuildThroughPoints(*this, data, points)) {
        CPointList old(data.points);
        RebuildThroughPoints(*this, data, old);
        return false;
    }
    return true;
}
