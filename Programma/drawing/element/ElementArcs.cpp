// Arc builders and the start and direction of curves.
#include "drawing/element/Element.h"

#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/element/PolylineBuild.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Lengths, angles and bulges below this count as zero throughout the builders here, so it serves
// as an absolute tolerance in drawing units and in radians alike.
constexpr double kZero = 1e-7;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Reduces the difference of two angles to a counter-clockwise turn in the range from 0 up to, but
// not including, 2 pi. From 0 to -pi/2, fmod gives -pi/2 and the added turn makes it 3 pi/2.
double CcwSweep(double a0, double a1)
{
    double s = std::fmod(a1 - a0, kTwoPi);
    if (s < 0)
        s += kTwoPi;
    // A tiny negative difference plus 2 pi can round to 2 pi itself. Returning 0 then keeps the
    // range half open, and callers that refuse a sweep below kZero see such a pair as coincident.
    return s < kTwoPi ? s : 0.0;
}

} // namespace

// The arc goes through its start, its middle at half the sweep, and the end given by the caller.
// The end is not recomputed from centre and angle, so rounding there cannot open a gap to whatever
// follows at that point.
bool CElement::AppendArcToPoint(double cx, double cy, double r, double a, double s, int, double ex, double ey)
{
    double x0 = cx + r * std::cos(a), y0 = cy + r * std::sin(a);
    double xm = cx + r * std::cos(a + s / 2), ym = cy + r * std::sin(a + s / 2);
    // An arc both shorter than 1 unit and turning less than 0.1 radian becomes a straight segment.
    // With s = 0.05, a radius of 5 gives length 0.25 and a line, while a radius of 50 gives 2.5
    // and stays an arc.
    if (std::fabs(r * s) >= 1.0 || std::fabs(s) >= 0.1)
        return AppendArc3(x0, y0, xm, ym, ex, ey);
    // The start is added just for a new curve. An existing curve is taken to end there already,
    // which is not checked.
    if (!m_curve && !AddVertex(x0, y0))
        return false;
    return AddVertex(ex, ey);
}

// The arc takes its starting direction from the curve so far, so there must be one. The kernel
// call changes m_curve in place, hence TouchGeometry afterwards.
bool CElement::AppendTangentArc(double ex, double ey)
{
    GkPoint end{ex, ey};
    if (!m_curve || !gk_polyline_append_tangent_arc(m_curve, &end))
        return false;
    TouchGeometry();
    return true;
}

bool CElement::AppendArcRecord(const CSegment& arc, bool reversed)
{
    return AppendArcCenter(arc.centreX, arc.centreY, arc.radius, arc.startAngle, arc.sweep, arc.sense,
                           reversed);
}

bool CElement::AppendSegmentRecord(const CSegment& segment)
{
    if (segment.isArc)
        return AppendArcRecord(segment, false);
    // A line record gives just its end, so the curve must already stand at the segment's start.
    return AddVertex(segment.endX, segment.endY);
}

// Mode -1 inserts at the front, 0 after the vertex at index, and other values append. The polyline
// is rebuilt from a changed vertex list, and the element keeps its old curve if that fails. A null
// curve means the element's own.
bool CElement::InsertVertex(double x, double y, int index, int mode, GkCurve* curve)
{
    // Only the element's own polyline can take the vertex.
    if (curve && curve != m_curve)
        return false;
    curve = m_curve;
    std::vector<GkVertex> v;
    if (!PolylineVertices(curve, v))
        return false;
    GkCurvePtr before(gk_curve_copy(curve));
    const int n0 = int(v.size());
    v.push_back(GkVertex{x, y, 0.0});
    int m = n0; // mode 1: stays last
    if (mode == -1)
        m = 0;
    else if (mode == 0)
        m = std::clamp(index + 1, 0, n0);
    if (m < n0) {
        for (int i = n0; i > m; --i)
            v[size_t(i)] = v[size_t(i - 1)];
        // A bulge belongs to the vertex its segment starts from, so the segment being split has
        // its bulge at m - 1. The new vertex starts the second part and takes the same value until
        // the shares are worked out.
        const double bulge = m > 0 ? v[size_t(m - 1)].bulge : 0.0;
        v[size_t(m)] = GkVertex{x, y, bulge};
        if (m > 0 && std::fabs(bulge) > kZero && before) {
            // The new vertex splits an arc: each part keeps its share of the sweep.
            GkPoint q{x, y}, foot;
            GkCurveParam p{0, 0};
            gk_curve_project_point(before.get(), &q, &p, &foot);
            // The whole part of the parameter counts segments, and the fraction is the share of
            // the segment before the new vertex.
            const double u = p.t - std::floor(p.t);
            const double theta = 4 * std::atan(bulge);
            // A bulge is the tangent of a quarter of the sweep, so the split is made on the angle
            // and not on the bulge. A half circle (bulge 1, theta pi) cut at u = 0.5 gives two
            // parts of tan(pi/8), about 0.414.
            v[size_t(m - 1)].bulge = std::tan(u * theta / 4);
            v[size_t(m)].bulge = std::tan((1 - u) * theta / 4);
        }
        if (m == 0)
            v[0].bulge = 0;
    }
    GkCurve* rebuilt = PolylineFromVertices(v);
    if (!rebuilt)
        return false;
    ReplaceCurve(rebuilt);
    TouchGeometry();
    return true;
}

