// Points along outlines, chord counts, smart-shape sides and elliptical arcs
// as circular arcs.
#include "drawing/element/CurveSampling.h"

#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementOpsInternal.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/element/ShapePayloads.h"

#include <cmath>
#include <numbers>

using elementops::CurveToPolyline;
using elementops::Intersections;
using elementops::ToPoint;

namespace {

constexpr double kPi = std::numbers::pi;
// Bound of the chord count walk: a curve needing more is counted up to here.
constexpr int kMaxChordBatches = 1000000;

} // namespace

int CElement::GetSplinePointCount() const
{
    const CSplineData* data = m_kind == ELEM_SPLINE ? GetSplineData() : nullptr;
    return data ? int(data->points.size()) : 0;
}

// Distance to the nearest of the spline's stored points, not to the curve between them. It is -1
// for another kind of element and for fewer than two points, so callers must test for a negative
// result.
double CElement::DistanceToSplinePoints(double x, double y) const
{
    const CSplineData* data = m_kind == ELEM_SPLINE ? GetSplineData() : nullptr;
    if (!data || data->points.size() < 2)
        return -1;
    double best = -1;
    for (const auto& p : data->points) {
        const double d = std::hypot(p->x - x, p->y - y);
        if (best < 0 || d < best)
            best = d;
    }
    return best;
}

// Finds the point of the curve at a given x by crossing it with a vertical line. Where the curve
// passes that x several times, the first hit the intersection reports is taken.
bool CElement::PointAtX(double x, CPointListPoint* out)
{
    if (!GetCurve(0) || !out)
        return false;
    const double t = ProgramContext().GeometricTolerance;
    CDoubleRect box;
    GetBoundingRect(box);
    // No probe is made at the ends, where it could just miss the curve. An x below the tolerance
    // gives the start point wherever the box begins; an x past the right edge less the tolerance
    // gives the end point.
    if (x < t)
        return GetEndPointXY(0, out);
    if (x > box.right - t)
        return GetEndPointXY(1, out);
    // The vertical probe spans the whole curve, however high or low it lies.
    CElement station;
    station.MakeSegment(CPointListPoint(x, box.bottom - 10), CPointListPoint(x, box.top + 10), ELEM_LINE);
    std::vector<GkPoint> hits = Intersections(*this, station, false);
    if (hits.empty())
        return false;
    *out = ToPoint(hits[0]);
    return true;
}

