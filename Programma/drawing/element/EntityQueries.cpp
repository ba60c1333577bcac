// Read-mostly geometric queries on one element: intersections, containment,
// nearest points, construction points, division and angle wrapping.
#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/element/EntityOps.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kZero = 1e-7;
constexpr double kPi = std::numbers::pi;
// Serves both as the largest offset a perpendicular candidate may have and as the starting best
// distance.
constexpr double kFar = 1e9;

// Only the first two vertices and the first bulge are used; the caller owns the arc. Null when the
// curve has no readable pair of vertices.
GkCurvePtr ArcCurveOfSegment0(CElement* element)
{
    std::vector<GkVertex> v;
    if (!PolylineVertices(element->GetCurve(1), v) || v.size() < 2)
        return nullptr;
    GkPoint p0{v[0].x, v[0].y}, p1{v[1].x, v[1].y};
    return GkCurvePtr(gk_arc_new_bulge(&p0, &p1, v[0].bulge));
}

// The curve an element brings to a raw intersection: arcs as their circle,
// polylines extended far along their end tangents.
GkCurve* RawCurve(CElement* element, GkCurvePtr& keep, CElement& scratch)
{
    // The returned curve is borrowed: keep owns the arc, scratch owns the extended polyline, and
    // otherwise the element owns it. The caller must therefore hold keep and scratch until the
    // intersection is done.
    if (element->GetKind() == ELEM_ARC) {
        keep = ArcCurveOfSegment0(element);
        if (keep)
            return keep.get();
    } else if (element->GetKind() == ELEM_POLYLINE) {
        // A negative length asks for ten times the polyline's own length at each end. If the
        // extension fails, the plain curve below is used.
        if (scratch.ExtendPolylineEnds(element, -1.0))
            return scratch.GetCurve(1);
    }
    return element->GetCurve(0);
}

// Adds the crossings of geometry held in the payload rather than in the element's main curve: the
// boundaries of a region, or the own curve of kinds 17 to 21. A null curve on either side adds
// nothing, as IntersectCurves checks for it.
void IntersectExtras(CElement* element, const GkCurve* with, CPointList* out, int raw)
{
    CElementPayload* payload = element->GetPayload();
    if (!payload)
        return;
    const int kind = element->GetKind();
    if (kind == ELEM_REGION) {
        for (int i = 0; i < payload->BoundaryCount(); ++i)
            if (CElement* boundary = payload->BoundaryAt(i))
                IntersectCurves(boundary->GetCurve(0), with, out, raw);
    } else if (kind >= 17 && kind <= 21) {
        IntersectCurves(payload->GetOwnGeometryCurve(), with, out, raw);
    }
}

// The angle, seen from the arc's centre, lies on the arc segment.
bool AngleOnArc(const CSegment& s, double angle)
{
    // A clockwise arc is turned into the same arc run the other way: start 90° with sweep -90°
    // becomes start 0° with sweep 90°. One comparison then serves both directions.
    double from = s.startAngle, sweep = s.sweep;
    if (sweep < 0) {
        from += sweep;
        sweep = -sweep;
    }
    double d = std::fmod(angle - from, 2 * kPi);
    if (d < 0)
        d += 2 * kPi;
    // The second test catches an angle a rounding error before the start, which the wrap has moved
    // to just under a full turn.
    return d <= sweep + 1e-12 || d >= 2 * kPi - 1e-12;
}

