// Drawing parameters on element outlines: placing them near points and at
// corners, and carrying them from one outline onto another.
#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/element/DrawingParameters.h"
#include "drawing/element/Element.h"
#include "drawing/element/EntityOps.h"

#include <cmath>
#include <numbers>

namespace {

// Places points on an element's own outline or, for a region, on the outlines of its boundary
// elements, and stores each hit as a drawing parameter on the element that owns the curve.
// AddParametersAtVertices finds joints between segments and hands them to AddParameterNear, which
// asks FindNearestOnOutlines for the owner and position. TransferParameters replaces the target's
// parameters with ones looked up from the source's points, then pairs the boundaries of both
// elements by position and recurses.
constexpr double kPi = std::numbers::pi;

// Null boundaries are skipped, so a loop number from FindNearestOnOutlines indexes this list and
// not BoundaryAt. Anything but a region gives an empty list.
std::vector<CElement*> Boundaries(const CElement& e)
{
    std::vector<CElement*> out;
    if (e.GetKind() != ELEM_REGION || !e.GetPayload())
        return out;
    for (int i = 0; i < e.GetPayload()->BoundaryCount(); ++i)
        if (CElement* b = e.GetPayload()->BoundaryAt(i))
            out.push_back(b);
    return out;
}

// The outputs are written only after both the hit test and the point evaluation succeed, so a miss
// leaves the caller's earlier values intact.
bool HitOn(CElement* e, double x, double y, double tolerance, CPointListPoint* point, GkCurveParam* position,
           double* distance)
{
    GkCurve* curve = e->GetCurve(0);
    GkPoint q{x, y};
    GkCurveParam p{0, 0};
    double d = 0.0;
    if (!curve || !gk_curve_hit_test(curve, &q, tolerance, &p, &d))
        return false;
    CPointListPoint at;
    if (!e->CurvePointAt(&at, p.t, p.index, curve))
        return false;
    *point = at;
    *position = p;
    *distance = d;
    return true;
}

// The turn from the end of one segment to the start of the next, in [-π, π].
double Turn(const CSegment& a, const CSegment& b)
{
    // Without the normalising, an end angle of 170 degrees followed by a start angle of -170 would
    // count as a turn of -340 degrees instead of 20.
    double d = b.GetStartAngle() - a.GetEndAngle();
    NormalizeAngleBetween(&d, -kPi, kPi);
    return d;
}

} // namespace

// Compared with differences of curve parameters, not with lengths: on an outline of 4 segments,
// parameter 3.9995 counts as the end.
double ParameterVertexTolerance()
{
    return 0.001;
}

// Loop is -1 for the element's own outline, 0 and up for a boundary, and -2 for no hit; it is
// written even on failure, point and position are not.
bool CElement::FindNearestOnOutlines(double x, double y, double tolerance, CPointListPoint* point, int* loop,
                                     GkCurveParam* position)
{
    double best = 1e20;
    int found = -2;
    CPointListPoint at;
    GkCurveParam p{0, 0};
    double d;
    if (HitOn(this, x, y, tolerance, &at, &p, &d)) {
        found = -1;
        best = d;
        *point = at;
        *position = p;
    }
    const std::vector<CElement*> boundaries = Boundaries(*this);
    for (size_t i = 0; i < boundaries.size(); ++i) {
        // Strictly nearer wins, so a tie stays with the own outline or the earlier boundary: own
        // 0.5, then boundaries 0.3 and 0.3, give loop 0.
        if (HitOn(boundaries[i], x, y, tolerance, &at, &p, &d) && d < best) {
            found = int(i);
            best = d;
            *point = at;
            *position = p;
        }
    }
    *loop = found;
    return found != -2;
}

bool CElement::AddParameterNear(double x, double y, double tolerance, bool sort)
{
    CPointListPoint at;
    GkCurveParam p{0, 0};
    int loop = -2;
    if (!FindNearestOnOutlines(x, y, tolerance, &at, &loop, &p))
        return false;
    // The list is rebuilt in the same order as during the search, which keeps the loop number
    // valid.
    CElement* owner = loop < 0 ? this : Boundaries(*this)[size_t(loop)];
    CDrawingParameter* parameter = owner->EditDrawingParameters().AddNew();
    parameter->point = at;
    parameter->index = p.index;
    parameter->parameter = p.t;
    if (sort)
        owner->EditDrawingParameters().SortByParameter();
    return true;
}

bool CElement::ResolveAllParameters()
{
    bool all = EditDrawingParameters().ResolveAllOn(*this);
    // Resolving stands before && so that a failed outline does not keep the later ones from being
    // resolved.
    for (CElement* b : Boundaries(*this))
        all = b->EditDrawingParameters().ResolveAllOn(*b) && all;
    return all;
}

void CElement::ClearParameters()
{
    EditDrawingParameters().clear();
    for (CElement* b : Boundaries(*this))
        b->EditDrawingParameters().clear();
}

