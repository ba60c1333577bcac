// The characteristic points an element offers to object snap: for each
// requested type the one nearest to the cursor goes into the snap list.
#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/list/SnapPointList.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Searches one element for the points that snapping can use and adds the winners to a list.
// FindSnapPoints filters the element by state and by distance to the cursor, then runs one Snap
// method for each bit set in the mask. Each Snap method that searches feeds its candidates into a
// Best, either straight from the element's data, from its payload or through helpers that walk its
// loops, and Best reports at most one point. The extension and distance methods at the end are
// separate services, though tangent snapping on regions uses the Manhattan distance as a check.
constexpr double kPi = std::numbers::pi;

// The best candidate of one search.
struct Best {
    // The searches fill this struct as Best{-1.0, x, y} or Best{t, x, y}, so box, x and y must
    // remain the first three members in this order. The node and nearest searches pass the
    // tolerance t as box, the others pass -1.
    double box = -1.0;
    double x = 0.0, y = 0.0;
    // bestSq, bx and by carry the result from one ConsiderSnapCandidate call to the next, so one
    // Best must serve a single search and must not be reused for another type.
    double bestSq = 1e9;
    double bx = 0.0, by = 0.0;
    bool any = false;
    void Consider(double cx, double cy)
    {
        if (ConsiderSnapCandidate(box, cx, cy, x, y, bestSq, bx, by))
            any = true;
    }
    void Consider(const GkPoint& p) { Consider(p.x, p.y); }
    bool Report(CSnapPointList& list, uint32_t type, int32_t owner) const
    {
        // Without an accepted candidate bx and by still hold their initial zeros, so the list must
        // not be touched; otherwise the origin would be offered as a snap point.
        if (any)
            list.AddPoint(x, y, bx, by, type, owner);
        return any;
    }
};

// The loops of an element: a region's outline and holes, else its curve.
std::vector<std::pair<CElement*, GkCurve*>> Loops(CElement& element, bool holesFirst)
{
    // Each curve is paired with the element that owns it, because the helpers call GetSegments or
    // GetEndPoint on that owner; a hole is therefore read through its own element and not through
    // the region. The pointers are borrowed. The element's own curve is added without a null test,
    // so code that dereferences a curve has to test it first.
    std::vector<std::pair<CElement*, GkCurve*>> loops;
    if (!holesFirst)
        loops.emplace_back(&element, element.GetCurve(0));
    if (element.GetKind() == ELEM_REGION)
        for (int i = 0, n = ElementBoundaryCount(element); i < n; ++i)
            if (CElement* b = ElementBoundaryAt(element, i))
                loops.emplace_back(b, b->GetCurve(0));
    if (holesFirst)
        loops.emplace_back(&element, element.GetCurve(0));
    return loops;
}

void VertexCandidates(CElement& owner, GkCurve* curve, Best& best)
{
    double x, y;
    // The start point is taken separately because the loop below only collects segment ends. A
    // polyline with 3 segments thus gives 1 + 3 = 4 candidates. Other curve types contribute just
    // their start point here.
    if (owner.GetEndPoint(0, &x, &y, curve))
        best.Consider(x, y);
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return;
    GkPoint end;
    for (int32_t i = 0;
         gk_polyline_get_segment(curve, i, nullptr, nullptr, &end, nullptr, nullptr, nullptr, nullptr); ++i)
        best.Consider(end);
}

void MidCandidates(CElement& owner, GkCurve* curve, Best& best)
{
    CSegmentList segments;
    // This search asks for segments with true and reads the midpoint fields; the other segment
    // searches here pass false and do not read those fields.
    if (owner.GetSegments(segments, true, curve))
        for (const auto& s : segments)
            best.Consider(s->midX, s->midY);
}

void ArcCentreCandidates(CElement& owner, GkCurve* curve, Best& best)
{
    CSegmentList segments;
    if (owner.GetSegments(segments, false, curve))
        for (const auto& s : segments)
            if (s->isArc)
                best.Consider(s->centreX, s->centreY);
}

