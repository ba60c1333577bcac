/*
 * Checks the four-cornered smart shape: how its corner radii are limited, what outline results,
 * and which settings survive a record. Shape builds the input data, SetSmartShape takes it, and
 * the tests then ask the element for radii, area or bytes. The last test leaves the shape itself
 * and exercises AppendCurveToPolyline, counting how often a long outline has to grow its vertex
 * storage.
 */
#include "DrawingTestSupport.h"

#include "core/MemFile.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/element/ShapePayloads.h"

#include <gtest/gtest.h>

namespace {

// The corners run counterclockwise from the origin and share one radius in x and y. In these tests
// piece type 1 gives straight corners and 0 spline ones.
CSmartShapeData Shape(double w, double h, double r, int symmetric, int pieceType)
{
    CSmartShapeData data;
    data.AddPoint(0, 0, 1);
    data.AddPoint(w, 0, 1);
    data.AddPoint(w, h, 1);
    data.AddPoint(0, h, 1);
    for (int i = 0; i < 4; ++i)
        data.radiusX[i] = data.radiusY[i] = r;
    data.symmetricMode = symmetric;
    data.pieceTypeA = data.pieceTypeB = pieceType;
    data.shapeCode = 17;
    return data;
}

} // namespace

TEST(SmartShape, RadiiAreLimitedByTheMode)
{
    CElement shape;
    double xs[4], ys[4], rx[4], ry[4];
    CPointListPoint cuts[8];
    ASSERT_TRUE(shape.SetSmartShape(Shape(12, 30, 10, 0, 1)));
    ASSERT_TRUE(shape.GetSmartShapeRadii(xs, ys, rx, ry, cuts));
    // Two radii of 10 do not fit in a width of 12, so mode 0 brings the x radius down to 5. The
    // height of 30 has room for both, so y keeps 10.
    EXPECT_EQ(rx[0], 5);
    EXPECT_EQ(ry[0], 10);
    // The cuts follow the limited radii, not the requested 10: they lie 5 along x and 10 along y
    // from the corner at the origin.
    EXPECT_EQ(cuts[1].x, 5);
    EXPECT_EQ(cuts[0].y, 10);
    ASSERT_TRUE(shape.SetSmartShape(Shape(12, 30, 10, 1, 1)));
    ASSERT_TRUE(shape.GetSmartShapeRadii(xs, ys, rx, ry, cuts));
    // In mode 1 the same shape keeps its full x radius of 10.
    EXPECT_EQ(rx[0], 10);
    double cx = 0, cy = 0;
    ASSERT_TRUE(shape.GetSmartShapeCentroid(&cx, &cy));
    EXPECT_EQ(cx, 6);
    EXPECT_EQ(cy, 15);
}

TEST(SmartShape, OutlineOfStraightAndCurvedCorners)
{
    CElement shape;
    ASSERT_TRUE(shape.SetSmartShape(Shape(20, 20, 2, 0, 1)));
    ASSERT_NE(shape.GetCurve(1), nullptr);
    EXPECT_TRUE(shape.IsClosed());
    // Each straight corner cuts off a triangle of 2 * 2 / 2 = 2, so the area is 400 - 8 = 392, the
    // lower bound for the spline corners below.
    EXPECT_NEAR(shape.GetArea(), 400 - 4 * 2.0, 1e-9);

    // Spline corners bulge outwards past the chamfer but stay inside the square.
    ASSERT_TRUE(shape.SetSmartShape(Shape(20, 20, 2, 0, 0)));
    EXPECT_TRUE(shape.IsClosed());
    EXPECT_GT(shape.GetArea(), 392);
    EXPECT_LT(shape.GetArea(), 400);

    CSmartShapeData three = Shape(20, 20, 2, 0, 1);
    // With three corners the data is still accepted, but no outline is built, so callers must
    // expect a null curve after a successful set.
    three.RemoveAt(3);
    ASSERT_TRUE(shape.SetSmartShape(three));
    EXPECT_EQ(shape.GetCurve(1), nullptr);
}

TEST(SmartShape, RecordKeepsWhatItStoresAndResetsTheRest)
{
    CElement shape(9);
    ASSERT_TRUE(shape.SetSmartShape(Shape(20, 10, 3, 0, 0)));
    const std::string bytes = RecordBytes(shape, 1);
    CMioMemFile file{std::string_view(bytes)};
    file.m_bDiskImage = 1;
    CElement copy;
    ASSERT_EQ(copy.ReadRecord(&file, "V0.03", 0), CElement::RecordStatus::Ok);
    // The bytes agree although symmetricMode differs between the two elements, so the record does
    // not carry that setting.
    EXPECT_EQ(RecordBytes(copy, 1), bytes);
    const CSmartShapeData* data = copy.GetSmartShapeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->shapeCode, 17);
    // The shape was written with mode 0; reading gives 1.
    EXPECT_EQ(data->symmetricMode, 1);
    EXPECT_EQ(data->pieceTypeA, 0);
    EXPECT_EQ(data->radiusX[2], 3);

    CElement cloned(9);
    cloned.Copy(shape);
    EXPECT_EQ(RecordBytes(cloned, 1), bytes);
    // Copy, unlike the record, carries the mode across, so the clone still has 0.
    EXPECT_EQ(cloned.GetSmartShapeData()->symmetricMode, 0);
    EXPECT_EQ(cloned.GetSmartShapeData()->pieceTypeA, 0);
}

TEST(SmartShape, LongOutlinePiecesMoveTheVerticesAFewTimesOnly)
{
    // An outline is built from sampled pieces; growing it ten vertices at a
    // time moved it quadratically often (minutes under a sanitizer).
    const GkPoint origin{0, 0};
    // The outline starts with one vertex at the origin, which is the extra 1 in the final count.
    GkCurvePtr outline(gk_polyline_new_at(&origin));
    int moves = 0;
    int32_t capacity = static_cast<GkPolylineData*>(outline->data)->capacity;
    for (int piece = 0; piece < 200; ++piece) {
        CElement sampled;
        // Each piece begins where the last one ended, since its hundredth vertex has y = 0. The
        // shared vertex is not added twice, so 101 sampled vertices add 100.
        sampled.MakePolyline(piece * 100.0, 0);
        for (int i = 1; i <= 100; ++i)
            sampled.AddVertex(piece * 100.0 + i, (i % 2) * 0.5);
        ASSERT_TRUE(AppendCurveToPolyline(sampled.GetCurve(1), outline.get()));
        const int32_t now = static_cast<GkPolylineData*>(outline->data)->capacity;
        // A changed capacity stands for one move of the vertices, counted at most once per piece.
        moves += now != capacity;
        capacity = now;
    }
    EXPECT_EQ(gk_polyline_vertex_count(outline.get()), 1 + 200 * 100);
    // Growing by ten would change the capacity with every piece, 200 times in all. Doubling from 1
    // passes 20,001 after 15 steps, so 20 leaves some slack.
    EXPECT_LE(moves, 20);
}
