// Lines and circles met in closed form on their carriers.

#include "kernel/curves/GkVector.h"
#include "kernel/intersect/GkIntersectInternal.h"

#include <algorithm>
#include <cmath>

using gk::cross;
using gk::sub;

namespace {
// Lines turning by more than this (about 0.6°) that cross inside both cross,
// however short they are.
constexpr double kCrossingSine = 0.01;
} // namespace

// Solves lines and circles against each other in closed form, then finds the stretch that
// coincident carriers share. The crossing routines work on whole carriers, so a parameter may fall
// outside the caller's piece, and inputs without length, radius or curvature branch off to point
// or segment helpers first. The overlap routines take parameter ranges, collect entries through
// Entries into the caller's arrays and sort them by the first curve's parameter. The record
// functions at the end run those overlaps on curve objects and append the results to a list.
// Return values count entries, while GK_ISECT_COINCIDENT sends the caller towards the overlap
// routines.
int32_t gk_line_line_isect(const GkLineData* a, const GkLineData* b, double t1[2], double t2[2],
                           GkPoint points[2], int32_t kinds[2], uint8_t near_tangent[2])
{
    const double delta = gk::delta();
    if (near_tangent)
        near_tangent[0] = 0;
    const GkPoint d1 = sub(a->p1, a->p0);
    const GkPoint d2 = sub(b->p1, b->p0);
    const GkPoint u = sub(b->p0, a->p0);
    const double det = cross(d1, d2);
    const double r = gk::l1(d1);
    const double s = gk::l1(d2);
    const double longer = std::max(r, s);
    // The bound equals δ times the shorter length: with r = 10 and s = 2 it is δ / 10 * 20 = 2δ.
    // The test on longer comes first, so two lines of no length never reach the division.
    if (!(longer > 0) || std::fabs(det) <= delta / longer * r * s) {
        // Lines no longer than about δ lie within δ of each other at any
        // angle; when they clearly cross inside both, that is a crossing (an
        // overlap there would lose the crossing a boolean cuts at).
        const double eps = gk::eps();
        if (longer > 0 && std::fabs(det) > kCrossingSine * r * s) {
            const double ta = cross(u, d2) / det;
            const double tb = cross(u, d1) / det;
            // Both parameters must lie inside by more than ε; a meeting at an end falls through to
            // the coincidence test below.
            if (ta > eps && ta < 1 - eps && tb > eps && tb < 1 - eps) {
                t1[0] = ta;
                t2[0] = tb;
                if (points)
                    points[0] = GkPoint{a->p0.x + ta * d1.x, a->p0.y + ta * d1.y};
                kinds[0] = GK_ISECT_CROSSING;
                return 1;
            }
        }
        // A line of no length is coincident only when its point lies on the other line.
        if (std::fabs(cross(d1, u)) <= delta * r && std::fabs(cross(d2, u)) <= delta * s)
            return GK_ISECT_COINCIDENT;
        return 0;
    }
    // Crossing a0 + t1·d1 = b0 + t2·d2 with d2 or d1 removes one unknown. For (0,0)-(4,0) and
    // (1,-1)-(1,1), det is 8, u is (1,-1), t1 = 2/8 = 0.25 and t2 = 4/8 = 0.5, which gives the
    // point (1,0). Neither parameter is limited to 0..1.
    t1[0] = cross(u, d2) / det;
    t2[0] = cross(u, d1) / det;
    if (points)
        points[0] = GkPoint{a->p0.x + t1[0] * d1.x, a->p0.y + t1[0] * d1.y};
    kinds[0] = GK_ISECT_CROSSING;
    return 1;
}

