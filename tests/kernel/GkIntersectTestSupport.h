/*
 * Runs the kernel's intersection calls for a test and hands back plain values, and builds small
 * test curves from coordinates. The three runners give the call a fresh list, read the records out
 * while that list is alive and let ListPtr free it, so a Result needs no cleanup. The curve
 * builders return owning pointers. Code that writes a curve's data or range directly has to
 * recompute its box afterwards, as Cubic and SetRange do.
 */
#pragma once

// Shared by the intersection tests: curves from plain numbers and the
// records of one call as a vector.

#include "GkCurveTestSupport.h"
#include "geomkit/Checks.h"
#include "kernel/GeomKernel.h"

#include <initializer_list>
#include <vector>

namespace gktest {

// The list's items are released through gk_free together with the list itself.
struct ListFree {
    void operator()(GkList* list) const { gk_list_free_with(list, gk_free); }
};
using ListPtr = std::unique_ptr<GkList, ListFree>;

inline std::vector<GkIntersection> Records(const GkList* list)
{
    return geomkit::IntersectionRecords(list);
}

// Keeps the call's return value apart from the records it stored, so a test can check one against
// the other.
struct Result {
    int32_t count;
    std::vector<GkIntersection> records;
};

inline Result Intersect(const GkCurve* a, const GkCurve* b)
{
    ListPtr list(gk_list_new());
    const int32_t n = gk_curve_intersect(a, b, list.get());
    return {n, Records(list.get())};
}

inline Result IntersectRaw(const GkCurve* a, const GkCurve* b)
{
    ListPtr list(gk_list_new());
    const int32_t n = gk_curve_intersect_raw(a, b, list.get());
    return {n, Records(list.get())};
}

inline Result SelfIntersect(const GkCurve* a)
{
    ListPtr list(gk_list_new());
    const int32_t n = gk_curve_self_intersect(a, list.get());
    return {n, Records(list.get())};
}

inline CurvePtr Line(double x0, double y0, double x1, double y1)
{
    const GkPoint a{x0, y0};
    const GkPoint b{x1, y1};
    return CurvePtr(gk_line_new(&a, &b));
}

inline CurvePtr Circle(double cx, double cy, double r)
{
    const GkPoint c{cx, cy};
    return CurvePtr(gk_circle_new(&c, r));
}

inline CurvePtr Bulge(double x0, double y0, double x1, double y1, double bulge)
{
    const GkPoint a{x0, y0};
    const GkPoint b{x1, y1};
    return CurvePtr(gk_arc_new_bulge(&a, &b, bulge));
}

inline CurvePtr Polyline(std::initializer_list<GkPoint> points)
{
    const std::vector<GkPoint> v(points);
    return CurvePtr(gk_polyline_new_from_points(v.data(), static_cast<int32_t>(v.size())));
}

// The cubic B-spline with the given control points (weights 1) on clamped uniform knots.
inline CurvePtr Cubic(std::initializer_list<GkPoint> control)
{
    const std::vector<GkPoint> v(control);
    CurvePtr curve(gk_spline_new_knotted(static_cast<int32_t>(v.size()), 4, GK_KNOTS_UNIFORM_CLAMPED));
    auto* data = static_cast<GkSplineData*>(curve->data);
    // With weight 1 the homogeneous x and y equal the plain coordinates, so they go in unscaled.
    for (size_t i = 0; i < v.size(); ++i)
        data->ctrl[i] = GkHPoint{v[i].x, v[i].y, 1};
    gk_curve_update_box(curve.get());
    return curve;
}

// Changes a curve's range and keeps its box current.
inline void SetRange(GkCurve* curve, double from, double to)
{
    curve->start.t = from;
    curve->end.t = to;
    // Both parameters are in place before the first is normalized, because the call is given the
    // whole curve; the box comes last because it depends on the final range.
    gk_param_normalize(curve, &curve->start);
    gk_param_normalize(curve, &curve->end);
    gk_curve_update_box(curve);
}

} // namespace gktest