// Keeps the candidate nearest to the reference point, which may differ from the point P the
// perpendicular is dropped from. On equal distances the first one offered stays.
struct PerpendicularSearch {
    double refX, refY;
    double bestX = 0, bestY = 0, bestDistance = kFar;
    bool found = false;
    void Offer(double x, double y)
    {
        // A NaN coordinate slips through this test, but its distance then fails the comparison
        // below, so it is not taken either.
        if (std::fabs(x - refX) > kFar || std::fabs(y - refY) > kFar)
            return;
        const double d = std::hypot(x - refX, y - refY);
        if (d < bestDistance) {
            bestDistance = d;
            bestX = x;
            bestY = y;
            found = true;
        }
    }
    // The projection of P on segment a-b when it falls within it.
    void OfferProjection(double px, double py, double ax, double ay, double bx, double by)
    {
        const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        // A segment shorter than 1e-7 has no usable direction, and the division by l2 needs a
        // value above zero.
        if (l2 < kZero * kZero)
            return;
        // u is the position of the foot along the segment, 0 at a and 1 at b. For a = (0, 0), b =
        // (10, 0) and P = (3, 4) it is 30 / 100 = 0.3, so the foot is (3, 0).
        const double u = ((px - ax) * dx + (py - ay) * dy) / l2;
        if (u >= 0 && u <= 1)
            Offer(ax + u * dx, ay + u * dy);
    }
    // Where the line through P and the centre crosses the circle.
    void OfferCircle(double px, double py, double cx, double cy, double r, const CSegment* arc)
    {
        // The heading from P to the centre gives the crossing beyond the centre, and the opposite
        // heading gives the other one. With P = (10, 0), the centre at the origin and r = 2, these
        // are (-2, 0) and (2, 0). Without an arc the whole circle counts.
        const double h = std::atan2(cy - py, cx - px);
        for (double a : {h, h + kPi}) {
            if (!arc || AngleOnArc(*arc, a))
                Offer(cx + r * std::cos(a), cy + r * std::sin(a));
        }
    }
};

} // namespace

void IntersectCurves(const GkCurve* a, const GkCurve* b, CPointList* out, int raw)
{
    // Callers rely on the null checks: they pass on curves an element may not have and simply get
    // no points.
    if (!a || !b || !out || a->type < 0 || a->type > 7 || b->type < 0 || b->type > 7)
        return;
    GkList* list = gk_list_new();
    if (!list)
        return;
    if (raw)
        gk_curve_intersect_raw(a, b, list);
    else
        gk_curve_intersect(a, b, list);
    for (GkNode* node = gk_list_first(list); node; node = gk_node_next(node)) {
        const auto* record = static_cast<const GkIntersection*>(gk_node_data(node));
        out->AddPoint(record->point.x, record->point.y, 1);
    }
    // The list owns its intersection records, so both are freed here; out has already received the
    // coordinates.
    gk_list_free_with(list, gk_free);
}

// Appends to out without clearing it: first the crossings of the two main curves, then those of
// each element's payload geometry with the other's main curve. The same point can appear more than
// once, so callers that count crossings merge them first.
void CElement::IntersectWith(CElement* other, CPointList* out, int raw)
{
    if (!other || !out)
        return;
    // These own the temporary curves a and b may point to, so they must live until the last
    // intersection below.
    GkCurvePtr keepA, keepB;
    CElement scratchA, scratchB;
    GkCurve* a = raw ? RawCurve(this, keepA, scratchA) : GetCurve(0);
    GkCurve* b = raw ? RawCurve(other, keepB, scratchB) : other->GetCurve(0);
    IntersectCurves(a, b, out, raw);
    IntersectExtras(this, b, out, raw);
    IntersectExtras(other, a, out, raw);
}

// Rebuilds this element as the source polyline with one straight segment added at each end, along
// the end tangents. The source must be another element, because this one is cleared before the
// source is read.
bool CElement::ExtendPolylineEnds(CElement* source, double length)
{
    Clear(false, false);
    if (!source)
        return false;
    GkCurve* curve = source->GetCurve(0);
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return false;
    if (length < 0)
        length = 10 * source->GetLength();
    double sx, sy, ex, ey, a0, a1;
    if (!source->GetEndPoint(0, &sx, &sy, curve) || !source->GetEndPoint(1, &ex, &ey, curve) ||
        !source->GetEndTangentAngle(0, &a0, curve) || !source->GetEndTangentAngle(1, &a1, curve))
        return false;
    std::vector<GkVertex> v;
    if (!PolylineVertices(curve, v))
        return false;
    std::vector<GkVertex> out;
    out.reserve(v.size() + 2);
    // The start moves against its tangent and the end moves along its own. A polyline starting at
    // (0, 0) with heading 0 and length 10 gets the new first vertex (-10, 0).
    out.push_back({sx - length * std::cos(a0), sy - length * std::sin(a0), 0.0});
    out.insert(out.end(), v.begin(), v.end());
    // A bulge belongs to the segment that leaves its vertex. The former last vertex now starts the
    // added segment, which must be straight.
    out.back().bulge = 0.0;
    out.push_back({ex + length * std::cos(a1), ey + length * std::sin(a1), 0.0});
    GkCurve* built = PolylineFromVertices(out);
    if (!built)
        return false;
    SetPolylineCurve(built, true);
    return true;
}

