#pragma once

// Private helpers of the loop, region, classification, clean-up and boolean sources.

#include "kernel/GkList.h"
#include "kernel/GkRegion.h"

#include <cmath>
#include <functional>

namespace gk {

// The parameter on the edge's curve where the edge starts (ends).
inline GkCurveParam edge_start_param(const GkEdge* edge)
{
    return edge->direction < 0 ? edge->curve->end : edge->curve->start;
}

inline GkCurveParam edge_end_param(const GkEdge* edge)
{
    return edge->direction < 0 ? edge->curve->start : edge->curve->end;
}

inline GkEdge* edge_of(const GkNode* node)
{
    return static_cast<GkEdge*>(node->item);
}

inline GkLoop* loop_of(const GkNode* node)
{
    return static_cast<GkLoop*>(node->item);
}

// Item destructors for gk_list_free_with.
void free_loop_item(void* loop);
void free_edge_item(void* edge);
void free_region_item(void* region);
void free_curve_item(void* curve);

// The term ½∫((x - Px) dy - (y - Py) dx) of one curve between t0 <= t1.
double curve_area_term(const GkCurve* curve, double t0, double t1, const GkPoint& p);

// Calls visit for every knot span of a B-spline that t0..t1 touches with a
// non-zero length: the span's homogeneous Bézier piece (order points of X, Y,
// W, trimmed to the range; visit may change it), the order, the parameter
// interval the piece stands for and the span index. False when t0 lies
// outside the knots.
using SplinePieceVisitor =
    std::function<void(double* piece, int32_t order, double lo, double hi, int32_t span)>;
bool spline_pieces(const GkCurve* curve, double t0, double t1, const SplinePieceVisitor& visit);

// The rotating-ray test over curves[0..n) (null entries and corners are
// passed over). subset, when given, lists in increasing order the indexes of
// every curve whose box may reach the first, horizontal ray; later rays use
// all curves.
int32_t point_inside_curves(const GkCurve* const* curves, size_t n, const GkPoint& p, const uint32_t* subset,
                            size_t subset_n);
// gk_loop_point_side with the loop's orientation already known.
int32_t loop_point_side(const GkLoop* loop, const GkPoint& p, bool ccw);

// gk_loops_build without a first curve, splitting every closed loop that
// passes twice through one point before nesting (as GEOS's valid polygons do).
GkList* build_simple_regions(GkList* curves, double tolerance, GkList* result);

// Sets the zero tolerance for a scope and puts back both the zero and the
// distance tolerance afterwards.
class ZeroToleranceScope
{
public:
    explicit ZeroToleranceScope(double epsilon)
        : zero_(gk_get_zero_tolerance()), distance_(gk_get_distance_tolerance())
    {
        gk_set_zero_tolerance(epsilon);
    }
    ~ZeroToleranceScope()
    {
        gk_set_zero_tolerance(zero_);
        gk_set_tolerance_factor(distance_ / zero_);
    }
    ZeroToleranceScope(const ZeroToleranceScope&) = delete;
    ZeroToleranceScope& operator=(const ZeroToleranceScope&) = delete;

private:
    double zero_;
    double distance_;
};

} // namespace gk
