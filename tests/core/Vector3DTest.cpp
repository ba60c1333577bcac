/*
 * Tests the vector helpers: products and lengths, points and segments against each other and
 * against a plane, and the segment in which two triangles meet. Results come back through output
 * arguments or are appended to a list, while the return value tells whether, or how, the shapes
 * meet. Comparisons use small tolerances, and many inputs sit just inside or outside a limit or
 * are degenerate, such as a segment shrunk to a point.
 */
#include "core/Vector3D.h"

#include "core/Point3DList.h"
#include "core/Triangle3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Lets a test write a triangle as a single expression.
CTriangle3D triangle(CPoint3D a, CPoint3D b, CPoint3D c)
{
    CTriangle3D t;
    t.SetVertices(a, b, c);
    return t;
}

void expectPoint(const CPoint3D& p, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-12) << what;
    EXPECT_NEAR(p.y, y, 1e-12) << what;
    EXPECT_NEAR(p.z, z, 1e-12) << what;
}

} // namespace

TEST(Vector3D, CrossNormalizeAndLength)
{
    CPoint3D x(1, 0, 0), y(0, 1, 0), out;
    Cross3D(&out, &x, &y);
    expectPoint(out, 0, 0, 1, "x cross y");
    Cross3D(&x, &x, &y); // the output may alias an input
    expectPoint(x, 0, 0, 1, "aliased");

    // A vector this short is left as it is, which avoids dividing by a length close to zero.
    CPoint3D tiny(0, 0, 1e-11);
    Normalize3D(&tiny);
    EXPECT_EQ(tiny.z, 1e-11);
    CPoint3D v(3, 0, 4);
    // The length is 5, so the result is (3/5, 0, 4/5).
    Normalize3D(&v);
    expectPoint(v, 0.6, 0, 0.8, "normalised");
    EXPECT_DOUBLE_EQ(Length3D(CPoint3D(2, 3, 6)), 7);
}

TEST(Vector3D, PointOnSegmentAndRedundantVertices)
{
    CPoint3D a(0, 0, 0), b(2, 0, 0);
    EXPECT_TRUE(PointOnSegment(CPoint3D(1, 0, 0), a, b));
    // The ends belong to the segment, but a point 1e-6 to the side does not.
    EXPECT_TRUE(PointOnSegment(CPoint3D(2, 0, 0), a, b));
    EXPECT_FALSE(PointOnSegment(CPoint3D(2.1, 0, 0), a, b));
    EXPECT_FALSE(PointOnSegment(CPoint3D(1, 1e-6, 0), a, b));
    double crossLength = 0;
    // Only the position along the segment decides here, so a point 3 units away passes. The cross
    // length lets the caller judge the distance.
    EXPECT_TRUE(ProjectsOntoSegment(CPoint3D(1, 3, 0), a, b, &crossLength));
    EXPECT_DOUBLE_EQ(crossLength, 6); // distance 3 times length 2

    // The middle vertex can go when it lies on the line between its neighbours. It is kept when it
    // sits only 0.05 from the first one, or 0.01 off the line.
    EXPECT_TRUE(IsRedundantVertex(CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(2, 0, 0)));
    EXPECT_FALSE(IsRedundantVertex(CPoint3D(0, 0, 0), CPoint3D(0.05, 0, 0), CPoint3D(2, 0, 0)));
    EXPECT_FALSE(IsRedundantVertex(CPoint3D(0, 0, 0), CPoint3D(1, 0.01, 0), CPoint3D(2, 0, 0)));
}

