// Loop clean-up: merging tiny neighbours, dropping degenerate edges, closing gaps.

#include "kernel/regions/GkCleanup.h"
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkVector.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <cmath>

namespace {

double distance(const GkPoint& a, const GkPoint& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The curve's length between its parameters; a line's without evaluating it.
double length_of(const GkCurve* c)
{
    if (c->type == GK_TYPE_LINE) {
        const GkLineData* line = static_cast<const GkLineData*>(c->data);
        return distance(line->p0, line->p1) * std::fabs(c->end.t - c->start.t);
    }
    return gk_curve_length(c);
}

// length_of(c) <= tolerance, without measuring a curve that is surely longer.
bool short_enough(const GkCurve* c, double tolerance)
{
    return !gk::surely_longer(c, tolerance) && length_of(c) <= tolerance;
}

constexpr double kMaxTurnSine = 0.000174532925199433; // 0.01°

bool unit_tangent(const GkEdge* edge, bool at_end, GkPoint* out)
{
    GkPoint t;
    if (!(at_end ? gk_edge_end_tangent(edge, &t) : gk_edge_start_tangent(edge, &t)))
        return false;
    return gk_vector_unit(&t, out);
}

bool same_circle(const GkCurve* a, const GkCurve* b, double tolerance)
{
    const GkArcData* ra = static_cast<const GkArcData*>(a->data);
    const GkArcData* rb = static_cast<const GkArcData*>(b->data);
    GkPoint ca;
    GkPoint cb;
    gk_arc_record_centre(ra, &ca);
    gk_arc_record_centre(rb, &cb);
    return distance(ca, cb) < tolerance &&
           std::fabs(gk_arc_record_radius(ra) - gk_arc_record_radius(rb)) < tolerance;
}

// arc_part_record of a part less than the whole stored arc.
[[gnu::noinline]] GkArcData partial_record(const GkCurve* arc)
{
    const GkArcData* record = static_cast<const GkArcData*>(arc->data);
    const double t0 = arc->start.t;
    const double t1 = arc->end.t;
    const double eps = gk::eps();
    GkArcData other;
    const bool has_other = gk_arc_record_complement(record, &other) != nullptr;
    if (t1 <= 1 + eps || !has_other) {
        GkArcData out;
        gk_arc_record_piece(record, t0, std::min(t1, 1.0), &out);
        return out;
    }
    if (t0 >= 1 - eps) {
        GkArcData out;
        gk_arc_record_piece(&other, t0 - 1, t1 - 1, &out);
        return out;
    }
    GkArcData first;
    GkArcData second;
    gk_arc_record_piece(record, t0, 1.0, &first);
    gk_arc_record_piece(&other, 0.0, t1 - 1, &second);
    const double sweep = 4 * std::atan(first.bulge) + 4 * std::atan(second.bulge);
    return GkArcData{first.p0, std::tan(sweep / 4), second.p1, record->zero_radius};
}

// The record of an arc's part between its parameters (over the seam at 1
// when the range crosses it), as one bulge piece.
inline GkArcData arc_part_record(const GkCurve* arc)
{
    // The whole stored part, the common case, is the record itself.
    if (arc->start.t == 0 && arc->end.t == 1)
        return *static_cast<const GkArcData*>(arc->data);
    return partial_record(arc);
}

} // namespace

bool gk_edges_mergeable(const GkEdge* e, const GkEdge* f, double tolerance)
{
    if (!e || !f || !e->curve || !f->curve || e->flags != f->flags)
        return false;
    const GkCurve* a = e->curve;
    const GkCurve* b = f->curve;
    const bool lines = a->type == GK_TYPE_LINE && b->type == GK_TYPE_LINE;
    const bool arcs = a->type == GK_TYPE_ARC && b->type == GK_TYPE_ARC;
    // Arcs of different circles, the common case, go before any length is measured.
    if (!(lines || arcs) || (arcs && !same_circle(a, b, tolerance)) ||
        !(short_enough(a, tolerance) || short_enough(b, tolerance)))
        return false;
    GkPoint end;
    GkPoint start;
    if (!gk::edge_point(e, true, &end) || !gk::edge_point(f, false, &start) ||
        !(distance(end, start) < tolerance))
        return false;
    GkPoint t;
    GkPoint u;
    if (!unit_tangent(e, true, &t) || !unit_tangent(f, false, &u))
        return false;
    return 1 - gk_vector_dot(&t, &u) < 0.000001 && std::fabs(gk_vector_cross(&t, &u)) < kMaxTurnSine;
}

bool gk_edges_merge(GkEdge* e, const GkEdge* f)
{
    if (!e || !f || !e->curve || !f->curve)
        return false;
    GkPoint start;
    GkPoint end;
    if (!gk::edge_point(e, false, &start) || !gk::edge_point(f, true, &end))
        return false;
    GkCurve* merged = nullptr;
    if (e->curve->type == GK_TYPE_LINE && f->curve->type == GK_TYPE_LINE) {
        merged = gk_line_new(&start, &end);
    } else if (e->curve->type == GK_TYPE_ARC && f->curve->type == GK_TYPE_ARC) {
        const GkCurve* longer = gk_curve_length(e->curve) > gk_curve_length(f->curve) ? e->curve : f->curve;
        GkPoint middle;
        if (!gk_curve_mid_point(longer, &middle))
            return false;
        merged = gk_arc_new_three_points(&start, &middle, &end);
    }
    if (!merged)
        return false;
    gk_edge_set_curve(e, merged);
    e->direction = 1;
    return true;
}

bool gk_edge_is_degenerate(GkEdge* edge, double tolerance)
{
    if (!edge || !edge->curve || !edge->curve->data)
        return false;
    GkCurve* curve = edge->curve;
    if (curve->type == GK_TYPE_LINE)
        return short_enough(curve, tolerance);
    if (curve->type != GK_TYPE_ARC)
        return false;
    const GkArcData part = arc_part_record(curve);
    const double c = distance(part.p0, part.p1);
    if (c > tolerance)
        return false;
    // The sagitta test by the size of the bulge: a clockwise arc is judged
    // like its counter-clockwise mirror image.
    const double b = std::fabs(part.bulge);
    const double delta = gk::delta();
    if (c * b <= (1 - b * b) * delta)
        return true;
    if (c * b <= 2 * delta) {
        // Nearly straight: the part becomes its chord, keeping its ends.
        GkArcData* writable = static_cast<GkArcData*>(curve->data);
        *writable = GkArcData{part.p0, 0.0, part.p1, writable->zero_radius};
        curve->start = GkCurveParam{0.0, 0};
        curve->end = GkCurveParam{1.0, 0};
        gk_curve_update_box(curve);
    }
    return false;
}

namespace {

// The sleeve of a line edge that has absorbed its short successors: every
// vertex it absorbed must stay within the deviation of the line from its
// start s to its new end. Each absorbed vertex v farther than the deviation
// from s allows the directions within asin(dev / |v - s|) of its own; the
// line's direction must lie in all of them (a cone between two unit
// directions, narrower than a half turn), and the line must reach at least
// as far from s as any absorbed vertex (then each one's foot lies on the line).
class Sleeve
{
public:
    explicit Sleeve(double deviation) : deviation_(deviation) {}

