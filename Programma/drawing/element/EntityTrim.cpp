// Trimming to a curve position, vertex editing and refitting polylines as
// lines and arcs.
#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/EntityOps.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/element/ShapePayloads.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kZero = 1e-7;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

bool Near(const GkVertex& a, const GkVertex& b)
{
    return std::fabs(a.x - b.x) < kZero && std::fabs(a.y - b.y) < kZero;
}

// Segment index and local parameter of a polyline position, clamped to the curve.
void Locate(const std::vector<GkVertex>& v, const GkCurveParam& p, int* i, double* u)
{
    // A polyline of n vertices has n - 1 segments, the last with index n - 2. For four vertices, t
    // = 2.25 gives segment 2 and u = 0.25, while the very end, t = 3, is clamped to segment 2 and
    // u = 1 instead of a segment that does not exist.
    const int last = int(v.size()) - 2;
    *i = std::clamp(int(std::floor(p.t)), 0, std::max(last, 0));
    *u = std::clamp(p.t - *i, 0.0, 1.0);
}

// Polyline vertices from the start to the position, or from it to the end.
std::vector<GkVertex> Head(const std::vector<GkVertex>& v, const GkCurveParam& p, const GkPoint& at)
{
    int i;
    double u;
    Locate(v, p, &i, &u);
    // Vertices 0 to i are kept. The bulge of vertex i described its whole segment, so it is cut
    // down to the part from 0 to u.
    std::vector<GkVertex> out(v.begin(), v.begin() + i + 1);
    out.back().bulge = gk_arc_sub_bulge(v[size_t(i)].bulge, 0.0, u);
    // When the cut falls on vertex i, the remaining piece would have no length, so that vertex
    // becomes the end. Either way the last vertex carries a bulge of 0, as no segment leaves it.
    if (Near(out.back(), GkVertex{at.x, at.y, 0}))
        out.back().bulge = 0.0;
    else
        out.push_back({at.x, at.y, 0.0});
    return out;
}

std::vector<GkVertex> Tail(const std::vector<GkVertex>& v, const GkCurveParam& p, const GkPoint& at)
{
    int i;
    double u;
    Locate(v, p, &i, &u);
    // The cut point becomes the first vertex and takes the bulge for the rest of its segment, from
    // u to 1.
    std::vector<GkVertex> out{{at.x, at.y, gk_arc_sub_bulge(v[size_t(i)].bulge, u, 1.0)}};
    for (size_t k = size_t(i) + 1; k < v.size(); ++k) {
        // A vertex that coincides with the one before is dropped, but its bulge is taken over,
        // because a bulge belongs to the segment leaving the vertex.
        if (Near(out.back(), v[k])) {
            out.back().bulge = v[k].bulge;
            continue;
        }
        out.push_back(v[k]);
    }
    return out;
}

// Polar angle seen from the centre, axis turned by w, to the ellipse's own
// angle parameter, kept in the same half turn.
double PolarToParameter(double th, double a, double b)
{
    // A point at parameter u is (a cos u, b sin u), hence tan u = tan th * a / b. The arctangent
    // gives an angle within a quarter turn of zero, and the loop adds half turns to come back
    // beside th. For a = 2, b = 1 and th = 2.356 it gives -1.107, and one half turn makes that
    // 2.034.
    double u = std::atan(std::tan(th) * a / b);
    for (int k = 0; k < 64 && std::fabs(u - th) > 1.570796326794897; ++k)
        u += u <= th ? kPi : -kPi;
    return u;
}

double CcwSweep(double from, double to)
{
    // The remainder keeps the sign of its dividend, so a negative one is lifted by a full turn and
    // the result is at least 0. From 3 to -3 gives -6, then about 0.283.
    double s = std::fmod(to - from, kTwoPi);
    if (s < 0)
        s += kTwoPi;
    return s;
}

