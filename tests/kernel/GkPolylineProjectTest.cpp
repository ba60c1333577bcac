// Nearest points of polylines: feet inside segments, vertices whose
// neighbouring feet both fall off, and the open ends.

#include "GkCurveTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace gk_polyline_project_test {

using namespace gktest;

namespace {

using Vertices = std::vector<GkVertex>;

// Builds straight segments first and then writes each bulge straight into the vertex array. A
// negative t0 or t1 leaves that end as the constructor set it. The box is refreshed last, because
// neither the bulges nor the trimmed ends went through a library call that could have updated it.
CurvePtr PolylineOf(const Vertices& vertices, double t0 = -1, double t1 = -1)
{
    std::vector<GkPoint> points;
    for (const GkVertex& v : vertices)
        points.push_back({v.x, v.y});
    CurvePtr curve(gk_polyline_new_from_points(points.data(), static_cast<int32_t>(points.size())));
    auto* data = static_cast<GkPolylineData*>(curve->data);
    for (size_t i = 0; i < vertices.size(); ++i)
        data->vertices[i].bulge = vertices[i].bulge;
    if (t0 >= 0)
        curve->start = GkCurveParam{t0, static_cast<int32_t>(t0)};
    // The index names a segment, and n vertices have segments 0 to n - 2. For three vertices, t1 =
    // 2 truncates to 2 and is clamped to 1, the last segment; t1 = 1.5 gives 1 without the clamp.
    if (t1 >= 0)
        curve->end =
            GkCurveParam{t1, std::min(static_cast<int32_t>(t1), static_cast<int32_t>(vertices.size()) - 2)};
    gk_curve_update_box(curve.get());
    return curve;
}

struct ProjectCase {
    const char* name;
    Vertices vertices;
    double t0; // -1: the whole polyline
    double t1;
    GkPoint q;
    GkPoint foot;
    // Segment number plus the fraction along it, so 3.6 on the square is six tenths down the
    // segment from (0, 10) to (0, 0), at (0, 4).
    double t;
    // At an inner vertex this is the segment that starts there; at the open end it is the last
    // segment, as no further one exists.
    int32_t index;
    // The expected return value: false when the nearest point is an open or trimmed end that the
    // query lies beyond. A closed polyline has no such end, so its start corner gives true.
    bool inside;
};

const Vertices kEll{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
// From (0, 1.01) the foot on the first segment's line is at 1.005 and on the second's at -0.005.
// Both fall off their segments, so only the vertex itself can be the answer.
const Vertices kRoof{{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
const Vertices kSquare{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
// A half circle below the x axis, then a line back up and left.
const Vertices kCupThenLine{{0, 0, 1}, {10, 0, 0}, {0, 10, 0}};
// A line, then a half circle below the axis ending at (20, 0).
const Vertices kLineThenCup{{0, 0, 0}, {10, 0, 1}, {20, 0, 0}};

} // namespace

TEST(GkPolylineProject, NearestOfFeetVerticesAndEnds)
{
    AppTolerances tolerances;
    const ProjectCase cases[] = {
        {"beyond the open end", kEll, -1, -1, {10, 12}, {10, 10}, 2, 1, false},
        {"beyond the open start", kEll, -1, -1, {-3, -1}, {0, 0}, 0, 0, false},
        {"outside a convex corner", kEll, -1, -1, {11, -1}, {10, 0}, 1, 1, true},
        {"inside a segment", kEll, -1, -1, {5, 1}, {5, 0}, 0.5, 0, true},
        {"on the outer bisector", kRoof, -1, -1, {0, 1.01}, {0, 1}, 1, 1, true},
        {"far out on the bisector", kRoof, -1, -1, {0, 40}, {0, 1}, 1, 1, true},
        {"closed, outside the start corner", kSquare, -1, -1, {-1, -1}, {0, 0}, 0, 0, true},
        {"closed, outside a middle corner", kSquare, -1, -1, {11, 11}, {10, 10}, 2, 2, true},
        {"closed, inside the last segment", kSquare, -1, -1, {1, 4}, {0, 4}, 3.6, 3, true},
        {"arc then line, outside their corner", kCupThenLine, -1, -1, {11, 0.5}, {10, 0}, 1, 1, true},
        {"arc interior", kCupThenLine, -1, -1, {5, -6}, {5, -5}, 0.5, 0, true},
        {"beyond an arc's open end", kLineThenCup, -1, -1, {21, 2}, {20, 0}, 2, 1, false},
        {"trimmed, outside the corner", kEll, 0.5, 1.5, {11, -1}, {10, 0}, 1, 1, true},
        {"trimmed, beyond the cut start", kEll, 0.5, 1.5, {-3, 0}, {5, 0}, 0.5, 0, false},
        {"trimmed, beyond the cut end", kEll, 0.5, 1.5, {10, 12}, {10, 5}, 1.5, 1, false},
    };
    for (const ProjectCase& c : cases) {
        CurvePtr curve = PolylineOf(c.vertices, c.t0, c.t1);
        // Start values that match no expected result, so an output the call leaves unwritten fails
        // the comparisons below.
        GkCurveParam p{-9, -9};
        GkPoint foot{-99, -99};
        const bool inside = gk_curve_project_point(curve.get(), &c.q, &p, &foot);
        EXPECT_EQ(inside, c.inside) << c.name;
        EXPECT_NEAR(foot.x, c.foot.x, 1e-9) << c.name;
        EXPECT_NEAR(foot.y, c.foot.y, 1e-9) << c.name;
        EXPECT_NEAR(p.t, c.t, 1e-9) << c.name;
        EXPECT_EQ(p.index, c.index) << c.name;
    }
}

// Random points against a dense sampling of a polyline of arcs and lines in
// three blocks, open and then trimmed: the foot is never farther than the
// nearest sample, and lies on the curve at the parameter returned.
TEST(GkPolylineProject, NeverFartherThanAnySample)
{
    AppTolerances tolerances;
    CurvePtr curve = ChunkedPolyline();
    std::mt19937 random(7);
    // The ten vertices give parameters 0 to 9. The second range cuts inside segments 1 and 7, so
    // both ends fall between vertices.
    for (const auto& [t0, t1] : {std::pair{0.0, 9.0}, std::pair{1.3, 7.6}}) {
        curve->start = GkCurveParam{t0, static_cast<int32_t>(t0)};
        curve->end = GkCurveParam{t1, std::min(static_cast<int32_t>(t1), 8)};
        std::vector<GkPoint> samples;
        const int n = 20000;
        // Runs to n inclusive so that both ends are sampled; they are the nearest points for many
        // queries outside the range.
        for (int k = 0; k <= n; ++k)
            samples.push_back(At(curve.get(), t0 + (t1 - t0) * k / n));
        std::uniform_real_distribution<double> x(-20, 110);
        std::uniform_real_distribution<double> y(-30, 35);
        for (int i = 0; i < 400; ++i) {
            // Both distributions draw from one engine. Braces evaluate left to right, so x is
            // drawn before y and the sequence does not depend on the compiler's choice of order.
            const GkPoint q{x(random), y(random)};
            double nearest = 1e300;
            for (const GkPoint& s : samples)
                nearest = std::min(nearest, Distance(s, q));
            GkCurveParam p;
            GkPoint foot;
            gk_curve_project_point(curve.get(), &q, &p, &foot);
            // The bound is one-sided, since the true foot may be nearer than the closest sample. A
            // point off the curve could pass it too, which is why the foot is also compared with
            // the curve at p.t.
            EXPECT_LE(Distance(foot, q), nearest + 1e-9) << q.x << ", " << q.y << " in " << t0 << ".." << t1;
            EXPECT_GE(p.t, t0 - 1e-6);
            EXPECT_LE(p.t, t1 + 1e-6);
            EXPECT_NEAR(Distance(At(curve.get(), p.t), foot), 0, 1e-9) << q.x << ", " << q.y;
            // A foot at 3.2 belongs to segment 3. At 9 the truncated value would be 9, so it is
            // clamped to the last segment, 8.
            EXPECT_EQ(p.index, std::min(static_cast<int32_t>(p.t), 8)) << p.t;
        }
    }
}

// A click just outside a corner hits it, whether the feet on both sides fall
// off their segments or not; beyond an open end it still misses.
TEST(GkPolylineProject, HitTestsReachTheCorners)
{
    AppTolerances tolerances;
    struct HitCase {
        const char* name;
        Vertices vertices;
        GkPoint q;
        bool hit;
        // Read only for cases that hit; the zeros of the misses are placeholders.
        double t;
    };
    // The calls pass 1, yet the query 0.85 from the corner must miss while those 0.42 to 0.5 away
    // must hit, so the argument cannot be read as a plain radius. The last query is only 0.5 away
    // and misses because it lies past the open end.
    const HitCase cases[] = {
        {"outside a convex corner", kEll, {10.3, -0.3}, true, 1},
        {"on the outer bisector", kRoof, {0, 1.4}, true, 1},
        {"outside the arc and line corner", kCupThenLine, {10.4, 0.2}, true, 1},
        {"closed, outside the start corner", kSquare, {-0.3, -0.3}, true, 0},
        {"beside a segment", kEll, {4, 0.5}, true, 0.4},
        {"too far from the corner", kEll, {10.6, -0.6}, false, 0},
        {"beyond the open end", kEll, {10, 10.5}, false, 0},
    };
    for (const HitCase& c : cases) {
        CurvePtr curve = PolylineOf(c.vertices);
        GkCurveParam p{-9, -9};
        double distance = -1;
        EXPECT_EQ(gk_curve_hit_test(curve.get(), &c.q, 1, &p, &distance), c.hit) << c.name;
        // Both outputs are optional, and leaving them out must not change the answer.
        EXPECT_EQ(gk_curve_hit_test(curve.get(), &c.q, 1, nullptr, nullptr), c.hit) << c.name;
        if (c.hit) {
            EXPECT_NEAR(p.t, c.t, 1e-9) << c.name;
            GkPoint foot = At(curve.get(), p.t);
            // Ties the two outputs together: the distance must be the one to the curve point at
            // the returned parameter.
            EXPECT_NEAR(distance, Distance(foot, c.q), 1e-9) << c.name;
        }
    }
}

} // namespace gk_polyline_project_test
