// The largest x of a loop and the length along it.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The best x offered by one curve and the parameter where it is reached.
struct Offer {
    double x;
    double t;
    // The index paired with t in a GkCurveParam: 1 for a line, the whole part of t for an arc, the
    // segment for a polyline and the span for a spline.
    int32_t index;
    bool strict; // replaces the running maximum when strictly greater (else only from max + δ)
};

// With a running maximum of 10, a strict offer of 10 + δ/2 wins, while one that is not strict
// needs at least 10 + δ. An equal x never wins by the strict rule, so the earlier position on the
// loop is kept.
bool beats(const Offer& offer, double max_x)
{
    return offer.strict ? offer.x > max_x : offer.x >= max_x + gk::delta();
}

// Along a line x only rises or only falls, so one end of the range holds the maximum. On a
// vertical line the two are equal and the start is reported.
Offer line_offer(const GkCurve* curve)
{
    const GkLineData* line = static_cast<const GkLineData*>(curve->data);
    const double eps = gk::eps();
    const double t0 = curve->start.t;
    const double t1 = curve->end.t;
    auto x_at = [&](double t) {
        // Within eps of 0 or 1 the stored end point is returned as it is, so a whole line offers
        // its exact coordinate and not a blend with rounding in it.
        if (std::fabs(t) <= eps)
            return line->p0.x;
        if (std::fabs(t - 1) <= eps)
            return line->p1.x;
        return (1 - t) * line->p0.x + t * line->p1.x;
    };
    const double x0 = x_at(t0);
    const double x1 = x_at(t1);
    return x1 > x0 ? Offer{x1, t1, 1, true} : Offer{x0, t0, 1, true};
}

// One bulge piece over its local u0..u1; base is added to the reported parameter.
Offer record_offer(const GkArcData& record, double u0, double u1, double base)
{
    const double eps = gk::eps();
    GkPoint p0;
    GkPoint p1;
    gk_arc_record_eval(&record, u0, 0, &p0);
    gk_arc_record_eval(&record, u1, 0, &p1);
    // Written as a negation so that a bulge that is not a number also counts as straight. On a
    // straight piece only the two ends can hold the maximum.
    const bool straight = !(std::fabs(4 * record.bulge) > eps);
    if (straight)
        return p1.x > p0.x ? Offer{p1.x, base + u1, 0, true} : Offer{p0.x, base + u0, 0, true};
    double ts[2];
    const int32_t n = gk_arc_piece_extremes(&record, 0, ts);
    // The centre only for an extreme within the piece (most short arcs have none).
    GkPoint centre;
    bool have_centre = false;
    for (int32_t i = 0; i < n; ++i) {
        // An extreme up to eps outside the piece still counts, because rounding may push one at
        // the very end just past it. The clamps below bring its parameter back into u0..u1.
        if (ts[i] < u0 - eps || ts[i] > u1 + eps)
            continue;
        if (!have_centre) {
            gk_arc_record_centre(&record, &centre);
            have_centre = true;
        }
        GkPoint at;
        gk_arc_record_eval(&record, std::clamp(ts[i], u0, u1), 0, &at);
        // Only an extreme to the right of the centre is a maximum. With centre x 5 and radius 2,
        // the extreme near 3 is passed over and the one near 7 is offered as exactly centre plus
        // radius, not as the evaluated x.
        if (at.x > centre.x)
            return Offer{centre.x + gk_arc_record_radius(&record), base + std::clamp(ts[i], u0, u1), 0,
                         false};
    }
    // No extreme lies inside, so an end is the maximum. The start is preferred unless the end is
    // greater by at least δ: with ends at 1 and 1 + δ/2 the offer is 1 at the start.
    if (p0.x + gk::delta() > p1.x)
        return Offer{p0.x, base + u0, 0, false};
    return Offer{p1.x, base + u1, 0, false};
}

