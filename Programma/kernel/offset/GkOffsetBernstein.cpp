// Roots on [0, 1] of a polynomial in Bernstein form: the sign changes of the
// coefficients isolate them, Newton refines them, de Casteljau splits the
// rest. Recursion depth and iterations are bounded.

#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/intersect/GkIntersect.h"
#include "kernel/offset/GkOffset.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// An interval narrower than 2^-52 holds nothing a double can tell apart.
constexpr int kMaxDepth = 52;
// Both Newton loops share this limit. A loop that uses it up returns 0, and subdivide then splits
// the piece instead.
constexpr int kNewtonSteps = 10;

// Needs n >= 1, since b[0] is returned whatever n is. Works on a copy because each round
// overwrites the coefficients; up to 64 of them fit on the stack.
double decasteljau(const double* c, int32_t n, double t)
{
    double tmp[64];
    std::vector<double> heap;
    double* b = tmp;
    if (n > 64) {
        heap.assign(c, c + n);
        b = heap.data();
    } else {
        std::copy(c, c + n, b);
    }
    for (int32_t r = 1; r < n; ++r)
        for (int32_t i = 0; i < n - r; ++i)
            b[i] = (1 - t) * b[i] + t * b[i + 1];
    return b[0];
}

// Derivatives are again Bernstein polynomials, with scaled differences as coefficients: c = {1, 0,
// 1} gives d1 = {-2, 2} and d2 = {4}, that is 1 - 2t + 2t², -2 + 4t and 4. An empty derivative
// counts as 0, which keeps decasteljau from running on no coefficients.
struct Poly {
    std::vector<double> c;  // the coefficients on [0, 1]
    std::vector<double> d1; // first derivative
    std::vector<double> d2; // second derivative

    explicit Poly(const double* coeffs, int32_t n) : c(coeffs, coeffs + n)
    {
        for (int32_t i = 0; i + 1 < n; ++i)
            d1.push_back((n - 1) * (c[i + 1] - c[i]));
        const int32_t m = static_cast<int32_t>(d1.size());
        for (int32_t i = 0; i + 1 < m; ++i)
            d2.push_back((m - 1) * (d1[i + 1] - d1[i]));
    }
    double f(double t) const { return decasteljau(c.data(), static_cast<int32_t>(c.size()), t); }
    double f1(double t) const
    {
        return d1.empty() ? 0.0 : decasteljau(d1.data(), static_cast<int32_t>(d1.size()), t);
    }
    double f2(double t) const
    {
        return d2.empty() ? 0.0 : decasteljau(d2.data(), static_cast<int32_t>(d2.size()), t);
    }
};

// Sign changes are counted on the coefficients of the current piece, but Newton evaluates the full
// polynomial in poly_, so rounding from repeated splits does not move the roots. The Poly is held
// by reference and must outlive the finder.
class RootFinder
{
public:
    RootFinder(const Poly& poly, GkList* out) : poly_(poly), out_(out) {}

    // Adds a root or a zero interval [t, end] (GK_ROOT_ZERO_INTERVAL) in increasing order.
    void add(double t, double end, int32_t multiplicity)
    {
        const double eps = gk::eps();
        GkBernsteinRoot* last = static_cast<GkBernsteinRoot*>(gk_list_last_item(out_));
        if (last) {
            // Only the last record is compared, so callers must add in increasing t. An interval
            // starting within ε of that record extends it, or turns a root into an interval that
            // keeps its t; a root that close is dropped and the first multiplicity stays.
            const double reach = last->multiplicity < 0 ? last->end : last->t;
            if (multiplicity < 0 && std::fabs(t - reach) <= eps) {
                if (last->multiplicity < 0) {
                    last->end = std::max(last->end, end);
                } else {
                    last->end = end;
                    last->multiplicity = GK_ROOT_ZERO_INTERVAL;
                }
                return;
            }
            if (multiplicity >= 0 && std::fabs(t - reach) <= eps)
                return;
        }
        GkBernsteinRoot* root = gk::alloc_record<GkBernsteinRoot>();
        if (!root)
            return;
        *root = GkBernsteinRoot{t, multiplicity < 0 ? end : t, multiplicity};
        if (!gk_list_append(out_, root))
            gk_mem_free(root);
    }