namespace {

// A zero-radius circle is its centre: it meets a curve where the centre lies on it.
int32_t point_line_isect(const GkPoint& c, const GkLineData* line, double t_line[2], double t_arc[2],
                         GkPoint points[2], int32_t kinds[2])
{
    GkPoint foot;
    const double t = gk_line_project_point(line, &c, &foot);
    if (!gk::coincide(foot, c))
        return 0;
    t_line[0] = t;
    // A circle of no radius has one point for its whole parameter range, so 0 stands for it.
    t_arc[0] = 0;
    points[0] = c;
    kinds[0] = GK_ISECT_CROSSING;
    return 1;
}

// Meets a single point, from a line of no length or a circle of no radius, with the whole circle
// of arc. The first parameter array belongs to the point and the second to the arc, so a caller
// whose point comes second has to swap the arrays.
int32_t point_arc_isect(const GkPoint& c, const GkArcData* arc, double t_point[2], double t_arc[2],
                        GkPoint points[2], int32_t kinds[2])
{
    double t;
    GkPoint foot;
    // Without a radius there is no direction from which to derive a parameter, so the two centres
    // are compared directly and 0 is reported.
    if (arc->zero_radius) {
        GkPoint other;
        gk_arc_record_centre(arc, &other);
        if (!gk::coincide(other, c))
            return 0;
        t = 0;
        foot = other;
    } else if (!gk_arc_param_of_point(arc, 0, 2, &c, &t, &foot) || !gk::coincide(foot, c)) {
        return 0;
    }
    t_point[0] = 0;
    t_arc[0] = t;
    points[0] = c;
    kinds[0] = GK_ISECT_CROSSING;
    return 1;
}

// A straight record is met as its chord; its parameters are those of the segment.
int32_t chord_line_isect(const GkLineData* line, const GkArcData* chord, double t_line[2], double t_arc[2],
                         GkPoint points[2], int32_t kinds[2])
{
    // The scratch arrays hold four entries while the caller's hold two, so results go through here
    // and are cut to two.
    double ts[4];
    double tl[4];
    GkPoint pts[4];
    int32_t ks[4];
    const int32_t n = gk_segment_line_isect(chord, line, ts, tl, pts, ks);
    const int32_t m = std::min(n, 2);
    for (int32_t i = 0; i < m; ++i) {
        t_line[i] = tl[i];
        t_arc[i] = ts[i];
        points[i] = pts[i];
        kinds[i] = ks[i];
    }
    // A negative code from the segment routine passes through unchanged; the copy loop has not run
    // in that case because m is negative too.
    return n < 0 ? n : m;
}

} // namespace

int32_t gk_line_arc_isect(const GkLineData* line, const GkArcData* arc, double t_line[2], double t_arc[2],
                          GkPoint points[2], int32_t kinds[2], uint8_t near_tangent[2])
{
    const double delta = gk::delta();
    if (near_tangent)
        near_tangent[0] = near_tangent[1] = 0;
    GkPoint c;
    gk_arc_record_centre(arc, &c);
    // The degenerate cases leave before the foot construction, which needs a real radius and a
    // line with a direction. The order matters: a circle of no radius is handled as a point even
    // if the line has no length either.
    if (arc->zero_radius)
        return point_line_isect(c, line, t_line, t_arc, points, kinds);
    if (gk::is_straight(*arc))
        return chord_line_isect(line, arc, t_line, t_arc, points, kinds);
    const GkPoint d = sub(line->p1, line->p0);
    if (!(d.x != 0 || d.y != 0))
        return point_arc_isect(line->p0, arc, t_line, t_arc, points, kinds);
    const double radius = gk_arc_record_radius(arc);
    // The exact foot: a line shorter than δ still has its own carrier.
    const double u = gk::line_param(*line, c);
    const GkPoint foot{line->p0.x + u * d.x, line->p0.y + u * d.y};
    const double dist = gk_point_distance(&foot, &c);
    // Positive when the line cuts into the circle, negative when it passes outside. A miss of up
    // to δ still counts as a touch: h stays 0 and both candidates fall on the foot.
    const double diff = radius - dist;
    if (diff < -delta)
        return 0;
    const double length = std::hypot(d.x, d.y);
    double h = 0;
    // h is half the chord measured in lengths of d, as it multiplies d below. With radius 5,
    // distance 3 and length 2 it is sqrt(25 - 9) / 2 = 2, so the points lie 4 to either side of
    // the foot.
    if (diff > 0 && length > 0)
        h = std::sqrt(radius * radius - dist * dist) / length;
    const GkPoint plus{foot.x + h * d.x, foot.y + h * d.y};
    const GkPoint minus{foot.x - h * d.x, foot.y - h * d.y};
    int32_t n;
    if (gk_point_distance(&plus, &minus) > delta) {
        // The point further along the line comes first, so t_line is in descending order here; a
        // caller that needs ascending parameters must sort.
        points[0] = plus;
        points[1] = minus;
        kinds[0] = kinds[1] = GK_ISECT_CROSSING;
        // Two separate points can still be a near touch, because the chord shrinks much more
        // slowly than diff. With radius 5 and distance 4.9999, diff is 0.0001 but the chord is
        // about 0.063 long.
        if (near_tangent)
            near_tangent[0] = near_tangent[1] = diff < delta ? 1 : 0;
        n = 2;
    } else {
        points[0] = gk::mid(plus, minus);
        kinds[0] = GK_ISECT_TANGENT;
        n = 1;
    }
    for (int32_t i = 0; i < n; ++i) {
        t_line[i] = gk::line_param(*line, points[i]);
        // The success of the projection is not tested, so t starts at 0 to have a defined value in
        // any case.
        double t = 0;
        gk_arc_param_of_point(arc, 0, 2, &points[i], &t, nullptr);
        t_arc[i] = t;
    }
    return n;
}

