#pragma once

// Private helpers of the loop, region, classification, clean-up and boolean sources.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkList.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegion.h"
#include "kernel/regions/GkRegionIndex.h"

#include "kernel/curves/GkInternal.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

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

// The line's point at t, as gk_curve_eval_point gives it.
inline GkPoint line_point_at(const GkLineData* line, double t)
{
    return GkPoint{(1 - t) * line->p0.x + t * line->p1.x, (1 - t) * line->p0.y + t * line->p1.y};
}

// The end (else the start) of an edge whose curve is a line with its
// record, as edge_point gives it: read directly where nearly every edge is a line.
inline GkPoint line_edge_point(const GkEdge* e, bool at_end)
{
    const GkCurve* c = e->curve;
    return line_point_at(static_cast<const GkLineData*>(c->data),
                         at_end == (e->direction < 0) ? c->start.t : c->end.t);
}

// Whether the edge's curve is a line with its record (line_edge_point reads it).
inline bool is_line_edge(const GkEdge* e)
{
    return e && e->curve && e->curve->type == GK_TYPE_LINE && e->curve->data;
}

// The curve's point at t, as gk_curve_eval_point gives it, for a line and
// for an arc at the ends of its stored part; false for anything else.
inline bool quick_point(const GkCurve* c, double t, GkPoint* out)
{
    if (!c || !c->data)
        return false;
    if (c->type == GK_TYPE_LINE) {
        *out = line_point_at(static_cast<const GkLineData*>(c->data), t);
        return true;
    }
    if (c->type == GK_TYPE_ARC && (t == 0 || t == 1)) {
        const GkArcData* arc = static_cast<const GkArcData*>(c->data);
        if (arc->zero_radius)
            return false;
        *out = t == 0 ? arc->p0 : arc->p1;
        return true;
    }
    return false;
}

// The edge's end (else its start), as gk_edge_end_point (gk_edge_start_point)
// gives it; a line's, or an arc's at a stored end, without the general evaluation.
inline bool edge_point(const GkEdge* e, bool at_end, GkPoint* out)
{
    const GkCurve* c = e ? e->curve : nullptr;
    if (c && quick_point(c, at_end == (e->direction < 0) ? c->start.t : c->end.t, out))
        return true;
    return at_end ? gk_edge_end_point(e, out) : gk_edge_start_point(e, out);
}

// The edge's point and tangent at its end (else its start), as
// gk_edge_end_point_tangent (gk_edge_start_point_tangent) gives them; a
// line's, or an arc's within its stored part, without the general evaluation.
inline bool edge_point_tangent(const GkEdge* e, bool at_end, GkPoint* point, GkPoint* tangent)
{
    const GkCurve* c = e ? e->curve : nullptr;
    const GkArcData* arc = c && c->type == GK_TYPE_ARC ? static_cast<const GkArcData*>(c->data) : nullptr;
    const double t = c ? (at_end == (e->direction < 0) ? c->start.t : c->end.t) : 0;
    GkPoint d[2];
    if (c && c->type == GK_TYPE_LINE && c->data) {
        const GkLineData* line = static_cast<const GkLineData*>(c->data);
        d[0] = line_point_at(line, t);
        d[1] = GkPoint{line->p1.x - line->p0.x, line->p1.y - line->p0.y};
    } else if (arc && !arc->zero_radius && t <= 1) {
        gk_arc_record_eval(arc, t <= 0 ? 0.0 : t, 1, d);
    } else {
        return at_end ? gk_edge_end_point_tangent(e, point, tangent)
                      : gk_edge_start_point_tangent(e, point, tangent);
    }
    *point = d[0];
    *tangent = e->direction < 0 ? GkPoint{-d[1].x, -d[1].y} : d[1];
    return true;
}

