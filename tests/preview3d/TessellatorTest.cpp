/*
 * Checks the triangulation of planar contours, alone, in sets and with holes. The triangulating
 * functions leave their triangles in the global TessResultTriangles, which resultAreas sums up,
 * and a CTessScope in each test empties it at the end of the block. The tests compare areas, since
 * the way the tessellator divides a contour is mostly its own choice.
 */
#include "preview3d/Tessellator.h"
#include "core/ContourSet.h"
#include "core/MessageService.h"

#include "common/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct P2 {
    double x, y;
};

// The points are given without repeating the first one, because Close() closes the contour. The
// set owns the contour, so the returned pointer is good only while the set keeps it.
CContour3D* addContour(CContourSet& set, const std::vector<P2>& points)
{
    CContour3D* c = set.AddNew();
    for (const P2& p : points)
        c->AddXYZ(p.x, p.y, 0);
    c->Close();
    return c;
}

// Sum of the triangles' areas and of their signed areas about +z.
struct Areas {
    double total = 0, signedZ = 0;
};

Areas resultAreas()
{
    Areas a;
    for (const auto& t : TessResultTriangles) {
        CPoint3D e1 = Point3DSubtract(t->vertices[1], t->vertices[0]);
        CPoint3D e2 = Point3DSubtract(t->vertices[2], t->vertices[0]);
        // Half the z component of the cross product, which is the whole area as the contours lie
        // in the plane z = 0.
        double z = 0.5 * (e1.x * e2.y - e1.y * e2.x);
        a.total += std::fabs(z);
        a.signedZ += z;
    }
    return a;
}

const std::vector<P2> kOuter = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<P2> kInnerCcw = {{3, 3}, {7, 3}, {7, 7}, {3, 7}};
const std::vector<P2> kInnerCw = {{3, 3}, {3, 7}, {7, 7}, {7, 3}};

} // namespace

TEST(Tessellator, SquareGivesTwoTriangles)
{
    CContourSet set;
    CContour3D* square = addContour(set, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    CTessScope scope;
    EXPECT_EQ(TriangulateContour(square, nullptr, false), 1);
    EXPECT_EQ(TessResultTriangles.size(), 2u);
    EXPECT_NEAR(resultAreas().signedZ, 1.0, 1e-12);
}

TEST(Tessellator, WindingRulesDecideWhatAHoleIs)
{
    struct Case {
        const char* name;
        bool contourSet; // NONZERO through TriangulateContours, else POSITIVE
        std::vector<P2> inner;
        double area;
    };
    // The outline has area 100 and the inner square 16. Running the opposite way, the inner square
    // gets winding 1 - 1 = 0, which both rules leave out: 84. Running the same way it gets 2,
    // which both rules fill, and the overlap is covered once: 100.
    const Case cases[] = {
        {"nonzero, opposite hole", true, kInnerCw, 84},
        {"nonzero, same way", true, kInnerCcw, 100},
        {"positive, opposite hole", false, kInnerCw, 84},
        {"positive, same way", false, kInnerCcw, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CContourSet set;
        addContour(set, kOuter);
        addContour(set, c.inner);
        CTessScope scope;
        if (c.contourSet) {
            TriangulateContours(&set, nullptr);
        } else {
            // Here the holes are passed in a set of their own and only the outline is taken from
            // the first set.
            CContourSet holes;
            addContour(holes, c.inner);
            TessTriangulateContour(set[0].get(), &holes);
        }
        Areas a = resultAreas();
        EXPECT_NEAR(a.total, c.area, 1e-9);
        EXPECT_NEAR(a.signedZ, c.area, 1e-9); // every triangle runs like the outline
    }
}

TEST(Tessellator, ContourOnTheReferenceTriangleIsFanned)
{
    CTriangle3D ref;
    ref.SetVertices({0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    CContourSet set;
    CContour3D* c = addContour(set, {{0, 0}, {2, 0}, {4, 0}, {2, 2}, {0, 4}});
    CTessScope scope;
    TriangulateContour(c, &ref, false);
    // One triangle for each of the five contour points. The shared third vertex is the centroid of
    // the reference triangle, (0 + 4 + 0) / 3 = 1.333; the mean of the contour points would be
    // (1.6, 1.2).
    ASSERT_EQ(TessResultTriangles.size(), 5u);
    for (const auto& t : TessResultTriangles) {
        EXPECT_DOUBLE_EQ(t->vertices[2].x, 1.3333333333333333);
        EXPECT_DOUBLE_EQ(t->vertices[2].y, 1.3333333333333333);
    }
    EXPECT_NEAR(resultAreas().signedZ, 8.0, 1e-12);
}

TEST(Tessellator, ContoursFacingAwayFromTheReferenceAreDropped)
{
    CTriangle3D ref;
    ref.SetVertices({0, 0, 0}, {20, 0, 0}, {0, 20, 0});
    CContourSet set;
    addContour(set, kOuter);
    addContour(set, {{12, 12}, {12, 14}, {14, 14}, {14, 12}}); // clockwise
    CTessScope scope;
    TriangulateContours(&set, &ref);
    // The clockwise square faces against the reference and is removed from the caller's set
    // itself, not just left out of the result.
    EXPECT_EQ(set.size(), 1u);
    EXPECT_NEAR(resultAreas().total, 100, 1e-9);

    CContourSet kept;
    addContour(kept, kOuter);
    addContour(kept, {{12, 12}, {12, 14}, {14, 14}, {14, 12}});
    // Without a reference there is no direction to compare with, so both contours stay.
    TriangulateContours(&kept, nullptr);
    EXPECT_EQ(kept.size(), 2u);
}

TEST(Tessellator, ConcaveContourWithStraightVertexIsSplit)
{
    // An L shape with a straight vertex at (5, 0).
    CContourSet set;
    CContour3D* c = addContour(set, {{0, 0}, {5, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}});
    CTessScope scope;
    TriangulateContour(c, nullptr, false);
    Areas a = resultAreas();
    // The L consists of 10 x 4 and 4 x 6, together 64. The straight vertex could give a triangle
    // of no area, which the loop below rules out.
    EXPECT_NEAR(a.total, 64, 1e-9);
    EXPECT_NEAR(a.signedZ, 64, 1e-9);
    for (const auto& t : TessResultTriangles)
        EXPECT_FALSE(t->IsDegenerate());
}

TEST(Tessellator, ScopeLeavesNothingBehind)
{
    {
        CContourSet set;
        CContour3D* c = addContour(set, kOuter);
        CTessScope scope;
        TriangulateContour(c, nullptr, false);
        EXPECT_FALSE(TessResultTriangles.empty());
    }
    // The inner block has ended, so the scope's destructor has run; the result must not be read
    // after that.
    EXPECT_TRUE(TessResultTriangles.empty());
}

TEST(Tessellator, SelfCrossingContourIsTriangulatedWithoutMessages)
{
    // A bow tie: the tessellator needs the combine callback at the crossing.
    MessageRecorder recorder;
    CContourSet set;
    addContour(set, {{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    CTessScope scope;
    TriangulateContours(&set, nullptr);
    EXPECT_TRUE(recorder.messages.empty());
    // The lines cross at (5, 5) and leave two triangles of area 25. They wind opposite ways, +1
    // and -1, and the nonzero rule fills both.
    EXPECT_NEAR(resultAreas().total, 50, 1e-9);
}