// Counts how often a ray from the point crosses the element; an odd count means inside. Boundaries
// of a region count too, since IntersectWith adds them.
int CElement::ContainsPoint(double x, double y)
{
    CDoubleRect box;
    GetBoundingRect(box);
    if (!GetCurve(0))
        return 0;
    const double l = box.Width() + box.Height();
    CElement ray;
    // The ray ends right of the bounding box by its width plus height, so its far end is outside.
    // For a square from (0, 0) to (10, 10) and the point (5, 5), l is 20 and the ray runs to about
    // (30, 21.2). It crosses only the right side, near y = 8.2, which gives inside. The slant
    // keeps it from running along horizontal edges.
    ray.SetLine(x, y, box.right + l, y + 0.8103727714748784 * l);
    CPointList crossings;
    IntersectWith(&ray, &crossings, 0);
    // A ray through a vertex can meet both adjoining segments there. Counted twice, that crossing
    // would flip the parity, so points within 1e-7 are merged before counting.
    crossings.SortByX(true);
    crossings.RemoveClosePoints(kZero);
    return crossings.size() % 2 == 1 ? 1 : 0;
}

// The same parity test for a single curve, leaving out payload geometry. The ray is much flatter
// than in ContainsPoint, and its extra length comes from the curve's own box.
int CElement::CurveContainsPoint(GkCurve* curve, double x, double y)
{
    if (!curve)
        curve = GetCurve(0);
    if (!curve)
        return 0;
    CDoubleRect box;
    GetBoundingRect(box);
    const double l = (curve->box.max.x - curve->box.min.x) + (curve->box.max.y - curve->box.min.y);
    GkPoint p0{x, y}, p1{box.right + l, y + 0.008103727714748784 * l};
    GkCurvePtr ray(gk_line_new(&p0, &p1));
    CPointList crossings;
    IntersectCurves(curve, ray.get(), &crossings, 0);
    crossings.SortByX(true);
    crossings.RemoveClosePoints(kZero);
    return crossings.size() % 2 == 1 ? 1 : 0;
}

// The other element is inside when its start is inside and nothing crosses. One without a start
// point is not contained.
int CElement::ContainsEntity(CElement* other)
{
    double sx, sy;
    if (!other || !other->GetEndPoint(0, &sx, &sy) || !ContainsPoint(sx, sy))
        return 0;
    CPointList crossings;
    IntersectWith(other, &crossings, 0);
    // For a point element the start test has already decided, so a crossing does not count against
    // it.
    return crossings.empty() || other->GetKind() == ELEM_POINT ? 1 : 0;
}

int CElement::IsSimpleClosed()
{
    if (m_kind == ELEM_REGION || m_kind == ELEM_POINT)
        return 0;
    GkCurve* curve = GetCurve(0);
    if (!curve || !IsClosed())
        return 0;
    GkList* list = gk_list_new();
    const int count = gk_curve_self_intersect(curve, list);
    gk_list_free_with(list, gk_free);
    // One reported self-intersection is still accepted; two or more make the curve not simple.
    return count < 2 ? 1 : 0;
}

