// Bézier pieces: subdivision, derivatives, evaluation with offset, end
// directions, turning cones and flatness.

#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/curves/GkVector.h"

#include <cmath>

// Each de Casteljau row yields one point for either part: its first entry continues the left part,
// its last entry the right part, filled from the back. Values 0, 4, 0 at x = 0.5 give the rows 2,
// 2 and 2, hence out = 0, 2, 2, 2, 0.
void gk_bezier_split(const double* piece, int32_t n, int32_t d, double x, double* out)
{
    // Works on a copy, as the rows overwrite their input; piece itself is fully read before out is
    // written.
    gk::Scratch<double, 64> work(static_cast<size_t>(n) * d);
    for (int32_t i = 0; i < n * d; ++i)
        work[i] = piece[i];
    const int32_t last = 2 * n - 2;
    for (int32_t c = 0; c < d; ++c) {
        out[c] = work[c];
        out[last * d + c] = work[(n - 1) * d + c];
    }
    for (int32_t r = 1; r < n; ++r) {
        // Ascending i lets a row replace the previous one in place, because entry i + 1 still
        // holds its old value when entry i is computed.
        for (int32_t i = 0; i < n - r; ++i)
            for (int32_t c = 0; c < d; ++c)
                work[i * d + c] = (1 - x) * work[i * d + c] + x * work[(i + 1) * d + c];
        for (int32_t c = 0; c < d; ++c) {
            // In the last row r = n - 1 both assignments hit the same middle point with the same
            // value.
            out[r * d + c] = work[c];
            out[(last - r) * d + c] = work[(n - 1 - r) * d + c];
        }
    }
}

void gk_bezier_split_half(const double* piece, int32_t n, int32_t d, double* out)
{
    gk_bezier_split(piece, n, d, 0.5, out);
}

// Splits into a temporary of 2n - 1 points and keeps the first n.
void gk_bezier_left(const double* piece, int32_t n, int32_t d, double x, double* out)
{
    gk::Scratch<double, 128> both(static_cast<size_t>(2 * n - 1) * d);
    gk_bezier_split(piece, n, d, x, both.data());
    for (int32_t i = 0; i < n * d; ++i)
        out[i] = both[i];
}

void gk_bezier_right(const double* piece, int32_t n, int32_t d, double x, double* out)
{
    gk::Scratch<double, 128> both(static_cast<size_t>(2 * n - 1) * d);
    gk_bezier_split(piece, n, d, x, both.data());
    // The right part starts at point n - 1, the one it shares with the left part.
    for (int32_t i = 0; i < n * d; ++i)
        out[i] = both[(n - 1) * d + i];
}

// The j-th derivative of a degree m piece is m!/(m - j)! times the piece of
// its j-th differences.
void gk_bezier_derivs(const double* piece, int32_t n, int32_t d, double t, int32_t k, double* out)
{
    gk::Scratch<double, 64> diff(static_cast<size_t>(n) * d);
    gk::Scratch<double, 64> work(static_cast<size_t>(n) * d);
    for (int32_t i = 0; i < n * d; ++i)
        diff[i] = piece[i];
    double factor = 1.0;
    for (int32_t j = 0; j <= k; ++j) {
        const int32_t points = n - j;
        // Derivatives above the degree are zero, and no differences are left to evaluate.
        if (points <= 0) {
            for (int32_t c = 0; c < d; ++c)
                out[j * d + c] = 0.0;
            continue;
        }
        // The evaluation destroys its input, so it runs on a copy while diff survives for the next
        // difference.
        for (int32_t i = 0; i < points * d; ++i)
            work[i] = diff[i];
        for (int32_t r = 1; r < points; ++r)
            for (int32_t i = 0; i < points - r; ++i)
                for (int32_t c = 0; c < d; ++c)
                    work[i * d + c] = (1 - t) * work[i * d + c] + t * work[(i + 1) * d + c];
        for (int32_t c = 0; c < d; ++c)
            out[j * d + c] = factor * work[c];
        // Ascending order again allows the differences to be formed in place.
        for (int32_t i = 0; i + 1 < points; ++i)
            for (int32_t c = 0; c < d; ++c)
                diff[i * d + c] = diff[(i + 1) * d + c] - diff[i * d + c];
        // points - 1 is the degree of the current difference piece. For a cubic the factors run 1,
        // 3, 6, 6.
        factor *= points - 1;
    }
}

