// Moving an end of an open element along its own line, circle or ellipse.
#include "drawing/element/Element.h"

#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/element/ElementOpsInternal.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/PolylineRepair.h"
#include "drawing/list/CurveChains.h"

#include <cmath>
#include <numbers>

using elementops::Distance;
using elementops::Nearest;
using elementops::ToGk;
using elementops::ToPoint;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Start, end, centre, radius and direction (+1 counter-clockwise) of an
// arc element, whichever curve form it has.
struct ArcInfo {
    // On a failed GetArcInfo some of these fields may already be filled, so they are valid only
    // after it returns true.
    GkPoint start, end, centre;
    double radius;
    int direction;
};

// A true arc curve gives its data directly. For another curve form the first segment is read as a
// CSegment, and the call fails if that segment is straight.
bool GetArcInfo(CElement& element, ArcInfo* out)
{
    GkCurve* curve = element.GetCurve(1);
    if (!curve || !gk_curve_start_point(curve, &out->start) || !gk_curve_end_point(curve, &out->end))
        return false;
    if (curve->type == GK_TYPE_ARC) {
        int32_t dir = 1;
        if (!gk_arc_get_data(curve, &out->centre, &out->radius, nullptr, nullptr, &dir))
            return false;
        out->direction = dir == -1 ? -1 : 1;
        return true;
    }
    CSegment s;
    if (!element.GetSegment(s, 0, false, curve) || !s.isArc)
        return false;
    out->centre = GkPoint{s.centreX, s.centreY};
    out->radius = s.radius;
    out->direction = s.sense;
    return true;
}

// The point of the circle nearest to t; false when t is its centre.
bool NearestOnCircle(const GkPoint& c, double r, const GkPoint& t, GkPoint* out)
{
    const double d = Distance(c, t);
    // Written as negated comparisons so that NaN is rejected too. At the centre no direction
    // exists and the division by d would break down.
    if (!(d > 1e-12) || !(r > 0))
        return false;
    *out = GkPoint{c.x + r * (t.x - c.x) / d, c.y + r * (t.y - c.y) / d};
    return true;
}

// The signed sweep from a to b about c in the direction (+1 ccw), in (0, 2π).
double SweepBetween(const GkPoint& c, const GkPoint& a, const GkPoint& b, int direction)
{
    // The result carries the sign of the direction, and equal angles give a full turn, not zero.
    // From 170° to -170° the raw difference is -340°: counter-clockwise it becomes 20°, clockwise
    // it stays -340°.
    double s = std::atan2(b.y - c.y, b.x - c.x) - std::atan2(a.y - c.y, a.x - c.x);
    if (direction > 0) {
        while (s <= 0)
            s += kTwoPi;
    } else {
        while (s >= 0)
            s -= kTwoPi;
    }
    return s;
}

// Nearest point of the ellipse to t, as the ellipse parameter: a coarse
// scan, then Newton steps on the squared distance.
double NearestEllipseParameter(const GkPoint& c, double a, double b, double theta, const GkPoint& t)
{
    const double ct = std::cos(theta), st = std::sin(theta);
    // t in the ellipse's own frame.
    const double px = (t.x - c.x) * ct + (t.y - c.y) * st;
    // Turning t back by theta lets the ellipse be treated as the plain (a cos u, b sin u) from
    // here on.
    const double py = -(t.x - c.x) * st + (t.y - c.y) * ct;
    double best = 0, bestD = 1e300;
    // The distance can have several local minima, so one-degree samples pick the right one before
    // Newton refines it. Newton alone could settle on a far point.
    for (int i = 0; i < 360; ++i) {
        const double u = kTwoPi * i / 360;
        const double d = std::hypot(a * std::cos(u) - px, b * std::sin(u) - py);
        if (d < bestD) {
            bestD = d;
            best = u;
        }
    }
    for (int k = 0; k < 30; ++k) {
        const double cu = std::cos(best), su = std::sin(best);
        // f is half the derivative of the squared distance with respect to u, and df is the
        // derivative of f; the shared factor 2 cancels in the step.
        const double f = (b * b - a * a) * su * cu + a * px * su - b * py * cu;
        const double df = (b * b - a * a) * (cu * cu - su * su) + a * px * cu + b * py * su;
        // A flat derivative would make the step blow up, for example with a == b and t at the
        // centre. The parameter reached so far is kept.
        if (std::fabs(df) < 1e-15)
            break;
        const double step = f / df;
        best -= step;
        if (std::fabs(step) < 1e-14)
            break;
    }
    // Not reduced to one turn; the caller uses it only through its sine and cosine.
    return best;
}

} // namespace

