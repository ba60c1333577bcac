// Interpolating cubic B-splines and the tridiagonal solvers behind them.

#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/curves/GkSplineBasis.h"
#include "kernel/curves/GkVector.h"

#include <cmath>
#include <vector>

// Forward elimination and back substitution without row exchanges. Row i reads sub[i] * x[i-1] +
// diag[i] * x[i] + super[i] * x[i+1] = rhs[i], with dim right-hand sides interleaved. sub[0] is
// not read, and super[m - 1] does not affect the result. out is written after all pivots have
// passed, so a false return leaves it untouched.
bool gk_tridiag_solve(const double* sub, const double* diag, const double* super, const double* rhs,
                      int32_t m, int32_t dim, double* out)
{
    if (m < 1)
        return false;
    const double eps = gk::eps();
    std::vector<double> c(static_cast<size_t>(m));
    std::vector<double> d(static_cast<size_t>(m) * dim);
    double pivot = diag[0];
    // Written as a negated comparison so that a NaN pivot is refused too.
    if (!(std::fabs(pivot) > eps))
        return false;
    c[0] = super[0] / pivot;
    for (int32_t k = 0; k < dim; ++k)
        d[k] = rhs[k] / pivot;
    for (int32_t i = 1; i < m; ++i) {
        // For diag 2 2, off-diagonals 1 and rhs 3 3, c[0] is 0.5 and d[0] is 1.5. The second pivot
        // is 1.5 and d[1] is 1, and going back gives x = 1, 1.
        pivot = diag[i] - sub[i] * c[i - 1];
        if (!(std::fabs(pivot) > eps))
            return false;
        c[i] = super[i] / pivot;
        for (int32_t k = 0; k < dim; ++k)
            d[i * dim + k] = (rhs[i * dim + k] - sub[i] * d[(i - 1) * dim + k]) / pivot;
    }
    for (int32_t k = 0; k < dim; ++k)
        out[(m - 1) * dim + k] = d[(m - 1) * dim + k];
    for (int32_t i = m - 2; i >= 0; --i)
        for (int32_t k = 0; k < dim; ++k)
            out[i * dim + k] = d[i * dim + k] - c[i] * out[(i + 1) * dim + k];
    return true;
}

// Sherman-Morrison on the tridiagonal part.
bool gk_cyclic_tridiag_solve(const double* sub, const double* diag, const double* super, double corner_low,
                             double corner_high, const double* rhs, int32_t m, int32_t dim, double* out)
{
    // With fewer than three unknowns the corner entries would fall on the ordinary tridiagonal
    // ones.
    if (m < 3)
        return false;
    // corner_low multiplies the last unknown in row 0, and corner_high the first unknown in the
    // last row. This gamma doubles the first diagonal entry instead of cancelling it. If diag[0]
    // is zero, the first pivot is zero and the solve below returns false.
    const double gamma = -diag[0];
    std::vector<double> bb(diag, diag + m);
    bb[0] = diag[0] - gamma;
    // The matrix is the tridiagonal part plus u times v, with u = (gamma, 0.., corner_high) and v
    // = (1, 0.., corner_low / gamma). That product also adds to the first and last diagonal
    // entries, so both are reduced beforehand.
    bb[m - 1] = diag[m - 1] - corner_high * corner_low / gamma;
    if (!gk_tridiag_solve(sub, bb.data(), super, rhs, m, dim, out))
        return false;
    std::vector<double> u(static_cast<size_t>(m), 0.0);
    u[0] = gamma;
    u[m - 1] = corner_high;
    std::vector<double> z(static_cast<size_t>(m));
    if (!gk_tridiag_solve(sub, bb.data(), super, u.data(), m, 1, z.data()))
        return false;
    // This is 1 + v·z; near zero the correction below cannot be formed.
    const double den = 1 + z[0] + corner_low * z[m - 1] / gamma;
    if (!(std::fabs(den) > gk::eps()))
        return false;
    for (int32_t k = 0; k < dim; ++k) {
        // fact is taken before the inner loop, which overwrites the first and last values it is
        // made from. The single z serves all dim columns.
        const double fact = (out[k] + corner_low * out[(m - 1) * dim + k] / gamma) / den;
        for (int32_t i = 0; i < m; ++i)
            out[i * dim + k] -= fact * z[i];
    }
    return true;
}