// gk_edge_new made in the block given; null without one.
inline GkEdge* edge_in(GkEdge* block, GkLoop* loop, GkCurve* curve, int32_t direction)
{
    if (block)
        *block = GkEdge{loop, curve, nullptr, 0, direction, 0, GK_JOINT_NONE, {0, 0}};
    return block;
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
// gk_edge_set_params without the box: for a caller that boxes the curve once
// its other end is set too.
inline void set_edge_params_unboxed(GkEdge* edge, const GkCurveParam* at_start, const GkCurveParam* at_end)
{
    GkCurveParam* first = edge->direction < 0 ? &edge->curve->end : &edge->curve->start;
    GkCurveParam* second = edge->direction < 0 ? &edge->curve->start : &edge->curve->end;
    if (at_start)
        *first = *at_start;
    if (at_end)
        *second = *at_end;
}

void free_loop_item(void* loop);
void free_edge_item(void* edge);
void free_region_item(void* region);
void free_curve_item(void* curve);

// True when the curve's length between its parameters (gk_curve_length)
// surely exceeds d, told from a lower bound without measuring: a line's
// chord, or that of an arc whose range takes in its whole stored arc, is at
// least its larger coordinate difference. False when the bound cannot tell.
inline bool surely_longer(const GkCurve* curve, double d)
{
    // Lengths are computed from the chord (hypot or the square root of the
    // sum of squares), never below the larger coordinate difference by more
    // than a rounding, and an arc's length is the chord times a factor of at
    // least 1; the bound keeps a margin of 1e-12 for those roundings.
    constexpr double kRounding = 1 - 1e-12;
    if (!curve || !curve->data)
        return false;
    if (curve->type == GK_TYPE_LINE) {
        const GkLineData* line = static_cast<const GkLineData*>(curve->data);
        const double chord = std::max(std::fabs(line->p1.x - line->p0.x), std::fabs(line->p1.y - line->p0.y));
        return chord * std::fabs(curve->end.t - curve->start.t) * kRounding > d;
    }
    if (curve->type == GK_TYPE_ARC) {
        const GkArcData* arc = static_cast<const GkArcData*>(curve->data);
        const double t0 = std::min(curve->start.t, curve->end.t);
        const double t1 = std::max(curve->start.t, curve->end.t);
        if (arc->zero_radius || !std::isfinite(arc->bulge) || !(t0 <= 0 && t1 >= 1))
            return false;
        const double chord = std::max(std::fabs(arc->p1.x - arc->p0.x), std::fabs(arc->p1.y - arc->p0.y));
        return chord * kRounding > d;
    }
    return false;
}

// Loop clean-up whose merges and drops keep every vertex within deviation
// (<= tolerance) of the loop while gaps up to the tolerance are bridged; the
// public functions use the tolerance for both. A closed list's first edge
// counts the last edge as its predecessor.
void merge_pass(GkList* edges, double tolerance, double deviation, bool closed);
// keep_rounding: ends apart only by rounding are left as they are.
double close_gaps(GkLoop* loop, double tolerance, double deviation, bool keep_rounding = false);
// A new loop of the loop's outline simplified within the deviation: arcs
// that flat become lines and runs of lines whatever their length become one
// line; edges keep their flags and roots. For an offset by distance (> 0),
// an arc whose halves are that flat and turn little enough at their joint
// becomes two lines. Null when nothing would change (or memory runs out).
// The loop itself is not changed.
GkLoop* simplified_copy(const GkLoop* loop, double deviation, double distance = 0);
// Whether simplified_copy(loop, deviation) may keep no more than `most`
// edges: false only when every edge is a line and its runs surely keep more;
// true as soon as the first few hundred merge by a quarter. Saves building
// a copy that would be thrown away.
bool may_simplify_to(const GkLoop* loop, double deviation, int64_t most);
// What close_gaps_surveyed learns of a loop on the walk that finds it clean.
struct CleanSurvey {
    bool clean = false;       // close_gaps found nothing to change
    bool whole_lines = false; // clean, and every edge is a whole line
    bool may_simplify = true; // clean: may_simplify_to(loop, deviation, most)
};
// close_gaps(loop, tolerance, deviation), telling what its walk learns when
// the loop is clean already (nothing when it is not, or its gaps were
// closed before).
CleanSurvey close_gaps_surveyed(GkLoop* loop, double tolerance, double deviation, int64_t most);
// A working loop of the edges made to stand in for loop: its source (or the
// loop) as source, its flags with the gaps closed. When not ok, or memory
// runs out, the edges are freed and the answer is null.
GkLoop* stand_in_loop(const GkLoop* loop, GkList* edges, bool ok);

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

// The turning-ray test over a fixed set of curves (null entries and corners
// are passed over). Indexed, each ray meets only the curves near it; without
// the index every curve's box is tried, which suits a single question.
class CurveClassifier
{
public:
    CurveClassifier(const GkCurve* const* curves, size_t n, bool indexed);
    // GK_POINT_INSIDE, GK_POINT_OUTSIDE or GK_POINT_ON.
    int32_t classify(const GkPoint& p) const;

private:
    void candidates_along_x(const GkPoint& p, double near, std::vector<uint32_t>& out) const;

    void build_index() const;
    void build_bands() const;

    static constexpr int32_t kQuestionsBeforeIndex = 4;

    std::vector<const GkCurve*> curves_;
    bool indexed_;
    mutable int32_t questions_ = 0;
    mutable bool bands_built_ = false;
    // For turned rays, built when first needed.
    mutable BoxIndex index_;
    mutable bool index_built_ = false;
    // For the first, horizontal ray: the curves by bands of y they span (a
    // curve spanning more than a few bands is kept in wide_ instead).
    mutable double band_y0_ = 0;
    mutable double band_height_ = 1;
    mutable std::vector<uint32_t>
        band_start_; // band b holds band_items_[band_start_[b] .. band_start_[b + 1])
    mutable std::vector<uint32_t> band_items_;
    mutable std::vector<uint32_t> wide_;
    mutable BoxIndex wide_index_; // over wide_ (its items are positions in wide_)
};

// gk_loop_point_side with the loop's orientation already known.
int32_t loop_point_side(const GkLoop* loop, const GkPoint& p, bool ccw);

// gk_loops_build without a first curve, splitting every closed loop that
// passes twice through one point (as GEOS's valid polygons do) and dropping
// closed loops whose area is below the tolerance times their length before nesting.
// The curves are consumed: those no loop takes are freed.
GkList* build_simple_regions(std::vector<GkCurve*>& curves, double tolerance, GkList* result);
// The same from loops already chained (consumed), appended to result.
GkList* simple_regions_of(std::vector<GkLoop*>& loops, double tolerance, GkList* result);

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
