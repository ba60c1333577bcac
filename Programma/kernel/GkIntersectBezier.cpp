// Two rational Bézier pieces met by subdivision: a hull test prunes, pairs
// whose tangent directions cannot repeat go to a two-variable Newton, and
// pieces flatter than √δ are solved in a frame along their common direction.

#include "kernel/GkBezier.h"
#include "kernel/GkBox.h"
#include "kernel/GkIntersectInternal.h"
#include "kernel/GkIntersectPiece.h"
#include "kernel/GkSpline.h"
#include "kernel/GkVector.h"

#include <algorithm>
#include <cmath>

using gk::cross;
using gk::dot;
using gk::sub;

// ---------------------------------------------------------------------------
// Records

namespace {

// Finds where two rational Bézier pieces meet and keeps the list of meetings free of duplicates.
// gk_bezier_bezier_isect settles identical control polygons directly and hands other pairs to
// pair_recursion, which discards, solves or splits them until single_crossing or final_step writes
// records. Pieces work with a local u from 0 to 1, which gk_isect_add_spline turns into curve
// parameters. The records gather in a private list, lose the contacts lying inside shared
// stretches, and are then merged into the caller's list. One Budget is shared by the whole
// recursion and bounds its splitting.
bool same_place(const GkIntersection* r, const GkCurveParam& p1, const GkCurveParam& p2, int32_t kind)
{
    const double tol = gk_isect_contact_tolerance(std::max(std::abs(kind), std::abs(r->kind)));
    return std::fabs(r->param1.t - p1.t) <= tol && std::fabs(r->param2.t - p2.t) <= tol;
}

// Overwrites the record in place, so its node and its position in the list stay valid.
void take(GkIntersection* r, const GkCurveParam& p1, const GkCurveParam& p2, const GkPoint& point,
          double error, int32_t kind)
{
    r->param1 = p1;
    r->param2 = p2;
    r->point = point;
    r->error = error;
    r->kind = kind;
}

} // namespace

// Returns the change in the number of records: 1 when one is added, -1 when two overlap ends
// cancel, 0 when the new one is merged, dropped or cannot be stored. Positive kinds are contacts,
// negative ones ends of shared stretches.
int32_t gk::add_spline_record(GkList* list, const GkCurveParam& p1, const GkCurveParam& p2,
                              const GkPoint& point, double error, int32_t kind)
{
    for (GkNode* node = gk_list_first(list); node; node = node->next) {
        GkIntersection* r = record_of(node);
        if (!same_place(r, p1, p2, kind))
            continue;
        // The end of a stretch outranks a contact at the same place, whatever their errors.
        if (kind < 0 && r->kind > 0) {
            take(r, p1, p2, point, error, kind);
            return 0;
        }
        // Equal overlap records at one place cancel: the common end of two
        // adjacent overlapping spans lies inside the shared stretch.
        if (kind < 0 && kind == r->kind) {
            // If two adjacent spans share 0 to 1 and 1 to 2, the records come as 0, 1, 1, 2. The
            // second 1 removes the first and is not stored, which leaves 0 and 2 as the ends of
            // one stretch.
            remove_record(list, node);
            return -1;
        }
        // A contact found where a shared stretch ends belongs to that stretch.
        if (kind > 0 && r->kind < 0)
            return 0;
        // Among records of the same sort, the one whose two curve points lie closer together wins.
        if (error < r->error) {
            take(r, p1, p2, point, error, kind);
            return 0;
        }
        if (kind > 0 && r->kind > 0)
            return 0;
    }
    GkIntersection* r = alloc_record<GkIntersection>();
    if (!r)
        return 0;
    *r = GkIntersection{point, error, p1, p2, kind, 0};
    // The list has not taken the record, so it must be freed here.
    if (!gk_list_append(list, r)) {
        gk_free(r);
        return 0;
    }
    return 1;
}

// Empties the source list into the other and returns the net change there, which can be negative
// when overlap ends cancel. The lists must be different ones, since the source is walked while the
// target grows and is cleared afterwards.
int32_t gk::merge_spline_records(GkList* from, GkList* into)
{
    int32_t sum = 0;
    for (GkNode* node = gk_list_first(from); node; node = node->next) {
        const GkIntersection* r = record_of(node);
        sum += add_spline_record(into, r->param1, r->param2, r->point, r->error, r->kind);
    }
    gk_list_for_each(from, gk_free);
    gk_list_clear(from);
    return sum;
}

