// Two rational Bézier pieces met by subdivision: a hull test prunes, pairs
// whose tangent directions cannot repeat go to a two-variable Newton, and
// pieces flatter than √δ go to the flat solve (GkIntersectFlat.cpp).

#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/curves/GkVector.h"
#include "kernel/intersect/GkIntersectBezierParts.h"
#include "kernel/intersect/GkIntersectInternal.h"

#include <algorithm>
#include <cmath>

using gk::cross;
using gk::dot;
using gk::sub;

// ---------------------------------------------------------------------------
// Hull test

namespace {

// The convex polygon (2 or 3 points) holding a piece that turns one way by
// less than a half turn; false when no such bound is known.
bool bounding_polygon(const gk::BezierPart& p, GkPoint poly[3], int32_t& count)
{
    // A false result means "no bound known", which hulls_meet must treat as a possible meeting.
    // Code 0 is taken as straight, so its chord is the whole polygon.
    const double delta = gk::delta();
    poly[0] = p.start;
    if (p.code == 0) {
        poly[1] = p.end;
        count = 2;
        return true;
    }
    GkPoint ds;
    GkPoint de;
    GkPoint us;
    GkPoint ue;
    if (!gk_bezier_start_dir(p.data(), p.order, &ds) || !gk_bezier_end_dir(p.data(), p.order, &de) ||
        !gk_vector_unit(&ds, &us) || !gk_vector_unit(&de, &ue))
        return false;
    const double c = cross(us, ue);
    // Parallel end tangents have no apex. If they point in opposite directions the piece has made
    // a half turn and no bound is given; if they agree, the chord serves.
    if (std::fabs(c) <= delta) {
        if (dot(us, ue) < 0)
            return false;
        poly[1] = p.end;
        count = 2;
        return true;
    }
    // Apex: start + s·us = end - σ·ue with s, σ >= 0 for a piece turning one way.
    const GkPoint chord = sub(p.end, p.start);
    // Both lengths come from crossing the chord with the other tangent. From (0,0) heading (1,0)
    // to (1,1) heading (0,1), c = 1, s = 1 and sigma = 1, so the apex is (1,0).
    const double s = cross(chord, ue) / c;
    const double sigma = cross(us, chord) / c;
    // A negative length would put the apex behind the start or beyond the end, where the triangle
    // does not hold the piece. The negated comparisons also reject NaN.
    if (!(s >= -delta) || !(sigma >= -delta) || !std::isfinite(s) || !std::isfinite(sigma))
        return false;
    poly[1] = GkPoint{p.start.x + s * us.x, p.start.y + s * us.y};
    poly[2] = p.end;
    count = 3;
    return true;
}

double point_segment_distance(const GkPoint& q, const GkPoint& a, const GkPoint& b)
{
    const GkPoint d = sub(b, a);
    const double len2 = dot(d, d);
    // A segment of zero length gives u = 0, so the result is the distance to a and nothing is
    // divided by zero.
    double u = len2 > 0 ? dot(sub(q, a), d) / len2 : 0;
    u = std::clamp(u, 0.0, 1.0);
    const GkPoint f{a.x + u * d.x, a.y + u * d.y};
    return std::hypot(q.x - f.x, q.y - f.y);
}

bool segments_meet(const GkPoint& a, const GkPoint& b, const GkPoint& c, const GkPoint& d, double tol)
{
    // Each pair of signs tells whether one segment's ends lie strictly on opposite sides of the
    // other's line. For (0,0)-(2,0) and (1,-1)-(1,1) they are -2, 2 and 2, -2: a crossing.
    const double o1 = cross(sub(b, a), sub(c, a));
    const double o2 = cross(sub(b, a), sub(d, a));
    const double o3 = cross(sub(d, c), sub(a, c));
    const double o4 = cross(sub(d, c), sub(b, c));
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
        return true;
    // Touching ends, collinear overlaps and near misses yield no strict sign change. In all of
    // these an end point lies close to the other segment, so four distances cover them.
    return point_segment_distance(a, c, d) <= tol || point_segment_distance(b, c, d) <= tol ||
           point_segment_distance(c, a, b) <= tol || point_segment_distance(d, a, b) <= tol;
}

bool inside_triangle(const GkPoint& q, const GkPoint t[3])
{
    // Accepting all signs non-negative or all non-positive makes the test independent of the
    // triangle's orientation. Points on an edge count as inside.
    const double c0 = cross(sub(t[1], t[0]), sub(q, t[0]));
    const double c1 = cross(sub(t[2], t[1]), sub(q, t[1]));
    const double c2 = cross(sub(t[0], t[2]), sub(q, t[2]));
    return (c0 >= 0 && c1 >= 0 && c2 >= 0) || (c0 <= 0 && c1 <= 0 && c2 <= 0);
}

bool hulls_meet(const gk::BezierPart& a, const gk::BezierPart& b)
{
    const double delta = gk::delta();
    // Only a false result is a proof, and it discards the pair for good. Every doubtful case must
    // therefore answer true and leave the decision to further subdivision.
    if (std::abs(a.code) > 1 || std::abs(b.code) > 1)
        return true;
    GkPoint pa[3];
    GkPoint pb[3];
    int32_t na = 0;
    int32_t nb = 0;
    if (!bounding_polygon(a, pa, na) || !bounding_polygon(b, pb, nb))
        return true;
    GkBox ba;
    GkBox bb;
    gk_box_from_point(&ba, &pa[0]);
    for (int32_t i = 1; i < na; ++i)
        gk_box_add_point(&ba, &pa[i]);
    gk_box_from_point(&bb, &pb[0]);
    for (int32_t i = 1; i < nb; ++i)
        gk_box_add_point(&bb, &pb[i]);
    if (!gk_box_overlap(&ba, &bb, delta))
        return false;
    // A two-point polygon has one edge; counting two would test the same segment again in reverse.
    const int32_t ea = na == 2 ? 1 : 3;
    const int32_t eb = nb == 2 ? 1 : 3;
    for (int32_t i = 0; i < ea; ++i)
        for (int32_t j = 0; j < eb; ++j)
            if (segments_meet(pa[i], pa[(i + 1) % na], pb[j], pb[(j + 1) % nb], delta))
                return true;
    // If no edges meet, the polygons are either apart or one lies wholly inside the other, so
    // testing a single vertex is enough.
    if (na == 3 && inside_triangle(pb[0], pa))
        return true;
    if (nb == 3 && inside_triangle(pa[0], pb))
        return true;
    return false;
}

// ---------------------------------------------------------------------------
// Single crossing

// The line directions (modulo a half turn) of two cones share none.
bool cones_disjoint(const gk::BezierPart& a, const gk::BezierPart& b)
{
    const double eps = gk::eps();
    auto interval = [](const gk::BezierPart& p, double& from, double& width) {
        // The width runs counterclockwise from cone[0] to cone[1]. A difference below zero has
        // crossed the cut of atan2 and gains a full turn.
        from = std::atan2(p.cone[0].y, p.cone[0].x);
        double to = std::atan2(p.cone[1].y, p.cone[1].x);
        width = to - from;
        while (width < 0)
            width += gk::kTwoPi;
        if (p.code == 0)
            width = 0;
    };
    double fa;
    double wa;
    double fb;
    double wb;
    interval(a, fa, wa);
    interval(b, fb, wb);
    // Directions repeat after π, so two intervals that together fill π cannot be kept apart.
    if (wa + wb >= gk::kPi - eps)
        return false;
    // d is how far b's interval starts after a's, modulo π. It must start beyond a's end and
    // finish before a's comes round again: a = 0..0.5 and b = 1..1.4 give d = 1, between 0.5 and
    // about 2.74, so they are disjoint.
    double d = std::fmod(fb - fa, gk::kPi);
    if (d < 0)
        d += gk::kPi;
    return d > wa + eps && d < gk::kPi - wb - eps;
}

struct Eval {
    GkPoint p;
    GkPoint d;
};

bool eval1(const gk::BezierPart& piece, double u, Eval& out)
{
    GkPoint r[2];
    if (!gk_bezier_eval(piece.data(), piece.order, piece.offset, u, 1, r))
        return false;
    out.p = r[0];
    out.d = r[1];
    return gk::finite(&out.p) && gk::finite(&out.d);
}

// Newton on both local parameters, started where the chords cross. `done` becomes true only for a
// converged meeting within δ; any other exit means "undecided", not "no meeting", and
// pair_recursion goes on subdividing.
int32_t single_crossing(const gk::BezierPart& a, const gk::BezierPart& b, GkList* list, bool& done)
{
    const double eps = gk::eps();
    const double delta = gk::delta();
    done = false;
    const GkPoint da = sub(a.end, a.start);
    const GkPoint db = sub(b.end, b.start);
    const double den = cross(da, db);
    if (!(std::fabs(den) > 0))
        return 0;
    const GkPoint g = sub(b.start, a.start);
    // Solves a.start + u1·da = b.start + u2·db. With chords (0,0)-(2,0) and (1,-1)-(1,1), den = 4
    // and both parameters are 0.5.
    double u1 = cross(g, db) / den;
    double u2 = cross(g, da) / den;
    // The pieces may bulge away from their chords, so a crossing slightly past the ends is still a
    // usable start and is clamped to 0..1.
    if (!(u1 >= -0.1 && u1 <= 1.1 && u2 >= -0.1 && u2 <= 1.1))
        return 0;
    u1 = std::clamp(u1, 0.0, 1.0);
    u2 = std::clamp(u2, 0.0, 1.0);
    // Converts ε from the global to the local parameter: a piece covering 0.5 of the global range
    // may stop at a step of 2ε.
    const double tol1 = a.t1 > a.t0 ? eps / (a.t1 - a.t0) : eps;
    const double tol2 = b.t1 > b.t0 ? eps / (b.t1 - b.t0) : eps;
    Eval ea;
    Eval eb;
    for (int32_t step = 0; step < 11; ++step) {
        if (!eval1(a, u1, ea) || !eval1(b, u2, eb))
            return 0;
        const double la = gk::l1(ea.d);
        const double lb = gk::l1(eb.d);
        const double c = cross(ea.d, eb.d);
        // A vanishing derivative or nearly parallel tangents would make the division by c below
        // meaningless.
        if (la <= delta || lb <= delta || std::fabs(c) < eps * la * lb)
            return 0;
        const GkPoint gap = sub(eb.p, ea.p);
        const double d1 = cross(gap, eb.d) / c;
        const double d2 = cross(gap, ea.d) / c;
        double n1 = u1 + d1;
        double n2 = u2 + d2;
        auto keep_inside = [step](double old, double& v) {
            if (v >= 0 && v <= 1)
                return true;
            if (step >= 2)
                return false;
            // In the first two steps an overshoot is pulled to halfway between the old value and
            // the end it passed: from 0.6 to 1.4 becomes 0.8. From the third step on, leaving 0..1
            // gives up.
            v = (old + (v < 0 ? 0.0 : 1.0)) / 2;
            return true;
        };
        if (!keep_inside(u1, n1) || !keep_inside(u2, n2))
            return 0;
        const bool converged = std::fabs(n1 - u1) < tol1 && std::fabs(n2 - u2) < tol2;
        u1 = n1;
        u2 = n2;
        if (converged) {
            if (!eval1(a, u1, ea) || !eval1(b, u2, eb))
                return 0;
            // Small steps alone do not prove a meeting, so both curves are evaluated again at the
            // final parameters and the points must agree within δ.
            const double err = gk_point_distance_l1(&ea.p, &eb.p);
            if (!(err <= delta))
                return 0;
            done = true;
            const GkPoint m = gk::mid(ea.p, eb.p);
            return gk_isect_add_spline(list, u1, a.t0, a.t1, a.index, u2, b.t0, b.t1, b.index, &m, err,
                                       GK_ISECT_CROSSING);
        }
    }
    return 0;
}

} // namespace