// An arc's parameter covers the stored piece over 0..1 and the complement, the rest of the circle,
// from 1 on. The range is split at 1 and each part measured in its own 0..1: for 0.5..1.5 the
// stored piece is taken over 0.5..1 and the complement over 0..0.5 with base 1.
Offer arc_offer(const GkCurve* curve)
{
    const GkArcData* record = static_cast<const GkArcData*>(curve->data);
    const double eps = gk::eps();
    const double t0 = curve->start.t;
    const double t1 = curve->end.t;
    // Such an arc is a single point, so its centre is the answer and the start parameter serves as
    // the position.
    if (record->zero_radius) {
        GkPoint centre;
        gk_arc_record_centre(record, &centre);
        return Offer{centre.x, t0, 0, true};
    }
    bool have = false;
    Offer best{0.0, t0, 0, false};
    if (t0 < 1 - eps) {
        best = record_offer(*record, t0, std::min(t1, 1.0), 0.0);
        have = true;
    }
    GkArcData other;
    if (t1 > 1 + eps && gk_arc_record_complement(record, &other)) {
        Offer second = record_offer(other, std::max(t0, 1.0) - 1, t1 - 1, 1.0);
        // Strictly greater, so a maximum at the point where both parts meet stays with the stored
        // piece.
        if (!have || second.x > best.x)
            best = second;
    }
    // Replaces the 0 that record_offer puts in: t = 0.75 gives index 0 and t = 1.25 gives index 1.
    best.index = static_cast<int32_t>(best.t);
    return best;
}

Offer polyline_offer(const GkCurve* curve)
{
    const GkPolylineData* data = static_cast<const GkPolylineData*>(curve->data);
    const double t0 = curve->start.t;
    const double t1 = curve->end.t;
    const int32_t segments = gk_polyline_vertex_count(curve) - 1;
    Offer best{-HUGE_VAL, t0, 0, true};
    // The walk starts at the segment holding t0 and stops at the first one beginning at or after
    // t1: a range of 1.5..3 visits segments 1 and 2, the first over 0.5..1 and the second over
    // 0..1.
    for (int32_t i = std::max(0, static_cast<int32_t>(std::floor(t0))); i < segments && i < t1; ++i) {
        GkArcData record;
        if (!gk_polyline_segment_record(data, i, &record))
            break;
        const double u0 = std::max(t0 - i, 0.0);
        const double u1 = std::min(t1 - i, 1.0);
        // A segment with nothing of the range in it is skipped, except in a polyline of one
        // segment, which would otherwise offer no point at all.
        if (!(u1 > u0) && segments > 1)
            continue;
        Offer offer = record_offer(record, u0, u1, i);
        if (offer.x > best.x) {
            best = offer;
            // The index names the segment that won, not the whole part of t. A peak at the end of
            // segment 1 is reported as t = 2 with index 1.
            best.index = i;
        }
    }
    return best;
}

Offer spline_offer(const GkCurve* curve)
{
    const GkSplineData* data = static_cast<const GkSplineData*>(curve->data);
    const bool offset = std::fabs(data->offset) > gk::eps();
    Offer best{-HUGE_VAL, curve->start.t, curve->start.index, true};
    gk::spline_pieces(curve, curve->start.t, curve->end.t,
                      [&](double* piece, int32_t order, double lo, double hi, int32_t span) {
                          std::vector<double> pairs(static_cast<size_t>(order) * 2);
                          for (int32_t k = 0; k < order; ++k) {
                              // The piece holds X, Y, W triples. Only X and W are needed to find
                              // where the rational x is greatest.
                              pairs[2 * k] = piece[3 * k];
                              pairs[2 * k + 1] = piece[3 * k + 2];
                          }
                          double u = 0.0;
                          double x = -HUGE_VAL;
                          if (!offset) {
                              if (!gk_bernstein_extremum(pairs.data(), order, true, &u, &x))
                                  return;
                          } else {
                              GkList* list = gk_list_new();
                              // This leaves only the visitor, so the walk goes on with the next
                              // span and this one makes no offer.
                              if (!list)
                                  return;
                              // An offset curve runs parallel to its base, so its x is stationary
                              // at the same parameters. The base's highest point need not be the
                              // offset's, hence each candidate is evaluated with the offset and
                              // the greatest kept.
                              gk_bernstein_stationary_points(pairs.data(), order, 0.0, 1.0, 0, list);
                              for (GkNode* node = list->head; node; node = node->next) {
                                  const GkExtremum* e = static_cast<const GkExtremum*>(node->item);
                                  GkPoint at;
                                  if (gk_bezier_eval(piece, order, data->offset, e->t, 0, &at) && at.x > x) {
                                      x = at.x;
                                      u = e->t;
                                  }
                              }
                              gk_list_free_with(list, gk_free);
                          }
                          // The piece's own u in 0..1 is mapped back to the curve: with lo = 2, hi
                          // = 3 and u = 0.25 the parameter is 2.25. On equal x the earlier span
                          // stays.
                          if (x > best.x)
                              best = Offer{x, lo + u * (hi - lo), span, true};
                      });
    return best;
}

