/*
 * Turns a single DXF arc, ellipse, solid or spline into the geometry of an element the caller
 * provides. Arcs become one bulged segment, or a circle when their ends meet; ellipses and solids
 * go to the element's own setters. Splines with fit points also use those setters, while splines
 * given by control points are built as a rational curve and flattened to a polyline. Lists of a
 * spline are first brought into file order, because the store may hold them reversed.
 */
#include "dxf/import/DxfImportShapes.h"

#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "drawing/element/Element.h"
#include "dxf/store/DxfArcSpan.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Relative to the coordinates, the gap below which an arc's ends meet: a
// segment's centre is found from its chord, which must stand well above the
// rounding of its ends.
constexpr double kMeetingEnds = 1e-9;
// The points a flattened spline keeps at the most.
constexpr size_t kMaxSplinePoints = 200000;

// Points, knots and weights have to be turned by the same flag; turning only some of them would
// pair a weight with the wrong control point.
std::vector<DxfPoint3> InFileOrder(const std::vector<DxfPoint3>& points, bool reversed)
{
    std::vector<DxfPoint3> out(points.size());
    for (size_t k = 0; k < points.size(); ++k)
        out[k] = points[DxfFileIndex(k, points.size(), reversed)];
    return out;
}

std::vector<double> InFileOrder(const std::vector<double>& values, bool reversed)
{
    std::vector<double> out(values.size());
    for (size_t k = 0; k < values.size(); ++k)
        out[k] = values[DxfFileIndex(k, values.size(), reversed)];
    return out;
}

bool ValidKnots(const std::vector<double>& knots, size_t count, size_t order)
{
    // A B-spline needs one knot per control point plus its order: 4 points of degree 3 (order 4)
    // take 8 knots.
    if (knots.size() != count + order)
        return false;
    for (size_t i = 0; i < knots.size(); ++i)
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
            return false;
    // The curve runs from knot order - 1 to knot count, so these two must differ or there is no
    // range to draw.
    return knots[order - 1] < knots[count];
}

// The rational B-spline of the control points, knots and weights, flattened.
bool WeightedSpline(CElement& e, const std::vector<DxfPoint3>& control, const std::vector<double>& knots,
                    const std::vector<double>& weights, int degree)
{
    const size_t n = control.size();
    // A curve of degree d needs at least d + 1 control points: a cubic with 3 is refused.
    if (degree < 1 || degree >= 9 || n < size_t(degree) + 1)
        return false;
    const size_t order = size_t(degree) + 1;
    // The curve starts with uniform clamped knots, which stay in use when the given ones fail
    // ValidKnots.
    GkCurve* curve = gk_spline_new_knotted(int32_t(n), int32_t(order), GK_KNOTS_UNIFORM_CLAMPED);
    if (!curve)
        return false;
    auto* data = static_cast<GkSplineData*>(curve->data);
    if (ValidKnots(knots, n, order))
        std::copy(knots.begin(), knots.end(), data->knots);
    for (size_t i = 0; i < n; ++i) {
        double w = i < weights.size() ? weights[i] : 1.0;
        // Written as a negation so that NaN is caught too. A missing, tiny, negative or infinite
        // weight counts as 1.
        if (!(w > 1e-9) || !std::isfinite(w))
            w = 1.0;
        // Control points are stored already multiplied by their weight: (3, 4) with weight 2
        // becomes (6, 8, 2).
        data->ctrl[i] = GkHPoint{control[i].x * w, control[i].y * w, w};
    }
    // Has to follow the copying of the knots, since flattening starts from the start value set
    // here.
    gk_spline_set_range(data, &curve->start, &curve->end);
    std::vector<GkPoint> points;
    GkPoint batch[256];
    GkCurveParam position = curve->start;
    const double tolerance = ProgramContext().GeometricTolerance;
    for (;;) {
        int32_t count = 0;
        const bool done =
            gk_curve_flatten(curve, nullptr, &position, tolerance, true, batch, nullptr, 256, &count);
        // A later batch starts with the last point of the one before.
        const int32_t skip = points.empty() ? 0 : 1;
        for (int32_t i = skip; i < count; ++i)
            points.push_back(batch[i]);
        // The position carries over from batch to batch. A batch of fewer than 2 points brings
        // nothing beyond the repeated one, so stopping there prevents an endless loop.
        if (done || count < 2 || points.size() >= kMaxSplinePoints)
            break;
    }
    gk_curve_free(curve);
    if (points.size() < 2)
        return false;
    GkCurve* polyline = gk_polyline_new_from_points(points.data(), int32_t(points.size()));
    if (!polyline)
        return false;
    e.SetPolylineCurve(polyline, true);
    return true;
}

} // namespace