// The element becomes the arc about c from s to e in the direction (1 ccw);
// coinciding ends give the whole circle, as two half arcs.
bool MakeArcAbout(CElement* element, GkPoint c, GkPoint s, GkPoint e, int direction)
{
    // A start point on the centre has no direction and no radius.
    if (std::hypot(s.x - c.x, s.y - c.y) < kZero)
        return false;
    const double a0 = std::atan2(s.y - c.y, s.x - c.x), a1 = std::atan2(e.y - c.y, e.x - c.x);
    // A clockwise arc from s to e covers the same angle as a counterclockwise one from e to s, so
    // the sweep is positive both ways and the sign goes into the bulge.
    double sweep = direction == 1 ? CcwSweep(a0, a1) : CcwSweep(a1, a0);
    std::vector<GkVertex> v;
    if (std::fabs(s.x - e.x) + std::fabs(s.y - e.y) < kZero || sweep < 1e-12) {
        const double b = direction == 1 ? 1.0 : -1.0;
        // A bulge of 1 is a half circle, since tan(180 / 4) = 1 in degrees. The middle vertex is s
        // reflected through the centre.
        v = {{s.x, s.y, b}, {c.x - (s.x - c.x), c.y - (s.y - c.y), b}, {s.x, s.y, 0.0}};
    } else {
        // The bulge is the tangent of a quarter of the sweep, negative for clockwise: 90 degrees
        // counterclockwise gives about 0.414.
        v = {{s.x, s.y, (direction == 1 ? 1 : -1) * std::tan(sweep / 4)}, {e.x, e.y, 0.0}};
    }
    GkCurve* curve = PolylineFromVertices(v);
    if (!curve)
        return false;
    // The curve goes in as a polyline first, then is detached and set again with the arc kind, so
    // the same curve object stays with the element.
    element->SetPolylineCurve(curve, true);
    element->SetCurve(element->DetachCurve(), false, ELEM_ARC);
    return true;
}

bool EllipseOf(CElement* element, GkPoint* c, double* a, double* b, double* w)
{
    GkCurve* conic = element->GetCurve(1);
    return conic && conic->type == GK_TYPE_CONIC && gk_conic_get_ellipse(conic, c, a, b, w);
}

} // namespace

// TrimTo asks this first, and its switch has a case for each kind accepted here. A kind added in
// one place needs the other as well.
bool CElement::CanTrim()
{
    switch (m_kind) {
    case ELEM_LINE:
    case ELEM_ARC:
    case ELEM_CIRCLE:
    case ELEM_POLYLINE:
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
    case ELEM_SMART_SHAPE:
        return true;
    default:
        return false;
    }
}