// Moves the start when which is 0 and the end otherwise, while the opposite end stays put. Each
// kind rebuilds its geometry on the same supporting curve; kinds without a case here return false.
bool CElement::MoveEndPoint(const CPointListPoint& target, int which)
{
    const GkPoint t = ToGk(target);
    const bool atEnd = which != 0;
    // The conversion to a polyline happens in place and reports false even when it works, so the
    // result is ignored and the switch reads m_kind afresh.
    if (m_kind == ELEM_SPLINE)
        ExplodeToCurves(nullptr, nullptr, 0);
    switch (m_kind) {
    case ELEM_LINE: {
        GkPoint s, e;
        if (!gk_curve_start_point(m_curve, &s) || !gk_curve_end_point(m_curve, &e))
            return false;
        const double length = Distance(s, e);
        if (!(length > 0))
            return false;
        if (atEnd) {
            // The new length is the distance from the fixed end to the target, not the foot of a
            // perpendicular. With s (0,0), e (10,0) and target (3,4), r is 5 and e becomes (5,0).
            // The direction of the line is kept.
            const double r = Distance(t, s);
            e = GkPoint{s.x + r * (e.x - s.x) / length, s.y + r * (e.y - s.y) / length};
        } else {
            const double r = Distance(t, e);
            s = GkPoint{e.x + r * (s.x - e.x) / length, e.y + r * (s.y - e.y) / length};
        }
        MakeSegment(ToPoint(s), ToPoint(e), ELEM_LINE);
        break;
    }
    case ELEM_ARC: {
        ArcInfo arc;
        GkPoint n;
        if (!GetArcInfo(*this, &arc) || !NearestOnCircle(arc.centre, arc.radius, t, &n))
            return false;
        const GkPoint from = atEnd ? arc.start : n;
        const GkPoint to = atEnd ? n : arc.end;
        // Recomputing the sweep in the old direction keeps the arc from flipping to its
        // complement. A counter-clockwise arc from 0° to 90° whose end moves to 270° gets a sweep
        // of 270°.
        const double sweep = SweepBetween(arc.centre, from, to, arc.direction);
        if (!SetArcStartCenterSweep(from.x, from.y, arc.centre.x, arc.centre.y, sweep, nullptr, nullptr,
                                    nullptr))
            return false;
        break;
    }
    case ELEM_POLYLINE: {
        int segment = 0;
        double param = 0;
        CPointListPoint foot;
        // A target lying on the polyline cuts it there, possibly dropping whole segments. Any
        // other target falls through to the code below, which changes just the outermost segment.
        if (ProjectPoint(&segment, &param, t.x, t.y, &foot, m_curve) &&
            Distance(ToGk(foot), t) < ProgramContext().GeometricTolerance) {
            const GkCurveParam at{param, segment};
            GkCurve* cut = atEnd ? SubPolylineTo(m_curve, at) : SubPolylineFrom(m_curve, at);
            if (!cut)
                return false;
            ReplaceCurve(cut);
            break;
        }
        std::vector<GkVertex> v;
        if (!PolylineVertices(m_curve, v) || v.size() < 2)
            return false;
        // The segment at the chosen end: from a (its far vertex) to b (the end that moves).
        const size_t ia = atEnd ? v.size() - 2 : 1, ib = atEnd ? v.size() - 1 : 0;
        // A bulge belongs to the vertex where its segment begins. With four vertices, moving the
        // end uses vertex 2 for the bulge and moves 3; moving the start uses vertex 0 for both.
        const size_t is = atEnd ? ia : ib; // the vertex holding the segment's bulge
        const GkPoint a{v[ia].x, v[ia].y}, b{v[ib].x, v[ib].y};
        if (v[is].bulge != 0) {
            GkArcData record{GkPoint{v[is].x, v[is].y}, v[is].bulge, GkPoint{v[is + 1].x, v[is + 1].y}, 0};
            GkPoint centre, n;
            gk_arc_record_centre(&record, &centre);
            const double r = gk_arc_record_radius(&record);
            if (!NearestOnCircle(centre, r, t, &n))
                return false;
            const int direction = v[is].bulge > 0 ? 1 : -1;
            const GkPoint from = atEnd ? a : n, to = atEnd ? n : a;
            // A bulge is the tangent of a quarter of the sweep, with its sign giving the
            // direction. A quarter turn counter-clockwise gives tan(22.5°), about 0.414.
            v[is].bulge = std::tan(SweepBetween(centre, from, to, direction) / 4);
            v[ib].x = n.x;
            v[ib].y = n.y;
        } else {
            const double length = Distance(a, b);
            if (!(length > 0))
                return false;
            const double r = Distance(t, a);
            v[ib].x = a.x + r * (b.x - a.x) / length;
            v[ib].y = a.y + r * (b.y - a.y) / length;
        }
        GkCurve* rebuilt = PolylineFromVertices(v);
        if (!rebuilt)
            return false;
        ReplaceCurve(rebuilt);
        break;
    }
    case ELEM_ELLIPTICAL_ARC: {
        CEllipticalArcData* data = GetEllipticalArcData();
        GkPoint c;
        double a, b, theta;
        if (!data || !gk_conic_get_ellipse(m_curve, &c, &a, &b, &theta))
            return false;
        const double u = NearestEllipseParameter(c, a, b, theta, t);
        // Kept in the quadrant of the polar angle of the nearest point.
        const GkPoint n{c.x + a * std::cos(u) * std::cos(theta) - b * std::sin(u) * std::sin(theta),
                        c.y + a * std::cos(u) * std::sin(theta) + b * std::sin(u) * std::cos(theta)};
        const double alpha = std::atan2(n.y - c.y, n.x - c.x) - theta;
        // Turns the polar angle into the ellipse parameter, first within a quarter turn of zero;
        // the loop then adds half turns until it lies beside alpha. With a = 2, b = 1 and alpha =
        // 135° this gives -63.4°, then 116.6°.
        double p = std::atan2(std::tan(alpha) * a / b, 1.0);
        for (int i = 0; i < 8 && std::fabs(p - alpha) > std::numbers::pi / 2; ++i)
            p += p < alpha ? std::numbers::pi : -std::numbers::pi;
        const double start = atEnd ? data->start : p;
        const double end = atEnd ? p : data->end;
        if (!SetEllipticalArc(c.x, c.y, a, b, theta, start, end, true, true))
            return false;
        break;
    }
    default:
        return false;
    }
    // Failing cases have returned before this point, so only a completed move marks the element as
    // changed.
    SetChanged(true);
    return true;
}