bool gk::hull_test(const BezierPart& a, const BezierPart& b)
{
    return hulls_meet(a, b);
}

// Tests run from cheap to costly: boxes, then measuring, hulls and Newton, and only then a split.
// Measurements are stored in a and b, so a piece that stays whole while its partner is halved is
// measured once.
int32_t gk::pair_recursion(BezierPart& a, BezierPart& b, GkList* list, Budget& budget)
{
    ++budget.visits;
    if (!gk_box_overlap(&a.box, &b.box, gk::delta()))
        return 0;
    if ((!a.measured && !measure_piece(a)) || (!b.measured && !measure_piece(b)))
        return 0;
    if (!hulls_meet(a, b))
        return 0;
    if (std::abs(a.code) <= 1 && std::abs(b.code) <= 1 && cones_disjoint(a, b)) {
        bool done = false;
        // r may be 0 or negative when the record merged or cancelled, so `done`, not r, tells
        // whether the pair is settled.
        const int32_t r = single_crossing(a, b, list, done);
        if (done)
            return r;
    }
    bool split_a;
    // A negative size counts as not measurable: such a piece is split first and is never taken as
    // flat. If both are negative, a goes first.
    if (a.size < 0 || b.size < 0) {
        split_a = a.size < 0;
    } else {
        // The larger piece is halved, so sizes 0.4 and 0.1 split a. Once the larger is below √δ,
        // both are, and the flat solve takes over.
        split_a = a.size > b.size;
        if ((split_a ? a.size : b.size) < std::sqrt(gk::delta()))
            return gk::final_step(a, b, list, budget);
    }
    const BezierPart& big = split_a ? a : b;
    // This ends the recursion for pairs that never become flat: they get the flat solve as they
    // are.
    if (budget.spent() || !gk::can_halve(big))
        return gk::final_step(a, b, list, budget);
    BezierPart h0;
    BezierPart h1;
    if (!split_piece(big, h0, h1))
        return 0;
    if (split_a)
        return pair_recursion(h1, b, list, budget) + pair_recursion(h0, b, list, budget);
    return pair_recursion(a, h0, list, budget) + pair_recursion(a, h1, list, budget);
}