// Takes a direct route for unmoved cubics with unit weights; otherwise it differentiates the
// homogeneous piece, divides out the weight and, if needed, applies the offset.
bool gk_bezier_eval(const double* piece, int32_t n, double offset, double t, int32_t k, GkPoint* out)
{
    const double delta = gk::delta();
    const bool moved = std::fabs(offset) > delta;
    // The count is tested first, so that piece[5] to piece[11] are read only when four points
    // exist. Weights within δ of 1 are then treated as exactly 1, and no division can fail.
    if (!moved && n == 4 && std::fabs(piece[2] - 1) <= delta && std::fabs(piece[5] - 1) <= delta &&
        std::fabs(piece[8] - 1) <= delta && std::fabs(piece[11] - 1) <= delta) {
        // Polynomial cubic by de Casteljau on (X, Y).
        GkPoint p[4];
        for (int32_t i = 0; i < 4; ++i)
            p[i] = GkPoint{piece[i * 3], piece[i * 3 + 1]};
        const double s = 1 - t;
        GkPoint q[3];
        for (int32_t i = 0; i < 3; ++i)
            q[i] = GkPoint{s * p[i].x + t * p[i + 1].x, s * p[i].y + t * p[i + 1].y};
        const GkPoint r0{s * q[0].x + t * q[1].x, s * q[0].y + t * q[1].y};
        const GkPoint r1{s * q[1].x + t * q[2].x, s * q[1].y + t * q[2].y};
        out[0] = GkPoint{s * r0.x + t * r1.x, s * r0.y + t * r1.y};
        // The intermediate rows already hold the derivatives: three times the difference of the
        // last pair, and below six times the second difference of the first row.
        if (k >= 1)
            out[1] = GkPoint{3 * (r1.x - r0.x), 3 * (r1.y - r0.y)};
        if (k >= 2)
            out[2] = GkPoint{6 * (q[2].x - 2 * q[1].x + q[0].x), 6 * (q[2].y - 2 * q[1].y + q[0].y)};
        if (k >= 3)
            out[3] = GkPoint{6 * ((p[3].x - p[0].x) - 3 * (p[2].x - p[1].x)),
                             6 * ((p[3].y - p[0].y) - 3 * (p[2].y - p[1].y))};
        for (int32_t j = 4; j <= k; ++j)
            out[j] = GkPoint{0, 0};
        return true;
    }
    // The offset follows the normal and thus the first derivative, so the k-th derivative of the
    // moved curve needs derivative k + 1 of the base curve.
    const int32_t nd = moved ? k + 1 : k;
    gk::Scratch<double, 48> hom(static_cast<size_t>(nd + 1) * 3);
    gk_bezier_derivs(piece, n, 3, t, nd, hom.data());
    gk::Scratch<GkHPoint, 16> h(nd + 1);
    for (int32_t j = 0; j <= nd; ++j)
        h[j] = GkHPoint{hom[j * 3], hom[j * 3 + 1], hom[j * 3 + 2]};
    if (!moved)
        return gk_rational_derivs(h.data(), k, out);
    gk::Scratch<GkPoint, 16> c(nd + 1);
    if (!gk_rational_derivs(h.data(), nd, c.data()))
        return false;
    return gk_offset_derivs(c.data(), offset, k, out);
}

// Multiplying crosswise by the weights avoids a division: e is the Cartesian difference times both
// weights, so with positive weights it has the right direction but no meaningful length. Points
// coinciding with the first are skipped; false means that no point differs by more than δ, with
// out untouched.
bool gk_bezier_start_dir(const double* piece, int32_t n, GkPoint* out)
{
    const double delta = gk::delta();
    const double x0 = piece[0], y0 = piece[1], w0 = piece[2];
    for (int32_t i = 1; i < n; ++i) {
        const GkPoint e{piece[i * 3] * w0 - x0 * piece[i * 3 + 2],
                        piece[i * 3 + 1] * w0 - y0 * piece[i * 3 + 2]};
        if (std::fabs(e.x) > delta || std::fabs(e.y) > delta) {
            *out = e;
            return true;
        }
    }
    return false;
}

// Walks back from the last point. The difference is taken as last minus earlier, so the result
// points along the direction of travel, as at the start.
bool gk_bezier_end_dir(const double* piece, int32_t n, GkPoint* out)
{
    const double delta = gk::delta();
    const double* last = piece + (n - 1) * 3;
    const double xn = last[0], yn = last[1], wn = last[2];
    for (int32_t i = n - 2; i >= 0; --i) {
        const GkPoint e{xn * piece[i * 3 + 2] - piece[i * 3] * wn,
                        yn * piece[i * 3 + 2] - piece[i * 3 + 1] * wn};
        if (std::fabs(e.x) > delta || std::fabs(e.y) > delta) {
            *out = e;
            return true;
        }
    }
    return false;
}