void gk::drop_contacts_in_stretches(GkList* list)
{
    std::vector<const GkIntersection*> ends;
    for (GkNode* node = gk_list_first(list); node; node = node->next)
        if (record_of(node)->kind == GK_ISECT_OVERLAP)
            ends.push_back(record_of(node));
    // Ends can be matched only in pairs. With an odd number it is unclear which stretch is open,
    // so the list is left alone.
    if (ends.empty() || ends.size() % 2 != 0)
        return;
    // In order along the first curve, each two consecutive ends bound one stretch.
    std::sort(ends.begin(), ends.end(),
              [](const GkIntersection* x, const GkIntersection* y) { return x->param1.t < y->param1.t; });
    const double tol = gk_isect_contact_tolerance(2);
    struct Stretch
    {
        double lo1, hi1, lo2, hi2;
    };
    std::vector<Stretch> stretches;
    for (size_t i = 0; i + 1 < ends.size(); i += 2) {
        const GkIntersection* s = ends[i];
        const GkIntersection* e = ends[i + 1];
        // The second curve may run the other way, hence min and max. Ends at (1, 5) and (2, 4)
        // cover 1 to 2 and 4 to 5, so a contact at (1.5, 4.5) goes while one at (3, 3) stays.
        stretches.push_back({s->param1.t - tol, e->param1.t + tol, std::min(s->param2.t, e->param2.t) - tol,
                             std::max(s->param2.t, e->param2.t) + tol});
    }
    for (GkNode* node = gk_list_first(list); node;) {
        const GkIntersection* r = record_of(node);
        bool inside = false;
        for (const Stretch& s : stretches)
            inside = inside || (r->kind > 0 && r->param1.t >= s.lo1 && r->param1.t <= s.hi1 &&
                                r->param2.t >= s.lo2 && r->param2.t <= s.hi2);
        // Removal hands back the following node, so the walk does not touch the freed one.
        node = inside ? remove_record(list, node) : node->next;
    }
}

int32_t gk_isect_add_spline(GkList* list, double u1, double a0, double a1, int32_t index1, double u2,
                            double b0, double b1, int32_t index2, const GkPoint* point, double error,
                            int32_t kind)
{
    // Maps the local position onto the piece's range: u1 = 0.25 on a piece from 2 to 4 gives 2.5.
    const GkCurveParam p1{a0 + u1 * (a1 - a0), index1};
    const GkCurveParam p2{b0 + u2 * (b1 - b0), index2};
    return gk::add_spline_record(list, p1, p2, *point, error, kind);
}

// ---------------------------------------------------------------------------
// Pieces

namespace {

bool piece_box(gk::Piece& piece)
{
    if (!gk_spline_ctrl_box(piece.ctrl.data(), piece.order, &piece.box))
        return false;
    // The control points bound the base curve; the offset curve can lie up to the offset's size
    // away from it on either side.
    gk_box_grow(&piece.box, std::fabs(piece.offset));
    return true;
}

} // namespace

// Fills in what the hull and direction tests read: the turning code, the tangent cone, both end
// points with the offset applied, and the flatness as size. False means that the piece could not
// be evaluated or gave values that are not finite.
bool gk::measure_piece(Piece& piece)
{
    const int32_t n = piece.order;
    piece.measured = true;
    if (!piece_box(piece))
        return false;
    piece.code = 0;
    gk_bezier_tangent_cone(piece.data(), n, &piece.code, piece.cone);
    if (!gk_bezier_start_point(piece.data(), n, piece.offset, &piece.start) ||
        !gk_bezier_end_point(piece.data(), n, piece.offset, &piece.end))
        return false;
    piece.size = gk_bezier_flatness(&piece.start, &piece.end, piece.code, piece.cone);
    return std::isfinite(piece.size) && gk::finite(&piece.start) && gk::finite(&piece.end);
}

// Copies the control points, so the source may go away afterwards. Just the box is computed here;
// the dearer measurements wait until a pair has passed the box test. The root range remembers the
// undivided piece for the end test in flat_solve.
bool gk::make_piece(const GkBezierPiece& source, Piece& out)
{
    if (!source.ctrl || source.order < 2)
        return false;
    out.ctrl.assign(source.ctrl, source.ctrl + source.order);
    out.order = source.order;
    out.offset = source.offset;
    out.t0 = source.t0;
    out.t1 = source.t1;
    out.index = source.index;
    out.depth = 0;
    out.root_t0 = source.t0;
    out.root_t1 = source.t1;
    out.measured = false;
    return piece_box(out);
}

// For final_step, whose hull test and frame need measured halves at once. pair_recursion uses
// split_piece instead and measures later.
bool gk::halve_piece(const Piece& piece, Piece& left, Piece& right)
{
    return split_piece(piece, left, right) && measure_piece(left) && measure_piece(right);
}

// Neither half may be the piece itself, because its fields are still read while the halves are
// being filled.
bool gk::split_piece(const Piece& piece, Piece& left, Piece& right)
{
    const int32_t n = piece.order;
    // The halves share the middle control point: a piece of order 4 gives 7 points, 0 to 3 for the
    // left and 3 to 6 for the right.
    std::vector<GkHPoint> both(2 * n - 1);
    gk_bezier_split_half(piece.data(), n, 3, &both[0].x);
    const double tm = (piece.t0 + piece.t1) / 2;
    for (Piece* half : {&left, &right}) {
        half->order = n;
        half->offset = piece.offset;
        half->index = piece.index;
        half->depth = piece.depth + 1;
        half->root_t0 = piece.root_t0;
        half->root_t1 = piece.root_t1;
    }
    left.ctrl.assign(both.begin(), both.begin() + n);
    right.ctrl.assign(both.begin() + (n - 1), both.end());
    left.t0 = piece.t0;
    left.t1 = tm;
    right.t0 = tm;
    right.t1 = piece.t1;
    left.measured = right.measured = false;
    return piece_box(left) && piece_box(right);
}

