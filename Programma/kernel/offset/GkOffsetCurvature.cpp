// The special points of a spline (its curvature extrema), cached in the
// record, and the curvature of a spline and of its offsets.

#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/offset/GkOffset.h"

#include <cmath>
#include <vector>

namespace {

using Bern = std::vector<double>; // Bernstein coefficients on [0, 1]

// After step i the running product equals C(n - k + i, i), so every division comes out even: C(4,
// 2) goes 1, 3, 6.
double binomial(int32_t n, int32_t k)
{
    double r = 1;
    for (int32_t i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}

// The degree drops by one: coefficients 1, 3, 4 give 2·(3 - 1) = 4 and 2·(4 - 3) = 2. A constant
// gives an empty list, which mul and combine pass on, so a straight polynomial span ends with an
// empty slope.
Bern deriv(const Bern& a)
{
    const int32_t n = static_cast<int32_t>(a.size());
    Bern out;
    for (int32_t i = 0; i + 1 < n; ++i)
        out.push_back((n - 1) * (a[i + 1] - a[i]));
    return out;
}

// The product of two polynomials of degrees p and q, of degree p + q.
Bern mul(const Bern& a, const Bern& b)
{
    if (a.empty() || b.empty())
        return Bern{};
    const int32_t p = static_cast<int32_t>(a.size()) - 1;
    const int32_t q = static_cast<int32_t>(b.size()) - 1;
    // Scaled by their binomials, the coefficients multiply as a plain convolution; dividing by C(p
    // + q, k) at the end returns to Bernstein form.
    std::vector<double> ca(p + 1);
    std::vector<double> cb(q + 1);
    for (int32_t i = 0; i <= p; ++i)
        ca[i] = binomial(p, i) * a[i];
    for (int32_t j = 0; j <= q; ++j)
        cb[j] = binomial(q, j) * b[j];
    Bern out(p + q + 1, 0.0);
    for (int32_t i = 0; i <= p; ++i)
        for (int32_t j = 0; j <= q; ++j)
            out[i + j] += ca[i] * cb[j];
    for (int32_t k = 0; k <= p + q; ++k)
        out[k] /= binomial(p + q, k);
    return out;
}

// x·a + y·b; both of one degree.
Bern combine(double x, const Bern& a, double y, const Bern& b)
{
    Bern out(a.size());
    for (size_t i = 0; i < a.size(); ++i)
        out[i] = x * a[i] + y * b[i];
    return out;
}

// Numerator of the derivative of curvature on one span in Bézier form (order
// points X, Y, W), exact up to a positive factor.
Bern curvature_slope(const Bern& x, const Bern& y, const Bern& w, bool polynomial)
{
    // With c = x'y'' - y'x'' and s = x'² + y'², curvature is c / s^1.5, and its derivative has the
    // sign of s·c' - 1.5·s'·c. For a cubic that has degree 6.
    if (polynomial) {
        const Bern x1 = deriv(x);
        const Bern y1 = deriv(y);
        const Bern x2 = deriv(x1);
        const Bern y2 = deriv(y1);
        const Bern s = combine(1, mul(x1, x1), 1, mul(y1, y1));
        const Bern c = combine(1, mul(x1, y2), -1, mul(y1, x2));
        return combine(1, mul(s, deriv(c)), -1.5, mul(deriv(s), c));
    }
    // For a rational span curvature is W²·c / s^1.5, with c and s built from D. One factor W is
    // divided out of the derivative, so the sign holds for positive weights only; a cubic gives
    // degree 21.
    const Bern w1 = deriv(w);
    // D = X'W - XW', the numerator of the first derivative.
    const Bern dx = combine(1, mul(deriv(x), w), -1, mul(x, w1));
    const Bern dy = combine(1, mul(deriv(y), w), -1, mul(y, w1));
    const Bern c = combine(1, mul(dx, deriv(dy)), -1, mul(dy, deriv(dx)));
    const Bern s = combine(1, mul(dx, dx), 1, mul(dy, dy));
    const Bern left = mul(combine(2, mul(w1, c), 1, mul(w, deriv(c))), s);
    const Bern right = mul(mul(w, c), deriv(s));
    return combine(1, left, -1.5, right);
}

bool base_curvature(const GkSplineData* data, GkCurveParam* p, double* kappa)
{
    // A copy with its offset zeroed makes the evaluation follow the base curve while the caller's
    // record stays as it is.
    GkSplineData base = *data;
    base.offset = 0;
    GkPoint d[3];
    if (!gk_spline_eval_derivs(&base, p, 2, d))
        return false;
    const double q = d[1].x * d[1].x + d[1].y * d[1].y;
    // Without a first derivative there is no direction to turn from; the negated test refuses NaN
    // as well.
    if (!(q > gk::eps() * gk::eps()))
        return false;
    *kappa = (d[1].x * d[2].y - d[1].y * d[2].x) / (q * std::sqrt(q));
    return true;
}

// Collects curvature extrema span by span: roots of the slope inside a span, and joints where the
// slope changes sign. Returns the number found, or -1 when the root list cannot be had.
int32_t find_special_points(GkSplineData* data, std::vector<GkSplineSpecialPoint>& points)
{
    const int32_t k = data->order;
    const int32_t n = data->count;
    const double* u = data->knots;
    const double eps = gk::eps();
    // Sign of the slope at the end of the last span examined. Skipped spans leave it alone, so a
    // change across a repeated knot is still seen.
    int sign_state = 0;
    std::vector<double> bezier(static_cast<size_t>(k) * 3);
    GkList* roots = gk_list_new();
    if (!roots)
        return -1;
    // Maps t from the span to the knot range: t = 0.25 on [2, 4] gives 2.5. Comparing with the
    // last point merges a joint with a root found at the same place.
    auto add_point = [&](int32_t span, double t) {
        const double param = u[span] + (u[span + 1] - u[span]) * t;
        if (!points.empty() && std::fabs(param - points.back().t) <= eps)
            return;
        GkCurveParam p{param, span};
        double kappa = 0;
        if (!base_curvature(data, &p, &kappa))
            return;
        points.push_back(GkSplineSpecialPoint{kappa, param, span});
    };
    for (int32_t i = k - 1; i <= n - 1; ++i) {
        if (!(u[i + 1] - u[i] > eps))
            continue;
        // Span i depends on control points i - k + 1 to i: for k = 4 and i = 3, points 0 to 3 with
        // knots from u[1].
        gk_spline_span_to_bezier(&data->ctrl[i - k + 1].x, k, u + i - k + 2, 3, bezier.data());
        Bern x(k);
        Bern y(k);
        Bern w(k);
        bool polynomial = true;
        bool usable = true;
        for (int32_t j = 0; j < k; ++j) {
            w[j] = bezier[j * 3 + 2];
            if (!(w[j] > eps))
                usable = false;
            if (std::fabs(w[j] - 1) > eps)
                polynomial = false;
        }
        if (!usable)
            continue;
        for (int32_t j = 0; j < k; ++j) {
            x[j] = bezier[j * 3] / (polynomial ? w[j] : 1.0);
            y[j] = bezier[j * 3 + 1] / (polynomial ? w[j] : 1.0);
        }
        const Bern h = curvature_slope(x, y, w, polynomial);
        if (h.empty())
            continue;
        if ((sign_state < 0 && h.front() > 0) || (sign_state > 0 && h.front() < 0))
            add_point(i, 0.0);
        sign_state = h.back() > 0 ? 1 : (h.back() < 0 ? -1 : 0);
        gk_bernstein_roots(h.data(), static_cast<int32_t>(h.size()), roots);
        for (GkNode* node = roots->head; node; node = node->next)
            add_point(i, static_cast<GkBernsteinRoot*>(node->item)->t);
        // The roots belong to this loop and are freed before the list is reused for the next span.
        gk_list_for_each(roots, gk_free);
        gk_list_clear(roots);
    }
    gk_list_free(roots);
    return static_cast<int32_t>(points.size());
}

} // namespace

// Takes a homogeneous point and its first two derivatives. Point (1, 0, 1) with derivatives (0, 1,
// 0) and (-1, 0, 0), on the unit circle, gives 1.
bool gk_rational_curvature(const GkHPoint* h, const GkHPoint* h1, const GkHPoint* h2, double* kappa)
{
    const double X = h->x, Y = h->y, W = h->w;
    const double hh = h1->x * W - X * h1->w;
    const double l = h1->y * W - Y * h1->w;
    const double m = std::sqrt(hh * hh + l * l);
    if (!(m > gk::eps()))
        return false;
    *kappa = W * W * ((W * h2->y - Y * h2->w) * hh - (W * h2->x - X * h2->w) * l) / (m * m * m);
    return true;
}

bool gk_spline_offset_curvature(const GkSplineData* data, double c, GkCurveParam* p, double* kappa)
{
    if (!data || !p || !kappa)
        return false;
    double k = 0;
    if (!base_curvature(data, p, &k))
        return false;
    if (std::fabs(c) <= gk::delta()) {
        *kappa = k;
        return true;
    }
    // A positive offset lies to the right, so it widens a left turn: k = 0.5 and c = 2 give 0.5 /
    // 2 = 0.25, radius 2 grown to 4. Where g vanishes the offset reaches the centre of curvature
    // and has no finite value.
    const double g = 1 + c * k;
    if (!(std::fabs(g) > gk::delta()))
        return false;
    *kappa = k / g;
    return true;
}

int32_t gk_spline_special_points(GkSplineData* data)
{
    if (!data)
        return 0;
    // A negative count means not yet computed, while zero is a valid result. Code that changes the
    // spline must make the count negative again, or old points are returned.
    if (data->cache_count >= 0)
        return data->cache_count;
    std::vector<GkSplineSpecialPoint> points;
    if (find_special_points(data, points) < 0)
        return -1;
    GkSplineSpecialPoint* cache = gk::alloc_array<GkSplineSpecialPoint>(static_cast<int64_t>(points.size()));
    if (!cache)
        return -1;
    for (size_t i = 0; i < points.size(); ++i)
        cache[i] = points[i];
    // The old cache goes only once the new one is allocated, so a failure leaves the record as it
    // was.
    gk_mem_free(data->cache);
    data->cache = cache;
    data->cache_count = static_cast<int32_t>(points.size());
    return data->cache_count;
}
