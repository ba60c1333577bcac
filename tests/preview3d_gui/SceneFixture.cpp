/*
 * Builds the scene that the preview tests share. Meshes are made in local variables and copied
 * into named objects of a group; the picture is drawn in memory, saved and loaded back as tiles.
 * The names, the order of the groups and the number of objects are expected by the dialog tests,
 * so changes here must be matched there.
 */
#include "SceneFixture.h"

#include "MeshFixtures.h"

#include <QImage>

#include <cstdlib>
#include <utility>

namespace {

void addMeshObject(CSceneGroup* group, const char* name, COLORREF colour, const CStlMesh& mesh)
{
    CMeshObject* object = group->meshes.AddNew();
    object->name = name;
    object->colour = colour;
    // Copies the triangles, so the caller's mesh may go out of scope.
    object->triangles.AppendCopies(mesh.triangles);
}

} // namespace

void FillTestScene(CScene3D* scene)
{
    CSceneGroup* formers = scene->groups.FindOrAdd("Formers");
    CStlMesh box, cylinder;
    AddBox(&box, 0, -40, -40, 20, 40, 40);
    addMeshObject(formers, "Former 1", 0x0000FF, box);
    CStlMesh box2;
    AddBox(&box2, 300, -30, -30, 320, 30, 30);
    addMeshObject(formers, "Former 2", 0x00FF00, box2);

    CSceneGroup* blocks = scene->groups.FindOrAdd("Foam Blocks");
    AddCylinder(&cylinder, 0, 0, 30, 0, 300, 32);
    // Along x: (x, y, z) becomes (z, x, y), a rotation.
    CStlMesh lying;
    for (const auto& t : cylinder.triangles) {
        CTriangle3D* r = lying.triangles.AddNew();
        for (int k = 0; k < 3; ++k)
            r->vertices[k] = CPoint3D(t->vertices[k].z, t->vertices[k].x, t->vertices[k].y);
    }
    for (int i = 0; i < 2; ++i) {
        CSurfaceObject* s = blocks->surfaces.AddNew();
        s->name = "Mold";
        s->colour = 0xFFFF00;
        s->SetTriangles(&lying, false);
        // The second surface differs only in being mirrored in y, so the two are told apart
        // although they share name and triangles.
        if (i == 1)
            s->mirrorY = 1;
    }
    scene->groups.FindOrAdd("Sheetings");
    // Comes last, so that the bounds take in all the objects added above.
    scene->ComputeBounds();
}

bool AddTestPicture(CScene3D* scene, const std::string& pictureFile)
{
    QImage picture(400, 100, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Integer division gives a grey from 120 at the left edge to 219 at the right.
            int g = 120 + x * 100 / picture.width();
            // Each arm of the cross is 5 pixels wide, from 2 before the middle to 2 after it.
            bool cross = std::abs(x - 200) < 3 || std::abs(y - 50) < 3;
            picture.setPixel(x, y, cross ? qRgb(20, 20, 20) : qRgb(g, g, g));
        }
    // The file has to exist before the loading below, which takes the picture by name.
    if (!picture.save(QString::fromStdString(pictureFile)))
        return false;
    CSceneGroup* plans = scene->groups.FindOrAdd("Raster Plans");
    CRasterTileList* side = plans->rasters.AddNew();
    side->name = "Side View";
    return side->LoadOnPlane1(pictureFile, CPoint3D(-20, -50, 0), CPoint3D(340, 50, 0), -60) == 1;
}
