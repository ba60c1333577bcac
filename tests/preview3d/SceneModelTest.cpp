/*
 * Tests the scene model: bounds, named groups, surfaces that copy or share their triangles, and
 * the preview of an STL file. Groups own lists of objects, and ComputeBounds runs over them to set
 * extents, centre and highest pass. The preview case passes a scene to a handler and changes
 * visibility through the object tree, so model, scene and tree are checked in one pass.
 */
#include "MeshFixtures.h"

#include "preview3d/ObjectTree.h"
#include "preview3d/Scene3D.h"
#include "preview3d/ScenePreview.h"

#include <gtest/gtest.h>

TEST(Scene3D, BoundsComeFromGeometryOnly)
{
    CScene3D scene;
    scene.ComputeBounds();
    // Without geometry the scene falls back to a cube from 0 to 1000 on each axis. The array holds
    // minimum and maximum in turn for x, y and z.
    EXPECT_EQ(scene.bounds, (std::array<float, 6>{0, 1000, 0, 1000, 0, 1000}));
    EXPECT_EQ(scene.centre, (std::array<float, 3>{500, 500, 500}));

    CSceneGroup* pictures = scene.groups.FindOrAdd("Raster Plans");
    pictures->rasters.AddNew();
    scene.ComputeBounds();
    EXPECT_EQ(scene.bounds[1], 1000);

    CSceneGroup* hidden = scene.groups.FindOrAdd("Formers");
    hidden->visible = 0;
    CMeshObject* mesh = hidden->meshes.AddNew();
    mesh->triangles.AddNew()->SetVertices({-5, 1, 2}, {10, 3, 4}, {0, 2, 8});
    mesh->pass = 2;
    // Both the group and the mesh are hidden, yet the mesh still counts towards the bounds and the
    // highest pass.
    mesh->visible = 0;
    CPolyline3D* primitive = scene.groups.FindOrAdd("Spars")->primitives.AddNew();
    primitive->points.AddXYZ(0, -7, 1);
    scene.ComputeBounds();
    // The triangle spans x -5 to 10, y 1 to 3 and z 2 to 8. The point (0, -7, 1) then lowers the y
    // minimum to -7 and the z minimum to 1.
    EXPECT_EQ(scene.bounds, (std::array<float, 6>{-5, 10, -7, 3, 1, 8}));
    EXPECT_EQ(scene.centre[0], 2.5f);
    EXPECT_EQ(scene.maxPass, 2);
}

TEST(Scene3D, GroupsAreFoundByExactName)
{
    CScene3D scene;
    CSceneGroup* a = scene.groups.FindOrAdd("Mold");
    EXPECT_NE(scene.groups.FindOrAdd("mold"), a);
    EXPECT_EQ(scene.groups.FindOrAdd("Mold"), a);
    EXPECT_EQ(scene.groups.size(), 2u);
    a->surfaces.AddNew();
    EXPECT_FALSE(a->IsEmpty());
    a->visible = 0;
    // Clear removes the objects but keeps the name and the visibility of the group.
    a->Clear();
    EXPECT_TRUE(a->IsEmpty());
    EXPECT_EQ(a->name, "Mold");
    EXPECT_EQ(a->visible, 0);
    // New objects are named "Unnamed".
    EXPECT_EQ(a->meshes.AddNew()->name, "Unnamed");
}

TEST(Scene3D, SharedTrianglesFallBackWhenTheListChanges)
{
    CStlMesh mesh;
    AddBox(&mesh, 0, 0, 0, 1, 1, 1);
    CSurfaceObject copy, shared;
    copy.SetTriangles(&mesh, false);
    shared.SetTriangles(&mesh, true);
    EXPECT_EQ(shared.GetSource(), &mesh.triangles);
    EXPECT_EQ(copy.GetSource()->size(), 12u);
    // The shared list grows from 12 to 13 triangles, so the surface stops using it and falls back
    // to its own list, which is empty. The copying surface keeps its 12.
    mesh.triangles.AddNew()->SetVertices({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    EXPECT_TRUE(shared.ValidateSource()->empty());
    EXPECT_EQ(copy.ValidateSource()->size(), 12u);
}

TEST(Scene3D, StlPreviewSharesEachMeshAsAMold)
{
    CStlFile model;
    AddBox(model.meshes.AddNew(), 0, 0, 0, 10, 20, 30);
    AddBox(model.meshes.AddNew(), 20, 0, 0, 30, 20, 30);
    int shown = 0;
    // The handler captures locals by reference, so it has to be removed before this test returns.
    // The counter outside proves that it really ran, since its checks would otherwise be skipped
    // unnoticed.
    SetScenePreviewHandler([&](CScene3D* scene) {
        ++shown;
        ASSERT_EQ(scene->groups.size(), 1u);
        const CSceneGroup& g = *scene->groups.At(0);
        EXPECT_EQ(g.name, "Stl");
        ASSERT_EQ(g.surfaces.size(), 2u);
        EXPECT_EQ(g.surfaces.At(1)->name, "Mold");
        EXPECT_EQ(g.surfaces.At(1)->colour, 0xFFFF00u);
        EXPECT_EQ(g.surfaces.At(1)->featureEdges, 1);
        EXPECT_EQ(g.surfaces.At(1)->smooth, 0);
        EXPECT_EQ(g.surfaces.At(1)->GetSource(), &model.meshes.At(1)->triangles);
        EXPECT_EQ(scene->bounds[1], 30);
        // One tree item for both meshes of the same name.
        auto tree = BuildObjectTree(*scene);
        ASSERT_EQ(tree.size(), 1u);
        ASSERT_EQ(tree[0].children.size(), 1u);
        // Unticking the one item hides both surfaces, because they share its name.
        tree[0].children[0].checked = 0;
        ApplyObjectTree(scene, tree);
        EXPECT_EQ(g.surfaces.At(0)->visible, 0);
        EXPECT_EQ(g.surfaces.At(1)->visible, 0);
    });
    model.ShowPreview(1, 0);
    SetScenePreviewHandler(nullptr);
    EXPECT_EQ(shown, 1);
}
