/*
 * Maps a preview group index to its name in the string table and finds or creates the scene group
 * of that name, then fills a group with surfaces made from meshes. The scene builders go through
 * the lookup first and add to the group it returns.
 */
#include "fuselage/preview/PreviewGroups.h"

#include "core/StringTable.h"
#include "preview3d/Scene3D.h"
#include "preview3d/StlMesh.h"

#include <iterator>

namespace {

// Indexed by the kPreview constants, so the order here must follow that enum.
constexpr int kGroupNames[kPreviewGroupCount] = {64578, 64153, 64597, 64484, 64485, 64579, 64580, 64176};

} // namespace

std::string GetPreviewGroupName(int index)
{
    if (index < 0 || index >= int(std::size(kGroupNames)))
        return {};
    return LoadString(kGroupNames[index]);
}

CSceneGroup* FindPreviewGroup(CScene3D& scene, int index)
{
    const std::string name = GetPreviewGroupName(index);
    return name.empty() ? nullptr : scene.groups.FindOrAdd(name);
}

bool AddMeshesToPreviewGroup(CSceneGroup& group, const CStlMeshList* meshes, const std::string& caption,
                             COLORREF colour)
{
    if (!meshes || meshes->empty())
        return false;
    for (const auto& mesh : *meshes) {
        CSurfaceObject* surface = group.surfaces.AddNew();
        surface->name = caption;
        surface->colour = colour;
        // A copy: the caches behind the meshes may be rebuilt while the scene is kept.
        surface->SetTriangles(mesh.get(), false);
    }
    return true;
}