TEST(Vector3D, InteriorAngleTurnsAboutTheNormal)
{
    CPoint3D p(0, 0, 0), q(1, 0, 0);
    // The corner is given as two edges, p to q and q onward, so q appears twice; the last three
    // numbers are the normal. Seen against +z, a left turn gives pi / 2, a right turn 3 pi / 2 and
    // no turn pi.
    EXPECT_NEAR(InteriorAngle(p, q, q, CPoint3D(1, 1, 0), 0, 0, 1), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(InteriorAngle(p, q, q, CPoint3D(1, -1, 0), 0, 0, 1), 3 * std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(InteriorAngle(p, q, q, CPoint3D(2, 0, 0), 0, 0, 1), std::numbers::pi, 1e-12);
    // Straight back: acos of a cosine rounded below -1 must not give NaN.
    double back = InteriorAngle(p, CPoint3D(0.1, 0.2, 0.3), CPoint3D(0.1, 0.2, 0.3), p, 0, 0, 1);
    EXPECT_FALSE(std::isnan(back));
}

TEST(Vector3D, SegmentIntersectionCases)
{
    // A result of 2 does not promise two points: a crossing at the end of b gives 2 with one
    // point. The roles are not symmetric either, since a point a on b gives 1 but a point b on a
    // gives 2.
    struct Case {
        const char* name;
        CPoint3D a0, a1, b0, b1;
        int result;
        CPoint3D i0, i1;
    } cases[] = {
        {"crossing", {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, 1, {1, 0, 0}, {}},
        {"at the end of b", {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 0, 0}, 2, {1, 0, 0}, {}},
        {"collinear overlap", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, 2, {1, 0, 0}, {2, 0, 0}},
        {"collinear touching", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {3, 0, 0}, 1, {1, 0, 0}, {}},
        {"collinear apart", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0, {}, {}},
        {"parallel in one plane", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0, {}, {}},
        {"parallel along y", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, 0, {}, {}},
        {"collinear along z", {0, 0, 0}, {0, 0, 2}, {0, 0, 1}, {0, 0, 3}, 2, {0, 0, 1}, {0, 0, 2}},
        {"missing", {0, 0, 0}, {1, 0, 0}, {3, -1, 0}, {3, 1, 0}, 0, {}, {}},
        {"crossing in the yz plane", {0, 0, 0}, {0, 2, 2}, {0, 0, 2}, {0, 2, 0}, 1, {0, 1, 1}, {}},
        {"point a on b", {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 0, 0}, 1, {1, 0, 0}, {}},
        {"point b on a", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 0, 0}, 2, {1, 0, 0}, {}},
        {"two equal points", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}, {}},
    };
    for (const Case& c : cases) {
        // The outputs start at -9, a value found in no row, so a point that was never written
        // cannot pass by chance.
        CPoint3D i0(-9, -9, -9), i1(-9, -9, -9);
        int result = IntersectSegments3D(c.a0, c.a1, c.b0, c.b1, &i0, &i1);
        EXPECT_EQ(result, c.result) << c.name;
        if (result == c.result && result > 0) {
            expectPoint(i0, c.i0.x, c.i0.y, c.i0.z, c.name);
            // An all-zero i1 means that the row expects no second point. A row whose second point
            // is the origin would therefore go unchecked.
            if (c.i1.x != 0 || c.i1.y != 0 || c.i1.z != 0)
                expectPoint(i1, c.i1.x, c.i1.y, c.i1.z, c.name);
        }
    }
}

TEST(Vector3D, SegmentPlaneCrossings)
{
    CPoint3DList out;
    CPoint3D normal(0, 0, 1), origin(0, 0, 1);
    // The plane is z = 1. This segment climbs to z = 4 and meets it a quarter of the way, at (0.5,
    // 0.5, 1). The next stops short at 0.5, the third ends on the plane and counts, and the last
    // runs parallel at z = 5.
    IntersectSegmentPlane(CPoint3D(0, 0, 0), CPoint3D(2, 2, 4), origin, normal, &out);
    IntersectSegmentPlane(CPoint3D(0, 0, 0), CPoint3D(0, 0, 0.5), origin, normal, &out);
    IntersectSegmentPlane(CPoint3D(0, 0, 0), CPoint3D(0, 0, 1), origin, normal, &out);
    IntersectSegmentPlane(CPoint3D(0, 0, 5), CPoint3D(1, 0, 5), origin, normal, &out);
    ASSERT_EQ(out.size(), 2u);
    expectPoint(*out[0], 0.5, 0.5, 1, "through");
    expectPoint(*out[1], 0, 0, 1, "ending on the plane");
}

TEST(Vector3D, RemoveDuplicatesKeepsTwoPoints)
{
    CPoint3DList list;
    // The repeats are not neighbours, so comparing each point only with the one before it would
    // not remove them.
    for (double x : {0.0, 1.0, 0.0, 1.0, 2.0})
        list.AddXYZ(x, 0, 0);
    RemoveDuplicatePoints3D(&list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]->x, 2.0);

    // Four equal points shrink to two, not one, so a list keeps at least the two ends of a
    // segment.
    CPoint3DList same;
    for (int i = 0; i < 4; ++i)
        same.AddXYZ(5, 5, 5);
    RemoveDuplicatePoints3D(&same);
    EXPECT_EQ(same.size(), 2u);
}

TEST(Vector3D, TrianglesMeetAlongTheOverlapOfTheirChords)
{
    CTriangle3D flat = triangle({0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    // This triangle stands in the plane y = 1 and cuts z = 0 from x = 1 to x = 5. The flat one
    // covers x = 0 to 3 along y = 1, so they share x = 1 to 3.
    CTriangle3D upright = triangle({1, 1, -1}, {1, 1, 1}, {5, 1, 0});
    CPoint3D from, to;
    ASSERT_TRUE(IntersectTriangles(flat, upright, &from, &to));
    expectPoint(from, 1, 1, 0, "from");
    expectPoint(to, 3, 1, 0, "to");

    // Near enough for the boxes to overlap, but the planes never cross.
    CTriangle3D parallel = triangle({0, 0, 5e-5}, {4, 0, 5e-5}, {0, 4, 5e-5});
    EXPECT_FALSE(IntersectTriangles(flat, parallel, &from, &to));
    // Starts at x = 10 while the flat triangle ends at x = 4, so even the bounding boxes are
    // apart.
    CTriangle3D far = triangle({10, 10, -1}, {10, 10, 1}, {12, 10, 0});
    EXPECT_FALSE(IntersectTriangles(flat, far, &from, &to));
}
