// Bulged segments met through one quadratic in Bernstein form, and the small
// root solvers behind it.

#include "kernel/curves/GkVector.h"
#include "kernel/intersect/GkIntersectInternal.h"

#include <algorithm>
#include <cmath>

using gk::cross;
using gk::dot;
using gk::sub;

int32_t gk_solve_linear(double a, double b, double* root, int32_t* multiplicity)
{
    const double delta = gk::delta();
    if (std::fabs(a) <= delta)
        return std::fabs(b) <= delta ? -1 : 0;
    *root = -b / a;
    if (multiplicity)
        *multiplicity = 1;
    return 1;
}

int32_t gk_solve_quadratic(double a, double b, double c, double roots[2], int32_t multiplicities[2])
{
    const double eps = gk::eps();
    const double s = std::fabs(a) + std::fabs(b) + std::fabs(c);
    if (!(s > gk::delta()))
        return -1;
    a /= s;
    b /= s;
    c /= s;
    if (std::fabs(a) <= eps)
        return gk_solve_linear(b, c, &roots[0], &multiplicities[0]);
    if (std::fabs(b) > eps) {
        const double h = b / 2;
        const double d = h * h - a * c;
        if (std::fabs(d) < eps * std::fabs(a) / 2) {
            roots[0] = -h / a;
            multiplicities[0] = 2;
            return 1;
        }
        if (d < 0)
            return 0;
        // The root of larger magnitude first, the other from the product: no cancellation.
        const double q = -(h + std::copysign(std::sqrt(d), h));
        const double x = q / a;
        const double y = c / q;
        roots[0] = std::min(x, y);
        roots[1] = std::max(x, y);
        multiplicities[0] = multiplicities[1] = 1;
        return 2;
    }
    if (std::fabs(c) <= eps) {
        roots[0] = 0;
        multiplicities[0] = 2;
        return 1;
    }
    if ((c > 0) == (a > 0))
        return 0;
    const double r = std::sqrt(-c / a);
    roots[0] = -r;
    roots[1] = r;
    multiplicities[0] = multiplicities[1] = 1;
    return 2;
}

int32_t gk_solve_bernstein2(double b0, double b1, double b2, double roots[2], int32_t multiplicities[2])
{
    const double s = std::fabs(b0) + std::fabs(b1) + std::fabs(b2);
    if (!(s > gk::delta()))
        return -1;
    b0 /= s;
    b1 /= s;
    b2 /= s;
    const double h = 10 * gk::eps();
    auto two = [&](double x, double y) {
        roots[0] = std::min(x, y);
        roots[1] = std::max(x, y);
        multiplicities[0] = multiplicities[1] = 1;
        return 2;
    };
    auto one = [&](double x, int32_t m) {
        roots[0] = x;
        multiplicities[0] = m;
        return 1;
    };
    if (std::fabs(b0) > h && std::fabs(b2) > h)
        return gk_solve_quadratic(b0 - 2 * b1 + b2, 2 * (b1 - b0), b0, roots, multiplicities);
    if (std::fabs(b0) > h) {
        if (std::fabs(b1) <= h)
            return one(1.0, 2);
        if (std::fabs(b0 - 2 * b1) <= h)
            return one(1.0, 1);
        return two(1.0, b0 / (b0 - 2 * b1));
    }
    if (std::fabs(b1) <= h)
        return one(0.0, 2);
    if (std::fabs(2 * b1 - b2) <= h)
        return one(0.0, 1);
    return two(0.0, 2 * b1 / (2 * b1 - b2));
}

