// Chains of curves: offset chains whose ends are joined, and polyline pieces.
#include "drawing/list/CurveChains.h"

#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementOpsInternal.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/element/PolylineRepair.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using elementops::CurveToPolyline;
using elementops::Distance;
using elementops::Intersections;
using elementops::ToGk;
using elementops::ToPoint;

namespace {

// Two points closer than this count as one, and a parameter this near a segment's end counts as
// having reached it.
constexpr double kZero = 1e-7;

// One polyline segment taken apart so that it can be appended to another polyline. The direction
// is held to 1 or -1 because AppendPartial also uses it as a sign.
struct Piece {
    bool isArc = false;
    GkPoint start{}, end{}, centre{};
    double radius = 0, startAngle = 0, sweep = 0;
    int direction = 1;
};

bool SegmentOf(const GkCurve* polyline, int i, Piece* out)
{
    GkPolylineData* data = static_cast<GkPolylineData*>(polyline->data);
    double bulge = 0;
    if (!gk_polyline_segment_points(data, i, &out->start, &out->end, &bulge))
        return false;
    uint8_t isArc = 0;
    int32_t direction = 1;
    gk_polyline_get_segment(polyline, i, &isArc, &out->centre, &out->end, &out->radius, &out->startAngle,
                            &out->sweep, &direction);
    out->isArc = isArc != 0;
    out->direction = direction == 1 ? 1 : -1;
    return true;
}

int SegmentCount(const GkCurve* polyline)
{
    // Segments lie between neighbouring vertices, so 4 vertices give 3 segments. Null or another
    // curve type gives 0, and the functions below answer anything under 1 with null.
    return polyline && polyline->type == GK_TYPE_POLYLINE ? gk_polyline_vertex_count(polyline) - 1 : 0;
}

bool PointAt(const GkCurve* polyline, const GkCurveParam& p, GkPoint* out)
{
    // The kernel call takes a pointer to a parameter it may change, so it gets a copy and the
    // caller's position stays as it was.
    GkCurveParam q = p;
    return gk_curve_eval_point(polyline, &q, out);
}

// A whole segment appended: its end point, or the arc through its middle.
void AppendWhole(GkCurve* target, const Piece& s)
{
    if (!s.isArc) {
        gk_polyline_append_point(target, &s.end);
        return;
    }
    PolylineAppendArcOrPoint(target, ToPoint(s.start), ToPoint(s.end), ToPoint(s.centre), s.radius, s.sweep,
                             s.direction);
}

// The part of segment s from a to b (both on it).
void AppendPartial(GkCurve* target, const Piece& s, const GkPoint& a, const GkPoint& b)
{
    // A cut that falls on a segment's end leaves nothing to add, and appending it would make a
    // zero-length segment.
    if (Distance(a, b) < kZero)
        return;
    if (!s.isArc) {
        gk_polyline_append_point(target, &b);
        return;
    }
    const double a0 = std::atan2(a.y - s.centre.y, a.x - s.centre.x);
    double a1 = std::atan2(b.y - s.centre.y, b.x - s.centre.x);
    // atan2 jumps from 180 to -180 degrees, so the end angle is moved a full turn to lie on the
    // side the arc runs to. Counterclockwise from 170 to -170 degrees, the end becomes 190, the
    // sweep 20 and the middle 180.
    if (s.direction > 0 && a1 < a0)
        a1 += 2 * std::numbers::pi;
    if (s.direction < 0 && a1 > a0)
        a1 -= 2 * std::numbers::pi;
    double sweep = a1 - a0;
    // The sweep serves just to find a point between a and b on the arc, so it need not be the full
    // one. A part of 270 degrees gives 90 here, and the point then lies 45 degrees past a, still
    // on the arc.
    if (std::fabs(sweep) > std::numbers::pi)
        sweep = (std::fabs(sweep) - std::numbers::pi) * s.direction;
    const double am = a0 + sweep / 2;
    GkPoint m{s.centre.x + s.radius * std::cos(am), s.centre.y + s.radius * std::sin(am)};
    gk_polyline_append_arc3(target, &m, &b);
}

// Takes over the curve. The result is either the same pointer or a rebuilt polyline after the old
// one was freed, so a caller must go on with the returned pointer alone.
GkCurve* Clean(GkCurve* curve)
{
    if (!curve)
        return nullptr;
    // Zero-length segments out.
    std::vector<GkVertex> v, kept;
    if (!PolylineVertices(curve, v))
        return curve;
    for (const GkVertex& x : v) {
        if (!kept.empty() && std::hypot(x.x - kept.back().x, x.y - kept.back().y) < kZero) {
            // The kept vertex now begins the segment that x began, so it needs x's bulge. Its own
            // belonged to the zero-length segment being dropped.
            kept.back().bulge = x.bulge;
            continue;
        }
        kept.push_back(x);
    }
    if (kept.size() == v.size())
        return curve;
    gk_curve_free(curve);
    return PolylineFromVertices(kept);
}

} // namespace

