/*
 * Builds elements through the shape makers and checks kind, vertices and length. Most cases reuse
 * one element for several shapes, which also shows that a maker replaces the former geometry.
 * Refused input is expected to return false. Two pieces of shared state steer the results: the
 * geometric tolerance in the program context, and the curve set builder that MakeFromDescriptor
 * calls once one is installed.
 */
#include "DrawingTestSupport.h"

#include "core/ProgramContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<std::pair<double, double>> Vertices(CElement& element)
{
    CPointList points;
    element.GetVertices(points);
    std::vector<std::pair<double, double>> out;
    for (const auto& p : points)
        out.push_back({p->x, p->y});
    return out;
}

} // namespace

TEST(Makers, SegmentKeepsAttributesAndBecomesAPointWhenTheEndsMeet)
{
    CElement element(42);
    element.SetLayer(3);
    element.SetColor(5);
    element.MakeSegment({0, 0, 1}, {0, 0, 1}, ELEM_LINE);
    EXPECT_EQ(element.GetKind(), ELEM_POINT);
    EXPECT_EQ(element.GetPointSize(), 5.0);
    // Ends 1e-7 apart still make a line; only the equal ends above turned into a point.
    element.MakeSegment({0, 0, 1}, {1e-7, 0, 1}, ELEM_LINE);
    EXPECT_EQ(element.GetKind(), ELEM_LINE);
    element.MakeSegment({0, 0, 1}, {3, 4, 1}, ELEM_XLINE);
    EXPECT_EQ(element.GetKind(), ELEM_XLINE);
    // The element has been a point, a line and an xline by now. Its id, layer and colour belong to
    // the element and outlive each change of geometry.
    EXPECT_EQ(element.GetId(), 42);
    EXPECT_EQ(element.GetLayer(), 3);
    EXPECT_EQ(element.GetColor(), 5);
    EXPECT_EQ(element.GetPayload(), nullptr);
}

TEST(Makers, RectangleCutsCornersOnlyWhenTheyFit)
{
    ProgramContext().GeometricTolerance = 0.02;
    CElement r;
    // A width of 0.01 lies below the tolerance of 0.02, so nothing is built and the element stays
    // empty.
    EXPECT_FALSE(r.MakeRectangle({0, 0, 1}, 0.01, 5, 0, 0));
    EXPECT_EQ(r.GetKind(), ELEM_EMPTY);

    ASSERT_TRUE(r.MakeRectangle({0, 0, 1}, 10, 4, 1, 2));
    using V = std::vector<std::pair<double, double>>;
    // Walking round, each side loses 1 after its first corner and 2 before its second. The bottom
    // side runs from 1 to 8 and the right side from 1 to 2. The brackets around the list keep its
    // commas from splitting the macro's arguments.
    EXPECT_EQ(Vertices(r), (V{{1, 0}, {8, 0}, {10, 1}, {10, 2}, {9, 4}, {2, 4}, {0, 3}, {0, 2}, {1, 0}}));
    EXPECT_TRUE(r.IsClosed());
    // Each cut removes a triangle with legs 1 and 2, area 1, so 36 of 40 remains.
    EXPECT_NEAR(r.GetArea(), 40 - 4 * 1.0, 1e-9);

    // A side needs 1 + 2 = 3 for its two cuts. At 2.9 the height is too short, and all four
    // corners stay sharp, not just those on the short sides.
    ASSERT_TRUE(r.MakeRectangle({0, 0, 1}, 10, 2.9, 1, 2));
    EXPECT_EQ(Vertices(r), (V{{0, 0}, {10, 0}, {10, 2.9}, {0, 2.9}, {0, 0}}));

    // Negative width walks the other way and cuts inwards.
    ASSERT_TRUE(r.MakeRectangle({0, 0, 1}, -10, 4, 1, 2));
    EXPECT_EQ(Vertices(r),
              (V{{-1, 0}, {-8, 0}, {-10, 1}, {-10, 2}, {-9, 4}, {-2, 4}, {0, 3}, {0, 2}, {-1, 0}}));
}

