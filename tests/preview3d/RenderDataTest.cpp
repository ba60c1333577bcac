/*
 * Tests how scene objects become vertex arrays and how a scene becomes an ordered list of things
 * to draw. The first half fills surface, mesh and primitive objects, calls BuildVertexData and
 * checks packed colours, normals and feature edges. The second half calls BuildDrawList on small
 * scenes and checks order, blending, culling and mirroring. For surfaces, SetTriangles comes
 * before BuildVertexData, since it supplies the triangles and already finds the feature edges.
 */
#include "MeshFixtures.h"

#include "core/Transform3D.h"
#include "preview3d/SceneDrawList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double length(float x, float y, float z)
{
    // Widened to double before squaring, so that the unit length checks are not blurred by float
    // rounding.
    return std::sqrt(double(x) * x + double(y) * y + double(z) * z);
}

// Two triangles hinged on the x axis whose normals are angle apart, turned
// so that no normal is parallel to a principal axis.
void hinge(CStlMesh& mesh, double angleDegrees)
{
    const double a = angleDegrees * kPi / 180;
    mesh.triangles.AddNew()->SetVertices({0, 0, 0}, {1, 0, 0}, {0.5, 1, 0});
    // The shared edge runs the opposite way here, which keeps both windings consistent. Before the
    // turn the normals are (0, 0, 1) and (0, sin a, cos a), so they differ by exactly a; at a = 0
    // the triangles lie flat side by side.
    mesh.triangles.AddNew()->SetVertices({1, 0, 0}, {0, 0, 0}, {0.5, -std::cos(a), std::sin(a)});
    CTransform3D turn;
    const double c = std::cos(0.4), s = std::sin(0.4);
    // The product of two turns by 0.4 radians about different axes. A pure rotation leaves the
    // hinge angle unchanged.
    double m[3][3] = {{c, -s, 0}, {s * c, c * c, -s}, {s * s, s * c, c}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            turn.m[r][k] = m[r][k];
    mesh.Transform(turn);
}

} // namespace

TEST(RenderData, ColoursArePackedWithTheObjectsFactor)
{
    // The input has red in its lowest byte, the output has it above green and blue. Factors
    // truncate: red 0x40 = 64 gives 44.8, so 0x2C; green 128 gives 89.6, so 0x59; blue 255 gives
    // 178.5, so 0xB2. The alpha 128 is 0x80 and is not scaled.
    EXPECT_EQ(PackColour(0x00FF8040, 0.7, 128), 0x802C59B2u);
    EXPECT_EQ(PackColour(0x00FFFFFF, 0.5, 255), 0xFF7F7F7Fu);
    CSurfaceObject s;
    s.colour = 0x000000FF;
    CStlMesh mesh;
    AddBox(&mesh, 0, 0, 0, 1, 1, 1);
    s.SetTriangles(&mesh, true);
    s.BuildVertexData(200);
    // Twelve triangles with three vertices of their own each; corners are not merged.
    ASSERT_EQ(s.vertices.size(), 36u);
    // The pure red is halved to 0x7F, and the alpha 200 is 0xC8. The specular colour below is a
    // grey that does not take on the red.
    EXPECT_EQ(s.vertices[0].diffuse, 0xC87F0000u);
    EXPECT_EQ(s.vertices[0].specular, 0xC8333333u);
}

TEST(RenderData, SurfaceSmoothingKeepsSharpAndPrincipalFacesFlat)
{
    struct Case {
        double angle;
        bool shared;
    };
    // Two angles on either side of the smoothing limit: at 20 degrees the faces share a normal, at
    // 30 they keep their own.
    for (const Case& c : {Case{20, true}, Case{30, false}}) {
        SCOPED_TRACE(c.angle);
        CStlMesh mesh;
        hinge(mesh, c.angle);
        CSurfaceObject s;
        s.SetTriangles(&mesh, true);
        s.BuildVertexData(255);
        const CSurfaceVertex& first = s.vertices[0];  // (0,0,0) of triangle 0
        const CSurfaceVertex& second = s.vertices[4]; // (0,0,0) of triangle 1
        const CSurfaceVertex& own = s.vertices[2];    // third vertex of triangle 0
        EXPECT_NEAR(length(first.nx, first.ny, first.nz), 1, 1e-6);
        // Adds up the differences of the three components, so the normals count as equal only if
        // all of them agree.
        const bool same = std::fabs(first.nx - second.nx) + std::fabs(first.ny - second.ny) +
                              std::fabs(first.nz - second.nz) <
                          1e-6;
        EXPECT_EQ(same, c.shared);
        CPoint3D n0 = mesh.triangles[0]->GetNormal();
        EXPECT_NEAR(own.nx, n0.x, 1e-6); // no neighbour there
    }

    // A cube's faces are parallel to principal planes: no smoothing.
    CStlMesh cube;
    AddBox(&cube, 0, 0, 0, 1, 1, 1);
    CSurfaceObject s;
    s.SetTriangles(&cube, true);
    s.BuildVertexData(255);
    for (size_t i = 0; i < s.vertices.size(); ++i) {
        // Vertices lie in triangle order, three to each, so i / 3 is the triangle; vertex 4
        // belongs to triangle 1.
        CPoint3D n = cube.triangles[i / 3]->GetNormal();
        EXPECT_FLOAT_EQ(s.vertices[i].nx, float(n.x));
        EXPECT_FLOAT_EQ(s.vertices[i].nz, float(n.z));
    }

    // Stored vertex normals win.
    CStlMesh flagged;
    hinge(flagged, 20);
    flagged.triangles[0]->HasVertexNormals = 1;
    // A vector of length 5, chosen to show that stored normals are passed on without being scaled
    // to unit length.
    flagged.triangles[0]->vertexNormals[0] = CPoint3D(0, 3, 4);
    CSurfaceObject v;
    v.SetTriangles(&flagged, true);
    v.BuildVertexData(255);
    EXPECT_FLOAT_EQ(v.vertices[0].ny, 3);
    EXPECT_FLOAT_EQ(v.vertices[0].nz, 4);
}

