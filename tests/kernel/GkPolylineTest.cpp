// Polylines: building, editing, segments, blocks of vertices.

#include "GkCurveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gk_polyline_test {

using namespace gktest;

namespace {

// Start at (0, 0), a straight segment to (10, 0), a half circle through (15, 5) to (10, 10).
CurvePtr Hook()
{
    const GkPoint p0{0, 0};
    const GkPoint p1{10, 0};
    const GkPoint m{15, 5};
    const GkPoint p2{10, 10};
    CurvePtr curve(gk_polyline_new_at(&p0));
    gk_polyline_append_point(curve.get(), &p1);
    // The arc has centre (10, 5) and radius 5 and turns counter-clockwise by half a circle. A
    // bulge is the tangent of a quarter of the sweep, so vertex 1 gets tan(45°) = 1.
    gk_polyline_append_arc3(curve.get(), &m, &p2);
    return curve;
}

} // namespace

TEST(GkPolyline, AppendsKeepEndAndBox)
{
    CurvePtr curve = Hook();
    EXPECT_EQ(gk_polyline_vertex_count(curve.get()), 3);
    EXPECT_EQ(curve->end.t, 2);
    // Parameter 2 is the last vertex, but its index is 1 because three vertices have only segments
    // 0 and 1.
    EXPECT_EQ(curve->end.index, 1);
    const auto* data = static_cast<const GkPolylineData*>(curve->data);
    EXPECT_DOUBLE_EQ(data->vertices[1].bulge, 1);
    // No vertex lies beyond x = 10; the 15 comes from the arc's extreme point, so the box must
    // follow the arc and not just its ends.
    EXPECT_DOUBLE_EQ(curve->box.max.x, 15);
    EXPECT_DOUBLE_EQ(curve->box.max.y, 10);
    EXPECT_DOUBLE_EQ(curve->box.min.y, 0);
    uint8_t isArc;
    GkPoint centre;
    GkPoint end;
    double radius;
    ASSERT_TRUE(
        gk_polyline_get_segment(curve.get(), 1, &isArc, &centre, &end, &radius, nullptr, nullptr, nullptr));
    EXPECT_EQ(isArc, 1);
    EXPECT_NEAR(centre.x, 10, 1e-12);
    EXPECT_NEAR(centre.y, 5, 1e-12);
    EXPECT_NEAR(radius, 5, 1e-12);
    ASSERT_TRUE(
        gk_polyline_get_segment(curve.get(), 0, &isArc, nullptr, &end, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(isArc, 0);
    EXPECT_EQ(end.x, 10);
    EXPECT_FALSE(
        gk_polyline_get_segment(curve.get(), 2, &isArc, nullptr, &end, nullptr, nullptr, nullptr, nullptr));

    // The tangent arc leaves (10, 10) heading in -x.
    const GkPoint p3{0, 10};
    // The old arc ends heading in -x and the chord to (0, 10) runs in -x as well, so the tangent
    // piece has no turn and its slope stays near zero.
    ASSERT_NE(gk_polyline_append_tangent_arc(curve.get(), &p3), nullptr);
    GkCurveParam p{2, 0};
    GkPoint d[2];
    gk_curve_eval_derivs(curve.get(), &p, 1, d);
    // Taken slightly past the vertex, because at exactly 2 the evaluation would use the segment
    // before it and say nothing about the appended one.
    GkCurveParam q{2.0001, 0};
    GkPoint e[2];
    gk_curve_eval_derivs(curve.get(), &q, 1, e);
    EXPECT_LT(e[1].x, 0);
    EXPECT_NEAR(e[1].y / e[1].x, 0, 1e-3);
}

// The direction jumps at vertex 1 from +x to +y. Exactly on the vertex the earlier segment
// decides, so the derivative there is (1, 0); only a larger parameter sees the next segment.
TEST(GkPolyline, EvaluationPicksTheSegmentBeforeAVertex)
{
    const GkPoint points[] = {{0, 0}, {1, 0}, {1, 1}};
    CurvePtr curve(gk_polyline_new_from_points(points, 3));
    GkCurveParam p{1, 0};
    GkPoint d[2];
    gk_curve_eval_derivs(curve.get(), &p, 1, d);
    EXPECT_EQ(d[0].x, 1);
    EXPECT_EQ(d[0].y, 0);
    EXPECT_EQ(d[1].x, 1); // segment 0's direction
    EXPECT_DOUBLE_EQ(At(curve.get(), 1.5).y, 0.5);
    // A parameter before the start evaluates at the start point instead of extrapolating to x =
    // -3.
    EXPECT_EQ(At(curve.get(), -3).x, 0);
}

TEST(GkPolyline, CapacityGrowthAndRemoval)
{
    const GkPoint p0{0, 0};
    CurvePtr curve(gk_polyline_new_at(&p0));
    for (int i = 1; i <= 10; ++i) {
        const GkPoint p{static_cast<double>(i), 0};
        ASSERT_NE(gk_polyline_append_point(curve.get(), &p), nullptr);
    }
    // Pins the growth steps: eleven vertices leave room for 21. A change of the initial size or
    // growth rule has to change this number too.
    EXPECT_EQ(static_cast<const GkPolylineData*>(curve->data)->capacity, 21);
    // Ten removals from eleven vertices leave one. While a vertex remains, the call returns the
    // curve it was given.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(gk_polyline_remove_last(curve.get()), curve.get());
    EXPECT_EQ(curve->end.t, 0);
    EXPECT_EQ(gk_polyline_vertex_count(curve.get()), 1);
    // The smart pointer still owns the curve after the null result, so the call must not free it.
    EXPECT_EQ(gk_polyline_remove_last(curve.get()), nullptr); // the last vertex goes: unusable
    const GkPoint start{0, 0};
    CurvePtr line(gk_line_new(&start, &p0));
    EXPECT_EQ(gk_polyline_append_point(line.get(), &p0), nullptr);
    EXPECT_EQ(gk_polyline_remove_last(line.get()), nullptr);
}

TEST(GkPolyline, SegmentCurvesOfATrimmedPolyline)
{
    const GkPoint points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    CurvePtr curve(gk_polyline_new_from_points(points, 4));
    auto* data = static_cast<GkPolylineData*>(curve->data);
    // A bulge belongs to the segment that starts at its vertex, so this turns segment 2, from (10,
    // 10) to (0, 10), into an arc.
    data->vertices[2].bulge = 0.5;
    curve->start = GkCurveParam{0.5, 0};
    curve->end = GkCurveParam{2.25, 2};
    gk_curve_update_box(curve.get());
    // Each piece runs over its own 0 to 1 and keeps the trim in that scale: the start 0.5 stays
    // 0.5 on segment 0, and the end 2.25 becomes 0.25 on segment 2.
    CurvePtr first(gk_polyline_segment_curve(curve.get(), 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type, GK_TYPE_LINE);
    EXPECT_EQ(first->start.t, 0.5);
    EXPECT_EQ(first->end.t, 1);
    CurvePtr second(gk_polyline_segment_curve(curve.get(), 1));
    EXPECT_EQ(second->start.t, 0);
    EXPECT_EQ(second->end.t, 1);
    CurvePtr third(gk_polyline_segment_curve(curve.get(), 2));
    EXPECT_EQ(third->type, GK_TYPE_ARC);
    EXPECT_EQ(third->end.t, 0.25);
    EXPECT_EQ(gk_polyline_segment_curve(curve.get(), 3), nullptr);

    // Exploding must respect the trim as well, so the lengths of the three pieces add up to the
    // trimmed length, not to that of the full segments.
    GkList* pieces = gk_polyline_explode(curve.get(), nullptr);
    ASSERT_EQ(pieces->count, 3);
    double total = 0;
    for (GkNode* node = gk_list_first(pieces); node; node = node->next)
        total += gk_curve_length(static_cast<GkCurve*>(node->item));
    EXPECT_NEAR(total, gk_curve_length(curve.get()), 1e-12);
    // The list and the curves in it belong to the caller, so both are released here.
    gk_list_free_with(pieces, gk_curve_free);
}

TEST(GkPolyline, BlocksShareTheirJunctionVertex)
{
    CurvePtr curve = ChunkedPolyline();
    const auto* data = static_cast<const GkPolylineData*>(curve->data);
    EXPECT_EQ(gk_polyline_chunk_count(data), 3);
    // Neighbouring blocks each store the vertex they share, but it is counted once; adding up the
    // blocks' sizes would give more than 10.
    EXPECT_EQ(gk_polyline_vertex_count(curve.get()), 10);
    // Segment 3 starts block 1; its record comes from there.
    GkPoint start, end;
    double bulge;
    ASSERT_TRUE(gk_polyline_segment_points(data, 3, &start, &end, &bulge));
    EXPECT_EQ(start.x, 30);
    EXPECT_EQ(end.x, 40);
    EXPECT_EQ(bulge, -0.7);
    // Ten vertices end at segment 8, so 9 is refused.
    EXPECT_FALSE(gk_polyline_segment_points(data, 9, &start, &end, &bulge));
    EXPECT_EQ(At(curve.get(), 9).x, 90);
    EXPECT_EQ(At(curve.get(), 6).x, 60);
    // Appends go to the last block; the copy holds every block.
    const GkPoint more{100, 3};
    ASSERT_NE(gk_polyline_append_point(curve.get(), &more), nullptr);
    CurvePtr copy(gk_curve_copy(curve.get()));
    EXPECT_EQ(gk_polyline_vertex_count(copy.get()), 11);
    EXPECT_EQ(At(copy.get(), 10).x, 100);
    GkArcData last;
    // The last segment starts at the former end vertex (90) and not at the new point, which shows
    // that the append joined onto the existing chain and that the copy kept the join.
    ASSERT_TRUE(gk_polyline_last_segment(static_cast<const GkPolylineData*>(copy->data), &last));
    EXPECT_EQ(last.p0.x, 90);
}

} // namespace gk_polyline_test
