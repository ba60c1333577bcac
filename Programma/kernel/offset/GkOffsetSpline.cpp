// Spline offsets: a conic or B-spline keeps its control data and carries the
// offset distance; it is split into the parameter runs where 1 + D·κ > 0.
// An order-2 spline is offset through its control polygon with mitred corners.

#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/curves/GkVector.h"
#include "kernel/offset/GkOffset.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

// kNewtonStep is a parameter distance with two uses: Newton has converged once its last step is no
// longer than this, and a bracket this narrow is not halved again.
constexpr int kNewtonSteps = 10;
constexpr double kNewtonStep = 1e-7;
constexpr int kMaxNudges = 100;
constexpr int kMaxBisections = 200;

// 1 + D·κ of the base curve at p; nothing where the curvature is undefined.
std::optional<double> regularity(const GkSplineData* data, double total, GkCurveParam* p)
{
    double kappa = 0;
    // The call gets a distance of 0.0, and the offset enters only through total below. Adding it
    // in both places would count it twice.
    if (!gk_spline_offset_curvature(data, 0.0, p, &kappa))
        return std::nullopt;
    // With total = -2, a curvature of 0.25 gives 0.5, which is regular, while a curvature of 1
    // gives -1: there the offset runs backwards against the base curve.
    return 1 + total * kappa;
}

GkCurveParam make_param(const GkSplineData* data, double t, int32_t hint)
{
    // The hint need not be the right span for t, since normalizing follows. Callers pass the span
    // of a nearby parameter or the mean of two.
    GkCurveParam p{t, hint};
    gk_spline_normalize_param(data, &p);
    return p;
}

class CuspFinder
{
public:
    // The distance is added to the offset the data already carries, because curvature is measured
    // on the base curve. Data with offset 3 moved by 2 more is tested with 5.
    CuspFinder(const GkSplineData* data, double distance) : data_(data), total_(data->offset + distance) {}

    double total() const { return total_; }

    // The parameter between p and r where 1 + D·κ crosses zero, nudged to the regular side.
    bool find(const GkCurveParam& p, const GkCurveParam& r, GkCurveParam* out)
    {
        // One budget covers the whole recursion of a single find. It is refilled here because
        // search counts it down and may branch into both halves.
        budget_ = kMaxBisections;
        return search(p, r, out);
    }

private:
    bool search(const GkCurveParam& p, const GkCurveParam& r, GkCurveParam* out)
    {
        // The negated test also rejects a NaN parameter, which r.t <= p.t would let through.
        if (--budget_ < 0 || !(r.t > p.t))
            return false;
        GkCurveParam m = make_param(data_, (p.t + r.t) / 2, (p.index + r.index) / 2);
        // Newton is tried afresh on each smaller bracket, so halving only has to go on until the
        // midpoint is a good enough start.
        if (newton(p, r, m, out))
            return true;
        GkCurveParam pm = p;
        GkCurveParam rr = r;
        const std::optional<double> gm = regularity(data_, total_, &m);
        const std::optional<double> gp = regularity(data_, total_, &pm);
        if (r.t - p.t <= kNewtonStep) {
            // Too narrow for another step: the regular end is the crossing.
            const std::optional<double> gr = regularity(data_, total_, &rr);
            if (gp && gr && (*gp >= 0) != (*gr >= 0)) {
                *out = *gp >= 0 ? p : r;
                return true;
            }
            return false;
        }
        // Without a value at the midpoint or the left end there is no sign to choose a half by, so
        // both are searched, left first. This branching is what the budget keeps in check.
        if (!gm || !gp)
            return search(p, m, out) || search(m, r, out);
        // A sign change between p and m puts a crossing in the left half. Otherwise the right half
        // is taken without testing r, so the caller must pass a bracket whose ends differ in sign.
        if ((*gp > 0) != (*gm > 0))
            return search(p, m, out);
        return search(m, r, out);
    }

