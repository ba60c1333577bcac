// Distances to a source loop as the offset measures them, against the curves
// flattened finely: every type, trimmed arcs and full circles included.

#include "kernel/offset/GkOffsetDistance.h"
#include "kernel/curves/GkFlatten.h"
#include "kernel/curves/GkToleranceScope.h"

#include "geomkit/Builders.h"
#include "geomkit/Curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Points along the curve no farther than h from it.
std::vector<GkPoint> Flatten(const GkCurve* curve, double h)
{
    // The position is carried from one call to the next, so each batch of up to 512 points goes on
    // where the last one stopped. A batch of fewer than two points ends the loop as well, so that
    // a flattening that makes no headway cannot run for ever.
    std::vector<GkPoint> out;
    GkCurveParam position = curve->start;
    GkPoint batch[512];
    bool done = false;
    while (!done) {
        int32_t count = 0;
        done = gk_curve_flatten(curve, nullptr, &position, h, true, batch, nullptr, 512, &count);
        out.insert(out.end(), batch, batch + count);
        if (count < 2)
            break;
    }
    return out;
}

// No points give infinity, and a single point has no segment, so its own distance is taken.
double PolylineDistance(const std::vector<GkPoint>& points, const GkPoint& x)
{
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i + 1 < points.size(); ++i)
        best = std::min(best, geomkit::SegmentDistance(x, points[i], points[i + 1]));
    if (points.size() == 1)
        best = geomkit::Distance(x, points[0]);
    return best;
}

TEST(GkOffsetDistance, AgreesWithFlattenedCurvesOfEveryType)
{
    const GkToleranceScope tolerances(1e-6, 10);
    const double h = 1e-5;
    std::mt19937 random(3);
    for (geomkit::NamedCurve& sample : geomkit::SampleCurves()) {
        SCOPED_TRACE(sample.name);
        const GkCurve* curve = sample.curve.get();
        const std::vector<GkPoint> points = Flatten(curve, h);
        ASSERT_GE(points.size(), 2u);
        // The loop gets a copy, as it frees its curves at the end while the sample still owns the
        // original.
        GkLoop* loop = geomkit::LoopOf({gk_curve_copy(curve)});
        const gk::SourceDistance distance(loop);
        const GkBox& box = curve->box;
        // Half the longer side of the box plus 1, so that the random points fall both near the
        // curve and beyond its box.
        const double reach = std::max(box.max.x - box.min.x, box.max.y - box.min.y) / 2 + 1;
        std::uniform_real_distribution<double> u(-reach, reach);
        const GkPoint centre{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
        for (int k = 0; k < 200; ++k) {
            const GkPoint x{centre.x + u(random), centre.y + u(random)};
            const double expected = PolylineDistance(points, x);
            // The limit is far beyond these curves, so this is the plain distance.
            const double got = distance.within(x, 1e9);
            EXPECT_NEAR(got, expected, 10 * h) << "at " << x.x << ", " << x.y;
            // Below the limit only, and whether anything lies nearer.
            EXPECT_EQ(std::isinf(distance.within(x, expected - 20 * h)), true);
            // The margin of 20 h is twice the error allowed above, so the limit falls clearly on
            // one side of the true distance. Close to the curve the lower limit can be negative,
            // and nothing is nearer than that either.
            EXPECT_TRUE(distance.any_nearer(x, expected + 20 * h));
            EXPECT_FALSE(distance.any_nearer(x, expected - 20 * h));
        }
        gk_loop_free(loop);
    }
}

} // namespace
