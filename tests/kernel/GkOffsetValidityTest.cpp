// Which points lie on the true offset of a loop: the test that decides what
// the offset trimming keeps.

#include "kernel/curves/GkOwned.h"
#include "kernel/curves/GkToleranceScope.h"
#include "kernel/offset/GkOffsetStages.h"

#include "geomkit/Builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using geomkit::kPi;

// Lets a unique_ptr release its loop through gk_loop_free instead of delete, also when a test
// returns early.
struct LoopFree {
    void operator()(GkLoop* loop) const { gk_loop_free(loop); }
};
using LoopPtr = std::unique_ptr<GkLoop, LoopFree>;

// Direction from one point to the other, at length 1. The points must differ, since equal ones
// would divide by zero.
GkPoint Unit(const GkPoint& from, const GkPoint& to)
{
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    return GkPoint{(to.x - from.x) / length, (to.y - from.y) / length};
}

double SegmentDistance(const GkPoint& p, const GkPoint& a, const GkPoint& b)
{
    const GkPoint d{b.x - a.x, b.y - a.y};
    // Projects p onto the line as a fraction of a to b, clamped so that past an end the distance
    // is to that end point. For a (0, 0), b (10, 0) and p (12, 0), 1.2 becomes 1 and the distance
    // is 2. Needs a and b distinct.
    const double t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
    return std::hypot(p.x - a.x - t * d.x, p.y - a.y - t * d.y);
}

TEST(GkOffsetValidity, PointsAroundASquare)
{
    const GkToleranceScope tolerances(1e-6, 10);
    LoopPtr square(geomkit::Polygon(geomkit::RectPoints(0, 0, 10, 10)));
    const double d = 1;
    const double eps = 1e-6;
    // Offset in x and in y that puts a point at distance d from a corner along its diagonal: 0.707
    // each way for d = 1.
    const double diagonal = d / std::sqrt(2.0);
    struct Case {
        const char* name;
        GkPoint point;
        int32_t valid;
    };
    const Case cases[] = {
        {"beside an edge", {5, -d}, 1},
        {"beside an edge, inside", {5, -d / 2}, 0},
        {"at |d| from a convex corner", {10 + diagonal, -diagonal}, 1},
        {"beyond |d| from the corner by 2ε", {10 + diagonal + 2 * eps, -diagonal - 2 * eps}, 0},
        {"beside another edge near its end", {10 - eps, 10 + d}, 1},
        {"inside the square", {5, 5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gk_offset_point_valid(square.get(), d, nullptr, &c.point), c.valid);
    }
}

// A ring of 0.01 mm steps jittering by the distance tolerance: a point at
// |d| from a convex corner, with nothing of the ring nearer, lies on the
// offset, even where another corner lies a little farther at a more
// perpendicular approach.
TEST(GkOffsetValidity, PointsAtTheDistanceFromJitteringCornersAreValid)
{
    const GkToleranceScope tolerances(1e-6, 10000);
    // The fixed seed repeats the same jitter on each run, so a failure can be reproduced.
    std::mt19937 random(1);
    std::uniform_real_distribution<double> noise(-0.01, 0.01);
    const int n = 2000;
    std::vector<GkPoint> ring;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * kPi * k / n;
        const double r = 3 + noise(random);
        ring.push_back(GkPoint{r * std::cos(a), r * std::sin(a)});
    }
    LoopPtr loop(geomkit::Polygon(ring));
    int tested = 0;
    int invalid = 0;
    for (const double d : {0.05, 0.2, 1.0}) {
        for (int k = 0; k < n; ++k) {
            const GkPoint& v = ring[k];
            const GkPoint u1 = Unit(ring[(k + n - 1) % n], v);
            const GkPoint u2 = Unit(v, ring[(k + 1) % n]);
            // The cross product of unit directions is the sine of the turn, positive for a left
            // turn, which is convex on this counter-clockwise ring.
            if (u1.x * u2.y - u1.y * u2.x <= 0.01)
                continue; // not clearly convex
            // Sums the right-hand normals of both edges, which point outward here. Directions (1,
            // 0) and (0, 1) give (1, -1), scaled to length 1.
            const GkPoint bisector = Unit({0, 0}, {u1.y + u2.y, -u1.x - u2.x});
            const GkPoint x{v.x + d * bisector.x, v.y + d * bisector.y};
            double nearest = d;
            for (int i = 0; i < n; ++i)
                nearest = std::min(nearest, SegmentDistance(x, ring[i], ring[(i + 1) % n]));
            // Another part of the ring is nearer than d, so x is not on the offset. The 1e-9
            // absorbs rounding.
            if (nearest < d - 1e-9)
                continue;
            ++tested;
            invalid += gk_offset_point_valid(loop.get(), d, nullptr, &x) ? 0 : 1;
        }
    }
    // Guards against the skips above leaving too few points for a zero count to mean anything.
    EXPECT_GT(tested, 500);
    EXPECT_EQ(invalid, 0);
}

} // namespace