void ArcQuadrantCandidates(CElement& owner, GkCurve* curve, Best& best)
{
    CSegmentList segments;
    if (!owner.GetSegments(segments, false, curve))
        return;
    for (const auto& s : segments) {
        if (!s->isArc)
            continue;
        // The four axis directions 0, 90, 180 and 270 degrees are tried, and those outside the
        // sweep are dropped. An arc with centre (0, 0), radius 5, start 45 degrees and sweep 90
        // degrees keeps only 90 degrees, which gives (0, 5).
        for (int k = 0; k < 4; ++k) {
            const double q = k * kPi / 2;
            if (AngleInArc(s->startAngle, s->sweep, q))
                best.Consider(s->centreX + s->radius * std::cos(q), s->centreY + s->radius * std::sin(q));
        }
    }
}

// The tangent points from r to the circle (c, radius); false when r lies inside.
bool TangentPointsToCircle(GkPoint c, double radius, GkPoint r, GkPoint out[2])
{
    const double d = std::hypot(r.x - c.x, r.y - c.y);
    // A point on the circle is refused as well, and writing the test as !(d > radius) also refuses
    // a NaN distance. Past this line radius / d lies between 0 and 1, so the division and acos are
    // well defined.
    if (!(d > radius) || radius <= 0)
        return false;
    // theta points from the centre to r, and alpha is the angle on either side of it at which the
    // radius meets the tangent at a right angle. For c = (0, 0), radius 3 and r = (5, 0), theta is
    // 0 and cos(alpha) is 0.6, so the points are (1.8, 2.4) and (1.8, -2.4).
    const double theta = std::atan2(r.y - c.y, r.x - c.x), alpha = std::acos(radius / d);
    out[0] = GkPoint{c.x + radius * std::cos(theta + alpha), c.y + radius * std::sin(theta + alpha)};
    out[1] = GkPoint{c.x + radius * std::cos(theta - alpha), c.y + radius * std::sin(theta - alpha)};
    return true;
}

void ArcTangentCandidates(const CSegment& s, GkPoint r, Best& best, CElement* check)
{
    GkPoint t[2];
    if (!TangentPointsToCircle(GkPoint{s.centreX, s.centreY}, s.radius, r, t))
        return;
    // With check set, a tangent point must also lie on the real curve, within twice the geometric
    // tolerance. This matters for arcs laid through three vertices, which can leave the curve
    // between those vertices. Without check, lying inside the arc's sweep is enough.
    const double tol2 = 2 * ProgramContext().GeometricTolerance;
    for (const GkPoint& p : t)
        if (AngleInArc(s.startAngle, s.sweep, std::atan2(p.y - s.centreY, p.x - s.centreX)) &&
            (!check || check->ManhattanDistanceToCurve(p.x, p.y) <= tol2))
            best.Consider(p);
}

void SegmentTangentCandidates(CElement& owner, GkCurve* curve, GkPoint r, Best& best)
{
    CSegmentList segments;
    if (owner.GetSegments(segments, false, curve))
        for (const auto& s : segments)
            if (s->isArc)
                ArcTangentCandidates(*s, r, best, nullptr);
}

// The display polyline stands for a curve: each three consecutive vertices
// give an arc.
void ThreeVertexTangentCandidates(CElement& owner, GkCurve* curve, GkPoint r, Best& best, CElement* check)
{
    CPointList v;
    if (!owner.GetVertices(v, curve) || v.size() < 3)
        return;
    // Repeating the first vertex lets a triple reach across the seam of a closed curve. Vertices 0
    // 1 2 3 become 0 1 2 3 0 and give the triples 0-1-2, 1-2-3 and 2-3-0.
    if (owner.IsClosed())
        v.AddCopy(*v[0]);
    for (size_t i = 0; i + 2 < v.size(); ++i) {
        CSegment s;
        if (ArcSegmentThroughPoints(*v[i], *v[i + 1], *v[i + 2], &s) && s.isArc)
            ArcTangentCandidates(s, r, best, check);
    }
}

