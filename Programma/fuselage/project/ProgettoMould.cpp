// The fuselage as a mould mesh: a copy of the working formers subdivided to
// the resolution asked for and extended to the nose and the tail.
#include "fuselage/project/Progetto.h"

#include "fuselage/common/ToleranceScope.h"
#include "preview3d/StlWriter.h"

#include <algorithm>

int CProgetto::BuildMouldMesh(CStlMesh& mesh, const CMouldSettings& settings)
{
    if (m_OrdinateWork.GetCount() < 2)
        return 0;
    CToleranceScope tolerance;
    tolerance.SetGeometryTolerance(0.02);
    const int along = std::clamp(settings.along, 10, 200);
    const int around = std::clamp(settings.around, 100, 500);
    m_OrdinateWork.ComputeSections(-1);
    COrdinataList formers;
    formers.CopyFrom(m_OrdinateWork);
    formers.Subdivide(1.0 / along, false);
    formers.ExtendToEnds(1.0 / (3.0 * along));
    formers.ComputeSections(-1);
    formers.CreateShapes(false);
    const int type = settings.halfType;
    const bool built =
        settings.half
            ? formers.BuildHalfMould(mesh, around, settings.extrusionMM, type == CMouldSettings::kClosedShell,
                                     settings.rightSide, type >= CMouldSettings::kOverBlock,
                                     settings.blockLengthMM, settings.blockWidthMM, settings.blockHeightMM,
                                     type == CMouldSettings::kIntoBlock)
            : formers.BuildMould(mesh, around);
    // The formers added at the nose and the tail may have shrunk to a
    // point: the skin's triangles there have two corners in one place.
    for (size_t i = mesh.triangles.size(); i-- > 0;)
        if (mesh.triangles[i]->HasCoincidentVertices())
            mesh.triangles.erase(mesh.triangles.begin() + long(i));
    // Points computed apart for neighbouring faces agree to far below a
    // micrometre; on one grid they are the same vertex in the file.
    mesh.triangles.SnapToGrid(4);
    mesh.InvalidateCache();
    return built ? 1 : 0;
}

double CProgetto::HalfMouldDepth(const CMouldSettings& settings)
{
    CMouldSettings shell = settings;
    shell.half = 1;
    shell.halfType = CMouldSettings::kClosedShell;
    CStlMesh mesh;
    if (!BuildMouldMesh(mesh, shell))
        return 0;
    // The half stands on its flange: its depth is the height of the mesh.
    const CBox3D box = mesh.GetBounds();
    return box.SizeZ();
}

bool CProgetto::IsMouldBlockTooThin(const CMouldSettings& settings)
{
    if (!settings.half || settings.halfType != CMouldSettings::kIntoBlock)
        return false;
    // An equal depth would leave the cavity's floor in the block's bottom face.
    constexpr double kMinFloorMM = 0.01;
    return settings.blockHeightMM < HalfMouldDepth(settings) + kMinFloorMM;
}

int CProgetto::ExportMould(const std::string& path, const CMouldSettings& settings, CStlFile* result)
{
    if (IsMouldBlockTooThin(settings))
        return kMouldBlockTooThin;
    CStlFile built;
    CStlFile& file = result ? *result : built;
    file.meshes.clear();
    CStlMesh& mesh = *file.meshes.AddNew();
    if (!BuildMouldMesh(mesh, settings))
        return 0;
    return SaveStlFile(file.meshes, path, mesh.name) ? 1 : 0;
}
