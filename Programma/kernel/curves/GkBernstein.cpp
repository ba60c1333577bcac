// Rational Bernstein functions f = Σ Bk·Nk / Σ Bk·Dk on [0, 1]: bounds from
// the ratios Nk/Dk, Newton on f', branch-and-bound searches, and the nearest
// point of a Bézier piece built on them.

#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkVector.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Bounds the branch and bound searches on degenerate input.
constexpr int32_t kMaxSearchDepth = 60;

// Asks for zero derivatives, so nd receives just N and D at t. The quotient is taken unchecked: D
// must not vanish at t.
double value_at(const double* pairs, int32_t n, double t)
{
    double nd[2];
    gk_bezier_derivs(pairs, n, 2, t, 0, nd);
    return nd[0] / nd[1];
}

// With positive Dk, f(t) is a weighted mean of the ratios Nk/Dk, so their largest or smallest
// value bounds f on the whole interval. A denominator below ε breaks that argument and gives false
// with the outputs untouched.
bool ratio_extreme(const double* pairs, int32_t n, bool largest, double* value, int32_t* index)
{
    const double eps = gk::eps();
    double best = 0.0;
    int32_t at = -1;
    for (int32_t k = 0; k < n; ++k) {
        const double d = pairs[k * 2 + 1];
        if (d < eps)
            return false;
        const double r = pairs[k * 2] / d;
        // On ties the first index stays, except that the last pair wins a tie: ratios 1, 3, 3, 2
        // give index 1 for the maximum, while 3, 1, 3 give index 2.
        const bool better = at < 0 || (largest ? r > best : r < best) || (k == n - 1 && r == best);
        if (better) {
            best = r;
            at = k;
        }
    }
    *value = best;
    *index = at;
    return at >= 0;
}

} // namespace

bool gk_bernstein_ratio_max(const double* pairs, int32_t n, double* value, int32_t* index)
{
    return ratio_extreme(pairs, n, true, value, index);
}

bool gk_bernstein_ratio_min(const double* pairs, int32_t n, double* value, int32_t* index)
{
    return ratio_extreme(pairs, n, false, value, index);
}

// Finds both bounds and the turn test in one pass. The denominators are not checked here, so
// callers must have made sure that they are nonzero.
bool gk_bernstein_ratio_bounds(const double* pairs, int32_t n, int32_t value_offset, double* max,
                               int32_t* max_index, double* min, int32_t* min_index)
{
    const double delta = gk::delta();
    bool rising = true;
    bool falling = true;
    double previous = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        const double r = pairs[k * 2 + value_offset] / pairs[k * 2 + 1];
        if (k == 0 || r > *max) {
            *max = r;
            *max_index = k;
        }
        if (k == 0 || r < *min) {
            *min = r;
            *min_index = k;
        }
        // Each ratio is compared with its neighbour only. For 0, 2, 1 the rise clears falling and
        // the drop clears rising, so the result is true; a constant sequence clears neither and
        // gives false.
        if (k > 0) {
            if (r < previous - delta)
                rising = false;
            if (r > previous + delta)
                falling = false;
        }
        previous = r;
    }
    return !rising && !falling;
}

// Newton on g = D·N' - N·D' (the numerator of f').
bool gk_bernstein_newton(const double* pairs, int32_t n, double t0, double* t, double* value)
{
    const double fine = gk_get_fine_tolerance();
    double u = t0;
    for (int32_t step = 0; step < 10; ++step) {
        double d[6];
        gk_bezier_derivs(pairs, n, 2, u, 2, d);
        const double N = d[0], D = d[1], N1 = d[2], D1 = d[3], N2 = d[4], D2 = d[5];
        // This is g': the D'·N' terms of the product rule cancel. For the pairs (0, 1), (-0.5, 1),
        // (0, 1), where f = t² - t, a start at 0.25 has N' = -0.5 and N'' = 2, so the step is 0.25
        // and lands on the minimum at 0.5.
        const double den = D * N2 - N * D2;
        if (den == 0.0 || !std::isfinite(den)) {
            *t = u;
            return false;
        }
        const double change = -(D * N1 - N * D1) / den;
        u += change;
        // Leaving [0, 1] ends the iteration instead of being clamped and continued. t then reports
        // the end that was crossed, and NaN falls to 0.
        if (u < 0 || u > 1 || !std::isfinite(u)) {
            *t = u > 1 ? 1.0 : 0.0;
            return false;
        }
        // Convergence is judged by the step length alone, so the point found may be a minimum, a
        // maximum or a flat inflection; callers have to sort that out.
        if (std::fabs(change) <= fine) {
            *t = u;
            if (value)
                *value = value_at(pairs, n, u);
            return true;
        }
    }
    *t = u;
    return false;
}