namespace {

// The cut point is computed before anything is altered, because the position refers to the
// untrimmed curve. Each case then rebuilds the element between that point and the end that is
// kept.
bool TrimTo(CElement* e, const GkCurveParam& param, bool start)
{
    if (!e->CanTrim())
        return false;
    CPointListPoint at;
    if (!e->CurvePointAt(&at, param.t, param.index))
        return false;
    const GkPoint p{at.x, at.y};
    switch (e->GetKind()) {
    case ELEM_LINE: {
        CPointListPoint s, end;
        if (!e->GetEndPointXY(0, &s) || !e->GetEndPointXY(1, &end))
            return false;
        if (start)
            e->MakeSegment(at, end, ELEM_LINE);
        else
            e->MakeSegment(s, at, ELEM_LINE);
        return true;
    }
    case ELEM_ARC: {
        CSegment seg;
        if (!e->GetSegment(seg, 0, false, e->GetCurve(1)) || !seg.isArc)
            return false;
        const GkPoint c{seg.centreX, seg.centreY};
        if (start)
            return MakeArcAbout(e, c, p, {seg.endX, seg.endY}, seg.sense);
        return MakeArcAbout(e, c, {seg.startX, seg.startY}, p, seg.sense);
    }
    case ELEM_CIRCLE: {
        GkPoint c;
        double r;
        int32_t direction = 1;
        if (!gk_arc_get_data(e->GetCurve(1), &c, &r, nullptr, nullptr, &direction))
            return false;
        // A circle has no ends, so the point at angle 0 serves as the one that is kept. On a
        // counterclockwise circle cut at the top, trimming the start leaves the 270 degrees from
        // the top round to angle 0, and trimming the end leaves the 90 degrees from angle 0 to the
        // top.
        const GkPoint zero{c.x + r, c.y};
        if (start)
            return MakeArcAbout(e, c, p, zero, direction == 1 ? 1 : -1);
        return MakeArcAbout(e, c, zero, p, direction == 1 ? 1 : -1);
    }
    case ELEM_SPLINE:
    case ELEM_SMART_SHAPE:
        // These are cut as polylines. The point p was taken from the old curve before the
        // conversion, and the case below uses it as the new end.
        if (!e->ConvertToPolyline())
            return false;
        [[fallthrough]];
    case ELEM_POLYLINE: {
        std::vector<GkVertex> v;
        if (!PolylineVertices(e->GetCurve(1), v) || v.size() < 2)
            return false;
        // The vertices are replaced inside the existing curve object, so MainCurveEdited has to
        // follow to tell the element about it.
        if (!ReplacePolylineVertices(e->GetCurve(1), start ? Tail(v, param, p) : Head(v, param, p)))
            return false;
        e->MainCurveEdited();
        return true;
    }
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC: {
        GkPoint c;
        double a, b, w;
        if (!EllipseOf(e, &c, &a, &b, &w))
            return false;
        // The direction from the centre, less the axis angle, is a polar angle; the arc limits set
        // below are ellipse parameters, which differ from it unless a equals b.
        double u = PolarToParameter(std::atan2(p.y - c.y, p.x - c.x) - w, a, b);
        if (e->GetKind() == ELEM_ELLIPSE) {
            // A whole ellipse counts as running from 0 to a full turn. A cut at a quarter turn
            // leaves the last three quarters when the start is trimmed and the first quarter when
            // the end is.
            NormalizeAngleFrom(&u, 0.0);
            return start ? e->SetEllipticalArc(c.x, c.y, a, b, w, u, kTwoPi, true, true)
                         : e->SetEllipticalArc(c.x, c.y, a, b, w, 0.0, u, true, true);
        }
        CEllipticalArcData* data = e->GetEllipticalArcData();
        if (!data)
            return false;
        // Both limits are copied out before SetEllipticalArc replaces the data they come from.
        const double s0 = data->start, e0 = data->end;
        // Keep the parameter within the arc's own turn.
        while (u < s0 - 1e-12)
            u += kTwoPi;
        // An arc may run past a full turn. With limits 5 and 7, a cut found at 0.5 is raised to
        // about 6.783 and so falls between them. The small margin in the loop above keeps a cut at
        // the start itself from jumping a whole turn through rounding.
        while (u > s0 + kTwoPi)
            u -= kTwoPi;
        return start ? e->SetEllipticalArc(c.x, c.y, a, b, w, u, e0, true, true)
                     : e->SetEllipticalArc(c.x, c.y, a, b, w, s0, u, true, true);
    }
    default:
        return false;
    }
}

} // namespace

bool CElement::TrimStartTo(const GkCurveParam& param)
{
    return TrimTo(this, param, true);
}

bool CElement::TrimEndTo(const GkCurveParam& param)
{
    return TrimTo(this, param, false);
}

bool CElement::TrimStartAtPoint(const CPointListPoint& point)
{
    GkCurveParam p{0, 0};
    if (!ProjectPoint(&p.index, &p.t, point.x, point.y, nullptr))
        return false;
    return TrimStartTo(p);
}

bool CElement::TrimEndAtPoint(const CPointListPoint& point)
{
    GkCurveParam p{0, 0};
    if (!ProjectPoint(&p.index, &p.t, point.x, point.y, nullptr))
        return false;
    return TrimEndTo(p);
}