// Projects the point to a curve parameter, then evaluates position and tangent there. The angle
// lies within -π to π. Index and t are optional and can be handed to CurvePointAt or
// LengthAtParameter; on failure no output is written.
bool CElement::NearestPointEx(double x, double y, double* outX, double* outY, double* angle, int* index,
                              double* t, GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    if (!curve)
        return false;
    GkPoint q{x, y}, foot, point, tangent;
    GkCurveParam p{0, 0};
    if (!gk_curve_project_point(curve, &q, &p, &foot))
        return false;
    if (!gk_curve_eval_tangent(curve, &p, &point, &tangent))
        return false;
    *outX = point.x;
    *outY = point.y;
    *angle = std::atan2(tangent.y, tangent.x);
    if (index)
        *index = p.index;
    if (t)
        *t = p.t;
    return true;
}

bool CElement::NearestPoint(double x, double y, double* outX, double* outY, double* angle, GkCurve* curve)
{
    return NearestPointEx(x, y, outX, outY, angle, nullptr, nullptr, curve);
}

bool CElement::CurvePointAt(CPointListPoint* out, double t, int index, GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    if (!curve || !out)
        return false;
    // The parameter struct takes t first and the segment index second, the reverse of the usual
    // reading order.
    GkCurveParam p{t, index};
    GkPoint point;
    if (!gk_curve_eval_point(curve, &p, &point))
        return false;
    *out = CPointListPoint(point.x, point.y, 1);
    return true;
}

// Walks the segments of a polyline until the one holding the distance is reached. Distances within
// the pick tolerance of either end, and negative ones, take that end's exact point and tangent
// instead.
bool CElement::PointAndTangentAtDistance(double distance, double* x, double* y, double* angle, GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return false;
    const double pick = ProgramContext().PickTolerance;
    if (distance < pick)
        return GetEndPoint(0, x, y, curve) && GetEndTangentAngle(0, angle, curve);
    if (std::fabs(gk_curve_length(curve) - distance) < pick)
        return GetEndPoint(1, x, y, curve) && GetEndTangentAngle(1, angle, curve);
    const int n = GetSegmentCount(curve);
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        CSegment segment;
        if (!GetSegment(segment, i, false, curve))
            return false;
        const double length = segment.GetLength();
        // With segments of length 4 and 6 and a distance of 7, the first is passed and the point
        // lies 3 along the second. A distance exactly on a joint goes to the start of the next
        // segment.
        if (length > distance - s) {
            double px, py;
            if (!segment.PointAtDistance(distance - s, &px, &py))
                return false;
            // The point is already known; the projection supplies the tangent angle at it.
            return NearestPoint(px, py, x, y, angle, curve);
        }
        s += length;
    }
    return false;
}

// Sums the whole segments before index, then adds the covered part of that segment. The parameter
// t counts from the start of the polyline, so t - index is the fraction: lengths 3, 4 and 8 with
// index 2 and t = 2.25 give 7 + 2 = 9.
double CElement::LengthAtParameter(int index, double t, GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    if (!curve || curve->type != GK_TYPE_POLYLINE || index < 0 || index >= GetSegmentCount(curve))
        return 0.0;
    double sum = 0.0;
    CSegment segment;
    for (int i = 0; i < index; ++i)
        if (GetSegment(segment, i, false, curve))
            sum += segment.GetLength();
    if (!GetSegment(segment, index, false, curve))
        return sum;
    if (segment.isArc)
        return sum + std::fabs((t - index) * segment.radius * segment.sweep);
    return sum + std::fabs((t - index) * segment.GetLength());
}

// The index matters only for arcs and polylines, where a straight segment has no centre and gives
// false. Circles and ellipses use their one centre.
bool CElement::GetSegmentCenter(int index, CPointListPoint* out)
{
    GkPoint c{0, 0};
    switch (m_kind) {
    case ELEM_ARC:
    case ELEM_POLYLINE: {
        CSegment segment;
        if (!GetSegment(segment, index, false, GetCurve(1)) || !segment.isArc)
            return false;
        *out = CPointListPoint(segment.centreX, segment.centreY, 1);
        return true;
    }
    case ELEM_CIRCLE:
        if (!gk_arc_get_data(GetCurve(1), &c, nullptr, nullptr, nullptr, nullptr))
            return false;
        break;
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC: {
        double a, b, w;
        if (!GetCurve(1) || !gk_conic_get_ellipse(GetCurve(1), &c, &a, &b, &w))
            return false;
        break;
    }
    default:
        return false;
    }
    *out = CPointListPoint(c.x, c.y, 1);
    return true;
}