    // Root of [a, b] by Newton from t0; returns its multiplicity (0: none).
    int32_t newton(double a, double b, double t0, double* root) const
    {
        const double eps = gk::eps();
        const double delta = gk::delta();
        double t = t0;
        double prev_t = t0;
        double prev_f = 0;
        for (int k = 0; k < kNewtonSteps; ++k) {
            const double f = poly_.f(t);
            const double f1 = poly_.f1(t);
            // Growing |f| means the iteration diverges or has reached rounding noise; the previous
            // point counts as a simple root only if its value was within δ.
            if (k > 0 && std::fabs(f) > std::fabs(prev_f)) {
                if (std::fabs(prev_f) > delta)
                    return 0;
                *root = prev_t;
                return 1;
            }
            // With a slope this small f / f1 is unreliable. A value near zero here suggests a
            // multiple root, a larger one no root nearby.
            if (std::fabs(f1) <= delta)
                return std::fabs(f) <= delta ? newton_multiple(a, b, t, root) : 0;
            const double step = f / f1;
            const double next = t - step;
            if (next < a || next > b)
                return 0;
            *root = next;
            if (std::fabs(step) <= eps)
                return 1;
            prev_f = f;
            prev_t = t;
            t = next;
        }
        return 0;
    }

    // Newton for a root of multiplicity m, estimated from f·f''/f'².
    int32_t newton_multiple(double a, double b, double t0, double* root) const
    {
        const double eps = gk::eps();
        double t = t0;
        int32_t m = 1;
        double prev_g = 0;
        double prev_step = 1;
        for (int k = 0; k < kNewtonSteps; ++k) {
            const double f = poly_.f(t);
            const double f1 = poly_.f1(t);
            const double f2 = poly_.f2(t);
            // Neither the estimate nor the step can be formed from vanishing derivatives, so the
            // point stands or falls by its value, with the m of the step before.
            if (!(std::fabs(f1) > eps && std::fabs(f2) > eps)) {
                *root = t;
                return std::fabs(f) <= eps ? m : 0;
            }
            // Near a root r of multiplicity m, f behaves like (t - r)^m and f·f''/f'² tends to (m
            // - 1)/m, so g tends to m. For (t - r)² the ratio is 1/2, g is 2, and the step 2·f/f'
            // = t - r lands on the root at once.
            const double g = 1 / (1 - f * f2 / (f1 * f1));
            // Tiny steps with a jumping estimate show that f and f' are down to rounding noise; m
            // still holds the previous estimate.
            if (k > 0 && std::fabs(prev_step) <= 1e-8 && std::fabs(g - prev_g) >= 0.2) {
                *root = t;
                return std::fabs(f) <= gk::delta() ? m : 0;
            }
            const double rounded = std::round(g);
            // The range test also fails for NaN and infinity, so the cast never sees a value that
            // does not fit.
            m = rounded >= 1 && rounded < 1e6 ? static_cast<int32_t>(rounded) : 1;
            const double step = g * f / f1;
            t = std::clamp(t - step, a, b);
            *root = t;
            if (std::fabs(step) <= eps)
                return m;
            prev_g = g;
            prev_step = step;
        }
        return 0;
    }

    // The roots of the piece c on [a, b]; z0 and z1 the known multiplicities at its ends.
    void subdivide(const std::vector<double>& c, double a, double b, int32_t z0, int32_t z1, int depth)
    {
        const int32_t n = static_cast<int32_t>(c.size());
        // A root of multiplicity z at an end makes the z coefficients there zero. When both ends
        // together account for all n, nothing but zero is left on the piece.
        if (z0 + z1 >= n) {
            add(a, b, GK_ROOT_ZERO_INTERVAL);
            return;
        }
        int changes = 0;
        int32_t best = -1;
        double best_jump = -1;
        int32_t last = -1;
        // Skips the coefficients known to be zero at the ends; after a split they hold rounding
        // noise whose signs would count as false changes.
        for (int32_t j = z0; j <= n - z1 - 1; ++j) {
            if (c[j] == 0)
                continue;
            if (last >= 0 && (c[j] > 0) != (c[last] > 0)) {
                ++changes;
                const double jump = std::fabs(c[j] - c[last]);
                if (jump > best_jump) {
                    best_jump = jump;
                    best = j;
                }
            }
            last = j;
        }
        // The number of roots inside is at most the number of sign changes and has the same
        // parity: none means no root, one means exactly one.
        if (changes == 0)
            return;
        // Aims halfway between the positions of coefficients best - 1 and best: {-1, -1, 1, 1} on
        // [0, 1] has best = 2 and gives 1.5 / 3 = 0.5.
        const double guess = a + (b - a) * (best - 0.5) / (n - 1);
        double root = guess;
        int32_t m = 0;
        // Several changes on a piece this narrow are taken for one multiple root, where plain
        // Newton converges slowly.
        if (changes == 1 || b - a > 0.001)
            m = newton(a, b, guess, &root);
        else
            m = newton_multiple(a, b, guess, &root);
        if (m > 0 && changes == 1) {
            add(root, root, m);
            return;
        }
        double split = (a + b) / 2;
        int32_t shared = 0;
        // Other roots may remain, so the piece is cut at the root found and both halves learn its
        // multiplicity. A root on the border cannot be a cut, as one half would be empty.
        if (m > 0 && root > a && root < b) {
            split = root;
            shared = m;
        }
        if (depth >= kMaxDepth) {
            add(split, split, shared > 0 ? shared : 1);
            return;
        }
        std::vector<double> halves(2 * n - 1);
        // The halves share the middle coefficient, hence 2n - 1 values with the right half
        // starting at n - 1.
        gk_bezier_split(c.data(), n, 1, (split - a) / (b - a), halves.data());
        const std::vector<double> left(halves.begin(), halves.begin() + n);
        const std::vector<double> right(halves.begin() + n - 1, halves.end());
        // Left half, cut, right half: this order gives add its increasing t.
        subdivide(left, a, split, z0, shared, depth + 1);
        if (shared > 0)
            add(split, split, shared);
        subdivide(right, split, b, shared, z1, depth + 1);
    }

private:
    const Poly& poly_;
    GkList* out_;
};

