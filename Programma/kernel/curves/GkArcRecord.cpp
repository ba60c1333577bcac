// The arc record {p0, bulge, p1}: a rational quadratic Bézier with weights
// 1, w, 1 (w = (1 - b²)/(1 + b²)); shared by arcs and polyline segments.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/curves/GkVector.h"

#include <algorithm>
#include <cmath>

namespace {

// gk_arc_record_hpoints, inlined where points are evaluated.
inline void hpoints_of(const GkArcData* record, GkHPoint out[3])
{
    const double b = record->bulge;
    const double b2 = b * b;
    // w and s are the cosine and sine of half the sweep, written in terms of the bulge.
    const double w = (1 - b2) / (1 + b2);
    const double s = 2 * b / (1 + b2);
    const GkPoint& p0 = record->p0;
    const GkPoint& p1 = record->p1;
    out[0] = GkHPoint{p0.x, p0.y, 1.0};
    // The middle control point is kept multiplied by its weight, so it stays finite at half a
    // turn, where w is 0 and the point itself is at infinity. For p0 = (1, 0), p1 = (-1, 0) and
    // bulge 1 it is {0, 1, 0}, a pure direction.
    out[1] = GkHPoint{w * (p0.x + p1.x) / 2 + (s / 2) * (p1.y - p0.y),
                      w * (p0.y + p1.y) / 2 - (s / 2) * (p1.x - p0.x), w};
    out[2] = GkHPoint{p1.x, p1.y, 1.0};
}

// The point and n >= 2 derivatives at t from the power form a0 + a1·t + a2·t²
// (d0 its value at t), kept apart so that points and tangents need no frame
// for the scratch space.
[[gnu::noinline]] void eval_higher(const GkArcData* record, double t, int32_t n, const GkHPoint& d0,
                                   const GkHPoint& a1, const GkHPoint& a2, GkPoint* out)
{
    gk::Scratch<GkHPoint, 8> d(n + 1);
    d[0] = d0;
    // Entries 0 to 2 hold the quadratic's value and derivatives in homogeneous form. From the
    // third on they are zero, yet they must be filled in, because the quotient's higher
    // derivatives do not vanish with them.
    d[1] = GkHPoint{2 * a2.x * t + a1.x, 2 * a2.y * t + a1.y, 2 * a2.w * t + a1.w};
    d[2] = GkHPoint{2 * a2.x, 2 * a2.y, 2 * a2.w};
    for (int32_t k = 3; k <= n; ++k)
        d[k] = GkHPoint{0, 0, 0};
    // The denominator of a piece of less than a full turn stays positive on 0..1.
    if (!gk_rational_derivs(d.data(), n, out)) {
        // When the division fails, the caller still gets n + 1 defined entries, with the same
        // fallback as for the lower orders: the start point and zero derivatives.
        out[0] = record->p0;
        for (int32_t k = 1; k <= n; ++k)
            out[k] = GkPoint{0, 0};
    } else if (t == 0 || t == 1) {
        out[0] = t == 0 ? record->p0 : record->p1;
    }
}

} // namespace

void gk_arc_record_hpoints(const GkArcData* record, GkHPoint out[3])
{
    hpoints_of(record, out);
}

void gk_arc_record_eval(const GkArcData* record, double t, int32_t n, GkPoint* out)
{
    // The ends are the stored points exactly (the power form misses p1 by a
    // rounding), so that pieces sharing a vertex meet there without a gap.
    if (n == 0 && (t == 0 || t == 1)) {
        out[0] = t == 0 ? record->p0 : record->p1;
        return;
    }
    GkHPoint h[3];
    hpoints_of(record, h);
    // Power form a0 + a1·t + a2·t².
    const GkHPoint a1{2 * (h[1].x - h[0].x), 2 * (h[1].y - h[0].y), 2 * (h[1].w - h[0].w)};
    const GkHPoint a2{h[2].x - 2 * h[1].x + h[0].x, h[2].y - 2 * h[1].y + h[0].y,
                      h[2].w - 2 * h[1].w + h[0].w};
    const GkHPoint d0{(a2.x * t + a1.x) * t + h[0].x, (a2.y * t + a1.y) * t + h[0].y,
                      (a2.w * t + a1.w) * t + h[0].w};
    if (n <= 1) {
        // A point, or a point and its tangent: gk_rational_derivs written out
        // for these orders (the same operations, without its loops).
        const double w = d0.w;
        // On the piece the denominator is smallest at t = 0.5, where it equals (1 + w) / 2 = 1 /
        // (1 + b²): 0.5 for a half circle, and near zero close to a full turn. At or below ε the
        // result falls back to p0 with a zero tangent.
        if (!(std::fabs(w) > gk::eps())) {
            out[0] = record->p0;
            if (n == 1)
                out[1] = GkPoint{0, 0};
            return;
        }
        out[0] = GkPoint{d0.x / w, d0.y / w};
        if (n == 1) {
            const GkHPoint d1{2 * a2.x * t + a1.x, 2 * a2.y * t + a1.y, 2 * a2.w * t + a1.w};
            // This is the quotient rule, P' = (N' - D'·P) / D. It uses the point just computed, so
            // the exact end point is put in afterwards.
            out[1] = GkPoint{(d1.x - d1.w * out[0].x) / w, (d1.y - d1.w * out[0].y) / w};
        }
        if (t == 0 || t == 1)
            out[0] = t == 0 ? record->p0 : record->p1;
        return;
    }
    eval_higher(record, t, n, d0, a1, a2, out);
}

