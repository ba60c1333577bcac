// Random pairs of lines, arcs, polylines and B-splines: every reported point
// lies on both curves, and a dense sampling of both curves finds no clear
// crossing that the kernel missed. A few hundred pairs with a fixed seed run
// here; TF_ISECT_PAIRS and TF_ISECT_SEED run more by hand.

#include "GkIntersectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace gk_intersect_random_test {

using namespace gktest;

namespace {

// Compares the kernel's intersections with a brute-force estimate. RandomCurves draws curves from
// one seeded generator, and CheckPair intersects a pair, tests each record against both curves,
// then samples both and looks up each clear crossing of the samples among the records. Problems
// are gathered as text in a list that the tests pass through all pairs, so one bad pair does not
// stop the run. CheckPair also returns how many crossings it looked up, which lets the tests fail
// when the curves hardly ever met. Since each draw advances the same generator, adding or
// reordering draws changes the later curves for a given seed.
class RandomCurves
{
public:
    explicit RandomCurves(uint64_t seed) : rng_(seed) {}

    // A curve of the given kind (0 line, 1 arc, 2 polyline, 3 cubic B-spline).
    CurvePtr Make(int kind)
    {
        // A null from Try means the constructor gave no curve for these numbers; the next round
        // draws new ones, so callers need no null check.
        for (;;) {
            CurvePtr c = Try(kind);
            if (c)
                return c;
        }
    }

    // Truncation turns the range 0 to 4 into the kinds 0 to 3 with equal chances: 2.7 becomes 2, a
    // polyline.
    int Kind() { return static_cast<int>(Uniform(0, 4)); }

private:
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    GkPoint Point() { return GkPoint{Uniform(0, 60), Uniform(0, 60)}; }

    // A chain of n points, each 0.3 to 1 times step from the last, so neighbours never coincide.
    // The heading turns by up to 2.2 rad, about 126°, at each point, which allows sharp corners
    // and loops. Only the first point is sure to lie in the 60 by 60 field.
    std::vector<GkPoint> Walk(int n, double step)
    {
        std::vector<GkPoint> points{Point()};
        double heading = Uniform(0, 2 * kPi);
        for (int i = 1; i < n; ++i) {
            heading += Uniform(-2.2, 2.2);
            const double d = Uniform(0.3, 1) * step;
            points.push_back(
                {points.back().x + d * std::cos(heading), points.back().y + d * std::sin(heading)});
        }
        return points;
    }

    // Makes a single attempt and may return null; Make does the repeating.
    CurvePtr Try(int kind)
    {
        switch (kind) {
        case 0: {
            // Long lines across the field, and short ones.
            const GkPoint a = Point();
            GkPoint b = Point();
            // About three lines in ten are cut to a length of 0.5 to 5, to cover short segments
            // against much larger curves.
            if (Uniform(0, 1) < 0.3) {
                const double angle = Uniform(0, 2 * kPi);
                const double length = Uniform(0.5, 5);
                b = GkPoint{a.x + length * std::cos(angle), a.y + length * std::sin(angle)};
            }
            return CurvePtr(gk_line_new(&a, &b));
        }
        case 1: {
            const GkPoint c = Point();
            // One arc in five is small, with a radius of 0.5 to 2; independently, one in five is a
            // full circle. The other sweeps stay 0.2 rad away from both nothing and a whole turn.
            const double r = Uniform(0, 1) < 0.2 ? Uniform(0.5, 2) : Uniform(2, 40);
            if (Uniform(0, 1) < 0.2)
                return CurvePtr(gk_circle_new(&c, r));
            return CurvePtr(gk_arc_new(&c, r, Uniform(0, 2 * kPi), Uniform(0.2, 2 * kPi - 0.2),
                                       Uniform(0, 1) < 0.5 ? 1 : -1));
        }
        case 2: {
            // Truncating the draw gives 3 to 11 vertices. With a step of 3 the segments are 0.9 to
            // 3 long, with 30 they are 9 to 30.
            const std::vector<GkPoint> v =
                Walk(static_cast<int>(Uniform(3, 12)), Uniform(0, 1) < 0.3 ? 3 : 30);
            CurvePtr poly(gk_polyline_new_from_points(v.data(), static_cast<int32_t>(v.size())));
            auto* data = static_cast<GkPolylineData*>(poly->data);
            // The last vertex is left out because no segment starts there. Half the segments stay
            // straight; a bulge of 1.5 sweeps 4·atan(1.5), about 225°, so some arcs exceed a half
            // circle.
            for (int32_t i = 0; i + 1 < data->count; ++i)
                data->vertices[i].bulge = Uniform(0, 1) < 0.5 ? 0.0 : Uniform(-1.5, 1.5);
            // Bulged segments can reach outside the box of the vertices, so it is computed again
            // after the bulges are set.
            gk_curve_update_box(poly.get());
            return poly;
        }
        default: {
            const std::vector<GkPoint> v = Walk(static_cast<int>(Uniform(4, 9)), 30);
            return CurvePtr(gk_spline_new_interp(v.data(), static_cast<int32_t>(v.size())));
        }
        }
    }