void PerpendicularCandidates(CElement& owner, GkCurve* curve, GkPoint r, Best& best)
{
    if (!curve)
        return;
    // Curves other than lines and polylines offer the single foot found by the projection. Lines
    // and polylines are handled segment by segment below, so that every segment can offer its own
    // foot and the one best for the cursor can win.
    if (curve->type != GK_TYPE_POLYLINE && curve->type != GK_TYPE_LINE) {
        GkPoint foot;
        if (gk_curve_project_point(curve, &r, nullptr, &foot))
            best.Consider(foot);
        return;
    }
    CSegmentList segments;
    if (!owner.GetSegments(segments, false, curve))
        return;
    for (const auto& s : segments) {
        if (!s->isArc) {
            GkPoint a{s->startX, s->startY}, b{s->endX, s->endY}, foot;
            // A segment of practically no length has no usable direction to project onto, so it is
            // skipped.
            if (std::hypot(b.x - a.x, b.y - a.y) < 1e-7)
                continue;
            const double u = gk_point_project_line(&a, &b, &r, &foot);
            // u is the position of the foot along the segment, and a foot beyond either end is
            // dropped. For a = (0, 0) and b = (10, 0), r = (3, 4) gives u = 0.3 and the foot (3,
            // 0), while r = (12, 4) gives u = 1.2 and no candidate.
            if (u >= 0 && u <= 1)
                best.Consider(foot);
            continue;
        }
        // The line from r through the centre meets the circle at right angles twice, on the near
        // side at a0 and on the far side at a0 + pi. With centre (0, 0), radius 2 and r = (5, 0)
        // these are (2, 0) and (-2, 0); each counts only if the arc covers it.
        const double a0 = std::atan2(r.y - s->centreY, r.x - s->centreX);
        for (double a : {a0, a0 + kPi})
            if (AngleInArc(s->startAngle, s->sweep, a))
                best.Consider(s->centreX + s->radius * std::cos(a), s->centreY + s->radius * std::sin(a));
    }
}

// The point of the curve nearest to q: the projection, or the nearer end
// when the projection falls outside the curve's range.
bool NearestOnCurve(CElement& owner, GkCurve* curve, double x, double y, GkPoint& out)
{
    if (!curve)
        return false;
    GkPoint q{x, y};
    if (gk_curve_project_point(curve, &q, nullptr, &out))
        return true;
    double sx, sy, ex, ey;
    if (!owner.GetEndPoint(0, &sx, &sy, curve) || !owner.GetEndPoint(1, &ex, &ey, curve))
        return std::isfinite(out.x) && std::isfinite(out.y);
    // When both ends are equally far away, the start point wins.
    out = std::hypot(sx - x, sy - y) <= std::hypot(ex - x, ey - y) ? GkPoint{sx, sy} : GkPoint{ex, ey};
    return true;
}

// Candidates a payload gives for a type; false when the element's own rule
// applies.
bool PayloadCandidates(CElement& element, uint32_t type, Best& best)
{
    CElementPayload* payload = element.GetPayload();
    // The comparison relies on the numeric order of the element kinds: kinds up to and including
    // ELEM_SMART_SHAPE never ask their payload. Renumbering the kinds would change which elements
    // are asked.
    if (!payload || element.GetKind() <= ELEM_SMART_SHAPE)
        return false;
    std::vector<GkPoint> points;
    // Once the payload has answered, the result is true even if it supplied no points. Callers
    // that test the result then skip the element's own rule and report nothing.
    if (!payload->SnapPoints(element, type, points))
        return false;
    for (const GkPoint& p : points)
        best.Consider(p);
    return true;
}

} // namespace

// The mask picks the searches, and refX and refY matter only to perpendicular and tangent snaps,
// which measure from that reference point. An element without a curve, not visible or erased gives
// nothing.
bool CElement::FindSnapPoints(double x, double y, double t, uint32_t mask, double refX, double refY, int32_t,
                              int32_t, CSnapPointList& list, int deferred)
{
    if (!GetCurve(0) || !IsVisibleFlag() || IsErased())
        return false;
    // Nodes may be caught from twice the tolerance, so the wide test comes first. All other types
    // need the cursor within t, which is why the second test returns whatever the node search
    // found.
    if (!HitTest(x, y, 2 * t, false))
        return false;
    bool found = false;
    if (mask & SNAP_NODE)
        found |= SnapNode(x, y, t, list);
    if (!HitTest(x, y, t, false))
        return found;
    // The |= operator does not short-circuit, so each requested type is searched even after an
    // earlier one succeeded. Replacing it with a logical or would lose the later points from the
    // list.
    if (mask & SNAP_END)
        found |= SnapEndPoints(x, y, t, list);
    if (mask & SNAP_MID)
        found |= SnapMidPoints(x, y, t, list);
    if (mask & SNAP_CENTER)
        found |= SnapCentres(x, y, t, list);
    if (mask & SNAP_QUADRANT)
        found |= SnapQuadrants(x, y, t, list);
    if (mask & SNAP_PERPENDICULAR)
        found |= SnapPerpendicular(x, y, t, refX, refY, list, deferred);
    if (mask & SNAP_TANGENT)
        found |= SnapTangent(x, y, t, refX, refY, list, deferred);
    if (mask & SNAP_NEAREST)
        found |= SnapNearest(x, y, t, list, false, 0);
    if (mask & SNAP_INSERTION)
        found |= SnapInsertion(x, y, t, list);
    if (mask & SNAP_VERTEX)
        found |= SnapVertices(x, y, t, list);
    return found;
}