namespace {

// The same projective points, in the same or in reverse order.
bool same_polygon(const GkBezierPiece* a, const GkBezierPiece* b, bool reversed)
{
    // Cross-multiplying compares x/w and y/w without dividing, so a common factor drops out:
    // (2,4,2) and (1,2,1) match. Both orders must be equal, since a's order also indexes b.
    const double delta = gk::delta();
    for (int32_t i = 0; i < a->order; ++i) {
        const GkHPoint& p = a->ctrl[i];
        const GkHPoint& q = b->ctrl[reversed ? a->order - 1 - i : i];
        if (std::fabs(p.x * q.w - p.w * q.x) > delta || std::fabs(p.y * q.w - p.w * q.y) > delta)
            return false;
    }
    return true;
}

} // namespace

int32_t gk_bezier_bezier_isect(const GkBezierPiece* a, const GkBezierPiece* b, GkList* list)
{
    if (!a || !b || !list)
        return 0;
    gk::BezierPart pa;
    gk::BezierPart pb;
    if (!gk::make_piece(*a, pa) || !gk::make_piece(*b, pb))
        return 0;
    const double delta = gk::delta();
    // Identical pieces would meet at every level of subdivision, so they are caught first and only
    // the two ends of the shared stretch are recorded.
    if (a->order == b->order && std::fabs(a->offset - b->offset) <= delta) {
        for (bool reversed : {false, true}) {
            if (!same_polygon(a, b, reversed))
                continue;
            if (!gk::measure_piece(pa) || !gk::measure_piece(pb))
                return 0;
            int32_t sum = 0;
            // In the reversed case b runs the other way: a's u = 0 pairs with b's u = 1, and a's u
            // = 1 with b's u = 0.
            const GkPoint& b_first = reversed ? pb.end : pb.start;
            const GkPoint& b_last = reversed ? pb.start : pb.end;
            const double u_first = reversed ? 1 : 0;
            const double d0 = gk_point_distance_l1(&pa.start, &b_first);
            if (d0 <= delta) {
                const GkPoint m = gk::mid(pa.start, b_first);
                sum += gk_isect_add_spline(list, 0, a->t0, a->t1, a->index, u_first, b->t0, b->t1, b->index,
                                           &m, d0, GK_ISECT_OVERLAP);
            }
            const double d1 = gk_point_distance_l1(&pa.end, &b_last);
            if (d1 <= delta) {
                const GkPoint m = gk::mid(pa.end, b_last);
                sum += gk_isect_add_spline(list, 1, a->t0, a->t1, a->index, 1 - u_first, b->t0, b->t1,
                                           b->index, &m, d1, GK_ISECT_OVERLAP);
            }
            return sum;
        }
    }
    // The pair is solved into its own list because contacts must be dropped while both ends of
    // each stretch are present. Merging into the caller's list may cancel an end shared with a
    // neighbouring span.
    gk::WorkList found;
    if (!found.ok())
        return 0;
    gk::Budget budget;
    gk::pair_recursion(pa, pb, found.get(), budget);
    gk::drop_contacts_in_stretches(found.get());
    return gk::merge_spline_records(found.get(), list);
}
