// B-spline pairs and self-intersections: the control polygons are split into
// span groups pruned by their boxes; surviving single spans meet as Bézier pieces.

#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkConic.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/curves/GkVector.h"
#include "kernel/intersect/GkIntersectBezierParts.h"
#include "kernel/intersect/GkIntersectInternal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Takes ownership of data: it ends up in the returned curve, or is freed when no curve can be
// allocated. A null data gives null, so callers can pass a builder's result straight in without
// testing it. The ends start at the first and last span, order - 1 and count - 1 (3 and 6 for
// order 4 with 7 control points), before being normalized against the knots.
GkCurve* spline_curve(GkSplineData* data, int32_t type, double from, double to)
{
    if (!data)
        return nullptr;
    GkCurve* curve = gk_curve_new_empty();
    if (!curve) {
        gk_spline_data_free(data);
        return nullptr;
    }
    curve->type = type;
    curve->data = data;
    curve->start = GkCurveParam{from, data->order - 1};
    curve->end = GkCurveParam{to, data->count - 1};
    gk_spline_normalize_param(data, &curve->start);
    gk_spline_normalize_param(data, &curve->end);
    gk_curve_update_box(curve);
    return curve;
}

GkSplineData* line_spline(const GkCurve* curve)
{
    // Over the line's own range, so that points outside 0..1 keep their parameters.
    const GkLineData* line = static_cast<const GkLineData*>(curve->data);
    const double a = curve->start.t;
    const double b = curve->end.t;
    // An empty or reversed range can't give increasing knots, so the line is converted without
    // regard to it.
    if (!(b > a))
        return gk_spline_from_line(line);
    GkSplineData* data = gk_spline_data_new(2, 2);
    if (!data)
        return nullptr;
    auto at = [line](double t) {
        return GkHPoint{line->p0.x + t * (line->p1.x - line->p0.x),
                        line->p0.y + t * (line->p1.y - line->p0.y), 1.0};
    };
    data->ctrl[0] = at(a);
    data->ctrl[1] = at(b);
    // Order 2 needs each end knot twice. For a line from (0,0) to (4,0) over 0.25..2, the control
    // points are (1,0) and (8,0) and the knots 0.25, 0.25, 2, 2, so a parameter means the same
    // point on the line and on the spline.
    data->knots[0] = data->knots[1] = a;
    data->knots[2] = data->knots[3] = b;
    return data;
}

} // namespace

// Returns a new curve and leaves the source as it is; null means a missing curve, a corner, or a
// failed conversion. Any type without its own case is read as GkSplineData, so a new type with
// other data needs a case here.
GkCurve* gk_curve_to_spline(const GkCurve* curve)
{
    if (!curve || !curve->data)
        return nullptr;
    switch (curve->type) {
    case GK_TYPE_LINE:
        return spline_curve(line_spline(curve), GK_TYPE_SPLINE, curve->start.t, curve->end.t);
    case GK_TYPE_ARC: {
        const GkArcData* arc = static_cast<const GkArcData*>(curve->data);
        // Arc parameters above 1 run over the rest of the circle, so a range ending there needs
        // the conic of the whole circle.
        const bool whole = curve->end.t >= 1 + gk::eps();
        return spline_curve(gk_conic_from_arc(arc, whole), GK_TYPE_CONIC, curve->start.t, curve->end.t);
    }
    case GK_TYPE_POLYLINE:
        return spline_curve(gk_spline_from_polyline(static_cast<const GkPolylineData*>(curve->data)),
                            GK_TYPE_SPLINE, curve->start.t, curve->end.t);
    case GK_TYPE_CORNER:
        return nullptr;
    default: {
        const GkSplineData* data = static_cast<const GkSplineData*>(curve->data);
        // A range inside the spline is cut out into its own data, and spline_curve then recomputes
        // the span indices, since the source's indices don't fit the shorter knot array.
        if (gk_spline_range_inside(data, &curve->start, &curve->end))
            return spline_curve(gk_spline_copy_trimmed(data, &curve->start, &curve->end), GK_TYPE_SPLINE,
                                curve->start.t, curve->end.t);
        return gk_curve_copy(curve);
    }
    }
}

