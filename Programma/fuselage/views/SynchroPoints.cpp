/*
 * Creates, deletes, compares and draws the synchro points that pair a front section curve with a
 * rear one. The points live in each curve's drawing parameters and are paired purely by index, so
 * deleting one shifts the pairing of those after it. The drawing is rebuilt from both curves at
 * each call and holds copies, leaving the curves' colours alone.
 */
#include "fuselage/views/SynchroPoints.h"

#include "core/PointList.h"
#include "drawing/element/DrawingParameters.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayload.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>

namespace {

constexpr int16_t kInactiveColour = 253;
constexpr int16_t kFrontColour = 5;
constexpr int16_t kRearColour = 1;
constexpr int16_t kLineColour = 5;
constexpr int kClasses = 4;

bool DeleteFirstNear(CDrawingParameters& list, double x, double y, double tolerance)
{
    // Takes the first point in list order within the tolerance, which need not be the nearest; a
    // distance equal to the tolerance does not count.
    for (size_t i = 0; i < list.size(); ++i)
        if (std::hypot(list[i]->point.x - x, list[i]->point.y - y) < tolerance) {
            list.erase(list.begin() + std::ptrdiff_t(i));
            return true;
        }
    return false;
}

void AddLine(CDDKCurves& list, const CPointListPoint& a, const CPointListPoint& b, double tolerance)
{
    // Written as a negated comparison so that a NaN distance is rejected as well.
    if (!(std::hypot(b.x - a.x, b.y - a.y) >= tolerance))
        return;
    CElement line{-1};
    line.MakeSegment(a, b, ELEM_LINE);
    line.SetColor(kLineColour);
    list.AddCopy(line, -998);
}

void AddCurve(CDDKCurves& list, const CElement& curve, int16_t colour)
{
    const int index = list.AddCopy(curve, -998);
    if (index >= 0)
        list.GetAt(index)->SetColor(colour);
}

} // namespace

int AutoCreateMatchingSynchroPoints(CElement& front, CElement& rear, double angle)
{
    int sharp[2], kind[2], segments[2];
    front.CountCorners(&sharp[0], &kind[0], &segments[0], angle);
    rear.CountCorners(&sharp[1], &kind[1], &segments[1], angle);
    // The position in this array is the class number handed to AddParametersAtVertices, so the
    // order must not change. With 4 sharp, 2 line/arc and 8 segments in front against 4, 0 and 8
    // behind, class 0 is skipped and class 1 is tried first. Class 3 alone has no demand for a
    // positive count.
    const bool tried[kClasses] = {
        sharp[0] == sharp[1] && kind[0] == kind[1] && sharp[0] > 0 && kind[0] > 0,
        sharp[0] == sharp[1] && sharp[0] > 0,
        kind[0] == kind[1] && kind[0] > 0,
        segments[0] == segments[1],
    };
    for (int c = 0; c < kClasses; ++c) {
        if (!tried[c])
            continue;
        front.AddParametersAtVertices(c, angle);
        rear.AddParametersAtVertices(c, angle);
        // Equal counts only admit a class; the lists actually produced decide whether it
        // succeeded.
        if (front.DrawingParameters().size() == rear.DrawingParameters().size())
            return c;
    }
    return -1;
}

bool DeleteSynchroPointNear(CElement& curve, double x, double y, double tolerance)
{
    // At most one point goes per call: a hit in the curve's own list ends the search before the
    // boundaries are looked at.
    if (DeleteFirstNear(curve.EditDrawingParameters(), x, y, tolerance))
        return true;
    if (curve.GetKind() != ELEM_REGION || !curve.GetPayload())
        return false;
    const CElementPayload& payload = *curve.GetPayload();
    for (int i = 0; i < payload.BoundaryCount(); ++i)
        if (CElement* b = payload.BoundaryAt(i);
            b && DeleteFirstNear(b->EditDrawingParameters(), x, y, tolerance))
            return true;
    return false;
}

bool SynchroCountsMatch(const CElement& front, const CElement& rear)
{
    return front.DrawingParameters().size() == rear.DrawingParameters().size();
}

void BuildSynchroPointsDrawing(CDDKCurves& list, CElement& front, CElement& rear,
                               const CSynchroDrawingOptions& options, CPointList* snap)
{
    list.RemoveAll();
    CElement& active = options.rearActive ? rear : front;
    CElement& inactive = options.rearActive ? front : rear;
    // Added before the active curve, so the active one comes later in the list.
    if (options.showBoth)
        AddCurve(list, inactive, kInactiveColour);
    AddCurve(list, active, options.rearActive ? kRearColour : kFrontColour);
    if (snap)
        active.GetGrips(snap, true);
    if (options.showJoiningLines) {
        // End 0 and end 1 are joined only where both curves yield an end point.
        for (int end = 0; end < 2; ++end) {
            CPointListPoint a, b;
            if (front.GetEndPointXY(end, &a) && rear.GetEndPointXY(end, &b))
                AddLine(list, a, b, options.tolerance);
        }
        // Unequal lists are joined up to the shorter one: 5 front and 3 rear points give at most 3
        // lines, and no index runs past an end.
        const size_t n = std::min(front.DrawingParameters().size(), rear.DrawingParameters().size());
        for (size_t i = 0; i < n; ++i)
            AddLine(list, front.DrawingParameters()[i]->point, rear.DrawingParameters()[i]->point,
                    options.tolerance);
    }
    list.RecalcExtents(false);
}