// Appends n points spread along the element to out, without clearing it first, and returns the
// number. A return of 0 means that nothing was added: no curve, n below 1, or a kind that is not
// sampled.
int CElement::SampleEvenly(CPointList& out, int n)
{
    GkCurve* curve = GetCurve(0);
    if (!curve || n < 1)
        return 0;
    CPointListPoint start, end;
    const bool haveEnds = GetEndPointXY(0, &start) && GetEndPointXY(1, &end);
    // One point is the start: there is no step between points to divide by.
    if (n == 1) {
        if (!haveEnds)
            return 0;
        out.AddPoint(start.x, start.y, 1);
        return 1;
    }
    // Spaces n points on the straight line between the ends, both included. It divides by n - 1,
    // so the case n == 1 has to be dealt with before.
    auto evenly = [&]() {
        for (int i = 0; i < n; ++i)
            out.AddPoint(start.x + i * (end.x - start.x) / (n - 1), start.y + i * (end.y - start.y) / (n - 1),
                         1);
        return n;
    };
    // Elements shorter than one unit are not walked. Their points go straight from end to end if
    // both ends lie in the bounding box, else all into the middle of the box. This stands before
    // the tests by kind, so a short element of a kind turned away below still gets points.
    if (GetLength() < 1) {
        CDoubleRect box;
        GetBoundingRect(box);
        auto inBox = [&](const CPointListPoint& p) {
            return p.x >= box.left - 0.001 && p.x <= box.right + 0.001 && p.y >= box.bottom - 0.001 &&
                   p.y <= box.top + 0.001;
        };
        if (haveEnds && inBox(start) && inBox(end))
            return evenly();
        for (int i = 0; i < n; ++i)
            out.AddPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2, 1);
        return n;
    }
    // Relies on the numeric order of the kinds: those numbered above the image are not sampled.
    if (m_kind > ELEM_IMAGE)
        return 0;
    switch (m_kind) {
    case ELEM_LINE:
        return haveEnds ? evenly() : 0;
    case ELEM_XLINE:
    case ELEM_RAY:
    case ELEM_TEXT:
    case ELEM_TEXT2:
        return 0;
    case ELEM_CIRCLE: {
        GkPoint c;
        double r;
        if (!gk_arc_get_data(m_curve, &c, &r, nullptr, nullptr, nullptr))
            return 0;
        // Counts from 1 to n, so the point at angle 0 comes last and is not doubled: n = 4 gives
        // 90, 180, 270 and 360 degrees.
        for (int i = 1; i <= n; ++i) {
            const double a = 2 * kPi * i / n;
            out.AddPoint(c.x + r * std::cos(a), c.y + r * std::sin(a), 1);
        }
        return n;
    }
    case ELEM_POINT:
        for (int i = 0; i < n; ++i)
            out.AddPoint(start.x, start.y, 1);
        return n;
    default:
        break;
    }
    // Both ends are points, so n points leave n - 1 steps.
    const double step = gk_curve_length(curve) / (n - 1);
    CSegmentList segments;
    GkCurvePtr polyline;
    // The segment walk needs a polyline or a line; other curves are converted first. The owner is
    // declared outside this block because curve points into it until the function ends.
    if (curve->type != GK_TYPE_POLYLINE && curve->type != GK_TYPE_LINE) {
        polyline.reset(CurveToPolyline(curve, ProgramContext().GeometricTolerance));
        curve = polyline.get();
    }
    // With no segments to walk, the start point is repeated so that the number returned still
    // holds.
    if (!curve || !GetSegments(segments, false, curve) || segments.empty()) {
        for (int i = 0; i < n; ++i)
            out.AddPoint(start.x, start.y, 1);
        return n;
    }
    out.AddPoint(segments.front()->startX, segments.front()->startY, 1);
    int placed = 1;
    double carried = 0; // arc length walked since the last point
    for (const auto& s : segments) {
        const double length = s->GetLength();
        // Distance into this segment at which the next point falls. With a step of 4 and two
        // segments of length 10, the first takes points at 4 and 8 and carries 2, so the second
        // starts at 4 - 2 = 2.
        double at = step - carried;
        // Stops one short of n, as the last place is kept for the end point added after the loop.
        while (placed < n - 1 && at <= length) {
            double x, y;
            if (!s->PointAtDistance(at, &x, &y))
                break;
            out.AddPoint(x, y, 1);
            ++placed;
            at += step;
        }
        // The variable at is already one step past the last point placed, so at - step is that
        // point's place. If none fell on this segment, the sum adds its whole length to what was
        // carried before.
        carried = length - (at - step);
    }
    // The end is taken from the segment itself, so rounding in the walked lengths cannot shift it.
    out.AddPoint(segments.back()->endX, segments.back()->endY, 1);
    return n;
}

// Counts the points the kernel makes when it flattens the curve to the given chord tolerance. The
// points themselves are thrown away.
int CElement::CountChordPoints(double chordTolerance)
{
    GkCurve* curve = GetCurve(0);
    if (!curve)
        return 0;
    GkCurveParam position;
    gk_curve_end_param(curve, nullptr, &position, true);
    GkPoint points[10];
    int total = 0;
    // The buffer holds ten points, so the curve is flattened in batches, with position carrying
    // the place on the curve from one call to the next.
    for (int batch = 0; batch < kMaxChordBatches; ++batch) {
        int32_t count = 0;
        const bool done =
            gk_curve_flatten(curve, nullptr, &position, chordTolerance, true, points, nullptr, 10, &count);
        total += count;
        // A batch of fewer than two points makes no chord, so the walk ends there instead of
        // running on to the limit.
        if (done || count < 2)
            break;
    }
    return total;
}