    void restart(const GkPoint& start, bool of_short_edges)
    {
        start_ = start;
        from_ = nullptr;
        constrained_ = false;
        reach_ = 0;
        short_run_ = of_short_edges;
    }

    // The same from the start of edge e, looked up when first needed (the
    // edges that a sleeve grows by keep their start).
    void restart(GkEdge* e, bool of_short_edges)
    {
        from_ = e;
        constrained_ = false;
        reach_ = 0;
        short_run_ = of_short_edges;
    }

    bool short_run() const { return short_run_; }

    // Whether absorbing vertex v and ending at q keeps every absorbed vertex
    // within the deviation; when it does and commit is set, v joins the sleeve.
    bool admits(const GkPoint& v, const GkPoint& q, bool commit)
    {
        if (from_) {
            if (!gk::edge_point(from_, false, &start_))
                return false;
            from_ = nullptr;
        }
        GkPoint lo = lo_;
        GkPoint hi = hi_;
        bool constrained = constrained_;
        double reach = reach_;
        const GkPoint dv{v.x - start_.x, v.y - start_.y};
        const double dv2 = dv.x * dv.x + dv.y * dv.y;
        const double rv = std::sqrt(dv2);
        if (rv > deviation_) {
            if (clearly_outside(dv, dv2, q))
                return false;
            // The cone of v: its direction turned by -/+ asin(dev / rv).
            const double sine = deviation_ / rv;
            const double cosine = std::sqrt(std::max(0.0, 1 - sine * sine));
            const GkPoint u{dv.x / rv, dv.y / rv};
            const GkPoint v_lo{u.x * cosine + u.y * sine, u.y * cosine - u.x * sine};
            const GkPoint v_hi{u.x * cosine - u.y * sine, u.y * cosine + u.x * sine};
            if (!constrained) {
                lo = v_lo;
                hi = v_hi;
                constrained = true;
            } else {
                if (cross(lo, v_lo) > 0)
                    lo = v_lo;
                if (cross(v_hi, hi) > 0)
                    hi = v_hi;
                if (cross(lo, hi) < 0 || dot(lo, hi) < -1 + 1e-12)
                    return false;
            }
            reach = std::max(reach, rv);
        }
        if (constrained) {
            const GkPoint dq{q.x - start_.x, q.y - start_.y};
            if (dq.x * dq.x + dq.y * dq.y < reach * reach)
                return false;
            if (cross(lo, dq) < 0 || cross(dq, hi) < 0 || dot(lo, dq) + dot(hi, dq) <= 0)
                return false;
        }
        if (commit) {
            lo_ = lo;
            hi_ = hi;
            constrained_ = constrained;
            reach_ = reach;
        }
        return true;
    }

