// The public entry points: type-pair dispatch and the clean-up around the solvers.

#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/intersect/GkIntersectInternal.h"

#include <cmath>

namespace {

// Sorts pairs between the two solver families. closed_form depends on both curves passing this
// test, because its last branch takes whatever is left as two arcs.
bool is_line_or_arc(const GkCurve* c)
{
    return c->type == GK_TYPE_LINE || c->type == GK_TYPE_ARC;
}

// The list entry points call this before anything else, since the cast helpers below read data
// without checking it. A null curve, null data or a corner makes those entry points return 0.
bool usable(const GkCurve* c)
{
    return c && c->data && c->type != GK_TYPE_CORNER;
}

// The cast is unchecked, as in the three helpers after it: the caller must have tested type first,
// or the data is read as the wrong structure.
const GkLineData* line_of(const GkCurve* c)
{
    return static_cast<const GkLineData*>(c->data);
}

const GkArcData* arc_of(const GkCurve* c)
{
    return static_cast<const GkArcData*>(c->data);
}

const GkPolylineData* poly_of(const GkCurve* c)
{
    return static_cast<const GkPolylineData*>(c->data);
}

const GkSplineData* spline_of(const GkCurve* c)
{
    return static_cast<const GkSplineData*>(c->data);
}

int32_t closed_form(const GkCurve* a, const GkCurve* b, double t1[2], double t2[2], GkPoint points[2],
                    int32_t kinds[2], uint8_t near_tangent[2])
{
    if (a->type == GK_TYPE_LINE && b->type == GK_TYPE_LINE)
        return gk_line_line_isect(line_of(a), line_of(b), t1, t2, points, kinds, near_tangent);
    if (a->type == GK_TYPE_LINE)
        return gk_line_arc_isect(line_of(a), arc_of(b), t1, t2, points, kinds, near_tangent);
    // The line/arc solver wants the line first, so the curves and the two parameter arrays are
    // exchanged together. t1 therefore still belongs to a and t2 to b, and the caller has nothing
    // to swap back.
    if (b->type == GK_TYPE_LINE)
        return gk_line_arc_isect(line_of(b), arc_of(a), t2, t1, points, kinds, near_tangent);
    return gk_arc_arc_isect(arc_of(a), arc_of(b), t1, t2, points, kinds, near_tangent);
}

// An arc whose range ends at the seam of its circle reports the seam as 2.
void seam_to_two(const GkCurve* c, double* t, int32_t n)
{
    // With a range of 1.5..2, a solution reported at t = 0 is the same point as t = 2, but only 2
    // lies inside the range. An arc starting at 0 keeps 0, as does one that stops short of the
    // seam.
    const double eps = gk::eps();
    if (c->type != GK_TYPE_ARC || !(c->start.t > eps && c->end.t >= 2 - eps))
        return;
    for (int32_t i = 0; i < n; ++i)
        if (std::fabs(t[i]) <= gk::delta())
            t[i] = 2;
}

int32_t closed_form_records(const GkCurve* a, const GkCurve* b, GkList* work)
{
    double t1[2];
    double t2[2];
    GkPoint points[2];
    int32_t kinds[2];
    uint8_t near[2] = {0, 0};
    const int32_t n = closed_form(a, b, t1, t2, points, kinds, near);
    if (n < 0)
        return n;
    // This has to come before the sort. On an arc 1..2, solutions {0, 1.5} become {2, 1.5} here
    // and are then exchanged to {1.5, 2}; sorting first would leave them in descending order.
    seam_to_two(a, t1, n);
    seam_to_two(b, t2, n);
    // Two solutions on an arc are put in ascending order along a. All five arrays move together,
    // because entry i of each describes the same solution.
    if (a->type == GK_TYPE_ARC && n == 2 && t1[0] > t1[1]) {
        std::swap(t1[0], t1[1]);
        std::swap(t2[0], t2[1]);
        std::swap(points[0], points[1]);
        std::swap(kinds[0], kinds[1]);
        std::swap(near[0], near[1]);
    }
    // A line has the fixed index 1, while an arc takes the whole part of t as its quarter: 1.7
    // gives 1, and a seam moved to 2 gives 2.
    auto index_of = [](const GkCurve* c, double t) {
        return c->type == GK_TYPE_LINE ? 1 : static_cast<int32_t>(std::trunc(t));
    };
    int32_t added = 0;
    for (int32_t i = 0; i < n; ++i) {
        const GkCurveParam p1{t1[i], index_of(a, t1[i])};
        const GkCurveParam p2{t2[i], index_of(b, t2[i])};
        // gk_isect_add may merge a solution into an earlier record, so the result counts appended
        // records and can be smaller than n.
        added += gk_isect_add(work, &p1, &p2, &points[i], 0.0, kinds[i], near[i]);
    }
    return added;
}

// Drops the second report of a closed curve's closing point (at its end parameter).
void drop_closing_point(const GkCurve* c, int32_t which, GkList* work)
{
    // On a closed curve the start and end parameters name one point, so a meeting there can be
    // reported at both. Removing the record at c->end leaves the one at the start.
    if ((c->type == GK_TYPE_POLYLINE || gk_type_is_spline(c->type)) && gk_curve_is_closed(c))
        gk_isect_drop_at_param(work, which, &c->end);
}

// A crossing at the seam of a circle is found by its first and its last
// quarter: keep it once, at 0.
void merge_circle_seam(GkList* work)
{
    const double eps = gk::eps();
    for (GkNode* node = gk_list_first(work); node;) {
        GkIntersection* r = gk::record_of(node);
        // Only records at the far end of the circle need work. The loop advances by hand because
        // remove_record supplies the node to continue from.
        if (std::fabs(r->param2.t - 2) > eps) {
            node = node->next;
            continue;
        }
        // A twin is another record at 0 on the circle whose param1 agrees within the tolerance of
        // the higher contact order. Comparing param1 matters: a spline may pass through the seam
        // point twice, and those are separate meetings.
        bool twin = false;
        for (GkNode* other = gk_list_first(work); other && !twin; other = other->next) {
            const GkIntersection* o = gk::record_of(other);
            twin = other != node && std::fabs(o->param2.t) <= eps &&
                   std::fabs(o->param1.t - r->param1.t) <=
                       gk_isect_contact_tolerance(std::max(o->kind, r->kind));
        }
        if (twin) {
            node = gk::remove_record(work, node);
        } else {
            // Without a twin the record is the only one for this meeting, so it is moved from 2 to
            // 0, index included, instead of being removed.
            r->param2 = GkCurveParam{0.0, 0};
            node = node->next;
        }
    }
}

// Records of a B-spline s against a line or an arc, in the order (s, other).
void spline_other(const GkCurve* s, const GkCurve* other, GkList* work)
{
    const GkSplineData* data = spline_of(s);
    if (other->type == GK_TYPE_LINE) {
        gk_spline_line_isect(data, &s->start, &s->end, line_of(other), work);
    } else {
        // The merge reads param2 as the circle parameter, so it must run while the records are
        // still in (s, other) order, before solve_general swaps them.
        gk_spline_arc_isect(data, &s->start, &s->end, arc_of(other), work);
        merge_circle_seam(work);
    }
}

// The seam rule of the closed forms for records made by the other solvers.
void arc_seam_to_two(const GkCurve* c, int32_t which, GkList* work)
{
    // Runs after merge_circle_seam has brought spline records to 0, and lifts them to 2 where the
    // arc's range ends at the seam. `which` selects the parameter that belongs to c.
    const double eps = gk::eps();
    if (c->type != GK_TYPE_ARC || !(c->start.t > eps && c->end.t >= 2 - eps))
        return;
    for (GkNode* node = gk_list_first(work); node; node = node->next) {
        GkCurveParam& p = which == 1 ? gk::record_of(node)->param1 : gk::record_of(node)->param2;
        if (std::fabs(p.t) <= gk::delta())
            p.t = 2;
    }
}

// Pairs with a polyline or a B-spline on either side; records in (a, b) order.
int32_t solve_general(const GkCurve* a, const GkCurve* b, GkList* work)
{
    // Each branch fills the list with records in its solver's own order. Where b was passed as the
    // first curve, the swap restores (a, b) before the steps that address a curve as 1 or 2.
    const bool a_spline = gk_type_is_spline(a->type);
    const bool b_spline = gk_type_is_spline(b->type);
    if (a->type == GK_TYPE_POLYLINE && b->type == GK_TYPE_POLYLINE) {
        gk_poly_poly_isect(poly_of(a), poly_of(b), work);
    } else if (a->type == GK_TYPE_POLYLINE && is_line_or_arc(b)) {
        if (b->type == GK_TYPE_LINE)
            gk_poly_line_isect(poly_of(a), line_of(b), work);
        else
            gk_poly_arc_isect(poly_of(a), arc_of(b), true, work);
    } else if (b->type == GK_TYPE_POLYLINE && is_line_or_arc(a)) {
        if (a->type == GK_TYPE_LINE)
            gk_poly_line_isect(poly_of(b), line_of(a), work);
        else
            gk_poly_arc_isect(poly_of(b), arc_of(a), true, work);
        // Swapping the whole list is right only because work is fresh and holds nothing but this
        // pair's records.
        gk_isect_swap_params(work, work->count);
    } else if (a_spline && is_line_or_arc(b)) {
        spline_other(a, b, work);
    } else if (b_spline && is_line_or_arc(a)) {
        spline_other(b, a, work);
        gk_isect_swap_params(work, work->count);
    } else if (a_spline && b_spline) {
        gk_spline_spline_isect(spline_of(a), &a->start, &a->end, spline_of(b), &b->start, &b->end, work);
    } else {
        // A polyline against a B-spline: the polyline as a B-spline with its own parameters.
        const bool poly_first = a->type == GK_TYPE_POLYLINE;
        // The converted curve is owned here. It stands in for the polyline through solving,
        // closing-point removal and snapping, so it can be freed only after the last of these.
        GkCurve* converted = gk_curve_to_spline(poly_first ? a : b);
        if (!converted)
            return 0;
        const GkCurve* ca = poly_first ? converted : a;
        const GkCurve* cb = poly_first ? b : converted;
        gk_spline_spline_isect(spline_of(ca), &ca->start, &ca->end, spline_of(cb), &cb->start, &cb->end,
                               work);
        drop_closing_point(ca, 1, work);
        drop_closing_point(cb, 2, work);
        gk_isect_snap_params(work, work->count, ca, cb);
        gk_curve_free(converted);
        return work->count;
    }
    drop_closing_point(a, 1, work);
    drop_closing_point(b, 2, work);
    arc_seam_to_two(a, 1, work);
    arc_seam_to_two(b, 2, work);
    // Snapping is left to pairs with a B-spline, whose parameters come from iteration and can land
    // slightly off a knot or an end.
    if (a_spline || b_spline)
        gk_isect_snap_params(work, work->count, a, b);
    return work->count;
}

} // namespace

