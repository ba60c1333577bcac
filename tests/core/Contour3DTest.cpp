/*
 * Checks the geometry of closed contours, and of sets of them, against figures small enough to
 * work out by hand. Corner order matters throughout: counter-clockwise seen from +z gives a normal
 * along +z and a positive signed area, clockwise the opposite. Triangulations are judged mainly by
 * whether they tile the polygon, not by which triangles come out. The set tests cover sorting,
 * removal and the separation of lone contours from nested ones, the last of them against a
 * brute-force reference.
 */
#include "core/Contour3D.h"
#include "core/ContourSet.h"

#include "core/TriangleList.h"
#include "core/Vector3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// A closed contour in the plane z (or rotated into the plane x = z when
// upright is set) from xy corners.
CContour3D contour(const std::vector<std::pair<double, double>>& corners, double z = 0)
{
    CContour3D c;
    for (auto [x, y] : corners)
        c.AddXYZ(x, y, z);
    c.Close();
    return c;
}

// Corners run counter-clockwise from the lower left, so the signed area is positive.
std::vector<std::pair<double, double>> square(double x0, double y0, double size)
{
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

// A 3 x 3 square with a 1 x 2 notch cut from the top: area 9 - 2 = 7, counter-clockwise.
const std::vector<std::pair<double, double>> kUShape = {{0, 0}, {3, 0}, {3, 3}, {2, 3},
                                                        {2, 1}, {1, 1}, {1, 3}, {0, 3}};

// Half the z part of the edges' cross product, which is the full area only for triangles parallel
// to the xy plane.
double triangleArea(const CTriangle3D& t)
{
    CPoint3D e1 = Point3DSubtract(t.vertices[1], t.vertices[0]);
    CPoint3D e2 = Point3DSubtract(t.vertices[2], t.vertices[0]);
    CPoint3D n;
    Cross3D(&n, &e1, &e2);
    return n.z / 2; // signed, seen from +z
}

// The triangles tile the polygon when each lies inside it, none is turned
// over and their areas add up to the polygon's.
void expectTiling(const CTriangleList& triangles, const CContour3D& polygon, const char* what)
{
    double sum = 0;
    for (const auto& t : triangles) {
        double a = triangleArea(*t);
        // Also rejects slivers of no area, which would not show in the sum.
        EXPECT_GT(a, 1e-12) << what;
        EXPECT_TRUE(polygon.ContainsPoint(t->GetCentroid(), false)) << what;
        sum += a;
    }
    // With every centroid inside, overlapping triangles would push the sum above the polygon's
    // area and gaps would leave it below.
    EXPECT_NEAR(sum, polygon.GetArea(), 1e-9) << what;
}

} // namespace

