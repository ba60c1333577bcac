// Curve transforms beyond the point-mapping property: what happens to
// bulges, arcs, offsets and corners.

#include "GkCurveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gk_transform_test {

using namespace gktest;

// Applies mirrors, scalings, matrices and translations to arcs, polylines, splines and corners,
// then reads the result back from the same curve object. The transforms work in place: success
// returns the curve that was passed in, possibly with a new type, and a refusal returns null.
// Several tests chain transforms on one curve, so later expected values depend on the earlier
// steps.
TEST(GkTransform, MirrorTurnsACounterClockwiseArcClockwise)
{
    const GkPoint c{2, 3};
    CurvePtr arc(gk_arc_new(&c, 4, 0.1, 1.2, 1));
    const GkSegment xAxis{{0, 0}, {1, 0}};
    ASSERT_NE(gk_curve_mirror(arc.get(), &xAxis), nullptr);
    int32_t direction;
    GkPoint centre;
    gk_arc_get_data(arc.get(), &centre, nullptr, nullptr, nullptr, &direction);
    EXPECT_EQ(direction, -1);
    EXPECT_NEAR(centre.y, -3, 1e-12);
    // Both ends coincide, so the segment gives no direction to mirror across and the call returns
    // null.
    const GkSegment degenerate{{1, 1}, {1, 1}};
    EXPECT_EQ(gk_curve_mirror(arc.get(), &degenerate), nullptr);
}