namespace {

struct Carrier {
    double c; // sine of half the swept angle
    double w; // its cosine
};

Carrier carrier_of(const GkArcData& record)
{
    const double b = record.bulge;
    return Carrier{2 * b / (1 + b * b), (1 - b * b) / (1 + b * b)};
}

GkPoint segment_point(const GkArcData& record, double t)
{
    GkPoint p;
    gk_arc_record_eval(&record, std::clamp(t, 0.0, 1.0), 0, &p);
    return p;
}

// Both segments on one line or one circle (f vanishes along all of A).
int32_t same_carrier(const GkArcData& a, const GkArcData& b)
{
    const double delta = gk::delta();
    if (gk::is_straight(a) || gk::is_straight(b)) {
        const GkPoint da = sub(a.p1, a.p0);
        const GkPoint db = sub(b.p1, b.p0);
        const GkPoint x = sub(a.p0, b.p0);
        const double la = std::hypot(da.x, da.y);
        const double lb = std::hypot(db.x, db.y);
        const double det = cross(da, db);
        const bool beyond_a = std::fabs(det) > la * delta;
        const bool beyond_b = std::fabs(det) > lb * delta;
        if (beyond_a && beyond_b)
            return 0;
        if (!beyond_a)
            return std::fabs(cross(x, da)) <= la * delta ? GK_ISECT_COINCIDENT : 0;
        return std::fabs(cross(x, db)) <= lb * delta ? GK_ISECT_COINCIDENT : 0;
    }
    GkPoint ca;
    GkPoint cb;
    gk_arc_record_centre(&a, &ca);
    gk_arc_record_centre(&b, &cb);
    const double ra = gk_arc_record_radius(&a);
    const double rb = gk_arc_record_radius(&b);
    return gk::coincide(ca, cb) && std::fabs(ra - rb) <= delta ? GK_ISECT_COINCIDENT : 0;
}

} // namespace

namespace {

// Distance of p from B's carrier (its line, or its circle).
double carrier_distance(const GkArcData& B, const GkPoint& p)
{
    if (gk::is_straight(B)) {
        const GkPoint d = sub(B.p1, B.p0);
        const double len = std::hypot(d.x, d.y);
        return len > 0 ? std::fabs(cross(d, sub(p, B.p0))) / len : std::hypot(p.x - B.p0.x, p.y - B.p0.y);
    }
    GkPoint c;
    gk_arc_record_centre(&B, &c);
    return std::fabs(std::hypot(p.x - c.x, p.y - c.y) - gk_arc_record_radius(&B));
}

struct Solutions {
    double ta[4];
    double tb[4];
    GkPoint points[4];
    int32_t kinds[4];
    int32_t n = 0;

    void add(double a, double b, const GkPoint& p, int32_t kind)
    {
        if (n >= 4)
            return;
        ta[n] = a;
        tb[n] = b;
        points[n] = p;
        kinds[n] = kind;
        ++n;
    }
};

// The crossings of A (a piece of at most a half turn) with B's carrier, B's
// parameter accepted on B; -1 when A lies on B's carrier. o is the frame's scale.
int32_t solve_pair(const GkArcData& A, const GkArcData& B, double o, Solutions& out)
{
    const double eps = gk::eps();
    const GkPoint X{(A.p0.x - B.p0.x) / o, (A.p0.y - B.p0.y) / o};
    const GkPoint Y{(A.p1.x - B.p0.x) / o, (A.p1.y - B.p0.y) / o};
    const GkPoint D{(B.p1.x - B.p0.x) / o, (B.p1.y - B.p0.y) / o};
    const Carrier cA = carrier_of(A);
    const Carrier cB = carrier_of(B);
    // B's carrier as f(P) = cB·(|P|² - P·D) + wB·(P × D); along A's circle f is
    // a quadratic in Bernstein form with these coefficients.
    auto f = [&](const GkPoint& p) { return cB.c * (dot(p, p) - dot(p, D)) + cB.w * cross(p, D); };
    const double m = 0.5 * (cB.c * (2 * (cA.c * cross(X, Y) + cA.w * dot(X, Y)) -
                                    cA.w * (dot(D, X) + dot(D, Y)) + cA.c * (cross(Y, D) - cross(X, D))) +
                            cB.w * (cA.w * (cross(X, D) + cross(Y, D)) + cA.c * (dot(D, Y) - dot(D, X))));
    // Near B's carrier f is |D| times the distance in frame units: scaled to
    // drawing units, the solver's test of a vanishing f means "A lies within δ
    // of B's carrier" whatever the size and angle of the segments.
    const double chord_b = std::hypot(D.x, D.y);
    const double scale = chord_b > 0 ? o / chord_b : o;
    const double b0 = scale * f(X);
    const double b1 = scale * m;
    const double b2 = scale * f(Y);
    double roots[2];
    int32_t mult[2];
    const int32_t n = gk_solve_bernstein2(b0, b1, b2, roots, mult);
    if (n < 0)
        return -1;
    auto accept = [&](double t, int32_t kind) {
        if (!(t >= 0 && t <= 1))
            return;
        const GkPoint p = segment_point(A, t);
        double u;
        if (!gk_arc_record_param_of_point(&B, &p, &u, nullptr) || !(u >= -eps && u <= 1 + eps))
            return;
        out.add(t, u, p, kind);
    };
    for (int32_t i = 0; i < n; ++i) {
        // Two roots closer than the solver's tolerance come out as one double
        // root; where that point is off B's carrier they are two crossings
        // (or none).
        if (mult[i] == 2 && carrier_distance(B, segment_point(A, roots[i])) > gk::delta()) {
            const double qa = b0 - 2 * b1 + b2;
            const double qb = 2 * (b1 - b0);
            const double disc = qb * qb - 4 * qa * b0;
            if (disc > 0 && qa != 0) {
                const double q = -(qb + std::copysign(std::sqrt(disc), qb)) / 2;
                const double r0 = q / qa;
                const double r1 = q != 0 ? b0 / q : r0;
                accept(std::min(r0, r1), GK_ISECT_CROSSING);
                accept(std::max(r0, r1), GK_ISECT_CROSSING);
            }
            continue;
        }
        accept(roots[i], mult[i]);
    }
    return out.n;
}

} // namespace

