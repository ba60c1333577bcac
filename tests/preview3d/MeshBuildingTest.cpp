/*
 * Tests the functions that build triangle meshes: strips between two polylines, triangulated caps
 * and smoothed vertex normals. The cases work on exact coordinates, because a closed mesh is
 * recognised by edges that match from one triangle to the next. The largest case joins a strip and
 * two caps into one solid, then checks it twice, by its edge defects and by its volume.
 */
#include "MeshFixtures.h"

#include "core/Contour3D.h"
#include "core/MeshEdgeIndex.h"
#include "preview3d/MeshBuilding.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MeshBuilding, StripBetweenSections)
{
    CPoint3DList p, q;
    for (int i = 0; i < 3; ++i) {
        p.AddXYZFlag(0, i, 0, 1);
        q.AddXYZ(10, i, 0);
    }
    CStlMesh mesh;
    // Three points on each side give two quads, so four triangles.
    EXPECT_EQ(AddStripBetweenPolylines(&mesh, &p, &q), 1);
    EXPECT_EQ(mesh.triangles.size(), 4u);
    // The points of p carry flag 1, but the mesh vertex has flag 0: the strip takes positions
    // without flags.
    EXPECT_EQ(mesh.triangles[0]->vertices[0].flag, 0);

    // A shared end point drops the triangle whose edge would collapse.
    CStlMesh shared;
    *q[2] = *p[2];
    EXPECT_EQ(AddStripBetweenPolylines(&shared, &p, &q), 1);
    EXPECT_EQ(shared.triangles.size(), 3u);
    for (const auto& t : shared.triangles)
        EXPECT_FALSE(t->IsDegenerate());

    // q now has four points against three in p. Unequal counts return 0 and leave the mesh empty.
    q.AddXYZ(1, 1, 1);
    CStlMesh none;
    EXPECT_EQ(AddStripBetweenPolylines(&none, &p, &q), 0);
    EXPECT_TRUE(none.triangles.empty());
}

TEST(MeshBuilding, ExtrudedSectionIsClosed)
{
    // A star section skinned along z and capped at both ends.
    const int n = 10;
    CContour3D bottom, top;
    for (int i = 0; i <= n; ++i) {
        // i % n brings the last point back to angle 0, so it equals the first one exactly and the
        // section closes without a gap.
        double a = 2 * 3.14159265358979323846 * (i % n) / n;
        double r = i % 2 ? 4 : 10;
        bottom.AddXYZ(r * std::cos(a), r * std::sin(a), 0);
        top.AddXYZ(r * std::cos(a), r * std::sin(a), 20);
    }
    CStlMesh mesh;
    AddStripBetweenPolylines(&mesh, &bottom, &top);
    CContour3D topCap;
    topCap.Assign(top);
    CContour3D bottomCap;
    // The lower cap runs backwards so that it faces down while the top cap faces up.
    for (int i = n; i >= 0; --i)
        bottomCap.AddPoint(*bottom[size_t(i)]);
    bottomCap.AddPoint(*bottom[0]); // a repeated corner is ignored
    EXPECT_EQ(AddTriangulatedContours(&mesh, &topCap), 1);
    EXPECT_EQ(AddTriangulatedContours(&mesh, &bottomCap), 1);
    CMeshEdgeIndex map;
    int boundary = 0, same = 0, over = 0;
    EXPECT_TRUE(mesh.triangles.CountEdgeDefects(&map, &boundary, &same, &over))
        << boundary << " " << same << " " << over;
    const double area = topCap.GetArea();
    EXPECT_NEAR(std::fabs(MeshVolume(mesh)), area * 20, 1e-9);
}

TEST(MeshBuilding, SmoothNormalsSumTheFacesAroundEachVertex)
{
    CTriangleList list;
    // Two triangles sharing edge (0,0,0)-(3,3,3), folded.
    list.AddNew()->SetVertices({0, 0, 0}, {3, 3, 3}, {0, 4, 1});
    list.AddNew()->SetVertices({3, 3, 3}, {0, 0, 0}, {4, 0, 1});
    // Its first edge runs 10 along z without changing y: flat shading.
    list.AddNew()->SetVertices({0, 20, 0}, {0, 20, 10}, {1, 20, 0});
    SmoothVertexNormals(&list, -1, -1);
    EXPECT_EQ(list[0]->HasVertexNormals, 1);
    EXPECT_EQ(list[1]->HasVertexNormals, 1);
    EXPECT_EQ(list[2]->HasVertexNormals, 0);
    CPoint3D n0 = list[0]->GetNormal(), n1 = list[1]->GetNormal();
    // The shared normal is the plain sum of both face normals and is not scaled back to unit
    // length.
    const CPoint3D& shared = list[0]->vertexNormals[0];
    EXPECT_NEAR(shared.x, n0.x + n1.x, 1e-6);
    EXPECT_NEAR(shared.y, n0.y + n1.y, 1e-6);
    EXPECT_NEAR(shared.z, n0.z + n1.z, 1e-6);
    EXPECT_NEAR(list[1]->vertexNormals[1].z, shared.z, 1e-12);
    const CPoint3D& own = list[0]->vertexNormals[2];
    EXPECT_NEAR(own.x, n0.x, 1e-6);
    EXPECT_NEAR(own.z, n0.z, 1e-6);
}