// Keeps the given point if it lies on the curve within the pick tolerance, or if the line is
// infinite and so has no end to fall back on. Otherwise the chosen end replaces it.
void CElement::PointOnOrEnd(int end, double x, double y, double* outX, double* outY)
{
    *outX = x;
    *outY = y;
    if (IsInfiniteLine())
        return;
    GkCurve* curve = GetCurve(0);
    GkPoint q{x, y};
    if (curve && gk_curve_hit_test(curve, &q, ProgramContext().PickTolerance, nullptr, nullptr))
        return;
    GetEndPoint(end ? 1 : 0, outX, outY);
}

bool CElement::IsAllStraight(GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    std::vector<GkVertex> v;
    if (!PolylineVertices(curve, v))
        return false;
    // The last vertex is left out because no segment leaves it, so its bulge has no effect.
    for (size_t i = 0; i + 1 < v.size(); ++i)
        if (v[i].bulge != 0.0)
            return false;
    return true;
}

// Drops a perpendicular from (fx, fy) and returns the foot nearest to (rx, ry). The outputs stay
// untouched when there is none.
bool CElement::FindPerpendicularPoint(double fx, double fy, double rx, double ry, double* outX, double* outY)
{
    PerpendicularSearch search{rx, ry};
    switch (m_kind) {
    case ELEM_POINT:
        return false;
    case ELEM_LINE: {
        double ax, ay, bx, by;
        if (GetEndPoint(0, &ax, &ay) && GetEndPoint(1, &bx, &by))
            search.OfferProjection(fx, fy, ax, ay, bx, by);
        break;
    }
    case ELEM_CIRCLE: {
        GkPoint c;
        double r;
        if (gk_arc_get_data(GetCurve(1), &c, &r, nullptr, nullptr, nullptr))
            search.OfferCircle(fx, fy, c.x, c.y, r, nullptr);
        break;
    }
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
    case ELEM_SMART_SHAPE: {
        CPointList vertices;
        if (!GetVertices(vertices, GetCurve(0)))
            break;
        // Repeating the first vertex lets the last group of three reach across the closing joint.
        if (IsClosed() && !vertices.empty())
            vertices.AddCopy(*vertices[0]);
        // These kinds are approximated by arcs through each run of three successive vertices:
        // 0-1-2, then 1-2-3 and so on. A run that gives no arc is skipped.
        for (size_t i = 0; i + 2 < vertices.size(); ++i) {
            CSegment arc;
            if (!ArcSegmentThroughPoints(*vertices[i], *vertices[i + 1], *vertices[i + 2], &arc) ||
                !arc.isArc)
                continue;
            search.OfferCircle(fx, fy, arc.centreX, arc.centreY, arc.radius, &arc);
        }
        break;
    }
    default: {
        CSegmentList segments;
        if (!GetSegments(segments, false))
            break;
        for (const auto& s : segments) {
            if (s->isArc)
                search.OfferCircle(fx, fy, s->centreX, s->centreY, s->radius, s.get());
            else
                search.OfferProjection(fx, fy, s->startX, s->startY, s->endX, s->endY);
        }
        break;
    }
    }
    if (!search.found)
        return false;
    *outX = search.bestX;
    *outY = search.bestY;
    return true;
}

bool TangentPointsFromPoint(double px, double py, double cx, double cy, double r, CPointListPoint* t1,
                            CPointListPoint* t2)
{
    const double d = std::hypot(cx - px, cy - py);
    if (d <= r)
        return false;
    // The tangent length l and the half angle a come from the right triangle of P, the centre and
    // a touching point. For P = (0, 0), centre (5, 0) and r = 3, l is 4 and the points are (3.2,
    // 2.4) and (3.2, -2.4).
    const double a = std::asin(r / d), l = std::sqrt(d * d - r * r), h = std::atan2(cy - py, cx - px);
    *t1 = CPointListPoint(px + l * std::cos(h + a), py + l * std::sin(h + a), 1);
    *t2 = CPointListPoint(px + l * std::cos(h - a), py + l * std::sin(h - a), 1);
    return true;
}