int32_t gk_segment_segment_isect(const GkArcData* a, const GkArcData* b, double ta[4], double tb[4],
                                 GkPoint points[4], int32_t kinds[4])
{
    const double eps = gk::eps();
    // The longer chord is A (the second on a tie); outputs keep the callers' order.
    const double la = gk::l1(sub(a->p1, a->p0));
    const double lb = gk::l1(sub(b->p1, b->p0));
    const bool swapped = !(la > lb);
    const GkArcData& A = swapped ? *b : *a;
    const GkArcData& B = swapped ? *a : *b;
    double* tA = swapped ? tb : ta;
    double* tB = swapped ? ta : tb;
    const double o = std::hypot(la, lb);
    if (!(o > gk::delta()))
        return 0;
    Solutions found;
    if (std::fabs(A.bulge) <= 1) {
        if (solve_pair(A, B, o, found) < 0)
            return same_carrier(A, B);
    } else {
        // More than a half turn: the parameter crowds the far side of the
        // circle, and crossings there come out as one. Each half is met on
        // its own and the points are taken back to A's parameter.
        for (double from : {0.0, 0.5}) {
            GkArcData half;
            gk_arc_record_piece(&A, from, from + 0.5, &half);
            Solutions part;
            if (solve_pair(half, B, o, part) < 0)
                return same_carrier(A, B);
            for (int32_t i = 0; i < part.n; ++i) {
                double t = from + 0.5 * part.ta[i];
                gk_arc_record_param_of_point(&A, &part.points[i], &t, nullptr);
                t = std::clamp(t, from, from + 0.5);
                bool repeated = false;
                for (int32_t j = 0; j < found.n; ++j)
                    repeated = repeated || (std::fabs(found.ta[j] - t) <= eps &&
                                            gk::coincide(found.points[j], part.points[i]));
                if (!repeated)
                    found.add(t, part.tb[i], part.points[i], part.kinds[i]);
            }
        }
    }
    for (int32_t i = 0; i < found.n; ++i) {
        tA[i] = found.ta[i];
        tB[i] = found.tb[i];
        points[i] = found.points[i];
        kinds[i] = found.kinds[i];
    }
    return found.n;
}