    // Newton on f = 1 + D·κ from start within [p, r].
    bool newton(const GkCurveParam& p, const GkCurveParam& r, const GkCurveParam& start,
                GkCurveParam* out) const
    {
        const double delta = gk::delta();
        GkCurveParam t = start;
        double last_step = 1;
        double prev_f = 0;
        double slope = 0;
        int iterations = 0;
        for (; iterations < kNewtonSteps && std::fabs(last_step) > kNewtonStep; ++iterations) {
            // The derivatives must be those of the base curve, as f brings in the offset itself.
            // Zeroing the offset in a local copy leaves the caller's data as it was.
            GkSplineData base = *data_;
            base.offset = 0;
            GkPoint d[4];
            if (!gk_spline_eval_derivs(&base, &t, 3, d))
                return false;
            // q is the squared speed. Curvature divides by its 1.5th power, so a point where the
            // curve nearly stands still ends the attempt.
            const double q = d[1].x * d[1].x + d[1].y * d[1].y;
            if (!(std::fabs(q) > delta))
                return false;
            const double q15 = q * std::sqrt(q);
            const double kappa = (d[1].x * d[2].y - d[1].y * d[2].x) / q15;
            const double f = total_ * kappa + 1;
            // This is the derivative of kappa by the parameter, from the quotient rule, hence the
            // need for third derivatives. The derivative of f is total_ times it.
            slope = (d[1].x * d[3].y - d[1].y * d[3].x) / q15 -
                    3 * (d[1].x * d[2].x + d[1].y * d[2].y) * kappa / q;
            if (!(std::fabs(slope) > delta))
                return false;
            // A residual that grows means the iteration is moving away from the root. Giving up
            // returns control to search, which halves the bracket.
            if (iterations > 0 && std::fabs(f) > std::fabs(prev_f))
                return false;
            prev_f = f;
            const double step = std::fabs(total_) > delta ? f / (total_ * slope) : kappa / slope;
            double next = t.t - step;
            // Only the second and third steps may overshoot, and they are pulled halfway to the
            // bound passed: from 0.9 with r at 1, a step to 1.4 becomes 0.95. Any other overshoot
            // fails.
            if (next < p.t || next > r.t) {
                if (iterations == 0 || iterations > 2)
                    return false;
                next = (t.t + (next < p.t ? p.t : r.t)) / 2;
            }
            last_step = next - t.t;
            t = make_param(data_, next, t.index);
        }
        if (std::fabs(last_step) > kNewtonStep)
            return false;
        // Step onto the regular side.
        const double nudge = std::fabs(last_step) > 0 ? std::fabs(last_step) : kNewtonStep * 1e-3;
        // total_ * slope is the derivative of f, so its sign tells which way along the parameter f
        // rises towards the regular side.
        const double sense = total_ * slope > 0 ? 1 : -1;
        for (int k = 0;; ++k) {
            GkCurveParam probe = t;
            const std::optional<double> g = regularity(data_, total_, &probe);
            if (!g || *g >= 0)
                break;
            if (k == kMaxNudges)
                return false;
            t = make_param(data_, t.t + sense * nudge, t.index);
        }
        *out = t;
        return true;
    }

    const GkSplineData* data_;
    double total_;
    int budget_ = 0;
};

bool append_run(GkList* runs, const GkCurveParam& a, const GkCurveParam& b)
{
    // The record belongs to the list once appended. Until then it must be freed here.
    GkOffsetRun* run = gk::alloc_record<GkOffsetRun>();
    if (!run)
        return false;
    *run = GkOffsetRun{a, b};
    if (!gk_list_append(runs, run)) {
        gk_mem_free(run);
        return false;
    }
    return true;
}

// --- Order 2: the control polygon ---

bool unit_dir(const GkHPoint& a, const GkHPoint& b, GkPoint* u)
{
    const GkPoint v{b.x - a.x, b.y - a.y};
    return gk_vector_unit(&v, u);
}

// P moved by d; with both directions the mitre point of the two offset lines.
bool vertex_offset(const GkPoint& p, const GkPoint* u1, const GkPoint* u2, double d, GkPoint* out)
{
    if (!u1 && !u2)
        return false;
    // A lone direction moves the point along that segment's normal, to the right for positive d:
    // direction (1, 0) with d = 1 gives (0, -1).
    if (!u1 || !u2) {
        const GkPoint* u = u1 ? u1 : u2;
        *out = GkPoint{p.x + d * u->y, p.y - d * u->x};
        return true;
    }
    // h is the sine of the turn. For directions (1, 0) then (0, 1) with d = 1, h is 1 and the
    // point moves by (1, -1), where the lines y = -1 and x = 1 meet.
    const double h = u1->x * u2->y - u1->y * u2->x;
    if (std::fabs(h) > gk::eps()) {
        *out = GkPoint{p.x + d / h * (u1->x - u2->x), p.y + d / h * (u1->y - u2->y)};
        return true;
    }
    // Parallel directions have no single meeting point. Going straight on, both offset lines
    // coincide and the normal serves; on a reversal they lie on opposite sides, so there is no
    // mitre.
    if (gk_vector_dot(u1, u2) >= 0) {
        *out = GkPoint{p.x + d * u1->y, p.y - d * u1->x};
        return true;
    }
    return false;
}

