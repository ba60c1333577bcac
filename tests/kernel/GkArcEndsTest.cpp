// Arcs and bulged polyline segments evaluate exactly to their stored end
// points, so that pieces sharing a vertex meet there without a gap.

#include "GkCurveTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace gk_arc_ends_test {

using namespace gktest;

namespace {

// Compares without a tolerance on purpose: a difference in the last bit would already be a gap
// between two pieces. A NaN also fails, since it equals nothing.
void ExpectSame(const GkPoint& p, const GkPoint& q)
{
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
}

// Gets the point through the call that also computes the tangent, so that call is held to the same
// exactness as plain evaluation. The NaN start values make the comparison fail if nothing is
// written.
GkPoint PointAndTangent(const GkCurve* curve, double t)
{
    GkCurveParam p{t, curve->start.index};
    GkPoint point{NAN, NAN};
    GkPoint tangent{NAN, NAN};
    EXPECT_TRUE(gk_curve_eval_tangent(curve, &p, &point, &tangent));
    return point;
}

} // namespace

TEST(GkArcEnds, ArcsEndExactlyAtTheirStoredPoints)
{
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> coord(-500, 500);
    // The bulge is the tangent of a quarter of the sweep. The values run from nearly straight
    // (1e-7) through the half circle (1.0) to about 354 degrees (40), in both directions.
    for (double bulge : {1e-7, 0.02, -0.3, 0.999, 1.0, -2.5, 40.0}) {
        for (int k = 0; k < 50; ++k) {
            const GkPoint a{coord(random), coord(random)};
            const GkPoint b{coord(random), coord(random)};
            CurvePtr arc(gk_arc_new_bulge(&a, &b, bulge));
            ASSERT_TRUE(arc);
            const GkArcData& r = *static_cast<const GkArcData*>(arc->data);
            // The reference is the stored record, since that is what neighbouring pieces share.
            ExpectSame(At(arc.get(), 0), r.p0);
            ExpectSame(At(arc.get(), 1), r.p1);
            ExpectSame(PointAndTangent(arc.get(), 1), r.p1);
            // The rest of the circle runs from p1 back to p0.
            ExpectSame(At(arc.get(), 2), r.p0);
            GkPoint end;
            ASSERT_TRUE(gk_curve_end_point(arc.get(), &end));
            ExpectSame(end, r.p1);
        }
    }
}

// On a polyline the whole parameter k falls on vertex k, where one segment ends and the next
// begins.
TEST(GkArcEnds, BulgedPolylineSegmentsMeetAtTheirVertices)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coord(-100, 100);
    std::uniform_real_distribution<double> bulge(-1.5, 1.5);
    GkPoint first{coord(random), coord(random)};
    CurvePtr polyline(gk_polyline_new(&first, 0));
    std::vector<GkPoint> vertices{first};
    for (int k = 0; k < 40; ++k) {
        const GkPoint p{coord(random), coord(random)};
        const GkPoint m{coord(random), coord(random)};
        ASSERT_TRUE(gk_polyline_append_arc3(polyline.get(), &m, &p));
        vertices.push_back(p);
    }
    // The 41 vertices answer to the parameters 0 to 40; the last one is the end of the final
    // segment.
    for (size_t k = 0; k < vertices.size(); ++k)
        ExpectSame(At(polyline.get(), static_cast<double>(k)), vertices[k]);
}

TEST(GkArcEnds, ALoopOfArcsThroughSharedVerticesHasNoGaps)
{
    AppTolerances tolerances;
    std::mt19937 random(99);
    std::uniform_real_distribution<double> radius(60, 100);
    std::uniform_real_distribution<double> bulge(-0.2, 0.2);
    std::vector<GkPoint> vertices;
    for (int k = 0; k < 64; ++k) {
        // The angle grows by 5.625 degrees a step while the radius varies, so the vertices go
        // round the origin once, in order.
        const double a = 2 * kPi * k / 64;
        const double r = radius(random);
        vertices.push_back(GkPoint{r * std::cos(a), r * std::sin(a)});
    }
    GkList* edges = gk_list_new();
    for (size_t k = 0; k < vertices.size(); ++k) {
        // The remainder brings the last arc back to vertex 0. Both arcs at a vertex get the same
        // coordinates, bit for bit.
        GkCurve* arc = gk_arc_new_bulge(&vertices[k], &vertices[(k + 1) % vertices.size()], bulge(random));
        gk_list_append(edges, gk_edge_new(nullptr, arc, 1));
    }
    GkLoop* loop = gk_loop_new(nullptr, edges);
    ASSERT_TRUE(loop->closed);
    // Nothing to join: every edge keeps its record as built.
    std::vector<GkArcData> before;
    // The records are copied by value before the call; kept pointers would compare each record
    // with itself afterwards.
    for (GkNode* n = loop->edges->head; n; n = n->next)
        before.push_back(*static_cast<const GkArcData*>(static_cast<GkEdge*>(n->item)->curve->data));
    // An exact zero is expected, since the neighbouring ends are already equal.
    EXPECT_EQ(gk_loop_close_gaps(loop, 1e-5), 0.0);
    size_t k = 0;
    for (GkNode* n = loop->edges->head; n; n = n->next, ++k) {
        const GkArcData& r = *static_cast<const GkArcData*>(static_cast<GkEdge*>(n->item)->curve->data);
        ExpectSame(r.p0, before[k].p0);
        ExpectSame(r.p1, before[k].p1);
        EXPECT_EQ(r.bulge, before[k].bulge);
    }
    // Frees the loop; the edge list handed to it gets no free of its own.
    gk_loop_free(loop);
}

} // namespace gk_arc_ends_test
