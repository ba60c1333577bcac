/*
 * Checks how CSplitTriangle collects cuts on one triangle and chains edges into closed contours.
 * The tests set the vertices first, then add cuts or edges and read the counts or the contours
 * back. ChainLoops works on loop edges, which come either from BuildLoopEdges, after the boundary
 * and cut edges are in, or straight from AddLoopEdge.
 */
#include "preview3d/SplitTriangle.h"
#include "core/ContourSet.h"

#include <gtest/gtest.h>

namespace {

void makeTriangle(CSplitTriangle& t)
{
    t.SetVertices({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
}

} // namespace

TEST(SplitTriangle, CutSegmentsAndPoints)
{
    CSplitTriangle t;
    makeTriangle(t);
    t.AddCutSegment({2, 2, 0}, {4, 2, 0}, true);
    EXPECT_EQ(t.GetCutSegmentCount(), 2);
    t.AddCutSegment({2, 2, 0}, {4, 2, 0}, true);
    EXPECT_EQ(t.GetCutSegmentCount(), 2);
    // Both run along the side y = 0, which bounds the triangle already, so the count stays at 2.
    t.AddCutSegment({2, 0, 0}, {6, 0, 0}, true);  // along an edge
    t.AddCutSegment({0, 0, 0}, {10, 0, 0}, true); // between vertices
    EXPECT_EQ(t.GetCutSegmentCount(), 2);
    t.AddCutSegment({5, 0, 0}, {5, 0, 0}, true); // a point on an edge, once
    EXPECT_EQ(t.GetCutSegmentCount(), 3);
    // (0, 0, 0) is a vertex and (4, 2, 0) an end of the stored segment, so neither counts; (1, 1,
    // 0) below is new and does.
    t.AddCutPoint({0, 0, 0});
    t.AddCutPoint({4, 2, 0});
    EXPECT_EQ(t.GetCutSegmentCount(), 3);
    t.AddCutPoint({1, 1, 0});
    EXPECT_EQ(t.GetCutSegmentCount(), 4);
    // The points (5, 0, 0) and (1, 1, 0) are the zero-length cuts: 4 - 2 leaves the two entries of
    // the first segment.
    t.RemoveZeroLengthCuts();
    EXPECT_EQ(t.GetCutSegmentCount(), 2);
}

TEST(SplitTriangle, RedundantCutPointsGo)
{
    CSplitTriangle t;
    makeTriangle(t);
    t.AddCutSegment({5, 0, 0}, {5, 0, 0}, false);
    t.AddCutSegment({5, 0, 0}, {2, 2, 0}, false);
    t.AddCutSegment({1, 1, 0}, {1, 1, 0}, false);
    t.RemoveRedundantCutPoints();
    // The point (5, 0, 0) is also an end of the segment and goes, while the isolated (1, 1, 0)
    // stays. The segment thereby moves up to index 0.
    ASSERT_EQ(t.GetCutSegmentCount(), 2);
    CPoint3D a, b;
    t.GetCutSegment(0, &a, &b);
    EXPECT_EQ(b.x, 2);
}

TEST(SplitTriangle, ChainsTheCornerAndTheRest)
{
    CSplitTriangle t;
    makeTriangle(t);
    CPoint3D v0(0, 0, 0), v1(10, 0, 0), v2(0, 10, 0), p(5, 0, 0), q(0, 5, 0);
    t.AddBoundaryEdge(v0, p);
    t.AddBoundaryEdge(p, v1);
    t.AddBoundaryEdge(v1, v2);
    t.AddBoundaryEdge(v2, q);
    t.AddBoundaryEdge(q, v0);
    t.AddCutSegment(p, q, true);
    t.BuildLoopEdges();
    CContourSet loops;
    EXPECT_EQ(t.ChainLoops(&loops, true), 2);
    ASSERT_EQ(loops.size(), 2u);
    std::vector<size_t> sizes{loops[0]->size(), loops[1]->size()};
    std::sort(sizes.begin(), sizes.end());
    // The corner v0, p, q and the rest p, v1, v2, q each repeat their first point at the end,
    // giving 4 and 5. Their order is not fixed, hence the sort. The areas are 12.5 and 37.5.
    EXPECT_EQ(sizes, (std::vector<size_t>{4, 5}));
    double area = loops[0]->GetArea() + loops[1]->GetArea();
    EXPECT_NEAR(area, 50, 1e-9);
    // The first call used up the loop edges, so a second one finds nothing to chain.
    EXPECT_EQ(t.ChainLoops(&loops, false), 0);
}

TEST(SplitTriangle, OpenChainIsDropped)
{
    CSplitTriangle t;
    makeTriangle(t);
    t.AddLoopEdge({1, 1, 0}, {2, 1, 0}, 0);
    t.AddLoopEdge({2, 1, 0}, {3, 2, 0}, 0);
    CContourSet loops;
    EXPECT_EQ(t.ChainLoops(&loops, false), 0);
    EXPECT_TRUE(loops.empty());
    EXPECT_EQ(t.GetLoopEdgeCount(), 0);
}