// The end is trimmed first in both branches. If the start then cannot be trimmed, the result is
// false but the end stays cut.
bool CElement::TrimToRange(const GkCurveParam& from, const GkCurveParam& to)
{
    if (from.index == to.index) {
        // Trimming the end may change the kind of curve and with it the meaning of its parameters:
        // a circle becomes an arc. The start is therefore remembered as a point and projected
        // again on the shortened curve.
        CPointListPoint remembered;
        if (!CurvePointAt(&remembered, from.t, from.index) || !TrimEndTo(to))
            return false;
        GkCurveParam p{0, 0};
        if (!ProjectPoint(&p.index, &p.t, remembered.x, remembered.y, nullptr))
            return false;
        return TrimStartTo(p);
    }
    return TrimEndTo(to) && TrimStartTo(from);
}

// Guards what must be left over: a polyline keeps at least one segment, a spline two points and a
// region loop three segments. For a region it is enough that one loop can spare a vertex.
bool CElement::CanDeleteVertex()
{
    switch (m_kind) {
    case ELEM_POLYLINE:
        return GetClosedSegmentCount() > 1;
    case ELEM_SPLINE: {
        CSplineData* data = GetSplineData();
        return data && data->points.size() > 2;
    }
    case ELEM_REGION: {
        if (GetSegmentCount(GetCurve(1)) >= 4)
            return true;
        if (CElementPayload* payload = GetPayload())
            for (int i = 0; i < payload->BoundaryCount(); ++i)
                if (CElement* b = payload->BoundaryAt(i); b && b->GetSegmentCount(b->GetCurve(1)) > 3)
                    return true;
        return false;
    }
    default:
        return false;
    }
}

namespace {

// The data must be a copy, not the element's live payload, since the setters replace that payload
// while the tangents are still being read. Both callers pass a clone.
bool RebuildSpline(CElement* e, CPointList& points, const CSplineData& data)
{
    if (data.controlPoints)
        return e->SetSplineControlPoints(&points);
    if (data.withTangents)
        return e->SetSplineWithTangents(&points, data.startTangent[0], data.startTangent[1],
                                        data.endTangent[0], data.endTangent[1]);
    return e->SetSplineThroughPoints(&points);
}

} // namespace

bool CElement::DeleteVertex(int index)
{
    if (!CanDeleteVertex())
        return false;
    if (m_kind == ELEM_POLYLINE) {
        std::vector<GkVertex> v;
        // An index equal to the segment count is allowed, because n segments have n + 1 vertices.
        if (index < 0 || index > GetSegmentCount(GetCurve(1)) || !PolylineVertices(GetCurve(1), v))
            return false;
        const bool closed = IsClosed();
        if (closed && (index == 0 || index == int(v.size()) - 1)) {
            // The shared start and end of a closed outline go together; the
            // outline stays closed through its new first vertex.
            v.erase(v.begin());
            // For A B C D A, erasing the first vertex leaves B C D A, and overwriting the last
            // gives B C D B.
            v.back() = GkVertex{v.front().x, v.front().y, 0.0};
        } else {
            // The bulge of the removed vertex goes with it; the one before keeps its own bulge,
            // which now spans to the following vertex.
            v.erase(v.begin() + index);
        }
        if (!ReplacePolylineVertices(GetCurve(1), v))
            return false;
        MainCurveEdited();
        return true;
    }
    if (m_kind == ELEM_SPLINE) {
        CSplineData* data = GetSplineData();
        if (!data || index < 0 || index >= int(data->points.size()))
            return false;
        auto copy = std::unique_ptr<CElementPayload>(data->Clone());
        auto* saved = static_cast<CSplineData*>(copy.get());
        CPointList points(saved->points);
        points.RemoveAt(index);
        return RebuildSpline(this, points, *saved);
    }
    CElementPayload* payload = GetPayload();
    return payload && payload->DeleteRegionVertex(*this, index);
}