namespace {

// Arcs that are straight or of no radius: through the segment routine on the
// four combinations of each record and its complement.
int32_t arc_arc_generic(const GkArcData* a, const GkArcData* b, double t1[2], double t2[2], GkPoint points[2],
                        int32_t kinds[2])
{
    const double eps = gk::eps();
    GkPoint ca;
    GkPoint cb;
    gk_arc_record_centre(a, &ca);
    gk_arc_record_centre(b, &cb);
    if (a->zero_radius)
        return point_arc_isect(ca, b, t1, t2, points, kinds);
    if (b->zero_radius)
        return point_arc_isect(cb, a, t2, t1, points, kinds);
    GkArcData comp_a;
    GkArcData comp_b;
    // Piece 0 is the record itself and piece 1 the rest of its circle. A null complement makes the
    // loop skip the combinations that would use it.
    const GkArcData* pieces_a[2] = {a, gk_arc_record_complement(a, &comp_a)};
    const GkArcData* pieces_b[2] = {b, gk_arc_record_complement(b, &comp_b)};
    int32_t count = 0;
    for (int32_t combo = 0; combo < 4; ++combo) {
        const int32_t ia = combo % 2;
        const int32_t ib = combo / 2;
        if (!pieces_a[ia] || !pieces_b[ib])
            continue;
        double ta[4];
        double tb[4];
        GkPoint pts[4];
        int32_t ks[4];
        const int32_t n = gk_segment_segment_isect(pieces_a[ia], pieces_b[ib], ta, tb, pts, ks);
        // A negative code for the two records themselves is the answer for the pair. For
        // combinations with a complement it is passed over, and the remaining ones are still
        // tried.
        if (n < 0) {
            if (combo == 0)
                return n;
            continue;
        }
        for (int32_t i = 0; i < n && count < 2; ++i) {
            // A complement shares its end points with its record, so hits within ε of them are
            // dropped here to keep a joint from being counted twice.
            if (ia == 1 && !(ta[i] > eps && ta[i] < 1 - eps))
                continue;
            if (ib == 1 && !(tb[i] > eps && tb[i] < 1 - eps))
                continue;
            // The record covers parameters 0..1 and its complement 1..2, so the piece index is the
            // offset: 0.25 on the complement becomes 1.25.
            t1[count] = ta[i] + ia;
            t2[count] = tb[i] + ib;
            points[count] = pts[i];
            kinds[count] = ks[i];
            ++count;
        }
    }
    return count;
}

} // namespace