void gk_arc_record_centre(const GkArcData* record, GkPoint* out)
{
    const double b = record->bulge;
    if (!(std::fabs(4 * b) > gk::eps())) {
        *out = record->p1;
        return;
    }
    const GkPoint& p0 = record->p0;
    const GkPoint& p1 = record->p1;
    // The centre lies on the chord's perpendicular bisector, k chord lengths to the left of the
    // chord. From (0, 0) to (2, 0), bulge 1 gives k = 0 and centre (1, 0), while bulge 0.414 (a
    // quarter turn) gives k = 0.5 and centre (1, 1). Past half a turn k changes sign and the
    // centre crosses the chord.
    const double k = (1 - b * b) / (4 * b);
    *out = GkPoint{(p0.x + p1.x) / 2 - k * (p1.y - p0.y), (p0.y + p1.y) / 2 + k * (p1.x - p0.x)};
}

double gk_arc_record_radius(const GkArcData* record)
{
    if (record->zero_radius)
        return 0.0;
    const double b = record->bulge;
    if (!(std::fabs(4 * b) > gk::eps()))
        return -1.0;
    // A chord of 2 with bulge 1 gives 2·2 / 4 = 1.
    return gk_point_distance(&record->p0, &record->p1) * (b * b + 1) / (4 * std::fabs(b));
}

int32_t gk_arc_record_direction(const GkArcData* record)
{
    // A bulge of 0 also yields -1, so a caller that may hold a straight record has to test for
    // that first, as gk_arc_record_data does.
    return record->bulge > 0 ? 1 : -1;
}

double gk_bulge_angle(double bulge)
{
    return 4 * std::atan(bulge);
}

double gk_arc_sub_bulge(double bulge, double t0, double t1)
{
    // u runs from -1 to 1 over the piece, and atan(b·u) is half the angle from the arc's middle to
    // the point at t. The return value is the tangent of half the difference of two such angles.
    // The whole range gives back b, and the half 0.5..1 of a half circle gives 1 / (1 + sqrt(2)),
    // about 0.414, a quarter turn. Swapping t0 and t1 flips the sign.
    const double u0 = 2 * t0 - 1;
    const double u1 = 2 * t1 - 1;
    const double b2 = bulge * bulge;
    return (u1 - u0) * bulge / (u0 * u1 * b2 + 1 + std::sqrt((u0 * u0 * b2 + 1) * (u1 * u1 * b2 + 1)));
}

void gk_arc_record_piece(const GkArcData* record, double t0, double t1, GkArcData* out)
{
    // The new ends, bulge and flag are worked out in locals before out is written, so out may be
    // the record itself.
    GkPoint a;
    GkPoint b;
    gk_arc_record_eval(record, t0, 0, &a);
    gk_arc_record_eval(record, t1, 0, &b);
    const double bulge = gk_arc_sub_bulge(record->bulge, t0, t1);
    const uint8_t zero = record->zero_radius;
    *out = GkArcData{a, bulge, b, zero};
}

GkArcData* gk_arc_record_complement(const GkArcData* record, GkArcData* out)
{
    // The copy lets out be the same object as record, since p0 is overwritten before r.p0 is used.
    const GkArcData r = *record;
    out->p0 = r.p1;
    out->p1 = r.p0;
    out->zero_radius = 0;
    if (!(std::fabs(4 * r.bulge) > gk::eps())) {
        out->bulge = 0.0;
        return nullptr;
    }
    // The rest of the circle sweeps 2π less the piece's angle, and tan(π/2 - x) = 1 / tan(x). The
    // sign stays, so the complement carries on from p1 in the same direction back to p0.
    out->bulge = 1.0 / r.bulge;
    return out;
}

