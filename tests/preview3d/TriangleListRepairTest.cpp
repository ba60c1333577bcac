/*
 * Checks the copying, cleaning and repair of triangle lists. The tests for closing build a
 * CMeshEdgeIndex over the damaged list, hand both to CloseOpenBoundaries and then check the result
 * with isClosed, which makes a fresh index. The volume is checked too, since a list can be closed
 * and still face the wrong way.
 */
#include "MeshFixtures.h"

#include "core/MeshEdgeIndex.h"
#include "preview3d/MeshClosing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CTriangle3D* addTriangle(CTriangleList& list, CPoint3D a, CPoint3D b, CPoint3D c)
{
    CTriangle3D* t = list.AddNew();
    t->SetVertices(a, b, c);
    return t;
}

// Only the verdict of CountEdgeDefects matters here; the index and the three counts are thrown
// away.
bool isClosed(CTriangleList& list)
{
    CMeshEdgeIndex map;
    int boundary = 0, same = 0, over = 0;
    return list.CountEdgeDefects(&map, &boundary, &same, &over);
}

} // namespace

TEST(TriangleListRepair, CopiesTakeVerticesOnly)
{
    CTriangleList source;
    CTriangle3D* t = addTriangle(source, {0, 0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    t->HasVertexNormals = 1;
    CTriangleList copy;
    copy.AppendCopies(source);
    // Appending a list to itself must copy just the triangles present at the start, or the loop
    // would run after its own additions. One triangle becomes two.
    copy.AppendCopies(copy);
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[0]->HasVertexNormals, 0);
    EXPECT_EQ(copy[1]->vertices[0].flag, 1);
    copy.Assign(source);
    EXPECT_EQ(copy.size(), 1u);
    auto detached = copy.Detach();
    EXPECT_TRUE(copy.empty());
    ASSERT_EQ(detached.size(), 1u);
    // Detach gives up ownership and leaves the list empty, so the caller has to delete the
    // triangle.
    delete detached[0];
}

TEST(TriangleListRepair, SnapsToDecimalsAndDropsBounds)
{
    CTriangleList list;
    addTriangle(list, {1.234, -1.236, 0}, {5, 0, 0}, {0, 5, 0});
    // Asking for the bounds before snapping makes sure that a stored box, if kept, would show up
    // as stale in the last check.
    EXPECT_DOUBLE_EQ(list.GetBounds().minY, -1.236);
    list.SnapToGrid(2);
    EXPECT_DOUBLE_EQ(list[0]->vertices[0].x, 1.23);
    // Rounded to the nearest hundredth: cutting off the digits would give -1.23.
    EXPECT_DOUBLE_EQ(list[0]->vertices[0].y, -1.24);
    EXPECT_DOUBLE_EQ(list.GetBounds().minY, -1.24);
}

TEST(TriangleListRepair, RemovesConsecutiveDegenerateTriangles)
{
    // Three bad triangles stand next to each other. A loop that moved on after each removal would
    // skip the one that slid into the free place.
    CTriangleList list;
    addTriangle(list, {0, 0, 0}, {0, 0, 0}, {1, 0, 0});
    addTriangle(list, {0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    addTriangle(list, {0, 0, 0}, {1, 1, 1}, {1, 1, 1});
    CTriangle3D* good = addTriangle(list, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    list.RemoveDegenerate();
    ASSERT_EQ(list.size(), 1u);
    // The survivor is the same object, not a copy, so pointers to good triangles stay valid.
    EXPECT_EQ(list[0].get(), good);
}

TEST(TriangleListRepair, ReversedFaceOfTetrahedronIsTurnedRound)
{
    CTriangleList list;
    CPoint3D a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(0, 0, 1);
    addTriangle(list, a, c, b);
    addTriangle(list, a, b, d);
    addTriangle(list, b, c, d);
    addTriangle(list, a, c, d); // runs the same way as its three neighbours
    CMeshEdgeIndex map;
    map.Build(&list, false);
    EXPECT_TRUE(CloseOpenBoundaries(&list, &map));
    // Nothing may be added: the tetrahedron has all its faces and one of them only needs turning.
    EXPECT_EQ(list.size(), 4u);
    EXPECT_TRUE(isClosed(list));
    CStlMesh mesh;
    mesh.triangles.AppendCopies(list);
    // The positive sign shows that the odd face was turned to suit the other three, not the three
    // to suit it.
    EXPECT_NEAR(MeshVolume(mesh), 1.0 / 6.0, 1e-12);
}

TEST(TriangleListRepair, HolesAreFilledFacingLikeTheirNeighbours)
{
    struct Case {
        const char* name;
        int removeFirst; // triangles removed from the box, from this index
        int removeCount;
        int expectedAdded;
    };
    // Box faces: 0-1 bottom, 2-3 top, 4-5 -y ...; removing triangles 2 and 3
    // opens a square hole, removing 2 and 4 two separate triangular holes.
    const Case cases[] = {{"square hole", 2, 2, 2}, {"one triangle", 4, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStlMesh mesh;
        AddBox(&mesh, 0, 0, 0, 2, 3, 4);
        // Erases the range from removeFirst up to, not including, removeFirst + removeCount, so 2
        // and 2 take out triangles 2 and 3.
        mesh.triangles.erase(mesh.triangles.begin() + c.removeFirst,
                             mesh.triangles.begin() + c.removeFirst + c.removeCount);
        const size_t before = mesh.triangles.size();
        CMeshEdgeIndex map;
        map.Build(&mesh.triangles, false);
        EXPECT_TRUE(CloseOpenBoundaries(&mesh.triangles, &map));
        EXPECT_EQ(mesh.triangles.size(), before + size_t(c.expectedAdded));
        EXPECT_TRUE(isClosed(mesh.triangles));
        // The box measures 2 x 3 x 4 = 24.
        EXPECT_NEAR(MeshVolume(mesh), 24.0, 1e-9);
    }
}

TEST(TriangleListRepair, TwoSeparateHolesAreEachFilled)
{
    CStlMesh mesh;
    AddSphere(&mesh, 0, 0, 0, 10, 8, 12);
    CStlMesh whole;
    whole.triangles.AppendCopies(mesh.triangles);
    mesh.triangles.erase(mesh.triangles.begin() + 30);
    // The first removal has shifted the later triangles down by one, so this takes out the former
    // number 61.
    mesh.triangles.erase(mesh.triangles.begin() + 60);
    CMeshEdgeIndex map;
    mesh.InvalidateCache();
    map.Build(&mesh.triangles, false);
    EXPECT_TRUE(CloseOpenBoundaries(&mesh.triangles, &map));
    // Two holes of one triangle each need exactly two new triangles, and the equal volume shows
    // that they have the old corners and facing.
    EXPECT_EQ(mesh.triangles.size(), whole.triangles.size());
    EXPECT_NEAR(MeshVolume(mesh), MeshVolume(whole), 1e-9);
}

TEST(TriangleListRepair, FlatTriangleIsFlippedWithItsNeighbour)
{
    // A square split so that one triangle is flat: (0,0)-(2,0) with (1,0)
    // between them, and its neighbour across the long edge.
    CTriangleList list;
    addTriangle(list, {0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    addTriangle(list, {2, 0, 0}, {1, 2, 0}, {0, 0, 0});
    // The long edge (0,0)-(2,0) gives way to (1,0)-(1,2). The areas 0 and 2 become 1 and 1, so the
    // sum stays 2.
    EXPECT_TRUE(list.RepairFlatTriangles());
    ASSERT_EQ(list.size(), 2u);
    double area = 0;
    for (const auto& t : list) {
        EXPECT_FALSE(t->IsDegenerate());
        CPoint3D n = t->GetNormal();
        CPoint3D e1 = Point3DSubtract(t->vertices[1], t->vertices[0]);
        CPoint3D e2 = Point3DSubtract(t->vertices[2], t->vertices[0]);
        area += 0.5 * std::fabs(e1.x * e2.y - e1.y * e2.x);
        // The absolute value accepts either facing; the point is that the normal is a proper unit
        // vector along z.
        EXPECT_NEAR(std::fabs(n.z), 1.0, 1e-12);
    }
    EXPECT_NEAR(area, 2.0, 1e-12);
}
