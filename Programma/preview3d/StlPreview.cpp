/*
 * Turns a model into a preview scene and passes it to the handler installed with
 * SetScenePreviewHandler.
 */
#include "preview3d/ScenePreview.h"

#include "preview3d/Scene3D.h"
#include "preview3d/StlMesh.h"

namespace {

ScenePreviewHandler& handler()
{
    // Constructed on first use, so a handler can be installed even during static initialisation.
    static ScenePreviewHandler h;
    return h;
}

constexpr COLORREF kMoldColour = 0xFFFF00;

} // namespace

ScenePreviewHandler SetScenePreviewHandler(ScenePreviewHandler h)
{
    ScenePreviewHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

void ShowScenePreview(CScene3D* scene)
{
    // With no handler installed, the preview does nothing.
    if (handler())
        handler()(scene);
}

void BuildStlPreviewScene(CStlFile* model, CScene3D* scene, int edgeLines, int smooth)
{
    for (const auto& mesh : model->meshes) {
        // Every mesh gets its own surface in the one "Stl" group.
        CSceneGroup* group = scene->groups.FindOrAdd("Stl");
        CSurfaceObject* surface = group->surfaces.AddNew();
        surface->name = "Mold";
        surface->colour = kMoldColour;
        surface->featureEdges = edgeLines;
        surface->smooth = smooth;
        surface->SetTriangles(mesh.get(), true);
    }
    scene->ComputeBounds();
}

void CStlFile::ShowPreview(int edgeLines, int smooth)
{
    // The scene lives on the stack, so the handler must be finished with it when it returns.
    CScene3D scene;
    BuildStlPreviewScene(this, &scene, edgeLines, smooth);
    ShowScenePreview(&scene);
}