// Looks at the n - 1 joints between n consecutive segments. One joint can raise both counts: line,
// line, arc with a square first corner and a square second one gives sharp 2, lineArc 1, segments
// 3.
int CElement::CountCorners(int* sharp, int* lineArc, int* segments, double angle)
{
    *sharp = *lineArc = 0;
    CSegmentList list;
    GetSegments(list, false);
    const int n = int(list.size());
    for (int i = 0; i + 1 < n; ++i) {
        const CSegment& a = *list[size_t(i)];
        const CSegment& b = *list[size_t(i + 1)];
        if (std::fabs(Turn(a, b)) > angle)
            ++*sharp;
        if ((a.isArc != 0) != (b.isArc != 0))
            ++*lineArc;
    }
    *segments = n;
    return n;
}

void CElement::AddParametersAtVertices(int mode, double angle)
{
    CSegmentList list;
    if (!GetSegments(list, false))
        return;
    // Cleared only once the segments are known, so a failure above keeps the old parameters.
    EditDrawingParameters().clear();
    const double pick = ProgramContext().PickTolerance;
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        const CSegment& a = *list[i];
        const CSegment& b = *list[i + 1];
        const bool sharp = std::fabs(Turn(a, b)) > angle;
        const bool lineArc = (a.isArc != 0) != (b.isArc != 0);
        // Mode 0 takes sharp or line-to-arc joints, 1 sharp ones, 2 line-to-arc ones, 3 every
        // joint; another mode takes none.
        const bool wanted = mode == 0   ? sharp || lineArc
                            : mode == 1 ? sharp
                            : mode == 2 ? lineArc
                                        : mode == 3;
        if (wanted)
            AddParameterNear(b.startX, b.startY, pick, false);
    }
}

bool CElement::FindParameterFor(const CPointListPoint& point, GkCurveParam* position, double tolerance)
{
    GkCurve* curve = GetCurve(1);
    GkPoint q{point.x, point.y};
    GkCurveParam p{0, 0};
    CPointListPoint at;
    if (curve && gk_curve_hit_test(curve, &q, tolerance, &p, nullptr) &&
        CurvePointAt(&at, p.t, p.index, curve)) {
        *position = p;
        return true;
    }
    int index = -1;
    // The fallback takes the nearest vertex without applying the tolerance. The vertex number
    // becomes the parameter and the segment index is clamped: vertex 4 of 4 segments gives
    // parameter 4.0 on segment 3.
    if (!FindNearestVertex(point.x, point.y, nullptr, &index, curve))
        return false;
    *position = GkCurveParam{double(index), std::max(0, std::min(index, GetSegmentCount(curve) - 1))};
    return true;
}

bool CElement::TransferParameter(const CDrawingParameter& q, double tolerance)
{
    const double e = ParameterVertexTolerance();
    const int n = GetClosedSegmentCount();
    GkCurveParam found{0, 0};
    if (!FindParameterFor(q.point, &found, tolerance))
        return false;
    CPointListPoint at;
    if (!CurvePointAt(&at, found.t, found.index))
        return false;
    CDrawingParameter* p = EditDrawingParameters().AddNew();
    p->point = at;
    p->ProjectOnto(*this);
    // A corner of the source that became a small fillet here sits in the
    // middle of that fillet.
    if (std::fabs(q.parameter - q.index) < e && n > 0) {
        // A fillet counts as replacing the corner when its arc centre lies within 0.1 of the
        // source point.
        auto filletAt = [&](int j) {
            CSegment s;
            return GetSegment(s, j, false, GetCurve(1)) && s.isArc &&
                   std::hypot(s.centreX - q.point.x, s.centreY - q.point.y) < 0.1;
        };
        const int j = p->index;
        // Neighbours wrap around the ends: with n = 4 and j = 0 they are segments 3 and 1.
        const int before = j == 0 ? n - 1 : j - 1, after = j == n - 1 ? 0 : j + 1;
        int chosen = filletAt(j) ? j : filletAt(before) ? before : filletAt(after) ? after : -1;
        if (chosen >= 0) {
            p->index = chosen;
            // Half a unit past the segment's start number is its middle, so segment 2 gives 2.5.
            p->parameter = chosen + 0.5;
            p->ResolveOn(*this);
        }
    }
    // Start and end of a closed outline are the same point, so the projection may pick the wrong
    // one. A source parameter at the start is moved from n back to 0.
    if (q.parameter < e && n - p->parameter < e) {
        p->index = 0;
        p->parameter = 0.0;
        p->ResolveOn(*this);
    }
    // The opposite case: a parameter from further along the source that landed on 0 becomes n on
    // the last segment, for n = 4 parameter 4 on segment 3.
    if (q.parameter > 2.0 && p->parameter < e) {
        p->index = n - 1;
        p->parameter = n;
        p->ResolveOn(*this);
    }
    return true;
}

bool CElement::TransferParameters(CElement* target, double tolerance)
{
    if (!target)
        return false;
    // The old parameters go first, so a failure further down leaves the target partly filled.
    target->EditDrawingParameters().clear();
    for (const auto& q : DrawingParameters())
        if (!target->TransferParameter(*q, tolerance))
            return false;
    const std::vector<CElement*> mine = Boundaries(*this);
    // A source without boundaries is done here, whatever boundaries the target has.
    if (mine.empty())
        return true;
    const std::vector<CElement*> theirs = Boundaries(*target);
    if (theirs.size() != mine.size())
        return false;
    for (size_t j = 0; j < mine.size(); ++j)
        if (!mine[j]->TransferParameters(theirs[j], tolerance))
            return false;
    return true;
}