namespace {

// A contiguous run of control points with the spans they cover.
struct Group {
    // Borrowed, as groups are only windows into the spline's arrays; the spline must outlive them.
    const GkSplineData* data;
    int32_t first; // first control point
    int32_t n;     // control points
    GkBox box;

    // With order 4, first 2 and n 5 there are 2 spans, numbers 5 and 6, covering knots[5] to
    // knots[7].
    int32_t spans() const { return n - data->order + 1; }
    int32_t first_span() const { return first + data->order - 1; }
    int32_t last_span() const { return first + n - 1; }
    double lo() const { return data->knots[first_span()]; }
    double hi() const { return data->knots[last_span() + 1]; }
};

bool make_group(const GkSplineData* data, int32_t first, int32_t n, Group& out)
{
    out = Group{data, first, n, {}};
    return gk_spline_ctrl_box(data->ctrl + first, n, &out.box) != nullptr;
}

// The two halves of a group, sharing order - 1 control points.
bool split_group(const Group& g, Group& left, Group& right)
{
    // For order 4 and 7 control points, m is 5 and second is 2: the halves hold points 0..4 and
    // 2..6, share three, and get 2 spans each. The group must have more than one span, otherwise
    // the left half would have none and the recursion would not shrink.
    const int32_t k = g.data->order;
    const int32_t m = (g.n + k - 1) / 2;
    const int32_t second = m - k + 1;
    return make_group(g.data, g.first, m, left) && make_group(g.data, g.first + second, g.n - second, right);
}

struct Range {
    double from;
    double to;
};

bool reaches(const Group& g, const Range& r)
{
    // Both comparisons are strict, so a group that merely touches the range at a knot is kept and
    // a meeting point at that knot isn't lost.
    return !(r.to < g.lo() || r.from > g.hi());
}

// The span pieces of one curve, cut once and met by many spans of the other.
class SpanPieces
{
public:
    SpanPieces(const GkSplineData* data, Range range) : data_(data), range_(range), pieces_(data->count) {}

    // Returns null for a span outside the array or one that gives no piece. The pointer stays
    // valid as long as this object, because the vector is never resized after construction.
    const gk::BezierPart* at(int32_t span)
    {
        if (span < 0 || span >= static_cast<int32_t>(pieces_.size()))
            return nullptr;
        Slot& slot = pieces_[span];
        if (!slot.made) {
            // Set before the attempt, so a failed cut is remembered too and not tried again for
            // every span of the other curve.
            slot.made = true;
            slot.ok = gk::span_piece(data_, span, range_.from, range_.to, slot.piece);
        }
        return slot.ok ? &slot.piece : nullptr;
    }

private:
    struct Slot {
        bool made = false;
        bool ok = false;
        gk::BezierPart piece;
    };
    const GkSplineData* data_;
    Range range_;
    std::vector<Slot> pieces_;
};

struct PairSearch {
    Range ra;
    Range rb;
    double gap;
    GkList* list;
    SpanPieces& pieces_a;
    SpanPieces& pieces_b;