    // Whether admits(v, q, ...) surely refuses: v surely farther than the
    // deviation from the start (by a margin above the rounding of its root)
    // and q clearly outside v's cone, told without the root or the cone.
    bool surely_refuses(const GkPoint& v, const GkPoint& q) const
    {
        if (from_)
            return false;
        const GkPoint dv{v.x - start_.x, v.y - start_.y};
        const double dv2 = dv.x * dv.x + dv.y * dv.y;
        return dv2 > deviation_ * deviation_ * (1 + 1e-12) && clearly_outside(dv, dv2, q);
    }

private:
    static double cross(const GkPoint& a, const GkPoint& b) { return a.x * b.y - a.y * b.x; }

    // Whether q lies outside v's cone by far more than the cone's roundings
    // (the sine of its angle to v above √2·(dev + 1e-14·|v - s|)/|v - s|),
    // told without roots or divisions: most refused vertices are refused here.
    bool clearly_outside(const GkPoint& dv, double dv2, const GkPoint& q) const
    {
        const GkPoint dq{q.x - start_.x, q.y - start_.y};
        const double c = cross(dv, dq);
        return c * c > 2 * (deviation_ * deviation_ + 1e-28 * dv2) * (dq.x * dq.x + dq.y * dq.y);
    }

    static double dot(const GkPoint& a, const GkPoint& b) { return a.x * b.x + a.y * b.y; }