TEST(GkTransform, ArcStaysAnArcOnlyUnderASimilarity)
{
    const GkPoint o{0, 0};
    GkMatrix stretch;
    // Doubling x alone turns the quarter circle into a quarter ellipse from (2, 0) to (0, 1). An
    // arc's single radius cannot describe that, so the curve becomes a conic within the same
    // object.
    gk_matrix_make_scale(&o, 2, 1, &stretch);
    CurvePtr arc(gk_arc_new(&o, 1, 0, kPi / 2, 1));
    ASSERT_EQ(gk_curve_transform(arc.get(), &stretch), arc.get());
    EXPECT_EQ(arc->type, GK_TYPE_CONIC);
    EXPECT_EQ(arc->start.index, 2);
    EXPECT_NEAR(At(arc.get(), 0).x, 2, 1e-15);
    EXPECT_NEAR(At(arc.get(), 1).y, 1, 1e-15);
    EXPECT_NEAR(At(arc.get(), 1).x, 0, 1e-15);

    GkMatrix uniform;
    gk_matrix_make_scale(&o, 2, 2, &uniform);
    CurvePtr same(gk_arc_new(&o, 1, 0, kPi / 2, 1));
    gk_curve_transform(same.get(), &uniform);
    EXPECT_EQ(same->type, GK_TYPE_ARC);
    double radius;
    gk_arc_get_data(same.get(), nullptr, &radius, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(radius, 2);

    // A mirror by matrix negates the bulge.
    const GkMatrix flip{-1, 0, 0, 0, 1, 0};
    CurvePtr flipped(gk_arc_new(&o, 1, 0, kPi / 2, 1));
    gk_curve_transform(flipped.get(), &flip);
    EXPECT_LT(static_cast<const GkArcData*>(flipped->data)->bulge, 0);
}

TEST(GkTransform, PolylineBulgesStayCircularUnderAnyMatrix)
{
    // Documented behaviour callers rely on: the vertices move, each bulge is
    // kept (negated by a mirror), so a stretched arc segment stays circular.
    const GkPoint points[] = {{0, 0}, {10, 0}};
    CurvePtr curve(gk_polyline_new_from_points(points, 2));
    static_cast<GkPolylineData*>(curve->data)->vertices[0].bulge = 0.5;
    const GkPoint o{0, 0};
    GkMatrix stretch;
    gk_matrix_make_scale(&o, 1, 3, &stretch);
    ASSERT_EQ(gk_curve_transform(curve.get(), &stretch), curve.get());
    EXPECT_EQ(curve->type, GK_TYPE_POLYLINE);
    EXPECT_EQ(static_cast<const GkPolylineData*>(curve->data)->vertices[0].bulge, 0.5);
    // Scaling by -1 is a half turn: orientation and bulges are kept.
    gk_curve_scale(curve.get(), &o, -1);
    EXPECT_EQ(static_cast<const GkPolylineData*>(curve->data)->vertices[0].bulge, 0.5);
    // The determinant is -1, so orientation flips and 0.5 becomes -0.5. The preceding scale by -1
    // has determinant (-1)·(-1) = 1, which is why it left the sign alone.
    const GkMatrix mirror{1, 0, 0, 0, -1, 0};
    gk_curve_transform(curve.get(), &mirror);
    EXPECT_EQ(static_cast<const GkPolylineData*>(curve->data)->vertices[0].bulge, -0.5);
}

TEST(GkTransform, OffsetSplineKeepsItsDistanceInTheMovedDrawing)
{
    const GkPoint q[] = {{0, 0}, {4, 3}, {9, -1}, {13, 2}};
    CurvePtr spline(gk_spline_new_interp(q, 4));
    gk_spline_set_offset(static_cast<GkSplineData*>(spline->data), 1.5);
    const GkPoint o{1, 1};
    gk_curve_scale(spline.get(), &o, 2);
    EXPECT_DOUBLE_EQ(static_cast<const GkSplineData*>(spline->data)->offset, 3);
    // Maps (x, y) to (-0.5y, 0.5x), a quarter turn at half size. The offset follows the scale
    // factor: 1.5 doubled to 3 above, then halved back to 1.5.
    const GkMatrix rotateHalfScale{0, -0.5, 0, 0.5, 0, 0};
    ASSERT_NE(gk_curve_transform(spline.get(), &rotateHalfScale), nullptr);
    EXPECT_DOUBLE_EQ(static_cast<const GkSplineData*>(spline->data)->offset, 1.5);
    // A shear stretches by different amounts in different directions, so no single factor could
    // rescale the offset distance.
    const GkMatrix shear{1, 0.5, 0, 0, 1, 0};
    // Sampled after the two successful transforms, so the exact comparison below shows that the
    // refused shear left the curve as it was.
    const GkPoint before = At(spline.get(), 1.3);
    EXPECT_EQ(gk_curve_transform(spline.get(), &shear), nullptr);
    EXPECT_EQ(At(spline.get(), 1.3).x, before.x); // unchanged
}

TEST(GkTransform, CornersAreNotTransformedAndPointCirclesMoveWhole)
{
    const GkPoint p{1, 1};
    const GkPoint in{1, 0};
    const GkPoint out{0, 1};
    CurvePtr corner(gk_curve_new_empty());
    corner->type = GK_TYPE_CORNER;
    corner->data = gk_corner_data_new(&p, &in, &out);
    corner->end = GkCurveParam{1, 0};
    gk_box_from_point(&corner->box, &p);
    // Even a plain shift is refused for a corner; p serves here only as the displacement.
    EXPECT_EQ(gk_curve_translate(corner.get(), &p), nullptr);
    const GkMatrix shear{1, 0.5, 0, 0, 1, 0};
    EXPECT_EQ(gk_curve_transform(corner.get(), &shear), nullptr);
    CurvePtr copy(gk_curve_copy(corner.get()));
    GkCurveParam at{0.5, 0};
    GkPoint tangent;
    // Inside the corner's range there is no tangent to report; at its end, t = 1, the tangent is
    // the outgoing direction (0, 1).
    EXPECT_FALSE(gk_curve_eval_tangent(copy.get(), &at, nullptr, &tangent));
    at.t = 1;
    ASSERT_TRUE(gk_curve_eval_tangent(copy.get(), &at, nullptr, &tangent));
    EXPECT_EQ(tangent.y, 1);

    AppTolerances app;
    const GkPoint c{2, 5};
    // With radius 0 the shear has no shape to distort, so the curve stays an arc and just its
    // centre moves: x = 2 + 0.5·5 = 4.5, y = 5.
    CurvePtr dot(gk_circle_new(&c, 0));
    ASSERT_NE(gk_curve_transform(dot.get(), &shear), nullptr);
    EXPECT_EQ(dot->type, GK_TYPE_ARC);
    EXPECT_NEAR(At(dot.get(), 0.3).x, 4.5, 1e-9);
    EXPECT_NEAR(At(dot.get(), 0.3).y, 5, 1e-9);
}

} // namespace gk_transform_test