GkArcData* gk_arc_record_complement_flag(const GkArcData* record, GkArcData* out)
{
    // The flag has to be read before the call, which clears zero_radius in out, and out may be the
    // record.
    const uint8_t zero = record->zero_radius;
    GkArcData* result = gk_arc_record_complement(record, out);
    out->zero_radius = zero;
    return result;
}

GkArcData* gk_arc_record_reverse(const GkArcData* record, GkArcData* out)
{
    const GkArcData r = *record;
    *out = GkArcData{r.p1, -r.bulge, r.p0, r.zero_radius};
    return out;
}

bool gk_arc_record_param_of_point(const GkArcData* record, const GkPoint* q, double* t, GkPoint* foot)
{
    const double eps = gk::eps();
    const double b = record->bulge;
    double u;
    double v;
    gk_point_line_coords(&record->p0, &record->p1, q, &u, &v);
    const double s = 2 * b / (1 + b * b);
    const double w = (1 - b * b) / (1 + b * b);
    // a is zero on the line through p0 and the centre, so q = p0 gives t = 0. A record of bulge 0
    // has w = 1 and s = 0, hence a = u, d = 0.25 and den = 1, and t is then u, the plain
    // projection on the chord.
    const double a = w * u - s * v;
    const double up = u - 0.5;
    // d has the form of the law of cosines with cosine w. Since |w| <= 1, it can fall below zero
    // by rounding alone, and it vanishes when q is the centre.
    const double d = up * up + a * a - 2 * up * a * w;
    bool ok = true;
    double tt;
    if (d < -eps) {
        ok = false;
        tt = 0.5;
    } else {
        const double root = d <= eps ? 0.0 : std::sqrt(d);
        const double den = a - up + root;
        if (std::fabs(den) > eps) {
            // For a half circle from (1, 0) to (-1, 0) and q = (0, 2): u = 0.5, v = -1, a = 1, d =
            // 1 and den = 2, so t = 0.5 and the foot is (0, 1).
            tt = a / den;
        } else {
            GkPoint centre;
            gk_arc_record_centre(record, &centre);
            // A zero denominator with a non-zero a means that t runs off to infinity, and the
            // centre has no ray at all. Both report false with t = 0.5 as a defined value.
            if (std::fabs(a) > eps || gk::coincide(*q, centre)) {
                tt = 0.5;
                ok = false;
            } else {
                // Here q lies across the centre from p0, where a / den becomes 0/0 and this is its
                // limit. For a half circle w = 0 gives t = 1, which is p1.
                tt = 1 / (1 - w);
            }
        }
    }
    // t and foot are written even when the result is false, so a caller has to test the result
    // before using them.
    if (ok)
        ok = tt >= -eps && tt <= 1 + eps;
    *t = tt;
    // The rational form traces the whole circle, so the foot is right for any t.
    if (foot)
        gk_arc_record_eval(record, tt, 0, foot);
    return ok;
}

bool gk_arc_record_data(const GkArcData* record, GkPoint* centre, GkPoint* end, double* radius,
                        double* start_angle, double* sweep, int32_t* direction)
{
    // The end is written before the straight test, so it is filled in even when the function
    // returns false.
    if (end)
        *end = record->p1;
    const double b = record->bulge;
    if (!(std::fabs(4 * b) > gk::eps()))
        return false;
    const double r = gk_arc_record_radius(record);
    if (r < 0)
        return false;
    GkPoint c;
    gk_arc_record_centre(record, &c);
    if (centre)
        *centre = c;
    if (radius)
        *radius = r;
    if (start_angle)
        *start_angle = gk_vector_angle(record->p0.y - c.y, record->p0.x - c.x);
    if (sweep)
        *sweep = gk_bulge_angle(b);
    if (direction)
        *direction = gk_arc_record_direction(record);
    return true;
}

