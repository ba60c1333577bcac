// B-spline records, span location and evaluation.

#include "kernel/curves/GkSpline.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkSplineBasis.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Allocates the record first, then its two arrays: count control points and count + order knots,
// whose values the caller must fill in. A count or order below 1 gives null.
GkSplineData* gk_spline_data_new(int32_t count, int32_t order)
{
    if (count < 1 || order < 1)
        return nullptr;
    GkSplineData* data = gk::alloc_record<GkSplineData>();
    if (!data)
        return nullptr;
    data->ctrl = gk::alloc_array<GkHPoint>(count);
    // Widening before the addition keeps count + order from overflowing 32 bits.
    data->knots = gk::alloc_array<double>(static_cast<int64_t>(count) + order);
    data->cache = nullptr;
    data->offset = 0.0;
    data->count = count;
    data->order = order;
    // -1 marks a record without a cache, which gk_spline_data_copy tells apart from a cache
    // holding 0 entries.
    data->cache_count = -1;
    // Either array may have failed; cache is already null here, so the free meets no unset
    // pointer.
    if (!data->ctrl || !data->knots) {
        gk_spline_data_free(data);
        return nullptr;
    }
    return data;
}

// Deep copy: control points, knots and any cache get their own storage, so both records can be
// freed independently. A failure part way frees the partial copy and returns null.
GkSplineData* gk_spline_data_copy(const GkSplineData* data)
{
    GkSplineData* copy = gk_spline_data_new(data->count, data->order);
    if (!copy)
        return nullptr;
    std::memcpy(copy->ctrl, data->ctrl, sizeof(GkHPoint) * static_cast<size_t>(data->count));
    std::memcpy(copy->knots, data->knots, sizeof(double) * static_cast<size_t>(data->count + data->order));
    copy->offset = data->offset;
    if (data->cache_count >= 0) {
        copy->cache = gk::alloc_array<GkSplineSpecialPoint>(data->cache_count);
        if (!copy->cache) {
            gk_spline_data_free(copy);
            return nullptr;
        }
        if (data->cache_count > 0)
            std::memcpy(copy->cache, data->cache,
                        sizeof(GkSplineSpecialPoint) * static_cast<size_t>(data->cache_count));
        copy->cache_count = data->cache_count;
    }
    return copy;
}

void gk_spline_data_free(GkSplineData* data)
{
    if (!data)
        return;
    gk_mem_free(data->ctrl);
    gk_mem_free(data->knots);
    gk_mem_free(data->cache);
    gk_mem_free(data);
}

void gk_spline_set_range(const GkSplineData* data, GkCurveParam* start, GkCurveParam* end)
{
    // The first order - 1 knots lie before the range. With order 4 and count 5 it runs from
    // knots[3] to knots[5], over spans 3 and 4; the end takes the span on its left, the last one
    // with a full set of control points.
    if (start)
        *start = GkCurveParam{data->knots[data->order - 1], data->order - 1};
    if (end)
        *end = GkCurveParam{data->knots[data->count], data->count - 1};
}

int32_t gk_spline_count(const GkSplineData* data)
{
    return data->count;
}

int32_t gk_spline_order(const GkSplineData* data)
{
    return data->order;
}

// Stores only the distance; control points and knots stay put, and gk_spline_eval_derivs applies
// the shift to what it evaluates.
void gk_spline_set_offset(GkSplineData* data, double offset)
{
    data->offset = offset;
}

bool gk_spline_range_inside(const GkSplineData* data, const GkCurveParam* from, const GkCurveParam* to)
{
    const double eps = gk::eps();
    return from->t > data->knots[data->order - 1] + eps && to->t < data->knots[data->count] - eps;
}

bool gk_spline_find_span(int32_t count, int32_t order, const double* knots, GkCurveParam* p)
{
    const double t = p->t;
    // The negated test also rejects a NaN parameter, and p stays unchanged on failure.
    if (!(t >= knots[order - 1] && t <= knots[count]))
        return false;
    // Clamping makes any hint usable; a near one just shortens the walk.
    int32_t index = std::clamp(p->index, order - 1, count - 1);
    // Steps over repeated knots, yet stops at count - 1 so that the range's end stays in the last
    // span. With order 3, count 4 and knots 0 0 0 1 2 2 2, t = 1 gives span 3, and so does t = 2.
    while (index < count - 1 && knots[index + 1] <= t)
        ++index;
    while (index >= order && t < knots[index])
        --index;
    p->index = index;
    return true;
}