TEST(Makers, DescriptorPieces)
{
    CurvePieceDescriptor d;
    d.corner = {10, 0, 1};
    d.startDirectionPoint = {0, 0, 1};
    d.start = {8, 0, 1};
    d.endDirectionPoint = {10, 10, 1};
    d.end = {10, 2, 1};
    d.startTangentFactor = 1;
    d.endTangentFactor = 1;
    CElement piece;
    d.pieceType = 0;
    ASSERT_TRUE(piece.MakeFromDescriptor(d));
    EXPECT_EQ(piece.GetKind(), ELEM_SPLINE);
    double dx = 0, dy = 0;
    ASSERT_TRUE(piece.GetEndTangent(0, &dx, &dy, piece.GetCurve(1)));
    // The start direction runs from (0, 0) towards the corner at (10, 0), so the spline has to
    // leave along positive x.
    EXPECT_GT(dx, 0);
    EXPECT_NEAR(dy, 0, 1e-9);

    for (int type : {1, 2}) {
        d.pieceType = type;
        ASSERT_TRUE(piece.MakeFromDescriptor(d));
        EXPECT_EQ(piece.GetKind(), ELEM_POLYLINE);
        // Both types go straight from (8, 0) to (10, 2) and do not pass the corner, which would
        // give a length of 4.
        EXPECT_NEAR(piece.GetLength(), std::hypot(2, 2), 1e-12);
    }
    d.pieceType = 3;
    // An unknown type is refused, and the polyline of the last round is cleared instead of left
    // behind.
    EXPECT_FALSE(piece.MakeFromDescriptor(d));
    EXPECT_EQ(piece.GetKind(), ELEM_EMPTY);
    d.pieceType = 0;
    // A piece without extent has no direction to follow, so equal ends are refused.
    d.end = d.start;
    EXPECT_FALSE(piece.MakeFromDescriptor(d));
}

TEST(Makers, PolylineCurveCopiedOrAdopted)
{
    CElement source;
    source.MakePolyline(0, 0);
    source.AddVertex(3, 4);
    CElement copy;
    // With false the curve is duplicated and the source keeps its own.
    copy.SetPolylineCurve(source.GetCurve(1), false);
    EXPECT_NE(copy.GetCurve(1), source.GetCurve(1));
    EXPECT_NEAR(copy.GetLength(), 5, 1e-12);
    CElement owner;
    // The curve has to leave the source before another element adopts it, or both would own the
    // same curve. The adopter holds the very same pointer, not a copy.
    GkCurve* taken = source.DetachCurve();
    owner.SetPolylineCurve(taken, true);
    EXPECT_EQ(owner.GetCurve(1), taken);
    EXPECT_EQ(owner.GetKind(), ELEM_POLYLINE);
}

namespace {

// A curve set of the test: the points a piece following it runs through.
struct TestCurveSet {
    std::vector<CPointListPoint> points;
};

bool FollowTestSet(const void* set, CElement& target, const CPointListPoint& start,
                   const CPointListPoint& end)
{
    // The set arrives untyped, so while this builder is installed each descriptor has to point to
    // a TestCurveSet or to null.
    const auto* curves = static_cast<const TestCurveSet*>(set);
    if (curves->points.size() < 2)
        return false;
    target.MakePolyline(start.x, start.y);
    for (const CPointListPoint& p : curves->points)
        target.AddVertex(p.x, p.y);
    target.AddVertex(end.x, end.y);
    return true;
}

} // namespace

TEST(Makers, CurveSetPiecesFollowTheSetOrFallBackToStraight)
{
    CurvePieceDescriptor d;
    d.start = {0, 0, 1};
    d.end = {4, 0, 1};
    d.pieceType = 2;
    TestCurveSet arch{{{0, 3, 1}, {4, 3, 1}}};
    TestCurveSet single{{{2, 1, 1}}};
    CElement piece;

    d.curveSet = &arch; // no builder installed: straight
    ASSERT_TRUE(piece.MakeFromDescriptor(d));
    EXPECT_NEAR(piece.GetLength(), 4, 1e-12);

    SetCurveSetPieceBuilder(FollowTestSet);
    ASSERT_TRUE(piece.MakeFromDescriptor(d));
    // Up 3, across 4 and down 3 gives 10, against 4 for the straight way.
    EXPECT_NEAR(piece.GetLength(), 10, 1e-12);
    d.curveSet = &single; // the builder refuses a set of one curve
    ASSERT_TRUE(piece.MakeFromDescriptor(d));
    EXPECT_NEAR(piece.GetLength(), 4, 1e-12);
    d.curveSet = nullptr;
    // Without a set the installed builder plays no part, and the piece is straight.
    ASSERT_TRUE(piece.MakeFromDescriptor(d));
    EXPECT_NEAR(piece.GetLength(), 4, 1e-12);
    // The builder outlives the elements, so it is removed here; a later set of another type would
    // otherwise be read as a TestCurveSet.
    SetCurveSetPieceBuilder(nullptr);
}