bool CElement::SnapEndPoints(double x, double y, double, CSnapPointList& list)
{
    Best best{-1.0, x, y};
    switch (m_kind) {
    case ELEM_XLINE:
    case ELEM_RAY:
    case ELEM_CIRCLE:
    case ELEM_ELLIPSE:
    case ELEM_POINT:
    case ELEM_SMART_SHAPE:
    case ELEM_REGION:
    case ELEM_BLOCK_INSERT:
    case ELEM_XREF:
        return false;
    case ELEM_SPLINE:
        // A spline offers its first and last stored points. With no data or an empty list nothing
        // is considered, and Report returns false.
        if (CSplineData* data = GetSplineData(); data && !data->points.empty()) {
            best.Consider(data->points.front()->x, data->points.front()->y);
            best.Consider(data->points.back()->x, data->points.back()->y);
        }
        break;
    default:
        // The payload is asked first, and the two curve ends are tried only if it declines.
        if (PayloadCandidates(*this, SNAP_END, best))
            break;
        for (int which : {0, 1}) {
            double px, py;
            if (GetEndPoint(which, &px, &py, m_kind == ELEM_LINE ? m_curve : nullptr))
                best.Consider(px, py);
        }
        break;
    }
    return best.Report(list, SNAP_END, m_id);
}

bool CElement::SnapVertices(double x, double y, double, CSnapPointList& list)
{
    Best best{-1.0, x, y};
    switch (m_kind) {
    case ELEM_XLINE:
    case ELEM_RAY:
    case ELEM_CIRCLE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
    case ELEM_POINT:
    case ELEM_SMART_SHAPE:
    case ELEM_BLOCK_INSERT:
    case ELEM_XREF:
        return false;
    case ELEM_LINE:
        for (int which : {0, 1}) {
            double px, py;
            if (GetEndPoint(which, &px, &py, m_curve))
                best.Consider(px, py);
        }
        break;
    case ELEM_SPLINE:
        if (CSplineData* data = GetSplineData())
            for (const auto& p : data->points)
                best.Consider(p->x, p->y);
        break;
    default:
        if (PayloadCandidates(*this, SNAP_VERTEX, best))
            break;
        for (auto& [owner, curve] : Loops(*this, false))
            VertexCandidates(*owner, curve, best);
        break;
    }
    return best.Report(list, SNAP_VERTEX, m_id);
}

bool CElement::SnapMidPoints(double x, double y, double, CSnapPointList& list)
{
    Best best{-1.0, x, y};
    switch (m_kind) {
    case ELEM_XLINE:
    case ELEM_RAY:
    case ELEM_CIRCLE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
    case ELEM_POINT:
    case ELEM_SMART_SHAPE:
    case ELEM_BLOCK_INSERT:
    case ELEM_XREF:
        return false;
    case ELEM_LINE: {
        double x1, y1, x2, y2;
        // Both ends must be available, since a midpoint computed from one unset end would be
        // meaningless.
        if (GetEndPoint(0, &x1, &y1, m_curve) && GetEndPoint(1, &x2, &y2, m_curve))
            best.Consider((x1 + x2) / 2, (y1 + y2) / 2);
        break;
    }
    default:
        if (PayloadCandidates(*this, SNAP_MID, best))
            break;
        for (auto& [owner, curve] : Loops(*this, true))
            MidCandidates(*owner, curve, best);
        break;
    }
    return best.Report(list, SNAP_MID, m_id);
}