bool CircleCenterThrough3Points(const CPointListPoint& a, const CPointListPoint& b, const CPointListPoint& c,
                                CPointListPoint* centre)
{
    CSegment arc;
    if (!ArcSegmentThroughPoints(a, b, c, &arc) || !arc.isArc)
        return false;
    *centre = CPointListPoint(arc.centreX, arc.centreY, 1);
    return true;
}

void CElement::MakeLongLineThrough(double px, double py, double qx, double qy, double r)
{
    // The line reaches m to both sides of P. As |dx| + |dy| is at least the distance to Q, Q lies
    // on it when r is not negative: P = (0, 0), Q = (3, 4) and r = 1 give m = 17, while Q is 5
    // away.
    const double m = std::fabs(qy - py) + std::fabs(qx - px) + 10 * r;
    const double h = std::atan2(qy - py, qx - px);
    MakeSegment(CPointListPoint(px + m * std::cos(h), py + m * std::sin(h)),
                CPointListPoint(px - m * std::cos(h), py - m * std::sin(h)), ELEM_LINE);
}

// Here d is half the length, so the segment is 2d long and starts on the side the angle points to.
void CElement::MakeCenteredSegment(double cx, double cy, double angle, double d)
{
    MakeSegment(CPointListPoint(cx + d * std::cos(angle), cy + d * std::sin(angle)),
                CPointListPoint(cx - d * std::cos(angle), cy - d * std::sin(angle)), ELEM_LINE);
}

void CElement::MakeSegmentAtAngle(double x, double y, double angle, double length)
{
    MakeSegment(CPointListPoint(x, y),
                CPointListPoint(x + length * std::cos(angle), y + length * std::sin(angle)), ELEM_LINE);
}

bool CElement::MakeSector(double cx, double cy, double radius, double startAngle, double sweep)
{
    // The arc is one exact bulge, tan(sweep / 4), signed with its direction.
    const double a1 = startAngle + sweep;
    // The outline runs from the centre along one radius, round the arc and back. Radius 10 with a
    // sweep of 90° from angle 0 gives (10, 0) with bulge 0.414, then (0, 10). The sweep must stay
    // short of a full turn, where the tangent has its pole.
    std::vector<GkVertex> v = {
        {cx, cy, 0.0},
        {cx + radius * std::cos(startAngle), cy + radius * std::sin(startAngle), std::tan(sweep / 4)},
        {cx + radius * std::cos(a1), cy + radius * std::sin(a1), 0.0},
        {cx, cy, 0.0}};
    GkCurve* built = PolylineFromVertices(v);
    if (!built)
        return false;
    SetPolylineCurve(built, true);
    return true;
}