    int32_t run(const Group& a, const Group& b)
    {
        // The control boxes are compared with gap, which the callers widen by the offsets, because
        // the boxes are built from control points without them.
        if (!reaches(a, ra) || !reaches(b, rb) || !gk_box_overlap(&a.box, &b.box, gap))
            return 0;
        if (a.spans() > 1 || b.spans() > 1) {
            // The group with more spans is halved, a on a tie, so both shrink evenly: 4 against 2
            // spans becomes 2 against 2 twice. The recursion ends when each side is a single span.
            const bool split_a = a.spans() >= b.spans();
            Group g0;
            Group g1;
            if (!split_group(split_a ? a : b, g0, g1))
                return 0;
            if (split_a)
                return run(g0, b) + run(g1, b);
            return run(a, g0) + run(a, g1);
        }
        const gk::BezierPart* pa = pieces_a.at(a.first_span());
        const gk::BezierPart* pb = pieces_b.at(b.first_span());
        if (!pa || !pb || !gk_box_overlap(&pa->box, &pb->box, gk::delta()))
            return 0;
        const GkBezierPiece qa{pa->ctrl.data(), pa->order, pa->offset, pa->t0, pa->t1, pa->index};
        const GkBezierPiece qb{pb->ctrl.data(), pb->order, pb->offset, pb->t0, pb->t1, pb->index};
        return gk_bezier_bezier_isect(&qa, &qb, list);
    }
};

bool usable(const GkSplineData* data)
{
    // count >= order guarantees at least one span, which the group arithmetic relies on.
    return data && data->ctrl && data->knots && data->order >= 2 && data->count >= data->order;
}

// Removes the records of a crossing step at the junction of two neighbouring
// parts: both parameters within δ and the curve between them no loop (its
// point at the middle parameter on the record's point). point_at(t, out)
// evaluates the curve.
template <class PointAt> int32_t drop_junction(GkList* list, PointAt point_at)
{
    int32_t removed = 0;
    for (GkNode* node = gk_list_first(list); node;) {
        const GkIntersection* r = gk::record_of(node);
        // When point_at fails, middle is never read and the record counts as a junction on its
        // close parameters alone.
        GkPoint middle;
        const bool junction =
            std::fabs(r->param1.t - r->param2.t) <= gk::delta() &&
            (!point_at((r->param1.t + r->param2.t) / 2, middle) || gk::coincide(middle, r->point));
        if (junction) {
            node = gk::remove_record(list, node);
            ++removed;
        } else {
            node = node->next;
        }
    }
    return removed;
}

struct SelfSearch {
    Range range;
    double gap;
    GkList* list;
    SpanPieces& pieces;

