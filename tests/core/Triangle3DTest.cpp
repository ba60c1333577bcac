/*
 * Tests the geometry of single triangles and of the list that owns them: normals, degenerate
 * shapes, containment, ray hits and transforms. Triangles keep derived values such as bounds in a
 * cache, and so does the list. Writing to a vertex directly, or adding a triangle after the list's
 * bounds were asked for, leaves the old result in place until the cache is invalidated. Several
 * tests therefore ask for a value first, to fill the cache, and then check what refreshes it.
 */
#include "core/Triangle3D.h"
#include "core/ObjArray.h"
#include "core/Transform3D.h"
#include "core/TriangleList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CTriangle3D triangle(CPoint3D a, CPoint3D b, CPoint3D c)
{
    CTriangle3D t;
    t.SetVertices(a, b, c);
    return t;
}

} // namespace

TEST(Triangle3D, NormalAndFlatness)
{
    CPoint3D n = triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}).GetNormal();
    EXPECT_EQ(n.z, 1);
    // Swapping two vertices reverses the winding and with it the normal.
    EXPECT_EQ(triangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}).GetNormal().z, -1);

    // k is the vertex opposite the longest edge. For x values 0, 2, 1 that edge joins vertices 0
    // and 1, so k is 2, the middle point. The tiny triangle's longest edge joins vertices 1 and 2,
    // so k is 0.
    struct Case {
        const char* name;
        CTriangle3D t;
        bool nullNormal, coincident, longest;
        int k;
    } cases[] = {
        {"proper", triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), false, false, false, -1},
        {"flat, middle at 1", triangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), true, false, true, 1},
        {"flat, middle at 2", triangle({0, 0, 0}, {2, 0, 0}, {1, 0, 0}), true, false, true, 2},
        {"flat, middle at 0", triangle({1, 0, 0}, {0, 0, 0}, {2, 0, 0}), true, false, true, 0},
        {"coincident", triangle({0, 0, 0}, {0, 0, 0}, {1, 0, 0}), true, true, false, -1},
        {"tiny", triangle({0, 0, 0}, {1e-6, 0, 0}, {0, 1e-6, 0}), true, false, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t.HasNullNormal(), c.nullNormal) << c.name;
        EXPECT_EQ(c.t.HasCoincidentVertices(), c.coincident) << c.name;
        EXPECT_EQ(c.t.IsDegenerate(), c.nullNormal || c.coincident) << c.name;
        // A row with k = -1 expects GetLongestEdge to return false and leave the argument
        // untouched.
        int k = -1;
        EXPECT_EQ(c.t.GetLongestEdge(&k), c.longest) << c.name;
        EXPECT_EQ(k, c.k) << c.name;
    }
    // The tiny triangle keeps its unscaled normal and so counts as flat.
    EXPECT_DOUBLE_EQ(cases[5].t.GetNormal().z, 1e-12);
}

TEST(Triangle3D, CachesFollowTheVertices)
{
    CTriangle3D t = triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    CPoint3D c = t.GetCentroid();
    EXPECT_EQ(c.x, 0.3333333333333333);
    EXPECT_EQ(c.y, 0.3333333333333333);
    EXPECT_DOUBLE_EQ(t.GetBoxDiagonal(), std::sqrt(2.0));
    // Set by hand so the test can see InvalidateCache clear them along with the cached geometry.
    t.HasVertexNormals = 1;
    t.taken = 3;

    t.vertices[1].x = 4;
    EXPECT_EQ(t.GetBounds().maxX, 1); // cached until invalidated
    t.InvalidateCache();
    EXPECT_EQ(t.GetBounds().maxX, 4);
    EXPECT_EQ(t.HasVertexNormals, 0);
    EXPECT_EQ(t.taken, 0);

    t.SnapToGrid(0.5);
    EXPECT_EQ(t.GetCentroid().x, 4 * 0.3333333333333333);
    CTriangle3D copy(t);
    EXPECT_EQ(copy.GetNormal().z, 1);
}

TEST(Triangle3D, PointTests)
{
    CTriangle3D t = triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // Corners and edges count as inside. The last point lies 9 above the plane and still passes,
    // so the height is not tested here; IsPointInPlane answers that question.
    for (const CPoint3D& p : {CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(0, 1, 0), CPoint3D(0.5, 0, 0),
                              CPoint3D(0.5, 0.5, 0), CPoint3D(0.2, 0.2, 9)})
        EXPECT_TRUE(t.ContainsPoint(p)) << p.x << " " << p.y << " " << p.z;
    EXPECT_FALSE(t.ContainsPoint(CPoint3D(0.6, 0.6, 0)));
    // A flat triangle contains no point, not even its own middle vertex.
    EXPECT_FALSE(triangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}).ContainsPoint(CPoint3D(1, 0, 0)));

    EXPECT_TRUE(t.IsPointInPlane(CPoint3D(5, 5, 0)));
    EXPECT_FALSE(t.IsPointInPlane(CPoint3D(0, 0, 1e-6)));
    EXPECT_TRUE(t.IsPointOnEdge(CPoint3D(0.5, 0.5, 0)));
    EXPECT_FALSE(t.IsPointOnEdge(CPoint3D(0.2, 0.2, 0)));
    int edge = -1;
    // Edge 2 runs from vertex 2 back to vertex 0, here along x = 0.
    EXPECT_TRUE(t.IsSegmentOnEdge(CPoint3D(0, 0.2, 0), CPoint3D(0, 0.7, 0), &edge));
    EXPECT_EQ(edge, 2);
    // Each end lies on an edge, but not on the same one, so the segment is refused. The edge index
    // is optional and may be null.
    EXPECT_FALSE(t.IsSegmentOnEdge(CPoint3D(0, 0.2, 0), CPoint3D(0.7, 0, 0), nullptr));
}