// Divides the element into count equal parts and appends a point element at each division. Open
// elements get count - 1 points because their ends are left out; a circle gets count.
int CElement::PlaceDivisionPoints(CDDKCurves* list, int count, const CDivisionPointSettings& settings)
{
    if (!list || count < 1)
        return 0;
    auto place = [&](double x, double y, double angle) {
        CElement* point = list->AddNew();
        double a = settings.angle;
        if (settings.alignWithElement)
            a += angle;
        point->SetPoint(x, y, settings.symbolMode, settings.sizeInUnits, settings.size, settings.label, a);
    };
    switch (m_kind) {
    case ELEM_LINE: {
        double sx, sy, ex, ey;
        if (!GetEndPoint(0, &sx, &sy) || !GetEndPoint(1, &ex, &ey))
            return 0;
        const double l = std::hypot(ex - sx, ey - sy);
        if (count - 1 <= 0 || l < kZero)
            return 0;
        // A line of length 10 with count 4 has a step of 2.5 and gets points at 2.5, 5 and 7.5.
        const double step = l / count, ux = (ex - sx) / l, uy = (ey - sy) / l;
        for (int i = 1; i < count; ++i)
            place(sx + i * step * ux, sy + i * step * uy, std::atan2(uy, ux));
        return count - 1;
    }
    case ELEM_CIRCLE: {
        GkPoint c;
        double r;
        if (!gk_arc_get_data(GetCurve(1), &c, &r, nullptr, nullptr, nullptr))
            return 0;
        const double step = 2 * kPi / count;
        for (int i = 1; i <= count; ++i) {
            // The last point lies exactly at angle 0.
            const double a = i == count ? 0.0 : i * step;
            place(c.x + r * std::cos(a), c.y + r * std::sin(a), i * step);
        }
        return count;
    }
    case ELEM_ARC:
    case ELEM_POLYLINE:
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
    case ELEM_SMART_SHAPE:
    case ELEM_REGION:
    case ELEM_METAFILE:
    case ELEM_IMAGE:
        break;
    default:
        return 0;
    }
    GkCurve* curve = GetCurve(0);
    CSegmentList segments;
    if (!curve || !GetSegments(segments, false, curve) || segments.empty())
        return 0;
    const double step = gk_curve_length(curve) / count;
    if (step < kZero)
        return 0;
    const bool closed = IsClosed();
    const int planned = closed ? count : count - 1;
    int placed = 0;
    auto placeAt = [&](double x, double y) {
        double fx = x, fy = y, angle = 0.0;
        // Only the angle is used from the projection; the point stays at x, y. If the projection
        // fails, the angle remains 0.
        NearestPoint(x, y, &fx, &fy, &angle, curve);
        place(x, y, angle);
        ++placed;
    };
    // A closed curve also gets a point at its joint, placed first and counted in planned.
    if (closed) {
        const CSegment& last = *segments.back();
        placeAt(last.endX, last.endY);
    }
    // The distance walked since the last division point, carried over segment joints. With a step
    // of 4 and two segments of 6, the first gets a point at 4 and leaves 2, so the second gets its
    // point 2 along.
    double carry = 0.0;
    for (const auto& s : segments) {
        if (placed >= planned)
            break;
        const double d = s->GetLength();
        // When a division falls exactly on the end of a segment, this test fails and carry grows
        // to a full step. The next segment then places the point at its own start, so the joint is
        // not marked twice.
        if (d > step - carry) {
            double at = step - carry;
            double rest = d;
            // The small allowance and the min below keep a division that rounding has pushed just
            // past the segment's end.
            while (placed < planned && at <= d + 1e-12) {
                double x, y;
                if (!s->PointAtDistance(std::min(at, d), &x, &y))
                    break;
                placeAt(x, y);
                rest = d - at;
                at += step;
                if (!(rest > step))
                    break;
            }
            carry = rest;
        } else {
            carry += d;
        }
    }
    return planned;
}

void GetKindName(std::string& out, int kind)
{
    const int id = KindNameStringId(kind);
    out = id ? LoadString(id) : std::string();
}

void NormalizeAngleFrom(double* angle, double base)
{
    // Written as a negated range so that NaN, which fails both comparisons, is caught as well. The
    // limit also keeps the loops below short.
    if (!(*angle >= -100 && *angle <= 100)) {
        *angle = 0.0;
        return;
    }
    // With base 0, an angle of 7 becomes about 0.717. An angle exactly at either bound is left as
    // it is.
    while (*angle > base + 2 * kPi)
        *angle -= 2 * kPi;
    while (*angle < base)
        *angle += 2 * kPi;
}

void NormalizeAngleBetween(double* angle, double a, double b)
{
    if (!(*angle >= -100 && *angle <= 100)) {
        *angle = 0.0;
        return;
    }
    const double p = std::fabs(b - a);
    // Without a positive period the loops below would never move the angle, so it is returned
    // unchanged.
    if (!(p > 0))
        return;
    // With a = -π and b = π, an angle of 4 becomes about -2.283.
    while (*angle > b)
        *angle -= p;
    while (*angle < a)
        *angle += p;
}