// Zero intervals across which the polynomial keeps its sign become touching ones.
void mark_touching_intervals(const Poly& poly, GkNode* from)
{
    for (GkNode* node = from; node; node = node->next) {
        GkBernsteinRoot* r = static_cast<GkBernsteinRoot*>(node->item);
        if (r->multiplicity != GK_ROOT_ZERO_INTERVAL)
            continue;
        // A plain root has end equal to t, so end serves for both kinds of neighbour. For an
        // interval 0.4..0.6 without neighbours the samples lie at 0.2 and 0.8.
        const double before = node->prev ? static_cast<GkBernsteinRoot*>(node->prev->item)->end : 0.0;
        const double after = node->next ? static_cast<GkBernsteinRoot*>(node->next->item)->t : 1.0;
        if (r->t <= 0 || r->end >= 1)
            continue; // an interval reaching an end has nothing to compare on that side
        const double fa = poly.f((before + r->t) / 2);
        const double fb = poly.f((r->end + after) / 2);
        if ((fa > 0) == (fb > 0))
            r->multiplicity = GK_ROOT_TOUCHING_INTERVAL;
    }
}

} // namespace

int32_t gk_bernstein_roots(const double* coeffs, int32_t n, GkList* roots)
{
    if (!coeffs || !roots || n < 2)
        return 0;
    const int32_t before = roots->count;
    // Remembers where the caller's records stop, so that only the new ones are checked for
    // touching intervals.
    GkNode* tail = roots->tail;
    const double eps = gk::eps();
    const double delta = gk::delta();
    // The roots do not depend on a positive factor: work on coefficients of
    // largest magnitude 1 so that the tolerances mean the same at any scale.
    double scale = 0;
    for (int32_t i = 0; i < n; ++i)
        scale = std::max(scale, std::fabs(coeffs[i]));
    std::vector<double> c(coeffs, coeffs + n);
    if (scale > 0)
        for (double& v : c)
            v /= scale;
    const Poly poly(c.data(), n);
    RootFinder finder(poly, roots);
    // Degrees 1 and 2 are solved directly. {-1, 3} scales to {-1/3, 1}, with slope 4/3 and root
    // 0.25. Roots up to ε outside [0, 1] are clamped onto the end.
    if (n <= 3) {
        double r[2];
        int32_t m[2] = {1, 1};
        const int32_t k =
            n == 2 ? gk_solve_linear(c[1] - c[0], c[0], r, m) : gk_solve_bernstein2(c[0], c[1], c[2], r, m);
        if (k < 0)
            finder.add(0.0, 1.0, GK_ROOT_ZERO_INTERVAL);
        for (int32_t i = 0; i < k; ++i)
            if (r[i] >= -eps && r[i] <= 1 + eps)
                finder.add(std::clamp(r[i], 0.0, 1.0), 0.0, m[i]);
        return roots->count - before;
    }
    // Leading coefficients within δ count as a root at 0 of that multiplicity: {0, 0, 1, 1} is 3t²
    // - 2t³, with a double root there.
    int32_t z0 = 0;
    while (z0 < n && std::fabs(c[z0]) <= delta)
        ++z0;
    if (z0 == n) {
        finder.add(0.0, 1.0, GK_ROOT_ZERO_INTERVAL);
        return roots->count - before;
    }
    int32_t z1 = 0;
    // Needs no bound: z0 < n guarantees a coefficient above δ that stops it.
    while (std::fabs(c[n - 1 - z1]) <= delta)
        ++z1;
    if (z0 > 0)
        finder.add(0.0, 0.0, z0);
    finder.subdivide(c, 0.0, 1.0, z0, z1, 0);
    if (z1 > 0)
        finder.add(1.0, 1.0, z1);
    mark_touching_intervals(poly, tail ? tail->next : roots->head);
    return roots->count - before;
}