    double deviation_;
    GkPoint start_{};
    GkEdge* from_ = nullptr;
    GkPoint lo_{};
    GkPoint hi_{};
    bool constrained_ = false;
    double reach_ = 0;
    bool short_run_ = false;
};

bool is_line(const GkEdge* e)
{
    return e && e->curve && e->curve->type == GK_TYPE_LINE;
}

bool is_arc(const GkEdge* e)
{
    return e && e->curve && e->curve->type == GK_TYPE_ARC && e->curve->data;
}

// A line, or an arc over its whole stored part, surely longer than the
// tolerance: nothing merges into it, straightens it or drops it.
[[gnu::always_inline]] inline bool long_edge(const GkEdge* e, double tolerance)
{
    return (is_line(e) || (is_arc(e) && e->curve->start.t == 0 && e->curve->end.t == 1)) &&
           gk::surely_longer(e->curve, tolerance);
}

// Two lines (the caller checks the types) with the same flags, touching
// within the tolerance, both from runs of short edges (or the ordinary
// mergeable pair), whose merged line keeps every vertex it removes within the
// deviation. f's end goes to end; whether f is short goes to f_short when it
// was measured.
bool lines_merge(GkEdge* e, GkEdge* f, double tolerance, Sleeve& sleeve, GkPoint* end, int* f_short)
{
    if (e->flags != f->flags)
        return false;
    const bool runs = sleeve.short_run() && (*f_short = short_enough(f->curve, tolerance));
    if (!runs && !gk_edges_mergeable(e, f, tolerance))
        return false;
    GkPoint v;
    GkPoint w;
    GkPoint q;
    if (!gk::edge_point(e, true, &v) || !gk::edge_point(f, false, &w) || !gk::edge_point(f, true, &q))
        return false;
    *end = q;
    // Both ends of the joint go: each must stay near the new line (one
    // point when they meet exactly, as they mostly do).
    const bool meet = v.x == w.x && v.y == w.y;
    if (!((meet ? 0.0 : distance(v, w)) < tolerance))
        return false;
    if (meet)
        return sleeve.admits(v, q, true);
    if (!sleeve.admits(v, q, false) || !sleeve.admits(w, q, false))
        return false;
    sleeve.admits(v, q, true);
    sleeve.admits(w, q, true);
    return true;
}

// e takes f's end (end), in place: a whole line run forwards moves its end,
// any other line becomes the line from e's start that gk_edges_merge would
// make. The line's box is left for the caller (*stale is set).
bool extend_line(GkEdge* e, const GkEdge* f, const GkPoint& end, bool* stale)
{
    GkCurve* c = e->curve;
    if (e->direction > 0 && c->start.t == 0 && c->end.t == 1) {
        static_cast<GkLineData*>(c->data)->p1 = end;
        *stale = true;
        return true;
    }
    GkPoint start;
    if (!gk::edge_point(e, false, &start) || !gk::finite(&start) || !gk::finite(&end))
        return gk_edges_merge(e, f);
    // As gk_line_new makes it, the curve's tag kept as gk_edge_set_curve keeps it.
    *static_cast<GkLineData*>(c->data) = GkLineData{start, end};
    gk::set_line_range(c);
    e->direction = 1;
    *stale = true;
    return true;
}

// A short arc part no farther than limit from its chord becomes that chord
// as a line, which runs merge and joins meet exactly; a tiny arc rebuilt
// through a moved end can turn away from its neighbours instead.
void straighten_short_arc(GkEdge* e, double tolerance, double limit)
{
    if (!e->curve || e->curve->type != GK_TYPE_ARC || !e->curve->data ||
        static_cast<const GkArcData*>(e->curve->data)->zero_radius)
        return;
    const GkArcData part = arc_part_record(e->curve);
    const double chord = distance(part.p0, part.p1);
    // The sagitta of a bulged chord c is |b|·c/2.
    if (!(chord <= tolerance) || !(std::fabs(part.bulge) * chord / 2 <= limit))
        return;
    GkPoint s;
    GkPoint t;
    if (!gk::edge_point(e, false, &s) || !gk::edge_point(e, true, &t) || !gk::finite(&s) || !gk::finite(&t))
        return;
    // The arc's own record becomes the line (as gk_line_new makes it, the
    // curve's tag kept as gk_edge_set_curve keeps it): a line's data is no
    // larger than an arc's.
    static_assert(sizeof(GkLineData) <= sizeof(GkArcData));
    GkCurve* c = e->curve;
    c->type = GK_TYPE_LINE;
    *static_cast<GkLineData*>(c->data) = GkLineData{s, t};
    c->start = GkCurveParam{0.0, 1};
    c->end = GkCurveParam{1.0, 2};
    gk_curve_update_box(c);
    e->direction = 1;
}

} // namespace

namespace gk {

void merge_pass(GkList* edges, double tolerance, double deviation, bool closed)
{
    if (!edges || edges->count < 2)
        return;
    const double flat = std::min(deviation / 2, gk::delta());
    Sleeve sleeve(deviation);
    auto restart = [&](GkEdge* e) {
        if (is_line(e) || is_arc(e))
            sleeve.restart(e, is_line(e) && short_enough(e->curve, tolerance));
        else if (GkPoint s; gk::edge_point(e, false, &s))
            sleeve.restart(s, false);
    };
    // The end of the last edge kept before the current one: dropping the
    // current edge must not leave a gap wider than the deviation from there.
    // An edge kept is not changed again, so its end is looked up when needed.
    GkPoint kept_end;
    bool have_kept = closed && gk_edge_end_point(gk::edge_of(edges->tail), &kept_end);
    const GkEdge* kept = nullptr;
    auto kept_point = [&]() {
        if (kept)
            have_kept = gk::edge_point(kept, true, &kept_end);
        kept = nullptr;
        return have_kept;
    };
    GkNode* node = edges->head;
    restart(gk::edge_of(node));
    // Whether the current edge is known to be long: it was the long f of a
    // pair passed over, and is not changed since.
    bool e_long = false;
    // A line extended in place gets its box once, when the pass leaves it.
    bool stale = false;
    auto settle = [&stale](GkEdge* e) {
        if (stale)
            gk_curve_update_box(e->curve);
        stale = false;
    };
    // The f of the pair before, unchanged since it was straightened: as e
    // it needs no second look.
    const GkEdge* straightened = nullptr;
    // The circle centre of the last f that was an arc, which it keeps as e.
    const GkEdge* centred = nullptr;
    GkPoint centre{};
    while (node && node->next) {
        GkEdge* e = gk::edge_of(node);
        GkNode* next = node->next;
        GkEdge* f = gk::edge_of(next);
        const bool e_straightened = e == straightened;
        straightened = nullptr;
        if ((e_long || long_edge(e, tolerance)) && long_edge(f, tolerance)) {
            settle(e);
            // Neither merges nor drops: e is kept. f, surely longer than the
            // tolerance, starts no run of short edges.
            have_kept = true;
            kept = e;
            node = next;
            sleeve.restart(f, false);
            e_long = true;
            continue;
        }
        e_long = false;
        // Arcs of one circle merge as arcs; short flat arcs otherwise join
        // runs of lines.
        // Arcs whose centres lie apart are of different circles: not
        // mergeable, as gk_edges_mergeable would find.
        const bool arcs = is_arc(e) && is_arc(f);
        bool apart = false;
        if (arcs) {
            GkPoint ce;
            if (e_straightened && centred == e)
                ce = centre;
            else
                gk_arc_record_centre(static_cast<const GkArcData*>(e->curve->data), &ce);
            gk_arc_record_centre(static_cast<const GkArcData*>(f->curve->data), &centre);
            centred = f;
            apart = !(distance(ce, centre) < tolerance);
        }
        // Lines merge below; an arc merges here only with an arc.
        if (arcs && !apart && gk_edges_mergeable(e, f, tolerance)) {
            settle(e);
            if (gk_edges_merge(e, f)) {
                gk_edge_free(f);
                gk_list_remove_node(edges, next);
                continue;
            }
        }
        const bool was_line = is_line(e);
        if (!e_straightened && is_arc(e))
            straighten_short_arc(e, tolerance, flat);
        if (is_arc(f))
            straighten_short_arc(f, tolerance, flat);
        if (!was_line && is_line(e))
            restart(e);
        GkPoint f_end;
        int f_short = -1;
        if (is_line(e) && is_line(f) && lines_merge(e, f, tolerance, sleeve, &f_end, &f_short) &&
            extend_line(e, f, f_end, &stale)) {
            gk_edge_free(f);
            gk_list_remove_node(edges, next);
            continue;
        }
        settle(e);
        GkPoint f_start;
        // A line unchanged since the sleeve restarted from it is degenerate
        // exactly when the sleeve found it short.
        const bool degenerate = e_straightened && is_line(e) && e->curve->data
                                    ? sleeve.short_run()
                                    : gk_edge_is_degenerate(e, tolerance);
        const bool droppable =
            degenerate && gk::edge_point(f, false, &f_start) &&
            (kept_point() ? distance(kept_end, f_start) <= deviation
                          : gk::edge_point(e, false, &kept_end) && distance(kept_end, f_start) <= deviation);
        if (droppable) {
            // A dropped first edge of an open list leaves its start as the kept end.
            have_kept = true;
            kept = nullptr;
            gk_edge_free(e);
            gk_list_remove_node(edges, node);
        } else {
            have_kept = true;
            kept = e;
        }
        node = next;
        // A line f measured by lines_merge is not measured again.
        if (f_short >= 0)
            sleeve.restart(f, f_short != 0);
        else
            restart(f);
        straightened = f;
    }
    if (node)
        settle(gk::edge_of(node));
}

namespace {

// The edge's end (else start) for telling whether ends meet: a line over
// its whole stored part gives its stored point, which edge_point's differs
// from only in the sign of a zero (or is not a number beside an infinite
// coordinate, where no join changes anything either).
inline bool meeting_point(const GkEdge* e, bool at_end, GkPoint* out)
{
    const GkCurve* c = e->curve;
    if (c->type == GK_TYPE_LINE && c->start.t == 0 && c->end.t == 1) {
        const GkLineData* line = static_cast<const GkLineData*>(c->data);
        *out = at_end == (e->direction < 0) ? line->p0 : line->p1;
        return true;
    }
    return gk::edge_point(e, at_end, out);
}

// long_edge(e) and e's meeting points, a whole line's read at once;
// whole_lines is cleared for any other edge.
inline bool long_edge_ends(const GkEdge* e, double tolerance, GkPoint* start, GkPoint* end, bool* whole_lines)
{
    const GkCurve* c = e->curve;
    if (!c || !c->data || c->type != GK_TYPE_LINE || c->start.t != 0 || c->end.t != 1) {
        *whole_lines = false;
        return long_edge(e, tolerance) && meeting_point(e, false, start) && meeting_point(e, true, end);
    }
    const GkLineData* line = static_cast<const GkLineData*>(c->data);
    *start = e->direction < 0 ? line->p1 : line->p0;
    *end = e->direction < 0 ? line->p0 : line->p1;
    return gk::surely_longer(c, tolerance);
}

// The edges may_simplify_to looks at before it trusts how they merge.
constexpr int64_t kSimplifySample = 256;

// simplified_copy's runs of lines, counted without making them, edge by
// edge until it is sure whether they keep more than `most` edges.
class RunCount
{
public:
    RunCount(double deviation, int64_t most) : sleeve_(deviation / 2), most_(most) {}