    std::mt19937_64 rng_;
};

const char* KindName(int kind)
{
    // The order must follow the kind numbers used in Try.
    static const char* names[] = {"line", "arc", "polyline", "spline"};
    return names[kind];
}

// Points along the curve's range, denser on polylines (per segment).
std::vector<GkPoint> Sample(const GkCurve* c, int n)
{
    std::vector<GkPoint> out;
    const double a = c->start.t;
    const double b = c->end.t;
    if (c->type == GK_TYPE_POLYLINE) {
        // The samples are shared out among the segments with at least 8 for each: 1500 over 11
        // segments gives 136.
        const int per = std::max(8, n / std::max(1, static_cast<int>(std::ceil(b - a))));
        // Each segment is sampled from its whole parameter, so inner vertices are always hit and
        // no chord cuts a corner. On a trimmed range, say 0.5 to 2.5, the clamp moves samples
        // outside it onto the ends; the repeated points form segments of no length, which cannot
        // produce a crossing later.
        for (int seg = static_cast<int>(std::floor(a)); seg < static_cast<int>(std::ceil(b)); ++seg)
            for (int k = 0; k < per; ++k)
                out.push_back(At(c, std::clamp(seg + static_cast<double>(k) / per, a, b)));
        // The inner loop stops one step short of each segment's end, so the end of the range is
        // added here.
        out.push_back(At(c, b));
        return out;
    }
    for (int k = 0; k <= n; ++k)
        out.push_back(At(c, a + (b - a) * k / n));
    return out;
}

struct Crossing {
    GkPoint point;
    double angle; // between the two sampled segments, radians in [0, π/2]
};

// Cross product of a - o and b - o: positive when b lies to the left of the line from o to a, zero
// when the three points are in line.
double Cross(const GkPoint& o, const GkPoint& a, const GkPoint& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Proper crossings of two sampled polylines, pruned by a sweep along x.
std::vector<Crossing> SampledCrossings(const std::vector<GkPoint>& p, const std::vector<GkPoint>& q)
{
    struct Seg {
        double lo, hi;
        size_t i;
    };
    std::vector<Seg> qs;
    for (size_t j = 0; j + 1 < q.size(); ++j)
        qs.push_back({std::min(q[j].x, q[j + 1].x), std::max(q[j].x, q[j + 1].x), j});
    // Sorting by left edge lets the search below jump to the first candidate and stop at the first
    // segment starting too far right.
    std::sort(qs.begin(), qs.end(), [](const Seg& x, const Seg& y) { return x.lo < y.lo; });
    // A segment of q that reaches lo cannot start further left than lo minus the widest extent.
    // With a widest of 2 and a segment of p over x = 10..11, only left edges from 8 to 11 need a
    // look.
    double widest = 0;
    for (const Seg& s : qs)
        widest = std::max(widest, s.hi - s.lo);
    std::vector<Crossing> out;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const GkPoint& a = p[i];
        const GkPoint& b = p[i + 1];
        const double lo = std::min(a.x, b.x);
        const double hi = std::max(a.x, b.x);
        auto it = std::lower_bound(qs.begin(), qs.end(), lo - widest,
                                   [](const Seg& s, double v) { return s.lo < v; });
        for (; it != qs.end() && it->lo <= hi; ++it) {
            const GkPoint& c = q[it->i];
            const GkPoint& d = q[it->i + 1];
            const double d1 = Cross(a, b, c);
            const double d2 = Cross(a, b, d);
            const double d3 = Cross(c, d, a);
            const double d4 = Cross(c, d, b);
            // Each segment must have its ends strictly on opposite sides of the other. A zero
            // fails the test, so touching ends and segments in one line are not counted.
            if (!(((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))))
                continue;
            // d3 and d4 have opposite signs here, so the divisor is not zero. They measure how far
            // a and b are from the line through c and d: with 3 and -1 the crossing is at 0.75 of
            // the way from a to b.
            const double u = d3 / (d3 - d4);
            const GkPoint x{a.x + u * (b.x - a.x), a.y + u * (b.y - a.y)};
            const double ux = b.x - a.x, uy = b.y - a.y, vx = d.x - c.x, vy = d.y - c.y;
            // The absolute values make the angle independent of the directions of travel: 170°
            // between the headings counts as 10°.
            const double angle =
                std::atan2(std::fabs(ux * vy - uy * vx), std::fabs(ux * vx + uy * vy)); // in [0, π/2]
            out.push_back({x, angle});
        }
    }
    return out;
}

struct Failure {
    std::string text;
};

// The curve's numbers, to rebuild a failing pair.
std::string Describe(const GkCurve* c)
{
    std::string out = "type " + std::to_string(c->type) + " range " + std::to_string(c->start.t) + ".." +
                      std::to_string(c->end.t) + ":";
    auto num = [&out](double v) {
        // The longest output is 25 characters, from the space to a three-digit exponent, so 32
        // leaves room for the terminating zero.
        char buf[32];
        std::snprintf(buf, sizeof buf, " %.17g", v);
        out += buf;
    };
    if (c->type == GK_TYPE_LINE) {
        const auto* d = static_cast<const GkLineData*>(c->data);
        for (double v : {d->p0.x, d->p0.y, d->p1.x, d->p1.y})
            num(v);
    } else if (c->type == GK_TYPE_ARC) {
        const auto* d = static_cast<const GkArcData*>(c->data);
        for (double v : {d->p0.x, d->p0.y, d->bulge, d->p1.x, d->p1.y})
            num(v);
    } else if (c->type == GK_TYPE_POLYLINE) {
        const auto* d = static_cast<const GkPolylineData*>(c->data);
        for (int32_t i = 0; i < d->count; ++i)
            for (double v :
                 {d->vertices[i].x, d->vertices[i].y, i + 1 < d->count ? d->vertices[i].bulge : 0.0})
                num(v);
    } else {
        const auto* d = static_cast<const GkSplineData*>(c->data);
        for (int32_t i = 0; i < d->count; ++i)
            for (double v : {d->ctrl[i].x, d->ctrl[i].y, d->ctrl[i].w})
                num(v);
        out += " knots";
        for (int32_t i = 0; i < d->count + d->order; ++i)
            num(d->knots[i]);
    }
    return out;
}

// Returns how many sampled crossings were looked up among the records.
int CheckPair(const GkCurve* a, const GkCurve* b, const std::string& name, std::vector<Failure>& failures)
{
    const double delta = gk_get_distance_tolerance();
    const Result r = Intersect(a, b);
    if (r.count != static_cast<int32_t>(r.records.size()))
        failures.push_back({name + ": count differs from the records appended"});
    for (const GkIntersection& x : r.records) {
        const double da = Distance(At(a, x.param1.t), x.point);
        const double db = Distance(At(b, x.param2.t), x.point);
        // Written as a negation so that a distance that is not a number counts as a failure too.
        if (!(da <= delta && db <= delta))
            failures.push_back(
                {name + ": reported point off a curve by " + std::to_string(std::max(da, db))});
        const double slack = 1e-6;
        if (x.param1.t < a->start.t - slack || x.param1.t > a->end.t + slack ||
            x.param2.t < b->start.t - slack || x.param2.t > b->end.t + slack)
            failures.push_back({name + ": reported parameter outside the range"});
    }
    const std::vector<GkPoint> sa = Sample(a, 1500);
    const std::vector<GkPoint> sb = Sample(b, 1500);
    // The sampled ends are the ends of both ranges, as Sample includes each limit.
    GkPoint ends[4] = {sa.front(), sa.back(), sb.front(), sb.back()};
    int looked_up = 0;
    for (const Crossing& c : SampledCrossings(sa, sb)) {
        // Near-tangent crossings of the samples may be artefacts of the chords;
        // crossings at an end depend on the range margins.
        if (c.angle < 3 * kPi / 180)
            continue;
        bool at_end = false;
        for (const GkPoint& e : ends)
            at_end = at_end || Distance(e, c.point) < 1e-3;
        if (at_end)
            continue;
        // Counted only after the angle and end filters, so the total covers just those crossings
        // the kernel is required to find. The allowed distance below grows as the curves get
        // flatter to each other: with δ = 0.01 it is 0.07 at a right angle and about 0.43 at 3°.
        ++looked_up;
        // Within δ of both curves a crossing at the angle α can slide by δ / sin α.
        const double slide = 0.05 + 2 * delta / std::sin(c.angle);
        bool found = false;
        for (const GkIntersection& x : r.records)
            found = found || Distance(x.point, c.point) < slide;
        if (!found)
            failures.push_back({name + ": missed the crossing near (" + std::to_string(c.point.x) + ", " +
                                std::to_string(c.point.y) + ")\n  " + Describe(a) + "\n  " + Describe(b)});
    }
    return looked_up;
}

// An unset or empty variable gives the fallback. Text that does not start with a number is read by
// strtoull as 0, not as the fallback.
uint64_t EnvNumber(const char* name, uint64_t fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

TEST(IntersectRandom, ReportedPointsLieOnBothCurvesAndNoCrossingIsMissed)
{
    AppTolerances tolerances;
    const uint64_t seed = EnvNumber("TF_ISECT_SEED", 20240611);
    const uint64_t pairs = EnvNumber("TF_ISECT_PAIRS", 400);
    RandomCurves random(seed);
    std::vector<Failure> failures;
    int looked_up = 0;
    for (uint64_t i = 0; i < pairs; ++i) {
        // Both kinds are drawn before either curve, and this order is part of what a seed
        // reproduces.
        const int ka = random.Kind();
        const int kb = random.Kind();
        CurvePtr a = random.Make(ka);
        CurvePtr b = random.Make(kb);
        const std::string name =
            "pair " + std::to_string(i) + " (" + KindName(ka) + ", " + KindName(kb) + ")";
        looked_up += CheckPair(a.get(), b.get(), name, failures);
    }
    // Prints at most 20 failures to keep the log readable; the expectation after it gives the full
    // number and the seed needed to repeat the run.
    for (size_t i = 0; i < failures.size() && i < 20; ++i)
        ADD_FAILURE() << failures[i].text;
    EXPECT_TRUE(failures.empty()) << failures.size() << " failures, seed " << seed;
    // The pairs must cross often enough for the check to mean anything.
    EXPECT_GT(looked_up, static_cast<int>(pairs / 6));
}

// The kernel's sample curves of every type (conics, offset and closed
// B-splines, polylines of several vertex blocks, trimmed arcs) and copies of
// them turned about a point, all against each other.
TEST(IntersectRandom, SampleCurvesOfEveryTypePairwise)
{
    AppTolerances tolerances;
    std::vector<NamedCurve> curves = SampleCurves();
    // The size is taken before the loop appends to the same vector; with the live size, turned
    // copies would be turned again without end. Elements are reached by index, since push_back may
    // move them.
    const size_t n = curves.size();
    for (size_t i = 0; i < n; ++i) {
        const GkPoint centre{5, 3};
        CurvePtr turned(gk_curve_copy(curves[i].curve.get()));
        // A curve that reports failure to rotate simply gets no turned partner, and the copy is
        // released at the end of the pass.
        if (gk_curve_rotate(turned.get(), &centre, 0.7))
            curves.push_back({curves[i].name + " turned", std::move(turned), curves[i].smooth});
    }
    std::vector<Failure> failures;
    int looked_up = 0;
    // Starting j after i takes each pair once and never a curve against itself, though a curve
    // does meet its own turned copy.
    for (size_t i = 0; i < curves.size(); ++i)
        for (size_t j = i + 1; j < curves.size(); ++j)
            looked_up += CheckPair(curves[i].curve.get(), curves[j].curve.get(),
                                   curves[i].name + " / " + curves[j].name, failures);
    for (size_t i = 0; i < failures.size() && i < 20; ++i)
        ADD_FAILURE() << failures[i].text;
    EXPECT_TRUE(failures.empty()) << failures.size() << " failures";
    EXPECT_GT(looked_up, 200);
}

} // namespace

} // namespace gk_intersect_random_test
