// The contour of a former's lightening hole as a block's inner face follows it.
#include "core/ProgramContext.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/former/ElementPoints.h"
#include "fuselage/former/Ordinata.h"

#include <algorithm>
#include <cmath>

using formergeometry::BoxOf;
using formergeometry::Crossings;

// Takes the hole of largest area among the boundaries of the region elements, moves it by kerf and
// appends it to target as a loop starting on x = 0, at its highest crossing or, with
// startAtBottom, its lowest. Each failure returns 0 before target is touched.
int COrdinata::BuildShapeContour(CDDKCurves& target, double kerf, int startAtBottom)
{
    CElement* largest = nullptr;
    double largestArea = 0;
    for (CElement* region : Computed().m_ShapeHoles) {
        if (region->GetKind() != ELEM_REGION)
            continue;
        for (int i = 0; i < region->GetRegionBoundaryCount(); ++i) {
            CElement* hole = region->GetRegionBoundary(i);
            const double area = hole ? std::fabs(hole->GetArea()) : 0;
            if (hole && area > largestArea) {
                largest = hole;
                largestArea = area;
            }
        }
    }
    if (!largest)
        return 0;
    CDDKCurves work;
    // A kerf within the tolerance counts as none and the hole is copied as it is; an offset that
    // leaves no curve ends the call with 0.
    if (std::fabs(kerf) > ProgramContext().GeometricTolerance) {
        if (!largest->Offset(&work, -kerf, true) || work.GetCount() == 0)
            return 0;
    } else {
        work.AddCopy(*largest, -998);
    }
    work.SortClosedByArea(0);
    CElement& contour = *work.GetAt(0);
    // Turned before the start is chosen, so the loop runs the same way however the hole was drawn.
    if (contour.IsClockwise(contour.GetCurve(1)))
        contour.ReverseDirection(0, 0);
    const CDoubleRect box = BoxOf(contour);
    // The line x = 0 is drawn 10 beyond the box at both ends; a hole it does not cross twice has
    // no top and bottom to start from.
    CPointList hits = Crossings(contour, {0.0, box.top + 10, 1}, {0.0, box.bottom - 10, 1});
    if (hits.size() < 2)
        return 0;
    const auto higher = [](const auto& a, const auto& b) { return a->y < b->y; };
    const CPointListPoint& start = startAtBottom ? **std::min_element(hits.begin(), hits.end(), higher)
                                                 : **std::max_element(hits.begin(), hits.end(), higher);
    if (!contour.RestartAtPoint(start.x, start.y))
        return 0;
    target.AddCopy(contour, -998);
    return 1;
}

// Relies on the loop starting at its top crossing (startAtBottom is 0): a single cut at the lowest
// crossing then parts it into two halves, and keepStart picks the trim.
int COrdinata::BuildShapeHalfContour(CDDKCurves& target, double kerf, int keepStart)
{
    CDDKCurves whole;
    if (!BuildShapeContour(whole, kerf, 0) || whole.GetCount() != 1)
        return 0;
    CElement piece;
    piece.Copy(*whole.GetAt(0));
    const CDoubleRect box = BoxOf(piece);
    CPointList hits = Crossings(piece, {0.0, box.top + 10, 1}, {0.0, box.bottom - 10, 1});
    if (hits.empty())
        return 0;
    const auto lower = [](const auto& a, const auto& b) { return a->y < b->y; };
    const CPointListPoint& bottom = **std::min_element(hits.begin(), hits.end(), lower);
    GkCurveParam at{0, 0};
    if (!piece.ProjectPoint(&at.index, &at.t, bottom.x, bottom.y, nullptr))
        return 0;
    if (!(keepStart ? piece.TrimStartTo(at) : piece.TrimEndTo(at)))
        return 0;
    target.AddCopy(piece, -998);
    return 1;
}