    bool done() const { return done_; }
    // Whether simplified_copy may keep no more than `most` edges; once done
    // or after the last edge.
    bool may_simplify() const { return !done_ || answer_; }

    // The next edge; s-t its chord when it has one (lines only).
    void take(const GkEdge* e, bool chord, const GkPoint& s, const GkPoint& t)
    {
        // A start that merges well enough promises a copy worth making.
        if (!is_line(e) || (seen_ == kSimplifySample && 4 * count_ <= 3 * seen_)) {
            decide(true);
            return;
        }
        ++seen_;
        if (!chord) {
            in_run_ = false;
            ++count_;
        } else if (!(in_run_ && run_flags_ == e->flags && s.x == run_end_.x && s.y == run_end_.y &&
                     !sleeve_.surely_refuses(s, t) && sleeve_.admits(s, t, true))) {
            sleeve_.restart(s, true);
            in_run_ = true;
            run_flags_ = e->flags;
            run_end_ = t;
            ++count_;
        } else {
            run_end_ = t;
        }
        if (count_ > most_)
            decide(false);
    }

private:
    void decide(bool answer)
    {
        done_ = true;
        answer_ = answer;
    }

    Sleeve sleeve_;
    const int64_t most_;
    bool in_run_ = false;
    uint32_t run_flags_ = 0;
    GkPoint run_end_{};
    int64_t count_ = 0;
    int64_t seen_ = 0;
    bool done_ = false;
    bool answer_ = true;
};

// already_clean's walk, one edge at a time.
class CleanWalk
{
public:
    explicit CleanWalk(const GkList* edges, double tolerance) : edges_(edges), tolerance_(tolerance) {}