bool CElement::SnapCentres(double x, double y, double, CSnapPointList& list)
{
    Best best{-1.0, x, y};
    GkCurve* curve = GetCurve(0);
    switch (m_kind) {
    // A line's centre is its midpoint, the same point SnapMidPoints reports, but entered in the
    // list under the centre type.
    case ELEM_LINE: {
        double x1, y1, x2, y2;
        if (GetEndPoint(0, &x1, &y1, m_curve) && GetEndPoint(1, &x2, &y2, m_curve))
            best.Consider((x1 + x2) / 2, (y1 + y2) / 2);
        break;
    }
    case ELEM_CIRCLE:
    case ELEM_POINT: {
        GkPoint c;
        if (gk_arc_get_data(m_curve, &c, nullptr, nullptr, nullptr, nullptr))
            best.Consider(c);
        break;
    }
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC: {
        double v[5];
        if (GetEllipseDefinition(v))
            best.Consider(v[0], v[1]);
        break;
    }
    case ELEM_SMART_SHAPE: {
        double cx, cy;
        if (GetSmartShapeCentroid(&cx, &cy))
            best.Consider(cx, cy);
        break;
    }
    case ELEM_ARC:
    case ELEM_POLYLINE:
        ArcCentreCandidates(*this, curve, best);
        break;
    case ELEM_REGION:
        if (PayloadCandidates(*this, SNAP_CENTER, best))
            break;
        for (auto& [owner, loop] : Loops(*this, true))
            ArcCentreCandidates(*owner, loop, best);
        break;
    default:
        // The result can be ignored here because there is no other rule to fall back on; Report
        // relies on whether a candidate was accepted.
        PayloadCandidates(*this, SNAP_CENTER, best);
        break;
    }
    return best.Report(list, SNAP_CENTER, m_id);
}

bool CElement::SnapQuadrants(double x, double y, double, CSnapPointList& list)
{
    Best best{-1.0, x, y};
    switch (m_kind) {
    case ELEM_CIRCLE: {
        GkPoint c;
        double r;
        if (gk_arc_get_data(m_curve, &c, &r, nullptr, nullptr, nullptr))
            for (int k = 0; k < 4; ++k)
                best.Consider(c.x + r * std::cos(k * kPi / 2), c.y + r * std::sin(k * kPi / 2));
        break;
    }
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC: {
        double v[5];
        if (!GetEllipseDefinition(v))
            break;
        CEllipticalArcData* arc = GetEllipticalArcData();
        // Negative lengths reach the opposite ends of the two axes, so only two directions are
        // needed. With centre (0, 0), half axes 4 and 2 and rotation 0, k = 0 to 3 gives (4, 0),
        // (0, 2), (-4, 0) and (0, -2).
        const double axes[4] = {v[2], v[3], -v[2], -v[3]};
        for (int k = 0; k < 4; ++k) {
            // The angle is tested without the rotation v[4], so the arc's start and end are taken
            // relative to the ellipse's own first axis. When there is no arc data, all four points
            // are offered.
            if (arc && !AngleInArc(arc->start, arc->end - arc->start, k * kPi / 2))
                continue;
            const double q = v[4] + (k % 2) * kPi / 2;
            best.Consider(v[0] + axes[k] * std::cos(q), v[1] + axes[k] * std::sin(q));
        }
        break;
    }
    case ELEM_ARC:
    case ELEM_POLYLINE:
        ArcQuadrantCandidates(*this, m_curve, best);
        break;
    case ELEM_REGION:
        for (auto& [owner, loop] : Loops(*this, false))
            ArcQuadrantCandidates(*owner, loop, best);
        break;
    case ELEM_SMART_SHAPE: {
        CPointList grips;
        // The test for exactly eight grips also protects the indices 4 to 7 below; any other
        // number of grips gives no quadrant.
        if (GetGrips(&grips, true) && grips.size() == 8)
            for (int k = 4; k < 8; ++k)
                best.Consider(grips[k]->x, grips[k]->y);
        break;
    }
    default:
        PayloadCandidates(*this, SNAP_QUADRANT, best);
        break;
    }
    return best.Report(list, SNAP_QUADRANT, m_id);
}