Offer curve_offer(const GkCurve* curve)
{
    switch (curve->type) {
    case GK_TYPE_LINE:
        return line_offer(curve);
    case GK_TYPE_ARC:
        return arc_offer(curve);
    case GK_TYPE_POLYLINE:
        return polyline_offer(curve);
    case GK_TYPE_CORNER: {
        const GkCornerData* corner = static_cast<const GkCornerData*>(curve->data);
        return Offer{corner->point.x, curve->start.t, curve->start.index, true};
    }
    // Every other type is read as a B-spline, so a new curve type needs its own case here or its
    // data would be taken for GkSplineData.
    default:
        return spline_offer(curve);
    }
}

// A null end stands for the edge's own start or end. On an edge of direction -1 these are the
// curve's end and start, so a may lie after b on the curve.
double edge_length(const GkEdge* edge, const GkCurveParam* from, const GkCurveParam* to)
{
    const GkCurveParam a = from ? *from : gk::edge_start_param(edge);
    const GkCurveParam b = to ? *to : gk::edge_end_param(edge);
    return gk_curve_length_between(edge->curve, &a, &b);
}

} // namespace

double gk_loop_max_x(const GkLoop* loop, GkLoopPos* pos)
{
    GkEdge* first = gk_loop_first_edge(loop);
    GkPoint start;
    // Without a start point the result is 0 and pos is left untouched.
    if (!first || !gk_edge_start_point(first, &start))
        return 0.0;
    double max_x = start.x;
    GkLoopPos best{first, gk::edge_start_param(first)};
    for (GkNode* node = loop->edges->head; node; node = node->next) {
        GkEdge* edge = gk::edge_of(node);
        // A curve whose box ends left of the running maximum cannot raise it, which spares most of
        // the work once a far edge has been met. This relies on the boxes being up to date.
        if (!edge->curve || !edge->curve->data || edge->curve->box.max.x < max_x)
            continue;
        const Offer offer = curve_offer(edge->curve);
        if (beats(offer, max_x)) {
            max_x = offer.x;
            best = GkLoopPos{edge, GkCurveParam{offer.t, offer.index}};
        }
    }
    if (pos)
        *pos = best;
    return max_x;
}

// Walks the chain once from its head, without wrapping round to the first edge again. A null from
// counts from the first edge; a null to counts through the last.
double gk_loop_length_between(const GkLoop* loop, const GkLoopPos* from, const GkLoopPos* to)
{
    if (!loop || !loop->edges)
        return 0.0;
    double length = 0.0;
    bool counting = from == nullptr;
    for (GkNode* node = loop->edges->head; node; node = node->next) {
        const GkEdge* edge = gk::edge_of(node);
        if (!edge->curve)
            continue;
        const GkCurveParam* begin = nullptr;
        if (from && edge == from->edge) {
            counting = true;
            begin = &from->param;
        }
        if (!counting)
            continue;
        // When both positions lie on one edge, begin and to->param are passed together and only
        // the part between them is measured.
        const bool last = to && edge == to->edge;
        length += edge_length(edge, begin, last ? &to->param : nullptr);
        if (last)
            break;
    }
    return length;
}