// Unlike the other Set builders here, this one neither calls Clear nor sets m_kind, and a failed
// kernel call leaves the element as it was.
bool CElement::SetArcCenterPoints(double cx, double cy, double sx, double sy, double ex, double ey,
                                  int direction)
{
    GkPoint c{cx, cy}, s{sx, sy}, e{ex, ey};
    GkCurve* arc = gk_arc_new_center_points(&c, &s, &e, direction);
    if (!arc)
        return false;
    ReplaceCurve(arc);
    TouchGeometry();
    return true;
}

// The element is cleared first, so a failure does not bring back its former content.
bool CElement::SetArc3Points(double sx, double sy, double mx, double my, double ex, double ey, double* radius,
                             double* sweep, double* chord)
{
    Clear(false, false);
    if (!AppendArc3(sx, sy, mx, my, ex, ey))
        return false;
    m_kind = ELEM_ARC;
    if (chord)
        *chord = std::hypot(ex - sx, ey - sy);
    // Radius and sweep are read back from the built segment. If either is wanted and the segment
    // is not a real arc, the call returns false, with the kind and the chord already set.
    if (radius || sweep) {
        CSegment first;
        if (!GetSegment(first, 0, false, m_curve) || !first.isArc || std::fabs(first.sweep) < kZero)
            return false;
        if (radius)
            *radius = first.radius;
        if (sweep)
            *sweep = first.sweep;
    }
    return true;
}

// The radius comes from the start point, and the end point supplies just its angle about the
// centre. A direction of 1 or more is passed on to SetArcFromPoints; lower values are built here
// as clockwise arcs.
bool CElement::SetArcFromPointsDir(double sx, double sy, double cx, double cy, double ex, double ey,
                                   int direction, double* radius, double* sweep, double* chord)
{
    if (direction >= 1)
        return SetArcFromPoints(sx, sy, cx, cy, ex, ey, radius, sweep, chord);
    Clear(false, false);
    double r1 = std::hypot(sx - cx, sy - cy), r2 = std::hypot(ex - cx, ey - cy);
    if (r1 < kZero || r2 < kZero)
        return false;
    double a = std::atan2(sy - cy, sx - cx);
    double s = CcwSweep(a, std::atan2(ey - cy, ex - cx));
    if (s < kZero)
        return false;
    // Clockwise, the arc covers what the counter-clockwise turn leaves of the circle. From angle 0
    // to pi/2, s is pi/2 and the arc runs by -3 pi/2.
    if (!AppendArcCenter(cx, cy, r1, a, -std::fabs(kTwoPi - s), -1, false))
        return false;
    m_kind = ELEM_ARC;
    if (radius)
        *radius = r1;
    if (sweep)
        *sweep = s;
    if (chord)
        *chord = std::hypot(ex - sx, ey - sy);
    return true;
}

// Takes the shorter way round from start to end, whichever direction that is. Start and end at the
// same angle are refused, since the sweep would be zero.
bool CElement::SetMinorArcFromPoints(double sx, double sy, double cx, double cy, double ex, double ey)
{
    Clear(false, false);
    double r1 = std::hypot(sx - cx, sy - cy), r2 = std::hypot(ex - cx, ey - cy);
    if (r1 < kZero || r2 < kZero)
        return false;
    double a = std::atan2(sy - cy, sx - cx);
    double s = CcwSweep(a, std::atan2(ey - cy, ex - cx));
    if (s < kZero)
        return false;
    // A counter-clockwise turn of 3 pi/2 becomes -pi/2. Exactly half a turn also goes clockwise,
    // as the comparison includes pi.
    if (s >= std::numbers::pi)
        s = -(kTwoPi - s);
    if (!AppendArcCenter(cx, cy, r1, a, s, s < 0 ? -1 : 1, false))
        return false;
    m_kind = ELEM_ARC;
    return true;
}