TEST(Triangle3D, RayIntersection)
{
    CTriangle3D t = triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    CPoint3D hit;
    ASSERT_TRUE(t.IntersectRay(CPoint3D(0.2, 0.2, 5), CPoint3D(0, 0, -1), &hit));
    EXPECT_NEAR(hit.x, 0.2, 1e-12);
    EXPECT_NEAR(hit.z, 0, 1e-12);
    // The plane lies behind the start of this ray. The next two run parallel to the plane, and the
    // one lying within it is refused too.
    EXPECT_FALSE(t.IntersectRay(CPoint3D(0.2, 0.2, 5), CPoint3D(0, 0, 1), &hit));
    EXPECT_FALSE(t.IntersectRay(CPoint3D(0.2, 0.2, 5), CPoint3D(1, 0, 0), &hit));
    EXPECT_FALSE(t.IntersectRay(CPoint3D(0.2, 0.2, 0), CPoint3D(1, 0, 0), &hit));
    CPoint3D missed;
    // The point on the plane is stored before the inside test, so only the return value tells
    // whether there was a hit.
    EXPECT_FALSE(t.IntersectRay(CPoint3D(0.9, 0.9, 0.5), CPoint3D(0, 0, -1), &missed));
    EXPECT_NEAR(missed.x, 0.9, 1e-12); // written although outside
}

TEST(Triangle3D, SameAndContained)
{
    CPoint3D a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    CTriangle3D t = triangle(a, b, c);
    // Neither the starting vertex nor the winding matters, but a vertex 1e-3 away does.
    EXPECT_TRUE(t.IsSameAs(triangle(b, c, a)));
    EXPECT_TRUE(t.IsSameAs(triangle(a, c, b)));
    EXPECT_FALSE(t.IsSameAs(triangle(a, b, CPoint3D(0, 4, 1e-3))));

    CTriangle3D inner = triangle({1, 1, 0}, {2, 1, 0}, {1, 2, 0});
    // With true the inner triangle must stay clear of the border; with false it may touch it, as
    // the shared corner at the origin does.
    EXPECT_TRUE(t.ContainsTriangle(inner, true));
    CTriangle3D touching = triangle({0, 0, 0}, {2, 1, 0}, {1, 2, 0});
    EXPECT_TRUE(t.ContainsTriangle(touching, false));
    EXPECT_FALSE(t.ContainsTriangle(touching, true));
    EXPECT_FALSE(inner.ContainsTriangle(t, false));
}

TEST(TriangleList, BoundsAreCachedUntilInvalidated)
{
    CTriangleList list;
    EXPECT_TRUE(list.GetBounds().IsNull());
    list.AddNew()->SetVertices({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(list.GetBounds().maxX, 1);
    list.AddNew()->SetVertices({0, 0, 0}, {5, 0, 0}, {0, 1, -2});
    // The box from the first call is still in use, so the vertex at x = 5 does not show yet.
    EXPECT_EQ(list.GetBounds().maxX, 1);
    list.InvalidateCaches();
    CBox3D box = list.GetBounds();
    EXPECT_EQ(box.maxX, 5);
    EXPECT_EQ(box.minZ, -2);

    list.AddNew()->SetVertices({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    list.AddNew()->SetVertices({0, 0, 0}, {0, 0, 0}, {2, 0, 0});
    EXPECT_EQ(list.CountNonDegenerate(), 1);
    // The list holds owning pointers. Deleting an entry moves the later owners down one place, but
    // the triangles themselves keep their addresses.
    CTriangle3D* last = list.back().get();
    PtrArrayDeleteAt(list, 2);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].get(), last);
    ObjArrayDeleteAll(list);
    EXPECT_TRUE(list.empty());
}

TEST(TriangleList, TransformMovesVerticesAndRefreshesCaches)
{
    CTriangleList list;
    list.AddNew()->SetVertices({0, 0, 0, 7}, {1, 0, 0}, {0, 1, 0});
    CTriangle3D* t = list.back().get();
    // These two checks also fill the caches of the triangle and the list, so a Transform that
    // failed to refresh them would be caught below.
    ASSERT_GT(t->GetNormal().z, 0);
    EXPECT_EQ(list.GetBounds().maxX, 1);

    // A half turn about x, then a shift along z.
    CTransform3D m;
    m.m[1][1] = -1;
    m.m[2][2] = -1;
    m.Translate(0, 0, 10, false);
    list.Transform(m);

    // Vertex 2 goes from (0, 1, 0) to (0, -1, 0) by the half turn and then to z = 10 by the shift.
    EXPECT_EQ(t->vertices[2].y, -1);
    EXPECT_EQ(t->vertices[2].z, 10);
    EXPECT_EQ(t->vertices[0].flag, 7) << "the flag stays";
    EXPECT_LT(t->GetNormal().z, 0) << "the normal follows the vertices";
    CBox3D box = list.GetBounds();
    EXPECT_EQ(box.minY, -1);
    EXPECT_EQ(box.minZ, 10);
}