TEST(RenderData, FeatureEdgesNeedACoplanarNeighbour)
{
    CStlMesh cube;
    AddBox(&cube, 0, 0, 0, 2, 2, 2);
    CSurfaceObject s;
    s.SetTriangles(&cube, true);
    // The 12 triangles have 18 distinct edges. The 6 diagonals inside the square faces must not
    // appear, which leaves the 12 edges of the cube.
    EXPECT_EQ(s.edgeStarts.size(), 12u);
    s.BuildVertexData(255);
    EXPECT_EQ(s.lines.size(), 12u);

    // Facets of a curved skin have no coplanar neighbour: no edges at all.
    CStlMesh ball;
    AddSphere(&ball, 0, 0, 0, 10, 6, 8);
    CSurfaceObject round;
    round.SetTriangles(&ball, true);
    EXPECT_EQ(round.edgeStarts.size(), 0u);

    CSurfaceObject none;
    // Has to be set before SetTriangles, because the edges are found there and not in
    // BuildVertexData.
    none.featureEdges = 0;
    none.SetTriangles(&cube, true);
    EXPECT_EQ(none.edgeStarts.size(), 0u);
}

TEST(RenderData, MeshNormalsAverageTheReversedFaces)
{
    CMeshObject m;
    CStlMesh cube;
    AddBox(&cube, 0, 0, 0, 1, 1, 1);
    m.triangles.AppendCopies(cube.triangles);
    m.colour = 0x00FFFFFF;
    m.BuildVertexData(255);
    ASSERT_EQ(m.vertices.size(), 36u);
    for (const CFaceVertex& v : m.vertices) {
        EXPECT_NEAR(length(v.nx, v.ny, v.nz), 1, 1e-6);
        // Every corner normal points into the cube, towards its centre.
        EXPECT_GT((0.5 - v.x) * v.nx + (0.5 - v.y) * v.ny + (0.5 - v.z) * v.nz, 0);
    }
    // White comes out as 0xB2 = 178, which is 255 * 0.7 truncated.
    EXPECT_EQ(m.vertices[0].diffuse, 0xFFB2B2B2u);
}

TEST(RenderData, PrimitiveNormalsByKind)
{
    CPolyline3D list;
    for (int i = 0; i < 5; ++i)
        list.points.AddXYZ(i % 2, i / 2, 0);
    list.BuildVertexData(255);
    // Five points make one whole triangle. The two left over form none, so their normals stay zero
    // below.
    EXPECT_EQ(list.GetPrimitiveCount(), 1);
    EXPECT_FLOAT_EQ(list.vertices[0].nz, -1); // (P1, P0, P2) with flip 0
    EXPECT_FLOAT_EQ(list.vertices[3].nz, 0);
    EXPECT_FLOAT_EQ(list.vertices[4].nz, 0);

    CPolyline3D strip;
    // Kind 3 is a triangle strip: each point after the second adds a triangle, so four points give
    // two.
    strip.kind = 3;
    for (int i = 0; i < 4; ++i)
        strip.points.AddXYZ(i % 2, i / 2, 0);
    strip.BuildVertexData(255);
    EXPECT_EQ(strip.GetPrimitiveCount(), 2);
    // Winding alternates along a strip, so without a correction for every second triangle these
    // two normals would point opposite ways.
    EXPECT_FLOAT_EQ(strip.vertices[2].nz, strip.vertices[3].nz); // alternate faces, one side
    EXPECT_FLOAT_EQ(strip.vertices[0].nz, strip.vertices[2].nz);

    CPolyline3D fixed;
    fixed.fixedNormal = 1;
    fixed.normal = CPoint3D(0, 1, 0);
    fixed.points.AddXYZ(0, 0, 0);
    fixed.BuildVertexData(255);
    // The given normal (0, 1, 0) arrives with its sign reversed. A single point is enough, as no
    // face is needed to compute it.
    EXPECT_FLOAT_EQ(fixed.vertices[0].ny, -1);
}