// The sign of sweep sets the direction. The end point is not given, so the chord is measured to
// the end of the built curve, or is 0 if that cannot be read.
bool CElement::SetArcStartCenterSweep(double sx, double sy, double cx, double cy, double sweep,
                                      double* radius, double* outSweep, double* chord)
{
    Clear(false, false);
    double r = std::hypot(sx - cx, sy - cy);
    if (r < kZero || std::fabs(sweep) < kZero)
        return false;
    double a = std::atan2(sy - cy, sx - cx);
    if (!AppendArcCenter(cx, cy, r, a, sweep, sweep < 0 ? -1 : 1, false))
        return false;
    m_kind = ELEM_ARC;
    if (radius)
        *radius = r;
    if (outSweep)
        *outSweep = sweep;
    if (chord) {
        double ex, ey;
        *chord = GetEndPoint(1, &ex, &ey, m_curve) ? std::hypot(ex - sx, ey - sy) : 0.0;
    }
    return true;
}

// Finds the centre from the chord and the angle at the centre, then leaves the building to
// SetArcFromPoints. For a chord of 10 and an angle of pi/2, the radius is 5 / sin(pi/4), about
// 7.071, and the centre lies 5 from the chord's middle.
bool CElement::SetArcChordAngle(double sx, double sy, double ex, double ey, double angle, double* radius,
                                double* outAngle, double* chord)
{
    const double c = std::hypot(ex - sx, ey - sy);
    // Whole turns are refused with the zero angle: the sine of half the angle is then 0 and would
    // be the divisor of the radius.
    if (c < kZero || std::fabs(std::sin(angle / 2)) < kZero)
        return false;
    const double r = std::fabs((c / 2) / std::sin(angle / 2));
    // The two circles of radius r about start and end meet on the chord's
    // perpendicular bisector, h either side of its middle.
    const double h2 = r * r - c * c / 4;
    if (h2 < -kZero)
        return false;
    // For half a turn h2 is 0 in theory and may round to just below it, so it is raised to 0
    // before the root.
    const double h = std::sqrt(std::max(0.0, h2));
    const double mx = (sx + ex) / 2, my = (sy + ey) / 2;
    // Unit vector to the left of the chord, so the first centre tried is on the left.
    const double px = -(ey - sy) / c, py = (ex - sx) / c;
    double cx = mx + h * px, cy = my + h * py;
    if (h > kZero) {
        // The turn from start to end about this centre must equal the angle, give or take a whole
        // turn, because each atan2 wraps. From (0,0) to (10,0), pi/2 fits the centre (5,5). For 3
        // pi/2 the difference is -pi, so the centre moves to (5,-5).
        double d = std::atan2(ey - cy, ex - cx) - std::atan2(sy - cy, sx - cx) - angle;
        if (!(std::fabs(d) < kZero || std::fabs(d - kTwoPi) < kZero || std::fabs(d + kTwoPi) < kZero)) {
            cx = mx - h * px;
            cy = my - h * py;
        }
    }
    // For a negative angle the ends are exchanged, so the built curve starts at (ex, ey). The
    // angle reported back keeps its sign.
    bool ok = angle > 0 ? SetArcFromPoints(sx, sy, cx, cy, ex, ey, nullptr, nullptr, nullptr)
                        : SetArcFromPoints(ex, ey, cx, cy, sx, sy, nullptr, nullptr, nullptr);
    if (!ok)
        return false;
    if (radius)
        *radius = r;
    if (outAngle)
        *outAngle = angle;
    if (chord)
        *chord = c;
    return true;
}

bool CElement::GetEndPointXY(int which, CPointListPoint* out, GkCurve* curve)
{
    double x, y;
    if (!GetEndPoint(which, &x, &y, curve))
        return false;
    *out = CPointListPoint(x, y, 1);
    return true;
}

// The angle is in radians, as atan2 gives it. On failure it is set to 0, whereas GetEndPointXY
// leaves its output untouched.
bool CElement::GetEndTangentAngle(int which, double* angle, GkCurve* curve)
{
    double dx, dy;
    if (!GetEndTangent(which, &dx, &dy, curve)) {
        *angle = 0;
        return false;
    }
    *angle = std::atan2(dy, dx);
    return true;
}

bool CElement::PointAtParameter(double t, int index, double* x, double* y, GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    GkCurveParam p{t, index};
    GkPoint at;
    if (!curve || !gk_curve_eval_point(curve, &p, &at))
        return false;
    *x = at.x;
    *y = at.y;
    return true;
}