int32_t gk_arc_arc_isect(const GkArcData* a, const GkArcData* b, double t1[2], double t2[2],
                         GkPoint points[2], int32_t kinds[2], uint8_t near_tangent[2])
{
    const double delta = gk::delta();
    if (near_tangent)
        near_tangent[0] = near_tangent[1] = 0;
    if (a->zero_radius || b->zero_radius || gk::is_straight(*a) || gk::is_straight(*b))
        return arc_arc_generic(a, b, t1, t2, points, kinds);
    GkPoint c1;
    GkPoint c2;
    gk_arc_record_centre(a, &c1);
    gk_arc_record_centre(b, &c2);
    const double r1 = gk_arc_record_radius(a);
    const double r2 = gk_arc_record_radius(b);
    const GkPoint d = sub(c2, c1);
    // Circles with a common centre have no centre line to build on. Leaving here also keeps d2
    // from being zero in the divisions below.
    if (std::fabs(d.x) <= delta && std::fabs(d.y) <= delta)
        return std::fabs(r1 - r2) <= delta ? GK_ISECT_COINCIDENT : 0;
    const double d2 = d.x * d.x + d.y * d.y;
    // v places the foot of the common chord as a fraction of d, and h is the half chord in the
    // same unit. For radii 5 and 5 with d = (6,0), v = 36/72 = 0.5 and h2 = 25/36 - 1/4 = 4/9, so
    // h = 2/3 and the points are (3,4) and (3,-4) from c1.
    const double v = (d2 + r1 * r1 - r2 * r2) / (2 * d2);
    const double h2 = 1 / ((d.y / r1) * (d.y / r1) + (d.x / r1) * (d.x / r1)) - v * v;
    // For circles that are apart or nested h2 is negative. Both candidates then fall on the centre
    // line, and the loop below decides whether that is a touch within tolerance or a miss.
    const double h = h2 > 0 ? std::sqrt(h2) : 0;
    const GkPoint foot{c1.x + v * d.x, c1.y + v * d.y};
    const GkPoint candidates[2] = {{foot.x - h * d.y, foot.y + h * d.x},
                                   {foot.x + h * d.y, foot.y - h * d.x}};
    int32_t n = 0;
    for (const GkPoint& q : candidates) {
        double ta;
        double tb;
        GkPoint fa;
        GkPoint fb;
        if (!gk_arc_param_of_point(a, 0, 2, &q, &ta, &fa) || !gk_arc_param_of_point(b, 0, 2, &q, &tb, &fb))
            continue;
        // The candidate is projected onto both circles and counts when the two feet coincide; this
        // is the test that rejects circles too far from each other.
        if (!gk::coincide(fa, fb))
            continue;
        t1[n] = ta;
        t2[n] = tb;
        points[n] = gk::mid(fa, fb);
        kinds[n] = GK_ISECT_CROSSING;
        ++n;
    }
    if (n == 2 && gk::coincide(points[0], points[1])) {
        // Averages two parameters of one touch, minding the seam where 0 and 2 are the same point.
        // 0.4 and 0.6 give 0.5, but 0.001 and 1.999 would average to 1, far from the touch, so the
        // one near 0 is kept.
        auto merged = [](double x, double y) {
            if (x < 0.5 && y > 1.5)
                return x;
            if (y < 0.5 && x > 1.5)
                return y;
            return (x + y) / 2;
        };
        t1[0] = merged(t1[0], t1[1]);
        t2[0] = merged(t2[0], t2[1]);
        points[0] = gk::mid(points[0], points[1]);
        kinds[0] = GK_ISECT_TANGENT;
        return 1;
    }
    if (n == 2 && near_tangent) {
        const double dist = std::sqrt(d2);
        // The three tests are touching from outside, b inside a and a inside b: the centre
        // distance is within δ of r1 + r2, r1 - r2 or r2 - r1.
        const bool near = std::fabs(dist - r1 - r2) <= delta || std::fabs(dist - r1 + r2) <= delta ||
                          std::fabs(r1 + dist - r2) <= delta;
        near_tangent[0] = near_tangent[1] = near ? 1 : 0;
    }
    return n;
}

// The entry under test must already be stored at index n; it is compared with those before it.
// Kinds other than GK_ISECT_TOUCH_END count as new without a comparison.
bool gk_overlap_is_new(const double t1[], const double t2[], int32_t kind, int32_t n)
{
    if (kind != GK_ISECT_TOUCH_END)
        return true;
    const double eps = gk::eps();
    auto same = [eps](double x, double y) {
        const double d = std::fabs(x - y);
        return d <= eps || std::fabs(d - 2) <= eps;
    };
    for (int32_t i = 0; i < n; ++i)
        if (same(t1[i], t1[n]) && same(t2[i], t2[n]))
            return false;
    return true;
}