bool CElement::SnapNode(double x, double y, double t, CSnapPointList& list)
{
    Best best{t, x, y};
    GkPoint c;
    if (m_kind == ELEM_POINT && gk_arc_get_data(m_curve, &c, nullptr, nullptr, nullptr, nullptr))
        best.Consider(c);
    return best.Report(list, SNAP_NODE, m_id);
}

bool CElement::SnapInsertion(double x, double y, double, CSnapPointList& list)
{
    Best best{-1.0, x, y};
    if (m_kind == ELEM_ATTRIBUTE) {
        if (CAttributeData* data = GetAttributeData())
            best.Consider(data->firstPoint.x, data->firstPoint.y);
    } else {
        PayloadCandidates(*this, SNAP_INSERTION, best);
    }
    return best.Report(list, SNAP_INSERTION, m_id);
}

bool CElement::SnapNearest(double x, double y, double t, CSnapPointList& list, bool useType, uint32_t type)
{
    Best best{t, x, y};
    // Deferred perpendicular and tangent snaps reuse this search and differ only in the type under
    // which the point is listed.
    const uint32_t reported = useType ? type : SNAP_NEAREST;
    switch (m_kind) {
    case ELEM_BLOCK_INSERT:
    case ELEM_XREF:
    case ELEM_TEXT:
    case ELEM_TEXT2:
    case ELEM_ATTRIBUTE:
        return false;
    case ELEM_POINT: {
        GkPoint c;
        if (gk_arc_get_data(m_curve, &c, nullptr, nullptr, nullptr, nullptr))
            best.Consider(c);
        break;
    }
    default:
        // Each loop offers its own nearest point, so near a hole of a region the hole's edge can
        // win over the outline.
        for (auto& [owner, curve] : Loops(*this, false)) {
            GkPoint foot;
            if (NearestOnCurve(*owner, curve, x, y, foot))
                best.Consider(foot);
        }
        break;
    }
    return best.Report(list, reported, m_id);
}

bool CElement::SnapPerpendicular(double x, double y, double t, double refX, double refY, CSnapPointList& list,
                                 int deferred)
{
    if (m_kind == ELEM_BLOCK_INSERT || m_kind == ELEM_XREF)
        return false;
    // In deferred mode the reference point is not used: the nearest point on the element is listed
    // under the deferred type instead of a perpendicular foot.
    if (deferred)
        return SnapNearest(x, y, t, list, true, SNAP_DEFERRED_PERPENDICULAR);
    // A point has no line to be perpendicular to.
    if (m_kind == ELEM_POINT)
        return true;
    Best best{-1.0, x, y};
    const GkPoint r{refX, refY};
    for (auto& [owner, curve] : Loops(*this, false))
        PerpendicularCandidates(*owner, curve, r, best);
    best.Report(list, SNAP_PERPENDICULAR, m_id);
    // The result is true whether or not a foot was found, so a true result from FindSnapPoints
    // does not prove that the list has grown.
    return true;
}

bool CElement::SnapTangent(double x, double y, double t, double refX, double refY, CSnapPointList& list,
                           int deferred)
{
    // These kinds are turned away before the deferred test, so they never yield a deferred tangent
    // either.
    switch (m_kind) {
    case ELEM_LINE:
    case ELEM_XLINE:
    case ELEM_RAY:
    case ELEM_POINT:
    case ELEM_BLOCK_INSERT:
    case ELEM_XREF:
        return false;
    default:
        break;
    }
    if (deferred)
        return SnapNearest(x, y, t, list, true, SNAP_DEFERRED_TANGENT);
    Best best{-1.0, x, y};
    const GkPoint r{refX, refY};
    switch (m_kind) {
    case ELEM_CIRCLE: {
        GkPoint c, tp[2];
        double radius;
        if (gk_arc_get_data(m_curve, &c, &radius, nullptr, nullptr, nullptr) &&
            TangentPointsToCircle(c, radius, r, tp)) {
            best.Consider(tp[0]);
            best.Consider(tp[1]);
        }
        break;
    }
    case ELEM_ARC:
    case ELEM_POLYLINE:
    case ELEM_METAFILE:
    case ELEM_IMAGE:
        SegmentTangentCandidates(*this, GetCurve(0), r, best);
        break;
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
    case ELEM_SMART_SHAPE:
        ThreeVertexTangentCandidates(*this, GetCurve(0), r, best, nullptr);
        break;
    case ELEM_REGION:
        // Each loop is searched by its real arcs and by arcs through its vertices. The second
        // search passes the loop's owner as check, since the corner (0, 0), (10, 0), (10, 10) lies
        // on a circle about (5, 5) whose tangent points can be far from the straight sides.
        for (auto& [owner, curve] : Loops(*this, false)) {
            SegmentTangentCandidates(*owner, curve, r, best);
            ThreeVertexTangentCandidates(*owner, curve, r, best, owner);
        }
        break;
    default:
        PayloadCandidates(*this, SNAP_TANGENT, best);
        break;
    }
    return best.Report(list, SNAP_TANGENT, m_id);
}