// The outputs are filled in from the kernel's answer even when the result is false. Only a lack of
// any curve leaves them unwritten.
bool CElement::ProjectPoint(int* segment, double* t, double x, double y, CPointListPoint* foot,
                            GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    if (!curve)
        return false;
    GkPoint q{x, y}, f{0, 0};
    GkCurveParam p{0, 0};
    bool inside = gk_curve_project_point(curve, &q, &p, &f);
    if (segment)
        *segment = p.index;
    if (t)
        *t = p.t;
    if (foot)
        *foot = CPointListPoint(f.x, f.y, 1);
    return inside;
}

// The kind alone decides: there is no test here that a polyline is closed.
int CElement::GetClosedSegmentCount()
{
    return m_kind == ELEM_POLYLINE || m_kind == ELEM_REGION ? GetSegmentCount() : 0;
}

bool CElement::GetKeyPoints(CPointList& out)
{
    // Points are added to what the list already holds, so success is judged by growth and not by
    // the list being non-empty.
    const size_t before = out.size();
    double x, y;
    switch (m_kind) {
    case ELEM_LINE:
    case ELEM_XLINE:
    case ELEM_RAY:
        if (GetEndPoint(0, &x, &y))
            out.AddPoint(x, y, 1);
        if (GetEndPoint(1, &x, &y))
            out.AddPoint(x, y, 1);
        break;
    case ELEM_CIRCLE: {
        GkPoint c;
        if (m_curve && gk_arc_get_data(m_curve, &c, nullptr, nullptr, nullptr, nullptr))
            out.AddPoint(c.x, c.y, 1);
        break;
    }
    default:
        // Splines, points and regions list their own points with their payloads.
        GetVertices(out);
        break;
    }
    return out.size() > before;
}

void CElement::CircleToPolyline()
{
    GkPoint c{0, 0};
    double r = 0;
    if (!m_curve || !gk_arc_get_data(m_curve, &c, &r, nullptr, nullptr, nullptr))
        return;
    // Centre and radius have been read by now, as Clear discards the element's geometry. Without
    // arc data the function has already returned, leaving the kind unchanged.
    Clear(false, false);
    // The bulge of half a turn, tan(pi/4) = 1. Two such arcs run counter-clockwise from the
    // rightmost point: centre (2,3) and radius 5 give (7,3), (-3,3) and (7,3) again, the repeated
    // vertex closing the curve.
    const double b = std::tan(std::numbers::pi / 4);
    std::vector<GkVertex> v = {{c.x + r, c.y, b}, {c.x - r, c.y, b}, {c.x + r, c.y, 0}};
    m_curve = PolylineFromVertices(v);
    m_kind = ELEM_POLYLINE;
    TouchGeometry();
}

namespace {

// Vertex order reversed: each segment keeps its arc with the opposite sign.
GkCurve* ReversedPolyline(GkCurve* curve)
{
    std::vector<GkVertex> v;
    if (!PolylineVertices(curve, v))
        return nullptr;
    std::vector<GkVertex> r(v.rbegin(), v.rend());
    // Reversed segment i joins old vertices n-1-i and n-2-i, and its bulge was stored at the lower
    // one. With four vertices, r[0] takes the negated bulge of v[2].
    for (size_t i = 0; i + 1 < r.size(); ++i)
        r[i].bulge = -v[v.size() - 2 - i].bulge;
    return PolylineFromVertices(r);
}

} // namespace

// Arcs, polylines and circles have their direction turned even when closed, and the point is not
// used for them. Reverse differs: it gives a closed curve a new start instead.
bool CElement::ReverseDirection(double x, double y)
{
    if (m_kind != ELEM_ARC && m_kind != ELEM_POLYLINE && m_kind != ELEM_CIRCLE)
        return Reverse(x, y);
    ClearVertexMarks();
    if (m_kind == ELEM_CIRCLE)
        CircleToPolyline();
    return ReplaceWithReversedPolyline();
}

bool CElement::Reverse(double x, double y)
{
    ClearVertexMarks();
    if (m_kind == ELEM_LINE) {
        if (!m_curve || m_curve->type != GK_TYPE_LINE)
            return false;
        auto* line = static_cast<GkLineData*>(m_curve->data);
        return SetLine(line->p1.x, line->p1.y, line->p0.x, line->p0.y);
    }
    if (m_kind == ELEM_CIRCLE)
        CircleToPolyline();
    if (m_kind != ELEM_ARC && m_kind != ELEM_POLYLINE)
        return false;
    // A closed curve keeps its direction and has its start moved near the point. A circle, by now
    // a closed polyline, goes this way too.
    if (IsClosed())
        return RestartAtPoint(x, y);
    return ReplaceWithReversedPolyline();
}