namespace {

// Parameters of the points (0..n - 1 open, 0..n closed with the closing chord)
// for the knot kind; false for a chord not longer than ε in kinds 0 and 3, or
// a kind without a rule.
bool point_params(const GkPoint* q, int32_t n, bool closed, int32_t kind, std::vector<double>& tau)
{
    const int32_t last = closed ? n : n - 1;
    tau.assign(static_cast<size_t>(last) + 1, 0.0);
    if (kind == GK_KNOTS_UNIFORM || kind == GK_KNOTS_UNIFORM_CLAMPED) {
        for (int32_t i = 0; i <= last; ++i)
            tau[i] = i;
        return true;
    }
    if (kind != GK_KNOTS_CENTRIPETAL && kind != GK_KNOTS_CHORD)
        return false;
    for (int32_t i = 1; i <= last; ++i) {
        // The modulo brings the closing chord of a closed curve back to q[0].
        const double chord = gk_point_distance(&q[i % n], &q[i - 1]);
        if (!(chord > gk::eps()))
            return false;
        tau[i] = tau[i - 1] + (kind == GK_KNOTS_CENTRIPETAL ? std::sqrt(chord) : chord);
    }
    // Parameters are stretched to end at the number of chords, so their mean step is 1. Chords 1
    // and 3 under GK_KNOTS_CHORD give 0, 1, 4, scaled by 2 / 4 to 0, 0.5, 2.
    const double scale = last / tau[last];
    for (int32_t i = 1; i <= last; ++i)
        tau[i] *= scale;
    // Stored again because the multiplication may round, and the end should be exact.
    tau[last] = last;
    return true;
}

// Derivative at u0 of the parabola through (u0, q0), (u1, q1), (u2, q2).
bool parabola_tangent(const GkPoint& q0, const GkPoint& q1, const GkPoint& q2, double u0, double u1,
                      double u2, GkPoint* out)
{
    const double eps = gk::eps();
    // At the end of a curve the parameters fall inwards and these differences are negative; the
    // formula holds for both signs.
    const double h1 = u1 - u0;
    const double h2 = u2 - u0;
    const double h21 = u2 - u1;
    if (!(std::fabs(h1) > eps && std::fabs(h2) > eps && std::fabs(h21) > eps))
        return false;
    // For parameters 0, 1, 2 the weights are 2 and 0.5. Points on y = t * t then give 2 * 1 - 0.5
    // * 4 = 0, the slope at 0.
    const double a = h2 / (h1 * h21);
    const double b = h1 / (h2 * h21);
    *out = GkPoint{(q1.x - q0.x) * a - (q2.x - q0.x) * b, (q1.y - q0.y) * a - (q2.y - q0.y) * b};
    return true;
}

// Tangent (derivative along increasing parameter) at an end by mode; q0 is
// the end point, q1 and q2 the next ones inwards, sign 1 at the start and -1
// at the end.
bool tangent_by_mode(int32_t mode, const GkPoint* given, const GkPoint& q0, const GkPoint& q1,
                     const GkPoint* q2, double u0, double u1, double u2, double sign, GkPoint* out)
{
    // The sign turns the inward chord at the end of the curve into one along increasing parameter.
    const GkPoint chord{sign * (q1.x - q0.x), sign * (q1.y - q0.y)};
    switch (mode) {
    case GK_TANGENT_ESTIMATED:
        if (!q2) {
            *out = chord;
            return true;
        }
        return parabola_tangent(q0, q1, *q2, u0, u1, u2, out);
    case GK_TANGENT_GIVEN:
        if (!gk::finite(given))
            return false;
        *out = *given;
        return true;
    case GK_TANGENT_DIRECTION: {
        if (!gk::finite(given))
            return false;
        const double len2 = gk_vector_dot(given, given);
        if (!(len2 > 0))
            return false;
        // The chord is projected onto the given direction, so neither the length nor the sense of
        // that vector matters. Chord (4, 0) with (1, 1) gives s = 2 and the tangent (2, 2); with
        // (-1, -1), s is -2 and the tangent is the same.
        const double s = gk_vector_dot(&chord, given) / len2;
        *out = GkPoint{s * given->x, s * given->y};
        return true;
    }
    default:
        return false;
    }
}

// Basis values and first derivatives of the order-4 functions non-zero at t in span s.
void basis_at(const std::vector<double>& knots, int32_t s, double t, double value[4], double slope[4])
{
    double ders[8];
    // An order 4 span s has its local knots from s - 2 on. Entry j of the results belongs to
    // control point s - 3 + j.
    gk::basis_derivs(knots.data() + s - 2, 4, t, 1, ders);
    for (int32_t j = 0; j < 4; ++j) {
        value[j] = ders[j];
        slope[j] = ders[4 + j];
    }
}

// Takes ownership of data: it goes into the curve, or is freed when no curve can be made. Callers
// need not clean up after a null.
GkCurve* spline_curve(GkSplineData* data)
{
    GkCurve* curve = gk_curve_new_empty();
    if (!curve) {
        gk_spline_data_free(data);
        return nullptr;
    }
    curve->type = GK_TYPE_SPLINE;
    curve->data = data;
    gk_spline_set_range(data, &curve->start, &curve->end);
    gk_curve_update_box(curve);
    return curve;
}

bool all_finite(const GkPoint* q, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (!gk::finite(&q[i]))
            return false;
    return true;
}

} // namespace

