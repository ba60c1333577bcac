// Bézier pieces and rational Bernstein functions.

#include "GkCurveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gk_bezier_test {

using namespace gktest;

TEST(GkBezier, SplitAtHalf)
{
    const double quadratic[] = {0, 0, 1, 2, 2, 0};
    double out[10];
    // Three 2D control points give two halves that share their joint, so five points (10 doubles)
    // come back. The side midpoints are (0.5, 1) and (1.5, 1), and the joint halfway between them
    // is (1, 1).
    gk_bezier_split_half(quadratic, 3, 2, out);
    const double expected[] = {0, 0, 0.5, 1, 1, 1, 1.5, 1, 2, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(out[i], expected[i]);
}

TEST(GkBezier, PolynomialCubicAndRationalPathsAgree)
{
    // The same cubic with weights 1 (polynomial path) and with every
    // homogeneous coordinate doubled (rational path).
    const double cubic[] = {0, 0, 1, 1, 3, 1, 4, 3, 1, 6, 0, 1};
    double doubled[12];
    for (int i = 0; i < 12; ++i)
        doubled[i] = 2 * cubic[i];
    for (double t : {0.0, 0.3, 0.5, 1.0}) {
        GkPoint a[4], b[4];
        ASSERT_TRUE(gk_bezier_eval(cubic, 4, 0, t, 3, a));
        ASSERT_TRUE(gk_bezier_eval(doubled, 4, 0, t, 3, b));
        // A common factor in all homogeneous coordinates cancels on division by the weight, so the
        // point and its derivatives must agree.
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(a[k].x, b[k].x, 1e-12);
            EXPECT_NEAR(a[k].y, b[k].y, 1e-12);
        }
        // Third derivative 6·((P3 - P0) - 3·(P2 - P1)).
        EXPECT_DOUBLE_EQ(a[3].x, 6 * ((6 - 0) - 3 * (4 - 1)));
        // The control points have x = 0, 1, 4, 6 and y = 0, 3, 3, 0, which gives -18 for x and 0
        // for y at every t, since a cubic's third derivative is constant.
        EXPECT_DOUBLE_EQ(a[3].y, 6 * ((0 - 0) - 3 * (3 - 3)));
    }
}

TEST(GkBezier, TangentConeAndFlatness)
{
    const double straight[] = {0, 0, 1, 1, 0, 1, 3, 0, 1};
    int32_t code = 0;
    GkPoint cone[2];
    gk_bezier_tangent_cone(straight, 3, &code, cone);
    EXPECT_EQ(code, GK_CONE_STRAIGHT);
    // The weight cos 45° on the corner (1, 1) makes this quadratic an exact quarter circle; the
    // corner is stored multiplied by it.
    const double w = std::cos(kPi / 4);
    const double quarter[] = {1, 0, 1, w, w, w, 0, 1, 1};
    code = 0;
    gk_bezier_tangent_cone(quarter, 3, &code, cone);
    EXPECT_EQ(code, GK_CONE_CCW);
    // The cone holds the end tangents as unit vectors: (0, 1) on leaving (1, 0) and (-1, 0) on
    // reaching (0, 1).
    EXPECT_NEAR(cone[0].x, 0, 1e-15);
    EXPECT_NEAR(cone[0].y, 1, 1e-15);
    EXPECT_NEAR(cone[1].x, -1, 1e-15);
    const GkPoint start{1, 0};
    const GkPoint end{0, 1};
    // The triangle's apex (1, 1) lies sqrt(2)/2 from the chord.
    EXPECT_NEAR(gk_bezier_flatness(&start, &end, code, cone), std::sqrt(0.5), 1e-15);
    // The same piece walked clockwise gives the same height.
    const double backwards[] = {0, 1, 1, w, w, w, 1, 0, 1};
    code = 0;
    gk_bezier_tangent_cone(backwards, 3, &code, cone);
    EXPECT_EQ(code, GK_CONE_CW);
    EXPECT_NEAR(gk_bezier_flatness(&end, &start, code, cone), std::sqrt(0.5), 1e-15);
    // An S turns both ways.
    const double s[] = {0, 0, 1, 1, 1, 1, 2, -1, 1, 3, 0, 1};
    code = 0;
    gk_bezier_tangent_cone(s, 4, &code, cone);
    EXPECT_EQ(std::abs(code), 2);
    // With turns both ways there is no single tangent triangle to measure, and -1 says so.
    EXPECT_EQ(gk_bezier_flatness(&start, &end, code, cone), -1);
}

TEST(GkBernstein, MinimumOfAParabola)
{
    // Each pair is a numerator coefficient and its weight. Coefficients 1, 0, 1 with weights 1
    // give (1 - t)² + t².
    const double pairs[] = {1, 1, 0, 1, 1, 1}; // 1 - 2t + 2t²
    double t, value;
    ASSERT_TRUE(gk_bernstein_extremum(pairs, 3, false, &t, &value));
    EXPECT_NEAR(t, 0.5, 1e-12);
    EXPECT_NEAR(value, 0.5, 1e-12);
    GkList* list = gk_list_new();
    ASSERT_TRUE(gk_bernstein_stationary_points(pairs, 3, 0, 1, 9, list));
    bool found = false;
    for (GkNode* node = gk_list_first(list); node; node = node->next) {
        const auto* e = static_cast<const GkExtremum*>(node->item);
        EXPECT_EQ(e->tag, 9);
        if (std::fabs(e->t - 0.5) < 1e-9) {
            found = true;
            EXPECT_EQ(e->kind, -1);
            EXPECT_NEAR(e->value, 0.5, 1e-12);
        }
    }
    EXPECT_TRUE(found);
    // The ends of the interval are listed as well, first and last, hence the search for the inner
    // minimum by its parameter.
    EXPECT_EQ(static_cast<const GkExtremum*>(gk_list_first_item(list))->t, 0);
    EXPECT_EQ(static_cast<const GkExtremum*>(gk_list_last_item(list))->t, 1);
    gk_list_free_with(list, gk_free);
}

TEST(GkBezier, NearestPointOfAStraightPiece)
{
    const double piece[] = {0, 0, 1, 5, 0, 1, 10, 0, 1};
    const GkPoint above{5, 3};
    double t, distance;
    GkPoint point;
    ASSERT_TRUE(gk_bezier_nearest_point(piece, 3, 0, &above, &t, &point, &distance));
    EXPECT_NEAR(t, 0.5, 1e-12);
    EXPECT_NEAR(distance, 3, 1e-12);
    // The perpendicular from x = -2 misses the piece, and the call reports that instead of falling
    // back to the nearer end.
    const GkPoint before{-2, 3};
    EXPECT_FALSE(gk_bezier_nearest_point(piece, 3, 0, &before, &t, &point, &distance));
}

} // namespace gk_bezier_test