bool gk_arc_param_of_point(const GkArcData* record, double a, double b, const GkPoint* q, double* t,
                           GkPoint* foot)
{
    const double eps = gk::eps();
    double t1 = 0;
    GkPoint f1{};
    bool ok1 = false;
    if (b <= 1) {
        // The piece accepts t up to ε outside 0..1, so the narrower range a..b needs its own test.
        // The returned t may lie up to ε outside that range.
        ok1 = gk_arc_record_param_of_point(record, q, &t1, &f1) && t1 >= a - eps && t1 <= b + eps;
        if (ok1) {
            *t = t1;
            if (foot)
                *foot = f1;
            return true;
        }
    } else {
        if (a < 1)
            ok1 = gk_arc_record_param_of_point(record, q, &t1, &f1) && t1 >= a - eps && t1 <= b + eps;
        GkArcData other;
        double t2 = 0;
        GkPoint f2{};
        bool ok2 = false;
        // Parameters beyond 1 are looked up on the complement and shifted by 1. Its end, t2 = 1,
        // is p0 again, the point at t = 0, and is left out here so that the closing point does not
        // get a second parameter.
        if (gk_arc_record_complement(record, &other)) {
            ok2 = gk_arc_record_param_of_point(&other, q, &t2, &f2) && t2 + 1 >= a - eps &&
                  t2 + 1 <= b + eps && t2 <= 1 - eps;
        }
        // Near the joint at p1 both pieces can accept q through their tolerances. The nearer foot
        // wins, and a tie stays with the first piece.
        if (ok1 && ok2 && gk_point_distance_sq(&f2, q) < gk_point_distance_sq(&f1, q))
            ok1 = false;
        if (ok1) {
            *t = t1;
            if (foot)
                *foot = f1;
            return true;
        }
        if (ok2) {
            *t = t2 + 1;
            if (foot)
                *foot = f2;
            return true;
        }
    }
    GkPoint centre;
    gk_arc_record_centre(record, &centre);
    if (gk::coincide(*q, centre)) {
        // The projection above fails for the centre, as all points of the circle are equally near.
        // The middle of the range is given instead: 1..2 gives 1.5, evaluated on the complement at
        // 0.5.
        const double mid = (a + b) / 2;
        *t = mid;
        if (foot) {
            GkArcData other;
            if (mid <= 1 || !gk_arc_record_complement(record, &other))
                gk_arc_record_eval(record, std::min(mid, 1.0), 0, foot);
            else
                gk_arc_record_eval(&other, std::min(mid - 1, 1.0), 0, foot);
        }
        return true;
    }
    // On this path neither t nor foot has been written.
    return false;
}

namespace {

// gk_arc_piece_extremes from the piece's control points.
int32_t extremes_of(const GkHPoint h[3], int32_t axis, double out[2])
{
    auto coord = [axis](const GkHPoint& p) { return axis == 0 ? p.x : p.y; };
    const double n0 = coord(h[0]);
    const double n1 = 2 * (coord(h[1]) - coord(h[0]));
    const double n2 = coord(h[2]) - 2 * coord(h[1]) + coord(h[0]);
    const double d0 = h[0].w;
    const double d1 = 2 * (h[1].w - h[0].w);
    const double d2 = h[2].w - 2 * h[1].w + h[0].w;
    // The numerator N'D - ND' has no t³ term, as the two cancel, which leaves c0 + c1·t + c2·t². A
    // half circle from (1, 0) to (-1, 0) on the y axis gives c0 = 2, c1 = -4 and c2 = 0, so the
    // single root is t = 0.5, the top.
    const double c0 = n1 * d0 - n0 * d1;
    const double c1 = 2 * (n2 * d0 - n0 * d2);
    const double c2 = n2 * d1 - n1 * d2;
    // The coefficients are compared with their own sum, so the tests below do not depend on the
    // size of the coordinates. A scale of zero means the coordinate is constant, and a NaN stops
    // here too.
    const double scale = std::fabs(c0) + std::fabs(c1) + std::fabs(c2);
    if (!(scale > 0))
        return 0;
    if (std::fabs(c2) <= 1e-14 * scale) {
        if (std::fabs(c1) <= 1e-14 * scale)
            return 0;
        out[0] = -c0 / c1;
        return 1;
    }
    const double disc = c1 * c1 - 4 * c2 * c0;
    if (disc < 0)
        return 0;
    const double root = std::sqrt(disc);
    // Adding the root with the sign of c1 avoids cancellation, and the other solution follows from
    // the product of the roots, c0 / c2. With c = (0, -4, 4), qv is 4 and the roots are 1 and 0.
    const double qv = -0.5 * (c1 + (c1 >= 0 ? root : -root));
    out[0] = qv / c2;
    // qv is zero when c1 and the root both are, so 0 is a double root and c0 / qv would divide by
    // zero.
    if (qv == 0) {
        out[1] = 0;
        return disc == 0 ? 1 : 2;
    }
    out[1] = c0 / qv;
    return disc == 0 ? 1 : 2;
}

} // namespace

// Stationary points of x(t) = N(t)/D(t): roots of N'D - ND', a quadratic for
// a rational quadratic piece.
int32_t gk_arc_piece_extremes(const GkArcData* record, int32_t axis, double out[2])
{
    GkHPoint h[3];
    hpoints_of(record, h);
    return extremes_of(h, axis, out);
}