bool CElement::CanInsertVertex()
{
    return m_kind == ELEM_POLYLINE || m_kind == ELEM_SPLINE || m_kind == ELEM_REGION;
}

bool CElement::InsertVertexNear(CPointListPoint q)
{
    // A whole-number parameter is a vertex. Counting from just above it, 2.00000001 is taken as
    // vertex 2, where a new vertex would make a segment of no length.
    auto onVertex = [](double t) { return t < kZero || t - std::floor(t) < kZero; };
    if (m_kind == ELEM_POLYLINE) {
        GkCurve* curve = GetCurve(1);
        GkCurveParam p{0, 0};
        CPointListPoint foot;
        bool projected = ProjectPoint(&p.index, &p.t, q.x, q.y, &foot, curve);
        const double d = projected ? std::hypot(q.x - foot.x, q.y - foot.y) : 0.0;
        if (!IsClosed()) {
            // A point nearer to an open end than to any foot goes beyond that end.
            double sx, sy, ex, ey;
            if (!GetEndPoint(0, &sx, &sy, curve) || !GetEndPoint(1, &ex, &ey, curve))
                return false;
            const double ds = std::hypot(q.x - sx, q.y - sy), de = std::hypot(q.x - ex, q.y - ey);
            // A foot at either end of the curve means the point lies past that end. For a line
            // from (0, 0) to (10, 0) and a point at (12, 1), the foot is (10, 0) and the end is
            // nearer than the start, so the vertex is appended. Equal distances also go to the
            // end.
            if (!projected || d > std::min(ds, de) ||
                (p.t < curve->start.t + kZero || p.t > curve->end.t - kZero))
                return InsertVertex(q.x, q.y, 0, de <= ds ? 1 : -1);
        }
        if (!projected || onVertex(p.t))
            return false;
        // The whole part of the parameter is the index of the segment to split.
        return InsertVertex(q.x, q.y, int(std::floor(p.t)), 0);
    }
    if (m_kind == ELEM_SPLINE) {
        CSplineData* data = GetSplineData();
        GkCurve* display = GetCurve(0);
        if (!data || !display || data->points.empty())
            return false;
        GkPoint qq{q.x, q.y}, foot;
        GkCurveParam p{0, 0};
        gk_curve_project_point(display, &qq, &p, &foot);
        const double pick = ProgramContext().PickTolerance;
        // A foot within pick distance of a defining point is refused, which keeps two points from
        // crowding together.
        for (const auto& point : data->points)
            if (std::fabs(point->x - foot.x) + std::fabs(point->y - foot.y) <= pick)
                return false;
        // The defining point after which the new one goes: the last whose own
        // position along the curve lies before the foot's.
        int after = -1;
        for (int i = 0; i < int(data->points.size()); ++i) {
            GkPoint d{data->points[size_t(i)]->x, data->points[size_t(i)]->y}, f;
            GkCurveParam pd{0, 0};
            gk_curve_project_point(display, &d, &pd, &f);
            if (pd.t <= p.t)
                after = i;
        }
        // With points at parameters 0, 1.2 and 2.6 and a foot at 2.0, the last one before it has
        // index 1, so the new point goes in at 2. If none lies before the foot, it goes in at 0.
        int at = after + 1;
        if (!data->controlPoints) {
            double sx, sy, ex, ey;
            GetEndPoint(0, &sx, &sy, display);
            GetEndPoint(1, &ex, &ey, display);
            const double ds = std::hypot(q.x - sx, q.y - sy), de = std::hypot(q.x - ex, q.y - ey);
            const double dd = std::hypot(q.x - foot.x, q.y - foot.y);
            if (!IsClosed() && dd > std::min(ds, de))
                at = de <= ds ? int(data->points.size()) : 0;
        }
        auto copy = std::unique_ptr<CElementPayload>(data->Clone());
        auto* saved = static_cast<CSplineData*>(copy.get());
        CPointList points(saved->points);
        // The given point itself is inserted, not its foot, so the spline bends towards it.
        points.InsertPoint(std::clamp(at, 0, int(points.size())), q.x, q.y, 1);
        return RebuildSpline(this, points, *saved);
    }
    if (m_kind == ELEM_REGION) {
        CElementPayload* payload = GetPayload();
        if (!payload)
            return false;
        // The value -2 means no loop found yet, -1 is the region's outline, and 0 upwards are its
        // boundaries.
        int bestLoop = -2, bestSegment = 0;
        double best = 0.0;
        // Returns false when the foot falls on a vertex, and that ends the whole insertion,
        // whichever loop is nearest. A loop without a curve or a foot is merely passed over.
        auto tryLoop = [&](GkCurve* curve, int loop) -> bool {
            GkPoint qq{q.x, q.y}, foot;
            GkCurveParam p{0, 0};
            if (!curve || !gk_curve_project_point(curve, &qq, &p, &foot))
                return true;
            if (onVertex(p.t))
                return false;
            const double d = std::hypot(q.x - foot.x, q.y - foot.y);
            if (bestLoop == -2 || d < best) {
                best = d;
                bestLoop = loop;
                bestSegment = int(std::floor(p.t));
            }
            return true;
        };
        if (!tryLoop(GetCurve(1), -1))
            return false;
        for (int i = 0; i < payload->BoundaryCount(); ++i)
            if (CElement* b = payload->BoundaryAt(i); b && !tryLoop(b->GetCurve(1), i))
                return false;
        return bestLoop != -2 && payload->InsertRegionVertex(*this, bestLoop, bestSegment, q);
    }
    return false;
}