int32_t gk_segment_line_isect(const GkArcData* segment, const GkLineData* line, double t_seg[4],
                              double t_line[4], GkPoint points[4], int32_t kinds[4])
{
    const double eps = gk::eps();
    const GkPoint dl = sub(line->p1, line->p0);
    const double length = gk::l1(dl);
    if (!(length > 0))
        return 0;
    const GkPoint n{dl.x / length, dl.y / length};
    const double g0 = cross(sub(segment->p0, line->p0), n);
    const double g2 = cross(sub(segment->p1, line->p0), n);
    const Carrier c = carrier_of(*segment);
    const double g1 = (dot(n, sub(segment->p1, segment->p0)) * c.c + (g0 + g2) * c.w) / 2;
    double roots[2];
    int32_t mult[2];
    const int32_t count = gk_solve_bernstein2(g0, g1, g2, roots, mult);
    if (count < 0) {
        const GkLineData chord{segment->p0, segment->p1};
        return gk_line_overlap(&chord, 0, 1, line, 0, 1, t_seg, t_line, points, kinds);
    }
    int32_t found = 0;
    for (int32_t i = 0; i < count; ++i) {
        const double t = roots[i];
        if (!(t >= -eps && t <= 1 + eps))
            continue;
        points[found] = segment_point(*segment, t);
        t_seg[found] = t;
        t_line[found] = gk::line_param(*line, points[found]);
        kinds[found] = mult[i];
        ++found;
    }
    return found;
}

int32_t gk_segment_overlap(const GkArcData* a, const GkArcData* b, double ta[4], double tb[4],
                           GkPoint points[4], int32_t kinds[4])
{
    const double eps = gk::eps();
    int32_t n = 0;
    auto accepted = [eps](const GkArcData* record, const GkPoint& p, double* t) {
        return gk_arc_record_param_of_point(record, &p, t, nullptr) && *t >= -eps && *t <= 1 + eps;
    };
    auto kind_for = [eps](double t) {
        return std::fabs(t) > eps && std::fabs(t - 1) > eps ? GK_ISECT_OVERLAP : GK_ISECT_TOUCH_END;
    };
    auto add = [&](double x, double y, const GkPoint& p, int32_t kind) {
        ta[n] = x;
        tb[n] = y;
        points[n] = p;
        kinds[n] = kind;
        if (gk_overlap_is_new(ta, tb, kind, n))
            ++n;
    };
    for (double t : {0.0, 1.0}) {
        const GkPoint p = t == 0 ? a->p0 : a->p1;
        double u;
        if (accepted(b, p, &u))
            add(t, u, p, kind_for(u));
    }
    if (n == 2) {
        // A whole circle's two halves: the ends meet the same point of b.
        if (kinds[0] == GK_ISECT_TOUCH_END && kinds[1] == GK_ISECT_TOUCH_END && std::fabs(ta[0]) <= eps &&
            std::fabs(tb[0]) <= eps && std::fabs(ta[1] - 1) <= eps && std::fabs(tb[1]) <= eps) {
            tb[1] = 1;
            kinds[0] = kinds[1] = GK_ISECT_OVERLAP;
        }
    } else {
        for (double u : {0.0, 1.0}) {
            const GkPoint p = u == 0 ? b->p0 : b->p1;
            double t;
            if (n < 4 && accepted(a, p, &t))
                add(t, u, p, kind_for(t));
        }
    }
    if (n == 2 && kinds[0] == GK_ISECT_TOUCH_END && kinds[1] == GK_ISECT_TOUCH_END &&
        std::fabs(ta[0]) <= eps && std::fabs(tb[0]) <= eps && std::fabs(ta[1] - 1) <= eps &&
        std::fabs(tb[1] - 1) <= eps)
        kinds[0] = kinds[1] = GK_ISECT_OVERLAP;
    gk_isect_sort_by_first(ta, tb, points, kinds, n);
    // An end shared by both pieces that also bounds a common stretch is an overlap end.
    for (int32_t i = 0; i + 1 < n; ++i) {
        if (kinds[i] != GK_ISECT_TOUCH_END && kinds[i + 1] != GK_ISECT_TOUCH_END)
            continue;
        if (!(ta[i + 1] - ta[i] > eps))
            continue;
        const GkPoint m = segment_point(*a, (ta[i] + ta[i + 1]) / 2);
        double u;
        GkPoint foot;
        if (gk_arc_record_param_of_point(b, &m, &u, &foot) && u >= -eps && u <= 1 + eps &&
            gk::coincide(foot, m))
            kinds[i] = kinds[i + 1] = GK_ISECT_OVERLAP;
    }
    return n;
}