int32_t gk_isect_sort_by_first(double t1[], double t2[], GkPoint points[], int32_t kinds[], int32_t n)
{
    for (int32_t pass = 0; pass + 1 < n; ++pass) {
        bool swapped = false;
        for (int32_t i = 0; i + 1 < n - pass; ++i) {
            // The strict comparison leaves entries with equal t1 in their order, which makes the
            // sort stable.
            if (t1[i + 1] < t1[i]) {
                std::swap(t1[i], t1[i + 1]);
                std::swap(t2[i], t2[i + 1]);
                std::swap(points[i], points[i + 1]);
                std::swap(kinds[i], kinds[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
    return n;
}

namespace {

// Collects entries in arrays owned by the caller, which need room for four. A candidate is written
// into slot n before it is tested, and n advances if it is new; a rejected one is overwritten by
// the next add.
struct Entries {
    double* t1;
    double* t2;
    GkPoint* points;
    int32_t* kinds;
    // Also drop entries of kind -2 that repeat an earlier one: the whole
    // circle's end would otherwise report its start a second time.
    bool drop_repeats = false;
    int32_t n = 0;

    void add(double a, double b, const GkPoint& p, int32_t kind)
    {
        if (n >= 4)
            return;
        t1[n] = a;
        t2[n] = b;
        points[n] = p;
        kinds[n] = kind;
        // Passing GK_ISECT_TOUCH_END forces the comparison whatever the real kind is; the stored
        // kind stays as given.
        if (gk_overlap_is_new(t1, t2, drop_repeats ? GK_ISECT_TOUCH_END : kind, n))
            ++n;
    }
};

GkPoint line_point(const GkLineData* line, double t)
{
    return GkPoint{line->p0.x + t * (line->p1.x - line->p0.x), line->p0.y + t * (line->p1.y - line->p0.y)};
}

bool on_carrier(const GkLineData* line, const GkPoint& q)
{
    GkPoint foot;
    gk_line_project_point(line, &q, &foot);
    return gk::coincide(foot, q);
}

} // namespace

int32_t gk_line_overlap(const GkLineData* a, double a0, double a1, const GkLineData* b, double b0, double b1,
                        double t1[4], double t2[4], GkPoint points[4], int32_t kinds[4])
{
    const double eps = gk::eps();
    const GkPoint pa = line_point(a, a0);
    const GkPoint pb = line_point(a, a1);
    const GkPoint qc = line_point(b, b0);
    const GkPoint qd = line_point(b, b1);
    bool same_way;
    // Directions are compared along the axis on which a extends further, so rounding noise on the
    // short axis cannot flip the result. This relies on the lines being collinear.
    if (std::fabs(pb.y - pa.y) < std::fabs(pb.x - pa.x))
        same_way = (pb.x > pa.x) == (qd.x > qc.x);
    else
        same_way = (pb.y > pa.y) == (qd.y > qc.y);
    const bool flat_a = gk::coincide(pa, pb);
    const bool flat_b = gk::coincide(qc, qd);
    Entries e{t1, t2, points, kinds};
    if (flat_a && flat_b) {
        if (!gk::coincide(pa, qc))
            return 0;
        e.add(a0, b0, pa, GK_ISECT_OVERLAP);
        return e.n;
    }
    if (flat_b) {
        const double lambda = gk_line_project_point(a, &qc, nullptr);
        if (a0 <= lambda && lambda <= a1 && on_carrier(a, qc))
            e.add(lambda, b0, qc, GK_ISECT_OVERLAP);
        return e.n;
    }
    if (flat_a) {
        const double mu = gk_line_project_point(b, &pa, nullptr);
        if (b0 <= mu && mu <= b1 && on_carrier(b, pa))
            e.add(a0, mu, pa, GK_ISECT_OVERLAP);
        return e.n;
    }
    auto within = [eps](double t, double lo, double hi) { return lo - eps <= t && t <= hi + eps; };
    // The ends of a that lie on b come first; if both do, a's range is the shared stretch.
    // Otherwise b's ends on a are added. With a from x = 0 to 4 and b from 2 to 6, a's end gives
    // (1, 0.5) and b's start (0.5, 0), sorted at the end into (0.5, 0), (1, 0.5).
    const double mu_a = gk_line_project_point(b, &pa, nullptr);
    const double mu_b = gk_line_project_point(b, &pb, nullptr);
    if (within(mu_a, b0, b1))
        e.add(a0, mu_a, pa, GK_ISECT_OVERLAP);
    if (within(mu_b, b0, b1))
        e.add(a1, mu_b, pb, GK_ISECT_OVERLAP);
    if (e.n < 2) {
        const double la = gk_line_project_point(a, &qc, nullptr);
        const double lb = gk_line_project_point(a, &qd, nullptr);
        if (within(la, a0, a1))
            e.add(la, b0, qc, GK_ISECT_OVERLAP);
        if (within(lb, a0, a1))
            e.add(lb, b1, qd, GK_ISECT_OVERLAP);
    }
    // Entries at one t1 are one point.
    int32_t n = 0;
    // Compacts in place: n never passes i, so an entry is read before its slot can be overwritten.
    for (int32_t i = 0; i < e.n; ++i) {
        bool repeated = false;
        for (int32_t j = 0; j < n; ++j)
            repeated = repeated || std::fabs(t1[j] - t1[i]) <= eps;
        if (repeated)
            continue;
        t1[n] = t1[i];
        t2[n] = t2[i];
        points[n] = points[i];
        kinds[n] = kinds[i];
        ++n;
    }
    if (n == 1) {
        auto at = [eps](double t, double target) { return std::fabs(t - target) <= eps; };
        // Lines running the same way meet end to start; lines running against each other meet end
        // to end or start to start.
        const bool end_to_end = same_way
                                    ? (at(t1[0], a1) && at(t2[0], b0)) || (at(t1[0], a0) && at(t2[0], b1))
                                    : (at(t1[0], a1) && at(t2[0], b1)) || (at(t1[0], a0) && at(t2[0], b0));
        kinds[0] = end_to_end || same_way ? GK_ISECT_TOUCH_END : GK_ISECT_OVERLAP;
    }
    return gk_isect_sort_by_first(t1, t2, points, kinds, n);
}

namespace {

// An entry of kind -1 that bounds a stretch the two pieces share is an end of
// that stretch: the pieces overlap between it and its neighbour.
template <class OnB>
void promote_stretch_ends(const double* t1, int32_t* kinds, int32_t n,
                          GkPoint (*point_of_a)(const void*, double), const void* a, OnB on_b)
{
    // Looks at neighbours, so the entries must already be sorted by t1. Two ends alone do not show
    // whether the arcs share what lies between them, so the middle of the gap is tested on b.
    for (int32_t i = 0; i + 1 < n; ++i) {
        if (kinds[i] != GK_ISECT_TOUCH_END && kinds[i + 1] != GK_ISECT_TOUCH_END)
            continue;
        if (!(t1[i + 1] - t1[i] > gk::eps()))
            continue;
        const GkPoint m = point_of_a(a, (t1[i] + t1[i + 1]) / 2);
        if (on_b(m))
            kinds[i] = kinds[i + 1] = GK_ISECT_OVERLAP;
    }
}

GkPoint arc_point_of(const void* record, double t)
{
    return gk::arc_point(*static_cast<const GkArcData*>(record), t);
}

} // namespace

// Projects the ends of each arc onto the other and keeps those within its range. For the same
// record over 0..1 and 0.5..1.5 this finds a's end at 1 and b's start at 0.5, which bound the
// shared stretch. Both records must describe the same circle, as that is not checked here.
int32_t gk_arc_overlap(const GkArcData* a, double s1, double e1, const GkArcData* b, double s2, double e2,
                       double t1[4], double t2[4], GkPoint points[4], int32_t kinds[4])
{
    const double eps = gk::eps();
    const bool full1 = std::fabs(s1) <= eps && std::fabs(e1 - 2) <= eps;
    const bool full2 = std::fabs(s2) <= eps && std::fabs(e2 - 2) <= eps;
    const bool full = full1 || full2;
    // An end strictly inside the other range bounds an overlap, while one at the other's end may
    // be a mere touch. A whole circle has no real ends, so everything found against it is an
    // overlap.
    auto kind_for = [eps, full](double t, double lo, double hi) {
        return full || (std::fabs(t - lo) > eps && std::fabs(t - hi) > eps) ? GK_ISECT_OVERLAP
                                                                            : GK_ISECT_TOUCH_END;
    };
    Entries e{t1, t2, points, kinds};
    // With two whole circles the repeat at parameter 2 is wanted, since start and end together
    // bound the full turn.
    e.drop_repeats = !(full1 && full2);
    for (double t : {s1, e1}) {
        const GkPoint p = gk::arc_point(*a, t);
        double tb;
        if (gk_arc_param_of_point(b, s2, e2, &p, &tb, nullptr))
            e.add(t, tb, p, kind_for(tb, s2, e2));
    }
    if (full1 && full2 && e.n == 2)
        return e.n;
    for (double t : {s2, e2}) {
        const GkPoint p = gk::arc_point(*b, t);
        double ta;
        if (gk_arc_param_of_point(a, s1, e1, &p, &ta, nullptr))
            e.add(ta, t, p, kind_for(ta, s1, e1));
    }
    const int32_t n = e.n;
    // Arcs that start together and end together show two touches, as with 0..1 against 0..1, and
    // are marked as an overlap. Other pairings of ends are left to the midpoint test after the
    // sort.
    if (n == 2 && kinds[0] == GK_ISECT_TOUCH_END && kinds[1] == GK_ISECT_TOUCH_END &&
        std::fabs(t1[0] - s1) <= eps && std::fabs(t2[0] - s2) <= eps && std::fabs(t1[1] - e1) <= eps &&
        std::fabs(t2[1] - e2) <= eps)
        kinds[0] = kinds[1] = GK_ISECT_OVERLAP;
    gk_isect_sort_by_first(t1, t2, points, kinds, n);
    promote_stretch_ends(t1, kinds, n, arc_point_of, a, [&](const GkPoint& m) {
        double tb;
        GkPoint foot;
        return gk_arc_param_of_point(b, s2, e2, &m, &tb, &foot) && gk::coincide(foot, m);
    });
    return n;
}

namespace {

// Appends the n overlap ends found by a closed-form overlap; returns how many were added.
int32_t add_overlap_records(GkList* out, int32_t n, const double* t1, const double* t2, const GkPoint* points,
                            const int32_t* kinds)
{
    // Sums what gk_isect_add returns, so the result can differ from n.
    int32_t added = 0;
    for (int32_t i = 0; i < n; ++i) {
        const GkCurveParam p1{t1[i], 1};
        const GkCurveParam p2{t2[i], 1};
        added += gk_isect_add(out, &p1, &p2, &points[i], 0.0, kinds[i], 0);
    }
    return added;
}

} // namespace

// Both curves must hold line data, as the casts are not checked.
int32_t gk_line_overlap_records(const GkCurve* a, const GkCurve* b, GkList* out)
{
    double t1[4];
    double t2[4];
    GkPoint points[4];
    int32_t kinds[4];
    const int32_t n =
        gk_line_overlap(static_cast<const GkLineData*>(a->data), a->start.t, a->end.t,
                        static_cast<const GkLineData*>(b->data), b->start.t, b->end.t, t1, t2, points, kinds);
    return add_overlap_records(out, n, t1, t2, points, kinds);
}

// Both curves must hold arc data. A whole circle has to arrive as the range 0 to 2, since
// gk_arc_overlap recognises it by those two values.
int32_t gk_arc_overlap_records(const GkCurve* a, const GkCurve* b, GkList* out)
{
    double t1[4];
    double t2[4];
    GkPoint points[4];
    int32_t kinds[4];
    const int32_t n =
        gk_arc_overlap(static_cast<const GkArcData*>(a->data), a->start.t, a->end.t,
                       static_cast<const GkArcData*>(b->data), b->start.t, b->end.t, t1, t2, points, kinds);
    return add_overlap_records(out, n, t1, t2, points, kinds);
}