namespace {

// Shared by the four end functions. A direction is looked up only if it is wanted or the point
// must move, so a piece collapsed to one point still yields its unmoved end.
bool end_point_dir(const double* piece, int32_t n, double offset, bool at_end, bool need_dir, GkPoint* point,
                   GkPoint* dir)
{
    const double* h = at_end ? piece + (n - 1) * 3 : piece;
    // The weight must exceed ε before it is divided by; the negated test turns NaN away too.
    if (!(h[2] > gk::eps()))
        return false;
    GkPoint p{h[0] / h[2], h[1] / h[2]};
    const bool moved = offset != 0.0;
    GkPoint d{0, 0};
    if (need_dir || moved) {
        if (!(at_end ? gk_bezier_end_dir(piece, n, &d) : gk_bezier_start_dir(piece, n, &d)))
            return false;
    }
    if (moved) {
        GkPoint unit;
        if (!gk_vector_unit(&d, &unit))
            return false;
        // (y, -x) is the right normal of the unit direction: heading along (1, 0) with offset 2
        // moves the point by (0, -2). The direction handed back stays unnormalised.
        p = GkPoint{p.x + offset * unit.y, p.y - offset * unit.x};
    }
    if (point)
        *point = p;
    if (dir)
        *dir = d;
    return true;
}

} // namespace

bool gk_bezier_start_point(const double* piece, int32_t n, double offset, GkPoint* out)
{
    return end_point_dir(piece, n, offset, false, false, out, nullptr);
}

bool gk_bezier_end_point(const double* piece, int32_t n, double offset, GkPoint* out)
{
    return end_point_dir(piece, n, offset, true, false, out, nullptr);
}

bool gk_bezier_start_point_dir(const double* piece, int32_t n, double offset, GkPoint* point, GkPoint* dir)
{
    return end_point_dir(piece, n, offset, false, true, point, dir);
}

bool gk_bezier_end_point_dir(const double* piece, int32_t n, double offset, GkPoint* point, GkPoint* dir)
{
    return end_point_dir(piece, n, offset, true, true, point, dir);
}

// Collects the usable polygon edges. A known sense needs just the first and last of them, while an
// unknown one requires a walk over all edges to find the sense and to notice reversals.
void gk_bezier_tangent_cone(const double* piece, int32_t n, int32_t* code, GkPoint dirs[2])
{
    const double eps = gk::eps();
    // Edge i runs from point i - 1 to point i, cleared of weights by cross multiplication. Edges
    // that cannot be normalised, such as those between coinciding points, are skipped by both
    // loops.
    auto edge = [piece](int32_t i, GkPoint* out) {
        const double* a = piece + (i - 1) * 3;
        const double* b = piece + i * 3;
        const GkPoint e{b[0] * a[2] - a[0] * b[2], b[1] * a[2] - a[1] * b[2]};
        return gk_vector_normalize(&e, out);
    };
    GkPoint first{0, 0};
    GkPoint last{0, 0};
    bool any = false;
    for (int32_t i = 1; i < n; ++i) {
        GkPoint e;
        if (edge(i, &e)) {
            if (!any)
                first = e;
            last = e;
            any = true;
        }
    }
    // No usable edge, or a single one: both bounds are the same direction. A sense given by the
    // caller is kept, otherwise the code becomes straight.
    if (!any || n == 2) {
        dirs[0] = dirs[1] = first;
        gk_vector_unit(&first, &dirs[0]);
        dirs[1] = dirs[0];
        if (*code != GK_CONE_CCW && *code != GK_CONE_CW)
            *code = GK_CONE_STRAIGHT;
        return;
    }
    const int32_t known = *code;
    // Multiplying by the sense makes a proper turn positive either way. From (1, 0) to (0, 1) the
    // cross product is 1: with code 1 that is a quarter turn, with code -1 it is wide and the code
    // becomes -2.
    if (known == GK_CONE_CCW || known == GK_CONE_CW) {
        // Bounded by the first and last edges; wider than a half turn is wide.
        const double turn = known * gk_vector_cross(&first, &last);
        const bool wide = turn < -eps || (std::fabs(turn) <= eps && gk_vector_dot(&first, &last) < 0);
        dirs[0] = known == 1 ? first : last;
        dirs[1] = known == 1 ? last : first;
        if (wide) {
            *code = 2 * known;
            return;
        }
    } else {
        int32_t sense = 0;
        GkPoint lo = first; // clockwise-most bound
        GkPoint hi = first; // counter-clockwise-most bound
        GkPoint previous = first;
        bool started = false;
        for (int32_t i = 1; i < n; ++i) {
            GkPoint e;
            if (!edge(i, &e))
                continue;
            // The first usable edge is already held in previous, so it has nothing to be compared
            // with.
            if (!started) {
                started = true;
                continue;
            }
            const double cross = gk_vector_cross(&previous, &e);
            // Parallel edges do not set a sense. Pointing the same way they are passed over;
            // pointing opposite ways they end the walk.
            if (std::fabs(cross) <= eps) {
                if (gk_vector_dot(&previous, &e) < 0) {
                    *code = 2 * (sense == 0 ? 1 : sense); // a cusp: the polygon runs back
                    dirs[0] = first;
                    dirs[1] = e;
                    return;
                }
                previous = e;
                continue;
            }
            const int32_t turn = cross > 0 ? 1 : -1;
            if (sense != 0 && turn != sense) {
                *code = 2 * sense; // changes its sense of turning
                dirs[0] = lo;
                dirs[1] = hi;
                return;
            }
            sense = turn;
            // Only one bound moves for a given sense, the other remains the first edge. Edges (1,
            // 0), (0, 1) end with lo = (1, 0), hi = (0, 1) and code 1.
            if (turn > 0)
                hi = e;
            else
                lo = e;
            // The cone from lo counter-clockwise to hi must stay below a half turn.
            const double span = gk_vector_cross(&lo, &hi);
            // Tested after every edge, because a polygon winding further round would show a
            // positive cross product again. Adding the edge (-1, 0) to the two above gives span 0
            // with opposite bounds, hence code 2.
            if (span < -eps || (std::fabs(span) <= eps && gk_vector_dot(&lo, &hi) < 0)) {
                *code = 2 * sense;
                dirs[0] = lo;
                dirs[1] = hi;
                return;
            }
            previous = e;
        }
        *code = sense;
        dirs[0] = lo;
        dirs[1] = hi;
    }
    GkPoint u;
    if (gk_vector_unit(&dirs[0], &u))
        dirs[0] = u;
    if (gk_vector_unit(&dirs[1], &u))
        dirs[1] = u;
}