GkCurve* SubPolylineFrom(const GkCurve* polyline, const GkCurveParam& from)
{
    const int n = SegmentCount(polyline);
    GkPoint p;
    if (n < 1 || !PointAt(polyline, from, &p))
        return nullptr;
    // Held to an existing segment, so an index of n, one past the last, is treated as the last
    // segment.
    const int k = std::clamp(from.index, 0, n - 1);
    GkCurve* out = gk_polyline_new_at(&p);
    if (!out)
        return nullptr;
    Piece s;
    if (SegmentOf(polyline, k, &s))
        AppendPartial(out, s, p, s.end);
    for (int i = k + 1; i < n; ++i)
        if (SegmentOf(polyline, i, &s))
            AppendWhole(out, s);
    return Clean(out);
}

GkCurve* SubPolylineTo(const GkCurve* polyline, const GkCurveParam& to)
{
    const int n = SegmentCount(polyline);
    GkPoint p;
    if (n < 1 || !PointAt(polyline, to, &p))
        return nullptr;
    const int k = std::clamp(to.index, 0, n - 1);
    Piece s;
    if (!SegmentOf(polyline, 0, &s))
        return nullptr;
    GkCurve* out = gk_polyline_new_at(&s.start);
    if (!out)
        return nullptr;
    GkPoint last = s.start;
    // The parameter counts along the segments. With k = 2, a t of 3 is the end of segment 2, so
    // the loop takes segments 0 to 2 whole. With t = 2.4 it takes 0 and 1, and the part of segment
    // 2 up to p follows.
    const bool wholeLast = std::fabs(to.t - (k + 1)) < kZero;
    for (int i = 0; i < k + (wholeLast ? 1 : 0); ++i) {
        if (!SegmentOf(polyline, i, &s) || Distance(s.end, last) < kZero)
            continue;
        AppendWhole(out, s);
        last = s.end;
    }
    if (!wholeLast && SegmentOf(polyline, k, &s))
        AppendPartial(out, s, s.start, p);
    return Clean(out);
}

GkCurve* SubPolylineBetween(const GkCurve* polyline, const GkCurveParam& from, const GkCurveParam& to)
{
    const int n = SegmentCount(polyline);
    GkPoint a, b;
    if (n < 1 || !PointAt(polyline, from, &a) || !PointAt(polyline, to, &b))
        return nullptr;
    const int i0 = std::clamp(from.index, 0, n - 1);
    const int i1 = std::clamp(to.index, 0, n - 1);
    Piece s;
    if (i0 == i1 && Distance(a, b) < kZero)
        return nullptr;
    GkCurve* out = gk_polyline_new_at(&a);
    if (!out)
        return nullptr;
    // Within one segment a single part from a to b is enough. The steps below would run on to the
    // segment's end first.
    if (i0 == i1) {
        if (SegmentOf(polyline, i0, &s))
            AppendPartial(out, s, a, b);
        return Clean(out);
    }
    if (SegmentOf(polyline, i0, &s))
        AppendPartial(out, s, a, s.end);
    for (int i = i0 + 1; i < i1; ++i)
        if (SegmentOf(polyline, i, &s))
            AppendWhole(out, s);
    if (SegmentOf(polyline, i1, &s)) {
        // When b is the segment's end the segment goes over whole, so an arc keeps its stored
        // centre, radius and sweep instead of being worked out again from angles.
        if (Distance(s.end, b) < kZero)
            AppendWhole(out, s);
        else
            AppendPartial(out, s, s.start, b);
    }
    return Clean(out);
}