int32_t gk_curve_intersect_raw(const GkCurve* a, const GkCurve* b, GkList* out)
{
    if (!out || !usable(a) || !usable(b))
        return 0;
    // A curve meets itself everywhere, so the same pointer is sent to the self-intersection solver
    // instead of a pair solver.
    if (a == b)
        return gk_curve_self_intersect(a, out);
    gk::WorkList work;
    if (!work.ok())
        return 0;
    if (is_line_or_arc(a) && is_line_or_arc(b)) {
        const int32_t n = closed_form_records(a, b, work.get());
        // A negative code leaves before move_to, so out stays untouched when the carriers
        // coincide.
        if (n < 0)
            return n;
    } else {
        solve_general(a, b, work.get());
    }
    return work.move_to(out);
}

int32_t gk_curve_intersect(const GkCurve* a, const GkCurve* b, GkList* out)
{
    if (!out || !usable(a) || !usable(b))
        return 0;
    if (a == b)
        return gk_curve_self_intersect(a, out);
    // Boxes further apart than δ in x or y rule out a meeting. With δ of slack, curves that just
    // touch still reach the solver.
    const double delta = gk::delta();
    if (b->box.min.x - delta > a->box.max.x || a->box.min.x - delta > b->box.max.x ||
        b->box.min.y - delta > a->box.max.y || a->box.min.y - delta > b->box.max.y)
        return 0;
    // The raw records go to a private list first, so that range filtering cannot remove records
    // the caller already had in out.
    gk::WorkList work;
    if (!work.ok())
        return 0;
    const int32_t n = gk_curve_intersect_raw(a, b, work.get());
    // Coincident carriers leave the list empty, and the overlap routines then work out the shared
    // stretch from the ranges. Their records bypass the range filter.
    if (n == GK_ISECT_COINCIDENT) {
        if (a->type == GK_TYPE_LINE && b->type == GK_TYPE_LINE)
            gk_line_overlap_records(a, b, work.get());
        else if (a->type == GK_TYPE_ARC && b->type == GK_TYPE_ARC)
            gk_arc_overlap_records(a, b, work.get());
        return work.move_to(out);
    }
    gk_isect_filter_range(a, b, work.get());
    return work.move_to(out);
}