namespace {

// The box of a piece of more than half a turn, from its centre and angles:
// near a full turn the rational form's denominator falls below the zero
// tolerance, and its points would then depend on the kernel's tolerances.
void wide_arc_box(const GkArcData* record, double t0, double t1, GkBox* box)
{
    GkPoint c;
    gk_arc_record_centre(record, &c);
    const double r = gk_arc_record_radius(record);
    const double b = record->bulge;
    const double a0 = std::atan2(record->p0.y - c.y, record->p0.x - c.x);
    auto point = [&](double t) {
        // The ends return the stored points, so the box holds them exactly and not a rounded
        // cosine and sine.
        if (t == 0 || t == 1)
            return t == 0 ? record->p0 : record->p1;
        const double a = a0 + gk_bulge_angle(gk_arc_sub_bulge(b, 0.0, t));
        return GkPoint{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    };
    GkPoint p = point(t0);
    gk_box_from_point(box, &p);
    p = point(t1);
    gk_box_add_point(box, &p);
    // The quarter points the piece passes, counted along its direction.
    const double from = gk_bulge_angle(gk_arc_sub_bulge(b, 0.0, t0));
    const double span = std::fabs(gk_bulge_angle(gk_arc_sub_bulge(b, 0.0, t1)) - from);
    const double start = a0 + from;
    const double turn = 2 * M_PI;
    for (int32_t k = 0; k < 4; ++k) {
        const double axis = k * M_PI / 2;
        // This is the angle from the start to the axis direction, measured the way the arc turns.
        // fmod keeps the sign of its first argument, so a negative result is moved up by a turn.
        // Counter-clockwise from π/4 over 3π/2, the axis at π/2 is π/4 along and counts, while the
        // axis at 0 is 7π/4 along and does not.
        double along = std::fmod(b > 0 ? axis - start : start - axis, turn);
        if (along < 0)
            along += turn;
        if (along <= span) {
            const GkPoint q{k == 0   ? c.x + r
                            : k == 2 ? c.x - r
                                     : c.x,
                            k == 1   ? c.y + r
                            : k == 3 ? c.y - r
                                     : c.y};
            gk_box_add_point(box, &q);
        }
    }
}

} // namespace

void gk_arc_record_box(const GkArcData* record, double t0, double t1, GkBox* box)
{
    // Up to half a turn the denominator stays at 1/2 or more, so the rational form serves well.
    // Flagged records stay on that path whatever their bulge, because their radius reads as 0 and
    // the wide version would work from the centre point alone.
    if (!record->zero_radius && std::fabs(record->bulge) > 1 && std::isfinite(record->bulge)) {
        wide_arc_box(record, t0, t1, box);
        return;
    }
    const double eps = gk::eps();
    GkPoint p;
    gk_arc_record_eval(record, t0, 0, &p);
    gk_box_from_point(box, &p);
    gk_arc_record_eval(record, t1, 0, &p);
    gk_box_add_point(box, &p);
    // The control points serve both axes.
    GkHPoint h[3];
    hpoints_of(record, h);
    for (int32_t axis = 0; axis < 2; ++axis) {
        double roots[2];
        const int32_t count = extremes_of(h, axis, roots);
        for (int32_t i = 0; i < count; ++i) {
            // Roots belong to the whole circle, so those outside t0..t1 are dropped. One that
            // misses by no more than ε is clamped to the range, which keeps the evaluated point on
            // the piece.
            if (roots[i] >= t0 - eps && roots[i] <= t1 + eps) {
                gk_arc_record_eval(record, std::clamp(roots[i], t0, t1), 0, &p);
                gk_box_add_point(box, &p);
            }
        }
    }
}

double gk_line_project_point(const GkLineData* line, const GkPoint* q, GkPoint* foot)
{
    const double delta = gk::delta();
    const GkPoint d{line->p1.x - line->p0.x, line->p1.y - line->p0.y};
    double u = 0.0;
    // A line within δ in both directions keeps u = 0 and foot p0, which avoids dividing by a
    // length near zero. Otherwise u is not limited to 0..1: on the line from (0, 0) to (4, 0), the
    // point (1, 3) gives 0.25 and (6, 0) gives 1.5, past the end.
    if (std::fabs(d.x) > delta || std::fabs(d.y) > delta)
        u = ((q->x - line->p0.x) * d.x + (q->y - line->p0.y) * d.y) / (d.x * d.x + d.y * d.y);
    if (foot)
        *foot = GkPoint{line->p0.x + u * d.x, line->p0.y + u * d.y};
    return u;
}
