// Quotient rule, offset derivatives and binomials shared by arcs, conics and B-splines.

#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkSpline.h"

#include <cmath>

void gk_binomial_table(int32_t n, double* out)
{
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j)
            out[i * n + j] = 0.0;
        out[i * n] = 1.0;
        for (int32_t j = 1; j <= i; ++j)
            out[i * n + j] = out[(i - 1) * n + j - 1] + (j < i ? out[(i - 1) * n + j] : 0.0);
    }
}

namespace {

double binomial(int32_t k, int32_t i)
{
    double c = 1.0;
    for (int32_t j = 1; j <= i; ++j)
        c = c * (k - i + j) / j;
    return c;
}

} // namespace

// C(k) = (A(k) - Σ i=1..k C(k, i)·w(i)·C(k - i)) / w
bool gk_rational_derivs(const GkHPoint* h, int32_t n, GkPoint* out)
{
    const double w = h[0].w;
    if (!(std::fabs(w) > gk::eps()))
        return false;
    for (int32_t k = 0; k <= n; ++k) {
        double x = h[k].x;
        double y = h[k].y;
        for (int32_t i = 1; i <= k; ++i) {
            const double c = binomial(k, i) * h[i].w;
            x -= c * out[k - i].x;
            y -= c * out[k - i].y;
        }
        out[k] = GkPoint{x / w, y / w};
    }
    return true;
}

// With V = C', g = 1/|V| and R(x, y) = (y, -x), the moved curve is C + d·g·R(V).
// g follows from h·g' = -h'·g/2 (h = V·V) differentiated by Leibniz's rule.
bool gk_offset_derivs(const GkPoint* c, double offset, int32_t n, GkPoint* out)
{
    const GkPoint& v0 = c[1];
    if (!(std::fabs(v0.x) + std::fabs(v0.y) > gk::eps()))
        return false;
    gk::Scratch<double, 16> h(n + 1);
    gk::Scratch<double, 16> g(n + 1);
    for (int32_t m = 0; m <= n; ++m) {
        double s = 0.0;
        for (int32_t i = 0; i <= m; ++i)
            s += binomial(m, i) * (c[i + 1].x * c[m - i + 1].x + c[i + 1].y * c[m - i + 1].y);
        h[m] = s;
    }
    g[0] = 1.0 / std::sqrt(h[0]);
    for (int32_t m = 0; m < n; ++m) {
        double s = 0.0;
        for (int32_t i = 1; i <= m; ++i)
            s += binomial(m, i) * h[i] * g[m + 1 - i];
        for (int32_t i = 0; i <= m; ++i)
            s += 0.5 * binomial(m, i) * h[i + 1] * g[m - i];
        g[m + 1] = -s / h[0];
    }
    for (int32_t k = 0; k <= n; ++k) {
        double nx = 0.0;
        double ny = 0.0;
        for (int32_t i = 0; i <= k; ++i) {
            const double f = binomial(k, i) * g[i];
            nx += f * c[k - i + 1].y;
            ny -= f * c[k - i + 1].x;
        }
        out[k] = GkPoint{c[k].x + offset * nx, c[k].y + offset * ny};
    }
    return true;
}