// Cuts a smart shape with four corners into two straight lines and two sides that include the
// corner pieces. Corner i has its cut points at cuts[2 * i] and cuts[2 * i + 1]. When the shape
// does not have four corners or its radii cannot be had, the result is false and the four outputs
// are not touched.
bool CElement::SplitSmartShape(CElement& sideB, CElement& line12, CElement& line30, CElement& sideA)
{
    const CSmartShapeData* data = GetSmartShapeData();
    double xs[4], ys[4], rx[4], ry[4];
    CPointListPoint cuts[8];
    if (!data || data->size() != 4 || !GetSmartShapeRadii(xs, ys, rx, ry, cuts))
        return false;
    line30.MakeSegment(cuts[0], cuts[7], ELEM_LINE);
    line12.MakeSegment(cuts[3], cuts[4], ELEM_LINE);
    // Corner i's piece as the outline builds it, splines as polylines.
    auto cornerPiece = [&](int i, CElement& piece) {
        if (!GetSmartShapeCornerPiece(i, piece) || !piece.GetCurve(0))
            return false;
        if (piece.GetKind() == ELEM_SPLINE)
            piece.ExplodeToCurves(nullptr, nullptr, 0);
        return true;
    };
    // A side between corners a and b: corner a's piece, the straight run,
    // corner b's piece; straight from corner to corner when a's cut points
    // lie level (the side's path is then placed into corner b's box).
    auto side = [&](CElement& out, int a, int b, CCornerPath* path) {
        if (std::fabs(cuts[2 * a].y - cuts[2 * a + 1].y) <= 0.1) {
            out.MakePolyline(xs[a], ys[a]);
            out.AddVertex(xs[b], ys[b]);
            if (path)
                path->FitInto(cuts[2 * b], cuts[2 * b + 1]);
            return;
        }
        // Corner a's piece is built directly in out and then extended. If there is none, or it is
        // no polyline, the side starts afresh at the corner's second cut point.
        if (!cornerPiece(a, out) || out.GetKind() != ELEM_POLYLINE) {
            const CPointListPoint from = cuts[2 * a + 1];
            out.MakePolyline(from.x, from.y);
        }
        out.AddVertex(cuts[2 * b].x, cuts[2 * b].y);
        CElement piece;
        // Without a piece for corner b the side simply ends at that corner's first cut point,
        // added just above.
        if (cornerPiece(b, piece) && piece.GetCurve(0) && out.GetCurve(1))
            AppendCurveToPolyline(piece.GetCurve(0), out.GetCurve(1));
    };
    // Only this side has a path to place; the other one is given null.
    side(sideA, 0, 1, data->curveSetA.get());
    side(sideB, 2, 3, nullptr);
    return true;
}

// Refuses every kind but the elliptical arc. The polyline is built apart and replaces the
// element's curve only at the end, so a failure on the way does not leave a half-made curve in the
// element.
bool ConvertEllipticalArcToArcs(CElement& element)
{
    if (element.GetKind() != ELEM_ELLIPTICAL_ARC)
        return false;
    const CEllipticalArcData* data = element.GetEllipticalArcData();
    GkPoint c;
    double a, b, theta;
    if (!data || !gk_conic_get_ellipse(element.GetCurve(1), &c, &a, &b, &theta))
        return false;
    const double t0 = data->start, t1 = data->end;
    // Point of the ellipse at parameter t, turned by theta and moved to the centre. The parameter
    // is not the angle seen from the centre unless both half axes are equal.
    auto at = [&](double t) {
        return GkPoint{c.x + a * std::cos(t) * std::cos(theta) - b * std::sin(t) * std::sin(theta),
                       c.y + a * std::cos(t) * std::sin(theta) + b * std::sin(t) * std::cos(theta)};
    };
    const GkPoint start = at(t0);
    GkCurvePtr polyline(gk_polyline_new_at(&start));
    if (!polyline)
        return false;
    constexpr double kStep = kPi / 40;
    int k = 1;
    // Takes only steps that end before t1. From 0 to 0.2, with a step of about 0.0785, two arcs
    // are made and the rest of about 0.043 is left for the closing arc. The bound on k keeps the
    // loop finite.
    for (; t0 + k * kStep < t1 && k < 100000; ++k) {
        const double t = t0 + k * kStep;
        const GkPoint m = at(t - kStep / 2), e = at(t);
        if (!gk_polyline_append_arc3(polyline.get(), &m, &e))
            return false;
    }
    const GkPoint end = at(t1);
    // The tangent arc needs a segment before it; a very short arc is one chord.
    if (k == 1) {
        // No whole step fitted, so a single arc runs from the start through the parameter's middle
        // to the end.
        const GkPoint m = at((t0 + t1) / 2);
        gk_polyline_append_arc3(polyline.get(), &m, &end);
    } else {
        gk_polyline_append_tangent_arc(polyline.get(), &end);
    }
    // Ownership of the polyline passes to the element here, hence release.
    element.SetPolylineCurve(polyline.release(), true);
    return true;
}