// Extracts the part of one knot span that lies between two parameters as a Bézier piece. It
// returns false when the span number is out of range or when no more than ε of the span remains.
bool gk::span_piece(const GkSplineData* data, int32_t span, double from, double to, Piece& out)
{
    const double eps = gk::eps();
    const int32_t k = data->order;
    // The span needs the control points from span - k + 1 to span. For order 4 the first usable
    // span is 3, with points 0 to 3.
    if (span < k - 1 || span > data->count - 1)
        return false;
    const double ks = data->knots[span];
    const double ke = data->knots[span + 1];
    // Repeated knots make empty spans, and dividing by their length below would fail.
    if (!(ke - ks > eps))
        return false;
    const double a = std::max(from, ks);
    const double b = std::min(to, ke);
    if (!(b - a > eps))
        return false;
    out.ctrl.resize(k);
    gk_spline_span_to_bezier(&data->ctrl[span - k + 1].x, k, data->knots + span - k + 2, 3, out.data());
    std::vector<GkHPoint> cut(k);
    double lo = ks;
    // The right part is cut first, so the second cut is measured from the new start. For knots 2
    // and 6 and a range of 3 to 5, the first cut is at 1/4 and the second at (5 - 3) / (6 - 3) =
    // 2/3.
    if (a > ks + eps) {
        gk_bezier_right(out.data(), k, 3, (a - ks) / (ke - ks), &cut[0].x);
        out.ctrl = cut;
        lo = a;
    }
    double hi = ke;
    if (b < ke - eps) {
        gk_bezier_left(out.data(), k, 3, (b - lo) / (ke - lo), &cut[0].x);
        out.ctrl = cut;
        hi = b;
    }
    out.order = k;
    out.offset = data->offset;
    out.t0 = lo;
    out.t1 = hi;
    out.index = span;
    out.depth = 0;
    out.root_t0 = lo;
    out.root_t1 = hi;
    out.measured = false;
    return piece_box(out);
}

// ---------------------------------------------------------------------------
// Hull test