bool gk_spline_normalize_param(const GkSplineData* data, GkCurveParam* p)
{
    return gk_spline_find_span(data->count, data->order, data->knots, p);
}

// Span L[p-1]..L[p]; Piegl and Tiller's scheme on the triangular table of
// knot differences.
void gk::basis_derivs(const double* L, int32_t order, double t, int32_t n, double* ders)
{
    const int32_t p = order - 1;
    // Derivatives above the degree are zero, so the table work stops at dn.
    const int32_t dn = std::min(n, p);
    // The upper triangle with its diagonal holds basis values, column j for degree j; below the
    // diagonal sit the knot differences that the derivative pass divides by.
    gk::Scratch<double, 64> ndu(static_cast<size_t>(order) * order);
    gk::Scratch<double, 16> left(order);
    gk::Scratch<double, 16> right(order);
    gk::Scratch<double, 32> a(2 * static_cast<size_t>(order));
    auto NDU = [&](int32_t i, int32_t j) -> double& { return ndu[static_cast<size_t>(i) * order + j]; };
    NDU(0, 0) = 1.0;
    for (int32_t j = 1; j <= p; ++j) {
        left[j] = t - L[p - j];
        right[j] = L[p - 1 + j] - t;
        double saved = 0.0;
        for (int32_t r = 0; r < j; ++r) {
            // This difference always covers the span itself, so it is positive as long as the span
            // has length; an empty span would divide by zero.
            NDU(j, r) = right[r + 1] + left[j - r];
            const double temp = NDU(r, j - 1) / NDU(j, r);
            NDU(r, j) = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        NDU(j, j) = saved;
    }
    for (int32_t k = 0; k <= n; ++k)
        for (int32_t j = 0; j <= p; ++j)
            ders[static_cast<size_t>(k) * order + j] = k == 0 ? NDU(j, p) : 0.0;
    // For each basis function r, a0 and a1 hold the coefficients of derivative k - 1 and k and
    // swap after each step, so two rows are enough.
    for (int32_t r = 0; r <= p; ++r) {
        double* a0 = &a[0];
        double* a1 = &a[order];
        a0[0] = 1.0;
        for (int32_t k = 1; k <= dn; ++k) {
            double d = 0.0;
            const int32_t rk = r - k;
            const int32_t pk = p - k;
            if (r >= k) {
                a1[0] = a0[0] / NDU(pk + 1, rk);
                d = a1[0] * NDU(rk, pk);
            }
            // j1 and j2 keep rk + j within 0..pk, the entries that exist in the table.
            const int32_t j1 = rk >= -1 ? 1 : -rk;
            const int32_t j2 = r - 1 <= pk ? k - 1 : p - r;
            for (int32_t j = j1; j <= j2; ++j) {
                a1[j] = (a0[j] - a0[j - 1]) / NDU(pk + 1, rk + j);
                d += a1[j] * NDU(rk + j, pk);
            }
            if (r <= pk) {
                a1[k] = -a0[k - 1] / NDU(pk + 1, r);
                d += a1[k] * NDU(r, pk);
            }
            ders[static_cast<size_t>(k) * order + r] = d;
            std::swap(a0, a1);
        }
    }
    // Multiplies row k by p·(p - 1)···(p - k + 1), which the loop above left out: 3, 6, 6 for a
    // cubic.
    double factor = p;
    for (int32_t k = 1; k <= dn; ++k) {
        for (int32_t j = 0; j <= p; ++j)
            ders[static_cast<size_t>(k) * order + j] *= factor;
        factor *= p - k;
    }
}

void gk_spline_span_derivs(const double* ctrl, int32_t order, const double* local_knots, int32_t dim,
                           double t, int32_t n, double* out)
{
    gk::Scratch<double, 64> ders(static_cast<size_t>(n + 1) * order);
    gk::basis_derivs(local_knots, order, t, n, ders.data());
    for (int32_t k = 0; k <= n; ++k) {
        for (int32_t c = 0; c < dim; ++c) {
            double s = 0.0;
            // Orders past the degree skip the sum and come out as zero.
            if (k < order)
                for (int32_t j = 0; j < order; ++j)
                    s += ders[static_cast<size_t>(k) * order + j] * ctrl[j * dim + c];
            out[k * dim + c] = s;
        }
    }
}

// Bézier point j is the blossom of the span at (a ×(p - j), b ×j), evaluated
// by de Boor's triangle with one argument per stage.
void gk_spline_span_to_bezier(const double* ctrl, int32_t order, const double* local_knots, int32_t dim,
                              double* out)
{
    const int32_t p = order - 1;
    const double* L = local_knots;
    // Degree 0 has no local knots, so L[p - 1] must not be read; the single point is its own
    // Bézier form.
    if (p == 0) {
        for (int32_t c = 0; c < dim; ++c)
            out[c] = ctrl[c];
        return;
    }
    const double a = L[p - 1];
    const double b = L[p];
    gk::Scratch<double, 64> work(static_cast<size_t>(order) * dim);
    for (int32_t j = 0; j <= p; ++j) {
        // The triangle overwrites work, so each Bézier point starts again from the control points.
        for (int32_t i = 0; i < order * dim; ++i)
            work[i] = ctrl[i];
        for (int32_t r = 1; r <= p; ++r) {
            const double u = r <= p - j ? a : b;
            // Going down in i keeps work[i - 1] at the previous stage's value until it has been
            // used.
            for (int32_t i = p; i >= r; --i) {
                const double lo = L[i - 1];
                const double hi = L[i + p - r];
                // With order 3 and local knots 0 0 1 2, point j = 2 uses u = 1: stage 1 gives
                // alpha 0.5 at i = 2, stage 2 gives alpha 1, so the result is the midpoint of the
                // last two control points.
                const double alpha = hi > lo ? (u - lo) / (hi - lo) : 0.0;
                for (int32_t c = 0; c < dim; ++c)
                    work[i * dim + c] = (1 - alpha) * work[(i - 1) * dim + c] + alpha * work[i * dim + c];
            }
        }
        for (int32_t c = 0; c < dim; ++c)
            out[j * dim + c] = work[p * dim + c];
    }
}

// Finds the span, differentiates the homogeneous points, divides by the weight and finally applies
// the offset. p.index is updated to the span found, so passing p on to a nearby evaluation
// shortens the search.
bool gk_spline_eval_derivs(const GkSplineData* data, GkCurveParam* p, int32_t n, GkPoint* out)
{
    if (!gk_spline_find_span(data->count, data->order, data->knots, p))
        return false;
    const int32_t order = data->order;
    const int32_t span = p->index;
    const bool moved = std::fabs(data->offset) > gk::eps();
    // The offset direction comes from the first derivative, so n derivatives of the moved curve
    // need n + 1 of the original.
    const int32_t nd = moved ? n + 1 : n;
    gk::Scratch<double, 48> ctrl(static_cast<size_t>(order) * 3);
    const double eps = gk::eps();
    for (int32_t j = 0; j < order; ++j) {
        const GkHPoint& h = data->ctrl[span - order + 1 + j];
        // One weight not above ε among the span's control points, or a NaN, fails the evaluation
        // before any division.
        if (!(h.w > eps))
            return false;
        ctrl[j * 3] = h.x;
        ctrl[j * 3 + 1] = h.y;
        ctrl[j * 3 + 2] = h.w;
    }
    gk::Scratch<double, 48> hom(static_cast<size_t>(nd + 1) * 3);
    // For order 4 and span 3 this passes control points 0..3 with the six knots from knots[1] to
    // knots[6].
    gk_spline_span_derivs(ctrl.data(), order, data->knots + span - order + 2, 3, p->t, nd, hom.data());
    gk::Scratch<GkHPoint, 16> h(nd + 1);
    for (int32_t k = 0; k <= nd; ++k)
        h[k] = GkHPoint{hom[k * 3], hom[k * 3 + 1], hom[k * 3 + 2]};
    if (!moved)
        return gk_rational_derivs(h.data(), n, out);
    gk::Scratch<GkPoint, 16> c(nd + 1);
    if (!gk_rational_derivs(h.data(), nd, c.data()))
        return false;
    return gk_offset_derivs(c.data(), data->offset, n, out);
}

// The tangent is the first derivative, offset included and not scaled to unit length. point may be
// null, tangent may not; neither is written on failure.
bool gk_spline_eval_tangent(const GkSplineData* data, GkCurveParam* p, GkPoint* point, GkPoint* tangent)
{
    GkPoint d[2];
    if (!gk_spline_eval_derivs(data, p, 1, d))
        return false;
    if (point)
        *point = d[0];
    *tangent = d[1];
    return true;
}