GkCurve* gk_spline_new_interp(const GkPoint* points, int32_t n)
{
    return gk_spline_new_interp_tangents(points, n, GK_KNOTS_CENTRIPETAL, nullptr, GK_TANGENT_ESTIMATED,
                                         nullptr, GK_TANGENT_ESTIMATED);
}

// Collocation: position and first derivative at both ends, position at every
// interior knot. Eliminating the third unknown from each derivative row keeps
// the system tridiagonal for clamped and unclamped knots alike.
GkCurve* gk_spline_new_interp_tangents(const GkPoint* points, int32_t n, int32_t knot_kind,
                                       const GkPoint* start_tangent, int32_t start_mode,
                                       const GkPoint* end_tangent, int32_t end_mode)
{
    if (!points || n < 2 || !all_finite(points, n))
        return nullptr;
    std::vector<double> tau;
    if (!point_params(points, n, false, knot_kind, tau))
        return nullptr;
    // n positions and two end slopes give n + 2 equations, one for each control point.
    const int32_t m = n + 2;
    std::vector<double> knots(static_cast<size_t>(m) + 4);
    // Four points with clamped knots give 0 four times, tau[1], tau[2], then tau[3] four times.
    // The uniform knots run on past the ends, but the domain is still 0..n - 1.
    for (int32_t k = 0; k < m + 4; ++k) {
        if (knot_kind == GK_KNOTS_UNIFORM)
            knots[k] = k - 3;
        else
            knots[k] = k <= 3 ? 0.0 : k >= m ? tau[n - 1] : tau[k - 3];
    }
    GkPoint t0;
    GkPoint t1;
    const GkPoint* q = points;
    if (!tangent_by_mode(start_mode, start_tangent, q[0], q[1], n > 2 ? &q[2] : nullptr, tau[0], tau[1],
                         n > 2 ? tau[2] : 0.0, 1.0, &t0))
        return nullptr;
    // The points are passed from the end inwards, and the sign -1 turns the chord forward again.
    if (!tangent_by_mode(end_mode, end_tangent, q[n - 1], q[n - 2], n > 2 ? &q[n - 3] : nullptr, tau[n - 1],
                         tau[n - 2], n > 2 ? tau[n - 3] : 0.0, -1.0, &t1))
        return nullptr;
    std::vector<double> sub(m, 0.0), diag(m, 0.0), super(m, 0.0), rhs(static_cast<size_t>(m) * 2, 0.0);
    double value[4];
    double slope[4];
    // Start: rows 0 (slope, third unknown eliminated) and 1 (position).
    basis_at(knots, 3, knots[3], value, slope);
    // Uniform knots have values 1/6, 2/3, 1/6 and slopes -1/2, 0, 1/2 here, so fs is 3 and the row
    // becomes -1, -2 with right side t0 - 3 * q0. Clamped knots have value[2] = 0, and the slope
    // row needs no elimination.
    const double fs = std::fabs(value[2]) > 1e-12 ? slope[2] / value[2] : 0.0;
    diag[0] = slope[0] - fs * value[0];
    super[0] = slope[1] - fs * value[1];
    rhs[0] = t0.x - fs * q[0].x;
    rhs[1] = t0.y - fs * q[0].y;
    sub[1] = value[0];
    diag[1] = value[1];
    super[1] = value[2];
    rhs[2] = q[0].x;
    rhs[3] = q[0].y;
    // Interior points Q1..Q(n-2) at knots u4..u(m-1).
    for (int32_t r = 2; r <= m - 3; ++r) {
        // Row r holds point r - 1, whose parameter is knot r + 2. At the start of a span the
        // fourth basis function is zero, so three unknowns remain. With two points this loop does
        // not run.
        const int32_t s = r + 2;
        basis_at(knots, s, knots[s], value, slope);
        sub[r] = value[0];
        diag[r] = value[1];
        super[r] = value[2];
        rhs[r * 2] = q[r - 1].x;
        rhs[r * 2 + 1] = q[r - 1].y;
    }
    // End: a position row and a slope row on the last three unknowns. The
    // last row may hold only two of them, so it takes the row whose first
    // entry vanishes, or the slope row with that entry eliminated.
    basis_at(knots, m - 1, knots[m], value, slope);
    const GkPoint& qe = q[n - 1];
    // Clamped knots take this branch. The end position then depends on the last control point
    // alone, so it can be the final row, with the slope row before it.
    if (std::fabs(value[1]) <= 1e-12) {
        sub[m - 2] = slope[1];
        diag[m - 2] = slope[2];
        super[m - 2] = slope[3];
        rhs[(m - 2) * 2] = t1.x;
        rhs[(m - 2) * 2 + 1] = t1.y;
        sub[m - 1] = value[2];
        diag[m - 1] = value[3];
        rhs[(m - 1) * 2] = qe.x;
        rhs[(m - 1) * 2 + 1] = qe.y;
    } else {
        sub[m - 2] = value[1];
        diag[m - 2] = value[2];
        super[m - 2] = value[3];
        rhs[(m - 2) * 2] = qe.x;
        rhs[(m - 2) * 2 + 1] = qe.y;
        // The position row times fe is subtracted from the slope row to remove its first unknown.
        // Uniform knots give fe = -3 and a last row of 2, 1.
        const double fe = slope[1] / value[1];
        sub[m - 1] = slope[2] - fe * value[2];
        diag[m - 1] = slope[3] - fe * value[3];
        rhs[(m - 1) * 2] = t1.x - fe * qe.x;
        rhs[(m - 1) * 2 + 1] = t1.y - fe * qe.y;
    }
    std::vector<double> solution(static_cast<size_t>(m) * 2);
    if (!gk_tridiag_solve(sub.data(), diag.data(), super.data(), rhs.data(), m, 2, solution.data()))
        return nullptr;
    for (double v : solution)
        if (!std::isfinite(v))
            return nullptr;
    GkSplineData* data = gk_spline_data_new(m, 4);
    if (!data)
        return nullptr;
    for (int32_t i = 0; i < m; ++i)
        data->ctrl[i] = GkHPoint{solution[i * 2], solution[i * 2 + 1], 1.0};
    for (int32_t k = 0; k < m + 4; ++k)
        data->knots[k] = knots[k];
    return spline_curve(data);
}