namespace {

// The convex polygon (2 or 3 points) holding a piece that turns one way by
// less than a half turn; false when no such bound is known.
bool bounding_polygon(const gk::Piece& p, GkPoint poly[3], int32_t& count)
{
    const double delta = gk::delta();
    poly[0] = p.start;
    // Code 0 is treated as straight, so the chord is the whole bound.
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
    // With parallel end directions there is no apex. Pointing the same way, the chord serves;
    // pointing opposite ways, the piece has made a half turn and has no triangle.
    if (std::fabs(c) <= delta) {
        if (dot(us, ue) < 0)
            return false;
        poly[1] = p.end;
        count = 2;
        return true;
    }
    // Apex: start + s·us = end - σ·ue with s, σ >= 0 for a piece turning one way.
    const GkPoint chord = sub(p.end, p.start);
    // From (0, 0) heading (1, 0) to (2, 1) heading (0, 1): c = 1, s = 2 and σ = 1, which puts the
    // apex at (2, 0).
    const double s = cross(chord, ue) / c;
    const double sigma = cross(us, chord) / c;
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
    double u = len2 > 0 ? dot(sub(q, a), d) / len2 : 0;
    // Beyond the ends the nearest point is the end itself: for (3, 1) and the segment (0, 0) to
    // (2, 0), u = 1.5 becomes 1 and the distance is √2. A segment of zero length counts as its
    // first point.
    u = std::clamp(u, 0.0, 1.0);
    const GkPoint f{a.x + u * d.x, a.y + u * d.y};
    return std::hypot(q.x - f.x, q.y - f.y);
}

bool segments_meet(const GkPoint& a, const GkPoint& b, const GkPoint& c, const GkPoint& d, double tol)
{
    const double o1 = cross(sub(b, a), sub(c, a));
    const double o2 = cross(sub(b, a), sub(d, a));
    const double o3 = cross(sub(d, c), sub(a, c));
    const double o4 = cross(sub(d, c), sub(b, c));
    // Strictly opposite signs on both segments mean a real crossing. Touching and collinear
    // segments give zeros here and are left to the end distances below.
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
        return true;
    return point_segment_distance(a, c, d) <= tol || point_segment_distance(b, c, d) <= tol ||
           point_segment_distance(c, a, b) <= tol || point_segment_distance(d, a, b) <= tol;
}

bool inside_triangle(const GkPoint& q, const GkPoint t[3])
{
    const double c0 = cross(sub(t[1], t[0]), sub(q, t[0]));
    const double c1 = cross(sub(t[2], t[1]), sub(q, t[1]));
    const double c2 = cross(sub(t[0], t[2]), sub(q, t[2]));
    // Either sign is accepted because the corners may run in either direction; a point on an edge
    // counts as inside.
    return (c0 >= 0 && c1 >= 0 && c2 >= 0) || (c0 <= 0 && c1 <= 0 && c2 <= 0);
}

// False means that the two bounding polygons are apart and the pair can be dropped. Whenever no
// bound is known the answer is true, so doubt costs more splitting but loses no meeting.
bool hull_test(const gk::Piece& a, const gk::Piece& b)
{
    const double delta = gk::delta();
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
    // Two points make one edge; walking them as a closed polygon would test the same edge twice.
    const int32_t ea = na == 2 ? 1 : 3;
    const int32_t eb = nb == 2 ? 1 : 3;
    for (int32_t i = 0; i < ea; ++i)
        for (int32_t j = 0; j < eb; ++j)
            if (segments_meet(pa[i], pa[(i + 1) % na], pb[j], pb[(j + 1) % nb], delta))
                return true;
    // When no edges meet, the polygons are apart or one holds the other entirely, so a single
    // corner of each is enough to tell.
    if (na == 3 && inside_triangle(pb[0], pa))
        return true;
    if (nb == 3 && inside_triangle(pa[0], pb))
        return true;
    return false;
}

// ---------------------------------------------------------------------------
// Single crossing

// The line directions (modulo a half turn) of two cones share none.
bool cones_disjoint(const gk::Piece& a, const gk::Piece& b)
{
    const double eps = gk::eps();
    // A cone becomes a starting angle and a counterclockwise width; a straight piece has width 0.
    auto interval = [](const gk::Piece& p, double& from, double& width) {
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
    if (wa + wb >= gk::kPi - eps)
        return false;
    // Opposite directions count as the same line, so angles are compared modulo π. With a from 0°
    // to 30° and b from 200° to 220°, d = 20° falls inside a's cone; with b starting at 250°, d =
    // 70° and the cones are disjoint.
    double d = std::fmod(fb - fa, gk::kPi);
    if (d < 0)
        d += gk::kPi;
    return d > wa + eps && d < gk::kPi - wb - eps;
}

struct Eval
{
    GkPoint p;
    GkPoint d;
};

bool eval1(const gk::Piece& piece, double u, Eval& out)
{
    GkPoint r[2];
    if (!gk_bezier_eval(piece.data(), piece.order, piece.offset, u, 1, r))
        return false;
    out.p = r[0];
    out.d = r[1];
    return gk::finite(&out.p) && gk::finite(&out.d);
}

// Newton on u1 and u2 together, starting where the chords meet. While done stays false the pair is
// merely unsettled, not free of meetings, and the caller must go on dividing it.
int32_t single_crossing(const gk::Piece& a, const gk::Piece& b, GkList* list, bool& done)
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
    // For chords (0, 0) to (2, 2) and (0, 2) to (2, 0), den = -8 and both numerators are -4, so
    // the search starts at 0.5 and 0.5.
    double u1 = cross(g, db) / den;
    double u2 = cross(g, da) / den;
    // The curves bulge away from their chords, so a start slightly outside is tolerated and moved
    // to the nearest end.
    if (!(u1 >= -0.1 && u1 <= 1.1 && u2 >= -0.1 && u2 <= 1.1))
        return 0;
    u1 = std::clamp(u1, 0.0, 1.0);
    u2 = std::clamp(u2, 0.0, 1.0);
    // The precision ε is meant in curve parameters; on a piece from 2 to 4 this makes the step in
    // u smaller than ε/2.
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
        // A vanishing derivative or nearly parallel tangents would make the division by c
        // meaningless.
        if (la <= delta || lb <= delta || std::fabs(c) < eps * la * lb)
            return 0;
        const GkPoint gap = sub(eb.p, ea.p);
        const double d1 = cross(gap, eb.d) / c;
        const double d2 = cross(gap, ea.d) / c;
        double n1 = u1 + d1;
        double n2 = u2 + d2;
        // In the first two steps an overshoot goes halfway to the end it passed: from 0.6 a step
        // to 1.4 becomes 0.8. Later overshoots give the pair up.
        auto keep_inside = [step](double old, double& v) {
            if (v >= 0 && v <= 1)
                return true;
            if (step >= 2)
                return false;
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
            // Small steps alone do not prove a meeting, so the points are evaluated again at the
            // final parameters and must lie within δ.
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

// ---------------------------------------------------------------------------
// Final step: both pieces flat, solved along their common direction

// A flat piece rotated so that the frame direction is the x-axis; y as a
// function of x with its first two derivatives.
struct FlatPiece
{
    // Not owned: the piece must outlive this record, since its order and offset are read at every
    // evaluation.
    const gk::Piece* piece = nullptr;
    std::vector<GkHPoint> ctrl;
    double xs = 0;
    double xe = 0;
    bool monotone = false;

    bool eval2(double u, GkPoint out[3]) const
    {
        return gk_bezier_eval(&ctrl[0].x, piece->order, piece->offset, u, 2, out) && gk::finite(&out[0]) &&
               gk::finite(&out[1]) && gk::finite(&out[2]);
    }

    // u with x(u) = x (x is monotone on a flat piece), then y, dy/dx, d²y/dx².
    bool at_x(double x, double& u, double y[3]) const
    {
        // The bracket from lo to hi always holds the solution, and which side to keep depends on
        // whether x grows or falls with u. A Newton step leaving the bracket, or a zero
        // derivative, is replaced by halving.
        const bool rising = xe >= xs;
        double lo = 0;
        double hi = 1;
        u = xe != xs ? std::clamp((x - xs) / (xe - xs), 0.0, 1.0) : 0.5;
        GkPoint r[3];
        for (int32_t i = 0; i < 60; ++i) {
            if (!eval2(u, r))
                return false;
            const double f = r[0].x - x;
            if ((f < 0) == rising)
                lo = u;
            else
                hi = u;
            double next = std::fabs(r[1].x) > 0 ? u - f / r[1].x : (lo + hi) / 2;
            if (!(next > lo && next < hi))
                next = (lo + hi) / 2;
            if (std::fabs(next - u) <= 1e-15 || hi - lo <= 1e-15) {
                u = next;
                break;
            }
            u = next;
        }
        if (!eval2(u, r) || !(std::fabs(r[1].x) > 0))
            return false;
        const double dx = r[1].x;
        y[0] = r[0].y;
        // By the chain rule: for x = 2u and y = u² at u = 1, dy/dx = 2/2 = 1 and the second
        // derivative is (2·2 - 2·0)/8 = 0.5, as y = x²/4 demands.
        y[1] = r[1].y / dx;
        y[2] = (r[2].y * dx - r[1].y * r[2].x) / (dx * dx * dx);
        return std::isfinite(y[1]) && std::isfinite(y[2]);
    }
};

FlatPiece rotated(const gk::Piece& p, const GkPoint& f)
{
    FlatPiece out;
    out.piece = &p;
    out.ctrl.resize(p.order);
    bool up = false;
    bool down = false;
    for (int32_t i = 0; i < p.order; ++i) {
        const GkHPoint& h = p.ctrl[i];
        // The coordinates carry the weight as a factor, so the rotation applies to them directly
        // and the weight stays.
        out.ctrl[i] = GkHPoint{f.x * h.x + f.y * h.y, -f.y * h.x + f.x * h.y, h.w};
        if (i > 0) {
            // Compares neighbouring x/w without dividing; for positive weights the sign is that of
            // the step in x.
            const double d = out.ctrl[i].x * out.ctrl[i - 1].w - out.ctrl[i - 1].x * out.ctrl[i].w;
            up = up || d > 0;
            down = down || d < 0;
        }
    }
    // x must be monotone along the piece for y to be a function of x.
    out.monotone = !(up && down);
    // The measured end points already include the offset, so the piece must have been measured
    // before.
    out.xs = f.x * p.start.x + f.y * p.start.y;
    out.xe = f.x * p.end.x + f.y * p.end.y;
    return out;
}

GkPoint cone_middle(const gk::Piece& p)
{
    GkPoint m{p.cone[0].x + p.cone[1].x, p.cone[0].y + p.cone[1].y};
    GkPoint u;
    // If the two cone directions cancel there is no middle, and the first one stands in.
    if (!gk_vector_unit(&m, &u))
        u = p.cone[0];
    return u;
}

struct Flat
{
    FlatPiece a;
    FlatPiece b;
    // h = y_a - y_b with its x-derivatives.
    bool h(double x, double out[3], double& ua, double& ub) const
    {
        double ya[3];
        double yb[3];
        if (!a.at_x(x, ua, ya) || !b.at_x(x, ub, yb))
            return false;
        for (int32_t i = 0; i < 3; ++i)
            out[i] = ya[i] - yb[i];
        return true;
    }
};

// The negative values and zero share the return value of flat_solve with the number of contacts,
// so a count has to be at least 1.
enum FlatResult { kFailed = -2, kNone = -1, kAlong = 0 };

// The parameters on both pieces at the two ends of a common stretch.
struct Stretch
{
    double ua[2];
    double ub[2];
};

struct Contact
{
    double ua;
    double ub;
    int32_t order;
};

// The contacts of two flat pieces: crossings where y_a - y_b changes sign,
// tangencies where it comes within δ of zero at a stationary point, and an
// end of the original pieces on the other piece when nothing else is found.
// kAlong instead when the pieces stay within δ of each other and parallel
// over their common x-interval (the stretch's ends in along); kNone when they
// do not meet; kFailed when an evaluation fails.
int32_t flat_solve(const Flat& s, std::vector<Contact>& out, Stretch& along)
{
    const double eps = gk::eps();
    const double delta = gk::delta();
    double xl = std::max(std::min(s.a.xs, s.a.xe), std::min(s.b.xs, s.b.xe));
    double xr = std::min(std::max(s.a.xs, s.a.xe), std::max(s.b.xs, s.b.xe));
    if (xl > xr + delta)
        return kNone;
    // A gap of up to δ still counts as meeting; the interval shrinks to its middle, and the
    // samples fall on one x.
    if (xl > xr)
        xl = xr = (xl + xr) / 2;
    constexpr int32_t kSamples = 8;
    double xs[kSamples + 1];
    double hs[kSamples + 1][3];
    double us[kSamples + 1];
    double vs[kSamples + 1];
    for (int32_t k = 0; k <= kSamples; ++k) {
        // Nine samples in eight steps: from 0 to 4 they are 0.5 apart.
        xs[k] = xl + (xr - xl) * k / kSamples;
        if (!s.h(xs[k], hs[k], us[k], vs[k]))
            return kFailed;
    }
    // Running along each other: within δ and parallel over the common interval
    // (over an interval as short as δ a crossing is within δ too).
    const double parallel = std::sqrt(eps);
    bool close = xr - xl > eps;
    for (int32_t k = 0; k <= kSamples && close; ++k)
        close = std::fabs(hs[k][0]) <= delta && std::fabs(hs[k][1]) <= parallel;
    if (close) {
        along = Stretch{{us[0], us[kSamples]}, {vs[0], vs[kSamples]}};
        return kAlong;
    }
    const double scale = std::max(1.0, std::fabs(xr) + std::fabs(xl));
    const double settle = eps * 1e-3 * scale;
    auto add = [&](double x, int32_t order) {
        double hx[3];
        double ua, ub;
        if (!s.h(x, hx, ua, ub))
            return;
        // A root on a sample, a sign change and a stationary point can lead to the same contact,
        // which is kept once.
        for (const Contact& c : out)
            if (std::fabs(c.ua - ua) <= eps && std::fabs(c.ub - ub) <= eps)
                return;
        out.push_back({ua, ub, order});
    };
    // A root between lo and hi, where h changes sign: Newton kept in the bracket.
    auto root = [&](double lo, double hi) {
        double hlo[3];
        double u, v;
        if (!s.h(lo, hlo, u, v))
            return;
        // The sign at lo tells which side of the root a later x lies on, so the bracket keeps its
        // change of sign.
        const bool rising = hlo[0] < 0;
        double x = (lo + hi) / 2;
        double hx[3];
        for (int32_t i = 0; i < 200; ++i) {
            if (!s.h(x, hx, u, v))
                return;
            if (hx[0] == 0)
                break;
            if ((hx[0] < 0) == rising)
                lo = x;
            else
                hi = x;
            double next = hx[1] != 0 ? x - hx[0] / hx[1] : (lo + hi) / 2;
            if (!(next > lo && next < hi))
                next = (lo + hi) / 2;
            const bool settled = std::fabs(next - x) <= settle || hi - lo <= settle;
            x = next;
            if (settled)
                break;
        }
        if (!s.h(x, hx, u, v))
            return;
        // A crossing with a common tangent is an inflection contact.
        add(x, std::fabs(hx[1]) <= std::sqrt(eps) ? 3 : GK_ISECT_CROSSING);
    };
    // The stationary point of h between lo and hi nearest x.
    auto stationary = [&](double x, double lo, double hi) {
        double hx[3];
        double u, v;
        for (int32_t i = 0; i < 40; ++i) {
            if (!s.h(x, hx, u, v) || !(std::fabs(hx[2]) > 0))
                break;
            // Newton on the derivative of h, held between the neighbouring samples so that it
            // cannot run off to another minimum.
            const double next = std::clamp(x - hx[1] / hx[2], lo, hi);
            const bool settled = std::fabs(next - x) <= settle;
            x = next;
            if (settled)
                break;
        }
        return x;
    };
    for (int32_t k = 0; k <= kSamples; ++k) {
        // A root on a sample: pieces are halved at their middles.
        if (std::fabs(hs[k][0]) <= settle)
            add(xs[k], std::fabs(hs[k][1]) <= std::sqrt(eps) ? GK_ISECT_TANGENT : GK_ISECT_CROSSING);
        else if (k < kSamples && ((hs[k][0] < 0 && hs[k + 1][0] > 0) || (hs[k][0] > 0 && hs[k + 1][0] < 0)))
            root(xs[k], xs[k + 1]);
    }
    // Where |h| is least between samples of one sign: a tangency, or two
    // crossings closer than the samples.
    for (int32_t k = 0; k <= kSamples && xr > xl; ++k) {
        const double a = std::fabs(hs[k][0]);
        // Passes over samples with a neighbour closer to zero; a tangency is looked for just
        // around the local minima of |h|.
        if ((k > 0 && std::fabs(hs[k - 1][0]) < a) || (k < kSamples && std::fabs(hs[k + 1][0]) < a))
            continue;
        const double lo = xs[std::max(k - 1, 0)];
        const double hi = xs[std::min(k + 1, kSamples)];
        const double x = stationary(xs[k], lo, hi);
        double hx[3];
        double u, v;
        if (!s.h(x, hx, u, v))
            continue;
        // The sign has changed and returned between samples. For h = (x - 0.5)² - 0.01 sampled at
        // 0 and 1, both give 0.24, but h(0.5) = -0.01, and the two brackets find 0.4 and 0.6.
        if ((hx[0] < 0) != (hs[k][0] < 0) && hx[0] != 0 && hs[k][0] != 0) {
            if (lo < x)
                root(lo, x);
            if (x < hi)
                root(x, hi);
        } else if (std::fabs(hx[0]) <= delta && std::fabs(hx[1]) <= std::sqrt(eps)) {
            add(x, GK_ISECT_TANGENT);
        }
    }
    if (out.empty()) {
        // An end of an original piece on the other piece; the ends of the
        // halves lie within δ of the other piece all along a shallow crossing.
        auto original_end = [eps](const gk::Piece& p, double u) {
            // Back to the curve parameter, to compare with the range the piece had before any
            // halving. A half of 0 to 1 ending at 0.5 does not qualify there, but its end at 0
            // does.
            const double t = p.t0 + u * (p.t1 - p.t0);
            const double tol = eps * std::max(1.0, std::fabs(p.root_t1 - p.root_t0));
            return std::fabs(t - p.root_t0) <= tol || std::fabs(t - p.root_t1) <= tol;
        };
        for (int32_t k : {0, kSamples}) {
            if (std::fabs(hs[k][0]) <= delta &&
                (original_end(*s.a.piece, us[k]) || original_end(*s.b.piece, vs[k]))) {
                out.push_back({us[k], vs[k], GK_ISECT_CROSSING});
                break;
            }
        }
    }
    if (out.empty())
        return kNone;
    return static_cast<int32_t>(out.size());
}

// Pieces running along each other: the two ends of their common stretch.
// Where neighbouring pieces continue the stretch their records cancel.
int32_t along_records(const gk::Piece& a, const gk::Piece& b, const Stretch& along, GkList* list, bool& found)
{
    // Kept apart from the sum, which can be 0 or negative although an end was found, because
    // records merge or cancel.
    found = false;
    int32_t sum = 0;
    for (int32_t i = 0; i < 2; ++i) {
        GkPoint pa[1];
        GkPoint pb[1];
        if (!gk_bezier_eval(a.data(), a.order, a.offset, along.ua[i], 0, pa) ||
            !gk_bezier_eval(b.data(), b.order, b.offset, along.ub[i], 0, pb))
            continue;
        // The ends come from the rotated frame, so their distance is checked again on the pieces
        // themselves.
        const double err = gk_point_distance_l1(&pa[0], &pb[0]);
        if (!(err <= gk::delta()))
            continue;
        found = true;
        const GkPoint m = gk::mid(pa[0], pb[0]);
        sum += gk_isect_add_spline(list, along.ua[i], a.t0, a.t1, a.index, along.ub[i], b.t0, b.t1, b.index,
                                   &m, err, GK_ISECT_OVERLAP);
    }
    return sum;
}

bool can_halve(const gk::Piece& p)
{
    return p.depth < gk::Budget::kMaxDepth;
}

int32_t final_step(const gk::Piece& a, const gk::Piece& b, GkList* list, gk::Budget& budget)
{
    const double delta = gk::delta();
    const GkPoint ma = cone_middle(a);
    const GkPoint mb = cone_middle(b);
    // The pieces may run in opposite directions. For (1, 0) and (-1, 0) a sum would vanish, while
    // the difference (2, 0) gives the common line.
    GkPoint f = dot(ma, mb) > 0 ? GkPoint{ma.x + mb.x, ma.y + mb.y} : sub(ma, mb);
    GkPoint unit;
    int32_t bent = 0; // 1 or 2: that piece bends back along the frame
    if (gk_vector_unit(&f, &unit)) {
        Flat s{rotated(a, unit), rotated(b, unit)};
        bent = !s.a.monotone ? 1 : !s.b.monotone ? 2 : 0;
        std::vector<Contact> contacts;
        Stretch along{};
        // A bent piece has no single y for each x, so the solver is skipped and the piece is
        // halved below.
        const int32_t order = bent ? kFailed : flat_solve(s, contacts, along);
        if (order >= 1) {
            int32_t sum = 0;
            bool found = false;
            for (const Contact& c : contacts) {
                GkPoint pa[1];
                GkPoint pb[1];
                if (!gk_bezier_eval(a.data(), a.order, a.offset, c.ua, 0, pa) ||
                    !gk_bezier_eval(b.data(), b.order, b.offset, c.ub, 0, pb))
                    continue;
                const double err = gk_point_distance_l1(&pa[0], &pb[0]);
                if (!(err <= delta))
                    continue;
                found = true;
                const GkPoint m = gk::mid(pa[0], pb[0]);
                sum += gk_isect_add_spline(list, c.ua, a.t0, a.t1, a.index, c.ub, b.t0, b.t1, b.index, &m,
                                           err, c.order);
            }
            // Contacts that all fail the distance check leave the pair open, and it goes on to be
            // halved.
            if (found)
                return sum;
        } else if (order == kAlong) {
            bool found = false;
            const int32_t sum = along_records(a, b, along, list, found);
            if (found)
                return sum;
        } else if (order == kNone) {
            return 0;
        }
    }
    // Nothing found: halve a piece that bends back along the frame, else the
    // larger piece while it is above δ.
    if (budget.spent() || (bent == 0 && a.size <= delta && b.size <= delta))
        return 0;
    const bool split_a = bent ? bent == 1 : a.size > b.size;
    const gk::Piece& big = split_a ? a : b;
    if (!can_halve(big))
        return 0;
    gk::Piece h0;
    gk::Piece h1;
    if (!gk::halve_piece(big, h0, h1))
        return 0;
    int32_t sum = 0;
    for (const gk::Piece* h : {&h0, &h1}) {
        ++budget.visits;
        const gk::Piece& pa = split_a ? *h : a;
        const gk::Piece& pb = split_a ? b : *h;
        if (hull_test(pa, pb))
            sum += final_step(pa, pb, list, budget);
    }
    return sum;
}

} // namespace

// Tests run from cheap to dear: boxes, measurement, hulls, Newton, then division. Both pieces are
// passed by reference so that the one that is not split keeps its measurements for both halves of
// the other.
int32_t gk::pair_recursion(Piece& a, Piece& b, GkList* list, Budget& budget)
{
    ++budget.visits;
    if (!gk_box_overlap(&a.box, &b.box, gk::delta()))
        return 0;
    if ((!a.measured && !measure_piece(a)) || (!b.measured && !measure_piece(b)))
        return 0;
    if (!hull_test(a, b))
        return 0;
    // If no tangent of one piece is parallel to one of the other, they can cross at most once, so
    // a single converged Newton run settles the pair.
    if (std::abs(a.code) <= 1 && std::abs(b.code) <= 1 && cones_disjoint(a, b)) {
        bool done = false;
        const int32_t r = single_crossing(a, b, list, done);
        if (done)
            return r;
    }
    bool split_a;
    // A negative size marks a piece without a usable flatness, which has to be split before sizes
    // can be compared.
    if (a.size < 0 || b.size < 0) {
        split_a = a.size < 0;
    } else {
        split_a = a.size > b.size;
        // The larger size is below √δ, so both pieces are flat enough for the frame solver.
        if ((split_a ? a.size : b.size) < std::sqrt(gk::delta()))
            return final_step(a, b, list, budget);
    }
    const Piece& big = split_a ? a : b;
    // When no more splitting is allowed, the pair still gets a last attempt as it stands.
    if (budget.spent() || !can_halve(big))
        return final_step(a, b, list, budget);
    Piece h0;
    Piece h1;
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
    const double delta = gk::delta();
    for (int32_t i = 0; i < a->order; ++i) {
        const GkHPoint& p = a->ctrl[i];
        const GkHPoint& q = b->ctrl[reversed ? a->order - 1 - i : i];
        // Cross products compare the points without dividing by the weights: (1, 2, 1) and (2, 4,
        // 2) are the same place. The caller has made sure that the orders agree.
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
    gk::Piece pa;
    gk::Piece pb;
    if (!gk::make_piece(*a, pa) || !gk::make_piece(*b, pb))
        return 0;
    const double delta = gk::delta();
    // Identical pieces share their whole length, so the two ends of the stretch are written at
    // once instead of dividing it over and over.
    if (a->order == b->order && std::fabs(a->offset - b->offset) <= delta) {
        for (bool reversed : {false, true}) {
            if (!same_polygon(a, b, reversed))
                continue;
            if (!gk::measure_piece(pa) || !gk::measure_piece(pb))
                return 0;
            int32_t sum = 0;
            const GkPoint& b_first = reversed ? pb.end : pb.start;
            const GkPoint& b_last = reversed ? pb.start : pb.end;
            // In a reversed pair, u = 0 on a belongs to u = 1 on b, and the far ends belong to 1
            // and 0.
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
    // A list of its own keeps the cleanup of stretches from pairing this pair's overlap ends with
    // those already in the caller's list.
    gk::WorkList found;
    if (!found.ok())
        return 0;
    gk::Budget budget;
    gk::pair_recursion(pa, pb, found.get(), budget);
    // This has to come before the merge, where an overlap end may cancel against one from a
    // neighbouring span and leave its stretch without a partner.
    gk::drop_contacts_in_stretches(found.get());
    return gk::merge_spline_records(found.get(), list);
}