namespace {

// State shared by the whole recursion. Newton works on whole, in the parameter of [0, 1], while
// the pairs passed down shrink; best and best_t carry the record that prunes later intervals.
struct ExtremumSearch {
    const double* whole;
    int32_t n;
    bool maximum;
    double best;
    double best_t;
};

// Branch and bound on [a, b], with pairs being f restricted to that interval. The ratio bound
// decides whether the interval can still improve best; if so, it is cut near the likely extremum
// and both parts are searched.
void search_extremum(ExtremumSearch& s, const double* pairs, double a, double b, int32_t depth)
{
    const double delta = gk::delta();
    double bound;
    int32_t index;
    if (!(s.maximum ? gk_bernstein_ratio_max(pairs, s.n, &bound, &index)
                    : gk_bernstein_ratio_min(pairs, s.n, &bound, &index)))
        return;
    // An interval that cannot beat the best by more than δ is dropped, so the value found may miss
    // the true extreme by up to δ.
    if (s.maximum ? bound <= s.best + delta : bound >= s.best - delta)
        return;
    // With fewer than three pairs f is monotone, and its end values have already been compared.
    // The negated test on the width also stops on NaN.
    if (depth >= kMaxSearchDepth || s.n < 3 || !(b - a > gk::eps()))
        return;
    const double h = (b - a) / (s.n - 1);
    // Control ratio k belongs roughly to the parameter a + k·h, which makes it a natural start for
    // Newton.
    double candidate = a + index * h;
    double refined;
    if (gk_bernstein_newton(s.whole, s.n, candidate, &refined, nullptr))
        candidate = refined;
    // Newton ran on the whole function and may have left [a, b]. The clamp brings the cut back and
    // keeps it one spacing h away from both ends, so both parts shrink. With n = 3, h is half the
    // width and the cut falls on the middle whatever Newton found.
    candidate = std::clamp(candidate, a + h, b - h);
    std::vector<double> halves(static_cast<size_t>(2 * s.n - 1) * 2);
    gk_bezier_split(pairs, s.n, 2, (candidate - a) / (b - a), halves.data());
    // Point n - 1 of the split belongs to both parts and lies on the function itself, so its ratio
    // is a value f really takes and may replace best.
    const double* shared = &halves[(s.n - 1) * 2];
    const double f = shared[0] / shared[1];
    if (s.maximum ? f > s.best : f < s.best) {
        s.best = f;
        s.best_t = candidate;
    }
    // The left part goes first; any improvement it makes to best helps to prune the right part.
    search_extremum(s, halves.data(), a, candidate, depth + 1);
    search_extremum(s, &halves[(s.n - 1) * 2], candidate, b, depth + 1);
}

} // namespace

bool gk_bernstein_extremum(const double* pairs, int32_t n, bool find_maximum, double* t, double* value)
{
    const double eps = gk::eps();
    if (n < 1 || !(pairs[1] > eps) || !(pairs[(n - 1) * 2 + 1] > eps))
        return false;
    const double f0 = pairs[0] / pairs[1];
    const double f1 = pairs[(n - 1) * 2] / pairs[(n - 1) * 2 + 1];
    // Seeding with the better end matters because the recursion only evaluates interior cuts.
    // Equal ends keep t = 0.
    ExtremumSearch s{pairs, n, find_maximum, f0, 0.0};
    if (find_maximum ? f1 > f0 : f1 < f0) {
        s.best = f1;
        s.best_t = 1.0;
    }
    search_extremum(s, pairs, 0.0, 1.0, 0);
    *t = s.best_t;
    *value = s.best;
    return true;
}