    int32_t run(const Group& g)
    {
        if (!reaches(g, range))
            return 0;
        int32_t code = 0;
        GkPoint cone[2];
        gk_bezier_tangent_cone(&g.data->ctrl[g.first].x, g.n, &code, cone);
        // A code from -1 to 1 is taken to mean that the group turns too little to meet itself,
        // which prunes it without any splitting.
        if (std::abs(code) <= 1)
            return 0;
        if (g.spans() > 1) {
            Group g0;
            Group g1;
            if (!split_group(g, g0, g1))
                return 0;
            // Self-crossings of a group are those within the left half, those between the halves,
            // and those within the right half, collected in that order.
            int32_t sum = run(g0);
            // The pair search also reports the knot where the halves join. A separate list lets
            // drop_junction clear that out without touching records already in list.
            gk::WorkList step;
            if (step.ok()) {
                PairSearch pairs{range, range, gap, step.get(), pieces, pieces};
                pairs.run(g0, g1);
                drop_junction(step.get(), [&g](double t, GkPoint& out) {
                    GkCurveParam p{t, g.first_span()};
                    return gk_spline_eval_derivs(g.data, &p, 0, &out);
                });
                sum += gk::merge_spline_records(step.get(), list);
            }
            return sum + run(g1);
        }
        gk::BezierPart p;
        if (!gk::span_piece(g.data, g.first_span(), range.from, range.to, p))
            return 0;
        const GkBezierPiece q{p.ctrl.data(), p.order, p.offset, p.t0, p.t1, p.index};
        return gk_bezier_self_isect(&q, list);
    }
};

int32_t piece_self(const gk::BezierPart& p, GkList* list)
{
    if (std::abs(p.code) <= 1 || p.depth >= gk::Budget::kMaxDepth)
        return 0;
    gk::BezierPart h0;
    gk::BezierPart h1;
    if (!gk::halve_piece(p, h0, h1))
        return 0;
    int32_t sum = piece_self(h0, list);
    bool apart = false;
    if (std::abs(h0.code) <= 1 && std::abs(h1.code) <= 1) {
        // Project both halves across the direction at the junction: intervals
        // that do not overlap leave the junction as the only common point.
        GkPoint dir;
        GkPoint d;
        if (gk_bezier_start_dir(h1.data(), h1.order, &dir) && gk_vector_unit(&dir, &d)) {
            auto interval = [&d](const gk::BezierPart& h, double& lo, double& hi) {
                lo = hi = gk::cross(h.start, d);
                for (const GkHPoint& c : h.ctrl) {
                    // A weight of zero or less gives no usable position after the division, so
                    // such a point is left out; the piece's end points are added separately below.
                    if (!(c.w > 0))
                        continue;
                    const double v = gk::cross(GkPoint{c.x / c.w, c.y / c.w}, d);
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
                for (const GkPoint& q : {h.start, h.end}) {
                    const double v = gk::cross(q, d);
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            };
            double lo0, hi0, lo1, hi1;
            interval(h0, lo0, hi0);
            interval(h1, lo1, hi1);
            // The halves share the junction, so their intervals at least touch there. With [0, 2]
            // and [-3, 0] the overlap is 0, below δ, and the pair search can be skipped.
            const double overlap = std::min(hi0, hi1) - std::max(lo0, lo1);
            apart = overlap < gk::delta();
        }
    }
    if (!apart) {
        gk::WorkList step;
        if (step.ok()) {
            // Each junction gets a fresh budget, so an expensive pair higher up doesn't use up the
            // allowance of the smaller ones.
            gk::Budget budget;
            gk::pair_recursion(h0, h1, step.get(), budget);
            drop_junction(step.get(), [&p](double t, GkPoint& out) {
                // Maps the curve parameter to the piece's own 0..1: with t0 = 0.2 and t1 = 0.6, t
                // = 0.5 becomes 0.75. An empty range evaluates nothing, which drop_junction treats
                // as a junction.
                return p.t1 > p.t0 &&
                       gk_bezier_eval(p.data(), p.order, p.offset, (t - p.t0) / (p.t1 - p.t0), 0, &out);
            });
            sum += gk::merge_spline_records(step.get(), list);
        }
    }
    return sum + piece_self(h1, list);
}

} // namespace

// Returns what the final merge into list reports, and 0 also when the input is unusable or a work
// list can't be made. The four range parameters must not be null.
int32_t gk_spline_spline_isect(const GkSplineData* a, const GkCurveParam* a_start, const GkCurveParam* a_end,
                               const GkSplineData* b, const GkCurveParam* b_start, const GkCurveParam* b_end,
                               GkList* list)
{
    if (!usable(a) || !usable(b) || !list)
        return 0;
    Group ga;
    Group gb;
    if (!make_group(a, 0, a->count, ga) || !make_group(b, 0, b->count, gb))
        return 0;
    gk::WorkList found;
    if (!found.ok())
        return 0;
    // Each curve may lie its offset away from its control polygon, so offsets of 0.5 and -1 widen
    // the test by 1.5 plus 2δ.
    const double gap = std::fabs(a->offset) + std::fabs(b->offset) + 2 * gk::delta();
    const Range ra{a_start->t, a_end->t};
    const Range rb{b_start->t, b_end->t};
    SpanPieces pieces_a(a, ra);
    SpanPieces pieces_b(b, rb);
    PairSearch search{ra, rb, gap, found.get(), pieces_a, pieces_b};
    // The count is ignored because dropping contacts and merging can still change it.
    search.run(ga, gb);
    gk::drop_contacts_in_stretches(found.get());
    return gk::merge_spline_records(found.get(), list);
}

int32_t gk_spline_self_isect(const GkSplineData* data, const GkCurveParam* start, const GkCurveParam* end,
                             GkList* list)
{
    if (!usable(data) || !list)
        return 0;
    Group g;
    if (!make_group(data, 0, data->count, g))
        return 0;
    const Range range{start->t, end->t};
    SpanPieces pieces(data, range);
    // Both sides of each pair are the same offset curve, hence twice the offset. The one piece
    // cache serves both sides as well.
    SelfSearch search{range, 2 * std::fabs(data->offset) + 2 * gk::delta(), list, pieces};
    return search.run(g);
}

int32_t gk_bezier_self_isect(const GkBezierPiece* piece, GkList* list)
{
    if (!piece || !list)
        return 0;
    gk::BezierPart p;
    // Both steps must succeed first, since piece_self reads the piece's code and depth at once to
    // decide whether to split.
    if (!gk::make_piece(*piece, p) || !gk::measure_piece(p))
        return 0;
    return piece_self(p, list);
}
