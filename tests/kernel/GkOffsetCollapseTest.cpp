#include "kernel/GeomKernel.h"

#include "geomkit/Builders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Rectangles shrunk towards and past their collapse at the program's
// tolerances (δ = 0.01): every loop returned has the area of the shrunk
// rectangle; a strip that collapses returns nothing, never a loop of no area.
TEST(GkOffsetCollapse, ShrunkRectanglesKeepTheirAreaOrVanish)
{
    geomkit::AppTolerances tolerances;
    for (const double width : {2.0, 1.02, 1.01, 1.0, 0.99}) {
        for (const bool ccw : {true, false}) {
            std::vector<GkPoint> points = geomkit::RectPoints(0, 0, 10, width, ccw);
            points.push_back(points.front());
            GkCurvePtr polyline(gk_polyline_new_from_points(points.data(), int32_t(points.size())));
            for (double d = 0.45; d < 0.56; d += 0.005) {
                GkLoopPtr loop(gk_loop_from_polyline(nullptr, polyline.get()));
                // Inwards: against the right side of a counter-clockwise loop.
                GkLoopListPtr out(gk_loop_offset(loop.get(), ccw ? -d : d, nullptr, nullptr));
                ASSERT_TRUE(out);
                const double expected = (10 - 2 * d) * (width - 2 * d);
                for (GkLoop* result : geomkit::LoopItems(out.get())) {
                    EXPECT_GT(std::fabs(gk_loop_area(result)), gk_get_zero_tolerance())
                        << "width " << width << " d " << d;
                    EXPECT_NEAR(std::fabs(gk_loop_area(result)), expected, 1e-6)
                        << "width " << width << " d " << d;
                }
                if (expected > 0.05) {
                    EXPECT_EQ(out->count, 1) << "width " << width << " d " << d;
                }
            }
        }
    }
}

} // namespace