namespace {

// State shared by the recursion and add_record. a and b are the caller's range, tag is copied into
// each record, and ok turns false once a record cannot be stored, though the search goes on.
struct StationarySearch {
    const double* whole;
    int32_t n;
    double a;
    double b;
    int32_t tag;
    GkList* list;
    bool ok;
};

// Appends a record; one within ε after the last merges with it, a
// classified record lending the last one its kind.
void add_record(StationarySearch& s, double t, double value, int32_t kind)
{
    GkExtremum* last = static_cast<GkExtremum*>(gk_list_last_item(s.list));
    // The difference is signed, so records must arrive in increasing t; a smaller t would also be
    // merged into the last record. The merged record keeps its own t.
    if (last && t - last->t <= gk::eps()) {
        if (kind != 0) {
            last->kind = kind;
            last->value = value;
        }
        return;
    }
    GkExtremum* record = gk::alloc_record<GkExtremum>();
    if (!record || !gk_list_append(s.list, record)) {
        gk_mem_free(record);
        s.ok = false;
        return;
    }
    *record = GkExtremum{t, s.tag, value, kind};
}

// Interval [u0, u1] of the whole function's own parameter, mapped to a..b when recorded.
void search_stationary(StationarySearch& s, const double* pairs, double u0, double u1, int32_t depth)
{
    const double eps = gk::eps();
    const double delta = gk::delta();
    const int32_t n = s.n;
    auto map = [&](double u) { return s.a + u * (s.b - s.a); };
    double max, min;
    int32_t max_index, min_index;
    const bool turns = gk_bernstein_ratio_bounds(pairs, n, 0, &max, &max_index, &min, &min_index);
    // Monotone ratios mean a monotone f, as a Bernstein form crosses any level no more often than
    // its ratios do. Such an interval needs no further cut, nor does one that is too short, too
    // flat or too deep.
    if (turns && depth < kMaxSearchDepth && u1 - u0 > delta && max - min > delta) {
        const double middle = (n - 1) / 2.0;
        // Starts from the extreme ratio nearer the middle of the polygon. With n = 5, a minimum at
        // index 1 and a maximum at index 4 lie 1 and 2 away from index 2, so the minimum is used.
        const bool use_min = std::fabs(min_index - middle) <= std::fabs(max_index - middle);
        const int32_t index = use_min ? min_index : max_index;
        double local;
        const bool converged =
            gk_bernstein_newton(pairs, n, static_cast<double>(index) / (n - 1), &local, nullptr);
        // Newton runs on the local pairs here, so local is relative to [u0, u1]. A root at either
        // end would give an empty part, so the interval is halved instead and nothing is recorded
        // for it at this level.
        const bool inside = converged && local > eps && local < 1 - eps;
        double split = inside ? local : converged ? local : 0.5;
        if (!(split > eps && split < 1 - eps))
            split = 0.5;
        std::vector<double> halves(static_cast<size_t>(2 * n - 1) * 2);
        gk_bezier_split(pairs, n, 2, split, halves.data());
        const double um = u0 + split * (u1 - u0);
        // Left part, cut, right part: this order delivers the records in increasing t as
        // add_record needs. Both parts also report the cut as kind 0, which merges with the
        // classified record.
        search_stationary(s, halves.data(), u0, um, depth + 1);
        if (inside) {
            const double* shared = &halves[(n - 1) * 2];
            add_record(s, map(um), shared[0] / shared[1], use_min ? -1 : 1);
        }
        search_stationary(s, &halves[(n - 1) * 2], um, u1, depth + 1);
        return;
    }
    // Ends shared by neighbouring leaves merge into one record. A cut at 0.5 that is no stationary
    // point therefore stays in the list with kind 0.
    add_record(s, map(u0), pairs[0] / pairs[1], 0);
    add_record(s, map(u1), pairs[(n - 1) * 2] / pairs[(n - 1) * 2 + 1], 0);
}

// Sign of the first change of the ratios seen from one end (step ±1 through the pairs).
int32_t first_change(const double* pairs, int32_t n, int32_t from, int32_t step)
{
    const double delta = gk::delta();
    const double r0 = pairs[from * 2] / pairs[from * 2 + 1];
    for (int32_t k = from + step; k >= 0 && k < n; k += step) {
        const double r = pairs[k * 2] / pairs[k * 2 + 1];
        if (r > r0 + delta)
            return 1;
        if (r < r0 - delta)
            return -1;
    }
    return 0;
}

} // namespace

// Classifies the two ends itself and leaves the interior to search_stationary. Every denominator
// must exceed ε, since the ratio tests below divide by them. On false after a failed allocation
// the list may already hold some records.
bool gk_bernstein_stationary_points(const double* pairs, int32_t n, double a, double b, int32_t tag,
                                    GkList* list)
{
    const double eps = gk::eps();
    if (!list || n < 1)
        return false;
    for (int32_t k = 0; k < n; ++k)
        if (!(pairs[k * 2 + 1] > eps))
            return false;
    StationarySearch s{pairs, n, a, b, tag, list, true};
    const double fa = pairs[0] / pairs[1];
    const double fb = pairs[(n - 1) * 2] / pairs[(n - 1) * 2 + 1];
    const int32_t start = first_change(pairs, n, 0, 1);
    // A function constant within δ has no distinct extrema, so just its two ends are recorded,
    // unclassified.
    if (start == 0 || n < 2) {
        add_record(s, a, fa, 0);
        add_record(s, b, fb, 0);
        return s.ok;
    }
    // An end where f' vanishes is an extremum: a minimum when f rises away from it.
    auto flat_at = [&](int32_t i, int32_t j) {
        const double* p = pairs + i * 2;
        const double* q = pairs + j * 2;
        // Divided by the positive product of the denominators, this asks whether the two
        // neighbouring ratios differ by at most ε, which is when f' vanishes at that end.
        return p[1] * q[1] * eps >= std::fabs(p[1] * q[0] - p[0] * q[1]);
    };
    // Recorded before the search, so that the search's own kind 0 record for a merges into this
    // one and the kind survives. The end b is handled after the search, where it lends its kind to
    // the record already there.
    if (flat_at(0, 1))
        add_record(s, a, fa, start > 0 ? -1 : 1);
    search_stationary(s, pairs, 0.0, 1.0, 0);
    const int32_t end = first_change(pairs, n, n - 1, -1);
    if (end != 0 && flat_at(n - 1, n - 2))
        add_record(s, b, fb, end > 0 ? -1 : 1);
    return s.ok;
}