// Points and elements without segments cannot be offset, so they wait in pending and enter target
// as points at the start of the next offset curve. For line, point, point, line, point the target
// gets line, point, point, line, and pendingPoints reports the 1 left over. An element whose
// offset is not exactly one curve ends the run with false, and target keeps what it already
// received.
bool CDDKCurves::OffsetChainInto(CDDKCurves* target, double distance, int* pendingPoints)
{
    int pending = 0;
    if (pendingPoints)
        *pendingPoints = 0;
    if (!target)
        return false;
    for (CElement* element : *this) {
        GkCurve* curve = element->GetCurve(0);
        const bool hasSegments = curve && (curve->type == GK_TYPE_LINE ||
                                           element->GetSegmentCount(curve) > 0 || curve->type == GK_TYPE_ARC);
        if (element->GetKind() == ELEM_POINT || !hasSegments) {
            ++pending;
            continue;
        }
        // A working list for one element that borrows this list's tables. It goes at the end of
        // each pass, so its result reaches target as a copy.
        CDDKCurves offset(this);
        GkCurvePtr polyline(CurveToPolyline(curve, ProgramContext().GeometricTolerance));
        element->OffsetCurveGeometry(&offset, distance, polyline.get());
        if (offset.GetCount() != 1) {
            if (pendingPoints)
                *pendingPoints = pending;
            return false;
        }
        CPointListPoint start;
        offset.GetAt(0)->GetEndPointXY(0, &start);
        for (; pending > 0; --pending) {
            CElement* point = target->AddNew();
            point->SetPoint(start.x, start.y, 0, 0, 5.0, std::string(), 0.0);
        }
        target->AddCopy(*offset.GetAt(0), -998);
    }
    if (pendingPoints)
        *pendingPoints = pending;
    return target->JoinConsecutiveEnds();
}

// Closes the gaps between neighbours by moving both ends to one joint. The last element is not
// joined to the first. On false, joints already made stay moved.
bool CDDKCurves::JoinConsecutiveEnds()
{
    const double tol = ProgramContext().GeometricTolerance;
    for (int i = 0; i + 1 < GetCount(); ++i) {
        CElement* p = GetAt(i);
        CElement* q = GetAt(i + 1);
        CPointListPoint pe, qs;
        if (!p->GetEndPointXY(1, &pe) || !q->GetEndPointXY(0, &qs))
            return false;
        const GkPoint end = ToGk(pe), start = ToGk(qs);
        if (Distance(end, start) < tol)
            continue;
        std::vector<GkPoint> hits = Intersections(*p, *q, false);
        if (hits.size() != 1)
            hits = Intersections(*p, *q, true);
        // The middle of the gap is the joint when no intersection is found: ends (10, 0) and (12,
        // 2) meet at (11, 1). Of several intersections, the one with the smallest summed distance
        // to both ends wins.
        GkPoint joint{(end.x + start.x) / 2, (end.y + start.y) / 2};
        if (hits.size() == 1) {
            joint = hits[0];
        } else if (!hits.empty()) {
            double best = 1e20;
            for (const GkPoint& h : hits) {
                const double d = Distance(h, end) + Distance(h, start);
                if (d < best) {
                    best = d;
                    joint = h;
                }
            }
        }
        p->MoveEndPoint(ToPoint(joint), 1);
        q->MoveEndPoint(ToPoint(joint), 0);
    }
    return true;
}

// Turns elements without segments, or shorter than the tolerance, into points at their start. They
// are changed in place, so the count and order of the list stay the same.
bool CDDKCurves::CollapseShortElements()
{
    const double tol = ProgramContext().GeometricTolerance;
    for (CElement* element : *this) {
        GkCurve* curve = element->GetCurve(0);
        const bool noSegments =
            !curve || (curve->type == GK_TYPE_POLYLINE && element->GetSegmentCount(curve) == 0);
        // The test for missing segments comes first, so an element without a curve is not asked
        // for its length.
        if (!noSegments && element->GetLength() >= tol)
            continue;
        if (element->GetKind() == ELEM_POINT)
            continue;
        CPointListPoint start;
        if (!element->GetEndPointXY(0, &start))
            return false;
        element->SetPoint(start.x, start.y, 0, 0, 5.0, std::string(), 0.0);
    }
    return true;
}