// The periodic C2 cubic through the points (a cyclic system on the unclamped
// periodic knots), then clamped at the seam unless the kind is unclamped.
GkCurve* gk_spline_new_closed(const GkPoint* points, int32_t n, int32_t knot_kind)
{
    if (!points || n < 3 || !all_finite(points, n))
        return nullptr;
    std::vector<double> tau;
    if (!point_params(points, n, true, knot_kind, tau))
        return nullptr;
    const double period = tau[n];
    // Knot t_j (j = -3..n+3) stored at j + 3.
    std::vector<double> knots(static_cast<size_t>(n) + 7);
    // Knots outside 0..period repeat the inner ones one period away, so the spacing matches across
    // the seam. At least three points are needed for tau[n - 3] to exist.
    for (int32_t j = -3; j <= n + 3; ++j)
        knots[j + 3] = j < 0 ? tau[n + j] - period : j > n ? tau[j - n] + period : tau[j];
    std::vector<double> sub(n), diag(n), super(n), rhs(static_cast<size_t>(n) * 2);
    double value[4];
    double slope[4];
    for (int32_t i = 0; i < n; ++i) {
        basis_at(knots, i + 3, knots[i + 3], value, slope);
        sub[i] = value[0];
        diag[i] = value[1];
        super[i] = value[2];
        rhs[i * 2] = points[i].x;
        rhs[i * 2 + 1] = points[i].y;
    }
    std::vector<double> x(static_cast<size_t>(n) * 2);
    // The first row's sub and the last row's super reach across the seam, so they are passed as
    // the corners.
    if (!gk_cyclic_tridiag_solve(sub.data(), diag.data(), super.data(), sub[0], super[n - 1], rhs.data(), n,
                                 2, x.data()))
        return nullptr;
    for (double v : x)
        if (!std::isfinite(v))
            return nullptr;
    gk::SplineWork work;
    work.order = 4;
    work.knots = knots;
    work.ctrl.resize(static_cast<size_t>(n) + 3);
    for (int32_t j = -3; j <= n - 1; ++j) {
        // Unknown i is control point i + 1, and the first three control points return as the last
        // three. The added n is needed because % gives a negative result for j = -3.
        const int32_t k = ((j + 2) % n + n) % n;
        work.ctrl[j + 3] = GkHPoint{x[k * 2], x[k * 2 + 1], 1.0};
    }
    GkSplineData* data = nullptr;
    if (knot_kind == GK_KNOTS_UNIFORM) {
        data = gk_spline_data_new(n + 3, 4);
        if (data) {
            for (int32_t i = 0; i < n + 3; ++i)
                data->ctrl[i] = work.ctrl[i];
            for (int32_t i = 0; i < n + 7; ++i)
                data->knots[i] = work.knots[i];
        }
    } else {
        data = gk::clamp_to_range(std::move(work), 0.0, period);
    }
    if (!data)
        return nullptr;
    return spline_curve(data);
}