namespace {

// Builds the unbounded continuation of one end: a copy for line kinds, the full ellipse for an
// elliptical arc, the full circle for an arc segment, otherwise a line along the end tangent. The
// result is a separate curve and not the element's own, so the caller has to release it. Points,
// closed elements and failed lookups give null. segmentType must not be null, while x and y may
// be.
GkCurve* ExtensionOf(CElement& element, bool atEnd, int* segmentType, double* x, double* y)
{
    if (element.GetKind() == ELEM_POINT || element.IsClosed())
        return nullptr;
    GkCurve* curve = element.GetCurve(0);
    if (!curve)
        return nullptr;
    *segmentType = 0;
    switch (element.GetKind()) {
    case ELEM_LINE:
    case ELEM_XLINE:
    case ELEM_RAY:
        return gk_curve_copy(curve);
    case ELEM_ELLIPTICAL_ARC: {
        double v[5];
        if (!element.GetEllipseDefinition(v))
            return nullptr;
        GkPoint c{v[0], v[1]};
        return gk_conic_new(&c, v[2], v[3], v[4]);
    }
    default:
        break;
    }
    const int n = element.GetSegmentCount(curve);
    CSegment s;
    // Only the segment at the requested end decides the shape, the last one for the end and the
    // first one for the start. segmentType becomes 1 and the centre is written only in this
    // branch; in the others x and y keep their old values.
    if (n > 0 && element.GetSegment(s, atEnd ? n - 1 : 0, false, curve) && s.isArc) {
        GkPoint c{s.centreX, s.centreY};
        *segmentType = 1;
        if (x)
            *x = s.centreX;
        if (y)
            *y = s.centreY;
        return gk_circle_new(&c, s.radius);
    }
    double px, py, tx, ty;
    if (!element.GetEndPoint(atEnd ? 1 : 0, &px, &py, curve) ||
        !element.GetEndTangent(atEnd ? 1 : 0, &tx, &ty, curve))
        return nullptr;
    GkPoint p{px, py}, v{tx, ty};
    return gk_line_new_vector(&p, &v);
}

} // namespace

GkCurve* CElement::GetStartExtension(int* segmentType, double* x, double* y)
{
    return ExtensionOf(*this, false, segmentType, x, y);
}

GkCurve* CElement::GetEndExtension(int* segmentType, double* x, double* y)
{
    return ExtensionOf(*this, true, segmentType, x, y);
}

double CElement::DistanceToCurve(double x, double y)
{
    GkPoint foot;
    // When no nearest point can be found, the fixed value 1e4 stands in for the distance, so
    // callers get a large number and no separate error.
    if (!NearestOnCurve(*this, GetCurve(0), x, y, foot))
        return 1e4;
    return std::hypot(foot.x - x, foot.y - y);
}

double CElement::ManhattanDistanceToCurve(double x, double y)
{
    GkPoint foot;
    if (!NearestOnCurve(*this, GetCurve(0), x, y, foot))
        return 1e4;
    // The sum of both offsets is never smaller than the straight distance: a foot that is off by 3
    // and 4 gives 7 here but 5 in DistanceToCurve. A tolerance tested against it is therefore
    // somewhat stricter on diagonals.
    return std::fabs(foot.x - x) + std::fabs(foot.y - y);
}