int32_t gk_curve_self_intersect(const GkCurve* curve, GkList* out)
{
    if (!out || !usable(curve))
        return 0;
    gk::WorkList work;
    if (!work.ok())
        return 0;
    // Lines, arcs and other types fall through with an empty list.
    if (curve->type == GK_TYPE_POLYLINE) {
        gk_poly_self_isect(poly_of(curve), work.get());
        drop_closing_point(curve, 1, work.get());
    } else if (curve->type == GK_TYPE_SPLINE) {
        gk_spline_self_isect(spline_of(curve), &curve->start, &curve->end, work.get());
        drop_closing_point(curve, 1, work.get());
        gk_isect_snap_params(work.get(), work.get()->count, curve, curve);
    }
    return work.move_to(out);
}

int32_t gk_curve_intersect_simple(const GkCurve* a, const GkCurve* b, double t1[2], double t2[2],
                                  GkPoint points[2], int32_t kinds[2], uint8_t near_tangent[2])
{
    // Identity is tested before the null checks, so two null pointers also give
    // GK_ISECT_SAME_CURVE.
    if (a == b)
        return GK_ISECT_SAME_CURVE;
    if (!a || !b || !a->data || !b->data || !is_line_or_arc(a) || !is_line_or_arc(b))
        return GK_ISECT_UNSUPPORTED;
    return closed_form(a, b, t1, t2, points, kinds, near_tangent);
}