// Reads points.size() + 2 values from knots, the knot count of an order-2 spline, so the caller
// must have that many left from the pointer on.
GkCurve* order2_curve(const std::vector<GkPoint>& points, const double* knots)
{
    const int32_t m = static_cast<int32_t>(points.size());
    GkSplineData* data = gk_spline_data_new(m, 2);
    GkCurve* curve = data ? gk_curve_new_empty() : nullptr;
    if (!curve) {
        gk_spline_data_free(data);
        return nullptr;
    }
    for (int32_t i = 0; i < m; ++i)
        data->ctrl[i] = GkHPoint{points[i].x, points[i].y, 1.0};
    for (int32_t i = 0; i < m + 2; ++i)
        data->knots[i] = knots[i];
    curve->type = GK_TYPE_SPLINE;
    curve->data = data;
    gk_spline_set_range(data, &curve->start, &curve->end);
    gk_curve_update_box(curve);
    return curve;
}

int32_t offset_polygon(const GkCurve* curve, double d, GkList* out)
{
    const GkSplineData* data = static_cast<const GkSplineData*>(curve->data);
    const int32_t n = data->count;
    const GkHPoint* c = data->ctrl;
    if (n < 2)
        return 0;
    auto point = [&](int32_t i) { return GkPoint{c[i].x, c[i].y}; };
    std::vector<GkPoint> dirs(n - 1);
    std::vector<bool> has_dir(n - 1);
    for (int32_t i = 0; i + 1 < n; ++i)
        has_dir[i] = unit_dir(c[i], c[i + 1], &dirs[i]);
    // On a closed polygon the seam is a corner like any other. One mitre point, computed once,
    // starts the first run and ends the last, so the two meet exactly.
    GkPoint closing{};
    bool closed = n > 2 && gk::coincide(point(0), point(n - 1)) && has_dir[0] && has_dir[n - 2] &&
                  vertex_offset(point(0), &dirs[n - 2], &dirs[0], d, &closing);
    int32_t appended = 0;
    int32_t first = 0;
    std::vector<GkPoint> run;
    while (first < n - 1) {
        run.clear();
        if (!has_dir[first]) {
            ++first;
            continue;
        }
        GkPoint start;
        if (first == 0 && closed)
            start = closing;
        else
            vertex_offset(point(first), nullptr, &dirs[first], d, &start);
        run.push_back(start);
        int32_t i = first + 1;
        int32_t next = n - 1;
        for (; i < n; ++i) {
            GkPoint q;
            bool ok;
            if (i == n - 1) {
                ok = closed ? (q = closing, true) : vertex_offset(point(i), &dirs[i - 1], nullptr, d, &q);
            } else {
                // has_dir[i] guards the next segment. The previous one is known to have a
                // direction, from the check on first or from this test in the round before.
                ok = has_dir[i] && vertex_offset(point(i), &dirs[i - 1], &dirs[i], d, &q);
            }
            const GkPoint& last = run.back();
            const GkPoint step{q.x - last.x, q.y - last.y};
            const GkPoint source{c[i].x - c[i - 1].x, c[i].y - c[i - 1].y};
            const bool same = std::fabs(q.x - last.x) <= gk::eps() && std::fabs(q.y - last.y) <= gk::eps();
            // A run ends where no mitre exists, where the new segment has no length, or where it
            // points against its source segment because the neighbouring offsets have passed each
            // other.
            if (!ok || same || gk_vector_dot(&step, &source) < 0) {
                if (i == first + 1) {
                    // Not even one segment: keep it, ended along its own normal.
                    vertex_offset(point(i), &dirs[i - 1], nullptr, d, &q);
                    run.push_back(q);
                    next = i;
                } else {
                    // The segment that failed starts the next run, this time from its own normal.
                    // If i = 3 fails in a run from 0, points 0 to 2 are kept and the next run
                    // begins at 2.
                    next = i - 1;
                }
                break;
            }
            run.push_back(q);
        }
        if (run.size() >= 2) {
            // Starting the knots at first gives each point the knot it had in the source, so
            // pieces keep the source's parameters.
            GkCurve* piece = order2_curve(run, data->knots + first);
            if (!piece || !gk_list_append(out, piece)) {
                gk_curve_free(piece);
                return appended;
            }
            ++appended;
        }
        first = next > first ? next : first + 1;
    }
    return appended;
}

} // namespace