// Moves q to the origin and multiplies the piece by itself, which gives the squared distance |C(t)
// - q|² as a rational function of 2n - 1 pairs. Its minimum is the nearest point of the base
// curve; with an offset, its stationary points are only candidates.
bool gk_bezier_nearest_point(const double* piece, int32_t n, double offset, const GkPoint* q, double* t,
                             GkPoint* point, double* distance)
{
    const double eps = gk::eps();
    std::vector<double> rel(static_cast<size_t>(n) * 3);
    gk_bezier_rel_points(piece, n, q, rel.data());
    const int32_t m = 2 * n - 1;
    std::vector<double> f(static_cast<size_t>(m) * 2);
    gk_bezier_distance_function(rel.data(), n, rel.data(), n, f.data());
    double best_t = 0.0;
    double best_value = 0.0;
    if (std::fabs(offset) > eps) {
        // The offset curve shares the base curve's normals, so the feet lie at
        // the base curve's stationary points; keep the minima of the moved curve.
        GkList* candidates = gk_list_new();
        if (!candidates)
            return false;
        gk_bernstein_stationary_points(f.data(), m, 0.0, 1.0, 0, candidates);
        bool found = false;
        for (GkNode* node = gk_list_first(candidates); node; node = node->next) {
            const GkExtremum* e = static_cast<const GkExtremum*>(node->item);
            GkPoint c[3];
            if (!gk_bezier_eval(piece, n, offset, e->t, 2, c))
                continue;
            const GkPoint r{c[0].x - q->x, c[0].y - q->y};
            // This sum is half the second derivative of the squared distance to the moved curve.
            // Where it is not positive the candidate is no strict minimum: on a circle around q
            // the two terms cancel.
            if (!(gk_vector_dot(&r, &c[2]) + gk_vector_dot(&c[1], &c[1]) > 0))
                continue;
            const double value = gk_vector_dot(&r, &r);
            // The strict comparison keeps the smallest t among equally near candidates.
            if (!found || value < best_value) {
                found = true;
                best_value = value;
                best_t = e->t;
            }
        }
        // Frees the records along with the list; the winning t and value have been copied out by
        // now.
        gk_list_free_with(candidates, gk_free);
        if (!found)
            return false;
    } else {
        if (!gk_bernstein_extremum(f.data(), m, false, &best_t, &best_value))
            return false;
        const bool at_start = std::fabs(best_t) <= eps;
        const bool at_end = std::fabs(best_t - 1) <= eps;
        // An end counts only if the curve is perpendicular to the line to q there. For the segment
        // (0, 0) to (1, 0), q = (-1, 0) gives a dot product of 1 and false, while q = (0, 2) gives
        // 0 and distance 2.
        if (at_start || at_end) {
            GkPoint p;
            GkPoint dir;
            if (!(at_start ? gk_bezier_start_point_dir(piece, n, 0.0, &p, &dir)
                           : gk_bezier_end_point_dir(piece, n, 0.0, &p, &dir)))
                return false;
            const GkPoint r{p.x - q->x, p.y - q->y};
            // Scaling by the size of dir makes the test independent of its length, which depends
            // on weights and point spacing.
            if (std::fabs(gk_vector_dot(&dir, &r)) > (std::fabs(dir.x) + std::fabs(dir.y)) * eps)
                return false;
        }
    }
    *t = best_t;
    // best_value is a squared distance; rounding may leave it slightly below zero, which is
    // reported as 0.
    if (distance)
        *distance = best_value > 0 ? std::sqrt(best_value) : 0.0;
    if (point) {
        GkPoint c[1];
        if (!gk_bezier_eval(piece, n, offset, best_t, 0, c))
            return false;
        *point = c[0];
    }
    return true;
}