// The chord and the two bounding directions form a triangle that encloses a convex piece, and its
// height over the chord is the estimate. Wide cones close no such triangle and give -1.
double gk_bezier_flatness(const GkPoint* start, const GkPoint* end, int32_t code, const GkPoint dirs[2])
{
    if (code >= 2 || code <= -2)
        return -1.0;
    const GkPoint c{end->x - start->x, end->y - start->y};
    const double length = gk_vector_length(&c);
    const GkPoint& u = dirs[0];
    const GkPoint& v = dirs[1];
    const double m = gk_vector_cross(&u, &v);
    // The height is L·sin α·sin β / sin(α + β), for α and β the angles between the chord and the
    // bounds. A chord (1, 1) with u = (1, 0) and v = (0, 1) gives 1·1/√2, about 0.71.
    if (m > gk::delta())
        return gk_vector_cross(&c, &v) * gk_vector_cross(&u, &c) / (length * m);
    // Almost parallel bounds would divide by nearly zero. For small angles αβ/(α + β) is at most
    // (α + β)/4, and m is close to α + β, hence the quarter. Opposite bounds fall through to the
    // full chord length.
    if (gk_vector_dot(&u, &v) > 0)
        return length * m / 4;
    return length;
}

// Scaling q by W before subtracting makes the Cartesian point shift by exactly q, since (X -
// q.x·W)/W = X/W - q.x. The weights do not change.
void gk_bezier_rel_points(const double* piece, int32_t n, const GkPoint* q, double* out)
{
    for (int32_t i = 0; i < n; ++i) {
        const double w = piece[i * 3 + 2];
        out[i * 3] = piece[i * 3] - q->x * w;
        out[i * 3 + 1] = piece[i * 3 + 1] - q->y * w;
        out[i * 3 + 2] = w;
    }
}

// Multiplies two pieces in Bernstein form: N is the dot product of the (X, Y) parts and D the
// product of the weights. out is cleared first and so must not overlap a or b, while a and b may
// be the same array.
void gk_bezier_distance_function(const double* a, int32_t n, const double* b, int32_t m, double* out)
{
    const int32_t degree = n + m - 2;
    auto binomial = [](int32_t k, int32_t i) {
        double c = 1.0;
        // Multiplying before dividing keeps each intermediate a whole binomial: for 4 over 2 it
        // runs 1, 3, 6.
        for (int32_t j = 1; j <= i; ++j)
            c = c * (k - i + j) / j;
        return c;
    };
    for (int32_t k = 0; k <= degree; ++k) {
        out[k * 2] = 0.0;
        out[k * 2 + 1] = 0.0;
    }
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < m; ++j) {
            const double c = binomial(n - 1, i) * binomial(m - 1, j);
            const double* ai = a + i * 3;
            const double* bj = b + j * 3;
            // Products with equal i + j share one basis function, so they are summed with their
            // binomials and divided by that of the full degree below. For two pieces of two
            // points, the middle entry becomes (a0·b1 + a1·b0)/2.
            out[(i + j) * 2] += c * (ai[0] * bj[0] + ai[1] * bj[1]);
            out[(i + j) * 2 + 1] += c * ai[2] * bj[2];
        }
    }
    for (int32_t k = 0; k <= degree; ++k) {
        const double c = binomial(degree, k);
        out[k * 2] /= c;
        out[k * 2 + 1] /= c;
    }
}