bool dxf_import_arc(CElement& e, const DxfArcData& d)
{
    const double span = dxf_arc_span(d.startAngle, d.endAngle) * kPi / 180.0;
    const double cx = d.centre.x, cy = d.centre.y, r = d.radius;
    // The negated tests also refuse NaN. The last one drops arcs whose length along the curve is
    // within the distance tolerance.
    if (!(span > 0.0) || !(r > 0.0) || !(r * span > gk_get_distance_tolerance()))
        return false;
    // Ends closer than the numbers can place a segment's centre from are
    // one point: the whole circle.
    const double gap = r * (kTwoPi - span);
    const double reach = std::max(std::fabs(cx), std::fabs(cy)) + r;
    // The threshold grows with the coordinates: around x = 1000000 a gap of about 0.001 already
    // makes a circle.
    if (gap <= std::max(gk_get_distance_tolerance(), kMeetingEnds * reach))
        return e.SetCircle(cx, cy, r);
    // One bulged segment from the start to the end: its bulge is tan(span / 4).
    const double start = std::fmod(d.startAngle, 360.0) * kPi / 180.0;
    // The end is placed at start + span, so the segment runs counter-clockwise. A half circle has
    // a span of pi and gets a bulge of tan(pi / 4) = 1.
    e.MakePolylineFromBuffer(cx + r * std::cos(start), cy + r * std::sin(start), 2);
    if (!e.AppendVertexBulge(cx + r * std::cos(start + span), cy + r * std::sin(start + span),
                             std::tan(span / 4.0)))
        return false;
    // The curve was built as a polyline; it is taken out and set again to give the element the
    // type ELEM_ARC.
    e.SetCurve(e.DetachCurve(), false, ELEM_ARC);
    e.UpdateCurveBox();
    return true;
}

bool dxf_import_ellipse(CElement& e, const DxfEllipseData& d)
{
    const double major = std::hypot(d.majorAxis.x, d.majorAxis.y);
    const double minor = major * d.ratio;
    const double rotation = std::atan2(d.majorAxis.y, d.majorAxis.x);
    if (!(major > 0.0) || !(minor > 0.0) || !std::isfinite(minor))
        return false;
    // Parameters running from 0 to 2 pi mean a full ellipse; other ranges become an elliptical
    // arc.
    if (std::fabs(d.startParameter) < 1e-7 && std::fabs(d.endParameter - kTwoPi) < 1e-7)
        return e.SetEllipse(d.centre.x, d.centre.y, major, minor, rotation);
    return e.SetEllipticalArc(d.centre.x, d.centre.y, major, minor, rotation, d.startParameter,
                              d.endParameter, true, true);
}

bool dxf_import_solid(CElement& e, const DxfSolidData& d)
{
    CElement outline(-1);
    const auto& c = d.corners;
    outline.MakePolyline(c[0].x, c[0].y);
    // The third and fourth corners of a DXF solid lie crosswise. Corners (0,0), (1,0), (0,1),
    // (1,1) taken as 0, 1, 3, 2, 0 go round the square, where the stored order would cross itself.
    for (int i : {1, 3, 2, 0})
        outline.AddVertex(c[size_t(i)].x, c[size_t(i)].y);
    return e.MakeRegion(&outline, true, false, nullptr);
}

bool dxf_import_spline(CElement& e, const DxfSplineData& d)
{
    const bool closed = d.flags & 1;
    if (d.fitPoints.empty()) {
        if (d.controlPoints.size() < 2)
            return false;
        return WeightedSpline(e, InFileOrder(d.controlPoints, d.reversed), InFileOrder(d.knots, d.reversed),
                              InFileOrder(d.weights, d.reversed), d.degree);
    }
    std::vector<DxfPoint3> fit = InFileOrder(d.fitPoints, d.reversed);
    // The closed curve returns to its start by itself, so the last fit point is dropped: 5 points
    // leave 4. The list is not empty here, which pop_back requires.
    if (closed)
        fit.pop_back();
    if (fit.size() < 2)
        return false;
    CPointList points;
    for (const DxfPoint3& p : fit)
        points.AddPoint(p.x, p.y, 1);
    if (closed)
        return e.SetSplineControlPoints(&points);
    const bool tangents = std::fabs(d.startTangent.x) + std::fabs(d.startTangent.y) > 1e-12 ||
                          std::fabs(d.endTangent.x) + std::fabs(d.endTangent.y) > 1e-12;
    if (!tangents)
        return e.SetSplineThroughPoints(&points);
    // The tangents are scaled by the length of the first and last chord: (1, 0) with a first chord
    // of 5 is passed as (5, 0).
    const double first = std::hypot(fit[1].x - fit[0].x, fit[1].y - fit[0].y);
    const size_t last = fit.size() - 1;
    const double lastChord = std::hypot(fit[last].x - fit[last - 1].x, fit[last].y - fit[last - 1].y);
    return e.SetSplineWithTangents(&points, d.startTangent.x * first, d.startTangent.y * first,
                                   d.endTangent.x * lastChord, d.endTangent.y * lastChord);
}