// Walks the special points in parameter order, keeping whether the offset is regular at the
// current place, and has CuspFinder locate each change of sign. Only the ends and the special
// points are tested, so the result relies on these including the curvature extremes. Returns the
// number of runs added by this call; earlier entries in the list are not counted.
int32_t gk_spline_offset_runs(GkSplineData* data, const GkCurveParam* start, const GkCurveParam* end,
                              double distance, GkList* runs)
{
    if (!data || !start || !end || !runs)
        return 0;
    const int32_t before = runs->count;
    const int32_t count = gk_spline_special_points(data);
    CuspFinder finder(data, distance);
    const double total = finder.total();
    const double eps = gk::eps();
    GkCurveParam a = *start;
    GkCurveParam b = *end;
    GkCurveParam probe = a;
    const std::optional<double> ga = regularity(data, total, &probe);
    // An undefined curvature at the start counts as regular, as it does at the end in finish.
    bool inside = !ga || *ga >= 0;
    GkCurveParam run_start = a;
    GkCurveParam p = a;
    // Closes the walk with the stretch from the last special point to b, which may hold one more
    // crossing. If none is found while inside, the run goes through to b.
    auto finish = [&]() {
        GkCurveParam pb = b;
        const std::optional<double> gb = regularity(data, total, &pb);
        const double g = gb ? *gb : 1.0;
        GkCurveParam x;
        if (inside) {
            if (g <= 0 && finder.find(p, b, &x))
                append_run(runs, run_start, x);
            else
                append_run(runs, run_start, b);
        } else if (g > 0 && finder.find(p, b, &x)) {
            append_run(runs, x, b);
        }
        return runs->count - before;
    };
    for (int32_t k = 0; k < count; ++k) {
        const GkSplineSpecialPoint& s = data->cache[k];
        if (s.t < a.t)
            continue;
        // Stopping here needs the cache sorted by rising parameter, as does the skip above.
        if (s.t > b.t)
            return finish();
        const GkCurveParam r{s.t, s.span};
        const double v = 1 + total * s.kappa;
        GkCurveParam x;
        // Values within eps of zero change nothing, so a point that merely touches zero does not
        // split the run. With total = -2 and curvatures 0.25, 1, 0.25, v is 0.5, -1, 0.5: one run
        // ends before the middle point and another starts after it.
        if (inside && v < -eps) {
            if (finder.find(p, r, &x)) {
                append_run(runs, run_start, x);
                inside = false;
            }
        } else if (!inside && v > eps) {
            if (finder.find(p, r, &x)) {
                run_start = x;
                inside = true;
            }
        }
        p = r;
    }
    return finish();
}

// Appends one curve for each non-empty run and returns how many were added; out owns them. A
// return of 0 covers unsuitable input as well as an offset with no regular part.
int32_t gk_spline_offset(const GkCurve* curve, double distance, GkList* out)
{
    if (!curve || !curve->data || !out || !gk_type_is_spline(curve->type))
        return 0;
    GkSplineData* data = static_cast<GkSplineData*>(curve->data);
    if (data->order == 2)
        return offset_polygon(curve, distance, out);
    GkList* runs = gk_list_new();
    if (!runs)
        return 0;
    gk_spline_offset_runs(data, &curve->start, &curve->end, distance, runs);
    int32_t appended = 0;
    const GkCurve* previous = nullptr;
    for (GkNode* node = runs->head; node; node = node->next) {
        const GkOffsetRun* run = static_cast<const GkOffsetRun*>(node->item);
        if (!(run->end.t > run->start.t))
            continue;
        GkCurve* piece = gk_curve_copy(previous ? previous : curve);
        if (!piece)
            break;
        // Only the first piece is copied from the source curve. Later ones copy a piece whose
        // offset already includes the distance, so adding it again would double it.
        if (!previous)
            static_cast<GkSplineData*>(piece->data)->offset += distance;
        piece->start = run->start;
        piece->end = run->end;
        // The box has to be computed after both the offset and the new range are set, since it
        // depends on them.
        gk_curve_update_box(piece);
        if (!gk_list_append(out, piece)) {
            gk_curve_free(piece);
            break;
        }
        previous = piece;
        ++appended;
    }
    gk_list_free_with(runs, gk_free);
    return appended;
}
