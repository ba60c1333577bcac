/*
 * Checks the geometry operations of a single mesh and of a file of several meshes. The signed
 * volume serves as the test for orientation: it changes sign when the triangles face the other
 * way, which bounds alone would not show. Exact comparisons are used where coordinates are only
 * negated, swapped or copied, tolerances where they are computed.
 */
#include "MeshFixtures.h"

#include "core/Transform3D.h"

#include <gtest/gtest.h>

TEST(StlMesh, MirrorsAndRotations)
{
    CStlMesh mesh;
    AddBox(&mesh, 1, 2, 3, 4, 6, 8);
    CStlMesh original;
    original.triangles.AppendCopies(mesh.triangles);
    const double volume = MeshVolume(mesh);

    // With argument 1 the triangles are turned round as well, so the volume keeps its sign; with
    // 0, as in MirrorZ below, only the coordinates change and the sign flips.
    mesh.MirrorY(1);
    EXPECT_NEAR(MeshVolume(mesh), volume, 1e-9);
    // The box spans y from 2 to 6, so mirrored it spans -6 to -2.
    EXPECT_DOUBLE_EQ(mesh.GetBounds().maxY, -2);
    mesh.MirrorY(1);
    // Two mirrorings must also restore the order of the vertices within each triangle, not just
    // the shape.
    for (size_t i = 0; i < mesh.triangles.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(mesh.triangles[i]->vertices[k].x, original.triangles[i]->vertices[k].x);
            EXPECT_EQ(mesh.triangles[i]->vertices[k].y, original.triangles[i]->vertices[k].y);
        }
    mesh.MirrorZ(0);
    EXPECT_NEAR(MeshVolume(mesh), -volume, 1e-9);
    mesh.MirrorZ(0);

    CStlMesh point;
    point.triangles.AddNew()->SetVertices({1, 2, 3}, {0, 0, 0}, {0, 0, 1});
    point.RotateX90();
    // A quarter turn maps (y, z) to (-z, y), so (2, 3) becomes (-3, 2). Three more turns bring it
    // back exactly, without rounding.
    EXPECT_EQ(point.triangles[0]->vertices[0].y, -3);
    EXPECT_EQ(point.triangles[0]->vertices[0].z, 2);
    for (int i = 0; i < 3; ++i)
        point.RotateX90();
    EXPECT_EQ(point.triangles[0]->vertices[0].y, 2);
    EXPECT_EQ(point.triangles[0]->vertices[0].z, 3);
    EXPECT_NEAR(MeshVolume(mesh), volume, 1e-9);
}

TEST(StlMesh, AddQuadReturnsTheSecondTriangle)
{
    CStlMesh mesh;
    CPoint3D a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0, 5);
    CTriangle3D* t = mesh.AddQuad(a, b, c, d);
    EXPECT_EQ(mesh.triangles.size(), 2u);
    EXPECT_EQ(t, mesh.triangles[1].get());
    // The second triangle has c and d as its last two vertices, and the flag 5 of d comes along
    // with the coordinates.
    EXPECT_EQ(t->vertices[1].x, 1);
    EXPECT_EQ(t->vertices[1].y, 1);
    EXPECT_EQ(t->vertices[2].flag, 5);
}

TEST(StlMesh, PointInsideByRayVotes)
{
    CStlMesh cube;
    AddBox(&cube, 0, 0, 0, 1, 1, 1);
    EXPECT_TRUE(cube.IsPointInside({0.5, 0.5, 0.5}));
    EXPECT_FALSE(cube.IsPointInside({1.5, 0.5, 0.5}));
    // Only 0.0011 above the top face, so a loose tolerance would count it as inside.
    EXPECT_FALSE(cube.IsPointInside({0.5, 0.5, 1.0011}));
    CStlMesh empty;
    EXPECT_FALSE(empty.IsPointInside({0, 0, 0}));

    CStlMesh sphere;
    AddSphere(&sphere, 0, 0, 0, 10, 16, 24);
    EXPECT_TRUE(sphere.IsPointInside({3, -4, 2}));
    // Within the sphere's bounding box but about 12.7 from the centre, so a test against the box
    // alone would not be enough.
    EXPECT_FALSE(sphere.IsPointInside({9, 9, 0}));
}

TEST(StlFile, CopiesScaleAndCleaning)
{
    CStlFile model;
    for (const char* name : {"a", "b", "c"}) {
        CStlMesh* m = model.meshes.AddNew();
        m->name = name;
        AddBox(m, 0, 0, 0, 25.4, 50.8, 1);
    }
    CStlFile copy;
    copy.meshes.AddNew()->name = "old";
    // Assignment replaces the mesh "old" rather than adding to it, and the triangles are copied:
    // scaling the copy below leaves the model at 25.4.
    copy = model;
    ASSERT_EQ(copy.meshes.size(), 3u);
    EXPECT_EQ(copy.meshes.At(2)->name, "c");
    copy.Scale(1 / 25.4);
    EXPECT_NEAR(copy.meshes.At(0)->GetBounds().maxX, 1, 1e-12);
    EXPECT_NEAR(copy.meshes.At(0)->GetBounds().maxY, 2, 1e-12);
    EXPECT_DOUBLE_EQ(model.meshes.At(0)->GetBounds().maxX, 25.4);

    CStlMesh* m = copy.meshes.At(1);
    // Three triangles with their vertices on one line and one with a repeated vertex; removing the
    // four leaves the 12 of the box.
    for (int i = 0; i < 3; ++i)
        m->triangles.AddNew()->SetVertices({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    m->triangles.AddNew()->SetVertices({0, 0, 0}, {1, 0, 0}, {1, 0, 0});
    copy.RemoveDegenerateTriangles();
    EXPECT_EQ(m->triangles.size(), 12u);

    CTransform3D shift;
    shift.Translate(10, 0, 0, false);
    copy.meshes.TransformAll(shift);
    EXPECT_NEAR(copy.meshes.At(2)->GetBounds().minX, 10, 1e-12);
}