    // Whether the edge at node is long and meets the one before; its ends go to start and stop.
    [[gnu::always_inline]] bool take(const GkNode* node, GkPoint* start, GkPoint* stop)
    {
        const GkEdge* e = gk::edge_of(node);
        if (!long_edge_ends(e, tolerance_, start, stop, &whole_lines_))
            return false;
        if (node == edges_->head) {
            first_start_ = *start;
        } else {
            if (start->x != end_.x || start->y != end_.y)
                return false;
            if (node->next) {
                if (any_)
                    gk_box_union(&box_, &e->curve->box);
                else
                    box_ = e->curve->box;
                any_ = true;
            }
        }
        end_ = *stop;
        return true;
    }

    // Whether every edge taken is a whole line.
    bool whole_lines() const { return whole_lines_; }

    // Whether the last edge meets the first; the inner edges' box when it does.
    bool closes(GkBox* inner, bool* any_inner) const
    {
        if (end_.x != first_start_.x || end_.y != first_start_.y)
            return false;
        *inner = box_;
        *any_inner = any_;
        return true;
    }

private:
    const GkList* edges_;
    const double tolerance_;
    GkPoint first_start_{};
    GkPoint end_{};
    GkBox box_{};
    bool any_ = false;
    bool whole_lines_ = true;
};

// Whether close_gaps would change no edge: every edge is long (merge_pass
// keeps them all as they are) and each meets the next exactly, the last the
// first included. The box of the inner edges comes on the way, as the joins
// would make it, and so do the edges' runs when asked (the stored ends of a
// line, finite as lines are made, differ from edge_point's only in the sign
// of a zero, which no test of the runs tells apart).
bool already_clean(const GkLoop* loop, double tolerance, GkBox* inner, bool* any_inner, RunCount* runs,
                   bool* whole_lines)
{
    const GkList* edges = loop->edges;
    if (edges->count < 2)
        return false;
    CleanWalk walk(edges, tolerance);
    GkPoint start;
    GkPoint stop;
    const GkNode* node = edges->head;
    // The runs while their answer is unsure, then the rest alone.
    for (; node && runs && !runs->done(); node = node->next) {
        if (!walk.take(node, &start, &stop))
            return false;
        runs->take(gk::edge_of(node), true, start, stop);
    }
    for (; node; node = node->next)
        if (!walk.take(node, &start, &stop))
            return false;
    *whole_lines = walk.whole_lines();
    return walk.closes(inner, any_inner);
}

// merge_pass, then every join of consecutive edges; the box of the inner
// edges (all but the first and last) is made on the way. The largest gap met.
double merge_and_join(GkLoop* loop, double tolerance, double deviation, bool keep_rounding, GkBox* inner,
                      bool* any_inner)
{
    merge_pass(loop->edges, tolerance, deviation, loop->closed != 0);
    double largest = 0.0;
    // Only gaps within the tolerance are bridged: a wider one is a real opening.
    // Ends apart only by rounding (a few units in the last place of their
    // coordinates) stay when asked: joining them rebuilds two curves to move
    // an end by nothing that matters.
    auto join = [&](GkEdge* e, GkEdge* f) {
        GkPoint end;
        GkPoint start;
        if (!gk::edge_point(e, true, &end) || !gk::edge_point(f, false, &start) ||
            (end.x == start.x && end.y == start.y))
            return;
        const double gap = distance(end, start);
        const double scale = std::max({1.0, std::fabs(end.x), std::fabs(end.y)});
        if (gap <= tolerance && !(keep_rounding && gap <= 1e-12 * scale))
            largest = std::max(largest, gk_edges_join(e, f));
    };
    // An inner edge is final once joined to the next, and boxed in the same
    // pass; the first and last wait for the join that closes the loop.
    GkNode* head = loop->edges->head;
    for (GkNode* node = head; node && node->next; node = node->next) {
        GkEdge* e = gk::edge_of(node);
        join(e, gk::edge_of(node->next));
        if (node == head || !e->curve)
            continue;
        if (*any_inner)
            gk_box_union(inner, &e->curve->box);
        else
            *inner = e->curve->box;
        *any_inner = true;
    }
    if (loop->edges->count > 1)
        join(gk_loop_last_edge(loop), gk_loop_first_edge(loop));
    return largest;
}

// close_gaps, the runs counted when asked while the loop is found clean;
// what the walk learnt goes to survey.
double close_gaps_counting(GkLoop* loop, double tolerance, double deviation, bool keep_rounding,
                           RunCount* runs, CleanSurvey* survey)
{
    *survey = CleanSurvey{};
    if (!loop || (loop->flags & GK_LOOP_GAPS_CLOSED))
        return 0.0;
    // The joins move ends by up to the gap: keep the box holding every edge.
    GkBox inner{};
    bool any_inner = false;
    // A loop already clean, as most sources are, is only looked at once.
    bool whole_lines = false;
    survey->clean = already_clean(loop, tolerance, &inner, &any_inner, runs, &whole_lines);
    const double largest =
        survey->clean ? 0.0 : merge_and_join(loop, tolerance, deviation, keep_rounding, &inner, &any_inner);
    GkPoint start;
    if (gk_loop_start_point(loop, &start)) {
        gk_box_from_point(&loop->box, &start);
        if (any_inner)
            gk_box_union(&loop->box, &inner);
        for (GkNode* node : {loop->edges->head, loop->edges->tail})
            if (gk::edge_of(node)->curve)
                gk_box_union(&loop->box, &gk::edge_of(node)->curve->box);
    }
    loop->flags |= GK_LOOP_GAPS_CLOSED;
    if (survey->clean) {
        survey->whole_lines = whole_lines;
        survey->may_simplify = !runs || runs->may_simplify();
    }
    return largest;
}

} // namespace

double close_gaps(GkLoop* loop, double tolerance, double deviation, bool keep_rounding)
{
    CleanSurvey survey;
    return close_gaps_counting(loop, tolerance, deviation, keep_rounding, nullptr, &survey);
}

CleanSurvey close_gaps_surveyed(GkLoop* loop, double tolerance, double deviation, int64_t most)
{
    RunCount runs(deviation, most);
    CleanSurvey survey;
    close_gaps_counting(loop, tolerance, deviation, false, &runs, &survey);
    return survey;
}

// The chords an edge counts as: one, s-t, for a line or an arc part within
// limit of its chord; two, s-m and m-t, for an arc whose two halves each lie
// within limit of their chords and whose halves' offsets by d (above zero)
// overlap at their joint by d·tan(turn/2) = d·|bulge|, less than a quarter of
// a half; none for other edges. Ends and middle run in the edge's direction.
// (Where the halves' offsets overlap more, the joint would split the offset's
// chains; a vanishing arc is bridged whole.)
static int32_t chords_of(const GkEdge* e, double limit, double d, GkPoint* s, GkPoint* m, GkPoint* t)
{
    if (!e->curve || !e->curve->data)
        return 0;
    auto ends = [&]() { return gk::edge_point(e, false, s) && gk::edge_point(e, true, t); };
    if (e->curve->type == GK_TYPE_LINE)
        return ends() ? 1 : 0;
    if (e->curve->type != GK_TYPE_ARC || static_cast<const GkArcData*>(e->curve->data)->zero_radius)
        return 0;
    // The part and its chord serve both tests.
    const GkArcData part = arc_part_record(e->curve);
    const double chord = distance(part.p0, part.p1);
    // The sagitta of a bulged chord c is |b|·c/2.
    if (std::fabs(part.bulge) * chord / 2 <= limit)
        return ends() ? 1 : 0;
    // A half's sagitta is about a quarter of the whole's: most arcs fail here.
    if (!(d > 0) || !(std::fabs(part.bulge) * chord / 2 <= 4 * limit) ||
        !(8 * d * std::fabs(part.bulge) < chord))
        return 0;
    // gk_arc_record_piece of each half, the middle evaluated once; the
    // halves' bulges are equal (gk_arc_sub_bulge gives both the same bits).
    GkPoint middle;
    gk_arc_record_eval(&part, 0.5, 0, &middle);
    const double half = gk_arc_sub_bulge(part.bulge, 0.0, 0.5);
    const GkArcData halves[2] = {{part.p0, half, middle, part.zero_radius},
                                 {middle, half, part.p1, part.zero_radius}};
    for (const GkArcData& h : halves)
        if (!(std::fabs(h.bulge) * distance(h.p0, h.p1) / 2 <= limit))
            return 0;
    if (!ends())
        return 0;
    *m = halves[0].p1;
    return gk::finite(s) && gk::finite(m) && gk::finite(t) ? 2 : 0;
}

// A line as gk_line_new makes it, without its box: a run's line is boxed
// once, when it is complete.
static GkCurve* unboxed_line(const GkPoint& s, const GkPoint& t)
{
    if (!gk::finite(&s) || !gk::finite(&t))
        return nullptr;
    const GkLineData data{s, t};
    GkCurve* line = gk_curve_new_line(&data);
    if (line)
        gk::set_line_range(line);
    return line;
}

// Whether simplified_copy may change the loop: it has an edge other than a
// line, or two lines in a row whose joint the sleeve of the first would
// absorb (a run grows past one line only from such a pair). Saves building a
// copy only to throw it away.
static bool may_simplify(const GkLoop* loop, double flat)
{
    Sleeve sleeve(flat);
    GkPoint s;
    GkPoint v;
    GkPoint w;
    GkPoint q;
    for (GkNode* node = loop->edges->head; node; node = node->next) {
        const GkEdge* e = gk::edge_of(node);
        if (!is_line(e))
            return true;
        const GkEdge* f = node->next ? gk::edge_of(node->next) : nullptr;
        if (!f || !is_line(f) || e->flags != f->flags)
            continue;
        if (!gk::edge_point(e, false, &s) || !gk::edge_point(e, true, &v) || !gk::edge_point(f, false, &w) ||
            !gk::edge_point(f, true, &q))
            return true;
        if (v.x != w.x || v.y != w.y)
            continue;
        sleeve.restart(s, true);
        if (sleeve.admits(v, q, false))
            return true;
    }
    return false;
}

bool may_simplify_to(const GkLoop* loop, double deviation, int64_t most)
{
    if (!loop || !loop->edges)
        return true;
    RunCount runs(deviation, most);
    for (GkNode* node = loop->edges->head; node && !runs.done(); node = node->next) {
        const GkEdge* e = gk::edge_of(node);
        GkPoint s;
        GkPoint m;
        GkPoint t;
        const bool chord = is_line(e) && chords_of(e, deviation / 2, 0, &s, &m, &t) == 1;
        runs.take(e, chord, s, t);
    }
    return runs.may_simplify();
}

GkLoop* simplified_copy(const GkLoop* loop, double deviation, double distance)
{
    if (!loop || !loop->edges || loop->edges->count < 3 || !may_simplify(loop, deviation / 2))
        return nullptr;
    GkList* edges = gk_list_new();
    if (!edges)
        return nullptr;
    // Arcs within half the deviation of their chords count as their chords,
    // an arc whose halves are that flat as the chords of its halves, and each
    // run of chords keeps its vertices within the other half.
    const double flat = deviation / 2;
    Sleeve sleeve(flat);
    GkEdge* run = nullptr; // the line being extended, already in edges
    GkPoint run_end{};
    bool changed = false;
    bool ok = true;
    // A run's box is made once, when it is complete.
    auto finish_run = [&]() {
        if (run)
            gk_curve_update_box(run->curve);
        run = nullptr;
    };
    // The chord s-t of edge e: it extends the run, or starts one.
    auto take_chord = [&](const GkEdge* e, const GkPoint& s, const GkPoint& t, int32_t end_joint) {
        if (run && run->flags == e->flags && s.x == run_end.x && s.y == run_end.y &&
            sleeve.admits(s, t, true)) {
            static_cast<GkLineData*>(run->curve->data)->p1 = t;
            run_end = t;
            changed = true;
            return true;
        }
        finish_run();
        GkCurve* line = unboxed_line(s, t);
        GkEdge* copy = line ? gk_edge_new(nullptr, line, 1) : nullptr;
        if (!copy) {
            gk_curve_free(line);
            return false;
        }
        copy->flags = e->flags;
        copy->end_joint = end_joint;
        copy->source = e->source ? e->source : const_cast<GkEdge*>(e);
        changed = changed || e->curve->type != GK_TYPE_LINE;
        sleeve.restart(s, true);
        run_end = t;
        if (!gk_list_append(edges, copy)) {
            gk_edge_free(copy);
            return false;
        }
        run = copy;
        return true;
    };
    for (GkNode* node = loop->edges->head; node && ok; node = node->next) {
        const GkEdge* e = gk::edge_of(node);
        GkPoint s;
        GkPoint t;
        GkPoint m;
        const int32_t chords = chords_of(e, flat, distance, &s, &m, &t);
        if (chords == 1) {
            ok = take_chord(e, s, t, e->end_joint);
        } else if (chords == 2) {
            changed = true;
            ok = take_chord(e, s, m, GK_JOINT_NONE) && take_chord(e, m, t, e->end_joint);
        } else {
            finish_run();
            GkEdge* copy = gk_edge_copy(e);
            if (copy)
                copy->loop = nullptr;
            ok = copy && gk_list_append(edges, copy);
            if (!ok && copy)
                gk_edge_free(copy);
        }
    }
    finish_run();
    return stand_in_loop(loop, edges, ok && changed);
}

GkLoop* stand_in_loop(const GkLoop* loop, GkList* edges, bool ok)
{
    GkLoop* made = ok ? gk_loop_new(nullptr, edges) : nullptr;
    if (!made) {
        gk_list_free_with(edges, gk::free_edge_item);
        return nullptr;
    }
    made->source = loop->source ? loop->source : const_cast<GkLoop*>(loop);
    made->flags = loop->flags | GK_LOOP_GAPS_CLOSED;
    return made;
}

} // namespace gk

void gk_edges_merge_pass(GkList* edges, double tolerance)
{
    gk::merge_pass(edges, tolerance, tolerance, false);
}

double gk_edges_join(GkEdge* e, GkEdge* f)
{
    GkPoint end;
    GkPoint start;
    if (!gk::edge_point(e, true, &end) || !gk::edge_point(f, false, &start))
        return 0.0;
    if (end.x == start.x && end.y == start.y)
        return 0.0;
    const double gap = distance(end, start);
    gk_curves_join_ends(e->curve, e->direction, f->curve, f->direction);
    return gap;
}

double gk_loop_close_gaps(GkLoop* loop, double tolerance)
{
    return gk::close_gaps(loop, tolerance, tolerance);
}