TEST(DrawList, TransparencyActsOnObjectsOrOnPictures)
{
    CScene3D scene;
    CSceneGroup* first = scene.groups.FindOrAdd("first");
    CMeshObject* mesh = first->meshes.AddNew();
    CRasterTileList* picture = first->rasters.AddNew();
    CSceneGroup* second = scene.groups.FindOrAdd("second");
    CSurfaceObject* surface = second->surfaces.AddNew();
    scene.SetAlpha(128);

    std::vector<CDrawItem> items;
    BuildDrawList(scene, &items);
    ASSERT_EQ(items.size(), 3u);
    // With transparency on objects, the list follows the order of the groups, and the picture
    // stays opaque between blended objects.
    EXPECT_EQ(items[0].object, mesh);
    EXPECT_TRUE(items[0].blend);
    EXPECT_EQ(items[0].cull, CullMode::CounterClockwise);
    EXPECT_EQ(items[1].object, picture);
    EXPECT_EQ(items[1].alpha, 255);
    EXPECT_FALSE(items[1].blend);
    EXPECT_EQ(items[2].object, surface);
    EXPECT_EQ(items[2].cull, CullMode::CounterClockwise);
    EXPECT_TRUE(items[2].depthBias);

    scene.SetTransparentPlans(1);
    // The alpha of 128 now goes to the pictures instead of the objects. The picture moves to the
    // end, so it blends over what is already drawn. The same vector is reused: the count of three
    // shows that old items are replaced, not added to.
    BuildDrawList(scene, &items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].object, surface); // groups last to first
    EXPECT_EQ(items[0].alpha, 255);
    EXPECT_EQ(items[0].cull, CullMode::None);
    EXPECT_EQ(items[1].object, mesh);
    EXPECT_FALSE(items[1].blend);
    EXPECT_EQ(items[2].object, picture);
    EXPECT_EQ(items[2].alpha, 128);
    EXPECT_TRUE(items[2].blend);

    // Hiding a group drops its surface and hiding an object drops the mesh, so only the picture
    // remains.
    second->visible = 0;
    mesh->visible = 0;
    BuildDrawList(scene, &items);
    ASSERT_EQ(items.size(), 1u);
}

TEST(DrawList, PassesMirrorsAndAxes)
{
    CScene3D scene;
    CSceneGroup* g = scene.groups.FindOrAdd("g");
    CMeshObject* late = g->meshes.AddNew();
    // Added first but given pass 2, to show that the pass decides over the order of insertion.
    late->pass = 2;
    CMeshObject* early = g->meshes.AddNew();
    CStlMesh cube;
    AddBox(&cube, 0, 0, 0, 1, 1, 1);
    CSurfaceObject* s = g->surfaces.AddNew();
    s->SetTriangles(&cube, true);
    // Mirroring draws faces and edges a second time: one early mesh, two face items, two edge
    // items and the late mesh make six.
    s->mirrorY = 1;
    s->BuildVertexData(255);
    scene.ComputeBounds();
    EXPECT_EQ(scene.maxPass, 2);

    std::vector<CDrawItem> items;
    BuildDrawList(scene, &items);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].object, early);
    EXPECT_EQ(items[1].kind, DrawKind::SurfaceFaces);
    EXPECT_EQ(items[2].kind, DrawKind::SurfaceFaces);
    EXPECT_TRUE(items[2].mirrored);
    // Element 5 is the y scale of the 4 by 4 matrix, and -1 reflects the model in the plane y = 0.
    EXPECT_EQ(items[2].model[5], -1);
    EXPECT_EQ(items[3].kind, DrawKind::Edges);
    EXPECT_EQ(items[4].kind, DrawKind::Edges);
    EXPECT_TRUE(items[4].mirrored);
    EXPECT_EQ(items[5].object, late);

    // A tiny scene still has axes 20 long, with heads a tenth of that.
    EXPECT_EQ(scene.GetAxisSize(), 20);
    auto axes = BuildAxisLines(scene.GetAxisSize());
    ASSERT_EQ(axes.size(), 9u);
    EXPECT_FLOAT_EQ(axes[0].x1, 20);
    EXPECT_FLOAT_EQ(axes[2].z1, 20);
    EXPECT_FLOAT_EQ(axes[3].x1 - axes[3].x0, -2);
}