TEST(Contour3D, SquareMeasures)
{
    CContour3D ccw = contour(square(0, 0, 1));
    // Four corners and the repeated first point that Close adds.
    ASSERT_EQ(ccw.size(), 5u);
    CPoint3D n;
    ASSERT_TRUE(ccw.GetNormal(&n));
    EXPECT_NEAR(n.z, 1, 1e-12);
    EXPECT_DOUBLE_EQ(ccw.GetSignedArea(), 1);
    CPoint3D c = ccw.GetCentroid();
    EXPECT_NEAR(c.x, 0.5, 1e-12);
    EXPECT_NEAR(c.y, 0.5, 1e-12);
    EXPECT_NEAR(c.z, 0, 1e-12);
    CBox3D box = ccw.GetBox();
    EXPECT_EQ(box.maxX, 1);
    EXPECT_EQ(box.minY, 0);

    // The same square with its corners in clockwise order: the normal and the signed areas change
    // sign, GetArea does not.
    CContour3D cw = contour({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    ASSERT_TRUE(cw.GetNormal(&n));
    EXPECT_NEAR(n.z, -1, 1e-12);
    EXPECT_DOUBLE_EQ(cw.GetSignedArea(), -1);
    EXPECT_DOUBLE_EQ(cw.GetArea(), 1);
    EXPECT_DOUBLE_EQ(cw.AreaXY(), -1);
    EXPECT_DOUBLE_EQ(cw.AreaXZ(), 0);
}

TEST(Contour3D, TiltedPlaneMeasures)
{
    // A 2 x 3 rectangle in the plane y = z, seen from x: area 2 * 3 * sqrt(2).
    CContour3D c;
    for (auto [x, t] : std::vector<std::pair<double, double>>{{10, 0}, {12, 0}, {12, 3}, {10, 3}})
        c.AddXYZ(x, t, t);
    c.Close();
    CPoint3D n;
    ASSERT_TRUE(c.GetNormal(&n));
    // Edges (2, 0, 0) and (0, 3, 3) have the cross product (0, -6, 6), which normalises to these
    // values.
    EXPECT_NEAR(n.y, -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(n.z, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(c.GetArea(), 6 * std::sqrt(2.0), 1e-9);
    CPoint3D centre = c.GetCentroid();
    EXPECT_NEAR(centre.x, 11, 1e-9);
    EXPECT_NEAR(centre.y, 1.5, 1e-9);
    EXPECT_NEAR(centre.z, 1.5, 1e-9);
    // Seen along x the rectangle shrinks to a line.
    EXPECT_NEAR(c.AreaYZ(), 0, 1e-12);
}

TEST(Contour3D, DegenerateContoursHaveNoMeasures)
{
    // Points on one line span no plane, so there is no normal and the area and centroid fall back
    // to zero.
    CContour3D line = contour({{0, 0}, {1, 0}, {2, 0}});
    CPoint3D n;
    EXPECT_FALSE(line.GetNormal(&n));
    EXPECT_EQ(line.GetSignedArea(), 0);
    EXPECT_EQ(line.GetCentroid().x, 0);
    CPoint3D centroid = line.CentroidXY(); // no area: no division by zero
    EXPECT_TRUE(std::isfinite(centroid.x) && std::isfinite(centroid.y));
    // Such a contour has no inside, but its boundary can still be hit.
    EXPECT_FALSE(line.ContainsPoint(CPoint3D(1, 0, 0), false));
    EXPECT_TRUE(line.ContainsPoint(CPoint3D(1, 0, 0), true));
    CContour3D empty;
    EXPECT_FALSE(empty.GetNormal(&n));
    EXPECT_EQ(empty.GetCentroid().x, 0);
}

TEST(Contour3D, CloseAddsOnePointOnce)
{
    CContour3D c;
    c.AddXYZ(0, 0, 0);
    c.Close();
    // A single point is already its own end, so nothing is added.
    EXPECT_EQ(c.size(), 1u);
    c.AddXYZ(1, 0, 0);
    c.AddXYZ(1, 1, 0);
    c.Close();
    EXPECT_EQ(c.size(), 4u);
    c.Close();
    EXPECT_EQ(c.size(), 4u);
    c.Reverse();
    // The closing point equals the first, so reversing keeps (0, 0) at both ends and swaps only
    // (1, 0) and (1, 1).
    EXPECT_EQ(c[1]->y, 1);
    EXPECT_EQ(c[2]->x, 1);
}

TEST(Contour3D, InsideTest)
{
    CContour3D sq = contour(square(0, 0, 1));
    EXPECT_TRUE(sq.ContainsPoint(CPoint3D(0.5, 0.5, 0), false));
    EXPECT_FALSE(sq.ContainsPoint(CPoint3D(2, 0.5, 0), false));
    EXPECT_FALSE(sq.ContainsPoint(CPoint3D(1, 0.5, 0), false));
    EXPECT_TRUE(sq.ContainsPoint(CPoint3D(1, 0.5, 0), true));
    EXPECT_TRUE(sq.IsOnBoundary(CPoint3D(0, 0.25, 0)));

    CContour3D u = contour(kUShape);
    EXPECT_FALSE(u.ContainsPoint(CPoint3D(1.5, 2, 0), false)); // in the notch
    EXPECT_TRUE(u.ContainsPoint(CPoint3D(0.5, 2, 0), false));
    CContour3D cw = contour({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // The inside test must not depend on the winding.
    EXPECT_TRUE(cw.ContainsPoint(CPoint3D(0.5, 0.5, 0), false));

    CContour3D big = contour(square(-1, -1, 4));
    EXPECT_TRUE(big.ContainsContour(sq));
    EXPECT_FALSE(sq.ContainsContour(big));
    EXPECT_FALSE(sq.ContainsContour(sq)); // boundary points are not inside
}

TEST(Contour3D, FanAroundTheCentroid)
{
    CTriangleList out;
    CContour3D sq = contour(square(0, 0, 1));
    ASSERT_TRUE(sq.TriangulateFan(&out, true));
    ASSERT_EQ(out.size(), 4u);
    expectTiling(out, sq, "square");
    EXPECT_NEAR(out[0]->vertices[2].x, 0.5, 1e-12);

    CTriangleList notch;
    CContour3D u = contour(kUShape);
    CPoint3D c = u.GetCentroid();
    EXPECT_NEAR(c.x, 1.5, 1e-12);
    // The square's moment less the notch's, over the area: (9 * 1.5 - 2 * 2) / 7 = 19/14. At x =
    // 1.5 this height lies in the notch, outside the polygon, so a fan around it must fail and
    // leave no triangles behind.
    EXPECT_NEAR(c.y, 19.0 / 14.0, 1e-12);
    EXPECT_FALSE(u.TriangulateFan(&notch, true));
    EXPECT_TRUE(notch.empty());

    CTriangleList one;
    ASSERT_TRUE(contour({{0, 0}, {1, 0}, {0, 1}}).TriangulateFan(&one, true));
    // A triangle is passed on as it is and not split into three around its centroid.
    EXPECT_EQ(one.size(), 1u);
    CContour3D two;
    two.AddXYZ(0, 0, 0);
    two.AddXYZ(1, 0, 0);
    EXPECT_FALSE(two.TriangulateFan(&one, false));
}

TEST(Contour3D, TriangulatePolygonSplitsAtReflexVertices)
{
    // The areas are worked out by hand: the comb is 5 * 3 less two notches of 2, giving 11; the
    // arrow is a triangle of 8 less one of 2, giving 6.
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> corners;
        double area;
    } cases[] = {
        {"U shape", kUShape, 7},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3},
        {"comb",
         {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
         11},
        {"arrow", {{0, 0}, {4, 2}, {0, 4}, {1, 2}}, 6},
    };
    for (const Case& c : cases) {
        CTriangleList out;
        CContour3D polygon = contour(c.corners);
        ASSERT_DOUBLE_EQ(polygon.GetArea(), c.area) << c.name;
        // The copied points include the closing one, so the polygon is handed over already closed.
        CPoint3DList points;
        for (const auto& p : polygon)
            points.AddPoint(*p);
        ASSERT_TRUE(points.TriangulatePolygon(&out)) << c.name;
        expectTiling(out, polygon, c.name);
    }
}

TEST(Contour3D, FailedTriangulationEmptiesTheOutput)
{
    CTriangleList out;
    // A triangle is put in first, so that an output merely left alone would fail the check below.
    out.AddNew();
    CPoint3DList line;
    for (double x : {0.0, 1.0, 2.0, 3.0, 4.0, 0.0})
        line.AddXYZ(x, 0, 0);
    EXPECT_FALSE(line.TriangulatePolygon(&out));
    EXPECT_TRUE(out.empty());
}

TEST(ContourSet, SortRemoveAndFacing)
{
    CContourSet set;
    for (double size : {2.0, 1.0, 3.0}) {
        CContour3D* c = set.AddNew();
        for (auto [x, y] : square(0, 0, size))
            c->AddXYZ(x, y, 0);
        c->Close();
    }
    // True sorts the smallest first, false the largest first.
    set.SortByArea(true);
    EXPECT_DOUBLE_EQ(set[0]->GetArea(), 1);
    EXPECT_DOUBLE_EQ(set[2]->GetArea(), 9);
    set.SortByArea(false);
    EXPECT_DOUBLE_EQ(set[0]->GetArea(), 9);

    // Clockwise, so its normal points along -z.
    CContour3D* down = set.AddNew();
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {0, 1}, {1, 1}, {1, 0}})
        down->AddXYZ(x, y, 0);
    down->Close();
    set.AddNew(); // no normal: stays
    // A zero direction faces nothing away, so the three squares, the clockwise one and the empty
    // one all remain.
    set.RemoveFacingAway(CPoint3D(0, 0, 0));
    EXPECT_EQ(set.size(), 5u);
    // Only the clockwise square goes; the empty contour has no normal to judge by.
    set.RemoveFacingAway(CPoint3D(0, 0, 1));
    EXPECT_EQ(set.size(), 4u);
    set.RemoveLast();
    set.RemoveAt(0);
    EXPECT_EQ(set.size(), 2u);
    CContourSet none;
    // Removing from an empty set must be harmless.
    none.RemoveLast();
    EXPECT_TRUE(none.empty());
}

TEST(ContourSet, ExtractSimpleContoursKeepsNestedOnes)
{
    CContourSet set;
    auto add = [&](const std::vector<std::pair<double, double>>& corners) {
        CPoint3DList points;
        for (auto [x, y] : corners)
            points.AddXYZ(x, y, 0);
        set.AddCopyOf(points)->Close();
    };
    add(square(20, 0, 1));  // alone
    add(square(0, 0, 10));  // outer with a hole
    add(square(2, 2, 3));   // hole
    add(square(30, 30, 2)); // alone
    add(square(3, 3, 1));   // island inside the hole
    add(square(0.5, 6, 1)); // second hole

    CContourSet out;
    set.ExtractSimpleContours(&out);
    // Only contours that neither contain another nor lie in one move out, the largest first: the 2
    // x 2 square, then the one at x = 20.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_DOUBLE_EQ(out[0]->GetArea(), 4);
    EXPECT_DOUBLE_EQ(out[1]->GetArea(), 1);
    EXPECT_EQ(out[1]->GetBox().minX, 20);
    // What stays is sorted by area too: the outer square, its 3 x 3 hole, then the island and the
    // second hole.
    ASSERT_EQ(set.size(), 4u);
    EXPECT_DOUBLE_EQ(set[0]->GetArea(), 100);
    EXPECT_DOUBLE_EQ(set[1]->GetArea(), 9);
    EXPECT_DOUBLE_EQ(set[2]->GetArea(), 1);
    EXPECT_DOUBLE_EQ(set[3]->GetArea(), 1);

    CContourSet single, moved;
    // The outer square without its holes is a lone contour, so this time it moves and leaves the
    // set empty.
    single.AddCopyOf(*set[0]);
    single.ExtractSimpleContours(&moved);
    EXPECT_TRUE(single.empty());
    EXPECT_EQ(moved.size(), 1u);
}

TEST(ContourSet, ExtractSimpleContoursMatchesThePairwiseRule)
{
    // Rings of squares, some nested, in the yz plane so that the index works
    // on an axis other than x; the result must equal the plain pairwise walk.
    CContourSet set;
    unsigned seed = 12345;
    // A small generator with a fixed seed gives the same squares on every run; values run from 0
    // to 99.9 in steps of 0.1, and unsigned overflow simply wraps.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) % 1000) / 10.0;
    };
    for (int i = 0; i < 120; ++i) {
        double y0 = next(), z0 = next(), size = 1 + next() / 10;
        CContour3D* c = set.AddNew();
        for (auto [y, z] : square(y0, z0, size))
            c->AddXYZ(0, y, z);
        c->Close();
    }
    CContourSet reference;
    for (const auto& c : set)
        reference.AddCopyOf(*c)->Close();
    // Largest first, so that a possible container comes before what it contains.
    reference.SortByArea(false);
    std::vector<bool> kept(reference.size(), false);
    std::vector<double> expectedOut;
    for (size_t i = 0; i < reference.size(); ++i) {
        bool stays = false;
        // A contour stays if a larger one already kept contains it, or, in the next loop, if it
        // contains a smaller one.
        for (size_t j = 0; j < i && !stays; ++j)
            stays = kept[j] && reference[j]->ContainsContour(*reference[i]);
        for (size_t j = i + 1; j < reference.size() && !stays; ++j)
            stays = reference[i]->ContainsContour(*reference[j]);
        kept[i] = stays;
        // The lower y edge stands in for the contour, so the comparison at the end checks the
        // order as well as the choice.
        if (!stays)
            expectedOut.push_back(reference[i]->GetBox().minY);
    }
    CContourSet out;
    set.ExtractSimpleContours(&out);
    std::vector<double> actualOut;
    for (const auto& c : out)
        actualOut.push_back(c->GetBox().minY);
    EXPECT_EQ(actualOut, expectedOut);
    // Neither side may be empty, or the match would prove little.
    EXPECT_GT(set.size(), 0u);
    EXPECT_GT(out.size(), 0u);
}