// Moves the start of a closed polyline to the spot nearest (x, y), cutting the segment there in
// two. An open one has no free choice of start and is reversed instead.
bool CElement::RestartAtPoint(double x, double y)
{
    std::vector<GkVertex> v;
    if (!PolylineVertices(m_curve, v))
        return false;
    if (!IsClosed()) {
        return ReplaceWithReversedPolyline();
    }
    if (std::hypot(v[0].x - x, v[0].y - y) < ProgramContext().GeometricTolerance)
        return true;
    GkPoint q{x, y}, foot;
    GkCurveParam p{0, 0};
    gk_curve_project_point(m_curve, &q, &p, &foot);
    const int n = int(v.size());
    // The parameter at the very end equals n - 1, which starts no segment. The clamp makes it the
    // last segment with u = 1.
    const int k = std::clamp(int(std::floor(p.t)), 0, n - 2);
    const double u = std::clamp(p.t - k, 0.0, 1.0);
    // Pieces: the rest of segment k, the segments after it, those before it,
    // and the first part of segment k; a piece shorter than 1e-7 is left out.
    struct Piece {
        GkPoint from, to;
        double bulge;
    };
    std::vector<Piece> pieces;
    auto add = [&](GkPoint from, GkPoint to, double bulge) {
        if (std::hypot(to.x - from.x, to.y - from.y) >= kZero)
            pieces.push_back({from, to, bulge});
    };
    auto vertex = [&](int i) { return GkPoint{v[size_t(i)].x, v[size_t(i)].y}; };
    // For five vertices and a parameter of 2.25, k is 2 and u is 0.25. The pieces run foot to v3,
    // v3 to v4, v0 to v1, v1 to v2, and v2 to foot. The step from v4 to v0 needs no piece because
    // a closed polyline repeats its first vertex.
    add(foot, vertex(k + 1), gk_arc_sub_bulge(v[size_t(k)].bulge, u, 1));
    for (int i = k + 1; i < n - 1; ++i)
        add(vertex(i), vertex(i + 1), v[size_t(i)].bulge);
    for (int i = 0; i < k; ++i)
        add(vertex(i), vertex(i + 1), v[size_t(i)].bulge);
    add(vertex(k), foot, gk_arc_sub_bulge(v[size_t(k)].bulge, 0, u));
    if (pieces.empty())
        return false;
    std::vector<GkVertex> out;
    out.push_back({pieces[0].from.x, pieces[0].from.y, pieces[0].bulge});
    for (size_t i = 0; i < pieces.size(); ++i) {
        // The end of one piece is the start of the next, so that vertex carries the next piece's
        // bulge. The last vertex starts nothing and gets 0.
        double next = i + 1 < pieces.size() ? pieces[i + 1].bulge : 0.0;
        out.push_back({pieces[i].to.x, pieces[i].to.y, next});
    }
    GkCurve* rebuilt = PolylineFromVertices(out);
    if (!rebuilt)
        return false;
    ReplaceCurve(rebuilt);
    TouchGeometry();
    return true;
}

// A stored circle definition comes first, and the curve is read just when there is none. The
// result holds the centre in 0 and 1, the radius in 2 and the direction in 5. Without a curve it
// is zeros with direction 1.
void CElement::GetCircleDefinition(double v[6]) const
{
    if (DefinitionKind() == ELEM_CIRCLE) {
        std::copy(Definition(), Definition() + 6, v);
        return;
    }
    const double none[6] = {0, 0, 0, 0, 0, 1};
    std::copy(none, none + 6, v);
    if (!m_curve)
        return;
    GkPoint c{0, 0};
    int32_t direction = 1;
    gk_arc_get_data(m_curve, &c, &v[2], &v[3], &v[4], &direction);
    v[0] = c.x;
    v[1] = c.y;
    v[5] = direction;
}

// The new curve is made before the old one is replaced, so a failure leaves the element unchanged.
// m_kind is not touched here: a reversed arc remains ELEM_ARC.
bool CElement::ReplaceWithReversedPolyline()
{
    GkCurve* reversed = ReversedPolyline(m_curve);
    if (!reversed)
        return false;
    ReplaceCurve(reversed);
    TouchGeometry();
    return true;
}