// Works greedily: from each point it looks for the longest run that fits one arc, and puts a
// straight segment where none does. The result is gathered in a separate element and written back
// at the end, so a failure leaves the curve as it was.
void CElement::RefitCurve(double tolerance, GkCurve* curve, bool force)
{
    if (m_kind == ELEM_REGION && !curve) {
        RefitCurve(tolerance, GetCurve(1), force);
        if (CElementPayload* payload = GetPayload())
            for (int i = 0; i < payload->BoundaryCount(); ++i)
                if (CElement* b = payload->BoundaryAt(i))
                    b->RefitCurve(tolerance, nullptr, force);
        return;
    }
    if (!curve)
        curve = GetCurve(1);
    std::vector<GkVertex> v;
    // Fewer than six vertices are not worth refitting, and a curve that already has arcs is left
    // alone unless the caller forces it.
    if (!PolylineVertices(curve, v) || v.size() < 6 || (!IsAllStraight(curve) && !force))
        return;
    // The points: vertices, arcs flattened at half the tolerance.
    std::vector<GkPoint> pts{{v[0].x, v[0].y}};
    // Dropping points that repeat the last one keeps segments of no length out of the fit, and
    // lets the end of each segment be added below even if the flattened arc already supplied it.
    auto add = [&](const GkPoint& p) {
        if (std::hypot(p.x - pts.back().x, p.y - pts.back().y) >= kZero)
            pts.push_back(p);
    };
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const GkPoint s{v[i].x, v[i].y}, e{v[i + 1].x, v[i + 1].y};
        if (std::fabs(v[i].bulge) > kZero) {
            GkCurvePtr arc(gk_arc_new_bulge(&s, &e, v[i].bulge));
            GkCurvePtr flat(arc ? FlattenCurve(arc.get(), tolerance / 2) : nullptr);
            std::vector<GkVertex> f;
            if (flat && PolylineVertices(flat.get(), f))
                for (size_t k = 1; k < f.size(); ++k)
                    add({f[k].x, f[k].y});
        }
        add(e);
    }
    const int n = int(pts.size());
    auto dist = [&](int a, int b) {
        return std::hypot(pts[size_t(a)].x - pts[size_t(b)].x, pts[size_t(a)].y - pts[size_t(b)].y);
    };
    auto differ = [&](int a, int b) {
        return std::fabs(pts[size_t(a)].x - pts[size_t(b)].x) >= kZero ||
               std::fabs(pts[size_t(a)].y - pts[size_t(b)].y) >= kZero;
    };
    auto cp = [&](int i) { return CPointListPoint(pts[size_t(i)].x, pts[size_t(i)].y); };
    CElement built;
    built.MakePolyline(pts[0].x, pts[0].y);
    auto appendArc = [&](int m, int u) {
        built.AppendArc3(0, 0, pts[size_t(m)].x, pts[size_t(m)].y, pts[size_t(u)].x, pts[size_t(u)].y);
    };
    int p = 0;
    while (p < n) {
        // Fewer than three points remain, which cannot define a circle, so they are added as plain
        // vertices.
        if (p >= n - 2) {
            built.AddVertex(pts[size_t(p)].x, pts[size_t(p)].y);
            ++p;
            continue;
        }
        int best = -1;
        // The circle goes through the first, middle and last point of the run. The run grows one
        // point at a time and stops at the first failure, so best holds the last length that
        // passed.
        for (int j = p + 2; j < n; ++j) {
            CPointListPoint c;
            if (!CircleCenterThrough3Points(cp(p), cp((p + j) / 2), cp(j), &c))
                break;
            const double r = std::hypot(pts[size_t(p)].x - c.x, pts[size_t(p)].y - c.y);
            // A radius this large is treated as straight.
            if (r > 10000 || r < -10000)
                break;
            bool fits = true;
            for (int k = p; k <= j && fits; ++k)
                fits = std::fabs(std::hypot(pts[size_t(k)].x - c.x, pts[size_t(k)].y - c.y) - r) <= tolerance;
            // Points on the circle are not enough, the chords between them must stay close too.
            // The corners of a square of side 10 lie on a circle of radius 7.07, but its edge
            // midpoints are 5 from the centre, so a tolerance of 1 rejects it.
            for (int k = p; k < j && fits; ++k) {
                const double mx = (pts[size_t(k)].x + pts[size_t(k + 1)].x) / 2;
                const double my = (pts[size_t(k)].y + pts[size_t(k + 1)].y) / 2;
                fits = std::fabs(std::hypot(mx - c.x, my - c.y) - r) <= tolerance;
            }
            if (fits) {
                // The last two steps must lead onwards: the distance across both has to exceed
                // either one. Steps of 1 and 1 in nearly the same direction give almost 2 and
                // pass, while a step straight back gives 0 and fails.
                const double x = dist(j, j - 2), y = dist(j - 1, j - 2), z = dist(j - 1, j);
                fits = x - y >= kZero && x - z >= kZero;
            }
            if (!fits)
                break;
            best = j;
        }
        if (best >= 0) {
            const int m = (p + best) / 2;
            if (differ(p, best)) {
                appendArc(m, best);
            } else if (differ(m, p)) {
                // A run that closes on itself has the same first and last point, so one arc
                // through three points is not defined. It is made from two: for a run from 0 to
                // 16, one through 4 to 8 and one through 12 to 16.
                appendArc(p + (best - p) / 4, m);
                appendArc(p + 3 * (best - p) / 4, best);
            }
            // The next run begins at the point where this one ended, so the pieces join.
            p = best;
        } else {
            built.AddVertex(pts[size_t(p + 1)].x, pts[size_t(p + 1)].y);
            ++p;
        }
    }
    std::vector<GkVertex> out;
    if (!PolylineVertices(built.GetCurve(1), out) || !ReplacePolylineVertices(curve, out))
        return;
    // For a curve passed in from elsewhere, telling its owner about the change is left to the
    // caller.
    if (curve == GetCurve(1))
        MainCurveEdited();
}
